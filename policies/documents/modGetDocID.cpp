#include "policies/documents/modGetDocID.h"

#include "common/modCheckPermissions.h"
#include "common/modComDlg.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Shell.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <filesystem>
#include <system_error>

using core::Variant;
namespace fs = std::filesystem;

namespace policies::modGetDocID {

namespace {

struct Record
{
    const char* table;
    const char* key;
};

// The record a document kind is kept on; none for a kind not handled here.
const Record* RecordOf(long kind)
{
    static const Record records[] = {
        {"tbClientes_Rarireze_Bem_Automovel", "bem_id"}, {"tbClientes_Rarireze_Bem_Moto", "bem_id"},
        {"tbClientes_Rarireze_Bem_Barco", "bem_id"},     {"tbClientes_Rarireze_Bem_Imovel", "bem_id"},
        {"tbClientes_Rarireze_Bem_Pessoa", "bem_id"},    {"tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "bem_id"},
    };
    return kind >= 10 && kind <= 15 ? &records[kind - 10] : nullptr;
}

std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

constexpr const char* NoScan = "Este registo não tem nenhuma digitalização associada.";

// A name in the folder that no file holds yet: the file's own, or its base name with "_" and the
// first free number before its extension.
fs::path FreeName(const fs::path& folder, const fs::path& name)
{
    fs::path target = folder / name;
    for (int n = 1; fs::exists(target); ++n)
        target = folder / (name.stem().string() + "_" + std::to_string(n) + name.extension().string());
    return target;
}

// Opens the archived file from its folder, else the same name with ".ld"; False when neither is there.
bool OpenArchived(const std::string& path, const std::string& filename)
{
    const fs::path file = fs::path(path) / filename;
    for (const fs::path& candidate : {file, fs::path(file.string() + ".ld")})
        if (!filename.empty() && fs::is_regular_file(candidate) && winreg::ShellOpen(candidate.string())) return true;
    return false;
}

// The pointer of the calling window, back to normal on every way out.
struct Hourglass
{
    explicit Hourglass(ui::Form* form) : form(form)
    {
        if (form) form->SetMousePointer(ui::vbHourglass);
    }
    ~Hourglass()
    {
        if (form) form->SetMousePointer(ui::vbDefault);
    }
    ui::Form* form;
};

} // namespace

long GetDocID(long kind, long masterId, long contactoId, const std::string& fieldName, const std::string& caption,
              ui::Toolbar& toolbar, const std::string& openFilter, ui::Form* window, long replace,
              const std::string& keyName, long apoliceMainId, const std::string& recordFilter)
{
    return Trap("modGetDocID", "GetDocID", 0L, [&]() -> long {
        if (contactoId == 0) {
            ui::MsgBox("Não é possivel continuar porque não foi definido o parametro CONTACTO_ID",
                       ui::vbInformation | ui::vbOKOnly);
            return 0;
        }
        const std::string regKey = keyName.empty() ? std::string("Lumeno") : keyName;
        const Record* record = RecordOf(kind);
        if (!record) return 0;
        Hourglass pointer(window);
        if (!modSQLConnection::SQLCheckConnection(Data, window).empty()) return 0;
        db::Connection& cn = Data.SqlServer();
        const std::string where = std::string(" ") + record->key + " = " + std::to_string(masterId) + recordFilter;
        if (replace == 0) {
            long docId = 0;
            const std::string tag = core::Trim(toolbar.Tag());
            if (!tag.empty()) {
                docId = core::IsNumeric(Variant(tag)) ? core::CLng(Variant(tag)) : 0;
            } else {
                db::Recordset rs(cn, "SELECT " + fieldName + " FROM " + record->table + " WHERE " + fieldName +
                                         " is not null AND" + where);
                if (!rs.EOF()) docId = core::CLng(rs[fieldName].Value());
            }
            if (docId != 0) {
                std::string path, filename;
                bool found = false;
                {
                    db::Recordset rs(cn, "SELECT path, filename, contacto_id FROM tbArquivo_Documental WHERE doc_id = " +
                                             std::to_string(docId));
                    if (!rs.EOF()) {
                        found = true;
                        path = Text(rs["path"].Value());
                        filename = Text(rs["filename"].Value());
                    }
                }
                if (found) {
                    if (!OpenArchived(path, filename))
                        ui::MsgBox("Não foi possivel abrir o ficheiro em nenhuma das localizações possiveis.\n\nContacte o "
                                   "Administrador do Sistema ou o distribuidor do software para verificar as suas "
                                   "definições de acesso. Obrigado",
                                   ui::vbInformation | ui::vbOKOnly);
                    return docId;
                }
                // The archive lost the row: the record and its button no longer hold a document.
                cn.Execute("UPDATE " + std::string(record->table) + " SET " + fieldName + " = null WHERE" + where);
                toolbar.SetTag("");
                toolbar.Buttons()(1).SetImage(1);
            }
        }
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, apoliceMainId, 5, 1)) {
            ui::MsgBox(std::string(NoScan) + "\n\nPor favor, solicite esta informação directamente ao seu corretor.",
                       ui::vbInformation | ui::vbOKOnly);
            return 0;
        }
        if (replace == 0 &&
            ui::MsgBox(std::string(NoScan) +
                           "\n\nPretende importar uma imagem para este registo?\n\nNota: O ficheiro será movido para o "
                           "Arquivo Documental.",
                       ui::vbYesNo | ui::vbQuestion, "Arquivo Documental") != ui::vbYes)
            return 0;
        const std::string chosen =
            modComDlg::OpenFileName(Variant(), Variant("Importar Digitalização de " + caption),
                                    Variant(core::Trim(openFilter).empty() ? "Todos os Ficheiros" : openFilter),
                                    Variant("*.*"));
        if (chosen.empty()) return 0;
        const std::string root = core::Trim(
            Text(modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\" + regKey, "ArquivoDocumental")));
        if (root.empty()) {
            ui::MsgBox("Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento.",
                       ui::vbInformation | ui::vbOKOnly, "Arquivo Documental");
            return 0;
        }
        const fs::path folder = fs::path(root) / std::to_string(contactoId);
        std::error_code failed;
        fs::create_directories(folder, failed);
        if (failed || !fs::is_directory(folder)) {
            ui::MsgBox("Ocorreu um erro na abertura da pasta de armazenamento.\n\n" +
                           (failed ? failed.message() : folder.string()),
                       ui::vbCritical | ui::vbOKOnly, "Importar Ficheiro");
            return 0;
        }
        const fs::path target = FreeName(folder, fs::path(chosen).filename());
        // Copied first and the original removed only once the archive holds its row: a failure on
        // the way leaves the user's file where it was.
        fs::copy_file(chosen, target, fs::copy_options::none, failed);
        if (failed) {
            ui::MsgBox("Ocorreu um erro na importação do ficheiro.\n\n" + failed.message(), ui::vbCritical | ui::vbOKOnly,
                       "Importar Ficheiro");
            return 0;
        }
        std::string descrit = caption;
        if (!core::Trim(openFilter).empty()) descrit += " nº " + openFilter;
        // The payroll sheet's placeholder row takes the document only while it holds none.
        const std::string attachWhere =
            kind == 15 ? " WHERE (" + fieldName + " = 0 OR " + fieldName + " IS NULL) AND" + where : " WHERE" + where;
        long newId = 0;
        try {
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "modGetDocID::GetDocID");
            cn.Execute("INSERT INTO tbArquivo_Documental (contacto_id, tipo_id, related_id, filename, path, created_date, "
                       "created_by, descrit) VALUES (" +
                       std::to_string(contactoId) + ", 1, " + std::to_string(apoliceMainId) + ", " +
                       modData::FormatSQLValue(Variant(target.filename().string()), 3) + ", " +
                       modData::FormatSQLValue(Variant(folder.string()), 3) + ", GETDATE(), " +
                       modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) + ", " +
                       modData::FormatSQLValue(Variant(descrit), 3) + ")");
            {
                db::Recordset last(cn, "SELECT @@Identity as last");
                newId = core::CLng(last["last"].Value());
            }
            cn.Execute("UPDATE " + std::string(record->table) + " SET " + fieldName + " = " + std::to_string(newId) +
                       attachWhere);
            tx.Commit();
        } catch (...) {
            std::error_code ignored;
            fs::remove(target, ignored);
            throw;
        }
        toolbar.SetTag(std::to_string(newId));
        toolbar.Buttons()(1).SetImage(2);
        fs::remove(chosen, failed);
        return newId;
    });
}

long ReplaceDocID(long kind, long masterId, long contactoId, const std::string& fieldName, const std::string& caption,
                  ui::Toolbar& toolbar, const std::string& openFilter, ui::Form* window, const std::string& keyName,
                  long apoliceMainId)
{
    return GetDocID(kind, masterId, contactoId, fieldName, caption, toolbar, openFilter, window, 1,
                    keyName.empty() ? std::string("Lumeno") : keyName, apoliceMainId);
}

} // namespace policies::modGetDocID
