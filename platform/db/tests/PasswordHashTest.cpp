// Salted password hashes: a fresh salt each time, the right text verified, anything else refused.
#include "platform/db/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, VerifiesOnlyTheTextItWasMadeFrom)
{
    const std::string hash = db::HashPassword("Segredo d'Ouro");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("Segredo"), std::string::npos);
    EXPECT_NE(db::HashPassword("Segredo d'Ouro"), hash) << "salted";

    const struct
    {
        const char* name;
        std::string hash, text;
        bool verified;
    } cases[] = {
        {"the text", hash, "Segredo d'Ouro", true},
        {"another case", hash, "segredo d'ouro", false},
        {"an empty answer", hash, "", false},
        {"an empty hash", "", "Segredo d'Ouro", false},
        {"no hash string", "Segredo d'Ouro", "Segredo d'Ouro", false},
        {"a cut hash", hash.substr(0, hash.size() - 4), "Segredo d'Ouro", false},
        {"a hash with a NUL", hash + std::string(1, '\0'), "Segredo d'Ouro", false},
    };
    for (const auto& c : cases) EXPECT_EQ(db::VerifyPasswordHash(c.hash, c.text), c.verified) << c.name;
}

} // namespace
