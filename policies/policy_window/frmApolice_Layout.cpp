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
    // The toolbar ends at the last button that shows whole, whichever buttons the tabs and rights
    // show; when some do not fit, the chevron at the frame's right end offers them.
    if (toolbar1Room_ <= 0) return;
    double room = toolbar1Room_;
    bool overflow = WholeButtonsWidth(Toolbar1, room) < room || !Toolbar1Overflow(room).empty();
    if (overflow) room = std::max(0.0, room - ToolbarMais.ButtonWidth());
    const double width = WholeButtonsWidth(Toolbar1, room);
    if (Toolbar1.Width() != width) Toolbar1.SetWidth(width);
    overflow = !Toolbar1Overflow(width).empty();
    if (overflow) {
        const double w = ToolbarMais.ButtonWidth();
        ToolbarMais.Move(Toolbar1.Left() + toolbar1Room_ - w, Toolbar1.Top(), w, Toolbar1.Height());
    }
    if (ToolbarMais.Visible() != overflow) ToolbarMais.SetVisible(overflow);
}

void frmApolice::PlaceTitleBand(bool compact)
{
    // One line: the client beside the title, on its middle, and the risk at the band's right end.
    const double top = compact ? Descrit2.Top() + (Descrit2.Height() - Descrit1.Height()) / 2 : 435;
    if (compact) {
        const double risk = FXRisco_Label1.Width() + 150 + FXRisco_Label2.Width();
        FXRisco_Label1.SetLeft(std::max(FXRisco_Label1.Left(), Frame6.Width() - 120 - risk));
    }
    const double left = compact ? Descrit2.Left() + Descrit2.Width() + 240 : 120;
    const double width = compact ? std::max(0.0, FXRisco_Label1.Left() - 240 - left) : 6000;
    Descrit1.Move(left, top, width, Descrit1.Height());
    FXRisco_Label1.SetTop(top);
    FXRisco_Label2.Move(FXRisco_Label1.Left() + FXRisco_Label1.Width() + 150, top, FXRisco_Label2.Width(),
                        FXRisco_Label2.Height());
}

std::vector<ui::ToolbarButton*> frmApolice::Toolbar1Overflow(double width)
{
    std::vector<ui::ToolbarButton*> past;
    for (int i = 1; i <= Toolbar1.Buttons().Count(); ++i) {
        ui::ToolbarButton& b = Toolbar1.Buttons()(i);
        if (b.Visible() && b.Style() != ui::tbrSeparator && b.Left() + b.Width() > width) past.push_back(&b);
    }
    return past;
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
            // A short window keeps its bars: the main toolbar shows its captions beside the
            // pictures and the title band takes one line.
            const bool compact = layout::ShortWindow(Height());
            const int alignment = compact ? ui::tbrTextAlignRight : ui::tbrTextAlignBottom;
            if (Toolbar1.TextAlignment() != alignment) Toolbar1.SetTextAlignment(alignment);
            if (ToolbarMais.TextAlignment() != alignment) ToolbarMais.SetTextAlignment(alignment);
            const layout::Compact bars{Toolbar1.ButtonHeight() + 120, CompactTitleBand};
            for (const auto& [name, box] : layout::PolicyWindowLayout(layoutDesign_, Width(), Height(), bars)) {
                int column = 0;
                ui::Control* c = LayoutControl(name, column);
                if (!c) continue;
                if (column != 0) {
                    auto& header = static_cast<ui::ListView*>(c)->ColumnHeaders()(column);
                    if (header.Width() != box.width) header.SetWidth(box.width);
                } else if (c == &FXRisco_Label1) {
                    // The risk caption sizes itself to its text; the link beside it follows its end.
                    FXRisco_Label1.Move(box.left, box.top, FXRisco_Label1.Width(), FXRisco_Label1.Height());
                } else if (c == &Toolbar1) {
                    toolbar1Room_ = box.width;
                    if (c->Left() != box.left || c->Top() != box.top || c->Height() != box.height)
                        c->Move(box.left, box.top, c->Width(), box.height);
                } else if (c->Left() != box.left || c->Top() != box.top || c->Width() != box.width ||
                           c->Height() != box.height) {
                    c->Move(box.left, box.top, box.width, box.height);
                }
            }
            FitToolbar1();
            PlaceTitleBand(compact);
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
