#pragma once
// Runs the first-frame helper (desktop_first_frame, or a program that behaves as it does) and times it
// from outside, from its start to the byte it writes on descriptor 3 once its first frame is drawn.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchhost {

// Runs the helper with args until its first frame; the time it took, negative when it failed. cpuMs
// gets the processor time the helper used (its own and the system's for it), which a loaded machine
// stretches less than the time on the clock.
inline double FirstFrameMs(std::vector<std::string> args, const char* program = LUMENO_FIRST_FRAME, double* cpuMs = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    if (rc == 0) {
        pollfd p{fds[0], POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, 60000) == 1 && read(fds[0], &byte, 1) == 1)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        rusage used{};
        wait4(pid, &status, 0, &used);
        if (cpuMs)
            *cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                     (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    }
    close(fds[0]);
    return ms;
}

} // namespace benchhost
