// The window for its callers: its members called by name, the pool of viewer objects that open
// and start rows, and the refresh of the one row a viewer reports saved.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/engine/SearchRules.h"

using core::Variant;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

// The id as SQL: a number when it is one, otherwise a text literal.
std::string IdLiteral(const Variant& id)
{
    if (!id.IsNull() && !id.IsEmpty() && core::IsNumeric(id)) return modData::FormatSQLValue(id, 2);
    return modData::FormatSQLValue(id, 4);
}

std::string IdText(const Variant& id) { return id.IsNull() || id.IsEmpty() ? std::string() : core::CStr(id); }

// A viewer window that saved nothing answers with 0.
bool IsZeroId(const Variant& id)
{
    return !id.IsNull() && !id.IsEmpty() && core::IsNumeric(id) && core::CDbl(id) == 0;
}

// The normal pointer comes back however the procedure ends.
struct PointerBack
{
    ui::Form& form;
    ~PointerBack() { form.SetMousePointer(ui::vbDefault); }
};

bool EmptySlot(const Variant& slot) { return !slot.IsObject() || slot.IsNothing(); }

} // namespace

// ---- called by name ----

Variant frmPesquisar::Invoke(std::string_view name, com::VbCallType kind, com::Args& args)
{
    const std::string n = com::FoldAscii(name);
    const bool put = kind == com::vbLet || kind == com::vbSet;
    if (n == "REMOTEKEY") {
        RemoteKey(args[0], com::Optional(args, 1));
        return Variant();
    }
    if (n == "PVERCLASS") {
        if (put) {
            SetPVerClass(core::CStr(args[args.Count() - 1]));
            return Variant();
        }
        return Variant(PVerClass());
    }
    if (n == "PREGISTRYENTRY") {
        if (put) {
            SetPRegistryEntry(core::CStr(args[args.Count() - 1]));
            return Variant();
        }
        return Variant(PRegistryEntry());
    }
    if (n == "PREGISTRYENTRY_FILLOPTIONS") {
        PRegistryEntry_FillOptions(args.Count() > 0 && !args.IsMissing(0) && core::CBool(args[0]));
        return Variant();
    }
    if (n == "LISTAR") {
        Listar(core::CBool(args[0]), core::CLng(args[1]), core::CStr(args.ValueOr(2, Variant(""))));
        return Variant();
    }
    if (n == "LOADCLASS") {
        LoadClass(core::CLng(args[0]));
        return Variant();
    }
    if (n == "SHUTDOWNALL") {
        ShutDownAll();
        return Variant();
    }
    if (n == "VERCOUNT") return Variant(static_cast<std::int32_t>(VerCount));
    if (n == "VERINDEX") return Variant(static_cast<std::int32_t>(VerIndex));
    if (n == "HWND") return Variant(static_cast<std::int32_t>(hWnd()));
    core::Raise(core::errObjectDoesntSupport, {}, std::string(FormName) + "." + std::string(name));
}

bool frmPesquisar::Supports(std::string_view name) const
{
    const std::string n = com::FoldAscii(name);
    for (const char* member : {"REMOTEKEY", "PVERCLASS", "PREGISTRYENTRY", "PREGISTRYENTRY_FILLOPTIONS", "LISTAR",
                               "LOADCLASS", "SHUTDOWNALL", "VERCOUNT", "VERINDEX", "HWND"})
        if (n == member) return true;
    return false;
}

Variant frmPesquisar::AsCaller()
{
    if (auto self = weak_from_this().lock()) return Variant(self);
    // A window nobody shares (a test's) is handed over without ownership.
    return Variant(core::ObjectPtr(core::ObjectPtr(), static_cast<core::Object*>(this)));
}

// ---- the viewer pool ----

std::string frmPesquisar::PVerClass()
{
    return Trap(FormName, "Get PVerClass", std::string(), [&] { return prpVerClass; });
}

void frmPesquisar::SetPVerClass(const std::string& value)
{
    Trap(FormName, "Let PVerClass", [&] {
        prpVerClass = value;
        if (!value.empty())
            LoadClass(1);
        else
            VerObjects[0] = Variant();
    });
}

namespace {

Variant CreateViewer(const std::string& progId)
{
    Variant viewer(com::CreateObject(progId));
    try {
        Variant server = Data.gRegistryServer;
        com::CallByName(viewer, "RegistryServer", com::vbLet, server);
    } catch (...) {
        // A viewer without the property serves as well.
    }
    return viewer;
}

// Every value goes by reference, the passwords as held (scrambled).
void ConnectViewer(const Variant& viewer)
{
    Variant user = Data.strCurrentUser, password = Data.strCurrentPassword;
    Variant cnUser = Data.strSQLUser, cnPassword = Data.strSQLPassword;
    Variant catalog = Data.strSQLInitialCatalog, source = Data.strSQLDataSource;
    Variant secondary = Data.strSQLDataSourceSecondary;
    Variant flags = static_cast<std::int32_t>(Data.gFlags);
    com::CallByName(viewer, "SQLConnect", com::vbMethod, user, password, cnUser, cnPassword, catalog, source,
                    secondary, flags);
}

} // namespace

