#include "platform/ui/ListView.h"
#include "platform/core/Errors.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/MessageBoxes.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/ui/testing/Pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using core::testkit::ErrorOf;

using namespace ui;

namespace {
struct frmLista : Form
{
    frmLista() : Form("frmLista", "Recibos", Rect{0, 0, 9000, 6000})
    {
        ListView1.ColumnHeaders().Add(-1, "recibo_no", "Recibo", 1500);
        ListView1.ColumnHeaders().Add(-1, "data", "Data", 1200);
        ListView1.ColumnHeaders().Add(-1, "premio", "Prémio", 1300, lvwColumnRight);
    }
    ListView ListView1{*this, "ListView1", Rect{120, 120, 8000, 4000}};
};

ListItem& Row(ListView& list, const std::string& id, const std::string& no, const std::string& date,
              const std::string& premium)
{
    ListItem& item = list.ListItems().Add(-1, id + "#", no);
    item.SetSubItems(1, date);
    item.SetSubItems(2, premium);
    return item;
}
} // namespace

TEST(ListView, DuplicateKeyRaises35602AndAddsNothing)
{
    frmLista form;
    Row(form.ListView1, "1234", "A1", "01-01-2015", "10,00");
    EXPECT_EQ(ErrorOf([&] { form.ListView1.ListItems().Add(-1, "1234#", "A2"); }), core::errListKeyNotUnique);
    EXPECT_EQ(form.ListView1.ListItems().Count(), 1);
    EXPECT_EQ(ErrorOf([&] { form.ListView1.ColumnHeaders().Add(-1, "data", "Outra"); }), 35602);
    EXPECT_EQ(form.ListView1.ColumnHeaders().Count(), 3);
    // Rows without a key never clash.
    form.ListView1.ListItems().Add(-1, "", "B");
    form.ListView1.ListItems().Add(-1, "", "C");
    EXPECT_EQ(form.ListView1.ListItems().Count(), 3);
}

TEST(ListView, SubItemTagsAreTheirOwnBesideTheText)
{
    frmLista form;
    auto& list = form.ListView1;
    ListItem& item = Row(list, "1", "A1", "01-01-2015", "10,00");
    // A tag never set reads as empty, on a sub-item with or without a text.
    EXPECT_EQ(item.SubItemTag(1), "");
    item.SetSubItemTag(2, "10");
    item.SetSubItemTag(1, "2015-01-01");
    EXPECT_EQ(item.SubItemTag(2), "10");
    EXPECT_EQ(item.SubItemTag(1), "2015-01-01");
    EXPECT_EQ(item.SubItems(2), "10,00");
    item.SetSubItems(2, "11,00");
    EXPECT_EQ(item.SubItemTag(2), "10");
    EXPECT_EQ(item.Tag(), "");
    EXPECT_EQ(ErrorOf([&] { item.SetSubItemTag(3, "x"); }), 380);
    EXPECT_EQ(ErrorOf([&] { (void)item.SubItemTag(0); }), 380);
}

TEST(ListView, RowsAndColumnsByIndexAndKey)
{
    frmLista form;
    auto& list = form.ListView1;
    Row(list, "1", "A1", "01-01-2015", "10,00");
    Row(list, "2", "A2", "01-02-2015", "20,00");
    EXPECT_EQ(list.ListItems()("2#").Index(), 2);
    EXPECT_EQ(list.ListItems()(1).SubItems(2), "10,00");
    EXPECT_EQ(list.ColumnHeaders()("premio").Index(), 3);
    EXPECT_EQ(list.ColumnHeaders()(2).Width(), 1200);
    list.ColumnHeaders()(2).SetWidth(1234.5);
    EXPECT_EQ(list.ColumnHeaders()(2).Width(), 1234.5);
    EXPECT_EQ(ErrorOf([&] { list.ListItems()(1).SetSubItems(3, "x"); }), 380);
    EXPECT_EQ(ErrorOf([&] { list.ListItems()(3); }), 35600);
    EXPECT_EQ(ErrorOf([&] { list.ListItems()("9#"); }), 35601);
    list.ListItems().Remove("1#");
    EXPECT_EQ(list.ListItems()(1).Key(), "2#");
    EXPECT_EQ(list.ListItems()(1).Index(), 1);
    EXPECT_FALSE(list.ListItems().Exists("1#"));
}

