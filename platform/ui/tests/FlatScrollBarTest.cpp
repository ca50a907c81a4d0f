// The flat scroll bar: 16-bit values, its range rules, and Change and Scroll as the user's
// clicks and drags raise them through the window system.
#include "platform/ui/FlatScrollBar.h"

#include "platform/core/testing/ErrorOf.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using core::testkit::ErrorOf;
using namespace ui;

namespace {

struct frmTeste : Form {
    frmTeste() : Form("frmTeste", "Teste", Rect{0, 0, 9000, 3000}) {}
    FlatScrollBar Bar{*this, "FlatScrollBar1", Rect{300, 600, 6000, 255}};
};

struct Property {
    const char* name;
    std::function<int(FlatScrollBar&)> get;
    std::function<void(FlatScrollBar&, int)> set;
};

} // namespace

TEST(FlatScrollBar, ValuesAreSixteenBitAndARefusedOneChangesNothing)
{
    frmTeste form;
    FlatScrollBar& bar = form.Bar;
    bar.SetMin(-32768);
    bar.SetMax(32767);
    bar.SetValue(-5);
    bar.SetSmallChange(7);
    bar.SetLargeChange(300);
    const Property properties[] = {
        {"Min", &FlatScrollBar::Min, &FlatScrollBar::SetMin},
        {"Max", &FlatScrollBar::Max, &FlatScrollBar::SetMax},
        {"Value", &FlatScrollBar::Value, &FlatScrollBar::SetValue},
        {"SmallChange", &FlatScrollBar::SmallChange, &FlatScrollBar::SetSmallChange},
        {"LargeChange", &FlatScrollBar::LargeChange, &FlatScrollBar::SetLargeChange},
    };
    int changes = 0;
    bar.Change = [&] { ++changes; };
    for (const Property& p : properties) {
        for (int refused : {32768, -32769, 40000, 70000}) {
            const int before = p.get(bar);
            EXPECT_EQ(ErrorOf([&] { p.set(bar, refused); }), 380) << p.name << " " << refused;
            EXPECT_EQ(p.get(bar), before) << p.name << " " << refused;
        }
    }
    // The edges of 16 bits are values like any other.
    bar.SetValue(32767);
    EXPECT_EQ(bar.Value(), 32767);
    bar.SetLargeChange(32767);
    EXPECT_EQ(bar.LargeChange(), 32767);
    EXPECT_EQ(changes, 1);
    // A change of nothing is no change.
    EXPECT_EQ(ErrorOf([&] { bar.SetSmallChange(0); }), 380);
    EXPECT_EQ(ErrorOf([&] { bar.SetLargeChange(-1); }), 380);
}

TEST(FlatScrollBar, ValueStaysWithinMinAndMax)
{
    frmTeste form;
    FlatScrollBar& bar = form.Bar;
    EXPECT_EQ(bar.Appearance(), fsbFlat);
    EXPECT_EQ(bar.Orientation(), cc2OrientationHorizontal);
    int changes = 0;
    bar.Change = [&] { ++changes; };
    bar.SetMax(1799);
    bar.SetValue(1200);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ErrorOf([&] { bar.SetValue(1800); }), 380);
    EXPECT_EQ(ErrorOf([&] { bar.SetValue(-1); }), 380);
    EXPECT_EQ(bar.Value(), 1200);
    // A Max below the value takes the value along, and says so.
    bar.SetMax(900);
    EXPECT_EQ(bar.Value(), 900);
    EXPECT_EQ(changes, 2);
    // Min may exceed Max: the bar runs the other way.
    bar.SetMin(1000);
    EXPECT_EQ(bar.Value(), 900);
    bar.SetValue(1000);
    EXPECT_EQ(bar.Value(), 1000);
    EXPECT_EQ(ErrorOf([&] { bar.SetValue(1001); }), 380);
}

TEST(FlatScrollBar, ArrowsTrackAndBoxRaiseChangeAndScroll)
{
    frmTeste form;
    FlatScrollBar& bar = form.Bar;
    bar.SetMax(1000);
    bar.SetSmallChange(10);
    bar.SetLargeChange(250);
    Load(form);
    form.Show();
    testkit::ProcessEvents(20);
    std::string events;
    bar.Change = [&] { events += "C" + std::to_string(bar.Value()) + " "; };
    bar.Scroll = [&] { events += "S"; };

    // The right arrow, at the bar's right end, steps by SmallChange; the left one back.
    const double y = bar.Height() / 2;
    testkit::ClickAt(bar, bar.Width() - 60, y);
    EXPECT_EQ(events, "C10 ");
    testkit::ClickAt(bar, 60, y);
    EXPECT_EQ(events, "C10 C0 ");
    // The track right of the box pages by LargeChange.
    events.clear();
    testkit::ClickAt(bar, bar.Width() - 600, y);
    EXPECT_EQ(events, "C250 ");

    // Dragging the box scrolls while it moves and changes once when let go.
    bar.SetValue(0);
    events.clear();
    testkit::Drag(bar, 450, y, 1500, 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), 'S');
    EXPECT_EQ(events.find('C'), events.rfind('C')) << events;
    EXPECT_EQ(events.substr(events.find('C')), "C" + std::to_string(bar.Value()) + " ");
    EXPECT_GT(bar.Value(), 0);
    Unload(form);
}

