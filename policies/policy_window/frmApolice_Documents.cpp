// The seven scan buttons of the policy window: a click opens the scanned document of the policy or
// of the receipt its pane shows, or offers to file one; a right click replaces it from a popup. And
// the window's own replace commands for the contract's conditions and proposal and its receipts.
#include "policies/policy_window/frmApolice.h"

#include "common/OpenDocument.h"
#include "common/modCheckPermissions.h"
#include "common/modComDlg.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Shell.h"
#include "policies/documents/frmGetDocID.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/documents/modGetDocID.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <memory>
#include <optional>
#include <utility>

namespace policies {

namespace {

constexpr const char* Unsaved = "Grave primeiro o recibo antes de guardar uma digitalização.";

// The id a receipt row's key or a series label's tag names: "#" and digits, or digits; 0 otherwise.
long IdOf(const std::string& text, bool keyed)
{
    if (keyed && (text.empty() || text[0] != '#')) return 0;
    const std::string digits = keyed ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(digits);
}

// One row per button: what it documents and where its record comes from.
struct ScanButton
{
    const char* name;
    const char* field;
    const char* leftName;
    const char* popupName;
    ui::TextBox* number; // the document's number, or none
    ui::ListView* list;  // a receipt's list; none for the policy's documents
    ui::Label* serie;    // the pane's series label, whose tag names the receipt shown
};

std::optional<ScanButton> ScanButtonOf(frmApolice& w, const ui::Toolbar& bar)
{
    if (&bar == &w.Toolbar10) return ScanButton{"Toolbar10", "pro_doc_id", "Proposta", "Proposta", nullptr, nullptr, nullptr};
    if (&bar == &w.Toolbar11)
        return ScanButton{"Toolbar11", "cond_doc_id", "Condições Particulares", "Condições Particulares", &w.FXapolice_no,
                          nullptr, nullptr};
    if (&bar == &w.Toolbar12)
        return ScanButton{"Toolbar12", "gerais_doc_id", "Condições Gerais", "Condições Gerais", nullptr, nullptr, nullptr};
    if (&bar == &w.Toolbar13)
        return ScanButton{"Toolbar13", "declara_doc_id", "Declaração de Seguro", "Declaração de Seguro", nullptr, nullptr,
                          nullptr};
    if (&bar == &w.Toolbar7)
        return ScanButton{"Toolbar7", "doc_id", "Recibo de Prémio", "Recibo de Prémio", &w.RcRecibo_No, &w.ListView1,
                          &w.rcSerie};
    if (&bar == &w.Toolbar8)
        return ScanButton{"Toolbar8", "doc_id", "Recibo de Indemnização", "Recibo de Indemnização / Franquia",
                          &w.SnRecibo_No, &w.ListView5, &w.SnSerie};
    if (&bar == &w.Toolbar9)
        return ScanButton{"Toolbar9", "doc_id", "Recibo de Estorno", "Recibo de Estorno", &w.EsRecibo_No, &w.ListView3,
                          &w.EsSerie};
    return std::nullopt;
}

} // namespace

// The window's own replace commands: the contract's particular conditions or proposal, or the
// selected premium, refund or claim receipt.
struct frmApolice::Replacement
{
    const char* name;
    const char* title;
    const char* column;   // of the contract's terms; none for a receipt
    const char* suffix;   // of a receipt's description
    bool lastProbe;       // the probe before the new document is opened
    ui::TextBox* number;  // the box the filter (and a receipt's description) comes from
    ui::ListView* list;   // a receipt's list
};

void frmApolice::DocRarirezEubstituir()
{
    ReplaceScan(Replacement{"DocRarirezEubstituir", "Importar Digitalização de Condições Particulares", "cond_doc_id",
                            "", true, &FXapolice_no, nullptr});
}
void frmApolice::mnImportarPropostaSubstituir()
{
    ReplaceScan(Replacement{"mnImportarPropostaSubstituir", "Importar Digitalização de Proposta", "pro_doc_id", "",
                            false, nullptr, nullptr});
}
void frmApolice::mnImportarReciboSubstituir()
{
    ReplaceScan(Replacement{"mnImportarReciboSubstituir", "Importar Digitalização de Recibo", nullptr, " (Prémio)", true,
                            &RcRecibo_No, &ListView1});
}
void frmApolice::mnImportarEstornoSubstituir()
{
    ReplaceScan(Replacement{"mnImportarEstornoSubstituir", "Importar Digitalização de Recibo", nullptr, " (Estorno)",
                            false, &EsRecibo_No, &ListView3});
}
void frmApolice::mnImportarSinistroSubstituir()
{
    ReplaceScan(Replacement{"mnImportarSinistroSubstituir", "Importar Digitalização de Recibo", nullptr, " (Sinistro)",
                            true, &SnRecibo_No, &ListView5});
}

void frmApolice::ReplaceScan(const Replacement& r)
{
    // The pointer goes back to the default on every way out, once it was set.
    struct Pointer
    {
        frmApolice& w;
        bool set = false;
        void Hourglass()
        {
            set = true;
            w.SetMousePointer(ui::vbHourglass);
        }
        ~Pointer()
        {
            if (set) w.SetMousePointer(ui::vbDefault);
        }
    } pointer{*this};
    Trap(
        "frmApolice", r.name, false,
        [&] {
            const auto usable = [&] { return modSQLConnection::SQLCheckConnection(Data, this).empty(); };
            const bool receipt = r.list != nullptr;
            if (!receipt) pointer.Hourglass();
            if (!usable()) return true;
            // Writing a contract's document link takes the right to alter the contract.
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) return true;
            long reciboId = 0;
            if (receipt) {
                if (r.list->ListItems().Count() == 0) return true;
                // The receipt filed is the one the pane shows, described by the pane's number.
                if (!ShownReceiptIsHighlighted(r.list == &ListView1 ? 0 : r.list == &ListView3 ? 1 : 2)) return true;
                const ui::ListItem* row = r.list->SelectedItem();
                if (!row) core::Raise(core::errObjectVariableNotSet);
                reciboId = IdOf(row->Key(), true);
                if (reciboId == 0) {
                    ui::MsgBox("Tem de gravar a registo primeiro.", ui::vbInformation, Caption());
                    return true;
                }
                pointer.Hourglass();
            }
            const std::string number = r.number ? r.number->Text() : std::string();
            const auto [filterName, pattern] =
                r.number ? ArchiveFiling::NumberFilter(receipt ? "Recibo Nº ***" : "Apólice Nº ***", number)
                         : std::pair<std::string, std::string>{"Todos os Ficheiros", "*.*"};
            const std::string chosen =
                modComDlg::OpenFileName(core::Variant(""), core::Variant(r.title), core::Variant(filterName),
                                        core::Variant(pattern));
            pointer.Hourglass();
            long current = 0;
            const std::string link =
                receipt ? "UPDATE tbClientes_Rarireze_Recibos SET doc_id = " : std::string("UPDATE tbClientes_Rarireze SET ") + r.column + " = ";
            const std::string where = receipt ? " WHERE recibo_id = " + modData::FormatSQLValue(core::Variant(reciboId), 2)
                                              : " WHERE apolice_main_id = " +
                                                    modData::FormatSQLValue(core::Variant(Apolice_Main_ID), 2);
            if (!chosen.empty()) {
                const core::Variant root = modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno",
                                                                         "ArquivoDocumental");
                if (root.IsNull() || core::Trim(core::CStr(root)).empty()) {
                    ui::MsgBox("Não pode importar ficheiros porque não foi possível determinar o directório de "
                               "armazenamento.",
                               ui::vbInformation, "Arquivo Documental");
                } else {
                    ArchiveFiling::Filing filing;
                    filing.root = core::CStr(root);
                    filing.contactoId = Contacto_ID;
                    filing.source = chosen;
                    filing.rule = ArchiveFiling::NamingRule::NoFinalDot;
                    filing.tipoId = 1;
                    filing.relatedId = Apolice_Main_ID;
                    filing.createdBy = Username;
                    filing.descrit = receipt ? "Recibo nº " + number + r.suffix
                                     : std::string(r.column) == "cond_doc_id"
                                         ? "Apólice nº " + FXapolice_no.Text() + " (Condições Particulares)"
                                         : "Proposta nº " + FXProposta_No.Text();
                    filing.link = [&](db::Connection& cn, long docId) {
                        cn.Execute(link + modData::FormatSQLValue(core::Variant(docId), 2) + where);
                    };
                    filing.committed = [&](long docId) { current = docId; };
                    if (receipt) filing.beforeRecord = usable;
                    const ArchiveFiling::Filed filed = ArchiveFiling::File(Data.SqlServer(), filing);
                    modGetDocID::FilingFailed(filed, ComponentTexts, "frmApolice", r.name);
                }
            }
            if (!receipt && r.lastProbe && !usable()) return true;
            if (current == 0) return true;
            if (receipt && r.lastProbe && !usable()) return true;
            std::string path, filename;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbArquivo_Documental WHERE doc_id = " +
                                                       modData::FormatSQLValue(core::Variant(current), 2));
                if (rs.EOF()) {
                    // Only where the link still names the row that could not be read back.
                    const std::string column = receipt ? "doc_id" : r.column;
                    Data.SqlServer().Execute(link.substr(0, link.size() - 3) + " = null" + where + " AND " + column +
                                             " = " + modData::FormatSQLValue(core::Variant(current), 2));
                    return true;
                }
                path = rs["path"].Value().IsNull() ? std::string() : core::CStr(rs["path"].Value());
                filename = rs["filename"].Value().IsNull() ? std::string() : core::CStr(rs["filename"].Value());
            }
            if (modGetDocID::OpenStored(path, filename, Caption()) == winreg::SE_ERR_FNF)
                modGetDocID::MissingFile(filename, path, "Arquivo Documental");
            return true;
        },
        [&] { return ErrorText(); });
}

