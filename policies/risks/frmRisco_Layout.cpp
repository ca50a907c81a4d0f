// The window follows its size: every anchored control placed from its designed place and the
// window's current size, so that a size gives the same layout whatever sizes led to it.
#include "common/modErrors.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLayout.h"

#include <algorithm>
#include <map>

namespace policies {

namespace {

// The window's own copy of the anchoring procedures reports under these texts.
inline constexpr modErrors::ErrorTail AnchorTrap{{"ZB Gestão Comercial", "Clientes_Lumn"}};

const char* ProcedureName(risks::Anchoring proc)
{
    switch (proc) {
    case risks::Anchoring::EA:
        return "Rpl_Expand_Along";
    case risks::Anchoring::EB:
        return "Rpl_Expand_Bottom";
    case risks::Anchoring::MA:
        return "Rpl_Move_Along";
    case risks::Anchoring::MB:
        break;
    }
    return "Rpl_Move_Bottom";
}

// A column's layout name: "ListView4.Column(1)".
std::string ColumnName(const std::string& list, int index) { return list + ".Column(" + std::to_string(index) + ")"; }

} // namespace

ui::Control* frmRisco::LayoutControl(const std::string& name) const
{
    if (ui::Control* control = FindControl(name)) return control;
    const std::string alias = risks::LayoutAlias(name);
    return alias.empty() ? nullptr : FindControl(alias);
}

const layout::Boxes& frmRisco::LayoutDesign()
{
    if (!layoutDesign_.empty()) return layoutDesign_;
    for (const risks::LayoutEntry& e : risks::LayoutEntries()) {
        if (layoutDesign_.count(e.control)) continue;
        if (const ui::Control* c = LayoutControl(e.control))
            layoutDesign_[e.control] = layout::Box{c->Left(), c->Top(), c->Width(), c->Height()};
    }
    for (auto [list, index] : {std::pair<ui::ListView*, int>{&ListView4, 1}, {&ListView4, 2}, {&ListView1, 3}})
        if (list->ColumnHeaders().Count() >= index)
            layoutDesign_[ColumnName(list->Name(), index)] = layout::Box{0, 0, list->ColumnHeaders()(index).Width(), 0};
    return layoutDesign_;
}

void frmRisco::Form_Resize()
{
    if (WindowState() == ui::vbMinimized) return;
    Trap("frmRisco", "Form_Resize", [&] {
        ui::DoEvents();
        const layout::Boxes& design = LayoutDesign();
        const layout::Boxes boxes = risks::RiskLayout(design, Width(), Height());
        // Per control, the procedure it is reported under and the properties its entries set: a
        // control that is only moved down keeps whatever left others gave it (the capital button).
        struct Touched
        {
            risks::Anchoring proc;
            bool left = false, top = false, width = false, height = false;
        };
        std::map<std::string, Touched> touched;
        for (const risks::LayoutEntry& e : risks::LayoutEntries()) {
            Touched& t = touched.try_emplace(e.control, Touched{e.proc}).first->second;
            const bool moves = e.order != 1;
            switch (e.proc) {
            case risks::Anchoring::EA:
                t.width = true;
                t.left = t.left || moves;
                break;
            case risks::Anchoring::EB:
                t.height = true;
                t.top = t.top || moves;
                break;
            case risks::Anchoring::MA:
                t.left = t.left || moves;
                break;
            case risks::Anchoring::MB:
                t.top = t.top || moves;
                break;
            }
        }
        for (const auto& [name, box] : boxes) {
            const auto found = touched.find(name);
            if (found == touched.end()) continue; // a column, set below
            const Touched& t = found->second;
            ui::Control* c = LayoutControl(name);
            if (!c) continue;
            // Only what changes is set, and nothing is hidden to be moved.
            AnchorTrap.Bare("frmRisco", ProcedureName(t.proc), false, [&] {
                if (t.width && c->Width() != box.width) c->SetWidth(box.width);
                if (t.height && c->Height() != box.height) c->SetHeight(box.height);
                if (t.left && c->Left() != box.left) c->SetLeft(box.left);
                if (t.top && c->Top() != box.top) c->SetTop(box.top);
                return true;
            });
        }
        for (auto [list, index] : {std::pair<ui::ListView*, int>{&ListView4, 1}, {&ListView4, 2}, {&ListView1, 3}}) {
            const auto found = boxes.find(ColumnName(list->Name(), index));
            if (found != boxes.end() && list->ColumnHeaders().Count() >= index)
                list->ColumnHeaders()(index).SetWidth(found->second.width);
        }
        // The panels grow faster than the notes move down: their empty lower part stops above the
        // notes' caption, which a panel would otherwise cover.
        for (long kind = 1; kind <= 7; ++kind) {
            ui::Frame& panel = KindFrame(kind);
            const double room = FXObs_Label.Top() - panel.Top();
            if (room > 0 && panel.Height() > room) panel.SetHeight(room);
        }
        // The toolbar is the window's top bar: as wide as the window, also when it opens narrower
        // than designed.
        if (ScaleWidth() > 0 && Toolbar1.Width() != ScaleWidth()) Toolbar1.SetWidth(ScaleWidth());
        PlaceCapitais();
        FitTitle();
    });
}

void frmRisco::FitTitle()
{
    // The state and number are shortened only where they would meet the holder's name: the
    // holder's box is wide, but its name is drawn at its right end.
    if (titleDesignWidth_ == 0) titleDesignWidth_ = Descrit2.Width();
    constexpr double gap = 240;
    const double holder = Descrit1.Left() + Descrit1.Width() - Descrit1.CaptionWidth();
    const double width = std::max(titleDesignWidth_, holder - gap - Descrit2.Left());
    if (Descrit2.Width() != width) Descrit2.SetWidth(width);
}

} // namespace policies
