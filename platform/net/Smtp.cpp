#include "platform/net/Smtp.h"

#include "platform/net/CurlLibrary.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

namespace net {

namespace {

std::string Base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += digits[n >> 6 & 63];
        out += digits[n & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16;
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += digits[n >> 6 & 63];
        out += '=';
    }
    return out;
}

bool IsValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (more < 0) return false;
        for (int k = 1; k <= more; ++k)
            if (i + k >= text.size() || ((unsigned char)text[i + k] >> 6) != 2) return false;
        i += more + 1;
    }
    return true;
}

bool PlainAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; }) &&
           text.find("=?") == std::string::npos;
}

// UTF-8 cut into encoded words of at most 39 bytes each (never inside a character).
std::vector<std::string> EncodedWords(const std::string& utf8)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = std::min(start + 39, utf8.size());
        while (end < utf8.size() && end > start + 1 && ((unsigned char)utf8[end] >> 6) == 2) --end;
        words.push_back("=?UTF-8?B?" + Base64(utf8.substr(start, end - start)) + "?=");
        start = end;
    }
    return words;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// Line breaks in a header text would start a header of their own.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// An address fit for the envelope and the headers: no blanks, controls or delimiters that would
// let it change the command or the header it is written into.
bool ValidAddress(const std::string& address)
{
    if (address.empty() || address.find('@') == std::string::npos) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        return (unsigned char)c <= 0x20 || c == 0x7f || std::string_view("<>()[],;:\"\\").find(c) != std::string::npos;
    });
}

bool ValidHost(const std::string& host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == '.' || c == '-' || c == '_' || c == ':';
    });
}

std::string RfcDate()
{
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday],
                  local.tm_mday, months[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return buffer;
}

std::string MessageId(const std::string& from)
{
    std::random_device device;
    std::mt19937_64 random((std::uint64_t(device()) << 32) ^ device() ^ std::uint64_t(std::time(nullptr)));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%016llx", (unsigned long long)random());
    const auto at = from.find('@');
    return "<" + std::to_string(std::time(nullptr)) + "." + buffer + "@" +
           (at == std::string::npos ? std::string("lumeno") : from.substr(at + 1)) + ">";
}

std::string ContentTypeOf(const std::string& path)
{
    static const std::map<std::string, std::string> types = {
        {".pdf", "application/pdf"}, {".png", "image/png"},         {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},     {".gif", "image/gif"},         {".bmp", "image/bmp"},
        {".htm", "text/html"},       {".html", "text/html"},        {".txt", "text/plain"},
        {".xml", "application/xml"}, {".zip", "application/zip"},   {".doc", "application/msword"},
        {".xls", "application/vnd.ms-excel"}, {".rtf", "application/rtf"}, {".tif", "image/tiff"},
        {".tiff", "image/tiff"},
    };
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = types.find(ext);
    return found == types.end() ? "application/octet-stream" : found->second;
}

bool Readable(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).good();
}

// A file name as a MIME parameter value: encoded words on one line when it is not plain ASCII.
std::string FileNameParameter(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return PlainAscii(name) ? name : Join(EncodedWords(name), " ");
}

struct Inline {
    std::string path;
    std::string cid;
};

// The local file a src names, or "" when it names none (a web address, a cid, data, a missing file).
std::string LocalImage(std::string src, const std::string& folder)
{
    std::string lower = src;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* remote : {"http:", "https:", "cid:", "data:", "mailto:", "ftp:"})
        if (lower.rfind(remote, 0) == 0) return {};
    if (lower.rfind("file://", 0) == 0) src = src.substr(7);
    if (src.empty()) return {};
    std::vector<std::string> candidates{src};
    // The senders join folders with a backslash, as the suite's Windows paths have it.
    if (src.find('\\') != std::string::npos) {
        std::string slashed = src;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        candidates.push_back(slashed);
    }
    for (std::string candidate : candidates) {
        if (candidate.front() != '/' && !folder.empty()) candidate = folder + "/" + candidate;
        if (Readable(candidate)) return candidate;
    }
    return {};
}

// Whether the file is one of those named, as a regular file of its own: a link could lead anywhere.
bool OneOf(const std::string& file, const std::vector<std::string>& named)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return false;
    const std::filesystem::path path = std::filesystem::absolute(file, ec).lexically_normal();
    if (ec) return false;
    return std::any_of(named.begin(), named.end(), [&](const std::string& name) {
        std::error_code failed;
        return !name.empty() && std::filesystem::absolute(name, failed).lexically_normal() == path && !failed;
    });
}

