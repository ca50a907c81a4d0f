// OpenSearch: a stored search opened in the instance's window for a caller, in browse mode (the
// window stays open, rows open in viewers) or in selection mode (the call returns the key chosen).
#include "search/classes/General.h"
#include "search/classes/General_Args.h"

#include "common/Lista.h"
#include "common/modData.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar.h"
#include "search/window/frmPesquisar_Menus.h"

using core::Variant;
using namespace search::args;

namespace search {

std::shared_ptr<frmPesquisar> General::SearchWindow()
{
    if (!window_) window_ = std::make_shared<frmPesquisar>();
    return window_;
}

// "SELECT * " and the last listing from its first FROM; false when it has none.
static bool ListingFromFrom(const std::string& lastSql, std::string& out)
{
    std::string upper = lastSql;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto at = upper.find("FROM");
    if (at == std::string::npos) return false;
    out = "SELECT * " + lastSql.substr(at);
    return true;
}

void General::SetUpWindow(const std::shared_ptr<frmPesquisar>& w, com::Optional& RegistryEntry,
                          com::Optional& overRegisto, com::Optional& oClass, com::Optional& oTable,
                          com::Optional& oStrWhere, com::Optional& oHideMenus, com::Optional& oExpandir,
                          const WindowSetUp& how, const EntrySteps& steps)
{
    // 2.
    steps([&] {
        w->strWhere.clear();
        w->PForcedWhere.clear();
        w->PInicialTable.clear();
    });
    // 3.
    steps([&] {
        if (Given(RegistryEntry)) {
            const std::string entry = TextOf(RegistryEntry);
            if (!entry.empty() && entry != w->PRegistryEntry()) w->SetPRegistryEntry(entry);
        }
        if (Given(overRegisto)) w->OnClick_Action = overRegisto.Value();
        if (Given(oClass)) {
            const std::string viewer = TextOf(oClass);
            if (!viewer.empty() && viewer != w->PVerClass()) w->SetPVerClass(viewer);
        }
        w->prpHideMenus = Given(oHideMenus) ? oHideMenus.Value() : Variant(false);
        if (Given(oTable) && !TextOf(oTable).empty()) w->PInicialTable = TextOf(oTable);
        if (Given(oStrWhere) && !TextOf(oStrWhere).empty()) w->PForcedWhere = TextOf(oStrWhere);
    });
    // 4.
    steps([&] {
        w->PViewType = 0;
        w->Working = true;
    });
    // 5.
    steps([&] {
        if (!w->IsLoaded()) ui::Load(*w);
        w->StartAfresh();
        w->FillCriterionCombos(false);
    });
    // 6.
    steps([&] { w->PRegistryEntry_FillOptions(how.smallWindow); });
    // 7.
    steps([&] {
        if (Given(oExpandir) && IsTrue(oExpandir.Value())) {
            w->PViewType = -1;
            // Once: the window ends expanded, however many steps ask for it.
            if (how.expandCommand && !w->ListagemExpandida()) w->mnExpandirListagem_Click();
        }
    });
    // 8.
    steps([&] {
        if (how.callerValues) how.callerValues(*w);
        if (!w->Menus->mnOpcoesPesquisa.Checked()) w->OpcoesPesquisa(false);
    });
    // 9.
    steps([&] {
        if (!w->PInicialTable.empty()) {
            w->Combo5.SetText(w->PInicialTable);
            w->Combo5.SetLocked(true);
        } else {
            w->Combo5.SetLocked(false);
        }
    });
    // 10.
    steps([&] {
        const auto list = [&] { w->Listar(false, 0, ""); };
        if (!w->PInicialTable.empty()) {
            if (w->PViewType != 0) list();
            return;
        }
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbPesquisas WHERE chave = " +
                                               modData::FormatSQLValue(Variant(w->PRegistryEntry()), 4));
        if (!rs.EOF() && !rs["use_defaults"].Value().IsNull()) {
            const Variant where = rs["defaultwhere"].Value();
            if (core::CDbl(rs["use_defaults"].Value()) == 0) {
                if (w->PViewType != 0) list();
            } else if (where.IsNull()) {
            } else if (core::CStr(where).empty() || core::IsNumeric(where)) {
                if ((core::CLng(w->prpHideMenus) & w->PViewType) != 0) list();
            } else {
                w->Command3.SetEnabled(true);
                w->Command8.SetEnabled(true);
                w->Menus->mnRefrescar.SetEnabled(true);
                w->Menus->mnLimpar.SetEnabled(true);
                const std::string condition = core::CStr(where);
                if (!w->PForcedWhere.empty() && IsTrue(w->prpHideMenus))
                    w->strWhere.clear();
                else if (w->strWhere.empty())
                    w->strWhere = " " + condition;
                else
                    w->strWhere += " AND " + condition;
                const Variant table = rs["DefaultTable"].Value();
                if (!table.IsNull() && !core::CStr(table).empty() && w->Combo5.Text() != core::CStr(table)) {
                    w->Combo5.SetText(core::CStr(table));
                    w->Combo5.SetLocked(false);
                }
                rs.Close();
                list();
            }
        }
        if (rs.State() == db::adStateOpen) rs.Close();
    });
}

