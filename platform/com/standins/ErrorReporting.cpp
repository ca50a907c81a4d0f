#include "platform/com/standins/ErrorReporting.h"

#include "platform/com/standins/StandInLog.h"

namespace com::standins {

const DispatchTable<ErrorReporting>& ErrorReporting::Members()
{
    static const DispatchTable<ErrorReporting> table{
        Method("Report", &ErrorReporting::Report),
        Method("SQLReconnectShow", &ErrorReporting::SQLReconnectShow),
        Method("SQLReconnectShutdown", &ErrorReporting::SQLReconnectShutdown),
        Method("SQLReconnectShowOK", &ErrorReporting::SQLReconnectShowOK),
        Method("SQLReconnectShowBad", &ErrorReporting::SQLReconnectShowBad),
    };
    return table;
}

void ErrorReporting::Report(const core::Variant& application, const core::Variant& project,
                            const core::Variant& object, const core::Variant& procedure,
                            const core::Variant& errorText)
{
    RecordCall({ProgId, "Report",
                {ArgText(application), ArgText(project), ArgText(object), ArgText(procedure), ArgText(errorText)}},
               true);
}

void ErrorReporting::SQLReconnectShow(Optional form) { RecordCall({ProgId, "SQLReconnectShow", {ArgText(form)}}); }

void ErrorReporting::SQLReconnectShutdown(Optional form)
{
    RecordCall({ProgId, "SQLReconnectShutdown", {ArgText(form)}});
}

void ErrorReporting::SQLReconnectShowOK(Optional form) { RecordCall({ProgId, "SQLReconnectShowOK", {ArgText(form)}}); }

void ErrorReporting::SQLReconnectShowBad(Optional form)
{
    RecordCall({ProgId, "SQLReconnectShowBad", {ArgText(form)}});
}

} // namespace com::standins
