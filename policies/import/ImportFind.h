#pragma once
// Finding the receipt a return or collection names: by the source's own id, by the caller's id, or
// by its converted number (within an insurer when one is given).
#include "platform/core/Currency.h"

#include <string>

namespace policies::modImport {

class ImportFrame;

inline constexpr const char* ReciboNaoExiste = "Cobranças: O recibo não existe na base de dados.";
inline constexpr const char* ReciboEmVariasSeguradoras =
    "Cobranças: O número de recibo existe em mais do que uma seguradora; indique a seguradora.";

// Sets Recibo_ID to the receipt found, or refuses through the frame: a non-empty Aux_ID that matches
// a receipt replaces the caller's Recibo_ID; otherwise a Recibo_ID no receipt has, or a number no
// receipt has, is refused as not found, and without an insurer a number held by receipts of several
// insurers is refused as ambiguous. Among receipts of one number the lowest kind wins (a premium
// before its refund). Each lookup is probed first.
// auxDecides: an Aux_ID that matches nothing ends the lookup (a collection at the insurer); without
// it the receipt is sought by the caller's id or number, then by the Aux_ID in its converted form.
void FindReceipt(ImportFrame& frame, const std::string& Recibo_No, long& Recibo_ID, const std::string& Aux_ID,
                 long Seguradora_ID, bool auxDecides = true);

// The receipt row a return or collection works on, with its term's insurer and number, read once
// (after a probe) and kept for the whole call. Null flags read 0; Found false when no row.
struct ReceiptRow
{
    bool Found = false;
    long recibo_id = 0;
    bool tipo_null = false;
    long tipo_id = 0;
    long pcontas = 0;
    long p_directo = 0;
    long p_directo_efectuado = 0;
    bool pp_valor_null = false;
    core::Currency pp_valor;
    core::Currency premio_total;
    long contacto_id = 0;
    long seguradora_id = 0;
    long apolice_id = 0;
    bool recibo_no_null = false, apolice_no_null = false;
    std::string recibo_no, apolice_no;
};
ReceiptRow ReadReceiptRow(ImportFrame& frame, long Recibo_ID);

} // namespace policies::modImport
