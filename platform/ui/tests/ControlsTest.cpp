#include "platform/core/Errors.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/MessageBoxes.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/ui/testing/TreeDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using core::testkit::ErrorOf;

using namespace ui;

namespace {

struct frmTeste : Form {
    frmTeste() : Form("frmTeste", "Teste", Rect{0, 0, 12000, 9000}) {}
};

} // namespace

TEST(Containers, ChildGeometryIsRelativeAndVisibleIsTheOwnFlag)
{
    frmTeste form;
    Frame Frame5{form, "Frame5", Rect{600, 600, 6000, 4000}, "Apólice"};
    Label caption{Frame5, "Label1", Rect{120, 240, 1500, 255}, "Nº"};
    EXPECT_EQ(caption.Container(), &Frame5);
    EXPECT_EQ(caption.Left(), 120);
    Frame5.SetVisible(false);
    EXPECT_TRUE(caption.Visible());
    EXPECT_FALSE(caption.VisibleInWindow());
    EXPECT_EQ(ErrorOf([&] { Label inside{caption, "Label2", Rect{}}; }), 5);
    EXPECT_EQ(form.Controls().size(), 2u);
}

TEST(ControlArrays, LoadCopiesTheModelAndStartsHidden)
{
    frmTeste form;
    ControlArray<Label> Label{"Label"};
    Label.Create(30, form, Rect{120, 120, 1500, 255}, "Prémio");
    Label(30).SetTag("x");
    ui::Label& copy = Label.Load(31);
    EXPECT_EQ(copy.Caption(), "Prémio");
    EXPECT_EQ(copy.Tag(), "x");
    EXPECT_EQ(copy.Index(), 31);
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(form.FindControl("Label", 31), &copy);
    EXPECT_EQ(ErrorOf([&] { Label.Load(30); }), 360);
    EXPECT_EQ(ErrorOf([&] { Label(7); }), 340);
}

TEST(CheckAndOption, ValueFromCodeRaisesClickOnChange)
{
    frmTeste form;
    CheckBox check{form, "Check1", Rect{120, 120, 1500, 255}, "Verificado"};
    int clicks = 0;
    check.Click = [&] { ++clicks; };
    check.SetValue(vbChecked);
    check.SetValue(vbChecked);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ErrorOf([&] { check.SetValue(3); }), 380);

    // Option buttons group by container.
    Frame box{form, "Frame1", Rect{120, 600, 3000, 1500}};
    OptionButton a{form, "optA", Rect{120, 2400, 1500, 255}, "A"};
    OptionButton b{form, "optB", Rect{120, 2700, 1500, 255}, "B"};
    OptionButton c{box, "optC", Rect{120, 240, 1500, 255}, "C"};
    std::vector<std::string> log;
    for (OptionButton* o : {&a, &b, &c}) o->Click = [&log, o] { log.push_back(o->Name()); };
    a.SetValue(true);
    c.SetValue(true);
    b.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(c.Value());
    EXPECT_EQ(log, (std::vector<std::string>{"optA", "optC", "optB"}));
}

TEST(TabStrip, SelectingFromCodeRaisesClickAlsoFromWithinClick)
{
    frmTeste form;
    TabStrip TabStrip2{form, "TabStrip2", Rect{120, 120, 8000, 5000}};
    for (const char* key : {"tabPremios", "tabEstornos", "tabSinistros", "tabCoberturas", "tabOutros"})
        TabStrip2.Tabs().Add(-1, key, key);
    EXPECT_EQ(TabStrip2.SelectedItem(), &TabStrip2.Tabs()(1));
    std::vector<std::string> clicks;
    std::string last = "tabPremios";
    bool refuse = true;
    TabStrip2.Click = [&] {
        const std::string key = TabStrip2.SelectedItem()->Key();
        clicks.push_back(key);
        if (key == last) return;
        if (refuse) {
            // Cancel: the previous tab goes back in front; the nested Click returns at once.
            TabStrip2.SetSelectedItem(TabStrip2.Tabs()(last));
            return;
        }
        last = key;
    };
    TabStrip2.SetSelectedItem(TabStrip2.Tabs()("tabOutros"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"tabOutros", "tabPremios"}));
    EXPECT_EQ(TabStrip2.SelectedItem()->Key(), "tabPremios");
    refuse = false;
    TabStrip2.Tabs()(3).SetSelected(true);
    EXPECT_EQ(last, "tabSinistros");
    EXPECT_EQ(ErrorOf([&] { TabStrip2.Tabs().Add(-1, "tabOutros"); }), 35602);
    // Removing tab 5 before tab 4 addresses the designed tabs.
    TabStrip2.Tabs().Remove(5);
    TabStrip2.Tabs().Remove(4);
    EXPECT_EQ(TabStrip2.Tabs().Count(), 3);
    EXPECT_EQ(TabStrip2.Tabs()(3).Key(), "tabSinistros");
}

