// Provisional premium receipts: the series by payment interval, and the replacement of the unpaid
// ones in one transaction.
#include "ReceiptFixture.h"

#include "platform/core/Format.h"
#include "policies/receipts/logic/Provisorios.h"

using namespace receiptstest;
using namespace policies::modRecibos;
using core::Currency;

namespace {

std::string DayText(core::DateTime d) { return core::Format(core::Variant(d), "dd-mm-yyyy"); }

AnnualAmounts Hundred()
{
    AnnualAmounts a;
    a.Premio_Simples = a.Premio_Comercial = a.Premio_Total = Eur(10000);
    a.Mediacao = 0.1;
    a.Cobranca = 0.02;
    return a;
}

TEST(ProvisionalSeries, CountAndShareByInterval)
{
    const struct
    {
        long interval;
        std::size_t count;
        long long shareRaw; // of 100.00, in ten-thousandths
        const char* lastEnd;
    } cases[] = {
        {0, 1, 1000000, "31-12-2025"},  {1, 12, 83333, "31-12-2025"}, {3, 4, 250000, "31-12-2025"},
        {5, 2, 416667, "31-10-2025"},   {8, 2, 666667, "31-04-2027"}, {12, 1, 1000000, "31-12-2025"},
        {24, 0, 0, ""},                 {-1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const auto series = ProvisionalSeries(c.interval, D(2025, 1, 1), D(2025, 12, 31), Hundred());
        ASSERT_EQ(series.size(), c.count) << c.interval;
        if (series.empty()) continue;
        for (const auto& r : series) {
            EXPECT_EQ(r.Premio_Total.Raw(), c.shareRaw) << c.interval;
            EXPECT_EQ(r.Comissao_m, Currency::FromDouble(r.Premio_Comercial.ToDouble() * 0.1)) << c.interval;
            EXPECT_EQ(r.Comissao, r.Comissao_m + r.Comissao_c + r.Comissao_cr) << c.interval;
        }
        EXPECT_EQ(DayText(series.front().Inicio), "01-01-2025");
        EXPECT_EQ(DayText(series.front().Emissao), "17-12-2024");
        EXPECT_EQ(DayText(series.front().Resolucao), "31-01-2025");
        if (c.interval != 8) {
            EXPECT_EQ(DayText(series.back().Fim), c.lastEnd) << c.interval;
        }
    }
    // Eight months twice: 01-01 to 31-08, then 01-09 to 30-04 of the next year.
    const auto eight = ProvisionalSeries(8, D(2025, 1, 1), D(2025, 12, 31), Hundred());
    EXPECT_EQ(DayText(eight[1].Inicio) + " " + DayText(eight[1].Fim), "01-09-2025 30-04-2026");
    for (long refused : {13, 18, 23}) {
        EXPECT_FALSE(IntervalAccepted(refused));
        EXPECT_TRUE(ProvisionalSeries(refused, D(2025, 1, 1), D(2025, 12, 31), Hundred()).empty());
    }
    for (long accepted : {0, 1, 12, 24, 36}) EXPECT_TRUE(IntervalAccepted(accepted));
}

TEST(ProvisionalSeries, MonthlyFromTheLastOfJanuaryKeepsTheLoweredDay)
{
    const auto series = ProvisionalSeries(1, D(2025, 1, 31), D(2026, 1, 30), Hundred());
    std::string starts;
    for (std::size_t i = 0; i < 4; ++i) starts += DayText(series[i].Inicio) + "/" + DayText(series[i].Fim) + " ";
    EXPECT_EQ(starts, "31-01-2025/27-02-2025 28-02-2025/27-03-2025 28-03-2025/27-04-2025 28-04-2025/27-05-2025 ");
    const auto leap = ProvisionalSeries(1, D(2024, 1, 31), D(2025, 1, 30), Hundred());
    EXPECT_EQ(DayText(leap[1].Inicio), "29-02-2024");
    EXPECT_EQ(DayText(leap[2].Inicio), "29-03-2024");
}

class Provisorios : public ReceiptFixture
{
protected:
    long Provisional(const std::string& pago)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, "
                                         "data_inicio) VALUES (" +
                                         S(term) + ", 4, 'Recibo Provisório', '2025-01-01')");
        if (!pago.empty())
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                              S(id) + ", 25, " + pago + ")");
        return id;
    }
    ProvisionalTerm Term(long p_directo = 0)
    {
        return {term, client, "ana", p_directo};
    }
};

