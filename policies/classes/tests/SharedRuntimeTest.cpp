// Two components in one process: the policies library and a small probe. They share the program's
// runtime (registry, prompts, window system, class table) and keep their own connection state.
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/testing/TestDatabase.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using com::CallByName;
using com::vbGet;
using com::vbMethod;
using core::Variant;

namespace {

constexpr const char* AnaPassword = "segredo da ana";
const modErrors::ErrorSource Texts{"Ombrix Software", "Rarireze_Lumn"};

class SharedRuntime : public ::testing::Test
{
protected:
    dbschema::TlsTestCluster tls; // the policies component's SQLConnect asks for an encrypted connection
    dbschema::TestDatabase database;
    Variant probe;
    Variant rarireze;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        std::string message;
        ASSERT_TRUE(com::RegisterServer(RARIREZE_COMPONENT, &message)) << message;
        ASSERT_TRUE(com::RegisterServer(PROBE_COMPONENT, &message)) << message;
        database.AddLogin("ana", AnaPassword);
        probe = Variant(com::CreateObject("LumenoTest.Sonda"));
        rarireze = Variant(com::CreateObject("Rarireze_Lumn.Rarireze"));
    }
    bool Connect(const std::string& password)
    {
        const auto scramble = [](const std::string& s) { return modEncriptSerial::EncriptSerial(s, Texts); };
        return core::CBool(CallByName(rarireze, "SQLConnect", vbMethod, "ana", scramble(password), database.User(),
                                      scramble(database.Password()), database.Catalog(), database.DataSource()));
    }
};

TEST_F(SharedRuntime, ComponentsShareTheProgramsRuntime)
{
    // The registry: what the program writes, the component reads.
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\\Sonda";
    ASSERT_TRUE(modRegistry::DefinirValorString(key, "valor", "partilhado", false));
    EXPECT_EQ(core::CStr(CallByName(probe, "LerDefinicao", vbMethod, key, "valor")), "partilhado");

    // The prompts: the program's script answers the component's message box.
    ui::testkit::PromptScript prompts;
    prompts.AnswerMsgBox(ui::vbYes, "Continuar?");
    EXPECT_EQ(core::CLng(CallByName(probe, "Perguntar", vbMethod, "Continuar?")), ui::vbYes);

    // The window system: a window the component made is driven by the program's event loop.
    const Variant window = CallByName(probe, "MostrarJanela", vbMethod);
    auto form = window.ObjectAs<ui::Form>();
    ASSERT_TRUE(form);
    auto* button = dynamic_cast<ui::CommandButton*>(form->FindControl("cmdOK"));
    ASSERT_NE(button, nullptr);
    ui::testkit::Click(*button);
    EXPECT_TRUE(core::CBool(CallByName(probe, "Clicado", vbGet)));
    ui::Unload(*form);
}

TEST_F(SharedRuntime, EachComponentKeepsItsOwnConnectionAndRights)
{
    ASSERT_TRUE(Connect(AnaPassword));
    // Connected already for that user: the policies component answers at once, whatever the password.
    EXPECT_TRUE(Connect("outra"));
    // The probe's own state saw none of it: not connected, and so no right is read for the same user.
    EXPECT_FALSE(core::CBool(CallByName(probe, "Ligado", vbGet)));
    EXPECT_FALSE(core::CBool(CallByName(probe, "TemDireito", vbMethod, "ana", "#0006")));
}

// No save of the program replaces a document of the policies component's archive: the writer every
// component shares refuses it, and writes a new name there as before.
TEST_F(SharedRuntime, NoSaveOfTheProgramReplacesADocumentOfTheComponentsArchive)
{
    const std::string root = winreg::LumenoHome() + "/Arquivo", archived = root + "/7/proposta.pdf";
    std::filesystem::create_directories(root + "/7");
    std::ofstream(archived) << "digitalizada";
    ASSERT_TRUE(
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", root));
    const int refused = winreg::WriteWholeFile(archived, "outra");
    EXPECT_TRUE(winreg::IsGuardRefusal(refused)) << refused;
    EXPECT_EQ(winreg::FileErrorText(refused),
              "O ficheiro é um documento do arquivo documental e não pode ser substituído: escolha outro nome.");
    std::string kept;
    EXPECT_TRUE(winreg::ReadWholeFile(archived, kept));
    EXPECT_EQ(kept, "digitalizada");
    EXPECT_EQ(winreg::WriteWholeFile(root + "/7/nova.pdf", "nova"), 0);
}

} // namespace
