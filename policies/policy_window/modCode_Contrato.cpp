// The contract premium update.
#include "common/modControls.h"
#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/policy_window/frmApolice.h"

#include <cmath>

using core::Currency;
using core::Variant;
using modData::FormatSQLValue;

namespace policies::modCode {

namespace {

// Halves to the even neighbour, as the platform rounds to a whole number.
long RoundHalfEven(double value) { return static_cast<long>(std::nearbyint(value)); }

// The three amounts a receipt carries, in order: simple, commercial, total.
struct Amounts
{
    Currency value[3];
};

const char* const AmountColumns[3] = {"premio_simples", "premio_comercial", "premio_total"};

} // namespace

bool ActualizarContrato(long Apolice_ID, bool Silent, frmApolice* Frm)
{
    return Trap(
        "ActualizarContrato", "ActualizarContrato", false,
        [&] {
            if (!Silent &&
                ui::MsgBox("Deseja actualizar os valores de prémios deste contrato?\n\r\n\rOs prémios serão "
                           "automaticamente calculados com base no fraccionamento da apólice, recibos normais e "
                           "adicionais, e recibos de estorno.",
                           ui::vbQuestion + ui::vbYesNo, "Actualizar Valor de Contrato") == ui::vbNo)
                return false;

            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Apolice_ID, 2);
            // The premiums follow every receipt of the term, in the caller's unit or one of its own. A
            // unit of its own takes the term's lock; a caller's unit took it before its receipt's, as
            // the locks' order has it. Either holds the term's row to the end of the unit: a second
            // recomputation of the term waits for the first's unit to end, then reads the receipts
            // that one added.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "ActualizarContrato");
            if (tx.Owned()) HoldUntilEnd(cn, TermPremiumsLock(Apolice_ID));

            // Instalments a year of the term's payment form.
            long N = 1;
            {
                db::Recordset rs(cn, "SELECT Forma_Pagamento_ID FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE "
                                     "apolice_id=" +
                                         id);
                const Variant forma = rs.EOF() ? Variant::Null() : rs["Forma_Pagamento_ID"].Value();
                if (!forma.IsNull() && core::CLng(forma) != 0) {
                    db::Recordset fr(cn, "SELECT fraccionamento FROM tbClientes_Rarireze_Formas_Pagamento WHERE "
                                         "Forma_Pagamento_ID=" +
                                             FormatSQLValue(forma, 2));
                    if (fr.EOF())
                        N = 0;
                    else if (!fr["fraccionamento"].IsNull())
                        N = core::CLng(fr["fraccionamento"].Value());
                }
            }

            Amounts sums, instalment;
            long Y = 0;
            long D = 0;
            long count = 0;
            {
                db::Recordset rs(cn, "SELECT TOP " + std::to_string(N) +
                                         " premio_simples, premio_comercial, premio_total, data_inicio, data_fim FROM "
                                         "tbClientes_Rarireze_Recibos WHERE (tipo_id = 1 or tipo_id = 2) AND "
                                         "(tipo_premio_id is null OR tipo_premio_id <= 1) AND apolice_id=" +
                                         id + " ORDER BY data_inicio");
                for (; !rs.EOF(); rs.MoveNext()) {
                    const Variant inicio = rs["data_inicio"].Value();
                    const Variant fim = rs["data_fim"].Value();
                    if (count == 0) {
                        if (inicio.IsNull()) {
                            Y = 366;
                        } else {
                            const int year = core::Year(core::CDate(inicio));
                            Y = core::DateDiff("d", core::DateSerial(year, 1, 1), core::DateSerial(year, 12, 31)) + 1;
                        }
                    }
                    const bool dated = !inicio.IsNull() && !fim.IsNull();
                    double days = 0;
                    if (dated) {
                        days = core::CDate(fim).Serial() - core::CDate(inicio).Serial();
                        D = RoundHalfEven(static_cast<double>(D) + days);
                    }
                    for (int k = 0; k < 3; ++k) {
                        const Variant amount = rs[AmountColumns[k]].Value();
                        if (amount.IsNull()) continue;
                        const Currency value = core::CCur(amount);
                        sums.value[k] += value;
                        // A receipt of no more than one instalment period gives the instalment.
                        if (dated && RoundHalfEven(static_cast<double>(Y) / static_cast<double>(N)) >= days)
                            instalment.value[k] = value;
                    }
                    ++count;
                }
            }
            if (Y == 0) Y = 366;

            // No receipt of one period: the premium per day of those read, over one period.
            if (D > 0)
                for (int k = 0; k < 3; ++k)
                    if (instalment.value[k] == Currency())
                        instalment.value[k] = sums.value[k] * Currency(Y) / Currency(N * D);

            // The instalments not yet issued, as long as they fit in the year.
            if (count < N) {
                const long period = RoundHalfEven(static_cast<double>(Y) / static_cast<double>(N));
                for (long i = count; i <= N; ++i) {
                    D += period;
                    if (D <= Y + 1)
                        for (int k = 0; k < 3; ++k)
                            sums.value[k] += instalment.value[k];
                }
            }

            auto addRows = [&](const std::string& sql, int sign) {
                db::Recordset rs(cn, sql);
                for (; !rs.EOF(); rs.MoveNext())
                    for (int k = 0; k < 3; ++k) {
                        const Variant amount = rs[AmountColumns[k]].Value();
                        if (!amount.IsNull()) sums.value[k] += sign > 0 ? core::CCur(amount) : -core::CCur(amount);
                    }
            };
            addRows("SELECT premio_simples, premio_comercial, premio_total FROM tbClientes_Rarireze_Recibos WHERE "
                    "(tipo_id = 1 or tipo_id = 2) AND (tipo_premio_id > 1) AND apolice_id = " +
                        id + " ORDER BY data_inicio",
                    +1);
            addRows("SELECT premio_simples, premio_comercial, premio_total FROM tbClientes_Rarireze_Recibos WHERE "
                    "(tipo_id = 3) AND apolice_id = " +
                        id + " ORDER BY data_emissao",
                    -1);

            const char* const targets[3] = {"premio_simples", "premio", "premio_total"};
            for (int k = 0; k < 3; ++k)
                if (sums.value[k] > Currency())
                    cn.Execute("UPDATE tbClientes_Rarireze SET " + std::string(targets[k]) + " = " +
                               FormatSQLValue(sums.value[k], 2) + " WHERE apolice_id = " + id);
            tx.Commit();

            if (Frm) {
                // The window's own write: its loaded premiums are the new ones.
                if (Apolice_ID == Frm->Apolice_ID) Frm->LoadedTerm.Renew(cn, Apolice_ID, {"premio_simples", "premio", "premio_total"});
                // Showing the new amounts does not mark the policy as changed.
                const bool changed = Frm->Changed();
                ui::TextBox* fields[3] = {&Frm->FXPremio_Simples, &Frm->FXPremio, &Frm->FXPremio_Total};
                for (int k = 0; k < 3; ++k)
                    if (sums.value[k] > Currency())
                        modControls::SetControlValue(*fields[k], sums.value[k], modControls::cftEuro);
                Frm->SetChanged(changed);
            }
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

} // namespace policies::modCode
