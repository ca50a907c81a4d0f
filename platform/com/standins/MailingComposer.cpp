#include "platform/com/standins/MailingComposer.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/LumenoHome.h"

namespace com::standins {

const DispatchTable<MailingComposer>& MailingComposer::Members()
{
    static const DispatchTable<MailingComposer> table{
        Method("SQLConnect", &MailingComposer::SQLConnect),
        Method("GetMailingFile", &MailingComposer::GetMailingFile),
    };
    return table;
}

bool MailingComposer::SQLConnect(core::Variant& user, core::Variant& /*password*/, core::Variant& sqlUser,
                                 core::Variant& /*sqlPassword*/, core::Variant& catalog, core::Variant& dataSource,
                                 core::Variant& dataSourceSecondary, core::Variant& flags)
{
    RecordCall({ProgId, "SQLConnect",
                {ArgText(user), ArgText(sqlUser), ArgText(catalog), ArgText(dataSource), ArgText(dataSourceSecondary),
                 ArgText(flags)}});
    return true;
}

std::string MailingComposer::GetMailingFile(core::Variant& lote_id, core::Variant& flag, core::Variant& mailling_id)
{
    RecordCall({ProgId, "GetMailingFile", {ArgText(lote_id), ArgText(flag), ArgText(mailling_id)}});
    const std::string lote = ArgText(lote_id), line = ArgText(mailling_id);
    const std::string folder = winreg::LumenoHome() + "/Mailing";
    if (!winreg::EnsureFolder(folder)) return "";
    const std::string path = folder + "/Aviso_" + lote + "_" + line + ".html";
    const std::string page = "<html><head><meta charset=\"utf-8\"><title>Aviso</title></head><body>"
                             "<h1>Aviso de recibo</h1><p>Lote n.º " + lote + ", aviso n.º " + line +
                             ".</p></body></html>\n";
    return winreg::WriteFileAtomically(path, page, {.tempPath = "", .newFileMode = 0644}) ? path : "";
}

} // namespace com::standins
