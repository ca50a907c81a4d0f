#include "platform/com/standins/MailingComposer.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace com::standins {

namespace {

MailingComposer::Database& InstalledDatabase()
{
    static MailingComposer::Database database;
    return database;
}

std::string Html(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

bool IsName(const std::string& name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string Field(db::Recordset& rs, const char* name)
{
    const core::Variant v = rs[name].Value();
    return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v);
}

} // namespace

MailingComposer::Database MailingComposer::InstallDatabase(Database database)
{
    return std::exchange(InstalledDatabase(), std::move(database));
}

const DispatchTable<MailingComposer>& MailingComposer::Members()
{
    static const DispatchTable<MailingComposer> table{
        Method("SQLConnect", &MailingComposer::SQLConnect),
        Method("GetMailingFile", &MailingComposer::GetMailingFile),
        Method("ComposeLetter", &MailingComposer::ComposeLetter),
        Method("ComposeEmails", &MailingComposer::ComposeEmails),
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

namespace com::standins {

std::string MailingComposer::ComposeLetter(core::Variant& related_id, core::Variant& view, core::Variant& project,
                                           core::Variant& product, core::Variant& caller, core::Variant& flag1,
                                           core::Variant& flag2)
{
    RecordCall({ProgId, "ComposeLetter",
                {ArgText(related_id), ArgText(view), ArgText(project), ArgText(product), ArgText(caller),
                 ArgText(flag1), ArgText(flag2)}});
    const Database database = InstalledDatabase();
    const std::string connection = database ? database() : std::string();
    const std::string table = ArgText(view);
    if (connection.empty() || !IsName(table)) return "";
    const long contract = core::CLng(related_id);
    std::string number, holder;
    {
        db::Connection cn;
        cn.Open(connection);
        db::Recordset rs(cn, "SELECT TOP 1 apolice_no, cliente FROM " + table +
                                 " WHERE apolice_main_id = " + std::to_string(contract) + " ORDER BY data_inicio DESC");
        if (rs.EOF()) return "";
        number = Field(rs, "apolice_no");
        holder = Field(rs, "cliente");
    }
    const std::string folder = winreg::LumenoHome() + "/Mailing";
    if (!winreg::EnsureFolder(folder)) return "";
    // Every letter is a file of its own: an earlier one may be open or filed already.
    std::string path;
    for (int n = 1; path.empty() || std::filesystem::exists(path); ++n)
        path = folder + "/Carta_" + std::to_string(contract) + "_" + std::to_string(n) + ".html";
    const std::string page = "<html><head><meta charset=\"utf-8\"><title>Carta</title></head><body>"
                             "<p>Exmo(s). Senhor(es)<br>" + Html(holder) + "</p>"
                             "<p>Assunto: apólice n.º " + Html(number) + "</p>"
                             "<p>Junto enviamos a informação relativa à apólice n.º " + Html(number) + ".</p>"
                             "<p>Com os melhores cumprimentos.</p></body></html>\n";
    return winreg::WriteFileAtomically(path, page, {.tempPath = "", .newFileMode = 0644}) ? path : "";
}

std::string MailingComposer::ComposeEmails(core::Variant& related_id, core::Variant& view, core::Variant& project,
                                           core::Variant& product, core::Variant& caller, core::Variant& flag)
{
    RecordCall({ProgId, "ComposeEmails",
                {ArgText(related_id), ArgText(view), ArgText(project), ArgText(product), ArgText(caller),
                 ArgText(flag)}});
    return "";
}

} // namespace com::standins
