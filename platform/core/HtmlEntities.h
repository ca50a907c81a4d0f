#pragma once
// The accented letters of Portuguese, the cedilla and the euro sign as HTML character references:
// pages and mail bodies are read by programs that take only ASCII.
#include <string>

namespace core {

// Replaces each such letter in text by its reference; "Ã©" (an "é" decoded twice) becomes "&eacute;".
// Other characters stay as they are.
void EncodeLetterReferences(std::string& text);

} // namespace core
