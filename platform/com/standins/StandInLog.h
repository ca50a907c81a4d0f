#pragma once
// What the outside-object stand-ins receive: each call is written as one line to a log under
// $LUMENO_HOME/logs and recorded for the tests that capture it.
#include "platform/com/Args.h"

#include <string>
#include <vector>

namespace com::standins {

struct StandInCall {
    std::string progId;
    std::string member;
    std::vector<std::string> args;
};

// Records every call any stand-in receives while it lives (tests).
class CallCapture
{
public:
    CallCapture();
    ~CallCapture();
    CallCapture(const CallCapture&) = delete;
    CallCapture& operator=(const CallCapture&) = delete;

    std::vector<StandInCall> Calls() const;
    std::vector<StandInCall> CallsTo(const std::string& member) const;

private:
    friend void RecordCall(const StandInCall& call, bool toStandardError);
    std::vector<StandInCall> calls_;
};

// An argument as the log shows it: the value as text, "Null", "Nothing", an object's class name,
// "(omitido)" for a missing one.
std::string ArgText(const core::Variant& value);
std::string ArgText(const Optional& value);

// Appends "date time | member | arg | arg ..." to $LUMENO_HOME/logs/<log>.log (line breaks inside
// the texts become spaces, so one call is one line), also to standard error when asked, and hands
// the call to every live capture.
void RecordCall(const StandInCall& call, bool toStandardError = false);

} // namespace com::standins