TEST(ListView, SortingByKeyRenumbersTheRows)
{
    frmLista form;
    auto& list = form.ListView1;
    Row(list, "1", "b", "03", "x");
    Row(list, "2", "C", "01", "y");
    Row(list, "3", "a", "02", "z");
    list.SetSortKey(0);
    list.SetSorted(true);
    auto keys = [&] {
        std::string out;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            out += list.ListItems()(i).Key();
        return out;
    };
    EXPECT_EQ(keys(), "3#1#2#");
    list.SetSortKey(1);
    EXPECT_EQ(keys(), "2#3#1#");
    list.SetSortOrder(lvwDescending);
    EXPECT_EQ(keys(), "1#3#2#");
    EXPECT_EQ(list.ListItems()("1#").Index(), 1);
    // A row added while sorted goes to its place.
    list.SetSortKey(0);
    list.SetSortOrder(lvwAscending);
    list.ListItems().Add(-1, "4#", "B2");
    EXPECT_EQ(keys(), "3#1#4#2#");
}

TEST(ListView, SelectedItemFromCode)
{
    frmLista form;
    auto& list = form.ListView1;
    EXPECT_EQ(list.SelectedItem(), nullptr);
    ListItem& a = Row(list, "1", "A1", "", "");
    ListItem& b = Row(list, "2", "A2", "", "");
    list.SetSelectedItem(&b);
    EXPECT_EQ(list.SelectedItem(), &b);
    EXPECT_TRUE(b.Selected());
    a.SetSelected(true);
    EXPECT_EQ(list.SelectedItem(), &a);
    EXPECT_FALSE(b.Selected());
    list.SetSelectedItem(nullptr);
    EXPECT_EQ(list.SelectedItem(), nullptr);
}

namespace {
// Two lists that drag to each other, a button, and the events they raise in order.
struct frmArrastar : Form
{
    frmArrastar(const std::string& name, double left)
        : Form(name, name, Rect{left, 0, 6000, 4000})
    {
        // Side by side where the test puts them, not centred on the screen.
        Move(left, 0);
        for (ListView* list : {&List1, &List2}) {
            list->ColumnHeaders().Add(-1, "", "Campo", 2000);
            list->SetOLEDragMode(ccOLEDragAutomatic);
            list->SetOLEDropMode(ccOLEDropManual);
            list->OLEStartDrag = [this, list] {
                log.push_back("start " + list->Name() + " active " + (ActiveControl() ? ActiveControl()->Name() : ""));
            };
            list->OLEDragDrop = [this, list] { log.push_back("drop " + list->Name()); };
            list->ListItems().Add(-1, "#a" + list->Name(), "A");
            list->ListItems().Add(-1, "#b" + list->Name(), "B");
        }
    }
    ListView List1{*this, "List1", Rect{100, 100, 2400, 3000}};
    ListView List2{*this, "List2", Rect{3000, 100, 2400, 3000}};
    CommandButton Command1{*this, "Command1", Rect{100, 3300, 1200, 375}};
    std::vector<std::string> log;
};
} // namespace

TEST(ListView, ARowDraggedOntoAListOfTheSameWindowStartsThereAndDropsHere)
{
    testkit::PromptScript script;
    frmArrastar form("frmArrastar", 0);
    form.Show();
    using Log = std::vector<std::string>;
    ListItem& b = form.List1.ListItems()(2);
    testkit::DragItem(form.List1, b, form.List2);
    EXPECT_EQ(form.log, (Log{"start List1 active List1", "drop List2"}));
    // The dragged row stays the selected one.
    EXPECT_EQ(form.List1.SelectedItem(), &b);

    // A start handler that makes the other list refuse: no drop for that drag, the next one drops.
    form.log.clear();
    bool refuse = true;
    form.List2.OLEStartDrag = [&] {
        form.log.push_back("start List2");
        form.List1.SetOLEDropMode(refuse ? ccOLEDropNone : ccOLEDropManual);
        refuse = false;
    };
    testkit::DragItem(form.List2, form.List2.ListItems()(1), form.List1);
    testkit::DragItem(form.List2, form.List2.ListItems()(1), form.List1);
    EXPECT_EQ(form.log, (Log{"start List2", "start List2", "drop List1"}));

    // Onto its own list; released outside every list; a plain click starts nothing.
    form.log.clear();
    testkit::DragItem(form.List1, b, form.List1);
    testkit::DragItem(form.List1, b, form.Command1);
    testkit::ClickItem(form.List1, b);
    EXPECT_EQ(form.log, (Log{"start List1 active List1", "drop List1", "start List1 active List1"}));

    // From a list of another window: that window's drag, never a drop here.
    frmArrastar other("frmOutra", 6500);
    other.Show();
    form.log.clear();
    testkit::DragItem(other.List1, other.List1.ListItems()(1), form.List2);
    EXPECT_EQ(form.log, Log{});
    EXPECT_EQ(other.log, Log{"start List1 active List1"});
}

