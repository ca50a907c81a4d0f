// The field dialog of the definition editor: its checks, the row it writes into the editor's list
// or adds to it, and the print-width-only lock.
#include "search/editors/frmDefinirCamposSub.h"

#include "search/window/tests/DefinitionEditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using search::frmDefinirCampos;
using search::frmDefinirCamposSub;

namespace {

using namespace search::testing;

class DefinirCamposSub : public DefinitionEditor
{
protected:
    // The editor, unlocked unless asked, and a field dialog from its "&Adicionar" or, with a key, its "&Editar".
    std::pair<frmDefinirCampos*, std::shared_ptr<frmDefinirCamposSub>> OpenDialog(const std::string& key = {},
                                                                                 bool unlock = true)
    {
        frmDefinirCampos& f = Open();
        if (unlock) Unlock(f, Password, false);
        return {&f, Again(f, key)};
    }
    std::shared_ptr<frmDefinirCamposSub> Again(frmDefinirCampos& f, const std::string& key = {})
    {
        if (key.empty()) {
            ui::testkit::Click(f.Command1);
        } else {
            ui::testkit::ClickItem(f.ListView1, f.ListView1.ListItems()(key));
            ui::testkit::Click(f.Command5);
        }
        return Dialog<frmDefinirCamposSub>();
    }
    static void Fill(ui::TextBox& box, const std::string& text)
    {
        box.SetText("");
        if (text.empty()) return;
        ui::testkit::FocusTo(box);
        ui::testkit::Type(box, text);
    }
};

TEST_F(DefinirCamposSub, ChecksStopAtTheFirstFailure)
{
    const struct
    {
        const char* name;
        std::string key; // "": adding
        int type, align;
        std::string field, caption, message;
    } cases[] = {
        {"no type, no name", "", -1, 0, "", "Novo", "Tem de indicar o tipo de campo."},
        {"no name", "", 0, 0, "", "Novo", "Tem de indicar o nome do campo SQL."},
        {"no caption", "", 0, 0, "novo", "", "Tem de indicar a descrição do campo."},
        {"no alignment", "", 0, -1, "novo", "Novo", "Tem de indicar o alinhamento do campo."},
        {"another row's name", "", 0, 0, " NOME ", "Novo", "Já existe um campo com esse nome SQL."},
        {"another row's caption", "", 0, 0, "novo", "cliente ", "Já existe um campo com essa descrição."},
        {"a name changed to another row's", "#estado_id", 2, 1, "Recibo_No", "Estado", "Já existe um campo com esse nome SQL."},
        {"blanks", "", 6, 2, " ", " ", ""},
        {"a row keeping its own name and caption", "#estado_id", 6, 1, "estado_id", "Estado", ""},
    };
    for (const auto& c : cases) {
        auto [f, d] = OpenDialog(c.key);
        ASSERT_TRUE(d) << c.name;
        // Another row that shares the row's caption does not stop it from keeping its own.
        f->ListView1.ListItems()("#origem_id").SetSubItems(1, "Estado");
        const int rows = f->ListView1.ListItems().Count();
        if (c.type >= 0) ui::testkit::ChooseItem(d->Tipo, c.type);
        d->Align.SetListIndex(c.align);
        Fill(d->Campo, c.field);
        Fill(d->Caption1, c.caption);
        if (!c.message.empty()) prompts.AnswerMsgBox(ui::vbOK, c.message);
        ui::testkit::Click(d->Command2);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation) << c.name;
            EXPECT_TRUE(d->IsLoaded()) << c.name;
            EXPECT_EQ(d->Campo.Text(), c.field) << c.name << ": what was typed stays";
            EXPECT_EQ(f->ListView1.ListItems().Count(), rows) << c.name;
        } else {
            EXPECT_FALSE(d->IsLoaded()) << c.name;
        }
        Close();
    }
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCamposSub, WritesTheRowOrAddsOne)
{
    // Editing: the boxes from the row in the row's order, written back in the same order; the key stays.
    auto [f, d] = OpenDialog("#estado_id");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Caption(), "Campo");
    EXPECT_EQ(d->Caption1.Text(), "Estado");
    EXPECT_EQ(d->Campo.Text(), "estado_id");
    EXPECT_EQ(d->Tipo.Text(), "Number");
    EXPECT_EQ(d->Align.Text(), "Direita");
    EXPECT_EQ(d->Width1.Text(), "1200");
    EXPECT_EQ(d->Text1.Text(), "1000");
    EXPECT_EQ(d->Format.Text(), "0");
    EXPECT_EQ(d->SQL.Text(), " ");
    EXPECT_EQ(d->LField.Text(), " ");
    EXPECT_EQ(d->BField.Text(), " ");
    Fill(d->Campo, "estado");
    ui::testkit::ChooseItem(d->Tipo, 3);
    d->Align.SetListIndex(2);
    Fill(d->Width1, "900");
    Fill(d->Text1, "800");
    Fill(d->SQL, "SELECT id, nome FROM e");
    Fill(d->LField, "nome");
    Fill(d->BField, "id");
    ui::testkit::Click(d->Command2);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(Row(f->ListView1, "#estado_id"), "estado|Estado|ListNumber|900|800|2|0|nome|id|SELECT id, nome FROM e");
    EXPECT_EQ(f->ListView1.SelectedItem(), &f->ListView1.ListItems()("#estado_id"));

    // Null format and list boxes come back as one blank each.
    auto again = Again(*f, "#nome");
    ASSERT_TRUE(again);
    ui::testkit::Click(again->Command2);
    EXPECT_EQ(Row(f->ListView1, "#nome"), "nome|Cliente|Text|3000|1000|0| | | | ");

    // Adding: "1000" to print and no list width; the new row last, with the field picture, chosen.
    auto added = Again(*f);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Text1.Text(), "1000");
    EXPECT_EQ(added->Width1.Text(), "");
    Fill(added->Campo, "apolice_id");
    Fill(added->Caption1, "Contrato");
    ui::testkit::ChooseItem(added->Tipo, 6);
    added->Align.SetListIndex(0);
    ui::testkit::Click(added->Command2);
    const int count = f->ListView1.ListItems().Count();
    ui::ListItem& last = f->ListView1.ListItems()(count);
    EXPECT_EQ(last.Key(), "#" + std::to_string(count));
    EXPECT_EQ(Row(f->ListView1, last.Key()), "apolice_id|Contrato|Number||1000|0||||");
    EXPECT_EQ(last.SmallIcon(), 1);
    EXPECT_EQ(f->ListView1.SelectedItem(), &last);

    // Adding, removing another row and adding again: two keys.
    ui::testkit::ClickItem(f->ListView1, f->ListView1.ListItems()(1));
    prompts.AnswerMsgBox(ui::vbYes);
    ui::testkit::Click(f->Command3);
    auto second = Again(*f);
    ASSERT_TRUE(second);
    Fill(second->Campo, "outro");
    Fill(second->Caption1, "Outro");
    ui::testkit::ChooseItem(second->Tipo, 0);
    second->Align.SetListIndex(0);
    ui::testkit::Click(second->Command2);
    EXPECT_NE(f->ListView1.SelectedItem()->Key(), last.Key());
    EXPECT_EQ(f->ListView1.ListItems().Count(), count);
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCamposSub, ALockedEditorOpensOnlyThePrintWidth)
{
    auto [f, d] = OpenDialog("#nome", false);
    ASSERT_TRUE(d);
    for (ui::Control* box : std::initializer_list<ui::Control*>{&d->Caption1, &d->Campo, &d->Tipo, &d->Align,
                                                                 &d->Width1, &d->Format, &d->SQL, &d->LField,
                                                                 &d->BField})
        EXPECT_FALSE(box->Enabled()) << box->Name();
    EXPECT_TRUE(d->Text1.Enabled());
    const std::string before = Row(f->ListView1, "#nome");
    Fill(d->Text1, "2400");
    ui::testkit::Click(d->Command2);
    EXPECT_EQ(Row(f->ListView1, "#nome"), "nome|Cliente|Text|3000|2400|0| | | | ");
    EXPECT_NE(before, Row(f->ListView1, "#nome"));

    // The editor's save then stores only his own print width.
    ui::testkit::Click(f->Command2);
    EXPECT_EQ(Scalar("SELECT width_print FROM tbPesquisas_Fields_UserDefaults WHERE user_descrit = 'rui' AND name = "
                     "'nome'"),
              "2400");
    EXPECT_EQ(Scalar("SELECT width_print FROM tbPesquisas_Fields WHERE name = 'nome' AND pesquisa_id = " + Rec()),
              "1000");
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCamposSub, FaultsAreReportedAndTheDialogStaysOpen)
{
    // The row removed from the editor meanwhile.
    auto [f, d] = OpenDialog("#nome");
    ASSERT_TRUE(d);
    f->ListView1.ListItems().Remove("#nome");
    const int rows = f->ListView1.ListItems().Count();
    ui::testkit::Click(d->Command2);
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_EQ(f->ListView1.ListItems().Count(), rows);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "frmDefinirCamposSub");
    EXPECT_EQ(capture.Reports()[0].procedure, "Command2_Click");
    ui::Unload(*d);

    // A row whose type or alignment the boxes do not know fails at that box.
    const struct
    {
        const char* name;
        std::string type, align;
        std::string chosenType;
        int chosenAlign;
        std::string width;
    } cases[] = {
        {"an unknown type", "Money", "1", "", -1, ""},
        {"an unknown alignment", "Text", "3", "Text", -1, ""},
        {"no alignment", "Text", "-1", "Text", -1, "1200"},
    };
    for (const auto& c : cases) {
        const size_t reported = capture.Reports().size();
        f->ListView1.ListItems()("#estado_id").SetSubItems(2, c.type);
        f->ListView1.ListItems()("#estado_id").SetSubItems(5, c.align);
        auto bad = Again(*f, "#estado_id");
        ASSERT_TRUE(bad) << c.name;
        EXPECT_EQ(bad->Tipo.Text(), c.chosenType) << c.name;
        EXPECT_EQ(bad->Align.ListIndex(), c.chosenAlign) << c.name;
        EXPECT_EQ(bad->Width1.Text(), c.width) << c.name << ": the boxes after the failure keep their first values";
        EXPECT_EQ(bad->Text1.Text(), "1000") << c.name;
        if (c.width.empty()) {
            ASSERT_EQ(capture.Reports().size(), reported + 1) << c.name;
            EXPECT_EQ(capture.Reports().back().procedure, "Form_Load") << c.name;
        } else {
            EXPECT_EQ(capture.Reports().size(), reported) << c.name;
        }
        ui::Unload(*bad);
    }
}

TEST_F(DefinirCamposSub, RendersFilledFromADemoField)
{
    Search("sa", "LUMENO_APL");
    frmDefinirCampos& f = Open("sa");
    Unlock(f, Password, false);
    ui::testkit::ClickItem(f.ListView1, f.ListView1.ListItems()("#executivo_id"));
    ui::testkit::Click(f.Command5);
    auto d = Dialog<frmDefinirCamposSub>();
    ASSERT_TRUE(d);
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*d, std::string(LUMENO_ARTIFACTS_DIR) + "/campo.png"));
}

} // namespace
