#pragma once
// One e-mail through an SMTP server over libcurl: login when a user is given, three TLS modes,
// an HTML body in its own charset, attachments and inline images, and limits on connecting and on
// the whole transfer. The result says sent, or why not; the password never reaches its text.
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace net {

enum class SmtpTls {
    Plain,               // never TLS
    StartTlsWhenOffered, // STARTTLS when the server offers it, plain otherwise
    Required,            // TLS or no mail: implicit on port 465, STARTTLS on any other port
};

struct SmtpSettings {
    std::string host;
    long port = 25;
    // Login only when a user is given.
    std::string user;
    std::string password;
    SmtpTls tls = SmtpTls::Plain;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds totalTimeout{120000};
};

struct MailAddress {
    std::string address;
    std::string name; // display name, may be empty
};

struct MailMessage {
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::string subject;
    // The HTML body as bytes, in charset (text/html; charset=...).
    std::string htmlBody;
    std::string charset = "UTF-8";
    // Local images named by the body are resolved against this folder when relative.
    std::string bodyFolder;
    // A local file whose src the body names travels as an inline part, referenced by cid:, only when
    // it is one of imageFiles and a regular file, not a link; any other src is left as it is, so that
    // a path that came with merged data or a template never takes a file along.
    bool embedImages = false;
    std::vector<std::string> imageFiles;
    // Files attached as they are, under their own names.
    std::vector<std::string> attachments;
};

enum class SmtpOutcome { Sent, Failed, TimedOut };

struct SmtpResult {
    SmtpOutcome outcome = SmtpOutcome::Failed;
    // 0 when sent; otherwise the server's refusing reply code, or libcurl's error code, or -1
    // for a message refused before any connection.
    long code = -1;
    // "" when sent; otherwise why, in the server's words or libcurl's.
    std::string error;
};

// Never throws for a network or server failure. cancel, when given and set, ends the transfer
// as soon as libcurl next asks (the result is then a failure).
SmtpResult SendMail(const SmtpSettings& settings, const MailMessage& message,
                    const std::atomic<bool>* cancel = nullptr);

// The charset an HTML text declares in its head ("charset=..."); when it declares none, "UTF-8"
// for valid UTF-8 and "windows-1252" otherwise.
std::string HtmlCharset(const std::string& html);

// A header text as RFC 2047 encoded words when it holds anything beyond printable ASCII
// (several words on folded lines when long), unchanged otherwise.
std::string EncodeHeaderText(const std::string& utf8);
// "name <address>", the name quoted or encoded as it needs; "<address>" without a name.
std::string FormatMailbox(const MailAddress& address);

// The text with every occurrence of secret replaced by "****" (nothing when secret is empty).
std::string MaskSecret(std::string text, const std::string& secret);

} // namespace net
