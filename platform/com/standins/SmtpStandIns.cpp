#include "platform/com/standins/SmtpStandIns.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/net/Smtp.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace com::standins {

namespace {

std::string Text(const core::Variant& value) { return core::CStr(value); }

void Log(const char* progId, const std::string& member, std::vector<std::string> args = {})
{
    RecordCall({progId, member, std::move(args)});
}

template <class T> std::shared_ptr<T> ObjectArg(const core::Variant& value)
{
    auto object = value.IsObject() ? value.ObjectAs<T>() : nullptr;
    if (!object) core::Raise(core::errTypeMismatch);
    return object;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

} // namespace

// SmtpAddress

const DispatchTable<SmtpAddress>& SmtpAddress::Members()
{
    static const DispatchTable<SmtpAddress> table{
        Property("Address", &SmtpAddress::Address, &SmtpAddress::SetAddress),
        Property("Name", &SmtpAddress::Name, &SmtpAddress::SetName),
    };
    return table;
}

void SmtpAddress::SetAddress(const core::Variant& value)
{
    address_ = Text(value);
    Log(ProgId, "Address", {address_});
}

void SmtpAddress::SetName(const core::Variant& value)
{
    name_ = Text(value);
    Log(ProgId, "Name", {name_});
}

// SmtpAttachment

const DispatchTable<SmtpAttachment>& SmtpAttachment::Members()
{
    static const DispatchTable<SmtpAttachment> table{
        Property("File", &SmtpAttachment::File, &SmtpAttachment::SetFile),
    };
    return table;
}

void SmtpAttachment::SetFile(const core::Variant& value)
{
    file_ = Text(value);
    Log(ProgId, "File", {file_});
}

// SmtpMessage

struct SmtpMessage::Snapshot {
    net::MailMessage mail;
    // Why the message cannot be sent, "" when it can.
    std::string problem;
};

const DispatchTable<SmtpMessage>& SmtpMessage::Members()
{
    static const DispatchTable<SmtpMessage> table{
        Property("Subject", &SmtpMessage::Subject, &SmtpMessage::SetSubject),
        Property("BodyFormat", &SmtpMessage::BodyFormat, &SmtpMessage::SetBodyFormat),
        Method("LoadHtmlBody", &SmtpMessage::LoadHtmlBody),
        Property("From", &SmtpMessage::From, &SmtpMessage::SetFrom),
        Method("AddTo", &SmtpMessage::AddTo),
        Method("AddCc", &SmtpMessage::AddCc),
        Method("Prepare", &SmtpMessage::Prepare),
        Method("AddAttachment", &SmtpMessage::AddAttachment),
        Property("EmbedImages", &SmtpMessage::EmbedImages, &SmtpMessage::SetEmbedImages),
        Method("AllowImage", &SmtpMessage::AllowImage),
    };
    return table;
}

void SmtpMessage::SetSubject(const core::Variant& value)
{
    subject_ = Text(value);
    Log(ProgId, "Subject", {subject_});
}

void SmtpMessage::SetBodyFormat(const core::Variant& value)
{
    bodyFormat_ = core::CLng(value);
    Log(ProgId, "BodyFormat", {std::to_string(bodyFormat_)});
}

bool SmtpMessage::LoadHtmlBody(const core::Variant& path)
{
    bodyPath_ = Text(path);
    std::ifstream in(bodyPath_, std::ios::binary);
    bodyLoaded_ = in.is_open();
    body_.clear();
    if (bodyLoaded_) {
        std::ostringstream bytes;
        bytes << in.rdbuf(); // an empty file is an empty body
        body_ = bytes.str();
    }
    Log(ProgId, "LoadHtmlBody", {bodyPath_, BoolText(bodyLoaded_)});
    return bodyLoaded_;
}

core::Variant SmtpMessage::From() const { return from_ ? core::Variant(from_) : core::Variant::Nothing(); }

void SmtpMessage::SetFrom(const core::Variant& address)
{
    from_ = ObjectArg<SmtpAddress>(address);
    Log(ProgId, "From", {Text(from_->Address()), Text(from_->Name())});
}

void SmtpMessage::AddTo(const core::Variant& address)
{
    to_.push_back(ObjectArg<SmtpAddress>(address));
    Log(ProgId, "AddTo", {Text(to_.back()->Address()), Text(to_.back()->Name())});
}

void SmtpMessage::AddCc(const core::Variant& address)
{
    cc_.push_back(ObjectArg<SmtpAddress>(address));
    Log(ProgId, "AddCc", {Text(cc_.back()->Address()), Text(cc_.back()->Name())});
}

bool SmtpMessage::Prepare()
{
    const bool ready = from_ && !Text(from_->Address()).empty() && (!to_.empty() || !cc_.empty());
    Log(ProgId, "Prepare", {BoolText(ready)});
    return ready;
}

void SmtpMessage::AddAttachment(const core::Variant& attachment)
{
    attachments_.push_back(ObjectArg<SmtpAttachment>(attachment));
    Log(ProgId, "AddAttachment", {Text(attachments_.back()->File())});
}

void SmtpMessage::SetEmbedImages(const core::Variant& value)
{
    embedImages_ = core::CBool(value);
    Log(ProgId, "EmbedImages", {BoolText(embedImages_)});
}

void SmtpMessage::AllowImage(const core::Variant& file)
{
    images_.push_back(Text(file));
    Log(ProgId, "AllowImage", {images_.back()});
}

SmtpMessage::Snapshot SmtpMessage::Take() const
{
    Snapshot s;
    auto address = [](const std::shared_ptr<SmtpAddress>& a) {
        return net::MailAddress{Text(a->Address()), Text(a->Name())};
    };
    if (bodyFormat_ != 1 && bodyFormat_ != 3)
        s.problem = "O formato de corpo " + std::to_string(bodyFormat_) + " não é suportado.";
    else if (!bodyLoaded_)
        s.problem = bodyPath_.empty() ? "A mensagem não tem corpo."
                                      : "Não foi possível ler o corpo da mensagem em «" + bodyPath_ + "».";
    else if (!from_)
        s.problem = "A mensagem não tem remetente.";
    if (!s.problem.empty()) return s;
    s.mail.from = address(from_);
    for (const auto& a : to_) s.mail.to.push_back(address(a));
    for (const auto& a : cc_) s.mail.cc.push_back(address(a));
    s.mail.subject = subject_;
    s.mail.htmlBody = body_;
    s.mail.charset = net::HtmlCharset(body_);
    s.mail.bodyFolder = std::filesystem::path(bodyPath_).parent_path().string();
    s.mail.embedImages = embedImages_;
    s.mail.imageFiles = images_;
    for (const auto& a : attachments_) s.mail.attachments.push_back(Text(a->File()));
    return s;
}

// SmtpClient

struct SmtpClient::Job {
    std::mutex mutex;
    std::int32_t status = JobSending;
    std::int32_t result = -1;
    std::string error;
    std::int32_t lastLogged = 0;
    std::atomic<bool> cancel{false};
    std::thread thread;
};

const DispatchTable<SmtpClient>& SmtpClient::Members()
{
    static const DispatchTable<SmtpClient> table{
        Property("Host", &SmtpClient::Host, &SmtpClient::SetHost),
        Property("Port", &SmtpClient::Port, &SmtpClient::SetPort),
        Property("Tls", &SmtpClient::Tls, &SmtpClient::SetTls),
        Property("StartTls", &SmtpClient::StartTls, &SmtpClient::SetStartTls),
        Property("UserName", &SmtpClient::UserName, &SmtpClient::SetUserName),
        Property("Password", nullptr, &SmtpClient::SetPassword),
        Property("ConnectTimeout", &SmtpClient::ConnectTimeout, &SmtpClient::SetConnectTimeout),
        Property("Timeout", &SmtpClient::Timeout, &SmtpClient::SetTimeout),
        Method("Send", &SmtpClient::Send),
        Method("JobStatus", &SmtpClient::JobStatus),
        Method("JobResult", &SmtpClient::JobResult),
        Method("JobErrorText", &SmtpClient::JobErrorText),
    };
    return table;
}

namespace {
MailServerStarter& Starter()
{
    static MailServerStarter starter;
    return starter;
}
} // namespace

MailServerStarter SetMailServerStarter(MailServerStarter starter)
{
    std::swap(Starter(), starter);
    return starter;
}

SmtpClient::~SmtpClient()
{
    for (auto& [number, job] : jobs_) {
        job->cancel = true;
        if (job->thread.joinable()) job->thread.join();
    }
}

void SmtpClient::SetHost(const core::Variant& value)
{
    host_ = Text(value);
    Log(ProgId, "Host", {host_});
}

void SmtpClient::SetPort(const core::Variant& value)
{
    port_ = core::CLng(value);
    Log(ProgId, "Port", {std::to_string(port_)});
}

void SmtpClient::SetTls(const core::Variant& value)
{
    tls_ = core::CBool(value);
    Log(ProgId, "Tls", {BoolText(tls_)});
}

void SmtpClient::SetStartTls(const core::Variant& value)
{
    startTls_ = core::CBool(value);
    Log(ProgId, "StartTls", {BoolText(startTls_)});
}

void SmtpClient::SetUserName(const core::Variant& value)
{
    user_ = Text(value);
    Log(ProgId, "UserName", {user_});
}

void SmtpClient::SetPassword(const core::Variant& value)
{
    password_ = Text(value);
    // Masked whatever its length, so the log does not tell that either.
    Log(ProgId, "Password", {password_.empty() ? "" : "****"});
}

void SmtpClient::SetConnectTimeout(const core::Variant& value)
{
    connectTimeout_ = core::CLng(value);
    Log(ProgId, "ConnectTimeout", {std::to_string(connectTimeout_)});
}

void SmtpClient::SetTimeout(const core::Variant& value)
{
    timeout_ = core::CLng(value);
    Log(ProgId, "Timeout", {std::to_string(timeout_)});
}

std::int32_t SmtpClient::Send(const core::Variant& message, Optional async)
{
    const auto source = ObjectArg<SmtpMessage>(message);
    const bool background = async.IsMissing() || core::CBool(async.Value());
    auto job = std::make_shared<Job>();
    std::int32_t number;
    {
        std::lock_guard lock(mutex_);
        number = ++lastJob_;
        jobs_[number] = job;
    }
    Log(ProgId, "Send", {"SmtpMessage", BoolText(background), std::to_string(number)});

    SmtpMessage::Snapshot snapshot = source->Take();
    if (!snapshot.problem.empty()) {
        std::lock_guard lock(job->mutex);
        job->status = JobFailed;
        job->error = snapshot.problem;
        return number;
    }
    net::SmtpSettings settings;
    settings.host = host_;
    settings.port = port_;
    settings.user = user_;
    settings.password = password_;
    settings.tls = tls_        ? net::SmtpTls::Required
                   : startTls_ ? net::SmtpTls::StartTlsWhenOffered
                               : net::SmtpTls::Plain;
    settings.connectTimeout = std::chrono::seconds(std::max(connectTimeout_, 1));
    settings.totalTimeout = std::chrono::seconds(std::max(timeout_, 1));

    if (const MailServerStarter& starter = Starter()) starter(settings.host, settings.port);
    auto run = [job, settings, mail = std::move(snapshot.mail)] {
        const net::SmtpResult result = net::SendMail(settings, mail, &job->cancel);
        std::lock_guard lock(job->mutex);
        job->result = result.outcome == net::SmtpOutcome::Sent ? 0 : result.code == 0 ? -1 : std::int32_t(result.code);
        job->error = result.error;
        job->status = result.outcome == net::SmtpOutcome::Sent       ? JobSent
                      : result.outcome == net::SmtpOutcome::TimedOut ? JobTimedOut
                                                                     : JobFailed;
    };
    if (background)
        job->thread = std::thread(std::move(run));
    else
        run();
    return number;
}

std::shared_ptr<SmtpClient::Job> SmtpClient::Find(const core::Variant& job) const
{
    std::lock_guard lock(mutex_);
    const auto found = jobs_.find(core::CLng(job));
    return found == jobs_.end() ? nullptr : found->second;
}

std::int32_t SmtpClient::JobStatus(const core::Variant& job)
{
    const auto found = Find(job);
    if (!found) return 0;
    std::int32_t status;
    bool changed;
    {
        std::lock_guard lock(found->mutex);
        status = found->status;
        changed = status != found->lastLogged;
        found->lastLogged = status;
    }
    if (changed) Log(ProgId, "JobStatus", {Text(job), std::to_string(status)});
    return status;
}

std::int32_t SmtpClient::JobResult(const core::Variant& job)
{
    const auto found = Find(job);
    std::int32_t result = -1;
    if (found) {
        std::lock_guard lock(found->mutex);
        result = found->status == JobSending ? -1 : found->result;
        if (found->status == JobSent) result = 0;
    }
    Log(ProgId, "JobResult", {Text(job), std::to_string(result)});
    return result;
}

std::string SmtpClient::JobErrorText(const core::Variant& job)
{
    const auto found = Find(job);
    std::string text = found ? std::string() : "O trabalho de envio " + Text(job) + " não existe.";
    if (found) {
        std::lock_guard lock(found->mutex);
        text = found->status == JobSending ? "O email ainda está a ser enviado." : found->error;
    }
    text = net::MaskSecret(text, password_);
    Log(ProgId, "JobErrorText", {Text(job), text});
    return text;
}

} // namespace com::standins
