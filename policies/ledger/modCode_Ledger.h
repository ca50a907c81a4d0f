#pragma once
// Current-account movements and their posting into the chart of accounts. A money event is one
// movement of two or four legs; each leg is a row in a contact's current account and is added to the
// contact's running totals at once, and the leg that completes the movement writes its ledger entry
// (one header, two or four lines, the contacts' sub-accounts on first use).
//
// Nothing here begins, commits or rolls back a transaction the caller holds: PostMovement joins the
// caller's transaction (or begins its own when there is none), and a failed leg fails the event so
// that its owner rolls back.
#include "platform/core/Currency.h"

#include <map>
#include <string>
#include <vector>

namespace policies::modCode {

// The legs of the movement being collected; one per process, shared by every window and class.
struct PendingPostingData
{
    bool InProgress = false;
    int LegsExpected = 0;
    int LegCount = 0;
    long Tipo_ID = 0;
    long Contacto1 = 0;
    long Contacto2 = 0;
    core::Currency Valor1; // first leg: its debit, or its credit when the debit is 0
    core::Currency Valor2; // third leg, the same way; 0 for a two-leg movement
    // The first leg's description as it is kept in the ledger: between apostrophes.
    std::string Descrit;
    long Related_ID = 0;

    void Reset() { *this = PendingPostingData{}; }
};

inline PendingPostingData PendingPosting;

// One leg: the contact's current account receives the debit or the credit (the other one 0).
struct MovementLeg
{
    long Contacto_ID = 0;
    core::Currency Debito;
    core::Currency Credito;
};

// One money event: its type, the record it belongs to (a receipt's recibo_id), its description as
// plain text, and its legs in posting order (client first; four for a changed receipt).
struct Movement
{
    long Tipo_ID = 0;
    long Related_ID = 0;
    std::string Descrit;
    std::vector<MovementLeg> Legs;
};

// Writes the movement inside the caller's transaction, or inside one of its own when the shared
// connection holds none (committed when every leg and the entry were written, rolled back
// otherwise). Whatever an earlier event left half done is dropped first. False after any failure,
// which has been shown or reported; a movement whose legs do not complete its type fails too.
bool PostMovement(const Movement& movement);

// Drops a movement whose legs were left incomplete: every event that posts starts with it.
void BeginPostingEvent();

// Writes one leg: its current-account row and the contact's totals, then counts it towards the
// movement in PendingPosting; the leg that completes the movement writes the ledger entry and
// returns its result. Descrit is plain text. On any failure the pending movement is dropped.
bool WriteInContasCorrentes(long Contacto_ID, long Tipo_ID, long Related_ID, core::Currency Debito,
                            core::Currency Credito, const std::string& Descrit);

// ---- A receipt's posted legs, and the movements that reverse them ----

// The movement types that carry a receipt's amount between its client and an insurer (not the
// collections and payments through the company, nor the client's own credit).
bool CarriesReceiptAmount(long Tipo_ID);

// What a receipt's posted legs of those types hold, read on the shared connection (so inside the
// caller's transaction): per contact, its debits less its credits. Posted is False when the receipt
// has no such leg at all; Saldos keeps only the contacts whose balance is not 0.
struct ReceiptPosition
{
    bool Posted = false;
    std::map<long, core::Currency> Saldos;
};
ReceiptPosition PostedPosition(long Recibo_ID);

// What a reversal takes when the receipt has no posted legs: its stored client, the insurer of its
// own term, its stored total, and whether the reversal credits the client (and debits the insurer).
struct ReversalBasis
{
    long Contacto_ID = 0;
    long Seguradora_ID = 0;
    core::Currency Valor;
    bool ClientCredit = false;
};

// The pairs (client leg, then the counterpart's) that bring the receipt's posted legs back to 0:
// one per contact other than the client that holds a balance, each the mirror of what was posted
// with it. The basis's pair when nothing was ever posted; none when the legs are already square.
std::vector<std::vector<MovementLeg>> ReversingPairs(long Recibo_ID, const ReversalBasis& basis);

// Reverses a receipt from its posted legs: each pair of ReversingPairs as one movement of Tipo_ID,
// inside the caller's transaction. Every reversing movement of a receipt (return, delete, the
// reversal half of a changed total, a move to another insurer) goes through here.
bool ReverseReceipt(long Tipo_ID, long Recibo_ID, const std::string& Descrit, const ReversalBasis& basis);

// Moves what a receipt's posted legs hold at other insurers to Seguradora_ID: the legs reversed
// with Anulacao_Tipo_ID, then the client's balance posted again against Seguradora_ID with
// Emissao_Tipo_ID. Nothing when the legs are all at Seguradora_ID already, or square.
bool MoveReceiptLegs(long Anulacao_Tipo_ID, long Emissao_Tipo_ID, long Recibo_ID, const std::string& Descrit,
                     long Contacto_ID, long Seguradora_ID);

// A changed receipt total: the reversal of what was posted, then the new amount, with one code.
struct ReceiptChange
{
    long Tipo_ID = 0; // 2, 20, 25 or 38
    long Recibo_ID = 0;
    std::string DescritAntes, DescritDepois;
    ReversalBasis Basis;     // the stored values, and the side of the reversal's client leg
    long Seguradora_ID = 0;  // where the new amount goes: the insurer of the receipt's term
    core::Currency Valor;    // the new total
    // The receipt's delete and posting codes: a balance held at another insurer is moved to
    // Seguradora_ID with them first, so that a four-leg entry has one client and one insurer.
    long Anulacao_Tipo_ID = 0, Emissao_Tipo_ID = 0;
};
bool PostReceiptChange(const ReceiptChange& change);

// Writes the ledger entry of the completed movement in PendingPosting, inside the caller's transaction
// or one of its own. True when the header and all its lines were written; False after a "POC"
// message or a reported error.
bool WriteInPOC();

} // namespace policies::modCode
