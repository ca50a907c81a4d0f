#include "host/DemoMail.h"

#include "host/DemoSetup.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace host {

namespace {

// Whether a server answers on the loopback address at that port.
bool Answers(long port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answers = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return answers;
}

} // namespace

std::string DemoMailFolder() { return DemoHome() + "/Correio"; }

std::string DemoMailNote(long port)
{
    return "As mensagens enviadas ficam em " + DemoMailFolder() +
           " (servidor de email da demonstração iniciado em localhost:" + std::to_string(port) + ").";
}

DemoMailSink::DemoMailSink(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}

DemoMailSink::~DemoMailSink()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

void DemoMailSink::BeforeSend(const std::string& host, long port)
{
    if ((host != "localhost" && host != "127.0.0.1") || port != DemoMailPort) return;
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = 0; // it ended
    if (Answers(port)) return;
    const std::string folder = DemoMailFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::create_directories(DemoHome() + "/logs", ec);
    // What the sink prints of each message goes to its log, beside the files it keeps.
    const std::string log = DemoHome() + "/logs/lumeno-mailsink.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string program = LUMENO_MAILSINK_PROGRAM, portText = std::to_string(port);
    const char* argv[] = {program.c_str(), "--port", portText.c_str(), "--folder", folder.c_str(), nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        if (tell_) tell_("Não foi possível iniciar o servidor de email da demonstração (" + program + ").");
        return;
    }
    pid_ = pid;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Answers(port) && std::chrono::steady_clock::now() < until && ::waitpid(pid_, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (tell_) tell_(DemoMailNote(port));
}

} // namespace host