int frmApolice::WireDocuments()
{
    for (ui::Toolbar* bar : {&Toolbar7, &Toolbar8, &Toolbar9, &Toolbar10, &Toolbar11, &Toolbar12, &Toolbar13}) {
        bar->ButtonClick = [this, bar](ui::ToolbarButton&) { ScanButton_Click(*bar); };
        bar->MouseUp = [this, bar](int button, int shift, double x, double y) { ScanButton_MouseUp(*bar, button); };
    }
    return 1;
}

void frmApolice::Toolbar10_ButtonClick() { ScanButton_Click(Toolbar10); }
void frmApolice::Toolbar11_ButtonClick() { ScanButton_Click(Toolbar11); }
void frmApolice::Toolbar12_ButtonClick() { ScanButton_Click(Toolbar12); }
void frmApolice::Toolbar13_ButtonClick() { ScanButton_Click(Toolbar13); }
void frmApolice::Toolbar7_ButtonClick() { ScanButton_Click(Toolbar7); }
void frmApolice::Toolbar8_ButtonClick() { ScanButton_Click(Toolbar8); }
void frmApolice::Toolbar9_ButtonClick() { ScanButton_Click(Toolbar9); }
void frmApolice::Toolbar10_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar10, button); }
void frmApolice::Toolbar11_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar11, button); }
void frmApolice::Toolbar12_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar12, button); }
void frmApolice::Toolbar13_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar13, button); }
void frmApolice::Toolbar7_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar7, button); }
void frmApolice::Toolbar8_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar8, button); }
void frmApolice::Toolbar9_MouseUp(int button, int, double, double) { ScanButton_MouseUp(Toolbar9, button); }

