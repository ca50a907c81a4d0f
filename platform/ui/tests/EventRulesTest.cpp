#include "platform/core/Errors.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::testkit::ErrorOf;

using namespace ui;

namespace {

// Two fields and a button, every focus event written to a log.
struct frmFields : Form {
    frmFields() : Form("frmFields", "Campos", Rect{0, 0, 6000, 4000})
    {
        for (TextBox* box : {&FXData, &FXNome}) {
            box->GotFocus = [this, box] { log.push_back(box->Name() + ".GotFocus"); };
            box->LostFocus = [this, box] { log.push_back(box->Name() + ".LostFocus"); };
        }
        FXData.Validate = [this](bool& cancel) {
            log.push_back("FXData.Validate");
            cancel = refuseDate;
        };
        btGravar.Click = [this] { log.push_back("btGravar.Click"); };
    }
    TextBox FXData{*this, "FXData", Rect{120, 120, 1500, 315}};
    TextBox FXNome{*this, "FXNome", Rect{120, 600, 3000, 315}};
    CommandButton btGravar{*this, "btGravar", Rect{120, 1200, 1200, 375}, "Gravar"};
    std::vector<std::string> log;
    bool refuseDate = false;
};

struct Shown {
    testkit::PromptScript script;
    frmFields form;
    Shown()
    {
        form.Show();
        form.log.clear();
    }
};

} // namespace

TEST(ValidateRule, CancelKeepsTheFocusAndSkipsLostFocus)
{
    Shown s;
    ASSERT_EQ(s.form.ActiveControl(), &s.form.FXData);
    s.form.refuseDate = true;
    testkit::FocusTo(s.form.FXNome);
    EXPECT_EQ(s.form.ActiveControl(), &s.form.FXData);
    EXPECT_EQ(s.form.log, std::vector<std::string>{"FXData.Validate"});

    // From code the rule is the same.
    s.form.log.clear();
    s.form.FXNome.SetFocus();
    EXPECT_EQ(s.form.ActiveControl(), &s.form.FXData);
    EXPECT_EQ(s.form.log, std::vector<std::string>{"FXData.Validate"});
}

TEST(ValidateRule, CancelledValidationSwallowsTheClickThatMovedTheFocus)
{
    Shown s;
    s.form.refuseDate = true;
    testkit::Click(s.form.btGravar);
    EXPECT_EQ(s.form.log, std::vector<std::string>{"FXData.Validate"});
    s.form.refuseDate = false;
    s.form.log.clear();
    testkit::Click(s.form.btGravar);
    EXPECT_EQ(s.form.log,
              (std::vector<std::string>{"FXData.Validate", "FXData.LostFocus", "btGravar.Click"}));
    EXPECT_EQ(s.form.ActiveControl(), &s.form.btGravar);
}

TEST(ValidateRule, AcceptedMoveRunsValidateLostFocusGotFocusInOrder)
{
    Shown s;
    testkit::FocusTo(s.form.FXNome);
    EXPECT_EQ(s.form.log,
              (std::vector<std::string>{"FXData.Validate", "FXData.LostFocus", "FXNome.GotFocus"}));
    EXPECT_EQ(s.form.ActiveControl(), &s.form.FXNome);
}

TEST(ValidateRule, TargetWithoutCausesValidationSkipsValidate)
{
    Shown s;
    s.form.refuseDate = true;
    s.form.FXNome.SetCausesValidation(false);
    testkit::FocusTo(s.form.FXNome);
    EXPECT_EQ(s.form.log, (std::vector<std::string>{"FXData.LostFocus", "FXNome.GotFocus"}));
}

TEST(FocusRule, HidingAndShowingTheActiveControlMovesNoFocus)
{
    Shown s;
    s.form.FXData.SetVisible(false);
    s.form.FXData.SetWidth(2000);
    s.form.FXData.SetVisible(true);
    testkit::ProcessEvents();
    EXPECT_TRUE(s.form.log.empty());
    EXPECT_EQ(s.form.ActiveControl(), &s.form.FXData);
}

TEST(FocusRule, SetFocusOnAControlThatCannotTakeItRaises5)
{
    Shown s;
    s.form.FXNome.SetVisible(false);
    EXPECT_EQ(ErrorOf([&] { s.form.FXNome.SetFocus(); }), 5);
    s.form.FXNome.SetVisible(true);
    s.form.FXNome.SetEnabled(false);
    EXPECT_EQ(ErrorOf([&] { s.form.FXNome.SetFocus(); }), 5);
    EXPECT_TRUE(s.form.log.empty());
}

TEST(ChangeRule, SettingADifferentTextRaisesChange)
{
    frmFields form;
    std::vector<std::string> changes;
    form.FXNome.Change = [&] { changes.push_back(form.FXNome.Text()); };
    form.FXNome.SetText("Ana");
    form.FXNome.SetText("Ana");
    form.FXNome.SetText("");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ana", ""}));
}

TEST(ChangeRule, TypingRaisesChangePerCharacter)
{
    Shown s;
    int changes = 0;
    s.form.FXData.Change = [&] { ++changes; };
    testkit::Type(s.form.FXData, "12");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(s.form.FXData.Text(), "12");
}

TEST(KeyRule, KeyPressTakesTheKeyByReference)
{
    Shown s;
    s.form.FXData.KeyPress = [](int& ascii) {
        if (ascii == '.') ascii = ',';      // the decimal key types a comma
        if (ascii == 'x') ascii = 0;        // swallowed
        if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
    };
    testkit::Type(s.form.FXData, "a.xb");
    EXPECT_EQ(s.form.FXData.Text(), "A,B");
}

TEST(KeyRule, KeyDownComesFirstAndZeroStopsTheControlsOwnHandling)
{
    Shown s;
    s.form.FXData.SetText("01-01-2015");
    s.form.FXData.SetSelStart(0);
    std::vector<std::string> order;
    s.form.SetKeyPreview(true);
    // The shift key itself raises KeyDown too; this test follows the Delete key.
    s.form.KeyDown = [&](int& code, int shift) {
        if (code != vbKeyShift) order.push_back("Form.KeyDown " + std::to_string(code));
    };
    s.form.FXData.KeyDown = [&](int& code, int shift) {
        if (code == vbKeyShift) return;
        order.push_back("FXData.KeyDown " + std::to_string(code) + "/" + std::to_string(shift));
        if (code == vbKeyDelete) code = 0;
    };
    testkit::PressKey(s.form.FXData, vbKeyDelete, vbShiftMask);
    EXPECT_EQ(order, (std::vector<std::string>{"Form.KeyDown 46", "FXData.KeyDown 46/1"}));
    EXPECT_EQ(s.form.FXData.Text(), "01-01-2015");
}

TEST(KeyRule, EnterLeavesTheBoxAsAClickWouldThenPressesTheDefaultButton)
{
    Shown s;
    s.form.btGravar.SetDefault(true);
    // A box that refuses to be left keeps the focus, and nothing is pressed.
    s.form.refuseDate = true;
    testkit::PressKey(s.form.FXData, vbKeyReturn);
    EXPECT_EQ(s.form.log, std::vector<std::string>{"FXData.Validate"});
    EXPECT_EQ(s.form.ActiveControl(), &s.form.FXData);
    s.form.refuseDate = false;
    s.form.log.clear();
    testkit::PressKey(s.form.FXData, vbKeyReturn);
    EXPECT_EQ(s.form.log, (std::vector<std::string>{"FXData.Validate", "FXData.LostFocus", "btGravar.Click"}));
}
