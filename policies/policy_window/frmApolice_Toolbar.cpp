// The main toolbar: one table from a button's key to the command it runs, its drop-down items, and
// the windows it opens (notices, letters, the client card, the finder) and the close button.
#include "policies/policy_window/frmApolice.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Prompts.h"
#include "policies/documents/frmApoliceAvisos.h"
#include "policies/documents/frmApoliceProcurar.h"
#include "policies/documents/frmImpressoes.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/receipts/Gravar_Recibos.h"

#include <algorithm>
#include <cctype>
#include <utility>

using core::Variant;

namespace policies {

namespace {

// The id in a list row's key ("#" and the id); 0 for a row not saved yet (no key) or no row.
long RowId(const ui::ListItem* row)
{
    if (!row || row->Key().size() < 2) return 0;
    const std::string digits = row->Key().substr(1);
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stol(digits);
}

// The receipt tab in front, 0 to 2 (premiums, refunds, claims), or -1 for the others.
int ReceiptTabByIndex(int index) { return index >= 1 && index <= 3 ? index - 1 : -1; }
int ReceiptTabByKey(const std::string& key)
{
    if (key == "tabPremios") return 0;
    if (key == "tabEstornos") return 1;
    if (key == "tabSinistros") return 2;
    return -1;
}

const char* const QuestionTail = "Deseja gravar as alterações efectuadas?";

} // namespace

// A button's procedure: the same for every tab, or one for each receipt tab (by the tab's index, or
// by its key) and nothing on the coverages and other-data tabs.
struct frmApolice::Toolbar1Route
{
    enum Scope { AnyTab, ByTabIndex, ByTabKey };
    struct Target
    {
        const char* name = nullptr;
        void (*run)(frmApolice&) = nullptr;
    };
    const char* key;
    Scope scope;
    std::array<Target, 3> targets;
};

const std::vector<frmApolice::Toolbar1Route>& frmApolice::Toolbar1Routes()
{
    using R = Toolbar1Route;
    static const std::vector<R> routes{
        {"btRisco", R::AnyTab, {{{"FXRisco_Label2_Click", [](frmApolice& w) { w.FXRisco_Label2_Click(); }}}}},
        {"btGravar",
         R::AnyTab,
         {{{"Gravar",
            [](frmApolice& w) {
                // The field being edited finishes its own handling (and marks its section) first.
                if (w.Visible() && w.Frame5.Visible() && w.TabStrip2.VisibleInWindow()) w.TabStrip2.SetFocus();
                ui::DoEvents();
                w.Gravar();
            }}}}},
        {"btRenovar", R::AnyTab, {{{"mnRenovar_Click", [](frmApolice& w) { w.mnRenovar_Click(); }}}}},
        {"btAnular", R::AnyTab, {{{"mnAnular_Click", [](frmApolice& w) { w.mnAnular_Click(); }}}}},
        {"btApagar", R::AnyTab, {{{"mnEliminarApolice_Click", [](frmApolice& w) { w.mnEliminarApolice_Click(); }}}}},
        {"btNovo",
         R::ByTabIndex,
         {{{"mnCriarPremio_Click", [](frmApolice& w) { w.mnCriarPremio_Click(); }},
           {"mnEstorno_Click", [](frmApolice& w) { w.mnEstorno_Click(); }},
           {"mnRegistarSinistro_Click", [](frmApolice& w) { w.mnRegistarSinistro_Click(); }}}}},
        // The collection links of the three panes.
        {"btPagamentos",
         R::ByTabKey,
         {{{"Label98_Click",
            [](frmApolice& w) {
                if (w.Recibos.Label98_Click)
                    w.Recibos.Label98_Click();
                else
                    policies::Label98_Click(w);
            }},
           {"Label6_Click", [](frmApolice& w) { w.Label6_Click(); }},
           {"Label1_Click", [](frmApolice& w) { w.Label1_Click(); }}}}},
        {"btConverter", R::ByTabIndex, {{{"mnConverter_Click", [](frmApolice& w) { w.mnConverter_Click(); }}, {}, {}}}},
        {"btDevolver",
         R::ByTabIndex,
         {{{"mnDevolverRecibo_Click", [](frmApolice& w) { w.mnDevolverRecibo_Click(); }},
           {"mnDevolverEstorno_Click", [](frmApolice& w) { w.mnDevolverEstorno_Click(); }},
           {"mnDevolverSinistro_Click", [](frmApolice& w) { w.mnDevolverSinistro_Click(); }}}}},
        {"btEliminar",
         R::ByTabIndex,
         {{{"mnEliminarRegisto_Click", [](frmApolice& w) { w.mnEliminarRegisto_Click(); }},
           {"mnEliminarEstorno_Click", [](frmApolice& w) { w.mnEliminarEstorno_Click(); }},
           {"mnEliminarSinistro_Click", [](frmApolice& w) { w.mnEliminarSinistro_Click(); }}}}},
        {"btImprimir", R::AnyTab, {{{"Avisos", [](frmApolice& w) { w.ToolbarAvisos(); }}}}},
        {"btCartas", R::AnyTab, {{{"Cartas", [](frmApolice& w) { w.ToolbarCartas(); }}}}},
        {"btCliente", R::AnyTab, {{{"Cliente", [](frmApolice& w) { w.ToolbarCliente(); }}}}},
        {"btHistorico", R::AnyTab, {{{"OpenHistoricoRecibos", [](frmApolice& w) { w.OpenHistoricoRecibos(); }}}}},
        {"btProcurar", R::AnyTab, {{{"Procurar", [](frmApolice& w) { w.ToolbarProcurar(); }}}}},
        {"btSair", R::AnyTab, {{{"Sair", [](frmApolice& w) { w.ToolbarSair(); }}}}},
    };
    return routes;
}

namespace {

// The route's target with that inner tab in front; nullptr when the button does nothing there.
template <class Route>
auto RouteTarget(const Route& route, int tabIndex, const std::string& tabKey) -> decltype(&route.targets[0])
{
    int at = 0;
    if (route.scope == Route::ByTabIndex) at = ReceiptTabByIndex(tabIndex);
    if (route.scope == Route::ByTabKey) at = ReceiptTabByKey(tabKey);
    if (at < 0 || !route.targets[at].name) return nullptr;
    return &route.targets[at];
}

} // namespace

std::string frmApolice::Toolbar1Procedure(const std::string& key, int innerTabIndex, const std::string& innerTabKey)
{
    for (const auto& route : Toolbar1Routes()) {
        if (key != route.key) continue;
        const auto* target = RouteTarget(route, innerTabIndex, innerTabKey);
        return target ? target->name : "";
    }
    return "";
}

int frmApolice::WireToolbar()
{
    Toolbar1.ButtonMenuClick = [this](ui::ButtonMenu& item) { Toolbar1_ButtonMenuClick(item); };
    ToolbarMais.ButtonClick = [this](ui::ToolbarButton&) { ToolbarMais_Click(); };
    Label6.Click = [this] { Label6_Click(); };
    return 1;
}

void frmApolice::ToolbarMais_Click()
{
    while (!maisEntries_.empty()) maisEntries_.pop_back();
    const auto trimmed = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    for (ui::ToolbarButton* button : Toolbar1Overflow(Toolbar1.Width())) {
        auto& entry = maisEntries_.emplace_back(
            std::make_unique<ui::Menu>(mnMais, "mnMais_" + button->Key(), trimmed(button->Caption())));
        entry->SetEnabled(button->Enabled());
        if (button->Style() == ui::tbrDropdown) {
            ui::Menu& parent = *entry;
            for (int i = 1; i <= button->ButtonMenuCount(); ++i) {
                ui::ButtonMenu& item = button->ButtonMenus(i);
                if (!item.Visible()) continue;
                auto& sub = maisEntries_.emplace_back(std::make_unique<ui::Menu>(parent, "mnMais_" + item.Key(), item.Text()));
                sub->SetEnabled(item.Enabled());
                sub->Click = [this, &item] { Toolbar1.ChooseButtonMenu(item); };
            }
        } else {
            entry->Click = [this, button] { Toolbar1.PressButton(*button); };
        }
    }
    PopupMenu(mnMais, 0, Frame14.Left() + ToolbarMais.Left(), Frame14.Top() + ToolbarMais.Top() + ToolbarMais.Height());
}

void frmApolice::Toolbar1_ButtonClick(ui::ToolbarButton& Button)
{
    const std::string key = Button.Key();
    bool pointerRestored = false;
    const bool ran = Trap(
        "frmApolice", "Toolbar1_ButtonClick", false,
        [&] {
            SetMousePointer(ui::vbHourglass);
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            const ui::Tab* tab = TabStrip2.SelectedItem();
            const int tabIndex = tab ? tab->Index() : 0;
            const std::string tabKey = tab ? tab->Key() : std::string();
            for (const auto& route : Toolbar1Routes()) {
                if (key != route.key) continue;
                if (const auto* target = RouteTarget(route, tabIndex, tabKey)) target->run(*this);
                // The insured-risk window's opener sets the pointer back itself.
                pointerRestored = key == "btRisco";
                break;
            }
            return true;
        },
        [&] { return ErrorText(); });
    // The click may have closed the window for good.
    if (!ran) SetEnabled(true);
    if (!pointerRestored || !ran) SetMousePointer(ui::vbDefault);
}

void frmApolice::Toolbar1_ButtonMenuClick(ui::ButtonMenu& ButtonMenu)
{
    const std::string key = ButtonMenu.Key();
    Trap(
        "frmApolice", "Toolbar1_ButtonMenuClick", false,
        [&] {
            if (key == "btmnRecibos")
                OpenHistoricoRecibos();
            else if (key == "btmnRenovacoes")
                OpenHistoricoRenovacoes();
            else if (key == "btmnActas")
                OpenHistoricoActas();
            else if (key == "btmnSuspensoes")
                OpenHistoricoSuspensoes();
            else if (key == "printPremios")
                Imprimir(0);
            else if (key == "printEstornos")
                Imprimir(1);
            else if (key == "printSinistros")
                Imprimir(2);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Imprimir(long Tipo)
{
    (void)Tipo;
    Trap(
        "frmApolice", "Imprimir", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
                SetEnabled(true);
                SetMousePointer(ui::vbDefault);
            }
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- The windows the toolbar opens ----

void frmApolice::ToolbarAvisos()
{
    if (!WindowBuilt("frmApoliceAvisos")) return;
    auto avisos = std::make_shared<frmApoliceAvisos>();
    avisos->Main = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    avisos->Apolice_Main_ID = Apolice_Main_ID;
    ui::ListView* list = nullptr;
    const ui::Tab* tab = TabStrip2.SelectedItem();
    switch (ReceiptTabByKey(tab ? tab->Key() : std::string())) {
    case 0:
        list = &ListView1;
        break;
    case 1:
        list = &ListView3;
        break;
    case 2:
        list = &ListView5;
        break;
    default:
        break;
    }
    // A receipt typed but not saved yet, or no row selected, filters on none.
    if (list && list->ListItems().Count() > 0) avisos->Recibo_ID = RowId(list->SelectedItem());
    ShowToolbarWindow(avisos);
}

void frmApolice::ToolbarCartas()
{
    if (!WindowBuilt("frmImpressoes")) return;
    auto cartas = std::make_shared<frmImpressoes>();
    cartas->ObjMain = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    cartas->Related_ID = Apolice_Main_ID;
    ShowToolbarWindow(cartas);
}

void frmApolice::ToolbarCliente()
{
    SetMousePointer(ui::vbHourglass);
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
        SetEnabled(true);
        SetMousePointer(ui::vbDefault);
        return;
    }
    auto contacto = std::make_shared<db::RecordsetObject>(
        db::Recordset(Data.SqlServer(), "SELECT * FROM tbContactos WHERE contacto_id=" +
                                            modData::FormatSQLValue(Variant(Contacto_ID), 2)));
    if (!contacto->Get().EOF()) {
        const Variant viewer(com::CreateObjectByClsid(ClientCardClassId));
        Variant user(Data.strCurrentUser), password(Data.strCurrentPassword);
        com::CallByName(viewer, "Login", com::vbMethod, user, password);
        Variant rs{core::ObjectPtr(contacto)};
        Variant id(Contacto_ID);
        com::CallByName(viewer, "Registo", com::vbMethod, rs, id, Variant(""), Variant(""), MainClass);
    }
    SetMousePointer(ui::vbDefault);
}

// The unsaved sections, asked about in this order before the window is reloaded on another term.
bool frmApolice::SettleBeforeReload()
{
    struct Section
    {
        const char* line;
        bool (*pending)(const frmApolice&);
        void (*discard)(frmApolice&);
    };
    static const Section sections[] = {
        // A new term the user gives up is removed only once the window leaves it (the reload or the
        // close), so a reload given up leaves the window on a term that exists.
        {"Foram feitas alterações a esta apólice.", [](const frmApolice& w) { return w.Changed(); },
         [](frmApolice& w) { w.SetChanged(false); }},
        // A receipt pane's edit, return details included; a No gives it up with its new row.
        {"Foram feitas alterações ao recibo de prémio.",
         [](const frmApolice& w) { return w.ReceiptPending(ReceiptPane::Premio); },
         [](frmApolice& w) { w.DropReceiptEdit(ReceiptPane::Premio); }},
        {"Foram feitas alterações ao recibo de estorno.",
         [](const frmApolice& w) { return w.ReceiptPending(ReceiptPane::Estorno); },
         [](frmApolice& w) { w.DropReceiptEdit(ReceiptPane::Estorno); }},
        {"Foram feitas alterações ao recibo de sinistro.",
         [](const frmApolice& w) { return w.ReceiptPending(ReceiptPane::Sinistro); },
         [](frmApolice& w) { w.DropReceiptEdit(ReceiptPane::Sinistro); }},
        {"Foram feitas alterações às coberturas desta apólice.", [](const frmApolice& w) { return w.Cobert_Changed(); },
         [](frmApolice& w) { w.SetCobert_Changed(false); }},
    };
    for (const Section& s : sections) {
        // Asked only while still set: a save for an earlier answer may have cleared it.
        if (!s.pending(*this)) continue;
        const int answer =
            ui::MsgBox(std::string(s.line) + "\n\r\n\r" + QuestionTail, ui::vbQuestion + ui::vbYesNoCancel, Caption());
        if (answer == ui::vbCancel) return false;
        if (answer == ui::vbYes) {
            // A save that did not go through keeps its work in the window, which a reload would
            // overwrite.
            if (!Gravar()) return false;
        } else {
            s.discard(*this);
        }
    }
    return true;
}

void frmApolice::ToolbarProcurar()
{
    // Nothing is asked about unsaved work when there is no finder to go to.
    if (!WindowBuilt("frmApoliceProcurar")) return;
    if (!SettleBeforeReload()) return;
    auto finder = std::make_shared<frmApoliceProcurar>();
    finder->Main = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    finder->ObjC = CallbackClass;
    finder->ObjM = MainClass;
    finder->clCurrentIndex = clCurrentIndex;
    finder->clCurrentObject = clCurrentObject;
    finder->clLast_Related_ID = clLast_Related_ID;
    ShowToolbarWindow(finder);
}

void frmApolice::ShowToolbarWindow(const std::shared_ptr<ui::Form>& child)
{
    std::erase_if(toolbarWindows_, [](const std::weak_ptr<ui::Form>& w) { return w.expired(); });
    toolbarWindows_.push_back(child);
    child->Show(ui::vbModeless, this);
}

void frmApolice::CloseToolbarWindows()
{
    for (auto& held : std::exchange(toolbarWindows_, {}))
        if (const auto child = held.lock(); child && child->IsLoaded()) ui::Unload(*child);
}

bool frmApolice::ApoliceEncontrada()
{
    return Trap(
        "frmApolice", "ApoliceEncontrada", false,
        [&] {
            if (IsNew) {
                DeleteUnsavedTerm();
                IsNew = false;
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Label6_Click() { CollectionLink(*this, modRecibos::ReceiptKind::Estorno); }

void frmApolice::ToolbarSair()
{
    SetMousePointer(ui::vbDefault);
    if (!frmParent) {
        ui::Unload(*this);
        return;
    }
    // The owner window closes what it owns when it goes: this window first, and a Cancel at its
    // questions keeps both.
    std::weak_ptr<frmApolice> self = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
    frmMainChilds* owner = frmParent.get();
    owner->Unload = [self, owner](int& cancel) {
        auto window = self.lock();
        // The window hands its owner back while it closes: that unload is the owner's own.
        if (!window || !window->IsLoaded() || window->frmParent.get() != owner) return;
        if (!ui::Unload(*window)) cancel = 1;
    };
    owner->Killme.SetInterval(10);
}

} // namespace policies
