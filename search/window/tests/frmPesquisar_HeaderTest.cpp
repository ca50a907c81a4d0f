// The search window's drawn column header: placement, captions that sort, the column drag, the
// flat scroll bar; and the list's own focus, key, mouse and label-edit events.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

class SearchHeader : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::unique_ptr<frmPesquisar> w;

    void SetUp() override
    {
        catalog.ConnectAs("carla");
        w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        w->Move(0, 0, 17460, 10275);
        w->Show();
        ui::testkit::ProcessEvents(20);
    }
    void TearDown() override
    {
        if (w && w->IsLoaded()) ui::Unload(*w);
    }
    // The list with columns of those widths (twips) and the strip built over them.
    void Columns(std::initializer_list<double> widths)
    {
        w->ListView1_ClearHeaders();
        w->ListView1.ColumnHeaders().Clear();
        int n = 0;
        for (double width : widths)
            w->ListView1.ColumnHeaders().Add(-1, "", "Coluna " + std::to_string(++n), width);
        ui::testkit::ProcessEvents(5);
        w->ListView1_FillHeaders();
    }
    double BarLeft(int k) { return w->ColumnBar(k).Left(); }
};

TEST_F(SearchHeader, TheListsOwnEvents)
{
    struct Case
    {
        const char* what;
        int button;
        bool popup;
    };
    const Case clicks[] = {
        {"left", ui::vbLeftButton, false}, {"right", ui::vbRightButton, true}, {"middle", ui::vbMiddleButton, false}};
    for (const Case& c : clicks) {
        const size_t before = prompts.Shown().size();
        if (c.popup) prompts.ChoosePopup("mnFicheiro", "");
        w->ListView1.MouseUp(c.button, 0, 300, 300);
        EXPECT_EQ(prompts.Shown().size(), before + (c.popup ? 1 : 0)) << c.what;
    }
    EXPECT_EQ(prompts.Pending(), 0u);

    // An item's text is never editable.
    int cancel = 0;
    w->ListView1.BeforeLabelEdit(cancel);
    EXPECT_NE(cancel, 0);

    // Keys pressed in the list are the window's shortcuts: Ctrl+E expands the listing.
    int ctrl = 17, e = 'E';
    w->ListView1.KeyDown(ctrl, ui::vbCtrlMask);
    w->ListView1.KeyDown(e, ui::vbCtrlMask);
    EXPECT_EQ(w->ListView1.Top(), 1095);
    // Any key released in the list ends a Ctrl shortcut: E again needs Ctrl pressed again.
    for (int key : {17, 65, 13}) {
        w->CtrlDown = true;
        int code = key;
        w->ListView1.KeyUp(code, 0);
        EXPECT_FALSE(w->CtrlDown) << key;
    }
    w->ListView1.KeyDown(e, ui::vbCtrlMask);
    EXPECT_EQ(w->ListView1.Top(), 1095);
    w->ListView1.KeyDown(ctrl, ui::vbCtrlMask);
    w->ListView1.KeyDown(e, ui::vbCtrlMask);
    EXPECT_EQ(w->ListView1.Top(), 4920) << "the normal layout again";

    // The focus decides whether Enter picks or searches.
    w->ListView1.SetFocus();
    ui::testkit::ProcessEvents(5);
    EXPECT_TRUE(w->ListHasFocus);
    w->Parametros.SetFocus();
    ui::testkit::ProcessEvents(5);
    EXPECT_FALSE(w->ListHasFocus);

    // The pointer over the list hides every hover picture.
    w->Image_Close_Over.SetVisible(true);
    w->FXProcurar_Over.SetVisible(true);
    w->ListView1.MouseMove(0, 0, 300, 300);
    EXPECT_FALSE(w->Image_Close_Over.Visible());
    EXPECT_FALSE(w->FXProcurar_Over.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchHeader, PlacesBarsHandlesCaptionsAndPictures)
{
    ASSERT_EQ(w->HeaderOrigin, 45);
    Columns({1000, 1500, 2000});
    struct Expected
    {
        double bar, captionLeft, captionWidth, pictureLeft, pictureWidth;
    };
    // Column 1's caption and pictures keep their Lefts; its pictures are W - 15 wide when built.
    const Expected expected[] = {
        {1007, 60, 895, 0, 985},
        {2507, 1090, 1395, 1060, 1470},
        {4507, 2590, 1895, 2560, 1970},
    };
    for (int k = 0; k < 3; ++k) {
        const Expected& e = expected[k];
        EXPECT_EQ(BarLeft(k), e.bar) << k;
        EXPECT_EQ(w->ColumnBar_Over(k).Left(), e.bar) << k;
        EXPECT_EQ(w->ListView1_Texto(k).Left(), e.captionLeft) << k;
        EXPECT_EQ(w->ListView1_Texto(k).Width(), e.captionWidth) << k;
        EXPECT_EQ(w->ListView1_Texto(k).Caption(), "Coluna " + std::to_string(k + 1));
        for (auto* array : {&w->ListView1_Over, &w->ListView1_Click}) {
            EXPECT_EQ((*array)(k).Left(), e.pictureLeft) << k;
            EXPECT_EQ((*array)(k).Width(), e.pictureWidth) << k;
            EXPECT_FALSE((*array)(k).Visible());
        }
        EXPECT_TRUE(w->ListView1_Texto(k).Visible());
        EXPECT_TRUE(w->ColumnBar(k).Visible());
        EXPECT_TRUE(w->ColumnBar_Over(k).Visible());
    }
    EXPECT_FALSE(w->ListView1_Sorted.Visible());

    // A build over a built strip (a listing run inside another) starts from a clear one.
    w->ListView1_FillHeaders();
    EXPECT_EQ(w->ColumnBar_Over.Count(), 3);
    EXPECT_EQ(BarLeft(2), 4507);

    // Clearing leaves the elements 0, hidden.
    w->ListView1_ClearHeaders();
    for (int count : {w->ListView1_Texto.Count(), w->ListView1_Over.Count(), w->ListView1_Click.Count(),
                      w->ColumnBar.Count(), w->ColumnBar_Over.Count()})
        EXPECT_EQ(count, 1);
    EXPECT_FALSE(w->ListView1_Texto(0).Visible());
    EXPECT_FALSE(w->ColumnBar(0).Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

// A caption wider than its column shows one line cut with "…" and its whole text as the tooltip;
// widened enough, it shows whole again without one.
TEST_F(SearchHeader, ACaptionThatDoesNotFitEndsInAnEllipsisWithItsWholeTextAsTooltip)
{
    Columns({2000, 600});
    EXPECT_EQ(w->ListView1_Texto(0).ShownText(), "Coluna 1");
    EXPECT_EQ(w->ListView1_Texto(0).ToolTipText(), "");
    const std::string cut = w->ListView1_Texto(1).ShownText();
    EXPECT_LT(cut.size(), std::string("Coluna 2").size() + 2) << cut;
    EXPECT_TRUE(cut.ends_with("…")) << cut;
    EXPECT_TRUE(std::string("Coluna 2").starts_with(cut.substr(0, cut.size() - std::string("…").size()))) << cut;
    EXPECT_EQ(w->ListView1_Texto(1).ToolTipText(), "Coluna 2");

    w->ListView1_Texto(1).SetWidth(1800);
    EXPECT_EQ(w->ListView1_Texto(1).ShownText(), "Coluna 2");
    EXPECT_EQ(w->ListView1_Texto(1).ToolTipText(), "");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchHeader, DraggingABarWidensItsColumn)
{
    Columns({1000, 1500, 2000});
    auto handle = [&](int k) -> ui::Image& { return w->ColumnBar_Over(k); };
    auto width = [&](int c) { return w->ListView1.ColumnHeaders()(c).Width(); };

    // No button: nothing changes.
    handle(1).MouseMove(0, 0, 500, 10);
    EXPECT_EQ(BarLeft(1), 2507);
    EXPECT_EQ(width(2), 1500);
    EXPECT_FALSE(w->ListView1_Sorted.Visible());

    handle(1).MouseDown(ui::vbLeftButton, 0, 30, 10);
    EXPECT_EQ(w->DragX, 30);
    EXPECT_EQ(w->ListView1_Over(0).Width(), 970) << "W - 30 once a drag begins";
    struct Step
    {
        double x, bar1, bar2, caption3, width2;
    };
    const Step steps[] = {
        {90, 2567, 4567, 2650, 1560},    // 60 to the right
        {-1410, 2567, 4567, 2650, 1560}, // would pass within 120 of bar 0: nothing moves
        {-1380, 2597, 4597, 2680, 1590}, // back 30 to the right, from where it stopped
    };
    for (const Step& s : steps) {
        handle(1).MouseMove(ui::vbLeftButton, 0, s.x, 10);
        EXPECT_EQ(BarLeft(1), s.bar1) << s.x;
        EXPECT_EQ(BarLeft(2), s.bar2) << s.x;
        EXPECT_EQ(w->ListView1_Texto(2).Left(), s.caption3) << s.x;
        EXPECT_EQ(width(2), s.width2) << s.x;
        EXPECT_EQ(w->ListView1_Texto(1).Width(), s.width2 - 105);
        EXPECT_EQ(w->ListView1_Click(1).Width(), s.width2 - 30);
        EXPECT_EQ(handle(1).Left(), 2507) << "the handle stays while dragged";
    }
    // The first step showed the arrow on caption SortedColumn (0).
    EXPECT_TRUE(w->ListView1_Sorted.Visible());
    EXPECT_EQ(w->ListView1_Sorted.Left(), 60 + 895 - 200);
    handle(1).MouseUp(ui::vbLeftButton, 0, -1380, 10);
    EXPECT_EQ(handle(1).Left(), 2597);
    EXPECT_EQ(handle(2).Left(), 4597);
    EXPECT_EQ(handle(0).Left(), 1007);

    // The first bar stops 90 twips right of HeaderOrigin.
    handle(0).MouseDown(ui::vbLeftButton, 0, 0, 10);
    handle(0).MouseMove(ui::vbLeftButton, 0, -873, 10);
    EXPECT_EQ(BarLeft(0), 1007);
    EXPECT_EQ(width(1), 1000);
    handle(0).MouseMove(ui::vbLeftButton, 0, -873 - 872, 10);
    EXPECT_EQ(BarLeft(0), 135) << "exactly at the limit";
    EXPECT_EQ(width(1), 128);
    handle(0).MouseUp(ui::vbLeftButton, 0, -873 - 872, 10);

    // The last bar changes only its own column; an arrow past the columns stands still.
    w->SortedColumn = 7;
    w->ListView1_Sorted.SetLeft(333);
    handle(2).MouseDown(ui::vbLeftButton, 0, 0, 10);
    const double bar1 = BarLeft(1), caption3 = w->ListView1_Texto(2).Left();
    handle(2).MouseMove(ui::vbLeftButton, 0, 100, 10);
    EXPECT_EQ(width(3), 2100);
    EXPECT_EQ(width(2), 1590);
    EXPECT_EQ(BarLeft(1), bar1);
    EXPECT_EQ(w->ListView1_Texto(2).Left(), caption3);
    EXPECT_EQ(w->ListView1_Texto(2).Width(), 1995);
    EXPECT_EQ(w->ListView1_Sorted.Left(), 333);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchHeader, ABarDraggedWithThePointerWidensItsColumn)
{
    Columns({1000, 1500, 2000});
    ui::testkit::ProcessEvents(5);
    auto width = [&](int c) { return w->ListView1.ColumnHeaders()(c).Width(); };
    ui::Image& handle = w->ColumnBar_Over(1);
    const double y = handle.Height() / 2;

    // Passing over the handle with no button down moves nothing.
    ui::testkit::MoveTo(handle, 30, y);
    ui::testkit::MoveTo(handle, 330, y);
    EXPECT_EQ(width(2), 1500);
    EXPECT_EQ(BarLeft(1), 2507);

    // Pressed on the handle and pulled 40 pixels right: the column is 600 twips wider, the bars and
    // captions right of it follow, and the handle stands on its bar once let go.
    ui::testkit::Drag(handle, 30, y, 600, 0);
    EXPECT_EQ(width(2), 2100);
    EXPECT_EQ(width(1), 1000);
    EXPECT_EQ(width(3), 2000);
    EXPECT_EQ(BarLeft(1), 2507 + 600);
    EXPECT_EQ(BarLeft(2), 4507 + 600);
    EXPECT_EQ(w->ListView1_Texto(2).Left(), 2590 + 600);
    EXPECT_EQ(w->ListView1_Texto(1).Width(), 2100 - 105);
    EXPECT_EQ(w->ColumnBar_Over(1).Left(), BarLeft(1));
    EXPECT_EQ(w->ColumnBar_Over(2).Left(), BarLeft(2));
    EXPECT_TRUE(w->ColumnBar_Over(1).Visible());

    // Pulled far left, the bar stops 120 twips from the one before it and comes back with the
    // pointer from where it stopped: -3000 is refused whole, the way back adds 450.
    ui::testkit::PressAt(handle, 30, y);
    ui::testkit::MoveTo(handle, 30 - 3000, y);
    EXPECT_EQ(width(2), 2100);
    ui::testkit::MoveTo(handle, 30 - 2550, y);
    ui::testkit::ReleaseAt(handle, 30 - 2550, y);
    EXPECT_EQ(width(2), 2550);
    EXPECT_EQ(BarLeft(2), 4507 + 1050);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchHeader, CaptionsHoverPressSortAndOpenTheColumnMenu)
{
    w->Listar(false, 0, "");
    ASSERT_GE(w->ListView1_Texto.Count(), 3);
    EXPECT_FALSE(w->ListView1_Sorted.Visible()) << "a listing from the criteria shows no arrow";

    w->ListView1_Texto(1).MouseMove(0, 0, 30, 30);
    EXPECT_TRUE(w->ListView1_Over(1).Visible());
    w->ListView1_Texto(2).MouseMove(0, 0, 30, 30);
    EXPECT_FALSE(w->ListView1_Over(1).Visible());
    EXPECT_TRUE(w->ListView1_Over(2).Visible());

    // A right click: the column menu, no sort, the pressed picture gone.
    const std::string listed = Data.gLastSQL;
    w->ListView1_Texto(1).MouseDown(ui::vbRightButton, 0, 30, 30);
    EXPECT_TRUE(w->ListView1_Click(1).Visible());
    prompts.ChoosePopup("mnColunas", "");
    w->ListView1_Texto(1).MouseUp(ui::vbRightButton, 0, 30, 30);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(w->ListView1_Click(1).Visible());
    EXPECT_EQ(Data.gLastSQL, listed);
    EXPECT_FALSE(w->ListView1_Sorted.Visible());

    // A left click sorts by the caption's field first and marks it.
    w->ListView1_Texto(1).MouseDown(ui::vbLeftButton, 0, 30, 30);
    w->ListView1_Texto(1).MouseUp(ui::vbLeftButton, 0, 30, 30);
    EXPECT_NE(Data.gLastSQL.find(" ORDER BY  nome, recibo_no"), std::string::npos) << Data.gLastSQL;
    EXPECT_EQ(w->SortedColumn, 1);
    ASSERT_TRUE(w->ListView1_Sorted.Visible());
    ui::Label& caption = w->ListView1_Texto(1);
    EXPECT_EQ(w->ListView1_Sorted.Left(), caption.Left() + caption.Width() - 200);
    EXPECT_EQ(w->MousePointer(), ui::vbDefault);

    // The field the stored order names: the stored order stays, the arrow goes to its caption.
    w->ListView1_Texto(0).MouseUp(ui::vbLeftButton, 0, 30, 30);
    EXPECT_EQ(Data.gLastSQL.substr(Data.gLastSQL.size() - 20), "  ORDER BY recibo_no") << Data.gLastSQL;
    EXPECT_EQ(w->SortedColumn, 0);
    EXPECT_EQ(w->ListView1_Sorted.Left(), w->ListView1_Texto(0).Left() + w->ListView1_Texto(0).Width() - 200);

    // A right-aligned caption carries the arrow 200 right of its left edge.
    w->ListView1_Texto(2).SetAlignment(ui::vbRightJustify);
    w->ListView1_SetColumnOrder(2);
    EXPECT_EQ(w->ListView1_Sorted.Left(), w->ListView1_Texto(2).Left() + 200);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchHeader, TheFlatScrollBarMovesListAndStripTogether)
{
    // Columns that fit: no scroll bar.
    Columns({1000, 1500, 2000});
    w->FlatScrollBar1.SetVisible(true);
    w->ScrollBar_Set(w->ListView1, w->FlatScrollBar1);
    EXPECT_FALSE(w->FlatScrollBar1.Visible());

    // Three columns of 9000 twips: 1800 pixels of content.
    Columns({9000, 9000, 9000});
    w->ScrollBar_Set(w->ListView1, w->FlatScrollBar1);
    ASSERT_TRUE(w->FlatScrollBar1.Visible());
    const ui::ListView::ScrollInfo info = w->ListView1.HScrollInfo();
    EXPECT_EQ(w->FlatScrollBar1.Max(), 1799);
    EXPECT_EQ(w->FlatScrollBar1.LargeChange(), info.page);
    EXPECT_EQ(w->FlatScrollBar1.Left(), w->ListView1.Left());
    EXPECT_EQ(w->FlatScrollBar1.Height(), 15 * ui::GetSystemMetrics(ui::SM_CYHSCROLL));
    EXPECT_EQ(w->FlatScrollBar1.Width(), w->ListView1.Width() - 15 * ui::GetSystemMetrics(ui::SM_CXVSCROLL));
    EXPECT_EQ(w->FlatScrollBar1.Top() + w->FlatScrollBar1.Height(), w->ListView1.Top() + w->ListView1.Height());
    EXPECT_EQ(w->ScrollBar_GetTrueWidth(w->ListView1), 27270);

    // An event that leaves the offset as it is moves and sends nothing.
    const double bar0 = BarLeft(0);
    w->FlatScrollBar1_Scroll();
    EXPECT_EQ(BarLeft(0), bar0);
    EXPECT_EQ(w->ListView1.HScrollInfo().pos, 0);

    // O = RoundEven((27270 - 17310) x 250 / 1799) = 1384, the list 92 pixels along.
    w->FlatScrollBar1.SetValue(250);
    EXPECT_EQ(w->HeaderScrollOffset, 1384);
    EXPECT_EQ(BarLeft(0), bar0 - 1384);
    EXPECT_EQ(w->ListView1_Texto(1).Left(), 9000 + 45 + 45 - 1384);
    EXPECT_EQ(w->ListView1.HScrollInfo().pos, 92);

    // A new build while scrolled stands where the list does.
    w->ListView1_ClearHeaders();
    w->ListView1_FillHeaders();
    EXPECT_EQ(w->HeaderScrollOffset, 92 * 15);
    EXPECT_EQ(BarLeft(0), 9000 + 45 - 38 - 92 * 15);

    // More than 16 bits of pixels cannot be fitted: reported, the bar as it was.
    const int max = w->FlatScrollBar1.Max();
    Columns({200000, 200000, 200000});
    w->ScrollBar_Set(w->ListView1, w->FlatScrollBar1);
    EXPECT_EQ(w->FlatScrollBar1.Max(), max);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "ScrollBar_Set");
}

TEST_F(SearchHeader, SmallScrollStepsKeepListAndStripTogether)
{
    Columns({9000, 9000, 9000});
    w->ScrollBar_Set(w->ListView1, w->FlatScrollBar1);
    ASSERT_TRUE(w->FlatScrollBar1.Visible());
    // Each step moves the strip about 5.5 twips, a third of a pixel: the list keeps up all the same.
    for (int value = 1; value <= 12; ++value) {
        w->FlatScrollBar1.SetValue(value);
        EXPECT_LE(std::abs(w->HeaderScrollOffset - w->ListView1.HScrollInfo().pos * 15), 7) << value;
    }
    EXPECT_GT(w->ListView1.HScrollInfo().pos, 0);

    // Fitted again while scrolled, as a listing does: the list stays, the bar's box with it.
    w->FlatScrollBar1.SetValue(250);
    ASSERT_EQ(w->ListView1.HScrollInfo().pos, 92);
    w->ScrollBar_Set(w->ListView1, w->FlatScrollBar1);
    EXPECT_EQ(w->ListView1.HScrollInfo().pos, 92);
    EXPECT_LE(std::abs(w->HeaderScrollOffset - 92 * 15), 7);
    EXPECT_NEAR(w->FlatScrollBar1.Value(), 250, 4);

    for (int value = 11; value >= 0; --value) {
        w->FlatScrollBar1.SetValue(value);
        EXPECT_LE(std::abs(w->HeaderScrollOffset - w->ListView1.HScrollInfo().pos * 15), 7) << value;
    }
    EXPECT_EQ(w->ListView1.HScrollInfo().pos, 0);
    EXPECT_EQ(w->HeaderScrollOffset, 0);
}

TEST_F(SearchHeader, ScreenshotOfTheSortedListWithItsScrollBar)
{
    w->Listar(false, 0, "");
    // The client column widened by its bar, then sorted by: the listing fits the scroll bar.
    w->ColumnBar_Over(1).MouseDown(ui::vbLeftButton, 0, 0, 10);
    w->ColumnBar_Over(1).MouseMove(ui::vbLeftButton, 0, 9000, 10);
    w->ColumnBar_Over(1).MouseUp(ui::vbLeftButton, 0, 9000, 10);
    EXPECT_EQ(w->ListView1.ColumnHeaders()(2).Width(), 12000);
    ui::testkit::Click(w->ListView1_Texto(1));
    EXPECT_NE(Data.gLastSQL.find(" ORDER BY  nome, recibo_no"), std::string::npos) << Data.gLastSQL;
    EXPECT_EQ(w->ListView1.ColumnHeaders()(2).Width(), 12000);
    // A right click on a row, as the user gives it, pops up the file menu.
    prompts.ChoosePopup("mnFicheiro", "");
    ui::testkit::ClickItem(w->ListView1, w->ListView1.ListItems()(1), ui::vbRightButton);
    EXPECT_EQ(prompts.Pending(), 0u);
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(w->ListView1_Sorted.Visible());
    EXPECT_TRUE(w->FlatScrollBar1.Visible());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-header.png"));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
