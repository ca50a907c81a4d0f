// The two one-shot timers that finish an opening: the receipt the window was opened on, the tab
// totals and the five-year premium figures; then the notice of the client's credit.
#include "policies/policy_window/frmApolice.h"
#include "policies/payments/logic/ClientCredit.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

namespace {

bool ConnectionAnswers(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

// The premium in force on one day: the contract's terms, proposals and rejected proposals left out.
std::string YearRow(const std::string& year, const std::string& day, long contract)
{
    return "SELECT " + year + " as ano, SUM(premio_total) as premio_total FROM tbClientes_Rarireze WHERE tipo_id <> 4 "
           "AND tipo_id <> 5 AND data_inicio <= " + day + " AND data_termo >= " + day + " AND (anulacao_data > " + day +
           " OR anulacao_data is null) AND apolice_main_id = " + std::to_string(contract) + " ";
}

} // namespace

std::string frmApolice::FiveYearPremiumSQL(long contract, core::DateTime today)
{
    // The same day k years back; a 29 February goes back to the 28th.
    std::string sql = YearRow("YEAR(GETDATE())", "GETDATE()", contract);
    for (int k = 1; k <= 4; ++k) {
        const core::DateTime day = core::DateAdd("yyyy", -k, core::DateSerial(core::Year(today), core::Month(today),
                                                                              core::Day(today)));
        sql += "UNION " + YearRow("(YEAR(GETDATE()) - " + std::to_string(k) + ")",
                                  modData::FormatSQLValue(Variant(day), 1), contract);
    }
    return sql + "ORDER BY ano";
}

void frmApolice::TakeChartRow(const Variant& ano, const Variant& premio)
{
    // Leading years without a term in force are left out; later empty years count as 0.
    if (ChartLabels.empty() && premio.IsNull()) return;
    if (ChartCount >= static_cast<long>(ChartValues.size())) return;
    if (!premio.IsNull()) ChartValues[ChartCount] = core::CDbl(premio);
    ChartLabels += (ChartLabels.empty() ? "" : "*") + core::CStr(ano);
    ++ChartCount;
}

void frmApolice::Timer2_Timer()
{
    Timer2.SetInterval(0);
    Timer2.SetEnabled(false);
    ChartCount = 0;
    ChartValues.fill(0);
    ChartLabels.clear();
    if (NewRec_InProgress) {
        if (NewRec_Tipo == 1) mnCriarPremio_Click();
        else if (NewRec_Tipo == 3) mnEstorno_Click();
        NewRec_InProgress = false;
        // The tabs count the term now loaded, not the one the window showed before.
        Fill_Totais();
        Fill_Total_Actas();
        Fill_Total_Assuntos();
        return;
    }
    Trap(
        "frmApolice", "Timer2_Timer", false,
        [&] {
            if (OpenInRecibo != 0) {
                if (!ConnectionAnswers(this)) {
                    SetMousePointer(ui::vbDefault);
                    return false;
                }
                Variant tipo;
                {
                    db::Recordset rs(Data.SqlServer(), "SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                                           modData::FormatSQLValue(Variant(OpenInRecibo), 2));
                    if (!rs.EOF()) tipo = rs["tipo_id"].Value();
                }
                if (!tipo.IsNull() && !tipo.IsEmpty()) SelectOpenedReceipt(core::CLng(tipo));
                OpenedRecibo_ID = OpenInRecibo;
                OpenInRecibo = 0;
            } else if (!NewPolicyCreated() && TabStrip2.Tabs().Count() > 0) {
                TabStrip2.Tabs()(1).SetSelected(true);
            }
            Fill_Totais();
            Fill_Total_Actas();
            Fill_Total_Assuntos();
            db::Recordset rs(Data.SqlServer(), FiveYearPremiumSQL(Apolice_Main_ID, core::Date()));
            for (; !rs.EOF(); rs.MoveNext()) TakeChartRow(rs["ano"].Value(), rs["premio_total"].Value());
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::SelectOpenedReceipt(long tipo)
{
    const bool premio = tipo == 1 || tipo == 2 || tipo == 4 || tipo == 6;
    const bool estorno = tipo == 3 || tipo == 7;
    const bool sinistro = tipo == 5 || tipo == 8 || tipo == 9 || tipo == 10;
    if (!premio && !estorno && !sinistro) return;
    const char* tabKey = premio ? "tabPremios" : estorno ? "tabEstornos" : "tabSinistros";
    for (int i = 1; i <= TabStrip2.Tabs().Count(); ++i)
        if (TabStrip2.Tabs()(i).Key() == tabKey) TabStrip2.Tabs()(i).SetSelected(true);
    ui::DoEvents();
    ui::ListView& list = premio ? ListView1 : estorno ? ListView3 : ListView5;
    const std::string key = "#" + std::to_string(OpenInRecibo);
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        ui::ListItem& row = list.ListItems()(i);
        if (row.Key() != key) continue;
        row.SetSelected(true);
        row.EnsureVisible();
        if (premio) {
            ShowRecibo(i);
            SetRecibo_Changed(false);
        } else if (estorno) {
            ShowEstorno(i);
            SetEstorno_Changed(false);
        } else {
            ShowSinistro(i);
            SetSinistro_Changed(false);
        }
        break;
    }
}

void frmApolice::Timer1_Timer()
{
    if (!Visible()) return;
    Timer1.SetInterval(0);
    Timer1.SetEnabled(false);
    Trap(
        "frmApolice", "Timer1_Timer", false,
        [&] {
            if (!ConnectionAnswers(this)) {
                SetMousePointer(ui::vbDefault);
                return false;
            }
            if (NewRec_InProgress) return true;
            ui::DoEvents();
            const core::Currency balance = payments::CreditBalance(Data.SqlServer(), Contacto_ID);
            if (!(balance > core::Currency())) return true;
            const Variant saldo(balance);
            NoticePopup = Variant(com::CreateObjectByClsid(NotificationPopupClassId));
            Variant code = 0L, title = "Saldo: " + core::Format(saldo, "€ #,##0.00"),
                    text = std::string("Existem créditos a favor deste cliente. Pode verificar estes créditos no "
                                       "separador de cobranças do respectivo cliente."),
                    owner = Variant(weak_from_this().lock()), action = std::string("SeeSaldos"), flag = 0L;
            com::CallByName(NoticePopup, "ShowNotice", com::vbMethod, code, title, text, owner, action, flag);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