// Replaces the src of every local image the body names that is one of the allowed files with a cid:
// reference; the images found.
std::vector<Inline> EmbedLocalImages(std::string& html, const std::string& folder,
                                     const std::vector<std::string>& allowed)
{
    static const std::regex src(R"((\bsrc\s*=\s*)(["'])([^"']*)\2)", std::regex::icase);
    std::vector<Inline> images;
    std::string out;
    auto last = html.cbegin();
    for (std::sregex_iterator it(html.begin(), html.end(), src), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        last = m[0].second;
        const std::string path = LocalImage(m[3].str(), folder);
        if (path.empty() || !OneOf(path, allowed)) {
            out += m[0].str();
            continue;
        }
        auto found = std::find_if(images.begin(), images.end(), [&](const Inline& i) { return i.path == path; });
        if (found == images.end()) {
            images.push_back({path, "img" + std::to_string(images.size() + 1) + ".lumeno@local"});
            found = images.end() - 1;
        }
        out += m[1].str() + m[2].str() + "cid:" + found->cid + m[2].str();
    }
    out.append(last, html.cend());
    html = std::move(out);
    return images;
}

struct Replies {
    // The server's last refusal ("550 5.1.1 ..."), until a later success; the answer to QUIT does
    // not count.
    std::string last;
    std::string pending;
};

int KeepReplies(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only what the server says is kept: what we send holds the login.
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* replies = static_cast<Replies*>(user);
    replies->pending.append(data, size);
    for (std::size_t end; (end = replies->pending.find('\n')) != std::string::npos;) {
        std::string line = replies->pending.substr(0, end);
        replies->pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 3 || !std::isdigit((unsigned char)line[0])) continue;
        if (line[0] == '4' || line[0] == '5')
            replies->last = line;
        else if (line.rfind("221", 0) != 0)
            replies->last.clear();
    }
    return 0;
}

// libcurl's own limit does not cover every wait for an answer (the one after the message's end,
// the one after QUIT block on their own clock): past the deadline, or when cancelled, the watch
// shuts the connection's socket, which ends any wait at once.
class Watch
{
public:
    Watch(const std::atomic<bool>* cancel, std::chrono::milliseconds limit)
        : cancel_(cancel), deadline_(std::chrono::steady_clock::now() + limit), thread_([this] { Run(); })
    {
    }
    ~Watch() { Stop(); }
    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Opened(int socket)
    {
        std::lock_guard lock(mutex_);
        sockets_.push_back(socket);
        if (fired_) ::shutdown(socket, SHUT_RDWR);
    }
    bool TimedOut() const { return timedOut_; }

