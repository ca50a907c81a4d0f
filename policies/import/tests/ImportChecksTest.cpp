// The checks of an incoming receipt on values: each record in, the record out, the refusal and
// the warnings.
#include "policies/import/ImportChecks.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace policies::modImport;
using core::Currency;
using core::DateSerial;

namespace {

Currency C(double v) { return Currency::FromDouble(v); }

// A premium receipt that passes every check.
ReciboData Premium()
{
    ReciboData r;
    r.Tipo = zbReciboPremio;
    r.Data_Vencimento = DateSerial(2025, 3, 1);
    r.Data_Resolucao = DateSerial(2025, 3, 31);
    r.Data_Inicio = DateSerial(2025, 3, 1);
    r.Data_Fim = DateSerial(2026, 2, 28);
    r.Premio_Simples = C(100);
    r.Premio_comercial = C(120);
    r.Premio_total = C(130);
    r.Comissao = C(12);
    return r;
}

struct Outcome
{
    std::string refusal;
    std::vector<std::string> warnings;
};

Outcome Check(ReciboData& r, const ImportOptions& o = {}, bool both = false)
{
    Outcome out;
    out.refusal = VerificacoesIniciais(r, o, [&](const std::string& w) { out.warnings.push_back(w); });
    if (both && out.refusal.empty()) out.refusal = VerificacoesFinais(r);
    return out;
}

TEST(ImportChecks, RefusalsOfTheFirstBlock)
{
    const struct
    {
        const char* what;
        std::function<void(ReciboData&, ImportOptions&)> change;
        const char* refusal;
    } cases[] = {
        {"simple", [](ReciboData& r, ImportOptions&) { r.Premio_Simples = C(-1); },
         "O prémio simples não pode ser negativo ou igual a zero."},
        {"commercial before total", [](ReciboData& r, ImportOptions&) { r.Premio_comercial = C(-1), r.Premio_total = C(-1); },
         "O prémio comercial não pode ser negativo ou igual a zero."},
        {"total", [](ReciboData& r, ImportOptions&) { r.Premio_total = C(-0.01); },
         "O prémio total não pode ser negativo ou igual a zero."},
        {"mediation", [](ReciboData& r, ImportOptions&) { r.Comissao_M = C(-2); },
         "O comissão de mediação não pode ser negativa ou igual a zero."},
        {"collection", [](ReciboData& r, ImportOptions&) { r.Comissao_C = C(-2); },
         "O comissão de cobrança não pode ser negativa ou igual a zero."},
        {"brokerage", [](ReciboData& r, ImportOptions&) { r.Comissao_CR = C(-2); },
         "O comissão de corretagem não pode ser negativa ou igual a zero."},
        {"commission", [](ReciboData& r, ImportOptions&) { r.Comissao = C(-2); },
         "O comissão total não pode ser negativa ou igual a zero."},
        {"zero commissions pass", [](ReciboData& r, ImportOptions&) { r.Comissao_M = r.Comissao_C = C(0); }, ""},
        {"no dates", [](ReciboData& r, ImportOptions&) { r.Data_Vencimento = DateSerial(1900, 1, 1), r.Data_Resolucao = {}; },
         "Não foi definida uma Data de Vencimento ou Data de Resolução."},
        {"no period start", [](ReciboData& r, ImportOptions&) { r.Data_Inicio = {}; },
         "Não foi definida uma data Inicio de Periodo."},
        {"no period end", [](ReciboData& r, ImportOptions&) { r.Tipo_Premio_ID = 1, r.Data_Fim = DateSerial(1900, 1, 1); },
         "Não foi definida uma data Fim de Periodo."},
        {"start after end", [](ReciboData& r, ImportOptions&) { r.Data_Fim = DateSerial(2025, 2, 28); },
         "A data de inicio do periodo do recibo não pode ser superior à data de fim de periodo."},
        {"equal period dates", [](ReciboData& r, ImportOptions&) { r.Data_Fim = r.Data_Inicio; }, ""},
        {"period guessed later", [](ReciboData& r, ImportOptions& o) { r.Data_Inicio = r.Data_Fim = {}, o.AllowAdivinhaDatasPeriodo = true; }, ""},
        {"refund without due date", [](ReciboData& r, ImportOptions&) { r.Tipo = zbReciboEstorno, r.Data_Vencimento = r.Data_Resolucao = {}; }, ""},
        {"claim without dates", [](ReciboData& r, ImportOptions&) { r.Tipo = zbReciboIndeminizacao, r.Data_Vencimento = r.Data_Resolucao = r.Data_Inicio = r.Data_Fim = {}; }, ""},
        {"reimbursement without dates", [](ReciboData& r, ImportOptions&) { r.Tipo = zbReciboReembolso, r.Data_Vencimento = r.Data_Resolucao = r.Data_Inicio = r.Data_Fim = {}; }, ""},
        {"total 0 with the others given", [](ReciboData& r, ImportOptions&) { r.Premio_total = {}; },
         "Não existe valor para o Prémio Total na origem."},
        {"bonus as large as the total", [](ReciboData& r, ImportOptions&) { r.Premio_total = C(100), r.Premio_Total_Bonus = C(100); },
         "Não existe valor para o Prémio Total na origem."},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium();
        ImportOptions o;
        c.change(r, o);
        EXPECT_EQ(Check(r, o).refusal, c.refusal) << c.what;
    }
}

TEST(ImportChecks, KindFromTheSignOfTheTotal)
{
    ImportOptions o;
    o.TipoBasedOnSignal = true;
    ReciboData r = Premium();
    r.Tipo = 0;
    r.Premio_Simples = C(-100), r.Premio_comercial = C(-120), r.Premio_total = C(-120);
    r.Comissao_M = C(-5), r.Comissao_C = C(-1), r.Comissao_CR = C(-2), r.Comissao = C(-8);
    EXPECT_EQ(Check(r, o).refusal, "");
    EXPECT_EQ(r.Tipo, zbReciboEstorno);
    EXPECT_EQ(r.Premio_total, C(120));
    for (Currency v : {r.Premio_Simples, r.Premio_comercial, r.Comissao_M, r.Comissao_C, r.Comissao_CR, r.Comissao})
        EXPECT_GT(v, Currency());

    r = Premium();
    r.Tipo = 0, r.Premio_total = {};
    EXPECT_EQ(Check(r, o).refusal, "Não existe valor para o Prémio Total na origem.");
    EXPECT_EQ(r.Tipo, zbReciboPremio);

    r = Premium();
    r.Tipo = zbReciboEstorno, r.Comissao_M = C(-5);
    EXPECT_EQ(Check(r, o).refusal, "");
    EXPECT_EQ(r.Comissao_M, C(-5)) << "a given kind keeps its negatives";
}

TEST(ImportChecks, DueAndResolutionDates)
{
    const auto d = [](int m, int day) { return DateSerial(2025, m, day); };
    const struct
    {
        core::DateTime vencimento, resolucao;
        bool trinta;
        core::DateTime outVencimento, outResolucao;
    } cases[] = {
        {d(3, 1), d(3, 20), false, d(3, 1), d(3, 20)},
        {d(3, 1), {}, false, d(3, 1), d(3, 1)},
        {d(3, 1), {}, true, d(3, 1), d(3, 31)},
        {{}, d(3, 31), false, d(3, 31), d(3, 31)},
        {{}, d(3, 31), true, d(3, 1), d(3, 31)},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium();
        r.Data_Vencimento = c.vencimento, r.Data_Resolucao = c.resolucao;
        ImportOptions o;
        o.AutoVencimento30Dias = c.trinta;
        ASSERT_EQ(Check(r, o).refusal, "");
        EXPECT_EQ(r.Data_Vencimento, c.outVencimento) << c.vencimento.Serial() << " " << c.trinta;
        EXPECT_EQ(r.Data_Resolucao, c.outResolucao) << c.resolucao.Serial() << " " << c.trinta;
    }
    ReciboData r = Premium();
    r.Tipo_Premio_ID = 2, r.Data_Fim = {};
    ASSERT_EQ(Check(r).refusal, "");
    EXPECT_EQ(r.Data_Fim, r.Data_Inicio);
}

TEST(ImportChecks, PremiumsAndCommissions)
{
    const struct
    {
        const char* what;
        std::function<void(ReciboData&)> change;
        std::function<void(const ReciboData&)> check;
        std::vector<std::string> warnings;
    } cases[] = {
        {"bonus above the premium", [](ReciboData& r) { r.Tipo = zbReciboIndeminizacao, r.Premio_Simples_Bonus = C(150); },
         [](const ReciboData& r) { EXPECT_EQ(r.Premio_Simples, Currency()); EXPECT_EQ(r.Premio_Simples_Bonus, C(150)); }, {}},
        {"bonuses and surcharge", [](ReciboData& r) { r.Premio_Comercial_Bonus = C(10), r.Premio_Comercial_Bonus2 = C(5), r.Premio_Comercial_Agravamento = C(2.5); },
         [](const ReciboData& r) { EXPECT_EQ(r.Premio_comercial, C(120 - 10 - 5 + 2.5)); }, {}},
        {"commercial from simple", [](ReciboData& r) { r.Premio_comercial = {}; },
         [](const ReciboData& r) { EXPECT_EQ(r.Premio_comercial, C(120)); }, {}},
        {"simple from commercial", [](ReciboData& r) { r.Premio_Simples = {}; },
         [](const ReciboData& r) { EXPECT_EQ(r.Premio_Simples, C(100)); }, {}},
        {"both premiums 0", [](ReciboData& r) { r.Premio_Simples = r.Premio_comercial = {}; },
         [](const ReciboData&) {}, {"O prémio comercial e o prémio simples são iguais a ZERO."}},
        {"total commission from its parts", [](ReciboData& r) { r.Comissao = {}, r.Comissao_M = C(1.005), r.Comissao_C = C(2.015), r.Comissao_CR = C(0.125); },
         [](const ReciboData& r) { EXPECT_EQ(r.Comissao, C(1.00 + 2.02 + 0.12)); EXPECT_EQ(r.Comissao_C, C(2.02)); }, {}},
        {"total commission from its percentage", [](ReciboData& r) { r.Comissao = {}, r.Comissao_Perc = 10, r.Premio_comercial = C(200); },
         [](const ReciboData& r) { EXPECT_EQ(r.Comissao, C(20)); }, {}},
        {"no commission", [](ReciboData& r) { r.Comissao = {}; },
         [](const ReciboData& r) { EXPECT_EQ(r.Comissao, Currency()); }, {"Na origem não existe valor para a comissão."}},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium();
        c.change(r);
        const Outcome out = Check(r);
        EXPECT_EQ(out.refusal, "") << c.what;
        EXPECT_EQ(out.warnings, c.warnings) << c.what;
        c.check(r);
    }
}

TEST(ImportChecks, PercentagesAndTheSecondBlock)
{
    const struct
    {
        double in;
        double out;
        const char* refusal;
    } cases[] = {
        {0, SemPercentagem, ""},
        {12.5, 0.125, ""},
        {100, 1, ""},
        {100.5, 100.5, "O valor da percentagem de Comissão de Mediação é inválido, tem estar dentro do intervalo de [0 a 1]."},
        {-3, -3, "O valor da percentagem de Comissão de Mediação é inválido, tem estar dentro do intervalo de [0 a 1]."},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium();
        r.Comissao_m_Perc = c.in;
        EXPECT_EQ(Check(r, {}, true).refusal, c.refusal) << c.in;
        EXPECT_DOUBLE_EQ(r.Comissao_m_Perc, c.out) << c.in;
    }
    ReciboData r = Premium();
    r.Comissao_Perc = 101;
    EXPECT_EQ(Check(r, {}, true).refusal,
              "O valor da percentagem de Comissão Total é inválido, tem estar dentro do intervalo de [0 a 1].");

    // The premiums to the cent (commercial from 100.005 × 1.2 = 120.006), the settlement mark.
    r = Premium();
    r.Premio_Simples = C(100.005), r.Premio_comercial = {}, r.Premio_total = C(1234567.885);
    r.PContas = 0, r.Data_Liquidacao = DateSerial(1900, 1, 1);
    ASSERT_EQ(Check(r, {}, true).refusal, "");
    EXPECT_EQ(r.Premio_Simples, C(100.00));
    EXPECT_EQ(r.Premio_comercial, C(120.01));
    EXPECT_EQ(r.Premio_total, C(1234567.88));
    EXPECT_EQ(r.PContas, 0);
    r.Data_Liquidacao = DateSerial(2025, 4, 2);
    ASSERT_EQ(VerificacoesFinais(r), "");
    EXPECT_EQ(r.PContas, 1);
}

} // namespace
