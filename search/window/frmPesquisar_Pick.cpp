// Picking a listed row for the caller (selection mode), opening it in a viewer (browse mode) and
// starting a new record in the viewer class.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Constants.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar_Menus.h"

using core::Variant;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

using SearchRules::EqualsTrue;

// The selected item's row key; no item selected fails as reading it would.
std::string SelectedKey(frmPesquisar& w)
{
    ui::ListItem* item = w.ListView1.SelectedItem();
    if (!item) core::Raise(core::errObjectVariableNotSet);
    return w.Tlista->ConvertKey(item->Key());
}

// The row choice of selection mode: the key and the list's recordset kept, the window closed.
void Pick(frmPesquisar& w)
{
    w.Tlista->FinishFill();
    Data.gSelectedKey = Variant(SelectedKey(w));
    Data.gSelectedRecordset = w.ListRecordset();
    w.Command2_Click();
}

} // namespace

void frmPesquisar::Pick_Wire()
{
    auto holder = std::make_shared<db::RecordsetObject>();
    rsList = std::shared_ptr<db::Recordset>(holder, &holder->Get());
    rsListObject = holder;
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
}

Variant frmPesquisar::ListRecordset()
{
    if (Tlista && rsListObject && Tlista->Recordset() == rsList) {
        WidenList();
        return Variant(rsListObject);
    }
    // The list holds a recordset of its own (none listed yet): handed over as it is.
    auto other = std::make_shared<db::RecordsetObject>();
    return Variant(other);
}

void frmPesquisar::WidenList()
{
    if (fullListSQL.empty() || rsList->State() != db::adStateOpen || rsList->Source() == fullListSQL) return;
    const std::string selected = ListView1.SelectedItem() ? ListView1.SelectedItem()->Key() : std::string();
    rsList->Close();
    rsList->Open(fullListSQL, Data.SqlServer());
    Tlista->Refresh(0, "", "");
    Tlista->FinishFill();
    if (!selected.empty() && ListView1.ListItems().Exists(selected)) {
        ui::ListItem& item = ListView1.ListItems()(selected);
        ListView1.SetSelectedItem(&item);
        item.EnsureVisible();
    }
}

void frmPesquisar::ListView1_DblClick()
{
    Trap(FormName, "ListView1_DblClick", [&] {
        if (ListView1.ListItems().Count() == 0) return;
        if (SearchRules::EqualsFalse(OnClick_Action))
            Pick(*this);
        else if (EqualsTrue(OnClick_Action))
            AbrirRegisto();
    });
}

void frmPesquisar::mnRegisto_Click()
{
    Trap(FormName, "mnRegisto_Click", [&] {
        if (ListView1.ListItems().Count() == 0) return;
        if (SearchRules::EqualsFalse(OnClick_Action))
            Pick(*this);
        else if (EqualsTrue(OnClick_Action))
            // Opened once the menu command has returned.
            Timer1.SetInterval(1);
    });
}

void frmPesquisar::AbrirRegisto()
{
    try {
        // 1.
        ui::DoEvents();
        SetMousePointer(ui::vbHourglass);
        // 2.
        if (ListView1.ListItems().Count() > 0) {
            LoadClass(0);
            Tlista->FinishFill();
            Variant key = Variant(SelectedKey(*this));
            if (Tlista->Recordset()->State() != db::adStateOpen) Listar(true, 0, "");
            Variant tRs = ListRecordset();
            Variant tabela = Combo5.Text();
            Variant sql = Data.gLastSQL;
            Variant caller = AsCaller();
            com::CallByName(VerObjects[VerIndex], "Registo", com::vbMethod, tRs, key, tabela, sql, caller);
        }
        // 3.
        SetMousePointer(ui::vbDefault);
        ui::DoEvents();
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        const auto e = modErrors::CurrentError();
        if (e.number != 0 && e.number != 3709)
            modErrors::ReportBareError(ComponentTexts, FormName, "AbrirRegisto", e.number, e.description);
    }
}

void frmPesquisar::mnNovoRegisto_Click()
{
    Trap(FormName, "mnNovoRegisto_Click", [&] {
        if (PVerClass().empty()) return;
        // From here on a failure passes without a word: LoadClass reports its own.
        try {
            LoadClass(0);
            Variant table = Combo5.Text();
            Variant key;
            Variant caller = AsCaller();
            com::CallByName(VerObjects[VerIndex], "NovoRegisto", com::vbMethod, table, key, com::Missing, caller);
        } catch (...) {
        }
    });
}

} // namespace search
