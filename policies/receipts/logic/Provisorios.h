#pragma once
// Provisional premium receipts of a term: the series a payment interval gives (count, shares of the
// annual amounts, dates) and its writing, which replaces the term's unpaid provisional receipts.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace policies::modRecibos {

struct ProvisionalReceipt
{
    core::DateTime Emissao, Vencimento, Resolucao, Inicio, Fim;
    core::Currency Premio_Simples, Premio_Comercial, Premio_Total;
    core::Currency Comissao_m, Comissao_c, Comissao_cr, Comissao;
    double Mediacao = 0, Cobranca = 0, Corretagem = 0; // the rates, as read
};

struct AnnualAmounts
{
    core::Currency Premio_Simples, Premio_Comercial, Premio_Total;
    // The product's commission rates (fractions of the commercial premium).
    double Mediacao = 0, Cobranca = 0, Corretagem = 0;
};

// Whether a payment interval in months gives a series: 0 (one payment) to 12 and 24 and above (no
// receipt) do; 13 to 23 do not (nothing between one and two years is defined).
bool IntervalAccepted(long mes_interval);

// The receipts of the series from the term's start: 12 / interval of them (halves to even), each
// covering one interval with interval / 12 of the annual amounts; a single payment (interval 0)
// covers the start to the term's end with the whole amounts. Each start follows from the previous
// one, so a day a shorter month lowered stays lowered.
std::vector<ProvisionalReceipt> ProvisionalSeries(long mes_interval, core::DateTime inicio, core::DateTime termo,
                                                  const AnnualAmounts& annual);

// The term's data the writing needs.
struct ProvisionalTerm
{
    long Apolice_ID = 0;
    long Contacto_ID = 0;
    std::string Username;
    long p_directo = 0;
};

// In one transaction (begun, or joined), under the term's lock: deletes the term's provisional
// receipts on which nothing was paid, with their instalments, and inserts the series, each with one instalment when the
// brokerage collects. The number of paid receipts kept, or nothing after a failure (reported), when
// nothing of it stays.
std::optional<long> WriteProvisionalSeries(const ProvisionalTerm& term, const std::vector<ProvisionalReceipt>& series);

// The product rates of the stored term (0 for a missing product or rate).
AnnualAmounts ProductRates(long Apolice_ID, AnnualAmounts amounts);

} // namespace policies::modRecibos
