#pragma once
// A receipt settled at the brokerage: the client paid it there (one instalment row and the payment
// legs), or the brokerage paid a refund or indemnity out (the receipt's payout columns and legs).
// A receipt set to be collected through the insurer is moved to the brokerage first. Every
// refusal is decided before anything is written; the writes are the call's work on the frame.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <string>

namespace policies::modImport {

inline constexpr const char* CobrancaValorZero = "Cobranças: Valor de cobraça é zero.";
inline constexpr const char* CobrancaNumeroVazio = "Cobranças: O número de recibo está vazio.";
inline constexpr const char* CobrancaDevolvido =
    "Cobranças: O Recibo está devolvido/anulado, não foi possivel registar o pagamento de: ";
inline constexpr const char* CobrancaLiquidado = "Cobranças: O recibo já foi incluído numa liquidação, não é possível "
                                                 "alterar o local de cobrança para o mediador.";
inline constexpr const char* CobrancaPagoNaSeguradora =
    "Cobranças: O recibo já foi pago na seguradora, não foi possivel registar a cobrança no corretor no valor de: ";
inline constexpr const char* CobrancaPagamentos = "Cobranças: O recibo tem pagamentos registados no valor de ";
inline constexpr const char* CobrancaTentativa = " e a rotina de importação estava a tentar registar um pagamento de ";
inline constexpr const char* CobrancaSuperior = "Cobranças: O valor de pagamento é superior ao premio total.";
inline constexpr const char* CobrancaJaCobrado = "Cobranças: O recibo já foi cobrado no corretor pelo valor de ";
inline constexpr const char* CobrancaPremioDiferente = "Cobranças: O prémio é no valor de ";
// The collection was recorded before, for the same amount: nothing is written again.
inline constexpr const char* CobrancaJaRegistada = "Cobrança já registada";
inline constexpr const char* CobrancaSemPlano = "Não foi possivel registar um plano de pagamentos para o recibo.";

// Answers "" (recorded, or refused with the refusal in WarningResult) or
// "Cobranças: Erro de processamento - " and the description. Recibo_ID receives the receipt found.
// Flags 1023 commits the batch at the normal end.
std::string ImportarCobranca(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                             const std::string& Documento_No, core::Currency Valor, long& Recibo_ID,
                             const std::string& Aux_ID, long Seguradora_ID, long Modo_Pagamento_ID, long Flags,
                             std::string& WarningResult);

// ImportarCobranca without id or source id; a refusal is answered as the result, since the caller
// has no warning text to read it from.
std::string InsertCobranca(const std::string& Recibo_No, core::DateTime Data_Cobranca, const std::string& Documento_No,
                           core::Currency Valor, long Seguradora_ID, long Modo_Pagamento_ID, long Flags);

} // namespace policies::modImport
