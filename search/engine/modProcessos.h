#pragma once
// Process helpers of the print preview.
#include <string>

namespace modProcessos {

// A new random GUID as 38 characters: braces and upper-case hexadecimal digits.
std::string NewGuidString();

} // namespace modProcessos
