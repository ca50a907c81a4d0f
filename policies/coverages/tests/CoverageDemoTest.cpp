// The demo motor policy's coverages tab, opened as a user does, with screenshots: choosing another
// branch rebuilds the tree; the detail pane shows a coverage whole; own entries are added with the
// coverage dialog.
#include "policies/policy_window/frmApolice.h"

#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/ui/testing/TreeDriver.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "platform/ui/Screen.h"
#include "policies/coverages/frmCobertura.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class CoverageDemo : public ::testing::Test
{
public:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    // The demo motor term in its window at 1024 x 768, its coverages tab in front.
    void SetUp() override
    {
        for (const char* name :
             {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice", "0270_coberturas",
              "0332_coberturas_taxas"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.Execute(batch);
        }
        window->Apolice_ID = core::CLng(component.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE "
                                                         "apolice_no = 'AU-2024-0001873' ORDER BY data_inicio DESC"));
        ASSERT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabCoberturas").Index());
        tk::ProcessEvents(50);
        component.GrantContract(window->Apolice_Main_ID);
    }
    void TearDown() override
    {
        window->AbortExit = true;
        if (window->IsLoaded()) tk::CloseWindow(*window);
    }
    ui::Node& Node(const std::string& key) { return window->TreeView1.Nodes()(key); }
    ui::ListItem& Item(const std::string& key) { return window->ListView2.ListItems()(Node(key).Index()); }
    // The key of the node whose text holds that.
    std::string KeyOf(const std::string& text)
    {
        auto& nodes = window->TreeView1.Nodes();
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes(i).Text().find(text) != std::string::npos) return nodes(i).Key();
        ADD_FAILURE() << text;
        return "";
    }
    void Click(const std::string& key, int button = ui::vbLeftButton, bool checkBox = false)
    {
        tk::ClickNode(window->TreeView1, Node(key), button, checkBox);
        tk::ProcessEvents(10);
    }
    // The box entered, its text replaced by what is typed ("" empties it), and left for the tree.
    void Retype(ui::TextBox& box, const std::string& text)
    {
        tk::FocusTo(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<long>(box.Text().size()));
        if (text.empty())
            tk::PressKey(box, ui::vbKeyDelete);
        else
            tk::Type(box, text);
        tk::FocusTo(window->TreeView1);
    }
    void Reopen()
    {
        const long term = window->Apolice_ID;
        window->AbortExit = true;
        tk::CloseWindow(*window);
        window = std::make_shared<frmApolice>();
        window->Apolice_ID = term;
        ASSERT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabCoberturas").Index());
        tk::ProcessEvents(50);
    }
};

// The width a caption takes on one line in the label's own font.
double CaptionWidth(const ui::Label& label)
{
    ui::Form host("frmMedida", "", ui::Rect{0, 0, 6000, 1000});
    ui::Label probe(host, "probe", ui::Rect{0, 0, 100, 100}, "");
    probe.SetFontName(label.FontName());
    probe.SetFontSize(label.FontSize());
    probe.SetFontBold(label.FontBold());
    probe.SetWordWrap(false);
    probe.SetAutoSize(true);
    probe.SetCaption(label.Caption());
    return probe.Width();
}

