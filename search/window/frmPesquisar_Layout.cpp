// The search window's layout pass: the size limits, the skin and the lists anchored to the window's
// edges, and the rounded outline.
#include "search/window/frmPesquisar.h"

#include <algorithm>

#include "platform/core/Conversions.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "search/component/Trap.h"
#include "search/window/modGeneral_Module_Window.h"

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";
// The title's width as designed, which a wide window keeps.
constexpr double TitleWidth = 8000;

// Whole twips, halves to the even number.
long Whole(double twips) { return core::CLng(core::Variant(twips)); }

// Changes one member of a shown control out of sight, so the intermediate state is never drawn.
template <class Set> void Change(ui::Control& control, double delta, Set set)
{
    if (delta != 0 && control.Visible()) {
        control.SetVisible(false);
        set();
        control.SetVisible(true);
    } else {
        set();
    }
}

} // namespace

std::vector<frmPesquisar::Anchor> frmPesquisar::AnchorTable()
{
    std::vector<Anchor> table;
    auto rule = [&](Anchoring anchoring, std::initializer_list<ui::Control*> controls) {
        for (ui::Control* control : controls)
            table.push_back(Anchor{anchoring, control});
    };
    // Stay at the right edge.
    rule(Anchoring::MoveRight, {&ButtonClose,         &ButtonMax,        &ButtonMin,        &Image_Minimize_Over,
                                &Image_Maximize_Over, &Image_Close_Over, &ImageTopRight,    &ImageRight,
                                &ImageBottomRight,    &BorderTopRight,   &BorderRight,      &BorderBottomRight,
                                &List2_Right,         &DSUM1_Label,      &DSUM1_Separator,  &DSUM2_Label,
                                &DSUM2_Separator,     &DSUM3_Label,      &DSUM3_Separator,  &FXLimpar,
                                &FXLimpar_Icon,       &FXRefrescar,      &FXRefrescar_Icon, &FXOpcoes,
                                &FXOpcoes_Icon,       &FXSair,           &FXSair_Icon,      &Image_Separator1,
                                &Image_Separator2,    &Image_Separator3});
    // Stay at the bottom.
    rule(Anchoring::MoveDown,
         {&ImageBottomLeft, &ImageBottomRight, &ImageBottom, &BorderBottom, &BorderBottomLeft, &BorderBottomRight,
          &DSUM1_Label, &DSUM1_Separator, &DSUM2_Label, &DSUM2_Separator, &DSUM3_Label, &DSUM3_Separator});
    // Stretch across.
    rule(Anchoring::GrowWidth,
         {&ButtonTop, &ImageTop, &ImageTopBar, &ImageBottom, &BorderTop, &BorderBottom, &ListView1_FrameHeader,
          &ListView1_Bar_Fundo, &List2, &List2_Top, &List2_Bottom, &ListView1});
    // Stretch down.
    rule(Anchoring::GrowHeight, {&ImageLeft, &ImageRight, &BorderLeft, &BorderRight, &ListView1});
    return table;
}

void frmPesquisar::AnchorAll()
{
    for (const Anchor& anchor : AnchorTable()) {
        const bool grows = anchor.rule == Anchoring::GrowWidth || anchor.rule == Anchoring::GrowHeight;
        long Order = grows ? 1 : 2, Taxa = 1, W_Size = 0, H_Size = 0;
        switch (anchor.rule) {
        case Anchoring::MoveRight:
            Rpl_Move_Along(*anchor.control, Order, Taxa, W_Size, H_Size);
            break;
        case Anchoring::MoveDown:
            Rpl_Move_Bottom(*anchor.control, Order, Taxa, W_Size, H_Size);
            break;
        case Anchoring::GrowWidth:
            Rpl_Expand_Along(*anchor.control, Order, Taxa, W_Size, H_Size);
            break;
        case Anchoring::GrowHeight:
            Rpl_Expand_Bottom(*anchor.control, Order, Taxa, W_Size, H_Size);
            break;
        }
    }
}

void frmPesquisar::Rpl_Expand_Along(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size)
{
    Anchored("Rpl_Expand_Along", Order, Taxa, [&] {
        const long d = AnchorStep(true, Taxa, W_Size, H_Size);
        Change(Ctrl, d, [&] { Ctrl.SetWidth(Ctrl.Width() + d); });
        if (Order != 1) Change(Ctrl, d, [&] { Ctrl.SetLeft(Ctrl.Left() + double(d) * (Order - 1)); });
    });
}

