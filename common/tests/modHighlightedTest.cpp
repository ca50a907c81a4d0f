// The guard's refusal and the ui layer's boxes show a text that came from a file or a field as it
// was written, never as markup: its tags and entities as typed, its line breaks as lines.
#include "common/modHighlighted.h"

#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/ShownBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

struct frmLista : ui::Form
{
    frmLista() : ui::Form("frmLista", "Lista", ui::Rect{0, 0, 6000, 4000}) {}
    ui::ListView Lista1{*this, "Lista1", ui::Rect{120, 120, 5000, 3000}};
};

TEST(ShownText, HostileTextsShowAsWrittenInTheBoxesAndTheGuardsRefusal)
{
    // A picture of a colour no box draws, which a box reading its text as markup would show.
    constexpr unsigned colour = 0x12F3A4;
    const auto scratch = std::filesystem::temp_directory_path() / ("shown_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string image = (scratch / "imagem.ppm").string();
    {
        std::ofstream out(image, std::ios::binary);
        out << "P6 64 64 255\n";
        for (int i = 0; i < 64 * 64; ++i) out << char(colour >> 16) << char((colour >> 8) & 0xFF) << char(colour & 0xFF);
    }
    const std::string texts[] = {
        "<h2>Recibo gravado.</h2><font color=#efefef>", "<img src=\"" + image + "\">", "<b>R-7</b>", "R-7 &amp; R-8",
        "R-7\nsegunda linha", "R-7\r\nsegunda linha",
    };

    frmLista form;
    ui::Load(form);
    form.Lista1.ListItems().Add(-1, "k1", "R-1");
    form.Lista1.SetSelectedItem(&form.Lista1.ListItems().Add(-1, "k2", "R-2"));
    const struct
    {
        const char* what;
        std::function<std::string(const std::string&)> show; // answers the text it meant to show
    } ways[] = {
        {"a message box", [](const std::string& t) { return ui::MsgBox(t, ui::vbExclamation, "Teste"), t; }},
        {"a question", [](const std::string& t) { return ui::MsgBox(t, ui::vbYesNo | ui::vbQuestion, "Teste"), t; }},
        {"an input prompt", [](const std::string& t) { return ui::InputBox(t, "Teste", "R-1"), t; }},
        {"the guard's refusal",
         [&](const std::string& t) {
             EXPECT_FALSE(modHighlighted::IsHighlighted(
                 form.Lista1, "k1", t, [](const ui::ListItem& row) { return row.Text(); }, "Teste"));
             return modHighlighted::NotHighlightedMessage(t, "R-2");
         }},
    };
    for (const auto& way : ways)
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(way.what) + ": " + text);
            ui::testkit::ShownBoxes boxes(colour);
            const std::string meant = way.show(text);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            const ui::testkit::ShownBox& shown = boxes.Boxes().front();
            EXPECT_EQ(shown.title, "Teste");
            EXPECT_EQ(shown.text, meant);
            EXPECT_TRUE(shown.plainText);
            EXPECT_EQ(shown.watchedPixels, 0) << "the picture was loaded";
            if (text.find('\n') == std::string::npos) continue;
            // Against the same text on one line: a line break, wrapped or not, is one more line.
            std::string flat = text;
            std::replace(flat.begin(), flat.end(), '\n', ' ');
            std::erase(flat, '\r');
            ui::testkit::ShownBoxes reference(colour);
            way.show(flat);
            ASSERT_EQ(reference.Boxes().size(), 1u);
            EXPECT_EQ(shown.lines, reference.Boxes().front().lines + 1);
        }
    ui::Unload(form);
    std::filesystem::remove_all(scratch);
}

} // namespace
