#include "platform/ui/gallery/frmGaleria.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace ui;

TEST(Gallery, HoldsEveryKindOfControl)
{
    gallery::frmGaleria form;
    std::set<std::string> kinds;
    for (Control* c : form.Controls()) kinds.insert(c->ClassName());
    const std::set<std::string> expected = {
        "CheckBox", "ComboBox", "CommandButton", "DTPicker", "Frame", "HScrollBar", "Image", "ImageList", "Label",
        "ListBox", "ListView", "MaskEdBox", "Menu", "MonthView", "OptionButton", "PictureBox", "ProgressBar",
        "RichTextBox", "StatusBar", "TabStrip", "TextBox", "Timer", "Toolbar", "TreeView", "VScrollBar"};
    EXPECT_EQ(kinds, expected);
}

TEST(Gallery, RendersOffscreenToAPng)
{
    testkit::PromptScript script;
    gallery::frmGaleria form;
    form.Show();
    const std::string path = std::string(LUMENO_ARTIFACTS_DIR) + "/gallery.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(testkit::SaveScreenshot(form, path));
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
}