void frmPesquisar::Rpl_Expand_Bottom(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size)
{
    Anchored("Rpl_Expand_Bottom", Order, Taxa, [&] {
        const long d = AnchorStep(false, Taxa, W_Size, H_Size);
        Change(Ctrl, d, [&] { Ctrl.SetHeight(Ctrl.Height() + d); });
        if (Order != 1) Change(Ctrl, d, [&] { Ctrl.SetTop(Ctrl.Top() + double(d) * (Order - 1)); });
    });
}

void frmPesquisar::Rpl_Move_Along(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size)
{
    Anchored("Rpl_Move_Along", Order, Taxa, [&] {
        const long d = AnchorStep(true, Taxa, W_Size, H_Size);
        if (Order == 1) return;
        Change(Ctrl, d, [&] { Ctrl.SetLeft(Ctrl.Left() + double(d) * (Order - 1)); });
    });
}

void frmPesquisar::Rpl_Move_Bottom(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size)
{
    Anchored("Rpl_Move_Bottom", Order, Taxa, [&] {
        const long d = AnchorStep(false, Taxa, W_Size, H_Size);
        if (Order == 1) return;
        Change(Ctrl, d, [&] { Ctrl.SetTop(Ctrl.Top() + double(d) * (Order - 1)); });
    });
}

long frmPesquisar::AnchorStep(bool along, long& Taxa, long W_Size, long H_Size)
{
    if (Taxa == 0) Taxa = 1;
    if (W_Size != 0 || H_Size != 0) return Whole(double(along ? W_Size : H_Size) / double(Taxa));
    const double change = along ? Width() - LastWidth : Height() - LastHeight;
    return Whole(change / double(Taxa));
}

void frmPesquisar::Anchored(const char* procedure, long& Order, long& Taxa, const std::function<void()>& body)
{
    if (Order == 0) Order = 1;
    try {
        body();
    } catch (...) {
        const auto e = modErrors::CurrentError();
        if (e.number != 0 && e.number != 3709 && !e.description.empty())
            modErrors::ReportBareError(ComponentTexts, FormName, procedure, e.number, e.description);
    }
    Order = 0;
    Taxa = 0;
}

void frmPesquisar::Form_Resize()
{
    Trap(FormName, "Form_Resize", [&] {
        // 1.
        if (WindowState() == ui::vbMinimized || !Visible()) return;
        // 2. Each change lays the window out at once, nested; this pass then finds nothing to move.
        if (Width() < 6500) SetWidth(ui::Screen.Width());
        if (Height() < 5500) SetHeight(ui::Screen.Height());
        // 3.
        const long dW = Whole(Width() - LastWidth);
        AnchorAll();
        // 4. The underlines have no left: both their ends follow.
        for (ui::Line* line : {&FXLimpar_Over, &FXRefrescar_Over, &FXOpcoes_Over, &FXSair_Over}) {
            line->SetX1(line->X1() + dW);
            line->SetX2(line->X2() + dW);
        }
        // The title ends before the toolbar: a long one is cut with an ellipsis and shows whole as
        // its tooltip, so that it covers none of the toolbar's commands on a narrow window.
        const double title = std::max(0.0, std::min(TitleWidth, FXSair_Icon.Left() - 120 - FXSoftware_Nome.Left()));
        if (FXSoftware_Nome.Width() != title) FXSoftware_Nome.SetWidth(title);
        // 5. The controls follow the size they were just anchored to; a clamp below lays them out
        // again, nested, from that size, so they follow the final size exactly once.
        if (WindowState() != ui::vbMaximized) {
            LastWidth = Whole(Width());
            LastHeight = Whole(Height());
            const ui::Rect screen{0, 0, ui::Screen.Width(), ui::Screen.Height()};
            if (Width() > screen.width) SetWidth(screen.width);
            if (Height() > screen.height) SetHeight(screen.height);
            if (Top() < 50 || Top() > screen.height) SetTop(0);
            if (Left() < 50 || Left() > screen.width) SetLeft(0);
        }
        // 6.
        ScrollBar_Set(ListView1, FlatScrollBar1);
        // 7.
        LastWidth = Whole(Width());
        LastHeight = Whole(Height());
        // 8.
        ui::DoEvents();
        // 9.
        long w = Whole(Width() / ui::Screen.TwipsPerPixelX());
        long h = Whole((Height() + 15) / ui::Screen.TwipsPerPixelY());
        SetWindowRgn(modGeneral_Module::GetRoundRegion(w, h), true);
    });
}

} // namespace search
