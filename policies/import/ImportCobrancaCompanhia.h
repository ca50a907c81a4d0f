#pragma once
// A receipt collected directly by the insurer: found, checked against what the books still allow,
// its receivable moved from the client to the insurer that holds it (one movement of its kind), its
// payment rows dropped and the collection recorded with its date and document — all in the call's
// work on the import's frame.
#include "platform/core/DateTime.h"

#include <string>

namespace policies::modImport {

inline constexpr const char* ReciboDevolvido =
    "Cobranças: O Recibo está devolvido/anulado, não é possivel registar pagamentos.";
inline constexpr const char* ReciboLiquidado =
    "Cobranças: O recibo já foi incluído numa liquidação, não é possível alterar o local de cobrança.";
inline constexpr const char* PagamentosNoCorretor = "Cobranças: O recibo tem pagamentos registados no corretor no valor de ";
inline constexpr const char* PagoAoCliente = "Cobranças: Não foi possível registar pagamento através da Seguradora "
                                             "porque o recibo já foi pago ao cliente na mediadora.";

// Answers "" (recorded, or refused with the refusal in WarningResult) or "Erro de processamento".
// Recibo_ID receives the receipt found. Flags 1023 commits the batch at the normal end.
std::string ImportarCobrancaCompanhia(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                                      const std::string& Documento_No, long& Recibo_ID, const std::string& Aux_ID,
                                      long Seguradora_ID, long Flags, std::string& WarningResult);

// The short form: no id, no insurer. Its work is committed when no batch was pending (it would
// otherwise wait for a call that may never come) and joins a pending batch otherwise. Answers the
// refusal text itself, or the error.
std::string InsertCobrancaCompanhia(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                                    const std::string& Documento_No);

} // namespace policies::modImport
