// Keeps the window's controls anchored as it is resized: the places come from the layout of the
// designed places for the window's current size, so a size always gives the same places.
#include "policies/policy_window/frmApolice.h"

#include "policies/host/Trap.h"

#include <algorithm>
#include <cmath>

namespace policies {

namespace {

// "Label(6)" names element 6 of the label array; "ListView1.Column(2)" a list's column.
struct Target
{
    std::string control;
    int index = -1;
    int column = 0;
};

Target Parse(const std::string& name)
{
    Target t;
    std::string rest = name;
    if (const auto dot = rest.find(".Column("); dot != std::string::npos) {
        t.column = std::stoi(rest.substr(dot + 8));
        rest = rest.substr(0, dot);
    }
    if (const auto open = rest.find('('); open != std::string::npos) {
        t.index = std::stoi(rest.substr(open + 1));
        rest = rest.substr(0, open);
    }
    t.control = rest;
    return t;
}

// The width up to the end of the last visible button that fits whole in the given width.
double WholeButtonsWidth(ui::Toolbar& bar, double width)
{
    double end = 0;
    bool cut = false;
    for (int i = 1; i <= bar.Buttons().Count(); ++i) {
        const ui::ToolbarButton& b = bar.Buttons()(i);
        if (!b.Visible() || b.Style() == ui::tbrSeparator) continue;
        const double right = b.Left() + b.Width();
        if (right <= width)
            end = std::max(end, right);
        else
            cut = true;
    }
    return cut && end > 0 ? end : width;
}

} // namespace

void frmApolice::FitToolbar1()
{
    // A button the toolbar's room would cut in two is left out of sight with the buttons after it:
    // the toolbar ends at the last button that shows whole, whichever buttons the tabs show.
    if (toolbar1Room_ <= 0) return;
    const double width = WholeButtonsWidth(Toolbar1, toolbar1Room_);
    if (Toolbar1.Width() != width) Toolbar1.SetWidth(width);
}

ui::Control* frmApolice::LayoutControl(const std::string& name, int& column) const
{
    const Target t = Parse(name);
    column = t.column;
    return FindControl(t.control, t.index);
}

void frmApolice::CaptureLayoutDesign()
{
    // The sales person and the executive stand on the insurer's row, above the premium and payment
    // boxes, which the layout sizes down to the product's row.
    if (Label.Exists(6) && Label.Exists(11) && Label.Exists(12)) {
        Label(11).SetTop(Label(6).Top());
        Label(12).SetTop(Label(6).Top());
    }
    FXComercial_id.SetTop(FXSeguradora_ID.Top());
    FXExecutivo_Id.SetTop(FXSeguradora_ID.Top());
    for (const auto& name : layout::Names()) {
        int column = 0;
        ui::Control* c = LayoutControl(name, column);
        if (!c) continue;
        if (column != 0) {
            auto* list = dynamic_cast<ui::ListView*>(c);
            if (!list || column > list->ColumnHeaders().Count()) continue;
            layoutDesign_[name] = layout::Box{0, 0, list->ColumnHeaders()(column).Width(), 0};
        } else {
            layoutDesign_[name] = layout::Box{c->Left(), c->Top(), c->Width(), c->Height()};
        }
    }
}

void frmApolice::Form_Resize()
{
    if (WindowState() == ui::vbMinimized) return;
    Trap(
        "frmApolice", "Form_Resize", false,
        [&] {
            if (layoutDesign_.empty()) CaptureLayoutDesign();
            const bool hidden = layout::ToolbarHidden(Height());
            Frame14.SetVisible(!hidden);
            Frame14.SetTag(hidden ? "HIDEN" : "");
            for (const auto& [name, box] : layout::PolicyWindowLayout(layoutDesign_, Width(), Height())) {
                int column = 0;
                ui::Control* c = LayoutControl(name, column);
                if (!c) continue;
                if (column != 0) {
                    auto& header = static_cast<ui::ListView*>(c)->ColumnHeaders()(column);
                    if (header.Width() != box.width) header.SetWidth(box.width);
                } else if (c == &FXRisco_Label1) {
                    // The risk caption sizes itself to its text; the link beside it follows its end.
                    FXRisco_Label1.Move(box.left, box.top, FXRisco_Label1.Width(), FXRisco_Label1.Height());
                    FXRisco_Label2.SetLeft(FXRisco_Label1.Left() + FXRisco_Label1.Width() + 150);
                } else if (c == &Toolbar1) {
                    toolbar1Room_ = box.width;
                    if (c->Left() != box.left || c->Top() != box.top || c->Height() != box.height)
                        c->Move(box.left, box.top, c->Width(), box.height);
                    FitToolbar1();
                } else if (c->Left() != box.left || c->Top() != box.top || c->Width() != box.width ||
                           c->Height() != box.height) {
                    c->Move(box.left, box.top, box.width, box.height);
                }
            }
            if (Visible()) {
                Timer3.SetEnabled(false);
                Timer3.SetEnabled(true);
                Timer3.SetInterval(500);
            }
            // LastWidth and LastHeight keep the designed size: every layout is measured from it.
            return true;
        },
        [this] { return ErrorText(); });
}

} // namespace policies
