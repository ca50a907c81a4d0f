#include "host/DemoSetup.h"

#include "common/HtmlText.h"
#include "common/modData.h"
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "host/ConnectionSettings.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Registration.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/Registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {

namespace {

// Letters and digits only: the components join passwords into connection strings unquoted.
std::string NewPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 24; ++i)
        password += alphabet[pick(random)];
    return password;
}

// The clear password of the demo administrator when the settings hold one that the server takes.
std::string PasswordFromSettings()
{
    auto settings = ConnectionSettings::Read();
    if (!settings || settings->dataSource != DemoDataSource || settings->user != DemoUser) return {};
    std::string clear = modEncriptSerial::DencriptSerial(settings->password, HostTexts);
    if (clear.empty() || !db::Server::VerifyLogin(db::ServerFolder(DemoDataSource), DemoUser, clear)) return {};
    return clear;
}

// The demo viewer's login: the password the settings keep when the server takes it, else a new
// one, kept in the settings before the server takes it (as the administrator's).
bool EnsureViewerLogin(std::string& out)
{
    const core::Variant kept = modRegistry::ObterValorString(DemoLoginsKey, DemoViewer);
    if (!kept.IsNull() && !kept.IsEmpty()) {
        const std::string clear = modEncriptSerial::DencriptSerial(core::CStr(kept), HostTexts);
        if (!clear.empty() && db::Server::VerifyLogin(db::ServerFolder(DemoDataSource), DemoViewer, clear)) return true;
    }
    const std::string fresh = NewPassword();
    const std::string scrambled = modEncriptSerial::EncriptSerial(fresh, HostTexts);
    std::string path = DemoLoginsKey;
    const std::uint32_t root = modRegistry::FormatarChave(path);
    winreg::HKEY key = 0;
    if (scrambled.empty() || root == 0 || winreg::RegCreateKey(root, path, &key) != winreg::ERROR_SUCCESS) {
        out += "Não foi possível gravar a palavra-passe do utilizador «" + std::string(DemoViewer) + "».\n";
        return false;
    }
    winreg::RegCloseKey(key);
    if (!modRegistry::DefinirValorString(DemoLoginsKey, DemoViewer, scrambled, true)) {
        out += "Não foi possível gravar a palavra-passe do utilizador «" + std::string(DemoViewer) + "».\n";
        return false;
    }
    db::Server::SetLogin(DemoDataSource, DemoViewer, fresh, false);
    out += "Utilizador de demonstração «" + std::string(DemoViewer) + "» criado.\n";
    return true;
}

// The search component reads its service login below the key "DataServer" names: the desktop's.
bool WriteSearchDataServer()
{
    const std::string searchKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY";
    std::string path = searchKey;
    const std::uint32_t root = modRegistry::FormatarChave(path);
    winreg::HKEY key = 0;
    if (root == 0 || winreg::RegCreateKey(root, path, &key) != winreg::ERROR_SUCCESS) return false;
    winreg::RegCloseKey(key);
    bool ok = modRegistry::DefinirValorString(searchKey, "DataServer", "Lumeno", true);
    // A shadow settings line would hide the registry value from readers.
    if (!modRegistry::ReadShadow(searchKey, "DataServer").empty())
        ok = modRegistry::WriteShadow(searchKey, "DataServer", "Lumeno") && ok;
    return ok;
}

