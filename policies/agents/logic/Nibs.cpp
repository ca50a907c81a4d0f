#include "policies/agents/logic/Nibs.h"

#include <algorithm>

namespace policies::agents {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string NibWithoutBlanks(const std::string& nib)
{
    std::string out;
    for (char c : nib)
        if (c != ' ') out += c;
    return out;
}

bool SameNib(const std::string& stored, const std::string& opener)
{
    return NibWithoutBlanks(stored) == NibWithoutBlanks(opener);
}

bool RecordsNib(const std::string& opener)
{
    const std::string digits = NibWithoutBlanks(opener);
    return digits.size() == 21 && std::all_of(digits.begin(), digits.end(), Digit);
}

std::string CheckNib(const std::string& typed)
{
    const std::string digits = NibWithoutBlanks(typed);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), Digit))
        return "ERRO: Tem de indicar um NIB numerico válido.";
    if (digits.size() != 21) return "ERRO: O NIB tem de ter 21 números.";
    return "";
}

std::string IbanPrefill(const std::string& iban, const std::string& nib) { return iban.empty() ? "PT50" + nib : iban; }

} // namespace policies::agents
