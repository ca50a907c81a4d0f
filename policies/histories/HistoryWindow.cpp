#include "policies/histories/HistoryWindow.h"

#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/logic/Layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using core::Variant;

namespace policies {

namespace {

// Border of the list: 30 twips beyond it on every side.
constexpr double FrameMargin = 30;

ui::Rect FrameOf(const ui::Rect& list)
{
    return ui::Rect{list.left - FrameMargin, list.top - FrameMargin, list.width + 2 * FrameMargin,
                    list.height + 2 * FrameMargin};
}

void Place(ui::Control& c, const ui::Rect& r) { c.Move(r.left, r.top, r.width, r.height); }

long Whole(double twips) { return static_cast<long>(std::nearbyint(twips)); }

} // namespace

HistoryWindow::HistoryWindow(std::string name, std::string caption, const HistoryDesign& design)
    : ui::Form(std::move(name), std::move(caption), ui::Rect{0, 0, design.width, design.height}), design_(design)
{
    SetBorderStyle(ui::vbSizable);
    Place(ListView1_Frame, FrameOf(design.list));
    ListView1_Frame.SetLocked(true);
    ListView1_Frame.SetTabStop(false);
    Place(ListView1, design.list);
    Place(CmdFechar, design.button);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    CmdFechar.Click = [this] { ui::Unload(*this); };
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void HistoryWindow::Form_Load()
{
    // Modeless and held by no one else: the window keeps itself until it is closed.
    self_ = weak_from_this().lock();
    // The designed list reaches below the window's inside by the height of the title bar: it ends
    // where its border keeps the list's margin to the window's bottom edge instead.
    const double over = design_.list.top + design_.list.height + FrameMargin + design_.list.left - ScaleHeight();
    if (over > 0 && ScaleHeight() > 0 && design_.list.height > over) {
        design_.list.height -= over;
        Place(ListView1, design_.list);
        Place(ListView1_Frame, FrameOf(design_.list));
    }
    LastWidth = Whole(Width());
    LastHeight = Whole(Height());
    FillList();
}

void HistoryWindow::Form_Resize()
{
    if (WindowState() == ui::vbMinimized || LastWidth == 0) return;
    // No smaller than the margins around the list: its width and height never go below zero.
    if (WindowState() == ui::vbNormal) {
        const double minWidth = design_.width - design_.list.width;
        const double minHeight = design_.height - design_.list.height;
        if (Width() < minWidth || Height() < minHeight) {
            Move(Left(), Top(), std::max(Width(), minWidth), std::max(Height(), minHeight));
            return;
        }
    }
    // Every layout is measured from the design: the anchored controls start from their designed
    // places, so the same size always gives the same places.
    Place(ListView1, design_.list);
    Place(ListView1_Frame, FrameOf(design_.list));
    Place(CmdFechar, design_.button);
    Rpl_Expand_Along(ListView1, 1, 1, 0, 0);
    Rpl_Expand_Bottom(ListView1, 1, 1, 0, 0);
    // The border follows the list it surrounds.
    Rpl_Expand_Along(ListView1_Frame, 1, 1, 0, 0);
    Rpl_Expand_Bottom(ListView1_Frame, 1, 1, 0, 0);
    Rpl_Move_Along(CmdFechar, 2, 1, 0, 0);
}

void HistoryWindow::Form_Unload(int&)
{
    // Kept through its own unload: letting go of itself ends it.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    Frm.reset();
}

void HistoryWindow::Anchoring(const char* procedure, ui::Control& ctrl, bool along, bool expand, long order,
                              double taxa, long wSize, long hSize)
{
    Trap(
        Name(), procedure, false,
        [&] {
            if (taxa == 0) taxa = 1;
            double change = along ? wSize : hSize;
            if (wSize == 0 && hSize == 0) change = along ? Width() - LastWidth : Height() - LastHeight;
            layout::Box box{ctrl.Left(), ctrl.Top(), ctrl.Width(), ctrl.Height()};
            // The share is rounded before it is multiplied by the order.
            layout::Anchor(box, along ? layout::Axis::Width : layout::Axis::Height,
                           expand ? layout::Kind::Expand : layout::Kind::Move, order, 1, change / taxa);
            if (box.left != ctrl.Left() || box.top != ctrl.Top() || box.width != ctrl.Width() ||
                box.height != ctrl.Height())
                ctrl.Move(box.left, box.top, box.width, box.height);
            return true;
        },
        [this] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void HistoryWindow::Rpl_Expand_Along(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size)
{
    Anchoring("Rpl_Expand_Along", Ctrl, true, true, Order, Taxa, W_Size, H_Size);
}

void HistoryWindow::Rpl_Expand_Bottom(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size)
{
    Anchoring("Rpl_Expand_Bottom", Ctrl, false, true, Order, Taxa, W_Size, H_Size);
}

void HistoryWindow::Rpl_Move_Along(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size)
{
    Anchoring("Rpl_Move_Along", Ctrl, true, false, Order, Taxa, W_Size, H_Size);
}

void HistoryWindow::Rpl_Move_Bottom(ui::Control& Ctrl, long Order, double Taxa, long W_Size, long H_Size)
{
    Anchoring("Rpl_Move_Bottom", Ctrl, false, false, Order, Taxa, W_Size, H_Size);
}

long HistoryWindow::RowId(const ui::ListItem* row)
{
    if (!row) return 0;
    const std::string& key = row->Key();
    if (key.size() < 2 || key.size() > 10 || key[0] != '#') return 0;
    if (!std::all_of(key.begin() + 1, key.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    return std::stol(key.substr(1));
}

void HistoryWindow::SwitchPolicyWindow(const std::string& sql, bool openReceipt)
{
    Trap(Name(), "ListView1_DblClick", [&] {
        SetMousePointer(ui::vbHourglass);
        struct Pointer
        {
            ui::Form& form;
            ~Pointer() { form.SetMousePointer(ui::vbDefault); }
        } pointer{*this};
        const auto id = [](const Variant& v) { return v.IsNull() || v.IsEmpty() ? 0L : core::CLng(v); };
        long contacto = 0, apolice = 0, recibo = 0;
        {
            db::Recordset rs(Data.SqlServer(), sql);
            if (rs.EOF()) return;
            contacto = id(rs["contacto_id"].Value());
            apolice = id(rs["apolice_id"].Value());
            if (openReceipt) recibo = id(rs["recibo_id"].Value());
        }
        auto frm = Frm.lock();
        if (!frm || !frm->IsLoaded()) return;
        // What the window holds unsaved is asked about first, as before any reload on another term.
        if (!frm->SettleBeforeReload()) return;
        if (!frm->ApoliceEncontrada()) return;
        const Variant mainClass = frm->MainClass;
        const Variant callbackClass = frm->CallbackClass;
        const std::string user = frm->Username;
        frm->Working = false;
        frm->IsNew = false;
        frm->OpenWithCliente = false;
        frm->Username = user;
        frm->Contacto_ID = contacto;
        frm->Apolice_ID = apolice;
        frm->OpenInRecibo = recibo;
        frm->Inactivos = false;
        frm->Force_Activate = true;
        frm->Fill();
        frm->MainClass = mainClass;
        frm->CallbackClass = callbackClass;
        SetMousePointer(ui::vbDefault);
        Hide();
        frm->SetFocus();
        frm->ZOrder(0);
        ui::Unload(*this);
    });
}

void HistoryWindow::OpenRowAndWait(const char* procedure, const std::shared_ptr<ui::Form>& child,
                                   const std::string& key, bool bareReport)
{
    const auto open = [&] {
        try {
            // Owned by this window, which waits disabled: it stays in front of it, and a click on
            // this window hands the activation on to it.
            child->Show(ui::vbModeless, this);
            SetEnabled(false);
            // Until it is closed: an amendment window hides itself while its e-mail goes out.
            ui::WaitWhile([&] { return child->IsLoaded(); });
            SetEnabled(true);
            SetFocus();
            if (child->IsLoaded()) ui::Unload(*child);
            ListView1.SetFocus();
            ui::DoEvents();
            FillList();
            // The same row by its key: the order may have put another one at its old place.
            if (ListView1.ListItems().Exists(key)) {
                ui::ListItem& row = ListView1.ListItems()(key);
                row.SetSelected(true);
                row.EnsureVisible();
            }
        } catch (...) {
            SetEnabled(true);
            throw;
        }
        return true;
    };
    if (bareReport)
        Trap.Bare(Name(), procedure, false, open);
    else
        Trap(Name(), procedure, false, open);
}

} // namespace policies