// The demo receipts search bound to its registry entry: the connection values of the settings and its
// defaults. The defaults are written when the entry is new, with Status 1 so that the first search
// imports them again from the file the build put beside the search component (Registry/LUMENO_REC.reg).
bool WriteRegistrySearch(const ConnectionSettings& settings)
{
    const std::string entry = "LUMENO_REC";
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\" + entry;
    const std::string where = "(premio_total > 0)", table = "Recibos";
    std::string path = key;
    const std::uint32_t root = modRegistry::FormatarChave(path);
    winreg::HKEY hkey = 0;
    if (root == 0 || winreg::RegCreateKey(root, path, &hkey) != winreg::ERROR_SUCCESS) return false;
    bool ok = true;
    const auto text = [&](const std::string& name, const std::string& value) {
        const auto data = winreg::StringData(value);
        ok = winreg::RegSetValueEx(hkey, name, 0, winreg::REG_SZ, data.data(), winreg::DWORD(data.size())) ==
                 winreg::ERROR_SUCCESS &&
             ok;
    };
    text("dtSecurityInfo", settings.securityInfo);
    text("dtUser", settings.user);
    text("dtPassword", settings.password);
    text("dtInitialCatalog", settings.initialCatalog);
    text("dtDataSource", settings.dataSource);
    if (modRegistry::ValorDWORD(key, "Use Defaults").IsNull()) {
        const std::uint32_t on = 1;
        ok = winreg::RegSetValueEx(hkey, "Use Defaults", 0, winreg::REG_DWORD,
                                   reinterpret_cast<const std::uint8_t*>(&on), 4) == winreg::ERROR_SUCCESS &&
             ok;
        text("DefaultWhere", where);
        text("DefaultTable", table);
        text("Status", "1");
    }
    winreg::RegCloseKey(hkey);

    return ok;
}

std::string Plural(int n, const std::string& one, const std::string& many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A demo document: a page with its title, in a format every viewer opens.
std::string DemoPicture(const std::string& title)
{
    const std::string escaped = HtmlText::Escape(title);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\">"
           "<rect width=\"595\" height=\"842\" fill=\"white\" stroke=\"#888\"/>"
           "<text x=\"40\" y=\"80\" font-family=\"sans-serif\" font-size=\"22\">" +
           escaped +
           "</text><text x=\"40\" y=\"120\" font-family=\"sans-serif\" font-size=\"14\">"
           "Documento digitalizado de demonstração</text></svg>\n";
}

// A demo document in PDF: one page with its title, in the standard font.
std::string DemoPdf(const std::string& title)
{
    std::string text;
    for (char c : core::Utf8ToCp1252(title)) {
        if (c == '\\' || c == '(' || c == ')') text += '\\';
        text += c;
    }
    const std::string content = "BT /F1 22 Tf 40 760 Td (" + text +
                                ") Tj ET\nBT /F1 14 Tf 40 722 Td (Documento digitalizado de demonstra\xe7\xe3o) Tj ET\n";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    int n = 0;
    for (const std::string& object : objects) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", pdf.size());
        xref += offset;
        pdf += std::to_string(++n) + " 0 obj\n" + object + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    return pdf + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

// The demo's contracts, scans and templates are its user's alone, whatever the umask: the folders
// made here 0700, the files 0600 (those of an earlier demo too).
void PrivateFolder(const std::filesystem::path& folder, std::error_code& failed)
{
    std::vector<std::filesystem::path> made;
    std::error_code ec;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::filesystem::create_directories(folder, failed);
    if (folder.string().rfind(DemoHome(), 0) == 0) made.push_back(folder);
    for (const auto& m : made) std::filesystem::permissions(m, std::filesystem::perms::owner_all,
                                                            std::filesystem::perm_options::replace, ec);
}

void PrivateFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) winreg::WriteFileAtomically(file.string(), bytes);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
}

} // namespace

