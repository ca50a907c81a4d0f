#pragma once
// A payment of one instalment row on values: the current-account movement its receipt kind asks
// for, the movement's description, the money paid now in cents, and the brokerage's own contact
// that takes the company leg.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace policies::payments {

// 7 for premiums (kinds 1, 2 and 4), 76 for reimbursements (9); none for every other kind.
std::optional<long> PaymentMovementType(const core::Variant& tipoId);

// "Documento nº " + document + ", " (only with one) + "Recibo nº " + number or "---" +
// ", Apolice nº " + policy number or "---", as plain text.
std::string PaymentDescription(const std::string& docNo, const core::Variant& reciboNo,
                               const core::Variant& apoliceNo);

// What cancelling a collection reverses, worked out once for its legs and its transfer: the row's
// stored pago rounded once to cents (half to even), the movement its receipt kind asks for (9 for
// premiums, 77 for reimbursements, none otherwise) with its description, and whether the payment made
// a bank transfer to reverse (the row's trf_id is set).
struct CollectionReversal
{
    core::Currency amount;
    std::optional<long> movementType;
    std::string description;
    bool transfer = false;
};
CollectionReversal ReverseCollection(const core::Variant& pago, const core::Variant& tipoId,
                                     const core::Variant& reciboNo, const core::Variant& trfId);

// The contacto_id of the first tbEmpresas row in the order of its key; none when the table is empty.
std::optional<long> CompanyContact(db::Connection& cn);

// The message of a money event refused because the brokerage's own company is not defined: the
// event's first sentence, then the advice.
std::string NoCompanyMessage(const std::string& firstSentence);

} // namespace policies::payments
