#include "search/classes/General.h"

#include "common/modEncriptSerial.h"
#include "db/testing/TestDatabase.h"
#include "platform/com/Com.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "platform/winreg/testing/TempHome.h"
#include "search/classes/Classes.h"
#include "search/component/Data.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using core::Variant;
using search::Data;

namespace {

// The component's class registered in the test program itself, so that the objects created by
// ProgID share the module state the tests look into.
class ComponentClasses : public com::ClassRegistrar
{
public:
    ComponentClasses() { search::RegisterClasses(*this); }
    void Register(const com::ClassInfo& info) override
    {
        classes_.push_back(std::make_unique<com::ScopedClass>(info.progId, info.factory, info.clsid));
    }

private:
    std::vector<std::unique_ptr<com::ScopedClass>> classes_;
};

std::string Scrambled(const std::string& clear)
{
    return modEncriptSerial::EncriptSerial(clear, search::ComponentTexts);
}

class GeneralTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    com::standins::CallCapture capture;
    ui::testkit::ScriptedPrompts prompts;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        modEncriptSerial::State().Reset();
        Data.Reset();
    }
    void TearDown() override { Data.Reset(); }
    std::vector<com::standins::StandInCall> Reports() const { return capture.CallsTo("Report"); }
};

TEST_F(GeneralTest, TheMembersAnswerByNameAndEveryOneOfTheSearchEntriesItsFailureValue)
{
    ComponentClasses classes;
    Variant general(com::CreateObject("ZB_Search.General"));
    ASSERT_TRUE(general.ObjectAs<search::General>());
    EXPECT_TRUE(Data.gMainChilds) << "the component started with its first object";
    for (const char* member : {"OpenSearch", "AppShow", "GetRecordset", "AppLoad", "Login", "ShutDown", "SQLConnection",
                               "SQLConnect", "EncriptS"})
        EXPECT_TRUE(general.ObjectAs<search::General>()->Supports(member)) << member;

    Variant key = "CCC01", browse = false;
    EXPECT_TRUE(com::CallByName(general, "OpenSearch", com::vbMethod, key, browse).IsEmpty());
    EXPECT_TRUE(com::CallByName(general, "AppShow", com::vbMethod, key).IsEmpty());
    EXPECT_TRUE(com::CallByName(general, "GetRecordset", com::vbMethod, key).IsNothing());
    EXPECT_TRUE(com::CallByName(general, "AppLoad", com::vbMethod, key).IsEmpty()) << "not connected: empty";
    EXPECT_THROW(com::CallByName(general, "AppLoad", com::vbMethod), core::RuntimeError) << "RegistryEntry is required";
}

TEST_F(GeneralTest, SQLConnectionRecordsTheParametersWithTheirDefaults)
{
    ComponentClasses classes;
    Variant object(com::CreateObject("ZB_Search.General"));
    auto& general = *object.ObjectAs<search::General>();

    Variant server = "Principal", catalog = "Lumeno";
    EXPECT_TRUE(core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, server, catalog)));
    EXPECT_EQ(Data.strSQLDataSource, "Principal");
    EXPECT_EQ(Data.strSQLInitialCatalog, "Lumeno");
    EXPECT_EQ(Data.strSQLSecurityInfo, "True");
    EXPECT_EQ(Data.gProvider, "SQLOLEDB.1");
    EXPECT_EQ(general.lngTimeout, 15);
    EXPECT_TRUE(general.bSQLConnectionGiven);
    EXPECT_FALSE(Data.bSQLConnected) << "opens nothing";

    Variant no = false, provider = "Outro", timeout = 30;
    EXPECT_TRUE(
        core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, server, catalog, no, provider, timeout)));
    EXPECT_EQ(Data.strSQLSecurityInfo, "False");
    EXPECT_EQ(Data.gProvider, "Outro");
    EXPECT_EQ(general.lngTimeout, 30);

    const struct
    {
        const char* source;
        const char* catalog;
    } empties[] = {{"", "Lumeno"}, {"Outro", ""}};
    for (const auto& e : empties) {
        Variant s = e.source, c = e.catalog;
        EXPECT_FALSE(core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, s, c)));
        EXPECT_FALSE(general.bSQLConnectionGiven);
        EXPECT_EQ(Data.strSQLDataSource, "Principal");
        EXPECT_EQ(Data.strSQLInitialCatalog, "Lumeno");
        EXPECT_EQ(Data.strSQLSecurityInfo, "False");
        EXPECT_EQ(general.lngTimeout, 30);
    }
    EXPECT_TRUE(Reports().empty());

    // Its failures are reported under "Login".
    Variant null = core::Null;
    EXPECT_FALSE(core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, null, catalog)));
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args,
              (std::vector<std::string>{"Viveziver", "SHAREQRY.EXE", "General", "Login", "Invalid use of Null"}));
}

