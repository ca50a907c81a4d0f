#include "platform/db/PasswordHash.h"

#include "platform/db/DbError.h"

#include <sodium.h>

#include <cstring>

namespace db {

namespace {

void InitSodium()
{
    static const int ok = sodium_init();
    if (ok < 0) throw DbError(0, "A biblioteca criptográfica não arrancou.", 0, "");
}

} // namespace

std::string HashPassword(const std::string& text)
{
    InitSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(0, "Memória insuficiente para proteger a palavra-passe.", 0, "");
    return hash;
}

bool VerifyPasswordHash(const std::string& hash, const std::string& text)
{
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || std::memchr(hash.data(), 0, hash.size()))
        return false;
    InitSodium();
    return crypto_pwhash_str_verify(hash.c_str(), text.data(), text.size()) == 0;
}

} // namespace db