void PlaceDemoArchive(db::Connection& cn, std::string& out)
{
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
    const core::Variant set = modRegistry::ObterValorString(key, "ArquivoDocumental");
    std::string root = set.IsNull() || set.IsEmpty() ? std::string() : core::Trim(core::CStr(set));
    if (root.empty()) {
        root = (std::filesystem::path(DemoHome()) / "Arquivo").string();
        if (!modRegistry::DefinirValorString(key, "ArquivoDocumental", root)) {
            out += "Não foi possível indicar no registo a pasta do arquivo documental.\n";
            return;
        }
    }
    struct Document
    {
        long id;
        std::string contact, filename, title;
    };
    std::vector<Document> documents;
    {
        db::Recordset rs(cn, "SELECT doc_id, contacto_id, filename, descrit FROM tbArquivo_Documental WHERE path IS NULL "
                             "AND filename IS NOT NULL AND contacto_id IS NOT NULL");
        for (; !rs.EOF(); rs.MoveNext())
            documents.push_back({core::CLng(rs["doc_id"].Value()), core::CStr(rs["contacto_id"].Value()),
                                 core::CStr(rs["filename"].Value()),
                                 rs["descrit"].Value().IsNull() ? std::string() : core::CStr(rs["descrit"].Value())});
    }
    for (const Document& d : documents) {
        const std::filesystem::path folder = std::filesystem::path(root) / d.contact;
        std::error_code failed;
        PrivateFolder(folder, failed);
        const std::filesystem::path file = folder / std::filesystem::path(d.filename).filename();
        const bool pdf = core::LCase(file.extension().string()) == ".pdf";
        PrivateFile(file, pdf ? DemoPdf(d.title) : DemoPicture(d.title));
        if (failed || !std::filesystem::exists(file)) {
            out += "Não foi possível guardar os documentos de demonstração em " + folder.string() + ".\n";
            return;
        }
        cn.Execute("UPDATE tbArquivo_Documental SET path = " + modData::FormatSQLValue(core::Variant(folder.string()), 3) +
                   " WHERE doc_id = " + std::to_string(d.id));
    }
    // Signed amendments as they come from the scanner, for the user to file from the amendment window.
    const std::filesystem::path scans = std::filesystem::path(DemoHome()) / "Digitalizacoes";
    std::error_code failed;
    PrivateFolder(scans, failed);
    for (const char* title : {"Acta ACT-2026-0012 assinada", "Acta ACT-2025-0041 segunda via"}) {
        const std::filesystem::path file = scans / (std::string(title) + ".pdf");
        PrivateFile(file, DemoPdf(title));
        if (failed || !std::filesystem::exists(file)) {
            out += "Não foi possível guardar as digitalizações de demonstração em " + scans.string() + ".\n";
            return;
        }
    }
}

void PlaceDemoTemplates(db::Connection& cn, std::string& out, bool withLogo)
{
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
    const core::Variant set = modRegistry::ObterValorString(key, "Templates");
    std::string folder = set.IsNull() || set.IsEmpty() ? std::string() : core::Trim(core::CStr(set));
    if (folder.empty()) {
        folder = (std::filesystem::path(DemoHome()) / "Modelos").string();
        if (!modRegistry::DefinirValorString(key, "Templates", folder)) {
            out += "Não foi possível indicar no registo a pasta dos modelos de impressão.\n";
            return;
        }
    }
    // The logo is a picture kept as text, one character per byte: no SQL literal carries its NULs.
    bool logoDone = !withLogo;
    if (withLogo) {
        db::Recordset rs(cn, "SELECT template_id FROM tbTemplates WHERE filename = 'logo.jpg'");
        logoDone = !rs.EOF();
    }
    for (const DemoFile& f : DemoExtraFiles()) {
        if (f.name != "logo.jpg" || logoDone) continue;
        db::Recordset add(cn, "SELECT * FROM tbTemplates WHERE 1 = 0", db::adOpenKeyset, db::adLockOptimistic);
        add.AddNew();
        add["filename"].SetValue(core::Variant(f.name));
        add["code"].SetValue(core::Variant(core::Cp1252ToUtf8(f.sql)));
        add["predef"].SetValue(core::Variant(0L));
        add.Update();
    }
    std::error_code failed;
    PrivateFolder(folder, failed);
    const auto place = [&](const std::filesystem::path& file, const std::string& bytes) {
        PrivateFolder(file.parent_path(), failed);
        PrivateFile(file, bytes);
        if (!failed && std::filesystem::exists(file)) return true;
        out += "Não foi possível guardar os modelos de demonstração em " + folder + ".\n";
        return false;
    };
    // Only what everybody may read goes to the folder, the best ranked copy of each name.
    db::Recordset rs(cn, "SELECT filename, code FROM tbTemplates WHERE filename IS NOT NULL AND code IS NOT NULL "
                         "AND filename <> 'logo.jpg' AND group_code IS NULL AND user_code IS NULL "
                         "ORDER BY predef DESC, template_id");
    for (; !rs.EOF(); rs.MoveNext())
        if (!place(std::filesystem::path(folder) / std::filesystem::path(core::CStr(rs["filename"].Value())).filename(),
                   core::Utf8ToCp1252(core::CStr(rs["code"].Value()))))
            return;
    for (const DemoFile& f : DemoExtraFiles())
        if (f.name != "logo.jpg" && !place(std::filesystem::path(folder) / f.name, f.sql)) return;
}

