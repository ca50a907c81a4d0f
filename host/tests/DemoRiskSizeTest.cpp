// From the demo desktop, a user maximises the insured-risk window of a demo policy and restores
// it: the object list, the panel shown and its fields follow the window, and come back.
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// The offscreen screen is a 1920 x 1080 one, set before the application starts, so that a
// maximised window is larger than its design.
const bool screenSet = [] {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "offscreen") return false;
    // Tests run side by side read this file: each writes its own copy and renames it into place.
    const std::string file = std::filesystem::temp_directory_path() / "lumeno-screen-1920x1080.json";
    const std::string own = file + "." + std::to_string(::getpid());
    std::ofstream(own) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                          R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    std::filesystem::rename(own, file);
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1) == 0;
}();

struct Place
{
    double left, top, width, height;
    bool operator==(const Place&) const = default;
};

// Every control's place, by name.
std::map<std::string, Place> Places(const ui::Form& w)
{
    std::map<std::string, Place> out;
    for (const ui::Control* c : w.Controls())
        out[c->Name()] = Place{c->Left(), c->Top(), c->Width(), c->Height()};
    return out;
}

Place At(const ui::Form& w, const std::string& name)
{
    const ui::Control* c = w.FindControl(name);
    if (!c) throw std::runtime_error("no control " + name);
    return Place{c->Left(), c->Top(), c->Width(), c->Height()};
}

// The shown controls of a panel lie inside it and none covers another.
void ExpectInPlace(const ui::Form& w, const std::string& panelName, const std::string& when)
{
    const ui::Control* panel = w.FindControl(panelName);
    ASSERT_TRUE(panel && panel->Visible()) << panelName;
    std::vector<const ui::Control*> shown;
    for (const ui::Control* c : w.Controls())
        if (c->Container() == panel && c->Visible()) shown.push_back(c);
    ASSERT_GT(shown.size(), 5u) << panelName;
    // A caption's box may reach under its field (its text is shorter); the fields never touch.
    const auto isCaption = [](const ui::Control* c) { return dynamic_cast<const ui::Label*>(c) != nullptr; };
    for (const ui::Control* c : shown) {
        EXPECT_GE(c->Left(), 0) << when << ": " << c->Name();
        EXPECT_LE(c->Left() + c->Width(), panel->Width()) << when << ": " << c->Name();
        EXPECT_LE(c->Top() + c->Height(), panel->Height()) << when << ": " << c->Name();
        for (const ui::Control* d : shown) {
            if (d <= c || isCaption(c) || isCaption(d)) continue;
            const bool apart = c->Left() + c->Width() <= d->Left() || d->Left() + d->Width() <= c->Left() ||
                               c->Top() + c->Height() <= d->Top() || d->Top() + d->Height() <= c->Top();
            EXPECT_TRUE(apart) << when << ": " << c->Name() << " and " << d->Name();
        }
    }
}

class DemoRiskSize : public ::testing::Test
{
protected:
    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;

    void SetUp() override
    {
        ASSERT_TRUE(screenSet);
        ASSERT_TRUE(demo.desktop);
        script.SetScreen(ui::Rect{0, 0, 1920 * 15, 1080 * 15}, ui::Rect{0, 0, 1920 * 15, 1080 * 15});
    }
    // The menu's insured object, with the first link that meets the condition.
    ui::Form* Open(const std::string& condition)
    {
        script.AnswerInputBox(demo.Scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE " +
                                          condition + " ORDER BY apolice_link_id"));
        demo.Window().CommandMenu("mnAbrirBem")->Click();
        return Active("frmRisco");
    }
    void Screenshot(ui::Form& w, const std::string& name)
    {
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(tk::SaveScreenshot(w, std::string(LUMENO_ARTIFACTS_DIR) + "/" + name + ".png"));
    }
};

TEST_F(DemoRiskSize, AVehicleWindowMaximisedAndRestored)
{
    ui::Form* w = Open("descrit LIKE 'Renault Clio%'");
    ASSERT_TRUE(w);
    const auto before = Places(*w);
    ExpectInPlace(*w, "Frame_Automovel", "as opened");

    w->SetWindowState(ui::vbMaximized);
    tk::ProcessEvents(50);
    ASSERT_GE(w->Width(), 1920 * 15);
    // The list and the panel share the extra width; the fields widen inside the panel.
    EXPECT_GT(At(*w, "ListView4").width, before.at("ListView4").width);
    EXPECT_GT(At(*w, "ListView4").height, before.at("ListView4").height);
    EXPECT_GT(At(*w, "Frame_Automovel").left, before.at("Frame_Automovel").left);
    EXPECT_GT(At(*w, "Frame_Automovel").width, before.at("Frame_Automovel").width);
    EXPECT_GT(At(*w, "FX1Modelo").width, before.at("FX1Modelo").width);
    EXPECT_GT(At(*w, "FX1reboque").width, before.at("FX1reboque").width);
    EXPECT_GT(At(*w, "FXObs").top, before.at("FXObs").top);
    ExpectInPlace(*w, "Frame_Automovel", "maximised");
    // The capital button beside the vehicle's capital.
    EXPECT_EQ(At(*w, "FXCapitais").left,
              At(*w, "Frame_Automovel").left + At(*w, "FX1Valor_Seguro").left + At(*w, "FX1Valor_Seguro").width + 45);
    Screenshot(*w, "risco_demo_max");

    w->SetWindowState(ui::vbNormal);
    tk::ProcessEvents(50);
    EXPECT_EQ(Places(*w), before);
    tk::CloseWindow(*w);
    tk::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(DemoRiskSize, APayrollWindowMaximisedAndRestored)
{
    ui::Form* w = Open("tipo_bem_id = 7");
    ASSERT_TRUE(w);
    const auto before = Places(*w);
    ExpectInPlace(*w, "Frame_ATvar", "as opened");

    w->SetWindowState(ui::vbMaximized);
    tk::ProcessEvents(50);
    ASSERT_GE(w->Width(), 1920 * 15);
    // The sheets' list takes the room; the rates after the first and the totals keep to its right end.
    const Place list = At(*w, "ListView1");
    EXPECT_GT(list.width, before.at("ListView1").width);
    EXPECT_GT(list.height, before.at("ListView1").height);
    EXPECT_GT(At(*w, "FX7selo").left, before.at("FX7selo").left);
    EXPECT_EQ(At(*w, "FXAcerto").left + At(*w, "FXAcerto").width, list.left + list.width);
    EXPECT_GT(At(*w, "FXAcerto").top, list.top + list.height);
    ExpectInPlace(*w, "Frame_ATvar", "maximised");
    Screenshot(*w, "risco_demo_atvar_max");

    w->SetWindowState(ui::vbNormal);
    tk::ProcessEvents(50);
    EXPECT_EQ(Places(*w), before);
    tk::CloseWindow(*w);
    tk::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
