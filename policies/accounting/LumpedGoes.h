#pragma once
// Instalments paid before their goes were kept one by one: the upgrade kept each as one record of all
// it was paid, on the row's last transfer (or, beside goes kept already, one of the money older than
// them, on transfer 0). The accounting database still holds every transfer the link wrote for the
// row; these put the goes that record stands for in its place, once, where both catalogs prove them,
// so that an undo returns each part to where it went.
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"

#include <string>
#include <tuple>
#include <vector>

namespace policies::modSegurosTivaneAccess {

// A date earlier than another, to the second as stored: the engines keep GETDATE() to the second, and
// no rounding of the serial decides it.
inline bool Earlier(core::DateTime a, core::DateTime b)
{
    const core::CivilDateTime x = core::ToCivil(a), y = core::ToCivil(b);
    return std::tie(x.year, x.month, x.day, x.hour, x.minute, x.second) <
           std::tie(y.year, y.month, y.day, y.hour, y.minute, y.second);
}

// One record of tbTransferencias_Documentos as it is to be written. trf 0 is money no transfer
// places: it goes back by the rule of a single transfer, from the account of the transfer anterior.
// Every record written here names its anterior, the row's transfer when the upgrade kept the record:
// a row with such a record has been read back, and is never read back again.
struct KeptGo
{
    long trf = 0;
    core::Currency valor;
    long anterior = 0;
};

// The record `key` and what takes its place, the newest go first.
struct Replacement
{
    long key = 0;
    std::vector<KeptGo> goes;
};

// The upgrade's record of the source row, read back at the first read of the row's goes (none once
// a record of the row names its anterior; none for a record that keeps its payment's key, or whose
// transfer carries one, written since the upgrade). The rule:
// 1. Its goes are the transfers the link wrote for the row's payments: system 1, from the brokerage's
//    account to another, described by the row's own document label after whatever contact text,
//    after the row's last reversal and no later than the record's transfer (for money of transfer 0,
//    older than the row's first go kept, and named by no record). A reversal is proven alike: system 1,
//    into the brokerage's account, the label with the undo's document. Nothing else is the row's. A
//    transfer there with the mark and the row's number that is neither, and is described by no label
//    another kind of document gives that number, may be a go edited since: it proves the record
//    unprovable (rule 3), as does a record's transfer that is not one of its goes.
// 2. The row's credit rows written since that reversal replay what it was paid: a use adds to it, a
//    move takes it off, what came from the credit first, its cash off the goes, as the credit dialog
//    works it out; a credit row without a reason is an undo's, and only gives credit back. Rows written
//    after the upgrade (tbSchema_Versoes, 473) count only where they lowered this record whole, the
//    row having no other record.
// 3. The goes plus the uses less the moves must come to the record, less what later moves took off
//    it, to the cent. Otherwise nothing is placed: the record becomes money of transfer 0, which an
//    undo returns from the account of the record's transfer and tells the user of, listing the goes
//    and the doubtful transfers.
// 4. A move written at or after the last go (data_pag, while it dates a go before the upgrade) comes
//    off the newest go first, as TakeOffRecorded takes it; 5. one written before it, off the one go
//    before the last. More goes before the last, or no date for it, prove nothing: rule 3. A move
//    written in the same second as the last go is taken as written after it: nothing stored tells a
//    move made just after a go (the payment window's own overpayment, the common case) from one made
//    just before the next go, and ties go to the common case.
// lastGo is data_pag as it stood before the write in progress; moving says that the row's newest
// credit row is a move being written, whose cash is not off the records yet. Reads
// tbTransferencias_Documentos and the credit rows on cn and the transfers on cnTivane, which must be
// open (brokerage is the brokerage's account there); writes nothing, and throws when either cannot
// be read.
std::vector<Replacement> LumpedRecords(db::Connection& cn, long Tipo, long Related_ID, long brokerage,
                                       const core::Variant& lastGo = core::Variant::Null(), bool moving = false);

// Writes the replacements in the caller's unit on cn.
void ReplaceLumped(db::Connection& cn, long Tipo, long Related_ID, const std::vector<Replacement>& replacements);

// A go the accounting database proves for the row (rule 1): its transfer, account and amount.
struct FoundGo
{
    long trf = 0, conta = 0;
    core::Currency valor;
};

// The goes proven for the row no later than the transfer bound, since its last reversal before it,
// but those a record of the row names, the oldest first, and the transfers there that doubt them
// (rule 1): what the user is asked to check when money of the row goes back by the rule of a single
// transfer.
struct FoundGoes
{
    std::vector<FoundGo> goes, doubtful;
};
FoundGoes ProvenGoes(db::Connection& cn, long Tipo, long Related_ID, long brokerage, long bound);

// The source row's document label as the link writes it in its transfers' descriptions, read on cn.
std::string TransferLabel(db::Connection& cn, long Tipo, long Related_ID);

} // namespace policies::modSegurosTivaneAccess
