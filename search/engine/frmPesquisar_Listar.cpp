// Listing a search: the list query with the user's columns and order, the criteria and the
// caller's condition, the row icons, the totals, the refresh and the list's error.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar_Menus.h"

#include <memory>
#include <vector>

using namespace core;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";
constexpr long EFail = -2147467259;
// The list's error for a listing it cannot go on with: list again.
constexpr long ListAgain = 3219;
// The top of the list in the expanded layout: under the title, below the header strip.
constexpr double ExpandedHeaderHeight = 315;

std::string Literal(const std::string& text) { return modData::FormatSQLValue(Variant(text), 4); }
bool Probe(frmPesquisar* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

} // namespace

void frmPesquisar::Listar(bool Refresh, long /*All*/, const std::string& OrderByCommand)
{
    Trap(FormName, "Listar", [&] {
        // 1.
        Command8.SetEnabled(true);
        Command3.SetEnabled(true);
        // 2. The list draws its rows from rsList: the selected row's key (step 13) is read while
        // they are still there.
        std::string selectedKey;
        if (ListView1.ListItems().Count() > 0 && ListView1.SelectedItem())
            selectedKey = ListView1.SelectedItem()->Key();
        if (rsList->State() == db::adStateOpen) rsList->Close();
        // Totals still being summed belong to the listing this one replaces.
        if (!Totals) Totals = std::make_shared<ListingTotals>();
        Totals->Discard();
        db::Recordset rs;
        // 3.
        if (!Probe(this)) return;
        // 4. The table SQL.
        const std::string id = std::to_string(Pesquisa_ID);
        std::string tableSql, tableName;
        rs.Open("SELECT sql_descrit, name FROM tbPesquisas_Tables WHERE pesquisa_id = " + id +
                    " AND name = " + Literal(Combo5.Text()),
                Data.SqlServer());
        if (!rs.EOF() && !rs["sql_descrit"].Value().IsNull()) {
            tableSql = CStr(rs["sql_descrit"].Value());
            tableName = CStr(rs["name"].Value());
        }
        rs.Close();
        // 5. The administrator's defaults.
        if (Trim(PInicialTable).empty() && Menus->mnDefinir_Campos.Visible()) {
            rs.Open("SELECT use_defaults FROM tbPesquisas WHERE pesquisa_id = " + id, Data.SqlServer());
            if (!rs.EOF()) {
                const Variant useDefaults = rs["use_defaults"].Value();
                if (!useDefaults.IsNull() && CDbl(useDefaults) != 0) SaveDefaults_Pesquisas(Combo5.Text(), strWhere);
            }
            rs.Close();
        }
        // 6.
        const std::string simpleTable = SearchRules::SimpleTableName(tableSql);
        std::string columnList;
        // 7. The order: the user's rows, else the search's.
        if (!Probe(this)) return;
        const std::string user = Literal(Data.gExtUser);
        rs.Open("SELECT descrit FROM tbPesquisas_List_Order_UserDefaults WHERE pesquisa_id = " + id +
                    " AND user_descrit = " + user + " ORDER BY id",
                Data.SqlServer());
        if (rs.EOF()) {
            rs.Close();
            rs.Open("SELECT descrit FROM tbPesquisas_List_Order WHERE pesquisa_id = " + id + " ORDER BY id",
                    Data.SqlServer());
        }
        std::vector<std::string> orderFields;
        for (; !rs.EOF(); rs.MoveNext())
            orderFields.push_back(CStr(rs["descrit"].Value()));
        rs.Close();
        std::string orderText = SearchRules::OrderText(orderFields, tableSql);
        // 8.
        orderText = SearchRules::ApplyOrderByCommand(orderText, OrderByCommand);
        // 9.
        const std::string where = SearchRules::WhereClause(strWhere, PForcedWhere);
        // 10.
        Tlista->SetRecordset(rsList);
        Tlista->SetList(&ListView1);
        if (bHasImages && !Tlista->IList()) Tlista->SetIList(&ImageList1);
        if (!bHasImages) Tlista->SetIList(nullptr);
        Tlista->SetKey_Field(strPrimaryKey);
        // 11. The icon rules, read once.
        if (Tlista->ConditionsCount() == 0) {
            if (!Probe(this)) return;
            rs.Open("SELECT * FROM tbPesquisas_Conditions WHERE pesquisa_id = " + id + " ORDER BY image_id",
                    Data.SqlServer());
            for (; !rs.EOF(); rs.MoveNext()) {
                const Variant field = rs["field"].Value();
                if (field.IsNull()) continue;
                if (!simpleTable.empty()) SearchRules::AddToColumnList(columnList, strPrimaryKey, CStr(field));
                const Variant valor = rs["valor"].Value();
                const std::string type = rs["type"].Value().IsNull() ? "" : CStr(rs["type"].Value());
                Variant value = valor;
                if (type == "Long")
                    value = Variant(CLng(valor));
                else if (type == "String")
                    value = Variant(CStr(valor));
                else if (type == "Date")
                    value = Variant(CDate(valor));
                else if (type == "Single")
                    value = Variant(CSng(valor));
                Tlista->AddCondition(CStr(field), value, CLng(rs["image_id"].Value()));
            }
            rs.Close();
        }
        // 12.
        SaveDefaults_ColumnsWidth();
        // 13. (read at step 2)
        // 14.
        if (!Refresh) {
            ListView1.ListItems().Clear();
            ListView1.ColumnHeaders().Clear();
            Tlista->ClearHeaders();
        }
        // 15. The columns: the user's rows, else the search's; a column guarded by a right the user
        // holds (or whose rights cannot be read) is left out and the later ones move up.
        if (!Probe(this)) return;
        rs.Open("SELECT tbPesquisas_List_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.align, "
                "tbPesquisas_Fields.format, tbPesquisas_Fields.width, tbPesquisas_Fields_UserDefaults.width as "
                "width_user FROM tbPesquisas_List_UserDefaults LEFT JOIN tbPesquisas_Fields ON "
                "tbPesquisas_List_UserDefaults.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
                "tbPesquisas_List_UserDefaults.descrit = tbPesquisas_Fields.name LEFT JOIN "
                "tbPesquisas_Fields_UserDefaults ON tbPesquisas_List_UserDefaults.pesquisa_id = "
                "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_List_UserDefaults.descrit = "
                "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
                    user + " WHERE tbPesquisas_List_UserDefaults.pesquisa_id = " + id +
                    " AND tbPesquisas_List_UserDefaults.user_descrit = " + user +
                    " ORDER BY tbPesquisas_List_UserDefaults.id",
                Data.SqlServer());
        if (rs.EOF()) {
            rs.Close();
            rs.Open("SELECT tbPesquisas_List.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.align, "
                    "tbPesquisas_Fields.format, tbPesquisas_Fields.width, tbPesquisas_Fields_UserDefaults.width as "
                    "width_user FROM tbPesquisas_List LEFT JOIN tbPesquisas_Fields ON tbPesquisas_List.pesquisa_id = "
                    "tbPesquisas_Fields.pesquisa_id AND tbPesquisas_List.descrit = tbPesquisas_Fields.name LEFT JOIN "
                    "tbPesquisas_Fields_UserDefaults ON tbPesquisas_List.pesquisa_id = "
                    "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_List.descrit = "
                    "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = " +
                        user + " WHERE tbPesquisas_List.pesquisa_id = " + id + " ORDER BY tbPesquisas_List.id",
                    Data.SqlServer());
        }
        long hidden = 0;
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant descritValue = rs["descrit"].Value();
            if (descritValue.IsNull()) continue;
            const std::string descrit = CStr(descritValue);
            if (!simpleTable.empty()) SearchRules::AddToColumnList(columnList, strPrimaryKey, descrit);
            const std::string right = SearchRules::ListColumnRight(descrit);
            if (!right.empty() && modCheckPermissions::CheckSecurityPolicy(Data, Data.gExtUser, right)) {
                ++hidden;
                continue;
            }
            const Variant widthUser = rs["width_user"].Value();
            const std::string size =
                widthUser.IsNull() ? ConvertNullToLong(rs["width"].Value()) : ConvertNullToLong(widthUser);
            Tlista->EditHeader(CLng(rs["id"].Value()) - hidden, descrit, ConvertNullToString(rs["caption"].Value()),
                               CLng(Variant(size)), CLng(Variant(ConvertNullToLong(rs["align"].Value()))),
                               ConvertNullToString(rs["format"].Value()));
        }
        rs.Close();
        // 16.
        if (!simpleTable.empty() && !columnList.empty())
            for (int n = 1; n <= 3; ++n)
                if (!Trim(DSumField(n)).empty()) SearchRules::AddToColumnList(columnList, strPrimaryKey, DSumField(n));
        // 17. The list query. Outside selection mode, where the recordset is only drawn until a
        // caller asks for it, only the columns read are fetched.
        if (!Probe(this)) return;
        fullListSQL = SearchRules::ListSQL(tableSql, where, orderText);
        std::string listSql = fullListSQL;
        if (!SearchRules::EqualsFalse(OnClick_Action)) {
            std::vector<std::string> read = Tlista->ReadFields();
            for (int n = 1; n <= 3; ++n)
                read.push_back(DSumField(n));
            listSql = SearchRules::ListSQL(SearchRules::LeanTableSQL(tableSql, read, where + orderText), where,
                                           orderText);
        }
        rsList->Open(listSql, Data.SqlServer());
        // 18.
        Data.gLastSQL = SearchRules::LastSQL(simpleTable, columnList, tableSql, where, orderText);
        Data.gCurrentTable = tableName;
        // 19. A result read whole at its opening is totalled first; a longer one once its first
        // screen is listed, over the same query read apart, so the list shows without waiting.
        const bool totalsFirst = rsList->State() != db::adStateOpen || rsList->Fetched();
        if (totalsFirst) {
            GetTotais(*rsList);
            if (!rsList->EOF()) rsList->MoveFirst();
        }
        // 20.
        ListView1_ClearHeaders();
        if (Refresh)
            Tlista->Refresh(0, "", "");
        else
            Tlista->Fill(nullptr, false);
        // 21. Only a listing in the normal layout expands it.
        if (Menus->mnAutoExpandir.Checked() && ListView1.Top() != ImageCurrent_Item.Top() + ExpandedHeaderHeight)
            mnExpandirListagem_Click();
        // 22.
        ListView1_FillHeaders();
        ScrollBar_Set(ListView1, FlatScrollBar1);
        // 23. A row not listed yet is looked for in the whole list.
        try {
            if (!selectedKey.empty() && !ListView1.ListItems().Exists(selectedKey)) Tlista->FinishFill();
            if (!selectedKey.empty() && ListView1.ListItems().Exists(selectedKey)) {
                ui::ListItem& item = ListView1.ListItems()(selectedKey);
                ListView1.SetSelectedItem(&item);
                item.EnsureVisible();
            }
            ListView1.Refresh();
        } catch (...) {
        }
        // The totals of a long listing, once its first screen is drawn: the engine sums the listed
        // query into one row on a connection of its own, and GetTotais shows that row from the
        // message loop as it would show the sums of a walk. Without a total field nothing is walked.
        if (!totalsFirst) {
            const std::string fields[3] = {strDSumField1, strDSumField2, strDSumField3};
            const std::string sums = SearchRules::TotalsSQL(tableSql, where, fields);
            if (sums.empty()) {
                GetTotais(*rsList);
            } else {
                Totals->Start(
                    Data.SqlServer().ConnectionString(), sums, [this](db::Recordset& row) { GetTotais(row); },
                    [this, source = rsList->Source()] {
                        // A query the engine cannot sum as a whole (columns of one name) is walked.
                        Trap(FormName, "GetTotais", [&] {
                            db::Recordset walked(Data.SqlServer(), source);
                            GetTotais(walked);
                        });
                    });
            }
        }
    });
}

