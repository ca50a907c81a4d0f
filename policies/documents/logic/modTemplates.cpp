#include "policies/documents/logic/modTemplates.h"

#include "common/HtmlText.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/Files.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;
using core::Variant;

namespace modTemplates {

namespace {

constexpr modErrors::ErrorSource Texts{"Velmor Software", "Velmor Software"};
const modErrors::ErrorTail Trap{Texts};
const modErrors::ErrorTail ValueTrap{modErrors::ErrorSource{"Ombrix Software", "Admin_Lumn"}};
constexpr const char* Module = "modTemplates";

// The standard placeholder forms, in the order they are looked for.
const std::pair<const char*, const char*> Forms[] = {
    {"FX_", "_FX"}, {"<<", ">>"}, {"<", ">"}, {"##", "##"}, {"&lt;&lt;", "&gt;&gt;"},
};

// Template files are 8-bit text.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return core::Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

// A folder that already ends with a separator gets none.
std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') || folder.ends_with('\\') ? folder + name : folder + "/" + name;
}

// The rights condition of the logged-in user; a user in no group has none, which stands for false.
std::string Rights(modSQLConnection::ConnectionState& component)
{
    const std::string r =
        modCheckPermissions::ReadPermitionsDef(component, component.strCurrentUser, "", true, "", "");
    return r.empty() ? "1=0" : r;
}

// The setting "Templates" of the product: a missing one is recorded empty where settings are shadowed.
std::string TemplatesSetting(long product)
{
    const std::string key = ProductKey(product);
    if (core::CStr(modRegistry::ObterValorString(key, "Templates", Variant(std::string()))).empty()) return "";
    const Variant value = modRegistry::ObterValorString(key, "Templates");
    return value.IsNull() ? std::string() : core::CStr(value);
}

// Every placeholder in the form prefix + tag + suffix ("FX_" and "_FX" for empty ones) becomes one blank.
void Blank(std::string& source, const std::string& tag, const std::string& prefix, const std::string& suffix)
{
    source = core::Replace(source, (prefix.empty() ? "FX_" : prefix) + tag + (suffix.empty() ? "_FX" : suffix), " ",
                           1, -1, core::vbTextCompare);
}

struct Placeholder
{
    std::size_t begin = 0, end = 0; // bytes
};

// The custom form when both delimiters are given, else the first standard form present, each
// searched from the start whatever the case.
std::optional<Placeholder> Find(const std::string& source, const std::string& tag, const std::string& prefix,
                                const std::string& suffix)
{
    const auto find = [&](const std::string& p, const std::string& s) -> std::optional<Placeholder> {
        const std::string placeholder = p + tag + s;
        // Found by characters, cut by bytes.
        const long at = core::InStr(source, placeholder, core::vbTextCompare);
        if (at <= 0) return std::nullopt;
        return Placeholder{core::utf8::ByteOffset(source, at - 1),
                           core::utf8::ByteOffset(source, at - 1 + core::utf8::Length(placeholder))};
    };
    if (!prefix.empty() && !suffix.empty()) return find(prefix, suffix);
    for (const auto& [p, s] : Forms)
        if (auto found = find(p, s)) return found;
    return std::nullopt;
}

void Splice(std::string& source, const Placeholder& at, const std::string& value)
{
    source = source.substr(0, at.begin) + value + source.substr(at.end);
}

// A field's value spliced in; into HTML as text that no later merge reads as a placeholder.
bool PublishField(std::string& source, db::Recordset* rs, const std::string& tagName, const std::string& fieldName,
                  const std::string& format, const std::string& prefix, const std::string& suffix, bool html)
{
    if (fieldName.empty()) {
        Blank(source, tagName, prefix, suffix);
        return false;
    }
    const std::optional<Placeholder> at = Find(source, tagName, prefix, suffix);
    if (!at) return false;
    if (!rs) {
        Blank(source, tagName, prefix, suffix);
        return true;
    }
    std::string value = " ";
    if (rs->State() == db::adStateOpen && !rs->EOF() && modData::CheckField(*rs, fieldName, Texts)) {
        const Variant field = (*rs)[fieldName].Value();
        if (!field.IsNull()) value = format.empty() ? core::CStr(field) : core::Format(field, format);
        if (html) value = HtmlText::EscapeMerged(value);
    }
    Splice(source, *at, value);
    return true;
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

std::string LogoPath()
{
    return modRegistry::ShadowFolder() + "/logo.jpg";
}

std::string GetTemplate(modSQLConnection::ConnectionState& component, const std::string& fileName, long product,
                        bool flag, long templateId)
{
    return Trap.Bare(Module, "GetTemplate", std::string(), [&] {
        std::string text;
        const std::string r = Rights(component);
        {
            // By id only through the rights: a public row is found by its name alone.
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
        // A template is found by its name in the templates folders: a path would reach any file.
        if (text.empty() && winreg::IsPlainFileName(fileName)) {
            std::string folder, path;
            std::string setting = TemplatesSetting(product);
            if (!setting.empty()) {
                folder = setting;
                if (!fs::is_directory(folder))
                    folder.clear();
                else if (fs::is_regular_file(Joined(folder, fileName)))
                    path = Joined(folder, fileName);
            }
            const std::size_t dot = fileName.rfind('.');
            const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
            if (extension == "html" || extension == "htm") {
                setting = TemplatesSetting(product);
                if (!setting.empty()) {
                    folder = Joined(setting, "Emails");
                    if (!fs::is_directory(folder))
                        folder.clear();
                    else if (fs::is_regular_file(Joined(folder, fileName)))
                        path = Joined(folder, fileName);
                }
            }
            // Without the e-mail folder, the component's own copy comes before the folder's.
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

bool PublishFieldN(std::string& source, db::Recordset* rs, const std::string& tagName, const std::string& fieldName,
                   const std::string& format, const std::string& prefix, const std::string& suffix)
{
    return Trap.Bare(Module, "PublishFieldN", false,
                     [&] { return PublishField(source, rs, tagName, fieldName, format, prefix, suffix, false); });
}

bool PublishValueN(std::string& source, const std::string& tagName, const Variant& value, const std::string& format,
                   const std::string& prefix, const std::string& suffix)
{
    return ValueTrap.Bare(Module, "PublishValueN", false, [&] {
        if (tagName.empty()) {
            Blank(source, tagName, prefix, suffix);
            return false;
        }
        const std::optional<Placeholder> at = Find(source, tagName, prefix, suffix);
        if (!at) return false;
        Splice(source, *at,
               value.IsNull() ? std::string(" ") : format.empty() ? core::CStr(value) : core::Format(value, format));
        return true;
    });
}

long FindEmpresaID(modSQLConnection::ConnectionState& component, std::string& user, long product)
{
    return Trap(Module, "FindEmpresaID", 0L, [&] {
        if (user.empty()) user = component.strCurrentUser;
        const auto first = [&](const std::string& sql, const char* column) {
            db::Recordset rs(component.SqlServer(), sql);
            return rs.EOF() ? 0L : core::CLng(rs[column].ValueOr(0L));
        };
        // This product's company is the first one; the accounting product's follows the user's warehouse.
        if (product != 0) return first("SELECT TOP 1 empresa_id FROM tbEmpresas ORDER BY empresa_id", "empresa_id");
        long armazem = first("SELECT armazem_id FROM tbUsers WHERE descrit = " +
                                 modData::FormatSQLValue(Variant(user), 3),
                             "armazem_id");
        if (armazem == 0)
            armazem = first("SELECT TOP 1 armazem_id FROM tbArmazens ORDER BY predef DESC", "armazem_id");
        if (armazem == 0) return 0L;
        const long empresa = first("SELECT empresa_id FROM tbArmazens WHERE armazem_id = " + std::to_string(armazem),
                                   "empresa_id");
        if (empresa != 0) {
            db::Recordset rs(component.SqlServer(),
                             "SELECT TOP 1 empresa_id FROM tbEmpresas WHERE empresa_id = " + std::to_string(empresa));
            if (!rs.EOF()) return empresa;
        }
        return first("SELECT TOP 1 empresa_id FROM tbEmpresas ORDER BY predef DESC", "empresa_id");
    });
}

long FindEmpresaID(modSQLConnection::ConnectionState& component, long product)
{
    std::string user;
    return FindEmpresaID(component, user, product);
}

bool GetLogo(modSQLConnection::ConnectionState& component, long)
{
    return Trap.Bare(Module, "GetLogo", false, [&] {
        db::Connection* connection = nullptr;
        if (!modSQLConnection::SQLCheckConnection(component, nullptr, connection, false, true).empty()) return false;
        std::string logo;
        {
            db::Recordset rs(component.SqlServer(),
                             "SELECT code FROM tbTemplates WHERE filename = 'logo.jpg' AND ((group_code is null and "
                             "user_code is null) OR " +
                                 Rights(component) + ") ORDER BY predef DESC");
            if (!rs.EOF() && !rs["code"].Value().IsNull()) logo = core::CStr(rs["code"].Value());
        }
        // An earlier copy stays in use.
        if (logo.empty()) return false;
        if (!fs::is_directory(modRegistry::ShadowFolder())) return false;
        // Two printouts at once never leave half a picture.
        if (!winreg::WriteFileAtomically(LogoPath(), core::Utf8ToCp1252(logo) + "\r\n"))
            core::Raise(75, "Não foi possível escrever o ficheiro " + LogoPath() + ".");
        return true;
    });
}

std::string PrintEmpresa(modSQLConnection::ConnectionState& component, const std::string& source, long product,
                         bool html)
{
    return Trap(Module, "PrintEmpresa", source, [&] {
        std::string text = source;
        std::string user;
        const long empresa = FindEmpresaID(component, user, product);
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
                             "_FX", html);
            if (product == 1) PublishField(text, &rs, "owner_certificado", "certificado", "", "FX_", "_FX", html);
        }
        if (core::InStr(text, "owner_logo", core::vbTextCompare) == 0) return text;
        GetLogo(component, product);
        const std::string path = LogoPath();
        std::string logo;
        if (fs::is_regular_file(path)) {
            if (html) {
                logo = "<img border=0 width=535 height=118 id=\"_x0000_i1025\" src = \"file://" + path + "\" >";
            } else {
                logo = "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0\\afs20 \\ltrch\\fcs0 "
                       "\\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 "
                       "\\hich\\af31506\\dbch\\af11\\loch\\f31506  \\hich\\af31506\\dbch\\af11\\loch\\f31506 "
                       "INCLUDEPICTURE \\hich\\af31506\\dbch\\af11\\loch\\f31506 \"" +
                       core::Replace(path, "\\", "\\\\\\\\") +
                       "\" \\\\* MERGEFORMAT \\\\d\\hich\\af31506\\dbch\\af11\\loch\\f31506  }}{\\fldrslt "
                       "{\\rtlch\\fcs1 \\af0\\afs20 \\ltrch\\fcs0 "
                       "\\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 }}}";
            }
        }
        PublishValueN(text, "owner_logo", Variant(logo), "", "FX_", "_FX");
        return text;
    });
}

std::string PrintUserData(modSQLConnection::ConnectionState& component, const std::string& source, long, bool html)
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
            PublishField(text, &rs, tag, column, "", "FX_", "", html);
        if (!date.IsNull())
            PublishValueN(text, "print_date_extended",
                          Variant(core::Format(date, "dd") + " de " + core::Format(date, "mmmm") + " de " +
                                  core::Format(date, "yyyy")),
                          "", "FX_", "_FX");
        else
            PublishField(text, &rs, "print_date_extended", "print_date", "", "FX_", "_FX", html);
        return text;
    });
}

} // namespace modTemplates
