#pragma once
// Salted password hashes in the form the server keeps its logins in, for secrets the components
// check without keeping them: only the hash is stored, a typed answer is verified against it.
#include <string>

namespace db {

// A new salted hash string of the text (a fresh salt each time).
std::string HashPassword(const std::string& text);
// Whether the text is the one the hash string was made from; false for anything that is not a
// hash string (an empty one included).
bool VerifyPasswordHash(const std::string& hash, const std::string& text);

} // namespace db
