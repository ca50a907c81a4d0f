#include "policies/documents/modGetDocID.h"

#include "common/modComDlg.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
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
    static const Record payroll{"tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "bem_id"};
    return kind == 15 ? &payroll : nullptr;
}

std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

// A name in the folder that no file holds yet: the file's own, or with " (2)", " (3)"… before its
// extension.
fs::path FreeName(const fs::path& folder, const fs::path& name)
{
    fs::path target = folder / name;
    for (int n = 2; fs::exists(target); ++n)
        target = folder / (name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string());
    return target;
}

} // namespace

long GetDocID(long kind, long masterId, long contactoId, const std::string& fieldName, const std::string& caption,
              ui::Toolbar& toolbar, const std::string& openFilter, ui::Form* window, long replace,
              const std::string& keyName, long apoliceMainId, const std::string& recordFilter)
{
    return Trap("modGetDocID", "GetDocID", 0L, [&]() -> long {
        if (contactoId == 0) {
            ui::MsgBox("Não é possivel continuar porque não foi definido o parametro CONTACTO_ID",
                       ui::vbCritical | ui::vbOKOnly, caption);
            return 0;
        }
        const Record* record = RecordOf(kind);
        if (!record) return 0;
        db::Connection& cn = Data.SqlServer();
        const std::string where = std::string(" ") + record->key + " = " + std::to_string(masterId) + recordFilter;
        if (replace == 0) {
            if (!modSQLConnection::SQLCheckConnection(Data, window).empty()) return 0;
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
                db::Recordset rs(cn, "SELECT path, filename FROM tbArquivo_Documental WHERE doc_id = " +
                                         std::to_string(docId));
                if (!rs.EOF()) winreg::ShellOpen((fs::path(Text(rs["path"].Value())) / Text(rs["filename"].Value())).string());
                return docId;
            }
        }
        if (ui::MsgBox("Pretende importar uma imagem para este registo?\n\nNota: O ficheiro será movido para o Arquivo "
                       "Documental.",
                       ui::vbYesNo | ui::vbQuestion, caption) != ui::vbYes)
            return 0;
        const std::string root =
            core::Trim(Text(modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\" + keyName,
                                                          "ArquivoDocumental")));
        if (root.empty()) {
            ui::MsgBox("Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento.",
                       ui::vbCritical | ui::vbOKOnly, caption);
            return 0;
        }
        const std::string chosen = modComDlg::OpenFileName(Variant(), Variant("Importar Digitalização de " + caption),
                                                          Variant(openFilter.empty() ? "Todos os ficheiros" : openFilter),
                                                          Variant("*.*"));
        if (chosen.empty()) return 0;
        const fs::path folder = fs::path(root) / std::to_string(contactoId);
        fs::create_directories(folder);
        const fs::path target = FreeName(folder, fs::path(chosen).filename());
        // Copied first and the original removed only once the archive holds its row: a failure on
        // the way leaves the user's file where it was.
        fs::copy_file(chosen, target);
        long newId = 0;
        try {
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "modGetDocID::GetDocID");
            cn.Execute("INSERT INTO tbArquivo_Documental (contacto_id, tipo_id, related_id, filename, path, created_date, "
                       "created_by, descrit) VALUES (" +
                       std::to_string(contactoId) + ", 1, " + std::to_string(apoliceMainId) + ", " +
                       modData::FormatSQLValue(Variant(target.filename().string()), 3) + ", " +
                       modData::FormatSQLValue(Variant(folder.string()), 3) + ", GETDATE(), " +
                       modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) + ", " +
                       modData::FormatSQLValue(Variant(caption), 3) + ")");
            {
                db::Recordset last(cn, "SELECT @@Identity as last");
                newId = core::CLng(last["last"].Value());
            }
            cn.Execute("UPDATE " + std::string(record->table) + " SET " + fieldName + " = " + std::to_string(newId) +
                       " WHERE (" + fieldName + " = 0 OR " + fieldName + " IS NULL) AND" + where);
            tx.Commit();
        } catch (...) {
            std::error_code ignored;
            fs::remove(target, ignored);
            throw;
        }
        std::error_code ignored;
        fs::remove(chosen, ignored);
        toolbar.SetTag(std::to_string(newId));
        toolbar.Buttons()(1).SetImage(2);
        return newId;
    });
}

} // namespace policies::modGetDocID