TEST(ListView, MouseOnARowRaisesDownItemClickUpWithTwipsAndHitTestFindsIt)
{
    testkit::PromptScript script;
    frmLista form;
    auto& list = form.ListView1;
    Row(list, "1", "A1", "", "");
    ListItem& second = Row(list, "2", "A2", "", "");
    form.Show();
    std::vector<std::string> log;
    double upX = -1, upY = -1;
    list.MouseDown = [&](int button, int, double, double) { log.push_back("MouseDown " + std::to_string(button)); };
    list.ItemClick = [&](ListItem& item) { log.push_back("ItemClick " + item.Key()); };
    list.MouseUp = [&](int button, int, double x, double y) {
        log.push_back("MouseUp " + std::to_string(button));
        upX = x;
        upY = y;
    };
    testkit::ClickItem(list, second);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1", "ItemClick 2#", "MouseUp 1"}));
    EXPECT_EQ(list.SelectedItem(), &second);
    EXPECT_EQ(list.HitTest(upX, upY), &second);
    EXPECT_EQ(std::fmod(upX, 15.0), 0.0);
    EXPECT_EQ(list.HitTest(upX, 3900), nullptr);
    // The right button clicks the row too, before its release; the row is selected by then.
    list.SetSelectedItem(nullptr);
    log.clear();
    list.ItemClick = [&](ListItem& item) {
        log.push_back("ItemClick " + item.Key() + (list.SelectedItem() == &item ? " selected" : ""));
    };
    testkit::ClickItem(list, second, vbRightButton);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 2", "ItemClick 2# selected", "MouseUp 2"}));
    EXPECT_EQ(list.SelectedItem(), &second);
    list.ItemClick = nullptr;

    // A right click on the selected row whose MouseUp adds and selects a new row leaves the new row
    // selected once the click ends.
    ListItem* added = nullptr;
    list.MouseUp = [&](int button, int, double, double) {
        if (button != vbRightButton) return;
        added = &Row(list, "", "novo", "", "");
        list.SetSelectedItem(added);
    };
    testkit::ClickItem(list, second, vbRightButton);
    ASSERT_TRUE(added);
    EXPECT_EQ(list.SelectedItem(), added);
}

TEST(ListView, ColumnClickOnlyWithButtonHeaders)
{
    testkit::PromptScript script;
    frmLista form;
    form.Show();
    std::vector<int> clicked;
    form.ListView1.ColumnClick = [&](ColumnHeader& c) { clicked.push_back(c.Index()); };
    testkit::ClickColumnHeader(form.ListView1, 2);
    form.ListView1.SetHeaderButtons(false);
    testkit::ClickColumnHeader(form.ListView1, 3);
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST(ListView, IconsComeFromTheImageListByIndex)
{
    frmLista form;
    ImageList images{form, "ImageList1"};
    images.Add("gravar", IconPath("save"));
    images.Add("novo", IconPath("new"));
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images("novo").Index(), 2);
    EXPECT_EQ(images(1).Picture().Width(), 16);
    EXPECT_EQ(ErrorOf([&] { images.Add("novo", IconPath("new")); }), 35602);
    form.ListView1.SetSmallIcons(&images);
    ListItem& row = form.ListView1.ListItems().Add(-1, "1#", "A", 0, 2);
    EXPECT_EQ(row.SmallIcon(), 2);
}

