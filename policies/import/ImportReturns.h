#pragma once
// A receipt returned to the insurer unpaid: found, refused when its kind or state cannot go back,
// its receivable reversed from what was posted for it, and moved to its returned kind with the
// return's date, reason and author — in the call's work on the import's frame.
#include "platform/core/DateTime.h"
#include "policies/import/ImportInsert.h"

#include <string>

namespace policies::modImport {

inline constexpr const char* DevolucaoLiquidado =
    "Devolução: O recibo já foi incluído numa liquidação, não é possível devolver/anular.";
inline constexpr const char* DevolucaoAntecipado =
    "Devolução: Os recibos antecipados não podem ser devolvidos/anulados à Seguradora.";
inline constexpr const char* DevolucaoProvisorio =
    "Devolução: Os recibos provisórios não podem ser devolvidos/anulados à Seguradora.";
inline constexpr const char* DevolucaoPagamentos = "Devoluções: O recibo tem pagamentos registados no valor de ";
// The receipt was returned before: nothing is written again.
inline constexpr const char* DevolucaoJaRegistada = "Devolução já registada";
inline constexpr const char* DevolucaoCobrado = "Devolução: O recibo já foi cobrado não é possivel devolver à Seguradora.";

// Answers "" (returned, left alone, or refused with the refusal in WarningResult) or
// "Cobranças: Erro de processamento - " and the description. Recibo_ID receives the receipt found.
// Flags 1023 commits the batch at the normal end. contractUpdate recomputes a term's premiums.
std::string ImportarDevolucao(const std::string& Recibo_No, core::DateTime Data_Devolucao,
                              const std::string& Motivo_Devolucao, const std::string& Devolucao_BY, long& Recibo_ID,
                              const std::string& Aux_ID, long Seguradora_ID, long Flags, std::string& WarningResult,
                              const ContractUpdate& contractUpdate);

} // namespace policies::modImport