TEST_F(GeneralTest, EncriptSAndTheSuiteLabelsOfItsReports)
{
    ComponentClasses classes;
    Variant object(com::CreateObject("ZB_Search.General"));
    Variant empty = "", text = "segredo", flags = 7, null = core::Null;
    EXPECT_EQ(core::CStr(com::CallByName(object, "EncriptS", com::vbMethod, empty)), "");
    const std::string scrambled = core::CStr(com::CallByName(object, "EncriptS", com::vbMethod, text, flags));
    EXPECT_EQ(modEncriptSerial::DencriptSerial(scrambled, search::ComponentTexts), "segredo");
    EXPECT_EQ(core::CStr(text), "segredo") << "the caller's variable is left alone";

    EXPECT_EQ(core::CStr(com::CallByName(object, "EncriptS", com::vbMethod, null)), "");
    Variant user = core::Null, rest = "x";
    EXPECT_FALSE(core::CBool(com::CallByName(object, "SQLConnect", com::vbMethod, user, rest, rest, rest, rest, rest)));
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].args, (std::vector<std::string>{"ZB Software", "ZB Software", "EncriptSerial", "EncriptSerial",
                                                         "Invalid use of Null"}));
    EXPECT_EQ(reports[1].args, (std::vector<std::string>{"ZB Software", "ZB Software", "SQLConnect", "SQLConnect",
                                                         "Invalid use of Null"}));
}

TEST_F(GeneralTest, AHostConnectsByNameWithItsOwnVariablesAndShutsDown)
{
    dbschema::TlsTestCluster tls; // SQLConnect asks for an encrypted connection
    dbschema::TestDatabase database;
    database.AddLogin("ana", "segredo ana");
    ComponentClasses classes;
    {
        Variant object(com::CreateObjectByClsid(search::General::ClassId));
        Variant user = "ana", password = Scrambled("segredo ana"), cnUser = database.User(),
                cnPassword = Scrambled(database.Password()), catalog = database.Catalog(),
                server = database.DataSource();
        ASSERT_TRUE(core::CBool(
            com::CallByName(object, "SQLConnect", com::vbMethod, user, password, cnUser, cnPassword, catalog, server)));
        EXPECT_EQ(Data.strCurrentUser, "ana");
        EXPECT_EQ(Data.strSQLDataSourceSecondary, "");
        EXPECT_EQ(Data.gRegistryServer, "Revuzezezoroz");
        ASSERT_EQ(Data.SqlServer().State(), db::adStateOpen);

        // Login reads the service login from the settings and keeps the open connection.
        Variant extUser = "ana";
        EXPECT_FALSE(core::CBool(com::CallByName(object, "Login", com::vbMethod, extUser)))
            << "no service login in the settings";
        EXPECT_FALSE(Data.bSQLConnected);
        EXPECT_EQ(Data.gExtUser, "ana");

        com::CallByName(object, "ShutDown", com::vbMethod);
        com::CallByName(object, "ShutDown", com::vbMethod);
    }
    // Nothing of the connection goes with the instance.
    EXPECT_EQ(Data.SqlServer().State(), db::adStateOpen);
    EXPECT_EQ(Data.strCurrentUser, "ana");
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args[3], "Login");
}

TEST(ZB_SearchComponent, AHostCreatesGeneralFromThePlugInByProgIdAndByClassId)
{
    winreg::TempHome home;
    com::standins::RegisterStandIns();
    std::string message;
    std::vector<com::ClassInfo> registered;
    ASSERT_TRUE(com::RegisterServer(ZB_SEARCH_COMPONENT, &message, &registered)) << message;
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].progId, "ZB_Search.General");
    EXPECT_EQ(registered[0].clsid, "{0EF40DCD-A326-4089-BD73-DA59703AA12F}");

    for (Variant object : {Variant(com::CreateObject("ZB_Search.General")),
                           Variant(com::CreateObjectByClsid("{0EF40DCD-A326-4089-BD73-DA59703AA12F}"))}) {
        EXPECT_EQ(object.TypeName(), "General");
        Variant text = "abc", server = "", catalog = "Lumeno";
        const std::string scrambled = core::CStr(com::CallByName(object, "EncriptS", com::vbMethod, text));
        EXPECT_EQ(modEncriptSerial::DencriptSerial(scrambled, search::ComponentTexts), "abc");
        EXPECT_FALSE(core::CBool(com::CallByName(object, "SQLConnection", com::vbMethod, server, catalog)));
        EXPECT_TRUE(com::CallByName(object, "OpenSearch", com::vbMethod).IsEmpty());
        com::CallByName(object, "ShutDown", com::vbMethod);
    }
}

} // namespace
