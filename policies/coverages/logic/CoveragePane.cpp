#include "policies/coverages/logic/CoveragePane.h"

#include "platform/core/Conversions.h"
#include "policies/coverages/logic/CoverageModel.h"

#include <algorithm>

using core::Variant;

namespace policies::coverages {

namespace {

bool Blank(std::string s)
{
    std::erase(s, ' ');
    return s.empty();
}

bool Numeric(const std::string& s) { return !Blank(s) && core::IsNumeric(Variant(s)); }

} // namespace

PaneView DecidePane(const PaneInput& in)
{
    PaneView v;
    const auto sub = [&](int n) -> const std::string& { return in.sub[size_t(n - 1)]; };
    if (Blank(sub(7)))
        v.kindCaption = "Cobertura Principal.";
    else if (sub(6) != "0")
        v.kindCaption = "Propriedade.";
    else
        v.kindCaption = sub(5) != "0" ? "Cobertura obrigatória." : "Cobertura facultativa.";

    const auto nodeState = [&] {
        if (in.checked) {
            v.selectNode = true;
            v.nodeColour = SavedColour;
        } else {
            v.nodeColour = NotSavedColour;
        }
    };
    if (sub(2) == "0" && sub(3) == "0") {
        if (!in.bold) nodeState();
    } else {
        v.valueLine = sub(2) != "0" ? ValueLine::Value : ValueLine::Text;
        v.valueCaption = v.valueLine == ValueLine::Value ? "Capital:" : "Detalhes:";
        nodeState();
        // An unchecked property coverage under a property coverage keeps its value open.
        v.valueLocked = !in.checked && !(in.image == PropertyImage && in.parentImage == PropertyImage);
    }
    for (int k = 0; k < 5; ++k) {
        const std::string& flag = sub(9 + k);
        DetailLine& line = v.lines[size_t(k)];
        if (Blank(flag) || flag == "0") continue;
        line.shown = true;
        line.locked = !in.checked;
        const std::string& tag = in.tag[size_t(8 + k)];
        if (k == 4)
            line.value = Variant(tag);
        else if (k < 2)
            line.value = Variant(Numeric(tag) ? core::CDbl(Variant(tag)) : 0.0);
        else
            line.value = Variant(Numeric(tag) ? core::CCur(Variant(tag)) : core::Currency());
    }
    if (!in.hasParent) {
        v.valueLine = ValueLine::None;
        v.lines[4] = DetailLine{};
    }
    return v;
}

} // namespace policies::coverages
