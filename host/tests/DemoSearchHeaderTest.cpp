// From the demo desktop a user sorts the policies search by a caption of its drawn column header,
// widens a column by dragging its bar, scrolls the list sideways with the flat scroll bar and sorts
// again while scrolled: the header stays over its columns all along.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace host;
using namespace host::testing;

namespace {

// The search window's list and the parts of its drawn header, as the window shows them.
struct SearchWindow
{
    ui::Form& form;

    ui::ListView& List() const { return dynamic_cast<ui::ListView&>(*form.FindControl("ListView1")); }
    ui::Label& Caption(int k) const { return dynamic_cast<ui::Label&>(*form.FindControl("ListView1_Texto", k)); }
    ui::Image& Bar(int k) const { return dynamic_cast<ui::Image&>(*form.FindControl("ColumnBar", k)); }
    ui::Image& Handle(int k) const { return dynamic_cast<ui::Image&>(*form.FindControl("ColumnBar_Over", k)); }
    ui::Image& Arrow() const { return dynamic_cast<ui::Image&>(*form.FindControl("ListView1_Sorted")); }
    ui::FlatScrollBar& ScrollBar() const
    {
        return dynamic_cast<ui::FlatScrollBar&>(*form.FindControl("FlatScrollBar1"));
    }
    int Columns() const { return List().ColumnHeaders().Count(); }
    double Width(int c) const { return List().ColumnHeaders()(c).Width(); }
    // The list column of that caption text, from 1; 0 when there is none.
    int Column(const std::string& caption) const
    {
        for (int c = 1; c <= Columns(); ++c)
            if (List().ColumnHeaders()(c).Text() == caption) return c;
        return 0;
    }
    std::string Cell(int row, int c) const
    {
        ui::ListItem& item = List().ListItems()(row);
        return c == 1 ? item.Text() : item.SubItems(c - 1);
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (int i = 1; i <= List().ListItems().Count(); ++i)
            keys.push_back(List().ListItems()(i).Key());
        return keys;
    }
    // Left edge of column c in the list's content, twips, the way the header adds widths up.
    double ColumnLeft(int c) const
    {
        double left = 0;
        for (int i = 1; i < c; ++i)
            left = std::nearbyint(left + Width(i));
        return left;
    }
    // How far the list itself is scrolled, twips.
    double Scrolled() const { return List().HScrollInfo().pos * 15.0; }
};

// Each caption after the first keeps the place over its column it had unscrolled (inset), and each
// bar sits on its column's right edge, both less the list's own scroll offset: within half a pixel.
void ExpectHeaderOverColumns(const SearchWindow& s, double inset, double barInset, const std::string& when)
{
    const double scrolled = s.Scrolled();
    for (int c = 1; c <= s.Columns(); ++c) {
        if (c >= 2) {
            EXPECT_LE(std::abs(s.Caption(c - 1).Left() - (s.ColumnLeft(c) + inset - scrolled)), 7.5)
                << when << ": caption " << c - 1 << " at " << s.Caption(c - 1).Left() << ", list scrolled " << scrolled;
        }
        EXPECT_LE(std::abs(s.Bar(c - 1).Left() - (s.ColumnLeft(c) + s.Width(c) + barInset - scrolled)), 7.5)
            << when << ": bar " << c - 1 << " at " << s.Bar(c - 1).Left() << ", list scrolled " << scrolled;
    }
}

// Rows' dates (dd-mm-yyyy) in order, from the earliest.
bool DatesAscend(const SearchWindow& s, int c)
{
    std::string previous;
    for (int i = 1; i <= s.List().ListItems().Count(); ++i) {
        const std::string d = s.Cell(i, c);
        if (d.size() != 10) return false;
        const std::string sortable = d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2);
        if (sortable < previous) return false;
        previous = sortable;
    }
    return true;
}