void WriteDemoSearchSettings(const ConnectionSettings& settings, std::string& out)
{
    if (!WriteSearchDataServer()) out += "Não foi possível indicar à pesquisa onde estão as definições de ligação.\n";
    if (!WriteRegistrySearch(settings))
        out += "Não foi possível gravar no registo a pesquisa de recibos e as suas predefinições.\n";
}

std::string DemoHome()
{
    const char* home = std::getenv("LUMENO_HOME");
    if (home && *home) return home;
    return core::DefaultLumenoHome() + "-demo";
}

namespace {
// A program that serves classes registers itself for the current home.
bool RegisterProgram(const std::string& program, std::string* why)
{
    const char* argv[] = {program.c_str(), "--regserver", nullptr};
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "Não foi possível registar o servidor " + program + ".";
        return false;
    }
    return true;
}
} // namespace

ComponentsReport RegisterComponents(const std::vector<std::string>& componentLibraries)
{
    // A component that can't be registered leaves its menu entries unavailable, nothing more.
    ComponentsReport report;
    for (const auto& library : componentLibraries) {
        std::string why;
        char resolved[PATH_MAX];
        if (!::realpath(library.c_str(), resolved)) {
            report.message += "Componente não encontrado (ainda não foi construído?): " + library + "\n";
            continue;
        }
        const std::string path = resolved;
        if (com::RegistrationCurrent(path)) {
            ++report.inPlace;
        } else if (!path.ends_with(".so") ? RegisterProgram(path, &why) : com::RegisterServer(path, &why)) {
            ++report.inPlace;
            ++report.registered;
        } else {
            report.message += why + "\n";
        }
    }
    if (report.registered > 0)
        report.message += Plural(report.registered, "componente registado", "componentes registados") + ".\n";
    return report;
}

std::optional<ConnectionSettings> DemoSettingsFor(const std::string& login)
{
    auto settings = ConnectionSettings::Read();
    if (!settings || login == settings->user) return settings;
    if (login != DemoViewer) return std::nullopt;
    const core::Variant kept = modRegistry::ObterValorString(DemoLoginsKey, DemoViewer);
    if (kept.IsNull() || kept.IsEmpty()) return std::nullopt;
    settings->user = login;
    settings->password = core::CStr(kept);
    return settings;
}

bool DemoInPlace(const std::string& login)
{
    if (!db::Server::Exists(DemoDataSource)) return false;
    const std::string folder = db::ServerFolder(DemoDataSource);
    if (db::FindCatalogFile(folder, DemoCatalog).empty() || db::FindCatalogFile(folder, DemoAccountingCatalog).empty())
        return false;
    const auto settings = ConnectionSettings::Read();
    if (!settings || settings->dataSource != DemoDataSource || settings->user != DemoUser || settings->password.empty())
        return false;
    return login.empty() || DemoSettingsFor(login).has_value();
}

