#include "common/modSQLConnection_Url.h"

#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using modSQLConnection::CheckUrlReachable;

namespace {

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, answering each path with a canned
// response. It serves one connection at a time and stops when destroyed or after 30 seconds.
class LocalHttpServer
{
public:
    explicit LocalHttpServer(std::map<std::string, std::string> responses) : responses_(std::move(responses))
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            throw std::runtime_error("servidor de teste sem porta");
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string LastRequest() const
    {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    void Serve()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            close(client);
        }
    }
    void Answer(int client)
    {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, size_t(n));
        }
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        const auto start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const auto found = responses_.find(path);
        const std::string response =
            found != responses_.end() ? found->second : "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        // The client may hang up early (it reads only the first bytes): no SIGPIPE.
        for (size_t sent = 0; sent < response.size();) {
            const ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    std::map<std::string, std::string> responses_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string lastRequest_;
};

std::string Page(int status, const std::string& body, const std::string& extraHeaders = {})
{
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// A port on the loopback address that nothing listens on.
int ClosedPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

} // namespace

TEST(CheckUrlReachable, AnswersByTheErrorMarkersInTheFirstThousandBytes)
{
    ui::testkit::PromptScript script; // no message box may show
    LocalHttpServer server({
        {"/ok", Page(200, "<html><body>Apólice 123</body></html>")},
        {"/erro404", Page(404, "<html><head><title>404 - File or directory not found.</title></head></html>")},
        {"/erro403", Page(403, "<h2>403 - Forbidden: Access is denied.</h2>")},
        {"/erro505", Page(505, "<h2>505 - HTTP version not supported.</h2>")},
        {"/erro4040", Page(404, "<h3>HTTP Error 404.0 - Not Found</h3>")},
        {"/erro500", Page(500, "<h2>500 - Internal server error.</h2>")},
        {"/longe", Page(200, std::string(1000, ' ') + "404 - File or directory not found.")},
        {"/grande", Page(200, std::string(200000, 'a'))},
        {"/desvio", Page(302, "", "Location: /erro404\r\n")},
        {"/partido", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n"},
    });
    const struct
    {
        const char* path;
        bool reachable;
    } cases[] = {
        {"/ok", true},       {"/erro404", false},  {"/erro403", false},
        {"/erro505", false}, {"/erro4040", false}, {"/erro500", true}, // only the named markers count
        {"/longe", true},                                              // the marker lies beyond what is read
        {"/grande", true},                                             // the rest of a large answer is not waited for
        {"/desvio", false},                                            // a redirection is followed to the page it names
        {"/partido", true}, // a body that cannot be read leaves nothing to refuse
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckUrlReachable(server.Url(c.path)), c.reachable) << c.path;
    EXPECT_NE(server.LastRequest().find("User-Agent: Ombrix Software\r\n"), std::string::npos);
    EXPECT_TRUE(script.Shown().empty());
}

TEST(CheckUrlReachable, AnAddressThatCannotBeOpenedIsNotReachableWithoutAMessage)
{
    ui::testkit::PromptScript script;
    EXPECT_FALSE(CheckUrlReachable("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/documento.pdf"));
    EXPECT_FALSE(CheckUrlReachable("http://"));
    EXPECT_FALSE(CheckUrlReachable("file:///etc/hostname"));
    EXPECT_TRUE(script.Shown().empty());
}
