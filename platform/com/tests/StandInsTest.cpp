#include "platform/com/Com.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Errors.h"
#include "platform/ui/testing/ProgressScript.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "platform/winreg/testing/TempHome.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace com;
using namespace com::standins;
using core::Variant;

namespace {

std::vector<std::string> LogLines(const winreg::TempHome& home, const std::string& name)
{
    std::ifstream in(home.Path() + "/logs/" + name + ".log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Janela : public core::Object
{
public:
    const char* ClassName() const override { return "frmApolice"; }
};

class StandInsTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    CallCapture capture;
    void SetUp() override { RegisterStandIns(); }
};

TEST_F(StandInsTest, ErrorReporterRecordsTheFiveTextsOnOneLine)
{
    Variant reporter = CreateObject("ErrorReporting.General");
    EXPECT_EQ(reporter.TypeName(), "General");
    CallByName(reporter, "Report", vbMethod, "Ombrix Software", "Rarireze_Lumn", "Rarireze", "ObjectOpen",
               "Error Number = 3021 | Description = Sem registo\r\nlinha 2");

    auto reports = capture.CallsTo("Report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].progId, "ErrorReporting.General");
    EXPECT_EQ(reports[0].args, (std::vector<std::string>{"Ombrix Software", "Rarireze_Lumn", "Rarireze", "ObjectOpen",
                                                          "Error Number = 3021 | Description = Sem registo\r\nlinha 2"}));
    auto lines = LogLines(home, "ErrorReporting");
    ASSERT_EQ(lines.size(), 1u) << "a line break inside a text does not split the entry";
    EXPECT_NE(lines[0].find("| Report | Ombrix Software | Rarireze_Lumn | Rarireze | ObjectOpen | Error Number = 3021 "
                            "| Description = Sem registo  linha 2"),
              std::string::npos)
        << lines[0];

    // The reconnection window's calls, with a window, with Nothing and without an argument.
    auto window = std::make_shared<Janela>();
    CallByName(reporter, "SQLReconnectShow", vbMethod, window);
    CallByName(reporter, "SQLReconnectShutdown", vbMethod, Variant::Nothing());
    CallByName(reporter, "SQLReconnectShowOK", vbMethod);
    CallByName(reporter, "SQLReconnectShowBad", vbMethod, window);
    auto calls = capture.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].member, "SQLReconnectShow");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"frmApolice"});
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"Nothing"});
    EXPECT_EQ(calls[3].args, std::vector<std::string>{"(omitido)"});
    EXPECT_EQ(calls[4].member, "SQLReconnectShowBad");
    EXPECT_EQ(LogLines(home, "ErrorReporting").size(), 5u);

    try {
        CallByName(reporter, "Report", vbMethod, "a", "b", "c", "d");
        FAIL() << "four texts accepted";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), errArgumentNotOptional);
    }
}

TEST_F(StandInsTest, ErrorCaptureSeesOnlyTheReportersCallsByName)
{
    testkit::ErrorCapture errors;
    Variant progress = CreateObject("ProgressBar.General");
    CallByName(progress, "Iniciar", vbMethod, 1, "A gravar", "Recibos");
    Variant reporter = CreateObject("ErrorReporting.General");
    CallByName(reporter, "SQLReconnectShow", vbMethod, Variant::Nothing());
    CallByName(reporter, "Report", vbMethod, "Lista", "Lista", "Lista", "Fill", "Error Number = 1 | Description = x");
    CallByName(reporter, "SQLReconnectShowOK", vbMethod, Variant::Nothing());

    EXPECT_EQ(errors.Reports(),
              (std::vector<testkit::ErrorReport>{{"Lista", "Lista", "Lista", "Fill", "Error Number = 1 | Description = x"}}));
    EXPECT_EQ(errors.ReconnectCalls(), (std::vector<std::string>{"SQLReconnectShow", "SQLReconnectShowOK"}));
    EXPECT_EQ(errors.CallsTo("Iniciar").size(), 0u) << "the progress window is no error reporter";
    EXPECT_EQ(capture.Calls().size(), 4u);
}

TEST_F(StandInsTest, ProgressWindowCountsItsSteps)
{
    ui::testkit::ProgressScript progressWindow;
    Variant progress = CreateObject("ProgressBar.General");
    CallByName(progress, "Iniciar", vbMethod, 3, "A gerar nova anuidade para a apólice. Aguarde algum momento...",
               "Renovação de Rarireze");
    for (int i = 0; i < 4; ++i) CallByName(progress, "setvalor", vbMethod, 1);
    CallByName(progress, "terminar", vbMethod);
    auto bar = progress.ObjectAs<ProgressBar>();
    EXPECT_EQ(bar->Steps(), 3);
    EXPECT_EQ(bar->Value(), 3) << "never past its count";
    auto calls = capture.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].args[2], "Renovação de Rarireze");
    EXPECT_EQ(calls[4].args[1], "3/3");
    EXPECT_EQ(calls[5].member, "terminar");
    EXPECT_EQ(LogLines(home, "ProgressBar").size(), 6u);
    // The window itself comes through the prompts: shown with its title and text, moved to each
    // step reached, closed.
    const auto& shown = progressWindow.Calls();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].kind, "Show");
    EXPECT_EQ(shown[0].title, "Renovação de Rarireze");
    EXPECT_EQ(shown[0].text, "A gerar nova anuidade para a apólice. Aguarde algum momento...");
    EXPECT_EQ(shown[0].value, 3);
    std::vector<long> steps;
    for (size_t i = 1; i < 5; ++i) steps.push_back(shown[i].kind == "Step" ? shown[i].value : -1);
    EXPECT_EQ(steps, (std::vector<long>{1, 2, 3, 3}));
    EXPECT_EQ(shown[5].kind, "Close");
}

TEST_F(StandInsTest, RootObjectSaysItHasNoContactsWindowAndLogsWithoutThePassword)
{
    ui::testkit::ScriptedPrompts prompts;
    Variant root = CreateObject("Root_Lumn.General");
    Variant user = "maria", password = "s3gr3d0";
    EXPECT_EQ(CallByName(root, "Login", vbMethod, user, password), Variant(true));
    Variant id = 0;
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível criar contactos neste posto");
    CallByName(root, "NovoRegisto", vbMethod, "Activos", id);
    EXPECT_EQ(id, Variant(0)) << "no contact was created";
    Variant rs = Variant::Nothing();
    prompts.AnswerMsgBox(ui::vbOK, "A ficha do contacto nº 15 não pode ser mostrada neste posto");
    CallByName(root, "Registo", vbMethod, rs, "15");
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_EQ(prompts.Shown().size(), 2u);
    for (const auto& shown : prompts.Shown()) {
        EXPECT_EQ(shown.title, "Contactos");
        EXPECT_EQ(shown.buttons, ui::vbInformation + ui::vbOKOnly);
    }

    auto calls = capture.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"maria"});
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"Activos", "0"}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"Nothing", "15"}));
    for (const auto& line : LogLines(home, "Root_Lumn")) EXPECT_EQ(line.find("s3gr3d0"), std::string::npos) << line;
}

} // namespace