// The holder and contract of the term, when either is missing; false when one is still missing.
bool frmApolice::ScanHolder()
{
    if (Contacto_ID == 0 || Apolice_Main_ID == 0) {
        db::Recordset rs(Data.SqlServer(), "SELECT contacto_id, apolice_main_id FROM tbClientes_Rarireze WHERE "
                                           "apolice_id = " + modData::FormatSQLValue(core::Variant(Apolice_ID), 2));
        if (!rs.EOF()) {
            if (!rs["contacto_id"].Value().IsNull()) Contacto_ID = core::CLng(rs["contacto_id"].Value());
            if (!rs["apolice_main_id"].Value().IsNull()) Apolice_Main_ID = core::CLng(rs["apolice_main_id"].Value());
        }
    }
    return Contacto_ID != 0 && Apolice_Main_ID != 0;
}

void frmApolice::ScanButton_Click(ui::Toolbar& bar)
{
    const std::optional<ScanButton> b = ScanButtonOf(*this, bar);
    if (!b) return;
    Trap(
        "frmApolice", std::string(b->name) + "_ButtonClick", false,
        [&] {
            if (Apolice_ID == 0) return true;
            std::string regKey = "Lumeno";
            const std::string number = b->number ? b->number->Text() : std::string();
            if (!b->list) {
                if (!ScanHolder()) return true;
                modGetDocID::GetDocID(1, Apolice_Main_ID, Contacto_ID, b->field, b->leftName, bar, number, this, 0,
                                      regKey, 0);
                return true;
            }
            ui::ListView& list = *b->list;
            const auto unsaved = [&] {
                const ui::ListItem* row = list.SelectedItem();
                return !row || IdOf(row->Key(), true) == 0;
            };
            const bool premium = &bar == &Toolbar7;
            if (premium) {
                if (list.ListItems().Count() == 0) return true;
                if (unsaved()) {
                    ui::MsgBox(Unsaved, ui::vbInformation);
                    return true;
                }
            }
            ScanHolder();
            if (Contacto_ID == 0 || list.ListItems().Count() == 0) return true;
            if (!premium && unsaved()) {
                ui::MsgBox(Unsaved, ui::vbInformation);
                return true;
            }
            modGetDocID::GetDocID(2, IdOf(list.SelectedItem()->Key(), true), Contacto_ID, b->field, b->leftName, bar,
                                  number, this, 0, regKey, 0);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::ScanButton_MouseUp(ui::Toolbar& bar, int button)
{
    const std::optional<ScanButton> b = ScanButtonOf(*this, bar);
    if (!b || button != ui::vbRightButton) return;
    Trap(
        "frmApolice", std::string(b->name) + "_MouseUp", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return true;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) return true;
            long master = Apolice_Main_ID;
            if (b->serie) {
                // The receipt its own pane shows, not the one any pane showed last.
                master = b->serie->Visible() ? IdOf(b->serie->Tag(), false) : 0;
                if (master == 0) {
                    ui::MsgBox(Unsaved, ui::vbInformation);
                    return true;
                }
            }
            auto holder = std::make_shared<frmGetDocID>();
            holder->TID = b->list ? 2 : 1;
            holder->Master_ID = master;
            holder->Contacto_ID = Contacto_ID;
            holder->strFieldName = b->field;
            holder->strName = b->popupName;
            holder->strOpenFilter = b->number ? b->number->Text() : std::string();
            holder->mForm = this;
            holder->ctrlToolbar = &bar;
            holder->mnImportarSubstituirItem.SetCaption(
                core::Replace(holder->mnImportarSubstituirItem.Caption(), "(item)", holder->strName));
            PopupMenu(holder->mnImportarSubstituir);
            // A dismissed popup leaves nothing behind.
            if (holder->IsLoaded()) ui::Unload(*holder);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