TEST_F(CoverageDemo, TheMotorTermShowsItsSavedCoveragesAndFollowsTheBranch)
{
    auto& nodes = window->TreeView1.Nodes();
    ASSERT_TRUE(nodes.Exists("#101"));
    EXPECT_TRUE(nodes("#101").Checked());
    EXPECT_EQ(nodes("#101").Text(), "RC01 - Responsabilidade Civil Obrigatória (6.450.000,00)");
    EXPECT_EQ(nodes("#112").Text(), "CCC - Choque, Colisão e Capotamento (18.500,00)");
    EXPECT_EQ(nodes("#121").Text(), "AV01 - Âmbito territorial (Portugal e Espanha)");
    EXPECT_TRUE(nodes("#111").Checked());
    EXPECT_FALSE(nodes("#113").Checked());
    EXPECT_EQ(nodes("#130").Parent()->Key(), "#ORFAO");
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_FALSE(window->Cobert_Changed());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/coverage_tree.png";
    EXPECT_TRUE(tk::SaveScreenshot(*window, png));

    // Another branch of the insurer: its catalogue replaces the motor one, the term's own entries stay.
    tk::FocusTo(window->FXRamo_id);
    int other = -1;
    for (int i = 0; i < window->FXRamo_id.ListCount(); ++i)
        if (window->FXRamo_id.List(i) == "Saúde") other = i;
    ASSERT_NE(other, -1);
    tk::ChooseItem(window->FXRamo_id, other);
    tk::ProcessEvents(20);
    EXPECT_FALSE(nodes.Exists("#101"));
    bool own = false;
    for (int i = 1; i <= nodes.Count(); ++i)
        own = own || nodes(i).Tag().find("#USERDEF") != std::string::npos;
    EXPECT_TRUE(own);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, ThePaneShowsACheckedValueCoverageWhole)
{
    auto& w = *window;
    for (const bool maximised : {false, true}) {
        const std::string size = maximised ? "maximised" : "1024x768";
        if (maximised) w.SetWindowState(ui::vbMaximized);
        tk::ProcessEvents(50);
        long index = w.TreeView1.Nodes()("#112").Index();
        w.ShowDetalhesCobertura(index);
        tk::ProcessEvents(20);
        EXPECT_EQ(w.FXTipo.Caption(), "Cobertura facultativa.") << size;
        EXPECT_EQ(w.FXValor.Text(), "18.500,00") << size;
        EXPECT_EQ(w.FXTaxa.Text(), "1,20 %") << size;
        EXPECT_EQ(w.FXFranquia.Text(), "2,00 %") << size;
        EXPECT_EQ(w.FXCopagamento.Text(), "€ 250,00") << size;
        EXPECT_EQ(w.FXObs.Text(), "Valor venal do veículo") << size;
        EXPECT_FALSE(w.FXValor.Locked());
        // Every caption shows on one line inside the pane; the boxes end inside it too.
        for (ui::Label* label : {&w.Label(52), &w.Label(53), &w.Label(54), &w.LabelValor, &w.FXTaxa_Label,
                                 &w.FXFranquia_Label, &w.FXCopagamento_Label, &w.FXCopagamento_Label2,
                                 &w.FXPremio_Fixo_Label, &w.FXObs_Label, &w.FXTipo, &w.FXCodigo}) {
            EXPECT_LE(CaptionWidth(*label), label->Width()) << size << ": " << label->Caption();
            EXPECT_LE(label->Left() + label->Width(), w.Frame12.Width()) << size << ": " << label->Caption();
        }
        for (ui::Control* c : std::initializer_list<ui::Control*>{&w.FXValor, &w.FXTaxa, &w.FXFranquia,
                                                                   &w.FXCopagamento, &w.FXPremio_Fixo, &w.FXObs, &w.FXdescrit}) {
            EXPECT_LE(c->Left() + c->Width(), w.Frame12.Width()) << size << ": " << c->Name();
            EXPECT_LE(c->Top() + c->Height(), w.Frame12.Height()) << size << ": " << c->Name();
        }
        EXPECT_LE(w.TreeView1_Frame.Left() + w.TreeView1_Frame.Width(), w.Frame12.Left()) << size;
        EXPECT_LE(w.Frame12.Top() + w.Frame12.Height(), w.Frame_Coberturas.Height()) << size;
        if (!maximised) {
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            EXPECT_TRUE(tk::SaveScreenshot(w, std::string(LUMENO_ARTIFACTS_DIR) + "/coverage_detail.png"));
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, AUserAddsAnOwnGroupAndACoverageUnderIt)
{
    const auto add = [&] {
        tk::ClickButton(window->Toolbar4, "btAdicionar");
        tk::ProcessEvents(20);
        auto* dialog = dynamic_cast<frmCobertura*>(ui::Screen.ActiveForm());
        EXPECT_TRUE(dialog);
        return dialog;
    };
    const auto type = [](ui::TextBox& box, const std::string& text) {
        tk::FocusTo(box);
        tk::Type(box, text);
    };
    frmCobertura* dialog = add();
    ASSERT_TRUE(dialog);

    tk::Click(dialog->Option1);
    type(dialog->FXDescrit_Grupo_Code, "ACD");
    type(dialog->FXDescrit_Grupo, "Acordos do cliente");
    tk::Click(dialog->Command2);
    tk::ProcessEvents(20);
    auto& nodes = window->TreeView1.Nodes();
    ASSERT_TRUE(window->TreeView1.SelectedItem());
    const std::string group = window->TreeView1.SelectedItem()->Key();
    EXPECT_EQ(nodes(group).Text(), "ACD - Acordos do cliente");
    EXPECT_EQ(nodes(group).Parent(), nullptr);

    dialog = add();
    ASSERT_TRUE(dialog);
    int entry = -1;
    for (int i = 0; i < dialog->FXDepende.ListCount(); ++i)
        if (dialog->FXDepende.List(i) == " ACD - Acordos do cliente") entry = i;
    ASSERT_NE(entry, -1);
    tk::ChooseItem(dialog->FXDepende, entry);
    type(dialog->FXDescrit_Cobertura_Code, "ACD1");
    type(dialog->FXDescrit_Cobertura, "Reboque alargado");
    tk::Click(dialog->FXValor);
    tk::Click(dialog->FXFranquia);
    tk::Click(dialog->Command2);
    tk::ProcessEvents(20);
    ui::Node* coverage = window->TreeView1.SelectedItem();
    ASSERT_TRUE(coverage);
    ASSERT_TRUE(nodes.Exists(group));
    EXPECT_EQ(coverage->Text(), "ACD1 - Reboque alargado ");
    EXPECT_EQ(coverage->Parent(), &nodes(group));
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_EQ(window->FXdescrit.Caption(), "Reboque alargado");
    EXPECT_EQ(window->LabelValor.Caption(), "Capital:");
    EXPECT_TRUE(window->FXValor.Visible());
    EXPECT_TRUE(window->FXFranquia.Visible());
    EXPECT_FALSE(window->FXTaxa.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, TheTreeChoosesCoveragesAndKeepsMandatoryOnesChosen)
{
    auto& w = *window;
    // A mandatory coverage cleared with the mouse, then with the space bar: marked, shown, checked again.
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "space bar");
        Click("#112");
        w.SetCobert_Changed(false);
        if (mouse) {
            Click("#101", ui::vbLeftButton, true);
        } else {
            Click("#101");
            EXPECT_FALSE(w.Cobert_Changed());
            tk::PressKey(w.TreeView1, ui::vbKeySpace);
            tk::ProcessEvents(10);
        }
        EXPECT_TRUE(w.Cobert_Changed());
        EXPECT_EQ(w.CoberturaIndex, Node("#101").Index());
        EXPECT_TRUE(Node("#101").Checked());
    }
    // Node texts cannot be renamed: F2 and a slow second click leave them.
    Click("#112");
    tk::PressKey(w.TreeView1, ui::vbKeyF2);
    Click("#112");
    tk::ProcessEvents(700);
    tk::Type(w.TreeView1, "x");
    EXPECT_EQ(Node("#112").Text(), "CCC - Choque, Colisão e Capotamento (18.500,00)");
    // Clicking a coverage's text shows it and leaves the flag as it was.
    for (const bool flag : {true, false}) {
        w.SetCobert_Changed(flag);
        Click("#113");
        EXPECT_EQ(w.Cobert_Changed(), flag);
        EXPECT_EQ(w.CoberturaIndex, Node("#113").Index());
        EXPECT_EQ(w.FXdescrit.Caption(), "Furto ou Roubo");
    }
    // A key that moves the highlight shows the coverage it lands on, as a click does; the boxes
    // then write into that coverage's row.
    Click("#112");
    tk::PressKey(w.TreeView1, ui::vbKeyDown);
    const ui::Node* below = w.TreeView1.SelectedItem();
    ASSERT_TRUE(below);
    ASSERT_NE(below, &Node("#112"));
    EXPECT_EQ(w.CoberturaIndex, below->Index());
    tk::PressKey(w.TreeView1, ui::vbKeyUp);
    EXPECT_EQ(w.CoberturaIndex, Node("#112").Index());
    // Checking an ordinary coverage changes that node alone.
    const auto checks = [&] {
        std::string out;
        for (int i = 1; i <= w.TreeView1.Nodes().Count(); ++i)
            out += w.TreeView1.Nodes()(i).Checked() ? '1' : '0';
        return out;
    };
    std::string before = checks();
    before[size_t(Node("#113").Index() - 1)] = '1';
    Click("#113", ui::vbLeftButton, true);
    EXPECT_TRUE(w.Cobert_Changed());
    EXPECT_EQ(checks(), before);
    EXPECT_FALSE(w.FXValor.Locked());

    // A right click selects and shows the node; only the term's own entries pop up their menu.
    const std::string group = KeyOf("EXT - "), own = KeyOf("Equipamento de som");
    const struct
    {
        std::string key;
        bool menu;
    } rights[] = {{group, true}, {"#112", false}, {"#110", false}, {"#ORFAO", false}, {own, true}};
    for (const auto& r : rights) {
        SCOPED_TRACE(r.key);
        const size_t shown = prompts.Shown().size();
        if (r.menu) prompts.ChoosePopup("mnCoberturas", "");
        Click(r.key, ui::vbRightButton);
        EXPECT_EQ(w.TreeView1.SelectedItem(), &Node(r.key));
        EXPECT_EQ(w.CoberturaIndex, Node(r.key).Index());
        EXPECT_EQ(prompts.Shown().size(), shown + (r.menu ? 1 : 0));
        if (r.menu && prompts.Shown().size() > shown) {
            EXPECT_EQ(prompts.Shown().back().text, "mnCoberturas");
        }
    }
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    // The popup drawn beside the own coverage right-clicked.
    double y = 0;
    while (y < w.TreeView1.Height() && w.TreeView1.HitTest(600, y) != &Node(own))
        y += 30;
    const double left = w.Frame5.Left() + w.Frame_Coberturas.Left() + w.TreeView1.Left() + 3000;
    const double top = w.Frame5.Top() + w.Frame_Coberturas.Top() + w.TreeView1.Top() + y + 150;
    EXPECT_TRUE(tk::SavePopupScreenshot(w, w.Menus()->mnCoberturas, left, top,
                                        std::string(LUMENO_ARTIFACTS_DIR) + "/coverage_popup.png"));

    // "Definições" opens the entry in the dialog, modeless; the window stays usable.
    prompts.ChoosePopup("mnCoberturas", "mnCoberturasDefs");
    Click(own, ui::vbRightButton);
    auto* dialog = dynamic_cast<frmCobertura*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->FXDescrit_Cobertura.Text(), "Equipamento de som e imagem");
    EXPECT_EQ(dialog->ID, core::CLng(core::Variant(own.substr(1))));
    EXPECT_TRUE(w.Enabled());
    Click("#112");
    EXPECT_EQ(w.CoberturaIndex, Node("#112").Index());
    ui::Unload(*dialog);

    // On an empty tree a right click does nothing.
    w.TreeView1.Nodes().Clear();
    w.ListView2.ListItems().Clear();
    const size_t shown = prompts.Shown().size();
    w.TreeView1_MouseUp(ui::vbRightButton, 0, 300, 300);
    EXPECT_EQ(prompts.Shown().size(), shown);
    EXPECT_TRUE(capture.Reports().empty());
}