Variant General::OpenSearch(com::Optional RegistryEntry, com::Optional overRegisto, com::Optional oClass,
                            com::Optional oTable, com::Optional oStrWhere, com::Optional oHideMenus,
                            com::Optional oExpandir, com::Optional Caller, com::Optional clCurrentIndex,
                            com::Optional clCurrentObject, com::Optional clLast_Related_ID)
{
    // 1.
    Variant result;
    if (!Data.bSQLConnected) return result;
    Trap("General", "OpenSearch", [&] {
        // 2. The call holds the window until it returns, whatever happens to the instance meanwhile.
        const std::shared_ptr<frmPesquisar> w = SearchWindow();
        // 2 to 10.
        WindowSetUp how;
        how.smallWindow = true;
        how.callerValues = [&](frmPesquisar& window) {
            window.CallbackClass = Given(Caller) ? Caller.Value() : Variant::Nothing();
            window.clCurrentIndex = LongOr0(clCurrentIndex);
            window.clCurrentObject = LongOr0(clCurrentObject);
            window.clLast_Related_ID = LongOr0(clLast_Related_ID);
        };
        SetUpWindow(w, RegistryEntry, overRegisto, oClass, oTable, oStrWhere, oHideMenus, oExpandir, how, EntrySteps());
        const bool expand = Given(oExpandir) && IsTrue(oExpandir.Value());
        // 11.
        if (expand && (!Given(oStrWhere) || !TextOf(oStrWhere).empty())) w->Listar(false, 0, "");
        // 12. The caller's window owns the search; one without a numeric hwnd reuses the last.
        ui::Form* owner = dynamic_cast<ui::Form*>(Data.gMainChilds.get());
        if (Given(Caller) && Caller.Value().IsObject()) {
            try {
                const Variant hwnd = com::CallByName(Caller.Value(), "hwnd", com::vbGet);
                if (core::IsNumeric(hwnd)) Data.gCallerHwnd = core::CLng(hwnd);
            } catch (...) {
            }
        }
        if (Data.gCallerHwnd != 0) {
            if (owner) ui::SetParent(*owner, Data.gCallerHwnd);
            if (ui::Form* caller = ui::FormFromHandle(Data.gCallerHwnd)) owner = caller;
        }
        // 13.
        w->Show(ui::vbModeless, owner);
        if (w->PViewType != 0) {
            w->ExpandirAoPedido();
            w->Show(ui::vbModeless, owner);
        }
        // 14.
        w->Tlista->FinishFill();
        if (w->ListView1.ListItems().Count() > 0) {
            w->Command3.SetEnabled(true);
            w->Command8.SetEnabled(true);
            w->Menus->mnRefrescar.SetEnabled(true);
            w->Menus->mnLimpar.SetEnabled(true);
            w->FXRefrescar.SetEnabled(true);
            w->FXLimpar.SetEnabled(true);
            w->FXLimpar2_Fundo.SetVisible(true);
            w->FXLimpar2.SetVisible(true);
            w->ListView1.Refresh();
        }
        // 15.
        if (w->WindowState() == ui::vbMinimized) w->SetWindowState(ui::vbNormal);
        // 16.
        if (!SearchRules::EqualsFalse(w->OnClick_Action)) return;
        // 17.
        ui::WaitWhile([&] { return w->Working; });
        // Closed before anything was listed in the process: nothing to hand back.
        std::string listing;
        if (!ListingFromFrom(Data.gLastSQL, listing)) return;
        oStrWhere.Value() = Variant(listing);
        oTable.Value() = Variant(Data.gCurrentTable);
        result = Data.gSelectedKey;
        Data.gSelectedKey = Variant();
        ui::Unload(*w);
    });
    return result;
}

} // namespace search