DemoReport PrepareDemo(const std::vector<std::string>& componentLibraries, const std::vector<DemoFile>& data,
                       const std::vector<DemoFile>& accountingData)
{
    DemoReport report;
    std::string& out = report.message;
    try {
        std::string password;
        if (!db::Server::Exists(DemoDataSource)) {
            password = NewPassword();
            dbschema::CreateServer(DemoDataSource, {DemoCatalog}, DemoUser, password);
            out += "Servidor de demonstração criado em " + db::ServerFolder(DemoDataSource) + ".\n";
        } else {
            password = PasswordFromSettings();
            if (password.empty()) {
                // The new password is kept in the settings before the server takes it: when the settings
                // cannot be written (a damaged registry file), the administrator keeps the password
                // the settings may still hold, and nobody is locked out.
                const std::string fresh = NewPassword();
                const ConnectionSettings next{"False", DemoUser, modEncriptSerial::EncriptSerial(fresh, HostTexts),
                                              DemoCatalog, DemoDataSource};
                if (next.password.empty() || !next.Write()) {
                    out += "Não foi possível ler nem gravar as definições de ligação em " + std::string(SettingsKey) +
                           ": repare o ficheiro do registo " + winreg::HivePath() +
                           " e volte a preparar a demonstração. A palavra-passe do administrador não foi mudada.\n";
                    return report;
                }
                password = fresh;
                db::Server::SetLogin(DemoDataSource, DemoUser, password, true);
                out += "As definições de ligação não serviam: foi dada uma nova palavra-passe ao administrador da "
                       "demonstração.\n";
            }
            if (db::FindCatalogFile(db::ServerFolder(DemoDataSource), DemoCatalog).empty())
                dbschema::CreateCatalog(DemoDataSource, DemoCatalog, DemoUser, password);
        }

        ConnectionSettings settings{"False", DemoUser, modEncriptSerial::EncriptSerial(password, HostTexts),
                                    DemoCatalog, DemoDataSource};
        if (settings.password.empty() || !settings.Write()) {
            out += "Não foi possível gravar as definições de ligação em " + std::string(SettingsKey) + ".\n";
            return report;
        }
        WriteDemoSearchSettings(settings, out);

        db::Connection cn;
        cn.Open(settings.ConnectionString());
        const int migrations = dbschema::ApplyMigrations(cn);
        if (migrations > 0) out += "Esquema actualizado: " + Plural(migrations, "migração", "migrações") + ".\n";
        int files = 0;
        {
            if (db::FindCatalogFile(db::ServerFolder(DemoDataSource), DemoAccountingCatalog).empty()) {
                dbschema::CreateCatalog(DemoDataSource, DemoAccountingCatalog, DemoUser, password,
                                        dbschema::AccountingMigrations());
                out += "Base de dados da contabilidade «" + std::string(DemoAccountingCatalog) + "» criada.\n";
            }
            db::Connection accounting;
            accounting.Open(dbschema::ConnectionStringFor(DemoDataSource, DemoAccountingCatalog, DemoUser, password));
            dbschema::ApplyMigrations(accounting, dbschema::AccountingMigrations());
            // First, so that the shared catalog's rows may name the accounts made here.
            files += ApplyDemoData(accounting, accountingData);
        }
        EnsureViewerLogin(out);
        files += ApplyDemoData(cn, data);
        if (files > 0)
            out += "Dados de demonstração: " + Plural(files, "ficheiro aplicado", "ficheiros aplicados") + ".\n";
        PlaceDemoArchive(cn, out);
        PlaceDemoTemplates(cn, out);
        out += "Base de dados «" + std::string(DemoCatalog) + "» no servidor «" + DemoDataSource + "» (" +
               db::ServerFolder(DemoDataSource) + ").\n";
    } catch (const core::RuntimeError& e) {
        out += "Não foi possível preparar a base de dados de demonstração: " + e.Description() + "\n";
        return report;
    } catch (const std::exception& e) {
        out += "Não foi possível preparar a base de dados de demonstração: " + std::string(e.what()) + "\n";
        return report;
    }

    const ComponentsReport components = RegisterComponents(componentLibraries);
    out += components.message;
    report.componentsRegistered = components.inPlace;
    report.ok = true;
    return report;
}

} // namespace host