TEST(DemoSearchHeader, SortWidenAndScrollKeepTheHeaderOverItsColumns)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    ASSERT_TRUE(desk.CommandMenu("mnPesquisaApolices"));
    desk.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* found = ui::Screen.ActiveForm();
    ASSERT_TRUE(found && found->Name() == "frmPesquisar");
    const SearchWindow s{*found};
    ASSERT_GE(s.List().ListItems().Count(), 3);
    const int client = s.Column("Cliente"), start = s.Column("Termo");
    ASSERT_TRUE(client >= 2 && start > client) << "the policies search shows its client and start date";
    EXPECT_FALSE(s.ScrollBar().Visible()) << "the demo's columns fit the list";
    EXPECT_FALSE(s.Arrow().Visible()) << "a listing from the criteria shows no arrow";
    ASSERT_EQ(s.Scrolled(), 0);
    const double inset = s.Caption(1).Left() - s.ColumnLeft(2);
    const double barInset = s.Bar(0).Left() - s.Width(1);
    ExpectHeaderOverColumns(s, inset, barInset, "listed");

    // The client column's bar pulled right until the columns reach 200 pixels past the list, whatever
    // width the window took from the screen.
    const double clientWidth = s.Width(client);
    double columns = 0;
    for (int c = 1; c <= s.Columns(); ++c)
        columns += s.Width(c);
    const double widen = 15 * std::ceil((s.List().Width() - columns + 3000) / 15);
    ui::Image& handle = s.Handle(client - 1);
    ui::testkit::Drag(handle, handle.Width() / 2, handle.Height() / 2, widen, 0, 6);
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(s.Width(client), clientWidth + widen);
    ExpectHeaderOverColumns(s, inset, barInset, "widened");

    // A click on the start date's caption lists the rows by that date, the arrow on the caption; the
    // widened column stays as wide, and now the list scrolls sideways.
    const std::vector<std::string> before = s.Keys();
    ASSERT_FALSE(DatesAscend(s, start)) << "the stored order is by policy number, not by date";
    ui::testkit::Click(s.Caption(start - 1));
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(DatesAscend(s, start));
    EXPECT_NE(s.Keys(), before);
    EXPECT_EQ(s.Keys().size(), before.size());
    ASSERT_TRUE(s.Arrow().Visible());
    const ui::Label& sorted = s.Caption(start - 1);
    EXPECT_GT(s.Arrow().Left(), sorted.Left());
    EXPECT_LT(s.Arrow().Left(), sorted.Left() + sorted.Width());
    EXPECT_EQ(s.Width(client), clientWidth + widen);
    ASSERT_TRUE(s.ScrollBar().Visible());
    ExpectHeaderOverColumns(s, inset, barInset, "sorted");

    // Sideways: five clicks on the right arrow, then the box pulled 200 pixels right.
    ui::FlatScrollBar& bar = s.ScrollBar();
    const double y = bar.Height() / 2;
    for (int i = 1; i <= 5; ++i) {
        ui::testkit::ClickAt(bar, bar.Width() - 60, y);
        ExpectHeaderOverColumns(s, inset, barInset, "arrow click " + std::to_string(i));
    }
    EXPECT_EQ(bar.Value(), 5 * bar.SmallChange());
    ui::testkit::Drag(bar, 900, y, 3000, 0, 5);
    ui::testkit::ProcessEvents(20);
    EXPECT_GT(bar.Value(), 5 * bar.SmallChange());
    EXPECT_GT(s.Scrolled(), 0);
    ExpectHeaderOverColumns(s, inset, barInset, "box dragged");

    // While scrolled: a bar dragged and the list sorted again keep list and header where they are.
    ui::Image& startHandle = s.Handle(start - 1);
    const double startWidth = s.Width(start);
    ASSERT_LT(startHandle.Left() + startHandle.Width(), s.form.FindControl("ListView1_FrameHeader")->Width())
        << "the start date's bar in sight";
    ui::testkit::Drag(startHandle, startHandle.Width() / 2, startHandle.Height() / 2, 300, 0);
    EXPECT_EQ(s.Width(start), startWidth + 300);
    ExpectHeaderOverColumns(s, inset, barInset, "widened while scrolled");
    const double scrolled = s.Scrolled();
    ui::testkit::Click(s.Caption(start - 1));
    ui::testkit::ProcessEvents(50);
    EXPECT_LE(std::abs(s.Scrolled() - scrolled), 15) << "the list stays scrolled as far as it was";
    EXPECT_TRUE(DatesAscend(s, start));
    EXPECT_TRUE(s.Arrow().Visible());
    ExpectHeaderOverColumns(s, inset, barInset, "sorted while scrolled");

    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(s.form, std::string(LUMENO_ARTIFACTS_DIR) + "/search-header-desktop.png"));
    // Nothing the header does reports an error.
    for (const auto& r : reports.Reports()) {
        const bool header = r.procedure.starts_with("ListView1") || r.procedure.starts_with("ColumnBar") ||
                            r.procedure.find("ScrollBar") != std::string::npos || r.procedure == "MoveHeader";
        EXPECT_FALSE(header) << r.procedure << ": " << r.text;
    }
    ui::testkit::CloseWindow(s.form);
    ui::testkit::ProcessEvents(20);
    demo.desktop->Session().ShutDown();
}

} // namespace