namespace {
// Rows made up from their number, counting what the list asks for.
struct NumberedRows : ListRowSource
{
    int count = 0;
    mutable long asked = 0;
    std::vector<int> removed; // rows dropped so far, by their number
    std::vector<int> ids;     // the id at each row
    explicit NumberedRows(int n) { Grow(n); }
    void Grow(int n)
    {
        for (int i = count + 1; i <= n; ++i)
            ids.push_back(i);
        count = n;
    }
    int RowCount() const override { return int(ids.size()); }
    std::string Key(int row) const override { return std::to_string(ids[size_t(row - 1)]) + "#"; }
    std::string Text(int row, int column) const override
    {
        ++asked;
        const int id = ids[size_t(row - 1)];
        return column == 0 ? "R" + std::to_string(id) : "c" + std::to_string(column) + "-" + std::to_string(id);
    }
    int Find(const std::string& key) const override
    {
        const int id = std::atoi(key.c_str());
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id && key == std::to_string(id) + "#" ? int(it - ids.begin()) + 1 : 0;
    }
    void RemoveRow(int row) override
    {
        removed.push_back(ids[size_t(row - 1)]);
        ids.erase(ids.begin() + (row - 1));
    }
};
} // namespace

TEST(ListView, OwnerDataRowsComeFromTheSourceWhenAsked)
{
    frmLista form;
    auto& list = form.ListView1;
    NumberedRows rows(100000);
    list.SetRowSource(&rows);
    Load(form);
    form.Show();
    DoEvents();
    EXPECT_TRUE(list.OwnerData());
    EXPECT_EQ(list.ListItems().Count(), 100000);
    // Only the rows drawn were asked for.
    EXPECT_GT(rows.asked, 0);
    EXPECT_LT(rows.asked, 3000);

    ListItem& last = list.ListItems()(100000);
    EXPECT_EQ(last.Key(), "100000#");
    EXPECT_EQ(last.Text(), "R100000");
    EXPECT_EQ(last.SubItems(2), "c2-100000");
    EXPECT_EQ(&list.ListItems()("100000#"), &last) << "an item once made stays the row's item";
    EXPECT_EQ(list.ListItems()("99999#").Index(), 99999);
    EXPECT_FALSE(list.ListItems().Exists("0#"));
    EXPECT_EQ(ErrorOf([&] { list.ListItems()("0#"); }), core::errElementNotFound);
    EXPECT_EQ(ErrorOf([&] { list.ListItems()(100001); }), core::errIndexOutOfBounds);
    EXPECT_EQ(ErrorOf([&] { list.ListItems().Add(-1, "x#", "x"); }), core::errInvalidProcedureCall);

    // Selection and scrolling reach the end of the list.
    list.SetSelectedItem(&list.ListItems()(99990));
    list.ListItems()(99990).EnsureVisible();
    DoEvents();
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), "99990#");
    EXPECT_TRUE(list.ListItems()(99990).Selected());
    ListItem* shown = list.HitTest(600, 600);
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->Index(), 99900);

    // End and Home go to the last and first row, as in a list with its own items.
    testkit::PressKey(list, vbKeyEnd);
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Index(), 100000);
    testkit::PressKey(list, vbKeyHome);
    EXPECT_EQ(list.SelectedItem()->Index(), 1);

    // What a caller sets on an item is what the list shows and gives back.
    last.SetText("mudado");
    last.SetSubItems(1, "outro");
    EXPECT_EQ(list.ListItems()(100000).Text(), "mudado");
    EXPECT_EQ(list.ListItems()("100000#").SubItems(1), "outro");

    // A click raises ItemClick with the row's item and selects it.
    std::string clicked;
    list.ItemClick = [&](ListItem& item) { clicked = item.Key(); };
    testkit::ClickItem(list, list.ListItems()(99995));
    EXPECT_EQ(clicked, "99995#");
    EXPECT_EQ(list.SelectedItem()->Key(), "99995#");
    testkit::ClickItem(list, list.ListItems()(99996), vbRightButton);
    EXPECT_EQ(clicked, "99996#") << "the right button clicks the row too";
    EXPECT_EQ(list.SelectedItem()->Key(), "99996#");

    // A removed row leaves the source; the rows after it move up, their items with them.
    list.ListItems().Remove("50#");
    EXPECT_EQ(rows.removed, std::vector<int>{50});
    EXPECT_EQ(list.ListItems().Count(), 99999);
    EXPECT_EQ(list.ListItems()(50).Key(), "51#");
    EXPECT_EQ(last.Index(), 99999);
    EXPECT_EQ(list.ListItems()(99999).Text(), "mudado");

    // Rows the source lists later are there once it says so.
    rows.Grow(100010);
    list.RowsAppended();
    EXPECT_EQ(list.ListItems().Count(), 100009);
    EXPECT_EQ(list.ListItems()(100009).Key(), "100010#");

    // Clear drops the source; an added row makes the list hold its own items again.
    list.ListItems().Clear();
    EXPECT_EQ(list.RowSource(), nullptr);
    EXPECT_EQ(list.ListItems().Count(), 0);
    list.ListItems().Add(-1, "1#", "own");
    EXPECT_FALSE(list.OwnerData());
    EXPECT_EQ(list.ListItems()(1).Text(), "own");
}