void frmPesquisar::GetTotais(db::Recordset& rsTemp)
{
    Trap(FormName, "GetTotais", [&] {
        // 1.
        if (rsTemp.EOF()) {
            for (int n = 1; n <= 3; ++n) {
                DSum(n).SetText("");
                DSumLabel(n).SetVisible(false);
                DSumSeparator(n).SetVisible(false);
                DSumTotal(n) = Variant();
            }
            return;
        }
        // 2.
        rsTemp.MoveFirst();
        bool anyTotal = false;
        for (int n = 1; n <= 3; ++n)
            anyTotal = anyTotal || !Trim(DSumField(n)).empty();
        // Without total fields nothing is summed: no walk to the last row and back.
        if (!anyTotal) {
            for (int n = 1; n <= 3; ++n) {
                DSumLabel(n).SetVisible(false);
                DSumSeparator(n).SetVisible(false);
            }
            return;
        }
        // 3. Each value as the recordset gives it: money and decimals stay exact.
        for (int n = 1; n <= 3; ++n)
            DSumTotal(n) = Variant(0L);
        // A walk over a query read apart yields now and then: the list goes on filling meanwhile,
        // and a newer listing makes these totals stale.
        const bool apart = &rsTemp != rsList.get();
        const long listing = Tlista ? Tlista->FillNumber() : 0;
        long walked = 0;
        while (!rsTemp.EOF()) {
            if (apart && ++walked % 5000 == 0) {
                ui::DoEvents();
                if (!Tlista || Tlista->FillNumber() != listing) return;
            }
            for (int n = 1; n <= 3; ++n) {
                if (Trim(DSumField(n)).empty()) continue;
                const Variant value = rsTemp[DSumField(n)].Value();
                if (value.IsNull()) continue;
                Variant& total = DSumTotal(n);
                if (total.IsEmpty() || CDbl(total) == 0)
                    total = value;
                else
                    total = total + value;
            }
            try {
                rsTemp.MoveNext();
            } catch (const RuntimeError& e) {
                if (e.Number() != EFail) throw;
                break;
            }
        }
        // 4.
        for (int n = 1; n <= 3; ++n) {
            if (!Trim(DSumField(n)).empty()) {
                DSumLabel(n).SetCaption(DSumLabel(n).Tag() + ":  " + Format(DSumTotal(n), DSumFormat(n)));
                DSumLabel(n).SetVisible(true);
                DSumSeparator(n).SetVisible(true);
            } else {
                DSumLabel(n).SetCaption("");
                DSumLabel(n).SetVisible(false);
                DSumSeparator(n).SetVisible(false);
            }
        }
        // 5.
        rsTemp.MoveFirst();
        for (int n = 1; n <= 3; ++n)
            DSumTotal(n) = Variant();
    });
}

