#pragma once
// The policy window's resize layout on rectangles: every control anchored by the entries of its
// region (expand or move, an order and a rate), the settings that copy places between controls,
// and the list columns that widen with the window. No window: the places go in and come out by
// control name ("Label(6)" for an element of the label array, "ListView1.Column(2)" for a column,
// whose width alone is used).
#include <map>
#include <string>
#include <vector>

namespace policies::layout {

struct Box
{
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};
using Boxes = std::map<std::string, Box>;

enum class Axis { Width, Height };
enum class Kind { Expand, Move };

// The share of a change: change / rate, rounded half to even; a rate of 0 counts as 1.
long Share(double change, long rate);
// One anchoring call: an expand grows the size by the share and, with an order above 1, moves the
// edge by (order - 1) shares; a move only moves the edge. Sizes stay at 0 or above.
void Anchor(Box& box, Axis axis, Kind kind, long order, long rate, double change);

// The designed window. A window shorter than the design keeps its bars: the main toolbar turns
// compact and the title band takes one line, and the room they give goes to the pages.
constexpr double DesignWidth = 12015;
constexpr double DesignHeight = 10005;
bool ShortWindow(double windowHeight);

// The heights of the main toolbar's frame and of the title band in their compact form.
struct Compact
{
    double toolbarFrame = 0;
    double titleBand = 0;
};

// One pass over the whole window: the width change dw and height change dh apply when extra is 0
// (the first pass); otherwise only the height entries apply, each taking extra as its change
// (the room the compact bars gave), and the bottom strip, already at the window's bottom, stays.
void ApplyPass(Boxes& boxes, double dw, double dh, long extra);

// A short window's pages giving up that height (change below 0): the header keeps its height, the
// pages under it and their panes shrink, the outer pages by the change.
void ApplyShortfall(Boxes& boxes, long change);

// The places for a window of that size, from the designed places: one pass for the size change;
// for a short window, one pass for the width, the compact bars with the pages lifted under them,
// the bottom strip at the window's bottom, and a pass that gives the pages what is left between.
// The same size always gives the same places.
Boxes PolicyWindowLayout(const Boxes& design, double width, double height, const Compact& compact = {});

// Every control name the layout reads or writes, columns included.
std::vector<std::string> Names();

} // namespace policies::layout