TEST(ListView, OwnerDataRowsListedBeforeTheViewHearsOfThemAreReachedByNumber)
{
    frmLista form;
    auto& list = form.ListView1;
    NumberedRows rows(50);
    list.SetRowSource(&rows);
    Load(form);
    form.Show();
    DoEvents();
    // The source lists more rows and has not said so yet: selecting and scrolling to one of them,
    // removing one or going to the end with the keys reaches it all the same.
    rows.Grow(5000);
    list.SetSelectedItem(&list.ListItems()(4990));
    list.ListItems()(4990).EnsureVisible();
    DoEvents();
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), "4990#");
    ListItem* shown = list.HitTest(600, 600);
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->Index(), 4900);
    rows.Grow(6000);
    list.ListItems().Remove("5500#");
    EXPECT_EQ(rows.removed, std::vector<int>{5500});
    EXPECT_EQ(list.ListItems()(5500).Key(), "5501#");
    testkit::PressKey(list, vbKeyEnd);
    ASSERT_NE(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.SelectedItem()->Key(), "6000#");
    EXPECT_EQ(list.SelectedItem()->Index(), 5999);
}

// A key that makes another row the current one clicks that row, as the mouse does: what acts on
// the clicked row then acts on the one highlighted. Programmatic moves and keys that move nothing
// click nothing.
TEST(ListView, AKeyThatMovesTheHighlightClicksTheRowItLandsOn)
{
    for (const bool ownerData : {false, true}) {
        const std::string mode = ownerData ? "owner data" : "own items";
        frmLista form;
        auto& list = form.ListView1;
        NumberedRows rows(40);
        if (ownerData)
            list.SetRowSource(&rows);
        else
            for (int i = 1; i <= 40; ++i)
                list.ListItems().Add(-1, std::to_string(i) + "#", "R" + std::to_string(i));
        Load(form);
        form.Show();
        DoEvents();
        std::vector<std::string> clicks;
        list.ItemClick = [&](ListItem& item) {
            clicks.push_back(item.Key() + (list.SelectedItem() == &item ? "" : " not selected"));
        };
        list.SetSelectedItem(&list.ListItems()(1));
        EXPECT_TRUE(clicks.empty()) << mode << ": selected from code";
        const struct
        {
            int key;
            std::vector<std::string> clicked;
        } presses[] = {
            {vbKeyDown, {"2#"}}, {vbKeyDown, {"3#"}}, {vbKeyUp, {"2#"}}, {vbKeyEnd, {"40#"}},
            {vbKeyEnd, {}},      {vbKeyHome, {"1#"}}, {vbKeyUp, {}},     {vbKeyLeft, {}},
        };
        for (std::size_t i = 0; i < std::size(presses); ++i) {
            clicks.clear();
            testkit::PressKey(list, presses[i].key);
            EXPECT_EQ(clicks, presses[i].clicked) << mode << ", press " << i;
        }
        // A page further down: whichever row it lands on is the one clicked.
        clicks.clear();
        testkit::PressKey(list, vbKeyPageDown);
        ASSERT_EQ(clicks.size(), 1u) << mode;
        EXPECT_EQ(clicks[0], list.SelectedItem()->Key()) << mode;
        EXPECT_NE(clicks[0], "1#") << mode;
        list.ItemClick = nullptr;
    }
}