void frmPesquisar::Command8_Click()
{
    Trap(FormName, "Command8_Click", [&] {
        long position = 0;
        if (ListView1.ListItems().Count() == 0) {
            Listar(false, 0, "");
        } else {
            if (ListView1.SelectedItem()) position = ListView1.SelectedItem()->Index();
            Tlista->Refresh(0, "", "");
            // The rows read again bring their totals with them.
            if (!Probe(this)) return;
            db::Recordset rs(Data.SqlServer(), "SELECT sql_descrit FROM tbPesquisas_Tables WHERE pesquisa_id = " +
                                                   std::to_string(Pesquisa_ID) + " AND name = " +
                                                   modData::FormatSQLValue(Variant(Combo5.Text()), 4));
            if (!rs.EOF() && !rs["sql_descrit"].Value().IsNull()) ShowTotalsNow(core::CStr(rs["sql_descrit"].Value()));
        }
        Tlista->FinishFill();
        if (position > 1 && position <= Tlista->ItemsCount()) {
            ui::ListItem& item = ListView1.ListItems()(static_cast<int>(position));
            ListView1.SetSelectedItem(&item);
            item.EnsureVisible();
            ListView1.Refresh();
            if (Visible()) ListView1.SetFocus();
        }
    });
}

void frmPesquisar::Tlista_Erro()
{
    Trap(FormName, "Tlista_Erro", [&] {
        if (Tlista->ErrorNumber() != ListAgain || relistingDepth_ > 0) return;
        ++relistingDepth_;
        Listar(false, 0, "");
        --relistingDepth_;
    });
}

std::string frmPesquisar::ConvertNullToString(const Variant& value)
{
    try {
        return value.IsNull() ? std::string() : CStr(value);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        const auto e = modErrors::CurrentError();
        if (!Trim(e.description).empty())
            modErrors::ReportBareError(ComponentTexts, FormName, "ConvertNullToString", e.number, e.description);
        return "";
    }
}

std::string frmPesquisar::ConvertNullToLong(const Variant& value)
{
    try {
        return value.IsNull() ? std::string("0") : std::to_string(CLng(value));
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        const auto e = modErrors::CurrentError();
        if (!Trim(e.description).empty())
            modErrors::ReportBareError(ComponentTexts, FormName, "ConvertNullToLong", e.number, e.description);
        return "";
    }
}

} // namespace search
