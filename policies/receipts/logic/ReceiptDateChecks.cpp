#include "policies/receipts/logic/ReceiptDateChecks.h"

#include <cmath>

namespace policies::receipts {

namespace {

// The calendar day of a date, without its time.
double Day(core::DateTime d) { return std::trunc(d.Serial()); }

constexpr double MaxAgeDays = 60;

} // namespace

std::optional<DateWarning> FirstDateWarning(const ReceiptDates& d, const std::function<core::DateTime()>& serverNow,
                                            int from)
{
    const struct
    {
        DateBox box;
        const core::DateTime* date;
        const char* text;
    } ages[] = {
        {DateBox::Emissao, &d.Emissao, "A data de emissão do recibo parece ser inválida. Verifique a informação."},
        {DateBox::Vencimento, &d.Vencimento,
         "A data de devido do recibo parece ser inválida (tem mais de 60 dias). Verifique a informação."},
        {DateBox::Resolucao, &d.Resolucao,
         "A data de resolução do recibo parece ser inválida (tem mais de 60 dias). Verifique a informação."},
    };
    int check = 0;
    for (const auto& a : ages) {
        if (check >= from && Day(*a.date) + MaxAgeDays < serverNow().Serial())
            return DateWarning{check, a.box, a.text};
        ++check;
    }
    const struct
    {
        bool warns;
        DateBox box;
        const char* text;
    } periods[] = {
        {Day(d.Inicio) < Day(d.TermInicio), DateBox::Inicio,
         "A data de início do recibo não deve ser inferior à data de início do período da apólice. Verifique a "
         "informação."},
        {Day(d.Inicio) > Day(d.TermFim), DateBox::Inicio,
         "A data de início do recibo não deve ser superior à data de termo do período da apólice. Verifique a "
         "informação."},
        {Day(d.Fim) < Day(d.TermInicio), DateBox::Fim,
         "A data fim do recibo não deve ser inferior à data de início do período da apólice. Verifique a informação."},
        {Day(d.Fim) > Day(d.TermFim), DateBox::Fim,
         "A data fim do recibo não deve ser superior à data de termo do período da apólice. Verifique a informação."},
        {Day(d.Fim) < Day(d.Inicio), DateBox::Fim,
         "A data fim do recibo não deve ser inferior à data de início do recibo. Verifique a informação."},
    };
    for (const auto& p : periods) {
        if (check >= from && p.warns) return DateWarning{check, p.box, p.text};
        ++check;
    }
    return std::nullopt;
}

std::string DateWarningPrompt(const DateWarning& warning)
{
    return warning.text + "\n\r\n\rDeseja continuar mesmo assim?";
}

} // namespace policies::receipts
