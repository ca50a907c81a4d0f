#pragma once
// Renewal of an annual term: the next term of the contract, dated to follow the old one for twelve
// months and marked as continued, with the links, coverages and notes carried over and the
// amendments and advance premium receipts moved; the old term no longer in force.
#include <functional>

namespace ui {
class Window;
}

namespace policies {

struct RenovacaoPassos
{
    // The window whose pointer the connection probe uses; none for the import.
    ui::Window* form = nullptr;
    // After each step that the progress window counts.
    std::function<void()> Progress;
    // The new term's row could not be read back (the renewal then leaves nothing).
    std::function<void()> NovoRegistoEmFalta;
};

// Renews the term and returns the new term's id; 0 when the renewal failed, after which nothing of
// it remains once the transaction's owner rolls back. Joins the caller's transaction, or runs in one
// of its own when none is open. Errors are reported under frmRenovacao.Command1_Click.
long RenovarAnuidade(long Apolice_ID, const RenovacaoPassos& passos = {});

} // namespace policies
