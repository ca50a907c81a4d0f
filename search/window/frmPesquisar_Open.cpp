// The two layouts of the search window: the criteria panel above the list, or the list alone
// under the title area.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "search/engine/ListingTotals.h"
#include "search/window/frmPesquisar_Menus.h"

#include "platform/ui/Prompts.h"
#include "search/component/Trap.h"

#include <initializer_list>

namespace search {

namespace {
constexpr const char* FormName = "frmPesquisar";
} // namespace

void frmPesquisar::FillCriterionCombos(bool afresh)
{
    const struct
    {
        ui::ComboBox& combo;
        std::initializer_list<const char*> items;
    } combos[] = {{Combo2, {"Igual", "Diferente"}},
                  {Combo3, {"e", "ou"}},
                  {Combo4, {"Qualquer Parte", "Parte Inicial", "Parte Final", "Inteiro"}}};
    for (const auto& c : combos) {
        if (c.combo.ListCount() > 0) {
            if (!afresh) continue;
            c.combo.Clear();
        }
        for (const char* item : c.items)
            c.combo.AddItem(item);
    }
}

bool frmPesquisar::ListagemExpandida()
{
    return ListView1.Top() == ImageCurrent_Item.Top() + ListView1_FrameHeader.Height();
}

void frmPesquisar::ExpandirAoPedido()
{
    if (PViewType != 0 && !ListagemExpandida()) ExpandirListagem(true);
}

void frmPesquisar::StartAfresh()
{
    Trap(FormName, "StartAfresh", [&] {
        if (ListagemExpandida()) ExpandirListagem(false);
        // Totals still being summed belong to the previous search.
        if (Totals) Totals->Discard();
        if (Tlista) Tlista->Clear();
        ListView1.ColumnHeaders().Clear();
        ListView1.SetToolTipText("");
        ListView1_ClearHeaders();
        FlatScrollBar1.SetVisible(false);
        List2.Clear();
        for (int n = 1; n <= 3; ++n) {
            DSumField(n).clear();
            DSumFormat(n).clear();
            DSumTotal(n) = core::Variant();
            DSum(n).SetText("");
            DSumLabel(n).SetTag("");
            DSumLabel(n).SetCaption("");
            DSumLabel(n).SetVisible(false);
            DSumSeparator(n).SetVisible(false);
        }
        Command3.SetEnabled(false);
        Command8.SetEnabled(false);
        FXRefrescar.SetEnabled(false);
        FXLimpar.SetEnabled(false);
        if (Menus) {
            Menus->mnLimpar.SetEnabled(false);
            Menus->mnRefrescar.SetEnabled(false);
        }
        FXLimpar2_Fundo.SetVisible(false);
        FXLimpar2_Over.SetVisible(false);
        FXLimpar2_Click.SetVisible(false);
        FXLimpar2.SetVisible(false);
    });
}

void frmPesquisar::ExpandirListagem(bool /*Expand*/)
{
    Trap(FormName, "ExpandirListagem", [&] {
        // Decided by where the list stands, whatever the caller asks.
        const bool expanded = ListagemExpandida();
        ui::Control* const panel[] = {&List2,           &List2_Top,          &List2_Bottom, &List2_Left,
                                      &List2_Right,     &Parametros,         &ImageTopBar,  &ImageCurrent_Item,
                                      &FXCurrent_Label, &ImageCentralDivider};
        if (expanded) {
            ListView1_FrameHeader.SetTop(ImageCentralDivider.Top() + ImageCentralDivider.Height());
            ListView1.SetTop(ListView1_FrameHeader.Top() + ListView1_FrameHeader.Height());
            ListView1.SetHeight(Height() - ListView1.Top() - ImageBottom.Height() - ListView1_FrameHeader.Height());
            for (ui::Control* control : panel)
                control->SetVisible(true);
            if (Visible() && FrameTexto.Visible()) Text1.SetFocus();
            TParametros();
        } else {
            ListView1.SetTop(ImageCurrent_Item.Top() + ListView1_FrameHeader.Height());
            ListView1_FrameHeader.SetTop(ImageCurrent_Item.Top());
            ListView1.SetHeight(Height() - ListView1.Top() - ImageBottom.Height());
            for (ui::Control* control : panel)
                control->SetVisible(false);
            if (Visible()) ListView1.SetFocus();
        }
        ui::DoEvents();
        ui::DoEvents();
        // The sort arrow back in its place inside the strip.
        ListView1_Sorted.SetTop(150);
    });
}

} // namespace search
