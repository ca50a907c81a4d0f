// lumeno-mailsink: an SMTP server on localhost that takes every message and prints it, so that
// mail from the desktop can be seen without a real server. Logins are accepted and never printed.
//
//   lumeno-mailsink [--port N] [--count N] [--folder PASTA]
//
// --port: the port to answer on (2525 by default; 0 for any free port, which it prints).
// --count: ends after that many messages (by default it runs until interrupted).
// --folder: also keeps each message there as a file (mensagem-0001.eml, ...) that a mail program
//           opens.
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/WholeFile.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

namespace {

int Usage()
{
    std::cerr << "uso: lumeno-mailsink [--port N] [--count N] [--folder PASTA]\n";
    return 2;
}

bool Number(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text && value >= 0;
}

// The message as a file of its own in the folder, under the first free number.
void Keep(const std::string& folder, const std::string& data)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mensagem-%04d.eml", n);
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        if (std::filesystem::exists(path, ec)) continue;
        // Whole or not at all, and never over a message another sink kept meanwhile.
        const int error = winreg::WriteWholeFile(path.string(), data, winreg::WriteMode::NeverReplace);
        if (error == EEXIST) continue;
        if (error != 0) {
            std::cout << "Não foi possível guardar a mensagem em " << path.string() << ": "
                      << winreg::FileErrorText(error) << std::endl;
            return;
        }
        std::cout << "Guardada em " << path.string() << std::endl;
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    long port = 2525, count = 0;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if ((arg == "--port" || arg == "--count") && i + 1 < argc) {
            long value = 0;
            if (!Number(argv[++i], value) || (arg == "--port" && value > 65535)) return Usage();
            (arg == "--port" ? port : count) = value;
        } else {
            return Usage();
        }
    }

    // The signals that end the sink are taken by sigwait below, not by the server's thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::mutex output;
    long received = 0;
    net::testing::SmtpServerBehaviour behaviour;
    behaviour.port = static_cast<unsigned short>(port);
    behaviour.onMessage = [&](const net::testing::ReceivedMail& mail) {
        std::lock_guard lock(output);
        std::cout << "=== Mensagem recebida ===\n";
        std::cout << "De: " << mail.mailFrom << "\n";
        for (const auto& r : mail.recipients) std::cout << "Para: " << r << "\n";
        if (!mail.authUser.empty()) std::cout << "Utilizador: " << mail.authUser << " (" << mail.authMechanism << ")\n";
        const auto subject = net::testing::ParseMime(mail.data).Header("subject");
        std::cout << "Assunto: " << net::testing::DecodeHeader(subject) << "\n\n" << mail.data;
        std::cout << "=== Fim da mensagem ===" << std::endl;
        if (!folder.empty()) Keep(folder, mail.data);
        if (count > 0 && ++received >= count) kill(getpid(), SIGUSR1);
    };
    try {
        net::testing::LocalSmtpServer server(behaviour);
        std::cout << "lumeno-mailsink: à escuta em localhost:" << server.Port() << std::endl;
        int signal = 0;
        sigwait(&signals, &signal);
        std::lock_guard lock(output);
        std::cout.flush();
    } catch (const std::exception& e) {
        std::cerr << "lumeno-mailsink: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
