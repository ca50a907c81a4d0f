#include "policies/payments/logic/PlanGenerator.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <cstdlib>

namespace policies::payments {

namespace {

constexpr std::int64_t Cent = core::Currency::Scale / 100;

} // namespace

core::Currency RoundCents(core::Currency amount)
{
    const std::int64_t raw = amount.Raw();
    std::int64_t cents = raw / Cent;
    const std::int64_t rest = raw % Cent;
    const std::int64_t twice = 2 * std::llabs(rest);
    if (twice > Cent || (twice == Cent && cents % 2 != 0)) cents += raw < 0 ? -1 : 1;
    return core::Currency::FromRaw(cents * Cent);
}

core::Currency MinimumInstalment(core::Currency liquidar, core::Currency entrada, long instalments)
{
    if (instalments < 1) instalments = 1;
    const std::int64_t base = (liquidar - entrada).Raw();
    // The quotient in ten-thousandths, halves to even, then to cents.
    std::int64_t q = base / instalments;
    const std::int64_t r = base % instalments;
    if (2 * std::llabs(r) > instalments || (2 * std::llabs(r) == instalments && q % 2 != 0)) q += base < 0 ? -1 : 1;
    return RoundCents(core::Currency::FromRaw(q));
}

core::DateTime NextMonthlyDate(core::DateTime previous, bool first)
{
    core::CivilDateTime c = core::ToCivil(previous);
    if (!first) {
        if (++c.month > 12) {
            c.month = 1;
            ++c.year;
        }
    }
    while (c.day > 1 && !core::IsValidCivilDate(c.year, c.month, c.day))
        --c.day;
    c.hour = c.minute = c.second = 0;
    return core::FromCivil(c);
}

std::vector<PlanRow> GeneratePlan(const PlanInput& input)
{
    std::vector<PlanRow> rows;
    const core::Currency zero;
    const core::Currency entrada = RoundCents(input.entrada);
    if (entrada > zero) rows.push_back({NextMonthlyDate(input.start, true), entrada, true});
    const long n = input.instalments < 1 ? 1 : input.instalments;
    const core::Currency base = RoundCents(input.liquidar) - entrada;
    core::Currency value = MinimumInstalment(base, zero, n);
    const core::Currency minimum = RoundCents(input.prestacaoMin);
    if (value < minimum) value = minimum;
    // A row is at least a cent, so that a small amount is not spread over rows of nothing.
    if (value < core::Currency::FromRaw(Cent)) value = core::Currency::FromRaw(Cent);
    core::Currency rest = base;
    core::DateTime date = input.start;
    for (long i = 1; i <= n && rest > zero; ++i) {
        const core::Currency row = i == n || rest - value <= zero ? rest : value;
        rest -= row;
        date = NextMonthlyDate(date, i == 1);
        rows.push_back({date, row, false});
    }
    return rows;
}

bool RegeneratePlan(db::Connection& cn, long reciboId, core::Currency liquidar)
{
    using core::Variant;
    using modData::FormatSQLValue;
    const auto missing = [](const Variant& v) { return v.IsNull() || v.IsEmpty(); };
    const std::string id = FormatSQLValue(Variant(reciboId), 2);
    PlanInput input;
    input.liquidar = RoundCents(liquidar);
    input.start = core::NoDate;
    Variant modo, contacto;
    long stored = 0;
    {
        db::Recordset rs(cn, "SELECT pp_num, pp_entrada, pp_data_inicio, pp_modo_pag, contacto_id FROM "
                             "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                 id);
        if (rs.EOF()) return true;
        if (!missing(rs["pp_num"].Value())) stored = core::CLng(rs["pp_num"].Value());
        if (!missing(rs["pp_entrada"].Value())) input.entrada = RoundCents(core::CCur(rs["pp_entrada"].Value()));
        if (!missing(rs["pp_data_inicio"].Value())) input.start = core::CDate(rs["pp_data_inicio"].Value());
        modo = rs["pp_modo_pag"].Value();
        contacto = rs["contacto_id"].Value();
    }
    {
        db::Recordset rs(
            cn, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id +
                    " AND ISNULL(pago, 0) <> 0");
        if (!rs.EOF()) return false;
    }
    long rows = 0;
    {
        // The rows as they stand give what the receipt does not store: their client, mode and first date.
        db::Recordset rs(cn, "SELECT contacto_id, modo_pag_id, data FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                             "recibo_id = " +
                                 id + " ORDER BY data, p_pagamento_id");
        for (; !rs.EOF(); rs.MoveNext(), ++rows) {
            if (rows > 0) continue;
            if (!missing(rs["contacto_id"].Value())) contacto = rs["contacto_id"].Value();
            if (missing(modo)) modo = rs["modo_pag_id"].Value();
            if (input.start == core::NoDate && !missing(rs["data"].Value()))
                input.start = core::CDate(rs["data"].Value());
        }
    }
    if (!(input.entrada < input.liquidar)) input.entrada = core::Currency();
    if (stored < 1 || stored > 12) stored = rows - (input.entrada > core::Currency() ? 1 : 0);
    input.instalments = stored < 1 ? 1 : stored > 12 ? 12 : stored;
    input.prestacaoMin = MinimumInstalment(input.liquidar, input.entrada, input.instalments);

    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id);
    const std::string mode = missing(modo) ? std::string("null") : FormatSQLValue(modo, 2);
    for (const PlanRow& row : GeneratePlan(input))
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, modo_pag_id, "
                   "valor, pago) VALUES ( " +
                   id + ", " + FormatSQLValue(contacto, 2) + ", " + FormatSQLValue(Variant(row.date), 1) + ", " + mode +
                   ", " + FormatSQLValue(Variant(row.valor), 2) + ", 0)");
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = " + FormatSQLValue(Variant(input.liquidar), 2) +
               ", pp_entrada = " + FormatSQLValue(Variant(input.entrada), 2) +
               ", pp_num = " + FormatSQLValue(Variant(input.instalments), 2) +
               ", pp_prestacao_min = " + FormatSQLValue(Variant(input.prestacaoMin), 2) + " WHERE recibo_id = " + id);
    return true;
}

} // namespace policies::payments
