#pragma once
// Finding the receipt a return or collection names: by the source's own id, by the caller's id, or
// by its converted number (within an insurer when one is given).
#include <string>

namespace policies::modImport {

class ImportFrame;

inline constexpr const char* ReciboNaoExiste = "Cobranças: O recibo não existe na base de dados.";
inline constexpr const char* ReciboEmVariasSeguradoras =
    "Cobranças: O número de recibo existe em mais do que uma seguradora; indique a seguradora.";

// Sets Recibo_ID to the receipt found, or refuses through the frame: a non-empty Aux_ID decides
// alone (one that matches nothing is not sought by number); without one, a Recibo_ID no receipt has
// or a number no receipt has is refused as not found, and without an insurer a number held by
// receipts of several insurers is refused as ambiguous. Among receipts of one number the lowest
// kind wins (a premium before its refund). Each lookup is probed first.
void FindReceipt(ImportFrame& frame, const std::string& Recibo_No, long& Recibo_ID, const std::string& Aux_ID,
                 long Seguradora_ID);

} // namespace policies::modImport
