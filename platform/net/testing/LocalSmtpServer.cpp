#include "platform/net/testing/LocalSmtpServer.h"

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace net::testing {

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int Base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string FromBase64(const std::string& text)
{
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int d = Base64Digit(c);
        if (d < 0) continue;
        bits = bits << 6 | unsigned(d);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char(bits >> count & 0xFF);
        }
    }
    return out;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string FromQuotedPrintable(const std::string& text, bool underscoreIsSpace)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1; // soft break
        } else if (text[i] == '=' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += char(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            i += 2;
        } else {
            out += underscoreIsSpace && text[i] == '_' ? ' ' : text[i];
        }
    }
    return out;
}

// Reads CR LF lines from one client, giving up when the server stops or the client is silent.
class LineReader
{
public:
    LineReader(int socket, const std::atomic<bool>& stop) : socket_(socket), stop_(stop) {}

    bool Next(std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const auto end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            if (stop_ || std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{socket_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char chunk[4096];
            const ssize_t n = recv(socket_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, std::size_t(n));
        }
    }

private:
    int socket_;
    const std::atomic<bool>& stop_;
    std::string buffer_;
};

bool Send(int socket, const std::string& text)
{
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string Bracketed(const std::string& argument)
{
    const auto open = argument.find('<');
    const auto close = argument.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return argument.substr(open + 1, close - open - 1);
}

} // namespace

LocalSmtpServer::LocalSmtpServer(SmtpServerBehaviour behaviour) : behaviour_(std::move(behaviour))
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    if (listener_ >= 0) setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(behaviour_.port);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
        if (listener_ >= 0) close(listener_);
        throw std::runtime_error("the SMTP server could not listen on port " + std::to_string(behaviour_.port));
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalSmtpServer::~LocalSmtpServer()
{
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::vector<ReceivedMail> LocalSmtpServer::Messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

bool LocalSmtpServer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
}

std::vector<std::string> LocalSmtpServer::Commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

void LocalSmtpServer::Serve()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Session(client);
        close(client);
    }
}

void LocalSmtpServer::Session(int client)
{
    const SmtpServerBehaviour& b = behaviour_;
    auto stall = [&] {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    if (b.dropAt == "CONNECT") return;
    if (b.stallAt == "CONNECT") return stall();
    if (!Send(client, "220 localhost ESMTP lumeno-mailsink\r\n")) return;

    LineReader reader(client, stop_);
    ReceivedMail envelope;
    std::string mechanism, user;
    bool loggedIn = false;
    auto reply = [&](const std::string& text) { return Send(client, text + "\r\n"); };

    // AUTH: the credentials are checked and dropped at once; only the user's name is kept.
    auto login = [&](const std::string& kind, const std::string& name, const std::string& password) {
        const bool ok = b.user.empty() || (name == b.user && password == b.password);
        if (!ok) return reply("535 5.7.8 Authentication credentials invalid");
        loggedIn = true;
        mechanism = kind;
        user = name;
        return reply("235 2.7.0 Authentication successful");
    };

    for (std::string line; reader.Next(line);) {
        const auto space = line.find(' ');
        const std::string verb = Upper(line.substr(0, space));
        const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(verb);
        }
        if (verb == b.dropAt) return;
        if (verb == b.stallAt) return stall();

        if (verb == "EHLO") {
            std::string mechanisms;
            if (b.authPlain) mechanisms += " PLAIN";
            if (b.authLogin) mechanisms += " LOGIN";
            std::string text = "250-localhost\r\n250-8BITMIME\r\n";
            if (!mechanisms.empty()) text += "250-AUTH" + mechanisms + "\r\n";
            if (!reply(text + "250 SIZE 52428800")) return;
        } else if (verb == "HELO") {
            if (!reply("250 localhost")) return;
        } else if (verb == "AUTH") {
            const auto gap = argument.find(' ');
            const std::string kind = Upper(argument.substr(0, gap));
            std::string initial = gap == std::string::npos ? std::string() : argument.substr(gap + 1);
            if (kind == "PLAIN" && b.authPlain) {
                if (initial.empty()) {
                    if (!reply("334 ") || !reader.Next(initial)) return;
                }
                const std::string decoded = FromBase64(initial);
                const auto first = decoded.find('\0');
                const auto second = first == std::string::npos ? first : decoded.find('\0', first + 1);
                if (second == std::string::npos) {
                    if (!reply("501 5.5.2 Cannot decode response")) return;
                    continue;
                }
                if (!login("PLAIN", decoded.substr(first + 1, second - first - 1), decoded.substr(second + 1))) return;
            } else if (kind == "LOGIN" && b.authLogin) {
                std::string name = initial, password;
                if (name.empty() && (!reply("334 VXNlcm5hbWU6") || !reader.Next(name))) return;
                if (!reply("334 UGFzc3dvcmQ6") || !reader.Next(password)) return;
                if (!login("LOGIN", FromBase64(name), FromBase64(password))) return;
            } else if (!reply("504 5.5.4 Unrecognized authentication type")) {
                return;
            }
        } else if (verb == "MAIL") {
            if (!b.user.empty() && !loggedIn) {
                if (!reply("530 5.7.0 Authentication required")) return;
                continue;
            }
            envelope = {};
            envelope.mailFrom = Bracketed(argument);
            if (!reply("250 2.1.0 Ok")) return;
        } else if (verb == "RCPT") {
            const std::string address = Bracketed(argument);
            const bool refused = std::any_of(b.refuseRecipients.begin(), b.refuseRecipients.end(),
                                             [&](const std::string& r) { return Lower(r) == Lower(address); });
            if (refused) {
                if (!reply("550 5.1.1 <" + address + ">: Recipient address rejected: User unknown")) return;
                continue;
            }
            envelope.recipients.push_back(address);
            if (!reply("250 2.1.5 Ok")) return;
        } else if (verb == "DATA") {
            if (envelope.recipients.empty()) {
                if (!reply("554 5.5.1 Error: no valid recipients")) return;
                continue;
            }
            if (!reply("354 End data with <CR><LF>.<CR><LF>")) return;
            std::string data;
            bool ended = false;
            for (std::string l; reader.Next(l);) {
                if (l == ".") {
                    ended = true;
                    break;
                }
                data += (l.rfind('.', 0) == 0 ? l.substr(1) : l) + "\r\n";
            }
            if (!ended) return;
            // The message's end counts as the DATA's answer for a drop or a stall.
            if (b.dropAt == "DATA_END") return;
            if (b.stallAt == "DATA_END") return stall();
            if (b.failData) {
                if (!reply("554 5.6.0 Message refused: content rejected")) return;
                continue;
            }
            envelope.data = std::move(data);
            envelope.authMechanism = mechanism;
            envelope.authUser = user;
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(envelope);
            }
            arrived_.notify_all();
            if (b.onMessage) b.onMessage(envelope);
            envelope = {};
            if (!reply("250 2.0.0 Ok: queued")) return;
        } else if (verb == "RSET") {
            envelope = {};
            if (!reply("250 2.0.0 Ok")) return;
        } else if (verb == "NOOP") {
            if (!reply("250 2.0.0 Ok")) return;
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Bye");
            return;
        } else if (verb == "STARTTLS") {
            if (!reply("454 4.7.0 TLS not available")) return;
        } else if (!reply("502 5.5.2 Error: command not recognized")) {
            return;
        }
    }
}

