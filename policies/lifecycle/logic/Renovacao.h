#pragma once
// Renewal of an annual term: the next term of the contract, dated to follow the old one for twelve
// months and marked as continued, with the links, coverages and notes carried over and the
// amendments and advance premium receipts moved; the old term no longer in force.
#include <functional>
#include <vector>

namespace db {
class Connection;
}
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
    // The new term's row exists, with nothing attached to it yet: a caller that locks the terms it
    // writes takes the new term's lock here, before any receipt's.
    std::function<void(long novo)> NovoTermo;
    // The advance receipts stay where they are: the caller moves them (MoverAdiantados) once it
    // holds every term's lock it needs, as the receipts' locks come after the terms'.
    bool AdiantadosFicam = false;
};

// Renews the term and returns the new term's id; 0 when the renewal failed, after which nothing of
// it remains once the transaction's owner rolls back. Joins the caller's transaction, or runs in one
// of its own when none is open. Errors are reported under frmRenovacao.Command1_Click.
long RenovarAnuidade(long Apolice_ID, const RenovacaoPassos& passos = {});

// The advance premium receipts of a term, in id order: those its renewal moves.
std::vector<long> Adiantados(db::Connection& cn, long Apolice_ID);
// Those of ids still advance receipts of the term `de` moved to the term `para`; the caller holds
// their money locks.
void MoverAdiantados(db::Connection& cn, long de, long para, const std::vector<long>& ids);

} // namespace policies
