#include "common/modControls.h"

#include "ComponentDatabase.h"

#include "platform/core/Strings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>

using namespace modControls;

namespace {

struct frmFonte : ui::Form
{
    frmFonte() : Form("frmFonte", "Fonte", ui::Rect{0, 0, 6000, 4000}) { FXNome.SetFontSize(10); }
    ui::TextBox FXNome{*this, "FXNome", ui::Rect{0, 0, 1500, 315}};
    ui::Label Label1{*this, "Label1", ui::Rect{0, 400, 1500, 255}};
    ui::ListView lvLista{*this, "lvLista", ui::Rect{0, 800, 3000, 1500}};
    ui::CommandButton cmdOK{*this, "cmdOK", ui::Rect{0, 2400, 1200, 375}, "OK"};
    ui::DTPicker FXData{*this, "FXData", ui::Rect{1600, 0, 1500, 315}};
};

class ConfiguredFont : public ::testing::Test
{
protected:
    ComponentDatabase db;
    frmFonte form;
    std::string installed;

    void SetUp() override
    {
        State().Reset();
        const auto fonts = ui::Screen.Fonts();
        ASSERT_FALSE(fonts.empty());
        installed = fonts.front();
    }
    void TearDown() override { State().Reset(); }
    void Configure(const std::string& name, int module = 3)
    {
        db.Run("INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontName', '" + name + "', " +
               std::to_string(module) + ")");
    }
};

} // namespace

TEST_F(ConfiguredFont, AnInstalledFontGoesToTheNamedKindsWithTheirOwnSize)
{
    db.Run("INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontName', NULL, 3)");
    Configure("Fonte de outro módulo", 4);
    Configure(core::UCase(installed));
    db.Run("INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontSize', '12', 3)");
    const std::string pickerFont = form.FXData.FontName();

    EXPECT_TRUE(ApplyFontFromConfig(db.data, &form));
    EXPECT_EQ(State().fontName, core::UCase(installed));
    for (ui::Control* c : std::initializer_list<ui::Control*>{&form.FXNome, &form.Label1, &form.lvLista, &form.cmdOK})
        EXPECT_EQ(c->FontName(), core::UCase(installed)) << c->Name();
    EXPECT_EQ(form.FXNome.FontSize(), 10);
    EXPECT_EQ(form.FXData.FontName(), pickerFont);

    // Found once per process: a new configuration is not read again.
    db.Run("DELETE FROM tbConfig");
    frmFonte other;
    EXPECT_TRUE(ApplyFontFromConfig(db.data, &other));
    EXPECT_EQ(other.Label1.FontName(), core::UCase(installed));
}

TEST_F(ConfiguredFont, AFontNotInstalledChangesNothingAndIsAskedForAgain)
{
    Configure("Fonte Inexistente 123");
    EXPECT_FALSE(ApplyFontFromConfig(db.data, &form));
    EXPECT_EQ(form.FXNome.FontName(), "MS Sans Serif");
    EXPECT_TRUE(State().fontName.empty());
    db.Run("UPDATE tbConfig SET valor = '" + installed + "'");
    EXPECT_TRUE(ApplyFontFromConfig(db.data, &form));
    EXPECT_EQ(form.FXNome.FontName(), installed);
}

TEST_F(ConfiguredFont, NoFormNoConnectionOrTheDefaultFontGiveFalse)
{
    Configure(installed);
    EXPECT_FALSE(ApplyFontFromConfig(db.data, nullptr));
    db::Connection closed;
    EXPECT_FALSE(ApplyFontFromConfig(db.data, &form, &closed));
    State().fontName = "MS Sans Serif";
    EXPECT_FALSE(ApplyFontFromConfig(db.data, &form));
    State().Reset();
    db.Run("DROP TABLE tbConfig");
    EXPECT_FALSE(ApplyFontFromConfig(db.data, &form)) << "errors give False";
}
