#include "platform/com/standins/StandInLog.h"

#include "platform/core/Conversions.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/LumenoHome.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace com::standins {

namespace {
struct Captures {
    std::mutex mutex;
    std::vector<CallCapture*> live;
};

Captures& AllCaptures()
{
    static Captures captures;
    return captures;
}

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string Now()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

// "ErrorReporting.General" logs to ErrorReporting.log.
std::string LogName(const std::string& progId) { return progId.substr(0, progId.find('.')); }
} // namespace

CallCapture::CallCapture()
{
    Captures& c = AllCaptures();
    std::lock_guard lock(c.mutex);
    c.live.push_back(this);
}

CallCapture::~CallCapture()
{
    Captures& c = AllCaptures();
    std::lock_guard lock(c.mutex);
    std::erase(c.live, this);
}

std::vector<StandInCall> CallCapture::Calls() const
{
    std::lock_guard lock(AllCaptures().mutex);
    return calls_;
}

std::vector<StandInCall> CallCapture::CallsTo(const std::string& member) const
{
    std::vector<StandInCall> out;
    for (const auto& call : Calls())
        if (call.member == member) out.push_back(call);
    return out;
}

std::string ArgText(const Optional& value) { return value.IsMissing() ? "(omitido)" : ArgText(value.Value()); }

std::string ArgText(const core::Variant& v)
{
    if (v.IsNull()) return "Null";
    if (v.IsObject()) return v.TypeName();
    try {
        return core::CStr(v);
    } catch (...) {
        return v.ToDebugString();
    }
}

void RecordCall(const StandInCall& call, bool toStandardError)
{
    std::string line = Now() + " | " + call.member;
    for (const auto& a : call.args) line += " | " + OneLine(a);

    std::string folder = winreg::LumenoHome() + "/logs";
    if (winreg::EnsureFolder(folder)) {
        // A log is its owner's alone, whatever the umask.
        const std::string log = folder + "/" + LogName(call.progId) + ".log";
        winreg::CreateFileIfMissing(log, 0600);
        std::ofstream out(log, std::ios::app);
        out << line << "\n";
    }
    if (toStandardError) std::cerr << call.progId << ": " << line << std::endl;

    Captures& c = AllCaptures();
    std::lock_guard lock(c.mutex);
    for (CallCapture* capture : c.live) capture->calls_.push_back(call);
}

} // namespace com::standins
