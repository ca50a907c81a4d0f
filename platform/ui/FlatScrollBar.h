#pragma once
// The flat scroll bar of the common controls. Its values are 16-bit: a Min, Max, Value,
// SmallChange or LargeChange outside -32768..32767 raises 380 and leaves the bar as it was, as
// does a Value outside Min..Max or a change of 0 or less. Value runs from Min to Max (either may
// be the larger), the box's size showing LargeChange. Setting Value from code raises Change;
// dragging the box raises Scroll at each step and Change when it is let go; a click on an arrow
// or the track raises Change.
#include "platform/ui/Control.h"

class QScrollBar;

namespace ui {

enum FlatScrollBarAppearance { fsb3D = 0, fsbFlat = 1, fsbTrack3D = 2 };
enum FlatScrollBarOrientation { cc2OrientationVertical = 0, cc2OrientationHorizontal = 1 };

class FlatScrollBar : public Control
{
public:
    FlatScrollBar(Place place, std::string name, const Rect& rect, int orientation = cc2OrientationHorizontal);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Value() const { return value_; }
    void SetValue(int value);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value);
    int Orientation() const { return orientation_; }
    // fsbFlat draws track, arrows and box without relief; fsb3D and fsbTrack3D as a plain scroll bar.
    int Appearance() const { return appearance_; }
    void SetAppearance(int value);

    bool Focusable() const override { return true; }

    Event<void()> Change;
    Event<void()> Scroll;

private:
    void Show();
    // A 16-bit value, or 380 before anything changes.
    static int Checked(int value);
    // Min and Max changed: Value kept inside them; true when it moved.
    bool ClampValue();

    QScrollBar* bar_ = nullptr;
    int orientation_;
    int appearance_ = fsbFlat;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

} // namespace ui
