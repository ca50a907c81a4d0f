#include "policies/documents/logic/modTemplates.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modDirectorios.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using core::Variant;

namespace modTemplates {

namespace {

constexpr modErrors::ErrorSource Texts{"Velmor Software", "Velmor Software"};
const modErrors::ErrorTail Trap{Texts};
constexpr const char* Module = "modTemplates";

// The standard placeholder forms, in the order they are looked for.
const std::pair<const char*, const char*> Forms[] = {
    {"FX_", "_FX"}, {"<<", ">>"}, {"<", ">"}, {"##", "##"}, {"&lt;&lt;", "&gt;&gt;"},
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return core::Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Replaces every occurrence of the tag in the form prefix + tag + suffix by one blank.
void Blank(std::string& source, const std::string& tag, const std::string& prefix, const std::string& suffix)
{
    source = core::Replace(source, (prefix.empty() ? "FX_" : prefix) + tag + (suffix.empty() ? "_FX" : suffix), " ",
                           1, -1, core::vbTextCompare);
}

// The field's value merged into the first placeholder; a missing row or null field gives one blank.
void PublishField(std::string& source, db::Recordset* rs, const std::string& tag, const std::string& field,
                  const std::string& format, const std::string& prefix, const std::string& suffix)
{
    Variant value = Variant::Null();
    if (rs && !rs->EOF()) value = (*rs)[field].Value();
    PublishValueN(source, tag, value, format, prefix, suffix);
}

} // namespace

std::string ProductKey(long product)
{
    if (product == 0) return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Revuzezezoroz";
    if (product == 1) return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
    return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\";
}

std::string ComponentFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ComponentFolder), &info) == 0 || !info.dli_fname) return "";
    return fs::absolute(info.dli_fname).parent_path().string();
}

std::string GetTemplate(modSQLConnection::ConnectionState& component, const std::string& fileName, long product,
                        bool flag, long templateId)
{
    return Trap.Bare(Module, "GetTemplate", std::string(), [&] {
        std::string text;
        const std::string rights = modCheckPermissions::ReadPermitionsDef(component, component.strCurrentUser, "",
                                                                          true, "", "");
        // No group: the rights condition stands for one that is false.
        const std::string r = rights.empty() ? "(1 = 0)" : rights;
        {
            const std::string sql =
                templateId != 0
                    ? "SELECT TOP 1 code FROM tbTemplates WHERE template_id = " + std::to_string(templateId) + " AND " +
                          r + " ORDER BY predef DESC"
                    : "SELECT TOP 1 code FROM tbTemplates WHERE filename = " +
                          modData::FormatSQLValue(Variant(fileName), 3) +
                          " AND ((group_code is null and user_code is null) OR " + r + ") ORDER BY predef DESC";
            db::Recordset rs(component.SqlServer(), sql);
            if (!rs.EOF() && !rs["code"].Value().IsNull()) text = core::CStr(rs["code"].Value());
        }
        if (text.empty()) {
            std::string folder, path;
            const std::string setting =
                core::CStr(modRegistry::ObterValorString(ProductKey(product), "Templates", Variant(std::string())));
            if (!setting.empty()) {
                folder = setting;
                if (!fs::is_directory(folder))
                    folder.clear();
                else if (fs::is_regular_file(Joined(folder, fileName)))
                    path = Joined(folder, fileName);
            }
            const std::string extension = fileName.rfind('.') == std::string::npos
                                              ? std::string()
                                              : fileName.substr(fileName.rfind('.') + 1);
            if (!setting.empty() && (extension == "html" || extension == "htm")) {
                folder = Joined(setting, "Emails");
                if (!fs::is_directory(folder))
                    folder.clear();
                else if (fs::is_regular_file(Joined(folder, fileName)))
                    path = Joined(folder, fileName);
            }
            if (path.empty() || folder.empty()) {
                const std::string program = Joined(ComponentFolder(), "Templates");
                if (fs::is_directory(program) && fs::is_regular_file(Joined(program, fileName)))
                    path = Joined(program, fileName);
            }
            if (!path.empty() && fs::is_regular_file(path)) text = ReadFile(path);
        }
        if (!text.empty() && flag) text = core::Replace(text, "\r\n", "");
        return text;
    });
}

bool PublishValueN(std::string& source, const std::string& tagName, const Variant& value, const std::string& format,
                   const std::string& prefix, const std::string& suffix)
{
    if (tagName.empty()) {
        Blank(source, tagName, prefix, suffix);
        return false;
    }
    std::size_t begin = 0, end = 0;
    const auto find = [&](const std::string& p, const std::string& s) {
        const std::string placeholder = p + tagName + s;
        // Found by characters, whatever their case; cut by bytes.
        const long at = core::InStr(source, placeholder, core::vbTextCompare);
        if (at <= 0) return false;
        begin = core::utf8::ByteOffset(source, at - 1);
        end = core::utf8::ByteOffset(source, at - 1 + core::utf8::Length(placeholder));
        return true;
    };
    bool found = false;
    if (!prefix.empty() && !suffix.empty()) {
        found = find(prefix, suffix);
    } else {
        for (const auto& [p, s] : Forms)
            if ((found = find(p, s))) break;
    }
    if (!found) return false;
    const std::string text = value.IsNull() ? " " : format.empty() ? core::CStr(value) : core::Format(value, format);
    source = source.substr(0, begin) + text + source.substr(end);
    return true;
}

