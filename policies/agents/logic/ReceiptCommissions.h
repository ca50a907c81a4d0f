#pragma once
// One receipt's commission split into its brokerage, mediation and collection parts, on values:
// the difference line, the two tests of OK, the parts' fractions of the base premium and the write.
// Raw values are the boxes' tags; an empty one counts as 0.
#include "platform/core/Currency.h"
#include "policies/receipts/logic/Commission.h"

#include <string>

namespace policies::agents {

// A value's cents: times 100 to a whole number, halves to even.
long long Cents(double value);
// A box's tag read by the locale's number rules; empty counts as 0.
double RawValue(const std::string& tag);

// The three parts, as raw values or as fractions of the base premium.
struct CommissionParts
{
    double cr = 0, m = 0, c = 0; // brokerage, mediation, collection
};

// The parts' sum less the total, each side in whole cents: negative when the parts fall short.
core::Currency Difference(const CommissionParts& parts, double total);
// The parts add up to the total to the cent.
bool PartsMatchTotal(const CommissionParts& parts, double total);
// The receipt's stored total is no longer the one the window loaded.
bool TotalChanged(double stored, double shown);

// The premiums of the receipt that may serve as the commission base.
struct BasePremiums
{
    double simples = 0, comercial = 0, total = 0;
};
// Each part over the base premium, unrounded; all 0 without a base or when its premium is not above 0.
CommissionParts Fractions(commission::Base base, const BasePremiums& premiums, const CommissionParts& parts);

// The write of the parts and their fractions; the amounts come as SQL values already (null when
// blank). The total is not written.
std::string SplitUpdate(const std::string& m, const std::string& c, const std::string& cr,
                        const CommissionParts& fractions, long reciboId);

} // namespace policies::agents
