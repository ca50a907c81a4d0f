#include "policies/import/ImportChecks.h"

#include <cmath>
#include <cstdlib>

namespace policies::modImport {

using core::Currency;

namespace {

const Currency Factor12 = Currency::FromRaw(12000); // 1.2

struct Amount
{
    Currency ReciboData::*field;
    const char* message;
};

// The signs, in the order they are tested.
const Amount Signs[] = {
    {&ReciboData::Premio_Simples, "O prémio simples não pode ser negativo ou igual a zero."},
    {&ReciboData::Premio_comercial, "O prémio comercial não pode ser negativo ou igual a zero."},
    {&ReciboData::Premio_total, "O prémio total não pode ser negativo ou igual a zero."},
    {&ReciboData::Comissao_M, "O comissão de mediação não pode ser negativa ou igual a zero."},
    {&ReciboData::Comissao_C, "O comissão de cobrança não pode ser negativa ou igual a zero."},
    {&ReciboData::Comissao_CR, "O comissão de corretagem não pode ser negativa ou igual a zero."},
    {&ReciboData::Comissao, "O comissão total não pode ser negativa ou igual a zero."},
};

struct Percentage
{
    double ReciboData::*field;
    const char* message;
};

const Percentage Percentages[] = {
    {&ReciboData::Comissao_m_Perc,
     "O valor da percentagem de Comissão de Mediação é inválido, tem estar dentro do intervalo de [0 a 1]."},
    {&ReciboData::Comissao_c_Perc,
     "O valor da percentagem de Comissão de Cobrança é inválido, tem estar dentro do intervalo de [0 a 1]."},
    {&ReciboData::Comissao_cr_Perc,
     "O valor da percentagem de Comissão de Corretagem é inválido, tem estar dentro do intervalo de [0 a 1]."},
    {&ReciboData::Comissao_Perc,
     "O valor da percentagem de Comissão Total é inválido, tem estar dentro do intervalo de [0 a 1]."},
};

// A premium with its two discounts and its surcharge.
struct Premium
{
    Currency ReciboData::*premium;
    Currency ReciboData::*bonus;
    Currency ReciboData::*bonus2;
    Currency ReciboData::*agravamento;
};

const Premium Premiums[] = {
    {&ReciboData::Premio_Simples, &ReciboData::Premio_Simples_Bonus, &ReciboData::Premio_Simples_Bonus2,
     &ReciboData::Premio_Simples_Agravamento},
    {&ReciboData::Premio_comercial, &ReciboData::Premio_Comercial_Bonus, &ReciboData::Premio_Comercial_Bonus2,
     &ReciboData::Premio_Comercial_Agravamento},
    {&ReciboData::Premio_total, &ReciboData::Premio_Total_Bonus, &ReciboData::Premio_Total_Bonus2,
     &ReciboData::Premio_Total_Agravamento},
};

void Deduct(Currency& premium, Currency bonus)
{
    if (bonus == Currency()) return;
    premium = premium > bonus ? premium - bonus : Currency();
}

bool PremiumOrRefund(const ReciboData& r) { return r.Tipo == zbReciboPremio || r.Tipo == zbReciboEstorno; }

} // namespace

bool DataEmFalta(core::DateTime date) { return static_cast<float>(date.Serial()) < 10.0f; }

Currency Arredondar(Currency amount)
{
    const std::int64_t raw = amount.Raw();
    std::int64_t units = raw / 100;
    const std::int64_t rest = raw % 100;
    if (std::llabs(rest) > 50 || (std::llabs(rest) == 50 && units % 2 != 0)) units += raw < 0 ? -1 : 1;
    return Currency::FromRaw(units * 100);
}

std::string VerificacoesIniciais(ReciboData& r, const ImportOptions& options, const Warning& warn)
{
    // 1. Signs, or the kind from the sign of the total.
    if (!options.TipoBasedOnSignal) {
        for (const Amount& a : Signs)
            if (r.*a.field < Currency()) return a.message;
    } else if (r.Tipo == 0) {
        r.Tipo = r.Premio_total < Currency() ? zbReciboEstorno : zbReciboPremio;
        for (const Amount& a : Signs)
            if (r.*a.field < Currency()) r.*a.field = -(r.*a.field);
    }

    // 2. A percentage sent as 0 was not given.
    for (const Percentage& p : Percentages)
        if (r.*p.field == 0) r.*p.field = SemPercentagem;

    // 3. Due and resolution dates of a premium receipt.
    if (r.Tipo == zbReciboPremio) {
        const bool vencimento = !DataEmFalta(r.Data_Vencimento);
        const bool resolucao = !DataEmFalta(r.Data_Resolucao);
        const double gap = options.AutoVencimento30Dias ? 30 : 0;
        if (vencimento && !resolucao) {
            r.Data_Resolucao = core::DateTime(r.Data_Vencimento.Serial() + gap);
        } else if (!vencimento && resolucao) {
            r.Data_Vencimento = core::DateTime(r.Data_Resolucao.Serial() - gap);
        } else if (!vencimento && !resolucao) {
            return "Não foi definida uma Data de Vencimento ou Data de Resolução.";
        }
    }

    // 4. The period of a premium or refund receipt, unless it may be guessed later.
    if (PremiumOrRefund(r) && !options.AllowAdivinhaDatasPeriodo) {
        if (r.Data_Inicio.Serial() == 0) return "Não foi definida uma data Inicio de Periodo.";
        if (DataEmFalta(r.Data_Fim)) {
            if (r.Tipo_Premio_ID >= 2)
                r.Data_Fim = r.Data_Inicio;
            else
                return "Não foi definida uma data Fim de Periodo.";
        }
        if (r.Data_Inicio > r.Data_Fim)
            return "A data de inicio do periodo do recibo não pode ser superior à data de fim de periodo.";
    }

    // 5. Discounts and surcharge of each premium.
    for (const Premium& p : Premiums) {
        Deduct(r.*p.premium, r.*p.bonus);
        Deduct(r.*p.premium, r.*p.bonus2);
        if (r.*p.agravamento != Currency()) r.*p.premium += r.*p.agravamento;
    }

    // 6. The simple and commercial premiums from each other.
    if (PremiumOrRefund(r)) {
        if (r.Premio_comercial == Currency() && r.Premio_Simples != Currency())
            r.Premio_comercial = r.Premio_Simples * Factor12;
        else if (r.Premio_Simples == Currency() && r.Premio_comercial != Currency())
            r.Premio_Simples = r.Premio_comercial / Factor12;
        else if (r.Premio_Simples == Currency() && r.Premio_comercial == Currency())
            warn("O prémio comercial e o prémio simples são iguais a ZERO.");
    }

    // 7. The total premium.
    if (r.Premio_total == Currency()) return "Não existe valor para o Prémio Total na origem.";

    // 8. The total commission, from its parts or from its percentage (a percent until step 10).
    if (PremiumOrRefund(r) && r.Comissao == Currency()) {
        if (r.Comissao_C != Currency() || r.Comissao_CR != Currency() || r.Comissao_M != Currency()) {
            r.Comissao = Arredondar(r.Comissao_C) + Arredondar(r.Comissao_CR) + Arredondar(r.Comissao_M);
        } else if (r.Comissao_Perc != SemPercentagem) {
            r.Comissao = (r.Premio_comercial * Currency::FromDouble(r.Comissao_Perc)) / Currency(100);
        } else {
            warn("Na origem não existe valor para a comissão.");
        }
    }

    // 9. The commissions to the cent.
    r.Comissao_C = Arredondar(r.Comissao_C);
    r.Comissao_CR = Arredondar(r.Comissao_CR);
    r.Comissao_M = Arredondar(r.Comissao_M);
    r.Comissao = Arredondar(r.Comissao);
    return {};
}

std::string VerificacoesFinais(ReciboData& r)
{
    // 10. Percentages from percent to fractions.
    for (const Percentage& p : Percentages) {
        double& value = r.*p.field;
        if (value == SemPercentagem) continue;
        if (value < 0 || value > 100) return p.message;
        value /= 100;
    }

    // 11. The premiums to the cent.
    r.Premio_Simples = Arredondar(r.Premio_Simples);
    r.Premio_comercial = Arredondar(r.Premio_comercial);
    r.Premio_total = Arredondar(r.Premio_total);

    // 12. The settlement mark.
    const double liquidacao = std::floor(r.Data_Liquidacao.Serial());
    if (liquidacao != 0 && liquidacao != core::NoDate.Serial()) r.PContas = 1;
    return {};
}

} // namespace policies::modImport