// Whatever the gesture, the row the list highlights once it ends is the row whose click was raised
// last: a press of the left or the right button clicks its row, and neither a slide with a button
// held, nor the middle button, nor a press below the rows moves the highlight.
TEST(ListView, TheRowHighlightedAfterAnyGestureIsTheRowLastClicked)
{
    for (const bool ownerData : {false, true}) {
        const std::string mode = ownerData ? "owner data" : "own items";
        frmLista form;
        auto& list = form.ListView1;
        NumberedRows rows(8);
        if (ownerData)
            list.SetRowSource(&rows);
        else
            for (int i = 1; i <= 8; ++i)
                list.ListItems().Add(-1, std::to_string(i) + "#", "R" + std::to_string(i));
        Load(form);
        form.Show();
        DoEvents();
        std::vector<std::string> clicks;
        std::string last;
        list.ItemClick = [&](ListItem& item) {
            clicks.push_back(item.Key());
            last = item.Key();
        };
        const auto row = [&](int i) -> ListItem& { return list.ListItems()(i); };
        const struct
        {
            const char* gesture;
            std::function<void()> act;
            std::vector<std::string> clicked;
        } gestures[] = {
            {"press on row 1, slide over row 3, release", [&] { testkit::SlideItem(list, row(1), row(3)); }, {"1#"}},
            {"a middle click on row 4", [&] { testkit::ClickItem(list, row(4), vbMiddleButton); }, {}},
            {"a middle press slid from row 5 to row 6", [&] { testkit::SlideItem(list, row(5), row(6), vbMiddleButton); },
             {}},
            {"a right press slid from row 2 to row 5", [&] { testkit::SlideItem(list, row(2), row(5), vbRightButton); },
             {"2#"}},
            {"Down", [&] { testkit::PressKey(list, vbKeyDown); }, {"3#"}},
            {"a right click on row 6", [&] { testkit::ClickItem(list, row(6), vbRightButton); }, {"6#"}},
            {"a click below the rows", [&] { testkit::ClickAt(list, 4000, 3800); }, {}},
            {"a left click on row 7", [&] { testkit::ClickItem(list, row(7)); }, {"7#"}},
            {"a press on the highlighted row 7 slid over row 2", [&] { testkit::SlideItem(list, row(7), row(2)); },
             {"7#"}},
            // Each character typed that moves the highlight clicks the row it lands on.
            {"typing the start of row 4's text", [&] { testkit::Type(list, "R4"); }, {"8#", "4#"}},
        };
        for (const auto& g : gestures) {
            clicks.clear();
            g.act();
            DoEvents();
            EXPECT_EQ(clicks, g.clicked) << mode << ": " << g.gesture;
            ASSERT_TRUE(list.SelectedItem()) << mode << ": " << g.gesture;
            EXPECT_EQ(list.SelectedItem()->Key(), last) << mode << ": " << g.gesture;
        }
        list.ItemClick = nullptr;
    }
}

namespace {
// A list beside a box whose leaving is checked: a note shown as the focus leaves it, or a refusal.
struct frmListaCaixa : frmLista
{
    frmListaCaixa()
    {
        ListView1.Move(120, 600, 8000, 4000);
        Text1.LostFocus = [this] {
            if (Text1.Text() == "aviso") MsgBox("Atenção: este número já existe.", vbInformation);
        };
        Text1.Validate = [this](bool& cancel) {
            if (Text1.Text() != "recusa") return;
            MsgBox("O valor não é válido.", vbExclamation);
            cancel = true;
        };
    }
    TextBox Text1{*this, "Text1", Rect{120, 120, 2000, 315}, ""};
};
} // namespace

