#pragma once
// The insured-risk window's resize layout on rectangles: every anchored control of the window and
// of its seven panels moved or stretched by shares of the change of the window's size, and three
// list columns widened by fixed fractions of the change of width. No window: the places go in and
// come out by control name ("ListView4.Column(1)" for a column, whose width alone is used).
#include "policies/policy_window/logic/Layout.h"

#include <string>
#include <vector>

namespace policies::risks {

// The four anchoring procedures: expand along (width), expand bottom (height), move along (left),
// move bottom (top).
enum class Anchoring { EA, EB, MA, MB };

// One entry: the control, its procedure, its order and its rate (the divisor of the change).
struct LayoutEntry
{
    const char* control;
    Anchoring proc;
    long order;
    long taxa;
};
// Every entry in the order a pass applies them: the window band, the list, the counters, the hints,
// the link frame, the notes, the panels and the capital button, then each panel's own controls,
// vertical before horizontal.
const std::vector<LayoutEntry>& LayoutEntries();

// The size the window is designed at, in twips.
constexpr double RiskDesignWidth = 15540;
constexpr double RiskDesignHeight = 10620;

// The controls of the layout whose caption has its own name in the panels here ("Label35" is the
// caption of FX1Marca_id, here "Label_FX1Marca_id"); empty when the name is the same.
std::string LayoutAlias(const std::string& control);

// The places for a window of that size, from the designed places: every entry's share rounded half
// to even on its own, sizes kept at 0 or above, and the columns widened by their fractions of the
// change of width. The same size always gives the same places, whatever sizes came before.
// Controls missing from design are left out.
layout::Boxes RiskLayout(const layout::Boxes& design, double width, double height);

} // namespace policies::risks
