#pragma once
// A receipt paid to the client in one go (refunds, indemnities and their returned twins), on values:
// the movement its kind posts when the payment is registered and when it is undone, and the legs.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "policies/ledger/modCode_Ledger.h"

#include <optional>

namespace db {
class Connection;
}

namespace policies::payments {

// Refunds (3, 7) post 28 and are undone with 32; indemnities (5, 8) post 29 and 33; every other
// kind, a Null included, posts nothing.
struct SinglePaymentTypes
{
    long registo = 0;
    long anulacao = 0;
};
std::optional<SinglePaymentTypes> SinglePaymentMovementTypes(const core::Variant& tipoId);

// What one registration or undo posts. The amount is the receipt's total to the cent (halves to
// even), so an undo takes off exactly what the registration put on.
struct SinglePaymentFacts
{
    bool anular = false;       // the undo
    core::Variant tipoId;
    long reciboId = 0;
    core::Variant reciboNo, apoliceNo;
    core::Variant premioTotal;
    long cliente = 0;
    long empresa = 0;
};
core::Currency SinglePaymentAmount(const core::Variant& premioTotal);
// Registering debits the client and credits the company; undoing the other way round. None for a
// kind that posts nothing.
std::optional<modCode::Movement> SinglePaymentMovement(const SinglePaymentFacts& facts);

// What the receipt's registration legs (28 or 29) put on the client's account and its undo legs (32
// or 33) have not taken off yet; 0 for a kind that posts nothing or a payment registered without legs.
core::Currency StandingSinglePayment(db::Connection& cn, const SinglePaymentFacts& facts);
// Both legs of the movement carry amount instead.
void SetMovementAmount(modCode::Movement& movement, core::Currency amount);

} // namespace policies::payments