    static curl_socket_t Open(void* user, curlsocktype, curl_sockaddr* address)
    {
        const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (s != CURL_SOCKET_BAD) static_cast<Watch*>(user)->Opened(s);
        return s;
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        while (!done_) {
            const bool cancelled = cancel_ && cancel_->load();
            if (cancelled || std::chrono::steady_clock::now() >= deadline_) {
                timedOut_ = !cancelled;
                fired_ = true;
                for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
                return;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    const std::atomic<bool>* cancel_;
    std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int> sockets_;
    bool done_ = false;
    bool fired_ = false;
    std::atomic<bool> timedOut_{false};
    std::thread thread_;
};

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { Curl().curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void Append(Slist& list, const std::string& line) { list.reset(Curl().curl_slist_append(list.release(), line.c_str())); }

SmtpResult Refused(std::string text) { return {SmtpOutcome::Failed, -1, std::move(text)}; }

} // namespace

std::string HtmlCharset(const std::string& html)
{
    std::string head = html.substr(0, 4096);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto at = head.find("charset=");
    if (at != std::string::npos) {
        std::size_t start = at + 8;
        while (start < head.size() && (head[start] == '"' || head[start] == '\'' || head[start] == ' ')) ++start;
        std::size_t end = start;
        while (end < head.size() && (std::isalnum((unsigned char)head[end]) || std::string_view("-_.:").find(head[end]) != std::string::npos))
            ++end;
        if (end > start) return html.substr(start, end - start);
    }
    return IsValidUtf8(html) ? "UTF-8" : "windows-1252";
}

std::string EncodeHeaderText(const std::string& utf8)
{
    const std::string text = OneLine(utf8);
    return PlainAscii(text) ? text : Join(EncodedWords(text), "\r\n ");
}

std::string FormatMailbox(const MailAddress& address)
{
    const std::string name = OneLine(address.name);
    if (name.empty()) return "<" + address.address + ">";
    if (!PlainAscii(name)) return Join(EncodedWords(name), " ") + " <" + address.address + ">";
    if (name.find_first_of("()<>[]:;@\\,.\"") == std::string::npos) return name + " <" + address.address + ">";
    std::string quoted = "\"";
    for (char c : name) quoted += (c == '"' || c == '\\') ? std::string{'\\', c} : std::string{c};
    return quoted + "\" <" + address.address + ">";
}

std::string MaskSecret(std::string text, const std::string& secret)
{
    if (secret.empty()) return text;
    for (std::size_t at; (at = text.find(secret)) != std::string::npos;) text.replace(at, secret.size(), "****");
    return text;
}

namespace {

// The failure as the user is told it: what the server did, by libcurl's code and the server's reply.
std::string FailureInWords(const SmtpSettings& settings, CURLcode code, bool timedOut, long reply)
{
    const std::string named = "servidor de email «" + OneLine(settings.host) + "»";
    const std::string server = "O " + named;
    const std::string port = " (porta " + std::to_string(settings.port) + ")";
    if (timedOut)
        return server + port + " não respondeu a tempo (limite de " +
               std::to_string((settings.totalTimeout.count() + 999) / 1000) + " s).";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Não foi encontrado o servidor de email «" + OneLine(settings.host) +
               "»: verifique o nome do servidor nas definições de email.";
    case CURLE_COULDNT_CONNECT:
        return server + " recusou a ligação na porta " + std::to_string(settings.port) +
               ": o servidor não está a funcionar ou não aceita email nessa porta.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "O certificado do " + named + " não é de confiança: a mensagem não foi enviada.";
    case CURLE_SSL_CONNECT_ERROR:
        return "Não foi possível estabelecer a ligação cifrada (TLS) com o " + named + ".";
    case CURLE_USE_SSL_FAILED:
        return server + " não oferece a ligação cifrada (TLS) que as definições de email exigem.";
    case CURLE_LOGIN_DENIED:
        return server + " recusou o utilizador ou a palavra-passe das definições de email.";
    default:
        break;
    }
    if (reply == 530 || reply == 534 || reply == 535)
        return server + " recusou o utilizador ou a palavra-passe das definições de email.";
    if (reply >= 400) return server + " recusou a mensagem (resposta " + std::to_string(reply) + ").";
    if (code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR)
        return server + " fechou a ligação antes de aceitar a mensagem.";
    return "Não foi possível enviar a mensagem pelo " + named + ".";
}

} // namespace

SmtpResult SendMail(const SmtpSettings& settings, const MailMessage& message, const std::atomic<bool>* cancel)
{
    if (!ValidHost(settings.host)) return Refused("O servidor de email «" + OneLine(settings.host) + "» não é válido.");
    if (settings.port <= 0 || settings.port > 65535)
        return Refused("A porta " + std::to_string(settings.port) + " do servidor de email não é válida.");
    if (!ValidAddress(message.from.address))
        return Refused("O endereço do remetente «" + OneLine(message.from.address) + "» não é válido.");
    if (message.to.empty() && message.cc.empty()) return Refused("A mensagem não tem destinatários.");
    for (const auto* list : {&message.to, &message.cc})
        for (const MailAddress& a : *list)
            if (!ValidAddress(a.address)) return Refused("O endereço «" + OneLine(a.address) + "» não é válido.");
    for (const std::string& file : message.attachments)
        if (!Readable(file)) return Refused("Não foi possível ler o anexo «" + file + "».");

    if (!OpenCurl()) return Refused("libcurl could not be loaded");
    std::unique_ptr<CURL, decltype(&::curl_easy_cleanup)> curl(Curl().curl_easy_init(), Curl().curl_easy_cleanup);
    if (!curl) return Refused("libcurl could not start a transfer");
    CURL* c = curl.get();

    const bool implicitTls = settings.tls == SmtpTls::Required && settings.port == 465;
    const std::string host = settings.host.find(':') != std::string::npos ? "[" + settings.host + "]" : settings.host;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(settings.port);
    Curl().curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    Curl().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    Curl().curl_easy_setopt(c, CURLOPT_PROXY, "");
    Curl().curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    // A login never goes over a connection that "when offered" left plain: the server must offer STARTTLS.
    const bool loginNeedsTls = settings.tls == SmtpTls::StartTlsWhenOffered && !settings.user.empty();
    Curl().curl_easy_setopt(c, CURLOPT_USE_SSL, settings.tls == SmtpTls::Required || loginNeedsTls ? long(CURLUSESSL_ALL)
                                         : settings.tls == SmtpTls::StartTlsWhenOffered ? long(CURLUSESSL_TRY)
                                                                                        : long(CURLUSESSL_NONE));
    if (!settings.user.empty()) {
        Curl().curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
        Curl().curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    }
    Curl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeout.count()));
    Curl().curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(settings.totalTimeout.count()));
    Curl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    char error[CURL_ERROR_SIZE] = {};
    Curl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    Replies replies;
    Curl().curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &KeepReplies);
    Curl().curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);
    Curl().curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    Curl().curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    Curl().curl_easy_setopt(c, CURLOPT_XFERINFODATA, cancel);
    Curl().curl_easy_setopt(c, CURLOPT_NOPROGRESS, cancel ? 0L : 1L);

    const std::string from = "<" + message.from.address + ">";
    Curl().curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    Slist recipients;
    for (const auto* list : {&message.to, &message.cc})
        for (const MailAddress& a : *list) Append(recipients, "<" + a.address + ">");
    Curl().curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    auto mailboxes = [](const std::vector<MailAddress>& list) {
        std::vector<std::string> out;
        for (const MailAddress& a : list) out.push_back(FormatMailbox(a));
        return Join(out, ", ");
    };
    Slist headers;
    Append(headers, "Date: " + RfcDate());
    Append(headers, "From: " + FormatMailbox(message.from));
    if (!message.to.empty()) Append(headers, "To: " + mailboxes(message.to));
    if (!message.cc.empty()) Append(headers, "Cc: " + mailboxes(message.cc));
    Append(headers, "Subject: " + EncodeHeaderText(message.subject));
    Append(headers, "Message-ID: " + MessageId(message.from.address));
    Curl().curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::string html = message.htmlBody;
    const std::vector<Inline> images =
        message.embedImages ? EmbedLocalImages(html, message.bodyFolder, message.imageFiles) : std::vector<Inline>{};

    std::unique_ptr<curl_mime, decltype(&::curl_mime_free)> mime(Curl().curl_mime_init(c), Curl().curl_mime_free);
    std::vector<Slist> partHeaders;
    const std::string htmlType = "text/html; charset=" + (message.charset.empty() ? "UTF-8" : message.charset);
    auto addHtml = [&](curl_mime* into) {
        curl_mimepart* part = Curl().curl_mime_addpart(into);
        Curl().curl_mime_data(part, html.data(), html.size());
        Curl().curl_mime_type(part, htmlType.c_str());
        Curl().curl_mime_encoder(part, "quoted-printable");
    };
    if (images.empty()) {
        addHtml(mime.get());
    } else {
        curl_mime* related = Curl().curl_mime_init(c);
        addHtml(related);
        for (const Inline& image : images) {
            curl_mimepart* part = Curl().curl_mime_addpart(related);
            Curl().curl_mime_filedata(part, image.path.c_str());
            Curl().curl_mime_type(part, ContentTypeOf(image.path).c_str());
            Curl().curl_mime_encoder(part, "base64");
            Slist extra;
            Append(extra, "Content-ID: <" + image.cid + ">");
            Append(extra, "Content-Disposition: inline; filename=\"" + FileNameParameter(image.path) + "\"");
            Curl().curl_mime_headers(part, extra.get(), 0);
            partHeaders.push_back(std::move(extra));
        }
        curl_mimepart* part = Curl().curl_mime_addpart(mime.get());
        Curl().curl_mime_subparts(part, related); // the part owns it from here
        Curl().curl_mime_type(part, "multipart/related");
    }
    for (const std::string& file : message.attachments) {
        curl_mimepart* part = Curl().curl_mime_addpart(mime.get());
        Curl().curl_mime_filedata(part, file.c_str());
        Curl().curl_mime_filename(part, FileNameParameter(file).c_str());
        Curl().curl_mime_type(part, ContentTypeOf(file).c_str());
        Curl().curl_mime_encoder(part, "base64");
    }
    Curl().curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Watch watch(cancel, settings.totalTimeout);
    Curl().curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Watch::Open);
    Curl().curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &watch);
    const CURLcode code = Curl().curl_easy_perform(c);
    const bool timedOut = watch.TimedOut();
    // Closing sends QUIT and waits for its answer: still under the watch.
    curl.reset();
    watch.Stop();
    SmtpResult result;
    if (code == CURLE_OK) {
        result.outcome = SmtpOutcome::Sent;
        result.code = 0;
        return result;
    }
    std::string text = error[0] ? error : Curl().curl_easy_strerror(code);
    if (code == CURLE_USE_SSL_FAILED && loginNeedsTls)
        text = "O servidor de email não oferece ligação segura (STARTTLS): o utilizador e a palavra-passe não "
               "foram enviados.";
    result.code = code;
    if (code == CURLE_OPERATION_TIMEDOUT || timedOut) {
        result.outcome = SmtpOutcome::TimedOut;
        result.code = CURLE_OPERATION_TIMEDOUT;
    } else if (!replies.last.empty()) {
        result.code = std::stol(replies.last.substr(0, 3));
        text += " (" + replies.last + ")";
    }
    // What a user can act on first; the engine's own words after it, for whoever looks into it.
    result.error = MaskSecret(FailureInWords(settings, code, result.outcome == SmtpOutcome::TimedOut,
                                             replies.last.empty() ? 0 : result.code) +
                                  "\r\nDetalhes: " + text,
                              settings.password);
    return result;
}

} // namespace net
