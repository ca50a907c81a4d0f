// The receipt lists' popup menus, the "Clique aqui" of the empty panes, the claim pane's collection
// link, and the menu targets that have no module of their own yet.
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/ledger/frmPOCMovimentos.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/receipts/Gravar_Recibos.h"

using core::Variant;

namespace policies {

namespace {

long KeyId(const ui::ListItem* item)
{
    if (!item || item->Key().size() < 2) return 0;
    const std::string id = item->Key().substr(1);
    return core::IsNumeric(Variant(id)) ? core::CLng(Variant(id)) : 0;
}

// The entries of one receipt menu that a right click away from the rows turns off for that click.
struct PopupEntries
{
    std::vector<const char*> reenabled, perReceipt;
};

const PopupEntries Premios{{"mnCriarPremio", "mnPremioAntecipado", "mnDuplicarPremio", "mnPOCPremios",
                            "mnProvisorios", "mnConverter", "mnPlanoPagamentos", "mnDevolverRecibo",
                            "mnEliminarRegisto", "mnPremioAnuidades"},
                           {"mnDuplicarPremio", "mnPOCPremios", "mnConverter", "mnPlanoPagamentos", "mnDevolverRecibo",
                            "mnEliminarRegisto", "mnPremioAnuidades"}};
const PopupEntries Estornos{{"mnEstorno", "mnDuplicarEstorno", "mnPOCEstornos", "mnDevolverEstorno",
                             "mnEliminarEstorno", "mnEstornoAnuidades"},
                            {"mnDuplicarEstorno", "mnPOCEstornos", "mnDevolverEstorno", "mnEliminarEstorno",
                             "mnEstornoAnuidades"}};
const PopupEntries Sinistros{{"mnRegistarSinistro", "mnReembolso", "mnReembolsosPagamentos", "mnDevolverSinistro",
                              "mnEliminarSinistro", "mnPOCSinistros", "mnSinistroAnuidades"},
                             {"mnReembolsosPagamentos", "mnDevolverSinistro", "mnEliminarSinistro", "mnPOCSinistros",
                              "mnSinistroAnuidades"}};

// Entries marked "Enabled" by the last click come back; a click away from the rows turns the
// per-receipt entries off and marks them.
void MarkEntries(frmApolice_Menus& menus, const PopupEntries& entries, bool onRow)
{
    for (const char* name : entries.reenabled) {
        ui::Menu* m = menus.Item(name);
        if (!m || m->Tag().empty()) continue;
        m->SetEnabled(true);
        m->SetTag("");
    }
    if (onRow) return;
    for (const char* name : entries.perReceipt) {
        ui::Menu* m = menus.Item(name);
        if (!m || !m->Enabled()) continue;
        m->SetEnabled(false);
        m->SetTag("Enabled");
    }
}

} // namespace

void frmApolice::ListView1_MouseUp(int Button, int Shift, double X, double Y)
{
    if (Button != ui::vbRightButton || !Menus()) return;
    Trap(
        "frmApolice", "ListView1_MouseUp", false,
        [&] {
            frmApolice_Menus& m = *Menus();
            const bool onRow = ListView1.HitTest(X, Y) != nullptr;
            MarkEntries(m, Premios, onRow);
            // The additional-premium entry reads what the selected receipt is.
            const ui::ListItem* row = ListView1.SelectedItem();
            std::string caption = "Definir como Prémio Adicional";
            if (const long id = KeyId(row); id != 0 && CommandProbe()) {
                db::Recordset rs(Data.SqlServer(), "SELECT tipo_premio_id FROM tbClientes_Rarireze_Recibos WHERE "
                                                   "recibo_id = " + std::to_string(id));
                if (!rs.EOF()) {
                    const Variant t = rs["tipo_premio_id"].Value();
                    if (!t.IsNull() && core::CLng(t) != 0 && core::CLng(t) != 1) caption = "Definir como Prémio Normal";
                }
            }
            m.mnPremioAdicional.SetCaption(caption);
            m.mnPremioAdicional.SetEnabled(ListView1.ListItems().Count() > 0 && onRow);
            PopupMenu(m.mnRecibos);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::ListView3_MouseUp(int Button, int Shift, double X, double Y)
{
    if (Button != ui::vbRightButton || !Menus()) return;
    MarkEntries(*Menus(), Estornos, ListView3.HitTest(X, Y) != nullptr);
    PopupMenu(Menus()->mnEstornos);
}

void frmApolice::ListView5_MouseUp(int Button, int Shift, double X, double Y)
{
    if (Button != ui::vbRightButton || !Menus()) return;
    MarkEntries(*Menus(), Sinistros, ListView5.HitTest(X, Y) != nullptr);
    PopupMenu(Menus()->mnSinistros);
}

void frmApolice::Label67_Click()
{
    if (Menus()) PopupMenu(Menus()->mnRecibos);
}
void frmApolice::Label5_Click()
{
    if (Menus()) PopupMenu(Menus()->mnEstornos);
}
void frmApolice::Label44_Click()
{
    if (Menus()) PopupMenu(Menus()->mnSinistros);
}

bool frmApolice::CommandProbe() { return modSQLConnection::SQLCheckConnection(Data, this).empty(); }

void frmApolice::Label1_Click() { CollectionLink(*this, modRecibos::ReceiptKind::Sinistro); }

void frmApolice::ShowPOCMovimentos()
{
    Trap(
        "frmApolice", "ShowPOCMovimentos", false,
        [&] {
            ui::ListView* list = Frame_Estornos.Visible()    ? &ListView3
                                 : Frame_Sinistros.Visible() ? &ListView5
                                                             : &ListView1;
            if (!ShownReceiptIsHighlighted(list == &ListView1 ? 0 : list == &ListView3 ? 1 : 2)) return false;
            const long id = KeyId(list->SelectedItem());
            if (id == 0) return false;
            frmPOCMovimentos::Open(Variant(weak_from_this().lock()), this, id);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