std::string MimePart::Header(const std::string& name) const
{
    const auto found = headers.find(Lower(name));
    return found == headers.end() ? std::string() : found->second;
}

namespace {

// The value of a parameter of a header ("boundary", "charset"), quotes removed.
std::string Parameter(const std::string& header, const std::string& name)
{
    const std::string lower = Lower(header);
    const auto at = lower.find(name + "=");
    if (at == std::string::npos) return {};
    std::size_t start = at + name.size() + 1;
    if (start < header.size() && header[start] == '"') {
        const auto end = header.find('"', start + 1);
        return header.substr(start + 1, end - start - 1);
    }
    const auto end = header.find_first_of("; \t", start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

MimePart ParseMime(const std::string& message)
{
    MimePart part;
    auto split = message.find("\r\n\r\n");
    const std::string head = message.substr(0, split);
    const std::string body = split == std::string::npos ? std::string() : message.substr(split + 4);
    std::string current;
    auto keep = [&] {
        const auto colon = current.find(':');
        if (colon == std::string::npos) return;
        std::string value = current.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        part.headers[Lower(current.substr(0, colon))] = value;
    };
    for (std::size_t start = 0; start <= head.size();) {
        auto end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            current += line; // unfolded: the line break goes, the blank stays
        } else {
            keep();
            current = line;
        }
        start = end + 2;
    }
    keep();

    const std::string type = Lower(part.Header("content-type"));
    if (type.rfind("multipart/", 0) == 0) {
        const std::string boundary = "--" + Parameter(part.Header("content-type"), "boundary");
        std::size_t at = body.find(boundary);
        while (at != std::string::npos) {
            std::size_t start = at + boundary.size();
            if (body.compare(start, 2, "--") == 0) break;
            start = body.find("\r\n", start) + 2;
            const std::size_t next = body.find("\r\n" + boundary, start);
            if (next == std::string::npos) break;
            part.parts.push_back(ParseMime(body.substr(start, next - start)));
            at = next + 2;
        }
        return part;
    }
    const std::string encoding = Lower(part.Header("content-transfer-encoding"));
    part.body = encoding == "base64"             ? FromBase64(body)
                : encoding == "quoted-printable" ? FromQuotedPrintable(body, false)
                                                 : body;
    return part;
}

std::string DecodeHeader(const std::string& value)
{
    std::string out;
    std::size_t at = 0;
    bool lastWasWord = false;
    while (at < value.size()) {
        const auto start = value.find("=?", at);
        if (start == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const auto q1 = value.find('?', start + 2);
        const auto q2 = q1 == std::string::npos ? q1 : value.find('?', q1 + 1);
        const auto end = q2 == std::string::npos ? q2 : value.find("?=", q2 + 1);
        if (end == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const std::string between = value.substr(at, start - at);
        // Blanks between two encoded words are not part of the text.
        if (!(lastWasWord && between.find_first_not_of(" \t\r\n") == std::string::npos)) out += between;
        const std::string kind = Upper(value.substr(q1 + 1, q2 - q1 - 1));
        const std::string text = value.substr(q2 + 1, end - q2 - 1);
        out += kind == "B" ? FromBase64(text) : FromQuotedPrintable(text, true);
        lastWasWord = true;
        at = end + 2;
    }
    return out;
}

std::string HtmlPartBody(const std::string& message)
{
    std::string html;
    const std::function<void(const MimePart&)> find = [&](const MimePart& p) {
        if (p.Header("content-type").find("text/html") != std::string::npos) html = p.body;
        for (const MimePart& part : p.parts) find(part);
    };
    find(ParseMime(message));
    return html;
}

} // namespace net::testing
