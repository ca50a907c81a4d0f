#pragma once
// What the coverage detail pane shows for one coverage, decided from its list item's sub-items and
// its node's state; the window applies it.
#include "platform/core/Variant.h"

#include <array>
#include <optional>
#include <string>

namespace policies::coverages {

// Button face and window background, as the pane's boxes are drawn locked or open.
inline constexpr long LockedBack = static_cast<long>(0x8000000F);
inline constexpr long OpenBack = static_cast<long>(0x80000005);

struct PaneInput
{
    // Texts and tags of sub-items 1 to 13 at positions 0 to 12 ("" where the item has none).
    std::array<std::string, 13> sub, tag;
    bool checked = false, bold = false, hasParent = false;
    int image = 0;
    // The image of the node named by sub-item 7; none when no node carries that key.
    std::optional<int> parentImage;
};

enum class ValueLine { None, Value, Text };

struct DetailLine
{
    bool shown = false, locked = true;
    // What the box is given: Null when hidden; a Currency for amounts, a Double for rates, the
    // notes' text.
    core::Variant value;
};

struct PaneView
{
    std::string kindCaption;
    ValueLine valueLine = ValueLine::None;
    std::string valueCaption; // "Capital:" or "Detalhes:"
    bool valueLocked = true;
    // Rate, excess, co-payment, fixed premium, notes.
    std::array<DetailLine, 5> lines;
    bool selectNode = false;
    // The node's colour; none leaves it.
    std::optional<long> nodeColour;
};

PaneView DecidePane(const PaneInput& in);

} // namespace policies::coverages
