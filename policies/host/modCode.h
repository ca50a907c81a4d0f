#pragma once
// The shared policy operations: transaction test, server clock, month steps, row copy, combo
// type-ahead, the contract premium update, and cancellation and reinstatement of a term.
// They all work on the shared connection Data.SqlServer().
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <string>

namespace ui {
class ComboBox;
}

namespace policies {
class frmApolice;
}

namespace policies::modCode {

// True while a transaction is open on the shared connection (the server's own count is the one
// record of it). False on a closed or dropped connection; never raises.
bool InTransaction();

// The server's date and time; Empty when the connection is not open, Null when the query fails.
core::Variant GetServerDate();

// The same day Months months later (0 to 12), at midnight; the last day of the target month when
// that month is shorter. The zero date after a reported error.
core::DateTime GetNextDate(core::DateTime date, long Months);

// Copies the rows of a SELECT into Tabela, one INSERT per row, the fields from FirstField (0-based)
// on. True when every row was copied. newId, when given, receives the identity of the last row
// inserted, read from the insert itself. Opens no transaction: the caller holds one.
bool TransferirDados(const std::string& strSQL, const std::string& Tabela, bool Delete, long FirstField,
                     long* newId = nullptr);

// Completes what is typed in an editable combo box from its own list; KeyAscii becomes 0 when the
// key was handled. Called from the combo's KeyPress.
void AutoCompletarCombo(ui::ComboBox& Combo, int& KeyAscii);

// Recomputes the simple, commercial and total premium of the term from its receipts of the year,
// extrapolated by the payment form's fractioning, plus additional premiums, minus refunds; shows
// them in the window's header when one is given. Opens no transaction.
void ActualizarContrato(long Apolice_ID, bool Silent, frmApolice* Frm);

// Cancels a term in force or reinstates a cancelled one, writing the cancellation data on every
// term of the contract with the same insurer. True only when a change was written.
bool AnularApolice(long Apolice_ID, long Apolice_Main_ID, long Contacto_ID, frmApolice* Frm, bool Silent,
                   bool IgnoreTransactions, const std::string& Motivo, core::DateTime DataEfeito);

} // namespace policies::modCode