// A press slid from one coverage over another, or a middle click, leaves the details and the
// highlight on the coverage pressed; with another coverage highlighted from code than the one the
// details show, the coverage commands are refused, naming both.
TEST_F(CoverageDemo, TheDetailsStayOnTheHighlightedCoverageWhateverTheGesture)
{
    auto& w = *window;
    enum Gesture { Slide, Middle, FromCode };
    const struct
    {
        const char* what;
        Gesture gesture;
    } cases[] = {{"a press on #112 slid over #113", Slide},
                 {"a middle click on #113", Middle},
                 {"#113 highlighted from code", FromCode}};
    for (const auto& c : cases) {
        Click("#101");
        if (c.gesture == Slide) {
            tk::SlideNode(w.TreeView1, Node("#112"), Node("#113"));
        } else {
            Click("#112");
            if (c.gesture == Middle) Click("#113", ui::vbMiddleButton);
            if (c.gesture == FromCode) w.TreeView1.SetSelectedItem(&Node("#113"));
        }
        tk::ProcessEvents(10);
        EXPECT_EQ(w.CoberturaIndex, Node("#112").Index()) << c.what;
        EXPECT_EQ(w.FXdescrit.Caption(), "Choque, Colisão e Capotamento") << c.what;
        if (c.gesture != FromCode) {
            EXPECT_EQ(w.TreeView1.SelectedItem(), &Node("#112")) << c.what;
            continue;
        }
        prompts.AnswerMsgBox(ui::vbOK, "(cobertura CCC - Choque, Colisão e Capotamento (18.500,00)) não é o que está "
                                       "seleccionado na lista (cobertura ");
        w.mnCoberturasDefs_Click();
        tk::ProcessEvents(10);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_FALSE(dynamic_cast<frmCobertura*>(ui::Screen.ActiveForm())) << c.what << ": no dialog opened";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, TheDetailBoxesWriteIntoTheRowShown)
{
    auto& w = *window;
    Click("#112");
    // Percentages and amounts as typed, read by the shared entry rule.
    const struct
    {
        ui::TextBox* box;
        int sub;
        std::string typed, shown, tag;
    } cases[] = {
        {&w.FXTaxa, 9, "5", "5,00 %", "0,05"},
        {&w.FXTaxa, 9, "3.5", "3,50 %", "0,035"},
        {&w.FXFranquia, 10, "abc", "0,00 %", "0"},
        {&w.FXCopagamento, 11, "1.234,5", "€ 1.234,50", "1234,5"},
        {&w.FXCopagamento, 11, "abc", "€ 0,00", "0"},
        {&w.FXCopagamento, 11, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Retype(*c.box, c.typed);
        EXPECT_EQ(c.box->Text(), c.shown);
        EXPECT_EQ(Item("#112").SubItemTag(c.sub), c.tag);
    }
    tk::FocusTo(w.FXTaxa);
    EXPECT_EQ(w.FXTaxa.Text(), "3,5");
    tk::FocusTo(w.TreeView1);

    // Entering a box that holds a value marks the coverages changed; the notes box does not.
    Retype(w.FXCopagamento, "250");
    for (ui::TextBox* box : {&w.FXValor, &w.FXTaxa, &w.FXFranquia, &w.FXCopagamento, &w.FXObs}) {
        SCOPED_TRACE(box->Name());
        w.SetCobert_Changed(false);
        tk::FocusTo(*box);
        EXPECT_EQ(w.Cobert_Changed(), box != &w.FXObs);
        tk::FocusTo(w.TreeView1);
    }

    // The value box: a point is a decimal sign; the node shows the description and the value.
    Retype(w.FXValor, "12.5");
    EXPECT_EQ(Item("#112").SubItemTag(8), "12,5");
    EXPECT_EQ(Item("#112").SubItems(8), "12,50");
    EXPECT_EQ(w.FXValor.Text(), "12,50");
    EXPECT_EQ(Node("#112").Text(), "Choque, Colisão e Capotamento (12,50)");
    // Left empty it is refused, and the focus stays.
    prompts.AnswerMsgBox(ui::vbOK, "Tem de indicar um valor numérico válido.");
    Retype(w.FXValor, "");
    EXPECT_EQ(prompts.Shown().back().title, w.Caption());
    EXPECT_EQ(w.ActiveControl(), &w.FXValor);
    EXPECT_EQ(Item("#112").SubItemTag(8), "12,5");
    Retype(w.FXValor, "7");

    // Notes stop at 511 characters and keep their line breaks.
    tk::FocusTo(w.FXObs);
    tk::Type(w.FXObs, "linha");
    tk::PressKey(w.FXObs, ui::vbKeyReturn);
    tk::Type(w.FXObs, std::string(600, 'n'));
    tk::FocusTo(w.TreeView1);
    const std::string notes = Item("#112").SubItemTag(13);
    EXPECT_EQ(notes.size(), 511u);
    EXPECT_EQ(notes.substr(0, 7), "linha\r\n");

    // An emptied fixed premium is cleared in its row, and saved as none.
    Click("#101");
    Retype(w.FXPremio_Fixo, "");
    EXPECT_EQ(Item("#101").SubItemTag(12), "");

    // A locked box changes nothing in its row and marks nothing.
    Click("#113");
    ASSERT_TRUE(w.FXValor.Locked());
    ASSERT_TRUE(w.FXFranquia.Locked());
    w.SetCobert_Changed(false);
    const std::string value = Item("#113").SubItemTag(8), excess = Item("#113").SubItemTag(10),
                      shownValue = w.FXValor.Text();
    for (ui::TextBox* box : {&w.FXValor, &w.FXFranquia}) {
        tk::FocusTo(*box);
        tk::Type(*box, "9");
        tk::FocusTo(w.TreeView1);
    }
    EXPECT_EQ(w.FXValor.Text(), shownValue);
    EXPECT_EQ(Item("#113").SubItemTag(8), value);
    EXPECT_EQ(Item("#113").SubItemTag(10), excess);
    EXPECT_FALSE(w.Cobert_Changed());

    // A double click shows the coverage it hits: the rate typed then lands in that coverage's row.
    const std::string otherRate = Item("#113").SubItemTag(9);
    tk::DoubleClickNode(w.TreeView1, Node("#112"));
    tk::ProcessEvents(10);
    EXPECT_FALSE(w.ItemClicked);
    EXPECT_EQ(w.CoberturaIndex, Node("#112").Index());
    Retype(w.FXTaxa, "2");
    EXPECT_EQ(Item("#112").SubItemTag(9), "0,02");
    EXPECT_EQ(Item("#113").SubItemTag(9), otherRate);

    // A check shows its coverage: the excess typed then lands in that coverage's row.
    Click("#112");
    Click("#113", ui::vbLeftButton, true);
    EXPECT_EQ(w.CoberturaIndex, Node("#113").Index());
    Retype(w.FXFranquia, "4");
    EXPECT_EQ(Item("#113").SubItemTag(10), "0,04");
    EXPECT_EQ(Item("#112").SubItemTag(10), "0");

    // Saved and reopened, every value comes back as left.
    ASSERT_TRUE(w.Gravar_Coberturas());
    Reopen();
    EXPECT_EQ(Item("#112").SubItemTag(8), "7");
    EXPECT_EQ(Item("#112").SubItemTag(9), "0,02");
    EXPECT_EQ(Item("#112").SubItemTag(11), "250");
    EXPECT_EQ(Item("#112").SubItemTag(13).size(), 511u);
    EXPECT_EQ(Item("#101").SubItemTag(12), "0") << "saved as none";
    EXPECT_TRUE(Node("#113").Checked());
    EXPECT_EQ(Item("#113").SubItemTag(10), "0,04");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, AUserShapesTheMotorTermsCoverAndFindsItAsLeft)
{
    auto& w = *window;
    const std::string group = KeyOf("EXT - "), own = KeyOf("Equipamento de som");
    // Removing the own group takes it, everything below it and their rows; a rebuild before any save
    // brings them back.
    const int nodes = w.TreeView1.Nodes().Count();
    prompts.ChoosePopup("mnCoberturas", "mnCoberturasRemover");
    Click(group, ui::vbRightButton);
    EXPECT_FALSE(w.TreeView1.Nodes().Exists(group));
    EXPECT_FALSE(w.TreeView1.Nodes().Exists(own));
    EXPECT_EQ(w.TreeView1.Nodes().Count(), nodes - 2);
    EXPECT_TRUE(w.Cobert_Changed());
    EXPECT_FALSE(w.Frame12.Visible());
    w.Fill_Coberturas(0);
    EXPECT_TRUE(w.TreeView1.Nodes().Exists(own));
    EXPECT_TRUE(Node(own).Checked());

    // Remove it again, then tick a coverage, type its capital and excess, save, close and reopen.
    prompts.ChoosePopup("mnCoberturas", "mnCoberturasRemover");
    Click(group, ui::vbRightButton);
    for (int i = 1; i <= w.TreeView1.Nodes().Count(); ++i) {
        const std::string key = w.TreeView1.Nodes()(i).Key();
        EXPECT_EQ(w.ListView2.ListItems()(i).Key(), key == "#ORFAO" ? "#0" : key);
    }
    Click("#113", ui::vbLeftButton, true);
    Retype(w.FXValor, "150000,00");
    Retype(w.FXFranquia, "2,5");
    EXPECT_EQ(Node("#113").Text(), "Furto ou Roubo (150.000,00)");
    tk::ClickButton(w.Toolbar1, "btGravar");
    tk::ProcessEvents(20);
    EXPECT_FALSE(w.Cobert_Changed());
    Reopen();
    EXPECT_FALSE(window->TreeView1.Nodes().Exists(group));
    EXPECT_FALSE(window->TreeView1.Nodes().Exists(own));
    EXPECT_TRUE(Node("#113").Checked());
    EXPECT_EQ(Node("#113").Text(), "FRR - Furto ou Roubo (150.000,00)");
    EXPECT_EQ(Item("#113").SubItemTag(8), "150000");
    EXPECT_EQ(Item("#113").SubItemTag(10), "0,025");
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
