#pragma once
// Instalments paid before their goes were kept one by one: the upgrade kept each as one go of all it
// was paid, on the row's last transfer. The accounting database still holds every transfer the link
// wrote for the row, each with its own account and amount; these read them back and put one record
// per go in that record's place, so that an undo returns each part to where it went.
#include "platform/core/Currency.h"
#include "platform/db/Connection.h"

#include <vector>

namespace policies::modSegurosTivaneAccess {

// One record of tbTransferencias_Documentos as it is to be written. trf 0 is money no transfer
// places: it goes back by the rule of a single transfer, from the account of the transfer anterior.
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

// The records of the source row that stand for goes paid before they were kept one by one, each
// with the goes it stands for. A record holding more than its own transfer moved (read by trf_id; one
// the accounting database no longer holds moved nothing) stands for goes no later than that transfer;
// money an upgrade found paid without a go (trf_id 0, not read back yet) for goes older than the
// row's first go kept. Its goes are the row's transfers the link wrote for a payment's go (from the
// brokerage's account, no reversal's " (Doc: …)" ending, not a settlement's) that no other record
// names, the newest first, up to the record's amount; a go older than a reversal of the row may have
// been undone, and the walk stops there. What is not placed is left on transfer 0, to go back from the
// account of the row's transfer when the record was made. Reads tbTransferencias_Documentos on cn and
// the transfers on cnTivane, which must be open (brokerage is the brokerage's account there); writes
// nothing, and throws when either cannot be read.
std::vector<Replacement> LumpedRecords(db::Connection& cn, long Tipo, long Related_ID, long brokerage);

// Writes the replacements in the caller's unit on cn.
void ReplaceLumped(db::Connection& cn, long Tipo, long Related_ID, const std::vector<Replacement>& replacements);

} // namespace policies::modSegurosTivaneAccess
