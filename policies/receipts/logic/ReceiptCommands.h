#pragma once
// The commands of the policy window on a stored receipt, on values: return to the insurer, delete,
// convert a provisional or advance receipt, move to another annual term, toggle the additional
// premium; and the row of a duplicate. Each command that writes is one unit of work: the probe,
// rights, question and every check on the stored row first, then one transaction (begun here, or
// joined when the caller holds one) with its rows, its reversing legs and the contract's premiums.
// A lost connection fails the transaction; nothing is reopened inside it.
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace policies::modRecibos {

// What the window gives a command: the term shown and the row selected in the command's list.
struct CommandContext
{
    long Apolice_ID = 0;
    long Apolice_Main_ID = 0;
    long Contacto_ID = 0;
    long Seguradora_ID = 0; // the insurer combo's item data; 0 when none is chosen
    std::string Apolice_No;
    std::string Caption; // the window's caption, title of its questions
    bool HasRows = false;
    std::string RowKey;    // "#" and the receipt id; empty for a new receipt or no selection
    std::string RowNumber; // the row's "Recibo Nº"
    long RowTag = 0;       // the row's state code
    // The premium row's tipo_premio_id as the list shows it (Null for none); not set where the
    // command reads the stored one.
    std::optional<core::Variant> PremioShown;
    // Recomputes a term's premiums inside the command's transaction; False fails the command.
    std::function<bool(long apolice_id)> ContractUpdate;
    // The ids and numbers the window's error reports carry.
    std::function<std::string()> ErrorText;
};

struct CommandResult
{
    bool Done = false;  // written and committed (or joined): the window refreshes
    long Recibo_ID = 0; // the receipt the command worked on
    long Value = 0;     // AlternarAdicional: the tipo_premio_id written
};

// The receipt's kind once returned to the insurer (1→6, 3→7, 5→8, 9→10); 0 for any other kind.
long ReturnedKind(long tipo_id);

// A pair of reversing legs: the movement type, and whether the client is credited (and the insurer
// debited) or the other way round. Tipo_ID 0: no legs for that kind.
struct LegPlan
{
    long Tipo_ID = 0;
    bool ClientCredit = false;
};
LegPlan ReturnLegs(long tipo_id);
LegPlan DeleteLegs(long tipo_id);

// The flag a toggle writes from the stored tipo_premio_id: 2 (additional) from Null, 0 or 1; 1 from
// anything greater than 1.
long ToggledPremio(const core::Variant& stored);

// The procedure names of the commands, as the error reports carry them.
const char* ReturnProcedure(ReceiptKind kind);
const char* DeleteProcedure(ReceiptKind kind);

// mnDevolverRecibo_Click / mnDevolverEstorno_Click / mnDevolverSinistro_Click.
CommandResult Devolver(ReceiptKind kind, const CommandContext& c);
// mnEliminarRegisto_Click / mnEliminarEstorno_Click / mnEliminarSinistro_Click.
CommandResult Eliminar(ReceiptKind kind, const CommandContext& c);
// mnConverter_Click: a provisional or advance premium receipt becomes normal under a typed number.
CommandResult Converter(const CommandContext& c);
// mnPremioAnuidade_Click and its twins: the receipt moves to the term targetTag (the submenu entry's
// Tag, named by its caption). settlePending saves or asks about the window's unsaved changes before
// anything is written; False ends the command.
CommandResult Transferir(ReceiptKind kind, const CommandContext& c, const std::string& targetTag,
                         const std::string& targetCaption, const std::function<bool()>& settlePending);
// mnPremioAdicional_Click.
CommandResult AlternarAdicional(const CommandContext& c);

// ---- Duplicate: the columns copied into the pane and the new row of the copy ----

// The receipt columns a duplicate copies into its pane, in order: 17 for a premium receipt, 16 for
// a refund.
const std::vector<std::string>& CopyColumns(ReceiptKind kind);

// What the pane holds once the model was copied into it.
struct CopyPane
{
    std::string Recibo_No, Guia_No, Motivo, Premio_Total_Text, User;
    // Raw values as the boxes' tags keep them.
    std::string Premio_Simples, Premio_Comercial, Premio_Total;
    std::string Comissao_m, Comissao_m_Perc, Comissao_c, Comissao_c_Perc, Comissao_cr, Comissao_cr_Perc, Comissao;
    core::DateTime Data_Emissao = core::NoDate, Data_Vencimento = core::NoDate, Data_Resolucao = core::NoDate;
    core::DateTime Data_Inicio = core::NoDate, Data_Fim = core::NoDate;
    bool Directo = false; // a payment place other than the brokerage is chosen
};

// The copy's list row: its text, small icon, tag and the 38 sub-items of its list's layout.
struct CopyRow
{
    std::string Text;
    int SmallIcon = 0;
    std::string Tag;
    std::vector<std::string> SubItems; // SubItems[0] is sub-item 1
};
CopyRow DuplicateRow(ReceiptKind kind, const CopyPane& pane);

} // namespace policies::modRecibos
