// The search component and the policies component in one process: they share the program's
// runtime (registry, class table) and each keeps its own connection state.
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/testing/TestDatabase.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"

#include <gtest/gtest.h>

using com::CallByName;
using com::vbMethod;
using core::Variant;

namespace {

constexpr const char* AnaPassword = "segredo da ana";
constexpr modErrors::ErrorSource Texts{"Lumeno", "lumeno"};

std::string Scrambled(const std::string& clear) { return modEncriptSerial::EncriptSerial(clear, Texts); }

class TwoComponents : public ::testing::Test
{
protected:
    dbschema::TlsTestCluster tls; // both components ask for an encrypted connection
    dbschema::TestDatabase database;
    Variant search;
    Variant rarireze;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        std::string message;
        ASSERT_TRUE(com::RegisterServer(RARIREZE_COMPONENT, &message)) << message;
        ASSERT_TRUE(com::RegisterServer(ZB_SEARCH_COMPONENT, &message)) << message;
        database.AddLogin("ana", AnaPassword);
        search = Variant(com::CreateObject("ZB_Search.General"));
        rarireze = Variant(com::CreateObject("Rarireze_Lumn.Rarireze"));
    }
    bool Connect(Variant& object, const std::string& password)
    {
        Variant user = "ana", scrambled = Scrambled(password), cnUser = database.User(),
                cnPassword = Scrambled(database.Password()), catalog = database.Catalog(),
                server = database.DataSource();
        return core::CBool(
            CallByName(object, "SQLConnect", vbMethod, user, scrambled, cnUser, cnPassword, catalog, server));
    }
};

TEST_F(TwoComponents, EachKeepsItsOwnConnectionOverTheSharedRuntime)
{
    ASSERT_TRUE(Connect(rarireze, AnaPassword));
    EXPECT_TRUE(Connect(rarireze, "outra")) << "connected already for that user";
    // The search component saw none of it: it tests the user's login itself.
    EXPECT_FALSE(Connect(search, "outra"));
    ASSERT_TRUE(Connect(search, AnaPassword));
    EXPECT_TRUE(Connect(search, "outra")) << "now connected for that user";

    // The registry is the program's: the search component's Login reads what the program wrote.
    const std::string qry = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY";
    Variant user = "ana", password = Scrambled(AnaPassword);
    EXPECT_FALSE(core::CBool(CallByName(search, "Login", vbMethod, user, password)));
    ASSERT_TRUE(modRegistry::DefinirValorString(qry, "dtUser", "consulta", false));
    ASSERT_TRUE(modRegistry::DefinirValorString(qry, "dtPassword", Scrambled("x"), false));
    EXPECT_TRUE(core::CBool(CallByName(search, "Login", vbMethod, user, password)));
}

} // namespace
