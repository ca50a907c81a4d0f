// The table dialog of the definition editor: its checks and the row it writes into the editor's
// table list or adds to it.
#include "search/editors/frmDefinirCamposSub1.h"

#include "search/window/tests/DefinitionEditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using search::frmDefinirCampos;
using search::frmDefinirCamposSub1;

namespace {

using namespace search::testing;

class DefinirCamposSub1 : public DefinitionEditor
{
protected:
    std::shared_ptr<frmDefinirCamposSub1> Table(frmDefinirCampos& f, const std::string& key = {})
    {
        ui::testkit::ClickTab(f.TabStrip1, 2);
        if (key.empty()) {
            ui::testkit::Click(f.Command8);
        } else {
            ui::testkit::ClickItem(f.ListView2, f.ListView2.ListItems()(key));
            ui::testkit::Click(f.Command6);
        }
        return Dialog<frmDefinirCamposSub1>();
    }
    static void Fill(ui::TextBox& box, const std::string& text)
    {
        box.SetText("");
        if (text.empty()) return;
        ui::testkit::FocusTo(box);
        ui::testkit::Type(box, text);
    }
};

TEST_F(DefinirCamposSub1, ChecksAndWritesTheTableRow)
{
    frmDefinirCampos& f = Open();
    Unlock(f, Password, false);
    const struct
    {
        const char* name;
        std::string key, caption, sql, message;
    } cases[] = {
        {"no name", "", "", "SELECT 1", "Tem de indicar a descrição da tabela."},
        {"no SQL", "", "Nova", "", "Tem de indicar o comando SQL."},
        {"another table's name", "", " recibos ", "SELECT 1", "Já existe uma tabela com essa descrição."},
        {"a name changed to another table's", "#1", "RECIBOS", "SELECT 1", "Já existe uma tabela com essa descrição."},
    };
    for (const auto& c : cases) {
        auto d = Table(f, c.key);
        ASSERT_TRUE(d) << c.name;
        Fill(d->Caption1, c.caption);
        Fill(d->SQL, c.sql);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        ui::testkit::Click(d->Command2);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation) << c.name;
        EXPECT_TRUE(d->IsLoaded()) << c.name;
        EXPECT_EQ(KeysOf(f.ListView2), (Texts{"#0", "#1"})) << c.name;
        ui::Unload(*d);
    }

    // Editing keeps the key; a name of blanks passes.
    auto edit = Table(f, "#1");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Caption(), "Tabela");
    EXPECT_EQ(edit->Caption1.Text(), "Todos os recibos");
    EXPECT_EQ(edit->SQL.Text(), "SELECT * FROM tbTeste_Recibos");
    EXPECT_EQ(edit->Caption1.MaxLength(), 255);
    Fill(edit->Caption1, "  ");
    Fill(edit->SQL, "SELECT * FROM tbTeste_Recibos WHERE estado_id = 1");
    ui::testkit::Click(edit->Command2);
    EXPECT_FALSE(edit->IsLoaded());
    EXPECT_EQ(Row(f.ListView2, "#1"), "  |SELECT * FROM tbTeste_Recibos WHERE estado_id = 1");

    // Adding: last, with the table picture, chosen; adding after a removal gives another key.
    auto add = Table(f);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->Caption1.Text(), "");
    Fill(add->Caption1, "Anulados");
    Fill(add->SQL, "SELECT * FROM tbTeste_Recibos WHERE estado_id = 5");
    ui::testkit::Click(add->Command2);
    EXPECT_EQ(KeysOf(f.ListView2), (Texts{"#0", "#1", "#3"}));
    EXPECT_EQ(f.ListView2.ListItems()("#3").SmallIcon(), 2);
    EXPECT_EQ(f.ListView2.SelectedItem(), &f.ListView2.ListItems()("#3"));
    ui::testkit::ClickItem(f.ListView2, f.ListView2.ListItems()("#0"));
    prompts.AnswerMsgBox(ui::vbYes);
    ui::testkit::Click(f.Command7);
    auto again = Table(f);
    ASSERT_TRUE(again);
    Fill(again->Caption1, "Estornos");
    Fill(again->SQL, "SELECT * FROM tbTeste_Recibos WHERE premio_total < 0");
    ui::testkit::Click(again->Command2);
    EXPECT_EQ(KeysOf(f.ListView2), (Texts{"#1", "#3", "#4"}));

    // A row removed while its dialog is open: reported, the dialog stays.
    auto stale = Table(f, "#4");
    ASSERT_TRUE(stale);
    f.ListView2.ListItems().Remove("#4");
    ui::testkit::Click(stale->Command2);
    EXPECT_TRUE(stale->IsLoaded());
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "frmDefinirCamposSub1");
    EXPECT_EQ(capture.Reports()[0].procedure, "Command2_Click");
}

TEST_F(DefinirCamposSub1, RendersFilledFromADemoTable)
{
    Search("sa", "LUMENO_APL");
    frmDefinirCampos& f = Open("sa");
    Unlock(f, Password, false);
    auto d = Table(f, "#1");
    ASSERT_TRUE(d);
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*d, std::string(LUMENO_ARTIFACTS_DIR) + "/tabela.png"));
}

} // namespace
