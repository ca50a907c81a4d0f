#pragma once
// The rows of the policy window's lists, built from one record each: the premium receipts, the
// refunds, the claim receipts and the amendments. A row carries its key, text, picture, tag, the
// texts behind it by position (the receipt panes and commands read them back) and its emphasis.
// Also the commands an empty receipt list leaves, and the captions of the tab counters.
#include "platform/core/Variant.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace policies::policy_window {

// A column of the current record by name; raises as the recordset does for a column it lacks.
using RecordReader = std::function<core::Variant(std::string_view column)>;

enum class ReceiptList { Premios, Estornos, Sinistros };

// Every receipt row carries this many texts behind its columns.
inline constexpr int ReceiptSubItems = 38;

struct ListRow
{
    std::string key;                   // "#" and the id
    std::string text;                  // the first column
    int smallIcon = 0;                 // picture of the image list, from 1; 0 for none
    std::string tag;                   // the receipt state; empty when the kind has none
    std::vector<std::string> subItems; // sub-item i at [i - 1]
    bool bold = false;                 // the first column
    bool highlight = false;            // drawn in the system highlight colour
    std::vector<int> boldSubItems;
};

// The 25 receipt state codes of the receipts view, in the order of their pictures: ten premium
// states, five each for refunds, indemnities and reimbursements.
const std::vector<std::string>& ReceiptStateCodes();
// The file name of a state code's picture: "estado-" and the code in lower case.
std::string ReceiptStatePicture(const std::string& code);
// The picture of a state code (1 to 25, compared exactly); 0 for any other code.
int ReceiptStateIcon(const std::string& icon);
// The picture of a receipt state code in its list (1 to 25); 0 when the code is not one of the
// list's codes.
int ReceiptIcon(ReceiptList list, const std::string& icon);
// The receipt state tag of a row from the kind and the two collection markers; 0 when the list
// gives that kind no tag.
int ReceiptTag(ReceiptList list, const core::Variant& tipoId, const core::Variant& pPagamentos,
               const core::Variant& pDirecto);
// The settlement mark: the settlement reference unless it is 0 with a pre-settlement date, else
// that date, else two blanks.
std::string SettlementMark(const core::Variant& pcontas, const core::Variant& dataPreLiquidacao);

// One receipt row of its list. A state code outside the list's codes gives a row without picture.
ListRow ReceiptRow(ReceiptList list, const RecordReader& record);
// One amendment row: dates, number (bold), state and subject; open amendments highlighted and bold.
ListRow ActaRow(const RecordReader& record);

// A command an empty receipt list sets: a menu item of the menu form or a button of Toolbar1.
struct ListCommand
{
    bool menuItem;
    const char* name;
    bool enabled;
};
// The commands of an empty list, in the order they are set.
const std::vector<ListCommand>& EmptyListCommands(ReceiptList list);

// The captions of the inner receipt tabs with their counts, in tab order.
std::vector<std::string> ReceiptTabCaptions(long premios, long estornos, long sinistros);
// "Actas (n)" or, with no count row, "Actas".
std::string ActasCaption(const core::Variant& count);
// "Assuntos Pendentes (n)" or, with no count row, "Assuntos Pendentes".
std::string AssuntosCaption(const core::Variant& count);
// The header's risk caption from the default insured object's description.
std::string RiscoCaption(const core::Variant& descrit);

// The terms of a contract, as SQL that stays valid when the contract has none.
std::string ContractTerms(long apoliceMainId);

} // namespace policies::policy_window