TEST_F(Provisorios, PaidReceiptsStayAndTheNewSeriesIsWrittenWhole)
{
    const long none = Provisional("");
    const long unpaid = Provisional("0");
    const long paid = Provisional("10");
    const long other = StoredReceipt("tipo_id, premio_total", "1, 100");
    const auto series = ProvisionalSeries(3, D(2025, 1, 1), D(2025, 12, 31), Hundred());
    const std::optional<long> kept = WriteProvisionalSeries(Term(), series);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, 1);
    for (long gone : {none, unpaid})
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(gone)), 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id IN (" + S(paid) + ", " + S(other) + ")"), 2);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4"), 5);
    EXPECT_EQ(Text("SELECT MIN(premio_total) FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4 AND recibo_id > " +
                   S(other)),
              "25");
    EXPECT_EQ(Text("SELECT MIN(comissao_m_perc) FROM tbClientes_Rarireze_Recibos WHERE recibo_id > " + S(other)), "0,1");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos r JOIN tbClientes_Rarireze_Recibos c ON "
                    "c.recibo_id = r.recibo_id WHERE c.recibo_id > " +
                    S(other) + " AND r.modo_pag_id = 1 AND r.valor = 25"),
              4);
    // The insurer collects: no instalments.
    ASSERT_TRUE(WriteProvisionalSeries(Term(1), series));
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), 1);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4 AND p_directo = 1"), 4);
}

// The receipts a regeneration removes leave nothing pointing at them: their guide line is free to
// match the next receipt of that number, and their mailing lines go. The new ones have their plan.
TEST_F(Provisorios, RegenerationLeavesNothingPointingAtTheRemovedReceipts)
{
    const long gone = Provisional("0");
    const long instalment = core::CLng(component.Scalar(
        "SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(gone)));
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    const long line = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" +
                                       S(guia) + ", 'P-7', " + S(gone) + ")");
    component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (1, " + S(gone) + ")");
    component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (2, " + S(instalment) + ")");

    ASSERT_TRUE(WriteProvisionalSeries(Term(), ProvisionalSeries(6, D(2025, 1, 1), D(2025, 12, 31), Hundred())));
    EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(line)), "Null");
    EXPECT_EQ(Count("FROM tbMailling_Details"), 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(gone)), 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4 AND pp_num = 1 AND pp_valor = 50 AND "
                    "pp_prestacao_min = 50 AND pp_modo_pag = 1 AND pp_data_inicio = data_inicio"),
              2);

    ReceiptValues v = NewPremium();
    v.Recibo_No = "P-7";
    const policies::modRecibos::WriteResult r = Write(ReceiptKind::Premio, v);
    ASSERT_TRUE(r.Saved);
    EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(line)), S(r.Recibo_ID));
}

TEST_F(Provisorios, AFailureAtAnyWriteKeepsTheFormerReceipts)
{
    Provisional("");
    Provisional("0");
    const auto series = ProvisionalSeries(6, D(2025, 1, 1), D(2025, 12, 31), Hundred());
    const std::string before = Books();
    // Two receipts removed (five writes each), then two written (three each).
    for (int at = 1; at <= 16; ++at) {
        faults.Arm(at);
        EXPECT_FALSE(WriteProvisionalSeries(Term(), series)) << at;
        faults.Arm(0);
        EXPECT_EQ(Books(), before) << at;
    }
    EXPECT_TRUE(WriteProvisionalSeries(Term(), series));
    EXPECT_NE(Books(), before);
}

} // namespace
