#pragma once
// Stand-ins of the suite's SMTP component, created by their class ids: a client that sends a
// message on a worker thread and answers for the job by its number, the message, and the address
// and attachment objects a message is made of. Mail goes out through net::SendMail. Each call is
// logged to $LUMENO_HOME/logs/Smtp.log, the password masked; property reads are not logged, and a
// job's status only when it changed since the last read, as senders poll it without pause.
#include "platform/com/DispatchTable.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace com::standins {

// What a host runs before each send, on the sender's thread, with the server's host and port: the
// demo brings up its local mail sink there. Returns the one it replaces (none by default).
using MailServerStarter = std::function<void(const std::string& host, long port)>;
MailServerStarter SetMailServerStarter(MailServerStarter starter);

class SmtpAddress : public Class<SmtpAddress>
{
public:
    static constexpr const char* ProgId = "Smtp.Address";
    static constexpr const char* ClassId = "{4025BF0A-5171-467B-8796-C74F7CDEF5E9}";
    static constexpr const char* InterfaceId = "{51C46076-592C-497D-8700-4529AD74358D}";
    const char* ClassName() const override { return "SmtpAddress"; }
    static const DispatchTable<SmtpAddress>& Members();

    core::Variant Address() const { return address_; }
    void SetAddress(const core::Variant& value);
    core::Variant Name() const { return name_; }
    void SetName(const core::Variant& value);

private:
    std::string address_;
    std::string name_;
};

class SmtpAttachment : public Class<SmtpAttachment>
{
public:
    static constexpr const char* ProgId = "Smtp.Attachment";
    static constexpr const char* ClassId = "{74838786-F2DD-47E8-A45A-0EF9F1822AEB}";
    static constexpr const char* InterfaceId = "{E0BC69F4-DE71-4D44-98D8-58ACB791B7AB}";
    const char* ClassName() const override { return "SmtpAttachment"; }
    static const DispatchTable<SmtpAttachment>& Members();

    core::Variant File() const { return file_; }
    void SetFile(const core::Variant& value);

private:
    std::string file_;
};

class SmtpMessage : public Class<SmtpMessage>
{
public:
    static constexpr const char* ProgId = "Smtp.Message";
    static constexpr const char* ClassId = "{B8855113-D5AA-43A9-8BC2-05B0B5E2DCFF}";
    static constexpr const char* InterfaceId = "{904D2CB2-1646-4AC7-9400-D4867BCD7FBC}";
    const char* ClassName() const override { return "SmtpMessage"; }
    static const DispatchTable<SmtpMessage>& Members();

    core::Variant Subject() const { return subject_; }
    void SetSubject(const core::Variant& value);
    // 1 and 3 both mean an HTML body taken from a file.
    core::Variant BodyFormat() const { return bodyFormat_; }
    void SetBodyFormat(const core::Variant& value);
    // Reads the file now; False when it cannot be read (the message then has no body).
    bool LoadHtmlBody(const core::Variant& path);
    core::Variant From() const;
    void SetFrom(const core::Variant& address);
    void AddTo(const core::Variant& address);
    void AddCc(const core::Variant& address);
    // True when the message has a sender and at least one recipient.
    bool Prepare();
    void AddAttachment(const core::Variant& attachment);
    // Local images the body names travel as inline parts.
    core::Variant EmbedImages() const { return embedImages_; }
    void SetEmbedImages(const core::Variant& value);
    // A picture that may travel inline; any other file the body names never does.
    void AllowImage(const core::Variant& file);

    // What the client sends: the addresses and files as they are at the send.
    struct Snapshot;
    Snapshot Take() const;

private:
    std::string subject_;
    std::int32_t bodyFormat_ = 1;
    std::string body_;
    std::string bodyPath_;
    bool bodyLoaded_ = false;
    std::shared_ptr<SmtpAddress> from_;
    std::vector<std::shared_ptr<SmtpAddress>> to_;
    std::vector<std::shared_ptr<SmtpAddress>> cc_;
    std::vector<std::shared_ptr<SmtpAttachment>> attachments_;
    bool embedImages_ = false;
    std::vector<std::string> images_;
};

class SmtpClient : public Class<SmtpClient>
{
public:
    static constexpr const char* ProgId = "Smtp.Client";
    static constexpr const char* ClassId = "{EADEC7CB-6804-446F-AE39-AEA7A9C2E2FB}";
    static constexpr const char* InterfaceId = "{2B5E945C-1477-45C2-8BE1-2D3FA1B152ED}";
    const char* ClassName() const override { return "SmtpClient"; }
    static const DispatchTable<SmtpClient>& Members();

    // Job statuses.
    static constexpr std::int32_t JobSending = 1, JobSent = 2, JobFailed = 3, JobTimedOut = 4;

    SmtpClient() = default;
    // A job still running is cancelled and waited for.
    ~SmtpClient() override;

    core::Variant Host() const { return host_; }
    void SetHost(const core::Variant& value);
    core::Variant Port() const { return port_; }
    void SetPort(const core::Variant& value);
    // First switch: TLS required. Second: STARTTLS when the server offers it (when the first is off).
    core::Variant Tls() const { return tls_; }
    void SetTls(const core::Variant& value);
    core::Variant StartTls() const { return startTls_; }
    void SetStartTls(const core::Variant& value);
    core::Variant UserName() const { return user_; }
    void SetUserName(const core::Variant& value);
    // Write-only: the password is never read back nor logged.
    void SetPassword(const core::Variant& value);
    // Limits in seconds: on connecting, and on the whole send.
    core::Variant ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(const core::Variant& value);
    core::Variant Timeout() const { return timeout_; }
    void SetTimeout(const core::Variant& value);

    // Starts the send and returns its job number at once; with Async False, returns once it ended.
    std::int32_t Send(const core::Variant& message, Optional async);
    // 1 while sending, 2 sent, 3 failed, 4 given up at the time limit; 0 for an unknown job.
    std::int32_t JobStatus(const core::Variant& job);
    // 0 only when sent.
    std::int32_t JobResult(const core::Variant& job);
    std::string JobErrorText(const core::Variant& job);

private:
    struct Job;
    std::shared_ptr<Job> Find(const core::Variant& job) const;

    std::string host_;
    std::int32_t port_ = 25;
    bool tls_ = false;
    bool startTls_ = false;
    std::string user_;
    std::string password_;
    std::int32_t connectTimeout_ = 30;
    std::int32_t timeout_ = 120;
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::shared_ptr<Job>> jobs_;
    std::int32_t lastJob_ = 0;
};

} // namespace com::standins
