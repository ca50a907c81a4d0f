#pragma once
// A contact's bank accounts on values: how a NIB compares and when the opener's NIB is recorded as
// a new account, the account window's NIB checks and its IBAN prefill.
#include <string>

namespace policies::agents {

// The NIB with every blank removed.
std::string NibWithoutBlanks(const std::string& nib);
// Whether a stored NIB is the opener's: equal once blanks are removed on both sides.
bool SameNib(const std::string& stored, const std::string& opener);
// Whether the opener's NIB, not found among the contact's accounts, is recorded as a new one:
// 21 digits once blanks are removed.
bool RecordsNib(const std::string& opener);

// The first refusal of a typed NIB ("" when it passes): empty or not digits and blanks only, then
// not 21 digits once blanks are removed.
std::string CheckNib(const std::string& typed);
// What the IBAN box holds when it gains the focus: "PT50" and the NIB box's text when it is empty.
std::string IbanPrefill(const std::string& iban, const std::string& nib);

} // namespace policies::agents
