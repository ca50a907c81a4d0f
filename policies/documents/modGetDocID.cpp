#include "policies/documents/modGetDocID.h"

#include "common/OpenDocument.h"
#include "common/modCheckPermissions.h"
#include "common/modComDlg.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "common/modSQLConnection_Url.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Shell.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/documents/logic/modGetDocID.h"
#include "policies/host/Data.h"

#include <filesystem>
#include <optional>

using core::Variant;
namespace fs = std::filesystem;

namespace policies::modGetDocID {

namespace {

constexpr modErrors::ErrorTail DocTrap{modErrors::ErrorSource{"Ombrix Software", "GetDocID"}};

// Where a kind's related_id and right come from.
enum class From { None, Master, Contract, Armazem };

// One record kind: its owner row, what its archive row receives and which right its import needs.
struct Kind
{
    const char* table;
    const char* key;
    const char* extraKey; // kind 4 links only the row of this column = Armazem_ID
    long tipoId;          // 0: the row has none (nor related_id)
    From related;
    long objectType; // 0: no right is tested
    const char* prefix;
    const char* lookup; // the contract of a receipt or amendment
};

constexpr const char* ReceiptLookup =
    "SELECT apolice_main_id FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
    "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE recibo_id = ";
constexpr const char* AmendmentLookup =
    "SELECT tbClientes_Rarireze.apolice_main_id FROM tbClientes_Rarireze_Actas LEFT JOIN tbClientes_Rarireze ON "
    "tbClientes_Rarireze_Actas.apolice_id = tbClientes_Rarireze.apolice_id WHERE tbClientes_Rarireze_Actas.acta_id = ";

constexpr Kind Kinds[] = {
    {"tbClientes_Rarireze", "apolice_main_id", nullptr, 1, From::Master, 5, "Esta apólice ", nullptr},
    {"tbClientes_Rarireze_Recibos", "recibo_id", nullptr, 1, From::Contract, 5, "Este recibo ", ReceiptLookup},
    {"tbClientes_Rarireze_Actas", "acta_id", nullptr, 1, From::Contract, 5, "Este registo ", AmendmentLookup},
    {"tbDocumentos_Fornec", "documento_main_id", "armazem_id", 0, From::None, 0, "Este registo ", nullptr},
    {"tbCustos", "custo_id", nullptr, 0, From::None, 0, "Este registo ", nullptr},
    {"tbContactos", "contacto_id", nullptr, 0, From::None, 0, "Este registo ", nullptr},
    {"tbContactos_Singulares", "contacto_id", nullptr, 0, From::None, 0, "Este registo ", nullptr},
    {"tbContactos_Institucionais", "contacto_id", nullptr, 0, From::None, 0, "Este registo ", nullptr},
    {"tbClientes_Sinistros", "sinistro_id", nullptr, 2, From::Master, 6, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_Automovel", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_Moto", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_Barco", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_Imovel", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_Pessoa", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
    {"tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "bem_id", nullptr, 1, From::Armazem, 5, "Este registo ", nullptr},
};
constexpr long PayrollSheet = 15;

constexpr long errPathFileAccess = 75;
constexpr const char* NoScan = "não tem nenhuma digitalização associada.";
constexpr const char* Title = "Arquivo Documental";

std::string N(long v) { return modData::FormatSQLValue(Variant(v), 2); }
std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

// With a calling window: the probe with it, then once more without. Without one nothing is probed.
bool Usable(ui::Form* window)
{
    if (!window) return true;
    return modSQLConnection::SQLCheckConnection(Data, window).empty() &&
           modSQLConnection::SQLCheckConnection(Data, nullptr).empty();
}

// The calling window's pointer: the hourglass while asked, the default on every way out.
class Pointer
{
public:
    explicit Pointer(ui::Form* form) : form_(form) { Set(ui::vbHourglass); }
    ~Pointer() { Set(ui::vbDefault); }
    void Set(int pointer)
    {
        if (form_) form_->SetMousePointer(pointer);
    }

private:
    ui::Form* form_;
};

// A dangling link is cleared only where the column still names that missing document.
void ClearDangling(const Kind& k, long masterId, const std::string& field, long docId)
{
    Data.SqlServer().Execute("UPDATE " + std::string(k.table) + " SET " + field + " = null WHERE " + k.key + " = " +
                             N(masterId) + " AND " + field + " = " + N(docId));
}

struct Filter
{
    std::string name, pattern;
};
Filter DialogFilter(const std::string& number)
{
    if (core::Trim(number).empty()) return {"Todos os Ficheiros", "*.*"};
    if (core::Len(number) <= 4) return {"Ficheiros que contém *" + number, "*" + number + "*.*"};
    const std::string last = core::Right(number, 4);
    return {"Ficheiros que contém *" + last + "*", "*" + last + "*.*"};
}

// The policy window's list that shows this receipt gets the new document in the selected row.
void RefreshReceiptList(ui::Form* window, long masterId, const std::string& tag)
{
    if (!window || core::LCase(window->Name()) != "frmapolice") return;
    static const char* const panes[][3] = {
        {"frame2", "rcSerie", "Listview1"}, {"frame3", "EsSerie", "Listview3"}, {"frame10", "SnSerie", "Listview5"}};
    for (const auto& pane : panes) {
        ui::Control* frame = window->FindControl(pane[0]);
        ui::Control* label = window->FindControl(pane[1]);
        if (!frame || !label || !frame->Visible() || label->Tag() != std::to_string(masterId)) continue;
        if (auto* list = dynamic_cast<ui::ListView*>(window->FindControl(pane[2])))
            if (ui::ListItem* row = list->SelectedItem()) row->SetSubItems(37, tag);
        return;
    }
}

} // namespace

void MissingFile(const std::string& filename, const std::string& path, const std::string& title)
{
    ui::MsgBox("O ficheiro '" + filename + "' não existe ou não tem acesso ao caminho indicado.\n\r\n\r\n\rFicheiro: " +
                   filename + "\n\r\n\rCaminho: " + path,
               ui::vbCritical | ui::vbOKOnly, title);
}

long OpenStored(const std::string& path, const std::string& filename, const std::string& title)
{
    const std::string file = ArchiveFiling::StoredFile(path, filename);
    return file.empty() ? winreg::SE_ERR_FNF : common::OpenDocument("open", file, "", title);
}

void FilingFailed(const ArchiveFiling::Filed& filed, const modErrors::ErrorSource& source, std::string_view object,
                  std::string_view procedure)
{
    if (filed.outcome != ArchiveFiling::Filed::FolderFailed && filed.outcome != ArchiveFiling::Filed::CopyFailed)
        return;
    // The system's own words, in English, are for whoever reads the log.
    modErrors::ReportBareError(source, object, procedure, errPathFileAccess, filed.detail);
    ui::MsgBox(std::string(filed.outcome == ArchiveFiling::Filed::FolderFailed
                               ? "Ocorreu um erro na abertura da pasta de armazenamento."
                               : "Ocorreu um erro na importação do ficheiro.") +
                   "\n\r\n\r" + filed.description,
               ui::vbInformation | ui::vbOKOnly, "Importar Ficheiro");
}

long GetDocID(long TID, long Master_ID, long Contacto_ID, const std::string& strFieldName, const std::string& strName,
              ui::Toolbar& ctrlToolbar, const std::string& strOpenFilter, ui::Form* mForm, long Replace,
              std::string& RegKey, long Armazem_ID, const std::string& recordFilter)
{
    if (Contacto_ID == 0) {
        ui::MsgBox("Não é possivel continuar porque não foi definido o parametro CONTACTO_ID",
                   ui::vbInformation | ui::vbOKOnly);
        return 0;
    }
    if (RegKey.empty()) RegKey = "Lumeno";
    // No owner table is defined for another kind: nothing is read or written for it.
    if (TID < 1 || TID > 15) {
        return DocTrap("GetDocID", "GetDocID", 0L, []() -> long { core::Raise(core::errInvalidProcedureCall); });
    }
    return DocTrap("GetDocID", "GetDocID", 0L, [&]() -> long {
        Pointer pointer(mForm);
        const Kind& k = Kinds[TID - 1];
        db::Connection& cn = Data.SqlServer();
        const std::string where = std::string(k.key) + " = " + N(Master_ID) + recordFilter;
        long current = 0;
        bool opened = false;

        if (Replace == 0) {
            if (!Usable(mForm)) return 0L;
            const std::string tag = core::Trim(ctrlToolbar.Tag());
            if (!tag.empty()) {
                current = core::CLng(Variant(tag));
            } else {
                db::Recordset rs(cn, "SELECT " + strFieldName + " FROM " + k.table + " WHERE " + strFieldName +
                                         " is not null AND " + where);
                if (!rs.EOF() && !rs[strFieldName].Value().IsNull()) current = core::CLng(rs[strFieldName].Value());
            }
            if (current != 0) {
                if (!Usable(mForm)) return 0L;
                std::string path, filename;
                Variant contacto;
                bool found = false;
                {
                    db::Recordset rs(cn, "SELECT path, filename, contacto_id FROM tbArquivo_Documental WHERE doc_id = " +
                                             N(current));
                    if (!rs.EOF()) {
                        found = true;
                        path = Text(rs["path"].Value());
                        filename = Text(rs["filename"].Value());
                        contacto = rs["contacto_id"].Value();
                    }
                }
                if (!found) {
                    ClearDangling(k, Master_ID, strFieldName, current);
                    current = 0;
                } else {
                    opened = true;
                    std::string base = MirrorBase();
                    if (!base.empty()) {
                        // Only the web path needs the contact: a Null one is an error there.
                        const std::string address = MirrorAddress(base, path, core::CStr(contacto), filename);
                        if (modSQLConnection::CheckUrlReachable(address))
                            winreg::ShellExecute("open", address, "");
                        else
                            base.clear();
                    }
                    if (base.empty()) {
                        const std::string file = ArchiveFiling::StoredFile(path, filename);
                        const std::string ld = ArchiveFiling::StoredFile(path, filename + ".ld");
                        std::error_code ec;
                        long answer = 0;
                        if (!file.empty() && fs::is_regular_file(file, ec))
                            answer = common::OpenDocument("open", file, "", strName);
                        else if (!ld.empty() && fs::is_regular_file(ld, ec))
                            answer = common::OpenDocument("open", ld, "", strName);
                        else
                            ui::MsgBox("Não foi possivel abrir o ficheiro em nenhuma das localizações possiveis.\n\r\n\r"
                                       "Contacte o Administrador do Sistema ou o distribuidor do software para "
                                       "verificar as suas definições de acesso. Obrigado",
                                       ui::vbInformation | ui::vbOKOnly);
                        if (answer == winreg::SE_ERR_FNF) MissingFile(filename, path, strName + " (Digitalização)");
                    }
                }
            }
        }

        // The import.
        if (!Usable(mForm)) return 0L;
        if (opened) return current;
        std::optional<long> related;
        if (k.related == From::Master) related = Master_ID;
        if (k.related == From::Armazem) related = Armazem_ID;
        bool allowed = true;
        if (k.related == From::Contract) {
            // A receipt or amendment without a contract (not saved, or gone) takes no document: its
            // own id would pass for a contract's.
            db::Recordset rs(cn, std::string(k.lookup) + N(Master_ID));
            if (!rs.EOF() && !rs["apolice_main_id"].Value().IsNull())
                related = core::CLng(rs["apolice_main_id"].Value());
            else
                allowed = false;
        }
        if (allowed && k.objectType != 0)
            allowed = modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser,
                                                               k.related == From::Master ? Master_ID : *related,
                                                               k.objectType, 1);
        if (!allowed) {
            ui::MsgBox(std::string(k.prefix) + NoScan + "\n\r\n\rPor favor, solicite esta informação directamente ao seu "
                                                         "corretor.",
                       ui::vbInformation | ui::vbOKOnly);
            return 0L;
        }
        if (Replace == 0 && ui::MsgBox(std::string(k.prefix) + NoScan +
                                           "\r\n\r\nPretende importar uma imagem para este registo?\r\n\r\nNota: O "
                                           "ficheiro será movido para o Arquivo Documental.",
                                       ui::vbQuestion | ui::vbYesNo, Title) != ui::vbYes)
            return 0L;
        const Filter filter = DialogFilter(strOpenFilter);
        const std::string chosen = modComDlg::OpenFileName(Variant(""), Variant("Importar Digitalização de " + strName),
                                                           Variant(filter.name), Variant(filter.pattern));
        pointer.Set(ui::vbDefault);
        if (chosen.empty()) return 0L;
        const Variant root =
            modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\" + RegKey, "ArquivoDocumental");
        if (core::Trim(Text(root)).empty()) {
            ui::MsgBox("Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento.",
                       ui::vbInformation | ui::vbOKOnly, Title);
            return 0L;
        }

        ArchiveFiling::Filing filing;
        filing.root = Text(root);
        filing.contactoId = Contacto_ID;
        filing.source = chosen;
        filing.rule = ArchiveFiling::NamingRule::DotAlways;
        filing.mode = ArchiveFiling::FilingMode::Move;
        if (k.tipoId != 0) {
            filing.tipoId = k.tipoId;
            filing.relatedId = related;
        }
        filing.createdBy = Data.strCurrentUser;
        filing.descrit = strName + (strOpenFilter.empty() ? std::string() : " nº " + strOpenFilter);
        filing.link = [&](db::Connection& c, long docId) {
            std::string sql = "UPDATE " + std::string(k.table) + " SET " + strFieldName + " = " + N(docId) + " WHERE ";
            if (TID == PayrollSheet)
                sql += "(" + strFieldName + " = 0 OR " + strFieldName + " IS NULL) AND " + where;
            else
                sql += where + (k.extraKey ? std::string(" AND ") + k.extraKey + " = " + N(Armazem_ID) : std::string());
            c.Execute(sql);
        };
        filing.committed = [&](long docId) {
            current = docId;
            ctrlToolbar.SetTag(std::to_string(docId));
            ctrlToolbar.Buttons()(1).SetImage(2);
            RefreshReceiptList(mForm, Master_ID, ctrlToolbar.Tag());
        };
        const ArchiveFiling::Filed filed = ArchiveFiling::File(cn, filing);
        if (filed.outcome == ArchiveFiling::Filed::FolderFailed || filed.outcome == ArchiveFiling::Filed::CopyFailed) {
            FilingFailed(filed, DocTrap.Source(), "GetDocID", "GetDocID");
            return 0L;
        }

        // The new document, from its folder.
        if (!Usable(mForm)) return 0L;
        std::string path, filename;
        bool found = false;
        {
            db::Recordset rs(cn, "SELECT path, filename FROM tbArquivo_Documental WHERE doc_id = " + N(current));
            if (!rs.EOF()) {
                found = true;
                path = Text(rs["path"].Value());
                filename = Text(rs["filename"].Value());
            }
        }
        if (!found) {
            ClearDangling(k, Master_ID, strFieldName, current);
            return 0L;
        }
        if (OpenStored(path, filename, Title) == winreg::SE_ERR_FNF) MissingFile(filename, path, Title);
        return current;
    });
}

long ReplaceDocID(long TID, long Master_ID, long Contacto_ID, const std::string& strFieldName,
                  const std::string& strName, ui::Toolbar& ctrlToolbar, const std::string& strOpenFilter,
                  ui::Form* mForm, std::string& RegKey, long Armazem_ID)
{
    if (RegKey.empty()) RegKey = "Lumeno";
    return GetDocID(TID, Master_ID, Contacto_ID, strFieldName, strName, ctrlToolbar, strOpenFilter, mForm, 1, RegKey,
                    Armazem_ID);
}

} // namespace policies::modGetDocID
