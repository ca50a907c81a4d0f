#pragma once
// A small SMTP server on the loopback address for tests and for the demo's mail sink: EHLO/HELO,
// AUTH PLAIN and LOGIN, MAIL, RCPT, DATA with dot-unstuffing, RSET, NOOP and QUIT. It records
// each envelope and message (never the login's password) and can be told to refuse a recipient,
// fail the DATA, drop the connection or stall. It offers no TLS. One connection at a time, until
// destroyed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net::testing {

struct ReceivedMail {
    std::string mailFrom;
    std::vector<std::string> recipients;
    // The message as the client sent it, dots unstuffed, lines ending in CR LF.
    std::string data;
    // "PLAIN" or "LOGIN" and the user logged in, "" without a login.
    std::string authMechanism;
    std::string authUser;
};

struct SmtpServerBehaviour {
    unsigned short port = 0; // 0: any free port
    bool authPlain = true;
    bool authLogin = true;
    // With a user, a login is required and must match; without one, any login is accepted.
    std::string user;
    std::string password;
    // RCPT of these addresses is refused with 550.
    std::vector<std::string> refuseRecipients;
    // The end of DATA is answered with 554.
    bool failData = false;
    // "CONNECT" (before the greeting), a command verb ("MAIL", "DATA", ...) or "DATA_END" (the
    // message's last line): there the server closes the connection without answering...
    std::string dropAt;
    // ... or answers nothing more until it stops.
    std::string stallAt;
    // Called on the server's thread for each message accepted.
    std::function<void(const ReceivedMail&)> onMessage;
};

class LocalSmtpServer
{
public:
    explicit LocalSmtpServer(SmtpServerBehaviour behaviour = {});
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int Port() const { return port_; }
    std::vector<ReceivedMail> Messages() const;
    // Waits until count messages arrived or the time is up; true when they did.
    bool WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) const;
    // The command verbs received, in order ("EHLO", "AUTH", "MAIL", ...).
    std::vector<std::string> Commands() const;

private:
    void Serve();
    void Session(int client);

    SmtpServerBehaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<ReceivedMail> messages_;
    std::vector<std::string> commands_;
};

// A part of a MIME message: its headers (names in lower case, values unfolded) and its body,
// decoded from base64 or quoted-printable; a multipart's parts.
struct MimePart {
    std::map<std::string, std::string> headers;
    std::string body;
    std::vector<MimePart> parts;
    std::string Header(const std::string& name) const;
};
MimePart ParseMime(const std::string& message);
// The body of a message's HTML part, wherever inline pictures or attachments nest it (the last one
// when there are several); "" without one.
std::string HtmlPartBody(const std::string& message);

// A header value with its RFC 2047 encoded words (B and Q) decoded to UTF-8.
std::string DecodeHeader(const std::string& value);

} // namespace net::testing