long FindEmpresaID(modSQLConnection::ConnectionState& component, long product)
{
    return Trap(Module, "FindEmpresaID", 0L, [&] {
        // This product's company is the first one; the accounting product's follows the user's warehouse.
        db::Recordset rs(component.SqlServer(), "SELECT TOP 1 empresa_id FROM tbEmpresas ORDER BY empresa_id");
        return rs.EOF() ? 0L : core::CLng(rs["empresa_id"].ValueOr(0L));
    });
}

std::string PrintEmpresa(modSQLConnection::ConnectionState& component, const std::string& source, long product,
                         bool html)
{
    return Trap(Module, "PrintEmpresa", source, [&] {
        std::string text = source;
        const long empresa = FindEmpresaID(component, product);
        {
            db::Recordset rs(component.SqlServer(),
                             "SELECT * FROM vwEmpresas_Completo WHERE empresa_id = " + std::to_string(empresa));
            const std::pair<const char*, const char*> fields[] = {
                {"owner_contribuinte", "no_contribuinte"},
                {"owner_nome", "nome_union"},
                {"owner_morada", "morada"},
                {"owner_codigo_postal", "cod_postal"},
                {"owner_localidade", "localidade"},
                {"owner_pais", "pais"},
                {"owner_telefone", "telefone"},
                {"owner_email", "email"},
                {"owner_fax", "fax"},
                {"owner_tipo_sociedade", "tipo_sociedade"},
                {"owner_capital", "capital"},
                {"owner_nib", "nib"},
            };
            for (const auto& [tag, column] : fields)
                PublishField(text, &rs, tag, column, std::string(tag) == "owner_capital" ? "#,##0.00" : "", "FX_",
                             "_FX");
            if (product == 1) PublishField(text, &rs, "owner_certificado", "certificado", "", "FX_", "_FX");
        }
        if (core::InStr(text, "owner_logo", core::vbTextCompare) == 0) return text;
        const std::string common = modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA);
        std::string logo;
        if (fs::is_regular_file(common + "/Velmor Software/logo.jpg")) {
            if (html) {
                logo = "<img border=0 width=535 height=118 id=\"_x0000_i1025\" src = \"file:///" +
                       core::Replace(common, "\\", "/") + "/Velmor Software/logo.jpg\" >";
            } else {
                logo = "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0\\afs20 \\ltrch\\fcs0 "
                       "\\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 "
                       "\\hich\\af31506\\dbch\\af11\\loch\\f31506  \\hich\\af31506\\dbch\\af11\\loch\\f31506 "
                       "INCLUDEPICTURE \\hich\\af31506\\dbch\\af11\\loch\\f31506 \"" +
                       core::Replace(common, "\\", "\\\\\\\\") + "\\\\\\\\Velmor Software\\\\\\\\logo.jpg\"" +
                       " \\\\* MERGEFORMAT \\\\d\\hich\\af31506\\dbch\\af11\\loch\\f31506  }}{\\fldrslt "
                       "{\\rtlch\\fcs1 \\af0\\afs20 \\ltrch\\fcs0 "
                       "\\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 }}}";
            }
        }
        PublishValueN(text, "owner_logo", Variant(logo), "", "FX_", "_FX");
        return text;
    });
}

std::string PrintUserData(modSQLConnection::ConnectionState& component, const std::string& source, long)
{
    return Trap(Module, "PrintUserData", source, [&] {
        std::string text = source;
        db::Recordset rs(component.SqlServer(),
                         "SELECT getdate() as print_date, tbUsers.descrit as username, vwContactos.nome_union, "
                         "vwContactos.email, vwContactos.telefone FROM tbUsers LEFT JOIN vwContactos ON "
                         "tbUsers.contacto_id = vwContactos.contacto_id WHERE tbUsers.descrit = " +
                             modData::FormatSQLValue(Variant(component.strCurrentUser), 3));
        // A user without a row has no print date to read: the block stays as it was.
        const Variant date = rs["print_date"].Value();
        const std::pair<const char*, const char*> fields[] = {
            {"print_user_nome", "nome_union"}, {"print_user_email", "email"}, {"print_user_telefone", "telefone"},
            {"print_user", "username"},        {"print_date", "print_date"},
        };
        for (const auto& [tag, column] : fields)
            PublishField(text, &rs, tag, column, "", "FX_", "");
        if (!date.IsNull())
            PublishValueN(text, "print_date_extended",
                          Variant(core::Format(date, "dd") + " de " + core::Format(date, "mmmm") + " de " +
                                  core::Format(date, "yyyy")),
                          "", "FX_", "_FX");
        else
            PublishField(text, &rs, "print_date_extended", "print_date", "", "FX_", "_FX");
        return text;
    });
}

} // namespace modTemplates