void frmPesquisar::LoadClass(long Silent)
{
    Trap(FormName, "LoadClass", [&] {
        if (VerCount == 0) {
            if (EmptySlot(VerObjects[VerIndex])) {
                VerObjects[VerIndex] = CreateViewer(prpVerClass);
                VerIndex = 0;
                if (Silent == 0) ++VerCount;
                ConnectViewer(VerObjects[0]);
            } else {
                ++VerCount;
                VerIndex = 0;
            }
            return;
        }
        VerIndex = (VerIndex + 1) % VerSlots;
        if (!EmptySlot(VerObjects[VerIndex])) return;
        VerObjects[VerIndex] = CreateViewer(prpVerClass);
        ++VerCount;
        ConnectViewer(VerObjects[VerIndex]);
    });
}

void frmPesquisar::ShutDownAll()
{
    for (Variant& slot : VerObjects)
        slot = Variant();
    ui::Unload(*this);
}

void frmPesquisar::Timer1_Timer()
{
    Trap(FormName, "Timer1_Timer", [&] {
        Timer1.SetInterval(0);
        AbrirRegisto();
    });
}

// ---- the refresh of one row ----

void frmPesquisar::ShowTotalsNow(const std::string& tableSql)
{
    // The totals over the listing's query as it now stands, summed by the engine: the list's own
    // recordset, whose rows the list draws, is not read again under it. Sums of the listing still
    // coming in are older than these.
    if (Totals) Totals->Discard();
    try {
        const std::string fields[3] = {strDSumField1, strDSumField2, strDSumField3};
        const std::string sums =
            SearchRules::TotalsSQL(tableSql, SearchRules::WhereClause(strWhere, PForcedWhere), fields);
        if (sums.empty()) {
            GetTotais(*Tlista->Recordset());
        } else {
            db::Recordset totals(Data.SqlServer(), sums);
            GetTotais(totals);
        }
    } catch (...) {
    }
}

void frmPesquisar::RemoteKey(Variant& ID, com::Optional /*flag*/)
{
    Trap(FormName, "RemoteKey", [&] {
        // 1.
        if (!Visible()) return;
        // 2.
        if (Enabled()) SetFocus();
        // 3.
        --VerCount;
        PointerBack back{*this};
        SetMousePointer(ui::vbHourglass);
        // A viewer that saved nothing leaves the user's criteria and list as they are.
        if (IsZeroId(ID)) return;
        // 4.
        if (Tlista) Tlista->FinishFill();
        const std::string key = IdText(ID) + "#";
        const bool listed = ListView1.ListItems().Exists(key);
        const std::string id = std::to_string(Pesquisa_ID);
        if (listed) {
            // 5.
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " + id +
                                                   " AND name = " + modData::FormatSQLValue(Variant(Combo5.Text()), 4));
            if (!rs.EOF()) {
                const std::string tableSql = core::CStr(rs["sql_descrit"].Value());
                // The key condition on each part of a union, as the listing applies its criteria.
                const std::string condition = " WHERE (" + Tlista->Key_Field() + "=" + IdLiteral(ID) + ")";
                Tlista->Refresh(-1, SearchRules::ListSQL(tableSql, condition, ""), IdText(ID));
                ShowTotalsNow(tableSql);
            }
            rs.Close();
            try {
                if (ListView1.ListItems().Exists(key)) {
                    ui::ListItem& item = ListView1.ListItems()(key);
                    ListView1.SetSelectedItem(&item);
                    item.EnsureVisible();
                }
            } catch (...) {
            }
            return;
        }
        // 6.
        ui::DoEvents();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT primary_key FROM tbPesquisas WHERE pesquisa_id = " + id);
            if (!rs.EOF()) strWhere = core::CStr(rs["primary_key"].Value()) + "=" + IdLiteral(ID);
        }
        Command8_Click();
        if (Tlista) Tlista->FinishFill();
        if (ListView1.ListItems().Count() > 0) {
            if (ListView1.ListItems().Exists(key)) {
                ui::ListItem& item = ListView1.ListItems()(key);
                ListView1.SetSelectedItem(&item);
                item.EnsureVisible();
            }
            Command8.SetEnabled(true);
            Command3.SetEnabled(true);
        }
    });
}

} // namespace search