// A press whose click is not raised (its button let go on a message box that the focus leaving
// another control showed, or a refusal to let that control go) leaves the highlight on the row
// last clicked; Ctrl on the highlighted row keeps it highlighted. The boxes are the window
// system's own, answered with the mouse.
TEST(ListView, APressAMessageBoxTookAndACtrlClickLeaveTheHighlightOnTheRowLastClicked)
{
    for (const bool ownerData : {false, true}) {
        const std::string mode = ownerData ? "owner data" : "own items";
        frmListaCaixa form;
        auto& list = form.ListView1;
        NumberedRows rows(8);
        if (ownerData)
            list.SetRowSource(&rows);
        else
            for (int i = 1; i <= 8; ++i)
                list.ListItems().Add(-1, std::to_string(i) + "#", "R" + std::to_string(i));
        Load(form);
        form.Show();
        DoEvents();
        testkit::MessageBoxes boxes;
        std::vector<std::string> clicks;
        list.ItemClick = [&](ListItem& item) { clicks.push_back(item.Key()); };
        const auto row = [&](int i) -> ListItem& { return list.ListItems()(i); };
        const auto leaving = [&](const std::string& text) {
            testkit::FocusTo(form.Text1);
            form.Text1.SetText(text);
        };
        const struct
        {
            const char* gesture;
            std::function<void()> act;
            std::vector<std::string> clicked;
            std::string highlighted;
            std::size_t boxes;
        } gestures[] = {
            {"a click on row 2", [&] { testkit::ClickItem(list, row(2)); }, {"2#"}, "2#", 0},
            {"a click on row 5 as a note shows on leaving the box",
             [&] { leaving("aviso"); testkit::ClickItem(list, row(5)); }, {}, "2#", 1},
            {"a right click on row 6 as a note shows on leaving the box",
             [&] { leaving("aviso"); testkit::ClickItem(list, row(6), vbRightButton); }, {}, "2#", 2},
            {"a click on row 7 refused by the box", [&] { leaving("recusa"); testkit::ClickItem(list, row(7)); }, {},
             "2#", 3},
            {"a Ctrl+click on the highlighted row 2",
             [&] { leaving(""); testkit::ClickItem(list, row(2), vbLeftButton, vbCtrlMask); }, {"2#"}, "2#", 3},
            {"a Ctrl+click on row 4", [&] { testkit::ClickItem(list, row(4), vbLeftButton, vbCtrlMask); }, {"4#"},
             "4#", 3},
            {"a Ctrl+right click on the highlighted row 4",
             [&] { testkit::ClickItem(list, row(4), vbRightButton, vbCtrlMask); }, {"4#"}, "4#", 3},
        };
        for (const auto& g : gestures) {
            clicks.clear();
            g.act();
            DoEvents();
            EXPECT_EQ(clicks, g.clicked) << mode << ": " << g.gesture;
            EXPECT_EQ(boxes.Texts().size(), g.boxes) << mode << ": " << g.gesture;
            ASSERT_TRUE(list.SelectedItem()) << mode << ": " << g.gesture;
            EXPECT_EQ(list.SelectedItem()->Key(), g.highlighted) << mode << ": " << g.gesture;
        }
        list.ItemClick = nullptr;
    }
}

TEST(ListView, OwnerDataKeepsTheColumnsAndHorizontalScrollOfAListWithItsOwnItems)
{
    frmLista own, owner;
    for (frmLista* f : {&own, &owner}) {
        f->ListView1.ColumnHeaders().Add(-1, "wide", "Largo", 9000);
        Load(*f);
        f->Show();
    }
    Row(own.ListView1, "1", "A1", "01-01-2015", "10,00");
    NumberedRows rows(1);
    owner.ListView1.SetRowSource(&rows);
    DoEvents();
    const auto a = own.ListView1.HScrollInfo();
    const auto b = owner.ListView1.HScrollInfo();
    // The content spans the columns' widths, in either mode.
    EXPECT_EQ(b.max + 1, std::lround((1500 + 1200 + 1300 + 9000) / 15.0));
    EXPECT_EQ(b.max, a.max);
    EXPECT_EQ(b.page, a.page);
    owner.ListView1.ScrollPixels(40, 0);
    EXPECT_EQ(owner.ListView1.HScrollInfo().pos, 40);
    EXPECT_EQ(owner.ListView1.ColumnHeaders()(4).Width(), 9000);

    // A source that goes first leaves an empty list behind.
    {
        NumberedRows brief(5);
        owner.ListView1.SetRowSource(&brief);
        EXPECT_EQ(owner.ListView1.ListItems().Count(), 5);
    }
    EXPECT_EQ(owner.ListView1.ListItems().Count(), 0);
    owner.ListView1.Refresh();
    DoEvents();
}

