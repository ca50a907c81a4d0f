#pragma once
// The link to the accounting product's own database (Tivane): where it is, the connection to it, the
// date check of its bank accounts, and the bank transfer that goes with every payment recorded or
// undone in the collection windows.
//
// The accounting database is reached through a connection of its own, cnTivane, apart from the
// shared connection: nothing written through it is part of the caller's transaction. RecordPayment
// ties the two together: a key committed first in the shared database, then the caller's writes and
// the transfer (carrying the key) in one unit that takes the key away. A failure after the transfer is
// made good at once by a reversing transfer; a process that dies before its unit commits leaves the
// key, and RecoverPendingTransfers reverses the transfers it names. Neither database keeps half a
// payment.
//
// The password of the link never leaves the connection: it is restored from its scrambled form only
// to open cnTivane, and no result, error text or report holds it.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace policies::modSegurosTivaneAccess {

// The link's state, one per process, shared by every window and class of the component.
struct TivaneLinkData
{
    db::Connection cnTivane;
    std::string strTivaneDatabase; // catalog found; empty while none has been found
    std::string strTivaneHost;     // server found; empty while none has been found
    // Why the last TivaneEmpresaID answered an empty text; empty after a successful call.
    std::string strTivaneLastError;
    // The last opening was refused because the server could not be verified (strTivaneLastError says
    // what to put in tbConfig): a payment is then refused before anything is written.
    bool unverified = false;
    // Accounting catalogs (server, catalog) found holding every version of this program, not read
    // again in the process unless a statement of the link is refused for a column or table one lacks;
    // and those whose lack a login told already.
    std::set<std::pair<std::string, std::string>> currentCatalogs, toldOutdated;

    // Closes the connection and forgets the location.
    void Reset();
};

inline TivaneLinkData Tivane;

// Settings (under HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Lumeno) with the login and the scrambled
// password the link uses when its caller passes none.
inline constexpr const char* TivaneUserSetting = "dtTivaneUser";
inline constexpr const char* TivanePasswordSetting = "dtTivanePassword";

// Finds the accounting database (tbConfig, module 354, else the suite defaults of tbDefs, copied into
// tbConfig) and, with Abrir True, opens cnTivane when it is not open. User and ScrambledPassword are
// the login and its password as EncriptSerial keeps it; empty ones are taken from the settings
// above. The result describes the connection (provider, login, catalog, server; never the password);
// it is empty when the link could not be found or opened, and strTivaneLastError then says why.
std::string TivaneEmpresaID(const core::Variant& Abrir, const std::string& User, const std::string& ScrambledPassword);

// Empty when a movement dated DataMovimento may be recorded on the accounting product's bank account
// Conta_ID; otherwise the message that says why not.
std::string ValidarDataConta(core::DateTime DataMovimento, long Conta_ID);

// Records a payment (Sentido > 0) or its undoing (Sentido <= 0) as a transfer between the chosen
// account Conta_ID and the brokerage's own account ('Ombrix', created at the first transfer), and
// points the source document's trf_id at it inside the caller's transaction. Tipo is the kind of the
// source row Related_ID: 1 instalment, 2 receipt, 3 insurer settlement, 4 client cash credit,
// 5 commission-agent settlement. Empty when it was recorded; otherwise the message (a closed period,
// an unreachable accounting database, an error). When the trf_id cannot be stored the transfer is
// reversed at once, so the caller may roll back.
std::string TivaneTransferencia(long Conta_ID, core::Currency Valor, long Modo_Pag_ID, long Contacto_ID, long Sentido,
                                long Tipo, core::DateTime DataMovimento, long Related_ID, const std::string& Doc_No,
                                const std::string& Descricao);

// Records the transfer that undoes the payment of the source row (kinds 1, 2, 3 and 5), on the account
// of the row's stored transfer (when the accounting database shows it is the row's), else on the
// user's own account, else on a default account. Empty when it was recorded or when an instalment
// never had a transfer; otherwise the message.
std::string TivaneTransferenciaAnulacao(core::Currency Valor, long Contacto_ID, long Tipo, core::DateTime DataMovimento,
                                        long Related_ID);

// What of a source row's payments went out through transfers kept one by one (tbTransferencias_Documentos)
// and is not reversed yet; 0 for a row paid without a transfer or before they were kept.
core::Currency TransfersToReverse(long Tipo, long Related_ID);

// Whether the transfer trf that the source row names (its trf_id) is the row's own in the accounting
// database, cnTivane open: one that carries the key kept with the row's trf_id, or, for a row written
// before those keys, the row's by what the transfer holds. fromDestination: a payment of the kind
// brings the money into the bank-side account.
bool TransferIsTheRows(long Tipo, long Related_ID, long trf, bool fromDestination);

