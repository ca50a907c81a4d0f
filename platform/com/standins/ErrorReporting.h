#pragma once
// Stand-in for the outside error reporter "ErrorReporting.General": every report becomes one line
// in $LUMENO_HOME/logs/ErrorReporting.log and on standard error; the reconnection-window calls are
// logged. It shows no window.
#include "platform/com/DispatchTable.h"

namespace com::standins {

class ErrorReporting : public Class<ErrorReporting>
{
public:
    static constexpr const char* ProgId = "ErrorReporting.General";
    const char* ClassName() const override { return "General"; }
    static const DispatchTable<ErrorReporting>& Members();

    void Report(const core::Variant& application, const core::Variant& project, const core::Variant& object,
                const core::Variant& procedure, const core::Variant& errorText);
    void SQLReconnectShow(Optional form);
    void SQLReconnectShutdown(Optional form);
    void SQLReconnectShowOK(Optional form);
    void SQLReconnectShowBad(Optional form);
};

} // namespace com::standins
