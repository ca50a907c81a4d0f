// The registry-bound entry points: AppShow, GetRecordset and AppLoad take the connection from the
// search's registry entry (unless SQLConnection gave it), prove the logged-in user's own login and
// open the shared connections before they set up the instance's window.
#include "search/classes/General.h"
#include "search/classes/General_Args.h"

#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Defaults.h"

using core::Variant;
using namespace search::args;

namespace search {

namespace {

std::optional<std::string> EntryOf(const com::Optional& RegistryEntry)
{
    if (!Given(RegistryEntry)) return std::nullopt;
    return TextOf(RegistryEntry);
}

// The recordset the user chose from, read again into one of the caller's own and standing on the
// chosen row: the window closes its list recordset as it unloads, before the caller gets it.
Variant CopyOfChoice(const Variant& chosen, const Variant& key, const std::string& primaryKey)
{
    auto listed = chosen.ObjectAs<db::RecordsetObject>();
    if (!listed || listed->Get().State() != db::adStateOpen) return chosen;
    db::Recordset& from = listed->Get();
    db::Recordset copy;
    copy.Open(from.Source(), Data.SqlServer(), db::adOpenStatic, db::adLockReadOnly);
    if (!from.Filter().empty()) copy.SetFilter(Variant(from.Filter()));
    if (!from.Sort().empty()) copy.SetSort(from.Sort());
    copy.RecordCount(); // every row read while the listing is as the user saw it
    if (!primaryKey.empty() && !copy.EOF()) {
        const std::string wanted = key.IsEmpty() || key.IsNull() ? std::string() : core::CStr(key);
        for (; !copy.EOF(); copy.MoveNext()) {
            const Variant id = copy[primaryKey].Value();
            if (!id.IsNull() && core::CStr(id) == wanted) break;
        }
        if (copy.EOF()) copy.MoveFirst();
    }
    return Variant(std::make_shared<db::RecordsetObject>(std::move(copy)));
}

// While a GetRecordset waits, the window's closing takes the copy of the user's choice.
class ChoiceCopy
{
public:
    explicit ChoiceCopy(frmPesquisar& window) : window_(window)
    {
        window_.QueryUnload = [this](int&, int) {
            if (!Data.gSelectedRecordset.IsObject()) return;
            try {
                Data.gSelectedRecordset =
                    CopyOfChoice(Data.gSelectedRecordset, Data.gSelectedKey, window_.strPrimaryKey);
            } catch (...) {
                // Without a copy the caller gets the list's own recordset, closed.
            }
        };
    }
    ~ChoiceCopy() { window_.QueryUnload = nullptr; }
    ChoiceCopy(const ChoiceCopy&) = delete;
    ChoiceCopy& operator=(const ChoiceCopy&) = delete;

private:
    frmPesquisar& window_;
};

} // namespace

Variant General::AppShow(com::Optional RegistryEntry, com::Optional overRegisto, com::Optional oClass,
                         com::Optional oTable, com::Optional oStrWhere, com::Optional oHideMenus,
                         com::Optional oExpandir)
{
    // 1., 2.
    Variant result;
    if (!Data.bSQLConnected) return result;
    Trap("General", "AppShow", [&] {
        EntrySteps steps;
        if (!PrepareConnection(EntryPoint::AppShow, EntryOf(RegistryEntry), Instance(), steps)) return;

        // The call holds the window until it returns, whatever happens to the instance meanwhile.
        std::shared_ptr<frmPesquisar> w;
        steps([&] { w = SearchWindow(); });
        if (!w) return;
        // No owner and no caller: the window stands on its own.
        WindowSetUp how;
        how.smallWindow = false;
        how.expandCommand = true;
        SetUpWindow(w, RegistryEntry, overRegisto, oClass, oTable, oStrWhere, oHideMenus, oExpandir, how, steps);
        steps([&] {
            w->ExpandirAoPedido();
        });
        // The hide-menus choice reaches the menus here, where OpenSearch only stores it.
        steps([&] { w->SetPHideMenus(w->prpHideMenus); });
        steps([&] { w->SetVisible(true); });
        steps([&] {
            if (w->WindowState() == ui::vbMinimized) w->SetWindowState(ui::vbNormal);
        });

        // Browse mode: the window stays open for the user.
        bool selection = false;
        steps([&] { selection = SearchRules::EqualsFalse(w->OnClick_Action); });
        if (!selection) return;
        steps([&] { ui::WaitWhile([&] { return w->Working; }); });
        steps([&] { oStrWhere.Value() = Variant(Data.gLastSQL); });
        steps([&] { oTable.Value() = Variant(Data.gCurrentTable); });
        steps([&] {
            result = Data.gSelectedKey;
            Data.gSelectedKey = Variant();
        });
        steps([&] { ui::Unload(*w); });
    });
    return result;
}

Variant General::GetRecordset(com::Optional RegistryEntry, com::Optional oTable, com::Optional oStrWhere,
                              com::Optional oHideMenus, com::Optional oExpandir)
{
    // 1., 2.
    Variant result = Variant::Nothing();
    if (!Data.bSQLConnected) return result;
    // Every call starts without a choice: a window closed without one gives no object.
    Data.gSelectedRecordset = Variant();
    Trap("General", "GetRecordset", [&] {
        EntrySteps steps;
        const std::optional<std::string> entry = EntryOf(RegistryEntry);
        // 3.1. The entry asks for its defaults to be imported again.
        const auto status = [&] {
            if (!entry) return;
            const Variant value = modRegistry::ObterValorString(EntryKey(*entry), "Status", Variant::Null(), false);
            if (value.IsNull() || value.IsEmpty() || core::CStr(value) == "0") return;
            if (!modGeneral_Module::ReporValoresIniciais(*entry))
                ui::MsgBox("Ocorreu um erro enquanto tentava carregar as definições iniciais do Registo:" + *entry,
                           ui::vbCritical);
        };
        if (!PrepareConnection(EntryPoint::GetRecordset, entry, Instance(), steps, status)) return;

        std::shared_ptr<frmPesquisar> w;
        steps([&] { w = SearchWindow(); });
        if (!w) return;
        const ChoiceCopy choice(*w);
        // 1.
        steps([&] {
            w->strWhere.clear();
            w->PForcedWhere.clear();
            w->PInicialTable.clear();
        });
        // 2.
        steps([&] {
            if (entry && !entry->empty() && *entry != w->PRegistryEntry()) w->SetPRegistryEntry(*entry);
        });
        // 3. Always selection mode, no viewer class.
        steps([&] { w->OnClick_Action = Variant(false); });
        steps([&] { w->SetPVerClass(""); });
        // 4.
        steps([&] {
            if (!Given(oHideMenus))
                w->prpHideMenus = Variant(false);
            else
                w->prpHideMenus = oHideMenus.Value();
        });
        // 5.
        steps([&] {
            if (Given(oTable) && !TextOf(oTable).empty() && TextOf(oTable) != w->PInicialTable)
                w->PInicialTable = TextOf(oTable);
        });
        // 6.
        steps([&] {
            if (Given(oStrWhere) && TextOf(oStrWhere) != w->PForcedWhere) w->PForcedWhere = TextOf(oStrWhere);
        });
        // 7.
        steps([&] { w->PViewType = Given(oExpandir) ? core::CLng(oExpandir.Value()) : 0; });
        // 8.
        steps([&] { w->Working = true; });
        // 9. Filled afresh, also when the window was used before.
        steps([&] {
            if (!w->IsLoaded()) ui::Load(*w);
            w->StartAfresh();
            w->FillCriterionCombos(true);
        });
        // 10.
        steps([&] { w->PRegistryEntry_FillOptions(false); });
        // 11.
        steps([&] {
            if (!w->Menus->mnOpcoesPesquisa.Checked()) w->OpcoesPesquisa(false);
        });
        // 12. The combo's lock stays as it is.
        steps([&] {
            if (!w->PInicialTable.empty()) w->Combo5.SetText(w->PInicialTable);
        });
        // 13. The defaults of the entry; a failing one ends the step.
        steps([&] {
            const std::string key = EntryKey(w->PRegistryEntry());
            const auto list = [&] { w->Listar(false, 0, ""); };
            const Variant use = modRegistry::ObterValorDWORD(key, "Use Defaults", Variant::Null());
            if (use.IsNull() || use.IsEmpty()) return;
            if (core::CDbl(use) == 0) {
                if (w->PViewType != 0) list();
                return;
            }
            const Variant where = modRegistry::ObterValorString(key, "DefaultWhere", Variant::Null(), false);
            if (where.IsNull() || where.IsEmpty() || core::CStr(where).empty() || core::IsNumeric(where)) return;
            w->Command3.SetEnabled(true);
            w->Command8.SetEnabled(true);
            w->Menus->mnLimpar.SetEnabled(true);
            w->Menus->mnRefrescar.SetEnabled(true);
            const std::string condition = core::CStr(where);
            if (IsTrue(w->prpHideMenus) && !w->PForcedWhere.empty())
                w->strWhere.clear();
            else if (w->PInicialTable.empty())
                w->strWhere = w->strWhere.empty() ? " " + condition : w->strWhere + " AND " + condition;
            const Variant tableValue = modRegistry::ObterValorString(key, "DefaultTable", Variant::Null(), false);
            const bool hasTable = !tableValue.IsNull() && !tableValue.IsEmpty() && !core::CStr(tableValue).empty();
            const std::string table = hasTable ? core::CStr(tableValue) : std::string();
            if (hasTable && w->Combo5.Text() != table) {
                if (w->PInicialTable.empty()) {
                    w->Combo5.SetText(table);
                    w->Combo5.SetLocked(false);
                } else if (w->PInicialTable == table) {
                    w->Combo5.SetText(table);
                    w->Combo5.SetLocked(true);
                }
            }
            if (w->PInicialTable.empty() || (hasTable && w->PInicialTable == table))
                list();
            else
                w->strWhere.clear();
        });
        // 14.
        steps([&] {
            w->ExpandirAoPedido();
        });
        // 15. A minimized window is not restored.
        steps([&] { w->SetPHideMenus(w->prpHideMenus); });
        steps([&] { w->SetVisible(true); });
        // 16.
        steps([&] { ui::WaitWhile([&] { return w->Working; }); });
        steps([&] { oStrWhere.Value() = Variant(Data.gLastSQL); });
        steps([&] { oTable.Value() = Variant(Data.gCurrentTable); });
        steps([&] {
            if (Data.gSelectedRecordset.IsObject()) result = Data.gSelectedRecordset;
        });
        steps([&] { ui::Unload(*w); });
    });
    return result;
}

Variant General::AppLoad(Variant& RegistryEntry, com::Optional overRegisto, com::Optional oClass, com::Optional oTable,
                         com::Optional oStrWhere, com::Optional /*oHideMenus*/, com::Optional oExpandir)
{
    // 1., 2.
    Variant result;
    if (!Data.bSQLConnected) return result;
    const bool ran = Trap("General", "AppLoad", [&] {
        const std::string entry =
            RegistryEntry.IsEmpty() || RegistryEntry.IsNull() ? std::string() : core::CStr(RegistryEntry);
        EntrySteps steps;
        if (!PrepareConnection(EntryPoint::AppLoad, entry, Instance(), steps)) return;
        std::shared_ptr<frmPesquisar> w;
        steps([&] { w = SearchWindow(); });
        if (!w) return;
        steps([&] { w->SetPRegistryEntry(entry); });
        steps([&] { w->OnClick_Action = Variant(LongOr0(overRegisto)); });
        steps([&] { w->SetPVerClass(TextOf(oClass)); });
        steps([&] { w->PInicialTable = TextOf(oTable); });
        steps([&] { w->PForcedWhere = TextOf(oStrWhere); });
        steps([&] { w->PViewType = Given(oExpandir) && core::CBool(oExpandir.Value()) ? -1 : 0; });
        // Loaded, not shown.
        steps([&] {
            if (!w->IsLoaded()) ui::Load(*w);
            w->StartAfresh();
        });
    });
    if (!ran) result = Variant(false);
    return result;
}

} // namespace search