// A row added whole reads and draws as the same row added and then given its cells one by one.
TEST(ListView, ARowAddedWholeIsTheRowAddedCellByCell)
{
    frmLista whole, byCell;
    const struct {
        std::string key, no, date, premium;
        Color color;
        bool bold;
        std::vector<int> boldSubs;
    } rows[] = {
        {"7#", "R-7", "01-02-2025", "10,50", -1, false, {}},
        {"3#", "R-3", "", "99,00", vbHighlight, true, {2}},
        {"", "R-?", "03-04-2025", "", -1, false, {1, 2}},
    };
    for (const auto& r : rows) {
        ListRowData data;
        data.key = r.key;
        data.text = r.no;
        data.tag = "t" + r.no;
        data.subItems = {r.date, r.premium};
        data.foreColor = r.color;
        data.bold = r.bold;
        data.boldSubItems = r.boldSubs;
        whole.ListView1.ListItems().Add(data);

        ListItem& item = byCell.ListView1.ListItems().Add(-1, r.key, r.no);
        item.SetTag("t" + r.no);
        item.SetSubItems(1, r.date);
        item.SetSubItems(2, r.premium);
        if (r.color != -1) item.SetForeColor(r.color);
        if (r.bold) item.SetBold(true);
        for (int i : r.boldSubs) item.SetSubItemBold(i, true);
    }
    ASSERT_EQ(whole.ListView1.ListItems().Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        ListItem& a = whole.ListView1.ListItems()(i);
        ListItem& b = byCell.ListView1.ListItems()(i);
        EXPECT_EQ(a.Key(), b.Key()) << i;
        EXPECT_EQ(a.Index(), i);
        EXPECT_EQ(a.Text(), b.Text()) << i;
        EXPECT_EQ(a.Tag(), b.Tag()) << i;
        EXPECT_EQ(a.ForeColor(), b.ForeColor()) << i;
        EXPECT_EQ(a.Bold(), b.Bold()) << i;
        for (int s = 1; s <= 2; ++s) {
            EXPECT_EQ(a.SubItems(s), b.SubItems(s)) << i << "." << s;
            EXPECT_EQ(a.SubItemBold(s), b.SubItemBold(s)) << i << "." << s;
        }
    }
    EXPECT_EQ(&whole.ListView1.ListItems()("3#"), &whole.ListView1.ListItems()(2));

    // Both lists draw the same pixels, each shown alone (the window in front gives its list the focus).
    const std::string dir = ::testing::TempDir();
    for (auto [form, file] : {std::pair<Form*, const char*>{&whole, "/whole.png"}, {&byCell, "/bycell.png"}}) {
        Load(*form);
        form->Show();
        ASSERT_TRUE(testkit::SaveScreenshot(*form, dir + file));
        form->Hide();
    }
    auto bytes = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string data;
        for (int c; f && (c = std::fgetc(f)) != EOF;) data.push_back(char(c));
        if (f) std::fclose(f);
        return data;
    };
    EXPECT_EQ(bytes(dir + "/whole.png"), bytes(dir + "/bycell.png"));

    // A sub-item beyond the columns or a key in use raises and adds nothing.
    ListRowData wide;
    wide.key = "9#";
    wide.subItems = {"a", "b", "c"};
    EXPECT_EQ(ErrorOf([&] { whole.ListView1.ListItems().Add(wide); }), core::errInvalidPropertyValue);
    ListRowData again;
    again.key = "7#";
    EXPECT_EQ(ErrorOf([&] { whole.ListView1.ListItems().Add(again); }), core::errListKeyNotUnique);
    EXPECT_EQ(whole.ListView1.ListItems().Count(), 3);
    EXPECT_FALSE(whole.ListView1.ListItems().Exists("9#"));
}

TEST(ListView, WrappedTextsMakeTheirRowTallAsTheirColumnIsNarrow)
{
    testkit::PromptScript script;
    frmLista form;
    auto& list = form.ListView1;
    list.SetView(lvwReport);
    const std::string text = "O prémio total do recibo nº 2026008101 não foi alterado de 335,15 para 340,00: o recibo "
                             "já foi incluído numa liquidação.";
    Row(list, "1", "A1", text, "");
    ListItem& second = Row(list, "2", "A2", "curto", "");
    form.Show();
    testkit::ProcessEvents(20);
    // Where the second row starts, from the top of the list.
    const auto secondTop = [&] {
        for (double y = 0; y < 3900; y += 15)
            if (list.HitTest(600, y) == &second) return y;
        return -1.0;
    };
    const double oneLine = secondTop();
    ASSERT_GT(oneLine, 0);

    list.SetWordWrap(true);
    testkit::ProcessEvents(20);
    const double wrapped = secondTop();
    EXPECT_GT(wrapped, oneLine + 2 * 180) << "the long text's row holds several lines";
    list.ColumnHeaders()(2).SetWidth(7000);
    testkit::ProcessEvents(20);
    const double wider = secondTop();
    EXPECT_LT(wider, wrapped);
    EXPECT_GT(wider, oneLine);

    list.SetWordWrap(false);
    testkit::ProcessEvents(20);
    EXPECT_EQ(secondTop(), oneLine);
}
