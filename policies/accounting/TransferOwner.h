#pragma once
// Whether the transfer a go names in the accounting database is that go's. A number alone proves
// nothing: once that database is put back from an older copy, the next payments get its numbers
// again. A go written since the payments' keys were kept with the goes is the one whose transfer
// carries its key; an older go is judged by what the transfer holds and by the row's other goes.
#include "platform/db/Connection.h"

#include <string>
#include <vector>

namespace policies::modSegurosTivaneAccess {

// A go as the shared database keeps it: its record of tbTransferencias_Documentos (0 for a row's own
// trf_id), the transfer it names and the key of its payment (empty for a go written before the keys
// were kept with the goes).
struct NamedGo
{
    long record = 0, trf = 0;
    std::string key;
};

// Why a transfer lends a go no account.
enum class NotTheGos {
    No,            // it is the go's
    Missing,       // not in the accounting database (deleted there)
    OtherDocument, // another document's
    OtherPayment,  // another payment's
    Doubtful,      // named by two goes of the row written before the keys: either may be its
};

struct TransferOwner
{
    NotTheGos why = NotTheGos::No;
    long account = 0; // the bank-side account of a transfer that is the go's
};

// The transfer go.trf, read on the open link, judged for the go of the source row (kind Tipo, key
// Related_ID). With a key: the go's when the transfer carries that key, and only then. Without one:
// the go's when it carries the link's mark and the row's key, the brokerage's account on the side a
// payment of the kind writes it (fromDestination: the money went into the bank-side account), a
// description no other kind of document gives that number, and no other of the row's live goes
// (live) names it: one with the transfer's key takes it, one without makes both doubtful. A go of
// record 0 (the transfer an upgrade's money goes back by, which the row's own goes name) is taken
// only by one with the transfer's key.
// The amount is no test: a move to the credit lowers a go, and an upgrade's record holds several.
TransferOwner JudgeTransfer(db::Connection& shared, long Tipo, long Related_ID, const NamedGo& go,
                            const std::vector<NamedGo>& live, long brokerage, bool fromDestination);

// The description of a transfer, as the accounting database keeps it (the link's texts lose their
// outer spaces when written), ends with the label, with or without the " (Doc: ...)" ending a
// reversal adds. An empty label (the document is gone) leaves only the contact's text, which the link
// ends with ":".
bool EndsWithLabel(const std::string& obs, const std::string& label);

// The labels the other kinds of document give the row's number, read on cn.
std::vector<std::string> OtherLabels(db::Connection& cn, long Tipo, long Related_ID);

// The description is one of those labels'.
bool OtherKindsLabel(const std::string& obs, const std::vector<std::string>& others);

} // namespace policies::modSegurosTivaneAccess
