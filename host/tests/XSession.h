#pragma once
// A real X server of a test's own (1024 x 768) with a window manager on it, and the X tools that
// read where it shows a window and move the pointer as a hand does. Tests that need them skip where
// they cannot start.
#include "platform/ui/testing/Driver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace host::testing::x11 {

inline bool OnPath(const std::string& program)
{
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(path, folder, ':'))
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

inline pid_t Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : 0;
}

inline bool Alive(pid_t pid) { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

inline void Stop(pid_t& pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid = 0;
}

// Polls without a fixed sleep of the whole wait: true as soon as the condition holds.
inline bool Poll(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// Runs a command of the X tools to its end; its standard output, and whether it succeeded.
inline bool RunX(const std::string& command, std::string* out = nullptr)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        text += buffer.data();
    const int status = ::pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An X server of the test's own (1024 x 768) with a window manager on it; DISPLAY points at it
// while the object lives.
class XSession
{
public:
    bool Start(std::string& why)
    {
        for (const char* program : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (!OnPath(program)) {
                why = std::string(program) + " is not installed (scripts/deps.sh installs it)";
                return false;
            }
        for (int n = 90 + int(::getpid() % 50); n < 250 && !xvfb_; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            pid_t pid = Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            if (Poll([&] { return !Alive(pid) || std::filesystem::exists(socket); }, 10000) && Alive(pid)) {
                xvfb_ = pid;
                display_ = ":" + std::to_string(n);
            } else {
                Stop(pid);
            }
        }
        if (!xvfb_) {
            why = "no X server could start";
            return false;
        }
        ::setenv("DISPLAY", display_.c_str(), 1);
        // No edge resistance: a window goes exactly where it is dragged; a window minimised or
        // restored is where it ends at once.
        config_ = std::filesystem::temp_directory_path() / ("lumeno-openbox-" + std::to_string(::getpid()) + ".xml");
        std::ofstream(config_) << "<?xml version=\"1.0\"?>\n<openbox_config "
                                  "xmlns=\"http://openbox.org/3.4/rc\"><resistance><strength>0</strength>"
                                  "<screen_edge_strength>0</screen_edge_strength></resistance>"
                                  "<theme><animateIconify>no</animateIconify></theme></openbox_config>\n";
        openbox_ = Spawn({"openbox", "--config-file", config_.string()});
        // The window manager is in place once it names the current desktop.
        if (!openbox_ || !Poll([] { return RunX("xdotool get_desktop"); }, 10000)) {
            why = "the window manager did not start";
            return false;
        }
        return true;
    }
    ~XSession()
    {
        Stop(openbox_);
        Stop(xvfb_);
        std::error_code ec;
        if (!config_.empty()) std::filesystem::remove(config_, ec);
    }

private:
    pid_t xvfb_ = 0, openbox_ = 0;
    std::string display_;
    std::filesystem::path config_;
};

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Geometry& g)
{
    return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Where the X server has the window of that id now (all 0 when it cannot say).
inline Geometry WindowGeometry(const std::string& window)
{
    std::string text;
    Geometry g;
    if (!RunX("xdotool getwindowgeometry --shell " + window, &text)) return g;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X") g.x = value;
        if (name == "Y") g.y = value;
        if (name == "WIDTH") g.width = value;
        if (name == "HEIGHT") g.height = value;
    }
    return g;
}

// The first shown X window whose title is exactly that text; empty when none.
inline std::string ShownWindow(const std::string& title)
{
    std::string found;
    if (!RunX("xdotool search --onlyvisible --name '^" + title + "$'", &found)) return {};
    return found.substr(0, found.find('\n'));
}

// Pointer actions run on a thread of their own while the program runs its message loop here, as a
// user's hand and the program go on side by side; true when they all succeeded in time.
inline bool Act(const std::function<bool()>& hand)
{
    std::atomic<bool> finished{false};
    bool ok = false;
    std::thread thread([&] {
        ok = hand();
        finished = true;
    });
    const bool inTime = ui::testkit::ProcessEventsUntil([&] { return finished.load(); }, 30000);
    thread.join();
    ui::testkit::ProcessEvents(50);
    return inTime && ok;
}

// The client windows the window manager stacks, bottom first.
inline std::vector<std::string> Stacking()
{
    std::string text;
    RunX("xprop -root -notype _NET_CLIENT_LIST_STACKING", &text);
    std::vector<std::string> ids;
    for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        ids.push_back(std::to_string(std::stoul(text.substr(at), nullptr, 16)));
    return ids;
}

// Whether the window of that X id is stacked above the other.
inline bool Above(const std::string& window, const std::string& other)
{
    const auto ids = Stacking();
    const auto a = std::find(ids.begin(), ids.end(), window), b = std::find(ids.begin(), ids.end(), other);
    return a != ids.end() && b != ids.end() && a > b;
}

inline bool Xdo(const std::string& args) { return RunX("xdotool " + args); }
inline std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

} // namespace host::testing::x11
