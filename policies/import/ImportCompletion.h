#pragma once
// The last stretch of Importar, after the insert or the update path: the warnings about a receipt
// that needs attention, the return or collection the record carries (in the import's own work),
// and the collection notices queued once each under their own number.
#include "policies/import/ImportInsert.h"

namespace policies::modImport {

inline constexpr const char* AvisoResolucaoProxima = "Data de resolução inferior a 5 dias.";
inline constexpr const char* AvisoResolucaoPassada = "Data de resolução já foi ultrapassada.";
inline constexpr const char* AvisoPeriodo = "O período do recibo não coincide com a apólice.";
inline constexpr const char* AvisoForaDeVigor = "A apólice / anuidade já não está em vigor.";
inline constexpr const char* AvisoTotalInvalido = "O valor do prémio total é inválido.";
inline constexpr const char* AvisoSimplesNulo = "O valor do prémio simples é nulo (zero).";
inline constexpr const char* AvisoComercialNulo = "O valor do prémio comercial é nulo (zero).";
inline constexpr const char* AvisoComercialSuperior = "O valor do prémio comercial é superior ao prémio total.";

// found: the matching found the receipt stored (the update path ran). Warnings go to the frame;
// a failed sub-import or notice ends the import through the frame's error exit.
void Completar(ImportFrame& frame, ReciboData& Rcb, bool found, const ContractUpdate& contractUpdate);

} // namespace policies::modImport