// Money that leaves a paid source row for the client's credit leaves the transfers kept for it too,
// the newest first, inside the caller's transaction: its undo then reverses only what each still holds.
// A record of the upgrade that stands for several goes is first replaced by them when the accounting
// database answers; otherwise it is lowered whole, and the undo replaces what is left of it.
void TakeOffRecorded(db::Connection& cn, long Tipo, long Related_ID, core::Currency amount);

// One payment's transfer, as RecordPayment writes it: a payment (TivaneTransferencia with Sentido 1)
// or the undoing of one (TivaneTransferenciaAnulacao, which finds its own account and mode).
struct PaymentTransfer
{
    bool Anulacao = false;
    long Conta_ID = 0;    // payment only
    long Modo_Pag_ID = 0; // payment only
    core::Currency Valor;
    long Contacto_ID = 0;
    long Tipo = 0;
    core::DateTime DataMovimento;
    long Related_ID = 0;
    std::string Doc_No; // payment only
    long Recibo_ID = 0; // the receipt the payment window opens on; found from the source row when 0
    core::Variant Data_Pag; // an instalment's undo: its data_pag before the undo's writes cleared it
};

// How a payment's unit ended, for what its caller tells the user.
enum class PaymentEnd {
    Kept,        // both databases hold it; a Message asks the user to check something in the link
    NotWritten,  // the caller's writes refused; Message is empty (they said why)
    Refused,     // the accounting link refused the transfer; Message is its reason
    Told,        // nothing kept; Message is the whole text for the user
    Unconfirmed, // the answer to its commit was lost; Message says that it will be checked
};

// What the user is told of a money write the server chose as a deadlock's victim.
inline constexpr const char* VictimText =
    "Outro utilizador estava a alterar o mesmo registo ao mesmo tempo: nada foi gravado. Tente de novo.";

// True when the transaction begun on cn was ended by the server, which chose it as a deadlock's victim.
bool EndedAsVictim(db::Connection& cn);

// The caller's writes and the payment's transfer as one unit. A transaction is begun on the shared
// connection (one the caller holds already is refused: its commit would come after the transfer);
// LocalWrites runs in it, then the transfer is written, then the transaction is committed. False when
// nothing of the payment was kept, or when that could not be known: End says which (see PaymentEnd).
// Every payment that writes a key passes a gate first: a catalog lacking a version of this program
// (the shared one, or the accounting one when the link is in use) is refused with the text that names
// its upgrade, with nothing written, and the payments of the same receipt whose unit
// never committed are recovered (their texts go to RecoveredTexts); one that cannot be recovered yet
// refuses this one, naming the receipt and why. Before the transaction a key is committed in
// tbTransferencias_Pendentes; the transfers carry it and the transaction deletes it, so that a
// process that dies before its commit leaves the key for RecoverPendingTransfers. A failure before
// the commit is made good at once under the key by reversing transfers labelled "(Anulação sem
// efeito)"; a commit whose answer is lost is never guessed: the key decides, now when the connection
// still answers, otherwise at the next recovery. The undo of an instalment paid in goes reverses
// each go's transfer not reversed yet to its own account, the newest first, up to Valor; one paid
// before the goes were kept reverses the one transfer its trf_id names. Money the upgrade found paid
// without a go that names its transfer is undone from the account of the row's transfer: the payment
// is kept and Message then says so, for the user to check it in the accounting product. Every go
// keeps its payment's key with the transfer's number (an instalment's record, the other kinds'
// tbTransferencias_Chaves); a
// transfer a go names that the accounting database does not show as that go's (JudgeTransfer: gone,
// another document's, another payment's after that database was put back from a copy, or doubtful)
// lends no account: the money goes back from the user's own or a default account, and Message names
// the receipt, the transfer, why, and that account.
bool RecordPayment(const std::function<bool()>& LocalWrites, const PaymentTransfer& Transfer, std::string& Message,
                   PaymentEnd* End = nullptr, std::vector<std::string>* RecoveredTexts = nullptr);

// The payments of the receipt Recibo_ID (every receipt for 0, the component's first connection,
// which first checks the accounting catalog: one lacking a version of this program is named once,
// with the command that upgrades it, and nothing is recovered) whose unit never committed: each
// transfer they left in the accounting database that no reversal names yet is reversed by one
// labelled "(Anulação sem efeito)" that names it, and their keys are forgotten; each key on its own.
// A payment still being written elsewhere is waited for. The texts that tell the user: one for each
// payment undone (its receipt, and each amount and account its reversals undid, whichever recovery
// wrote them), and once in the process each payment that could not be recovered yet, with why; those
// stay for the next time. A recovery whose commit went unanswered is decided by its key, as a
// payment's is: at once when the catalog answers, else once a later recovery of this process can
// read it; meanwhile the user is told once that it will be confirmed. The receipt is named by the
// number its key keeps, also once the receipt is gone.
std::vector<std::string> RecoverPendingTransfers(long Recibo_ID);

} // namespace policies::modSegurosTivaneAccess
