#pragma once
// The accounting link tested before a payment is written, as the collection windows do it: when the
// link answers, both connections are probed and the link's connection closed (its routines open it
// again); when it cannot be reached for a reason, the reason is shown.
#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace policies::payments {

enum class LinkTest {
    Ready,       // go on: the link answered and both probes passed, or it is not in use
    Unreachable, // the reason was shown; nothing may be written
    ProbeFailed, // a probe failed (the probe said why)
};
LinkTest TestAccountingLink(ui::Form& form);

// Reverses the transfers of the receipt's payments (every receipt's for 0) whose unit never
// committed, and tells the user of each, titled "Tivane - Pagamentos".
void TellRecoveredTransfers(long Recibo_ID);
// Shows the texts of a recovery the same way.
void TellRecovered(const std::vector<std::string>& texts);

} // namespace policies::payments
