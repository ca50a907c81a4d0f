#pragma once
// A payment's local writes and its bank transfer as one unit, and the texts the collection windows
// show around it. Shared by the payment window and the collection window's single payment.
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/ledger/modFechos.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace policies::payments {

// The local writes through RecordPayment when a transfer goes with them (the transfer last; see
// RecordPayment for a failure and a lost commit), otherwise in a transaction of their own. False when
// nothing was kept, or when that could not be confirmed; refusal then holds the whole text for the
// user, if any (the caller's writes say their own), titled TransferRefusedTitle. True with a refusal:
// kept, and the link has something the user must check (an undo of money paid before the transfers
// were kept one by one). recovered receives what the user is told of earlier payments of the receipt
// that never committed, undone before this one.
bool WriteAsOne(db::Connection& cn, const std::function<bool()>& writes,
                const modSegurosTivaneAccess::PaymentTransfer* transfer, const std::string& owner,
                std::string& refusal, std::vector<std::string>* recovered = nullptr);

// The accounting link's refusal of a transfer, titled "Tivane - Pagamentos".
std::string TransferRefusedText(const std::string& why);
inline constexpr const char* TransferRefusedTitle = "Tivane - Pagamentos";

// The accounting database could not be reached; reason is the link's own text.
std::string LinkUnreachableText(const std::string& reason);

// The accounting product refuses the date on the chosen cash box; why is its own text. Titled
// "Movimento de Caixa".
std::string CashBoxLockedText(const std::string& why);
inline constexpr const char* CashBoxLockedTitle = "Movimento de Caixa";

// A change inside the closed period by a user without the right, titled "Sistema de Segurança".
std::string ClosedPeriodText();

// The refusal of a date the closed-period rule holds: the closed period, or closings that could not
// be read because the connection failed, which refuse as well but say why. Nothing for an open date.
std::optional<std::string> ClosedRefusal(modFechos::ClosedState state);

} // namespace policies::payments