TEST(TabStrip, UserClickCanBeCancelledBeforeClick)
{
    testkit::PromptScript script;
    frmTeste form;
    TabStrip strip{form, "TabStrip1", Rect{120, 120, 8000, 5000}};
    strip.Tabs().Add(-1, "a", "Apólice");
    strip.Tabs().Add(-1, "b", "Alterações");
    form.Show();
    int clicks = 0;
    strip.Click = [&] { ++clicks; };
    strip.BeforeClick = [](int& cancel) { cancel = 1; };
    testkit::ClickTab(strip, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(strip.SelectedItem()->Key(), "a");
    strip.BeforeClick = nullptr;
    testkit::ClickTab(strip, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(strip.SelectedItem()->Key(), "b");
}

TEST(Toolbar, ButtonsByKeyClickOnlyWhenUsableAndHiddenOnesLeaveNoGap)
{
    testkit::PromptScript script;
    frmTeste form;
    ImageList images{form, "ImageList1"};
    images.Add("save", IconPath("save"));
    Toolbar Toolbar1{form, "Toolbar1", Rect{0, 0, 12000, 600}};
    Toolbar1.SetImageList(&images);
    auto& buttons = Toolbar1.Buttons();
    buttons.Add(-1, "btGravar", "Gravar", tbrDefault, 1);
    buttons.Add(-1, "btBar", "", tbrSeparator);
    buttons.Add(-1, "btNovo", "Novo");
    buttons.Add(-1, "btSair", "Sair");
    auto& historico = buttons.Add(-1, "btHistorico", "Histórico", tbrDropdown);
    historico.AddButtonMenu(-1, "btmnRecibos", "Histórico de Recibos");
    historico.AddButtonMenu(-1, "btmnSuspensoes", "Histórico de Suspensões");
    form.Show();
    std::vector<std::string> log;
    Toolbar1.ButtonClick = [&](ToolbarButton& b) { log.push_back(b.Key()); };
    Toolbar1.ButtonMenuClick = [&](ButtonMenu& m) { log.push_back(m.Key()); };
    testkit::ClickButton(Toolbar1, "btNovo");
    buttons("btNovo").SetEnabled(false);
    testkit::ClickButton(Toolbar1, "btNovo");
    testkit::ClickButton(Toolbar1, "btBar");
    historico.ButtonMenus("btmnRecibos").SetVisible(false);
    testkit::ChooseButtonMenu(Toolbar1, "btHistorico", "btmnRecibos");
    testkit::ChooseButtonMenu(Toolbar1, "btHistorico", "btmnSuspensoes");
    EXPECT_EQ(log, (std::vector<std::string>{"btNovo", "btmnSuspensoes"}));

    EXPECT_EQ(buttons(3).Key(), "btNovo");
    const double sairLeft = buttons("btSair").Left();
    EXPECT_EQ(std::fmod(sairLeft, 15.0), 0.0);
    buttons("btNovo").SetVisible(false);
    EXPECT_EQ(buttons("btSair").Left(), sairLeft - Toolbar1.ButtonWidth());
    EXPECT_EQ(buttons("btSair").Top() + buttons("btSair").Height(), 30 + Toolbar1.ButtonHeight());
}

TEST(TreeView, RelativesAndRemovalOfASubtree)
{
    frmTeste form;
    TreeView tree{form, "TreeView1", Rect{120, 120, 4000, 5000}};
    auto& nodes = tree.Nodes();
    Node& g1 = nodes.Add("G1", "Base");
    Node& g2 = nodes.Add("G2", "Facultativas");
    nodes.Add(&g1, tvwChild, "C1", "Responsabilidade civil");
    nodes.Add(&g1, tvwChild, "C3", "Vidros");
    nodes.Add("C3", tvwPrevious, "C2", "Danos próprios");
    nodes.Add(&g2, tvwChild, "C4", "Assistência");
    Node& first = nodes.Add(&g1, tvwFirst, "G0", "Primeiro");
    EXPECT_EQ(ErrorOf([&] { nodes.Add(&g1, tvwChild, "C1", "outra"); }), 35602);

    EXPECT_EQ(g1.FirstSibling(), &first);
    EXPECT_EQ(g1.Child()->Key(), "C1");
    EXPECT_EQ(g1.Child()->Next()->Key(), "C2");
    EXPECT_EQ(nodes("C3").Previous()->Key(), "C2");
    EXPECT_EQ(nodes("C3").Next(), nullptr);
    EXPECT_EQ(nodes("C4").Parent(), &g2);
    EXPECT_EQ(nodes("C4").Root(), &g2);
    EXPECT_EQ(nodes("C2").FullPath(), "Base\\Danos próprios");
    EXPECT_EQ(g1.Children(), 3);

    nodes.Remove("G1");
    EXPECT_EQ(nodes.Count(), 3);
    EXPECT_FALSE(nodes.Exists("C2"));
    EXPECT_EQ(nodes("C4").Index(), 2);
    EXPECT_EQ(g2.Previous(), &first);
}

TEST(TreeView, CheckBoxesAndHiddenOnes)
{
    frmTeste form;
    TreeView tree{form, "TreeView1", Rect{120, 120, 4000, 5000}};
    tree.SetCheckboxes(true);
    Node& group = tree.Nodes().Add("G1", "Base");
    Node& cover = tree.Nodes().Add(&group, tvwChild, "C1", "Vidros");
    EXPECT_TRUE(group.HideCheckBox());
    EXPECT_TRUE(group.HideCheckBox());
    EXPECT_FALSE(group.CheckBoxVisible());
    cover.SetChecked(true);
    EXPECT_TRUE(cover.Checked());
    tree.SetSelectedItem(&cover);
    EXPECT_EQ(tree.SelectedItem(), &cover);
}

// Either button clicks the node pressed, before its release, and a key that moves the highlight
// clicks the node it lands on; a node chosen from code clicks nothing.
TEST(TreeView, EitherButtonAndTheKeysClickTheNodeTheyHighlight)
{
    testkit::PromptScript script;
    frmTeste form;
    TreeView tree{form, "TreeView1", Rect{120, 120, 4000, 5000}};
    Node& g1 = tree.Nodes().Add("G1", "Base");
    tree.Nodes().Add(&g1, tvwChild, "C1", "Vidros");
    tree.Nodes().Add(&g1, tvwChild, "C2", "Danos próprios");
    g1.SetExpanded(true);
    form.Show();
    std::vector<std::string> log;
    tree.MouseDown = [&](int button, int, double, double) { log.push_back("MouseDown " + std::to_string(button)); };
    tree.NodeClick = [&](Node& node) {
        log.push_back("NodeClick " + node.Key() + (tree.SelectedItem() == &node ? "" : " not selected"));
    };
    tree.MouseUp = [&](int button, int, double, double) { log.push_back("MouseUp " + std::to_string(button)); };
    testkit::ClickNode(tree, tree.Nodes()("C2"), vbRightButton);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 2", "NodeClick C2", "MouseUp 2"}));
    log.clear();
    tree.SetSelectedItem(&g1);
    EXPECT_TRUE(log.empty());
    const struct
    {
        int key;
        std::vector<std::string> clicked;
    } presses[] = {{vbKeyDown, {"NodeClick C1"}},
                   {vbKeyDown, {"NodeClick C2"}},
                   {vbKeyDown, {}},
                   {vbKeyUp, {"NodeClick C1"}},
                   {vbKeyHome, {"NodeClick G1"}}};
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        log.clear();
        testkit::PressKey(tree, presses[i].key);
        EXPECT_EQ(log, presses[i].clicked) << "press " << i;
    }
}

// As in the list: after any gesture the node highlighted is the node whose click was raised last.
TEST(TreeView, TheNodeHighlightedAfterAnyGestureIsTheNodeLastClicked)
{
    testkit::PromptScript script;
    frmTeste form;
    TreeView tree{form, "TreeView1", Rect{120, 120, 4000, 5000}};
    for (int i = 1; i <= 6; ++i)
        tree.Nodes().Add("N" + std::to_string(i), "Cobertura " + std::to_string(i));
    form.Show();
    std::vector<std::string> clicks;
    std::string last;
    tree.NodeClick = [&](Node& node) {
        clicks.push_back(node.Key());
        last = node.Key();
    };
    const auto node = [&](int i) -> Node& { return tree.Nodes()("N" + std::to_string(i)); };
    const struct
    {
        const char* gesture;
        std::function<void()> act;
        std::vector<std::string> clicked;
    } gestures[] = {
        {"press on node 1, slide over node 3, release", [&] { testkit::SlideNode(tree, node(1), node(3)); }, {"N1"}},
        {"a middle click on node 4", [&] { testkit::ClickNode(tree, node(4), vbMiddleButton); }, {}},
        {"a middle press slid from node 5 to node 6",
         [&] { testkit::SlideNode(tree, node(5), node(6), vbMiddleButton); },
         {}},
        {"a right press slid from node 2 to node 5", [&] { testkit::SlideNode(tree, node(2), node(5), vbRightButton); },
         {"N2"}},
        {"Down", [&] { testkit::PressKey(tree, vbKeyDown); }, {"N3"}},
        {"a right click on node 6", [&] { testkit::ClickNode(tree, node(6), vbRightButton); }, {"N6"}},
        {"a click below the nodes", [&] { testkit::ClickAt(tree, 2000, 4800); }, {}},
        {"a left click on node 4", [&] { testkit::ClickNode(tree, node(4)); }, {"N4"}},
        {"a press on the highlighted node 4 slid over node 1", [&] { testkit::SlideNode(tree, node(4), node(1)); },
         {"N4"}},
    };
    for (const auto& g : gestures) {
        clicks.clear();
        g.act();
        DoEvents();
        EXPECT_EQ(clicks, g.clicked) << g.gesture;
        ASSERT_TRUE(tree.SelectedItem()) << g.gesture;
        EXPECT_EQ(tree.SelectedItem()->Key(), last) << g.gesture;
    }
}

// As in the list: a press whose button a message box took (shown as the focus left a box) leaves
// the highlight on the node last clicked, and Ctrl on the highlighted node keeps it highlighted.
TEST(TreeView, APressAMessageBoxTookAndACtrlClickLeaveTheHighlightOnTheNodeLastClicked)
{
    frmTeste form;
    TextBox text{form, "Text1", Rect{120, 120, 2000, 315}, ""};
    TreeView tree{form, "TreeView1", Rect{120, 600, 4000, 5000}};
    for (int i = 1; i <= 6; ++i)
        tree.Nodes().Add("N" + std::to_string(i), "Cobertura " + std::to_string(i));
    text.LostFocus = [&] {
        if (text.Text() == "aviso") MsgBox("Atenção: este número já existe.", vbInformation);
    };
    form.Show();
    testkit::MessageBoxes boxes;
    std::vector<std::string> clicks;
    tree.NodeClick = [&](Node& node) { clicks.push_back(node.Key()); };
    const auto node = [&](int i) -> Node& { return tree.Nodes()("N" + std::to_string(i)); };
    const auto leaving = [&](const std::string& value) {
        testkit::FocusTo(text);
        text.SetText(value);
    };
    const struct
    {
        const char* gesture;
        std::function<void()> act;
        std::vector<std::string> clicked;
        std::string highlighted;
    } gestures[] = {
        {"a click on node 2", [&] { testkit::ClickNode(tree, node(2)); }, {"N2"}, "N2"},
        {"a click on node 5 as a note shows on leaving the box",
         [&] {
             leaving("aviso");
             testkit::ClickNode(tree, node(5));
         },
         {},
         "N2"},
        {"a Ctrl+click on the highlighted node 2",
         [&] { testkit::ClickNode(tree, node(2), vbLeftButton, false, true); }, {"N2"}, "N2"},
        {"a Ctrl+click on node 4", [&] { testkit::ClickNode(tree, node(4), vbLeftButton, false, true); }, {"N4"},
         "N4"},
    };
    for (const auto& g : gestures) {
        clicks.clear();
        g.act();
        DoEvents();
        EXPECT_EQ(clicks, g.clicked) << g.gesture;
        ASSERT_TRUE(tree.SelectedItem()) << g.gesture;
        EXPECT_EQ(tree.SelectedItem()->Key(), g.highlighted) << g.gesture;
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Atenção: este número já existe."});
}

TEST(ListBox, ListIndexRaisesClickAndCheckStyleKeepsSelections)
{
    frmTeste form;
    ListBox list{form, "List1", Rect{120, 120, 3000, 2000}};
    list.SetSorted(true);
    for (const char* s : {"Porto", "faro", "Lisboa"}) {
        list.AddItem(s);
        list.SetItemData(list.NewIndex(), static_cast<long>(std::string(s).size()));
    }
    EXPECT_EQ(list.List(0), "faro");
    EXPECT_EQ(list.ItemData(2), 5);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Text(), "Lisboa");
    EXPECT_TRUE(list.Selected(1));

    ListBox checks{form, "List2", Rect{120, 2400, 3000, 2000}, vbListBoxCheckbox};
    for (const char* s : {"a", "b", "c"}) checks.AddItem(s);
    checks.SetSelected(0, true);
    checks.SetSelected(2, true);
    EXPECT_EQ(checks.SelCount(), 2);
    checks.RemoveItem(0);
    EXPECT_EQ(checks.SelCount(), 1);
    EXPECT_TRUE(checks.Selected(1));
}

TEST(MaskEdBox, TypingFillsThePlacesAroundTheLiterals)
{
    testkit::PromptScript script;
    frmTeste form;
    MaskEdBox date{form, "FXData", Rect{120, 120, 1500, 315}, "##-##-####"};
    form.Show();
    EXPECT_EQ(date.Text(), "__-__-____");
    EXPECT_EQ(date.EmptyText(), "__-__-____");
    int changes = 0;
    date.Change = [&] { ++changes; };
    testkit::FocusTo(date);
    date.SetSelStart(0);
    testkit::Type(date, "0703x2015");
    EXPECT_EQ(date.Text(), "07-03-2015");
    EXPECT_EQ(date.ClipText(), "07032015");
    EXPECT_EQ(changes, 8);
    testkit::PressKey(date, vbKeyBack);
    EXPECT_EQ(date.Text(), "07-03-201_");
    EXPECT_EQ(ErrorOf([&] { date.SetText("31/02/2015"); }), 380);
    date.SetText("31-02-2015");
    EXPECT_EQ(date.Text(), "31-02-2015");
    date.SetPromptChar(" ");
    date.SetText("01-01-    ");
    EXPECT_EQ(date.ClipText(), "0101");
}

TEST(TextBox, TypedPortugueseTextArrivesWholeWithItsKeyPresses)
{
    testkit::PromptScript script;
    frmTeste form;
    TextBox box{form, "FXNome", Rect{120, 120, 4000, 315}};
    form.Show();
    std::vector<int> pressed;
    box.KeyPress = [&](int& ascii) { pressed.push_back(ascii); };
    const std::string typed = "Conceição, Ângela & Çá-€ 1º";
    testkit::FocusTo(box);
    testkit::Type(box, typed);
    EXPECT_EQ(box.Text(), typed);
    ASSERT_EQ(pressed.size(), 27u);
    EXPECT_EQ(pressed[6], 0xE7); // ç
    EXPECT_EQ(pressed[11], 0xC2); // Â
    EXPECT_EQ(pressed[23], 0x20AC); // €
}

TEST(DTPicker, NullWhileItsCheckBoxIsClear)
{
    frmTeste form;
    DTPicker picker{form, "FXData_Termo", Rect{120, 120, 1800, 315}};
    int changes = 0;
    picker.Change = [&] { ++changes; };
    EXPECT_EQ(ErrorOf([&] { picker.SetValue(core::Null); }), 380);
    picker.SetValue(core::Variant(core::DateTime(42070.5)));
    EXPECT_EQ(picker.Value().DateValue().Serial(), 42070.5);
    picker.SetCheckBox(true);
    picker.SetValue(core::Null);
    EXPECT_TRUE(picker.Value().IsNull());
    picker.SetValue(core::Variant(core::NoDate));
    EXPECT_EQ(picker.Value().DateValue(), core::NoDate);
    EXPECT_EQ(changes, 3);
}

TEST(RichTextBox, TextRtfReadsBackAsWrittenAndGivesThePlainText)
{
    frmTeste form;
    RichTextBox notes{form, "ucVxObs1", Rect{120, 120, 4000, 2000}};
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs17 Ap\\'f3lice renovada\\par "
                            "Pr\\u233?mio {\\b pago}\\par\r\n}";
    notes.SetTextRTF(rtf);
    EXPECT_EQ(notes.TextRTF(), rtf);
    EXPECT_EQ(notes.Text(), "Apólice renovada\r\nPrémio pago");
    notes.SetText("Outra nota {x}");
    EXPECT_EQ(PlainTextOfRtf(notes.TextRTF()), "Outra nota {x}");
    EXPECT_EQ(PlainTextOfRtf(RtfOfPlainText("ação\r\n€ 10")), "ação\r\n€ 10");
}

TEST(RangeControls, ValueOutsideTheRangeRaises380)
{
    frmTeste form;
    HScrollBar scroll{form, "HScroll1", Rect{120, 120, 3000, 255}};
    scroll.SetMax(10);
    int changes = 0;
    scroll.Change = [&] { ++changes; };
    scroll.SetValue(7);
    scroll.SetValue(7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ErrorOf([&] { scroll.SetValue(11); }), 380);
    ProgressBar bar{form, "ProgressBar1", Rect{120, 600, 3000, 255}};
    bar.SetValue(42.5);
    EXPECT_EQ(bar.Value(), 42.5);
    EXPECT_EQ(ErrorOf([&] { bar.SetValue(101); }), 380);
}
