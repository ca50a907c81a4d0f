// The column header the window draws over its list: captions that sort, bars that size their
// columns, the sort arrow, the flat scroll bar that moves list and header together, and the list's
// own focus, key, mouse and label-edit events.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/core/Errors.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SystemMetrics.h"
#include "search/component/Trap.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Window.h"

#include <algorithm>
#include <cmath>

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";
constexpr double TwipsPerPixel = 15;

// A twip value to a whole number, an exact half to the even neighbour.
long RoundEven(double value) { return static_cast<long>(std::nearbyint(value)); }

// A value the flat scroll bar takes: 16 bits, or error 6 before anything is changed.
int Int16(int value)
{
    if (value < -32768 || value > 32767) core::Raise(6, "Overflow");
    return value;
}

// A width never goes below zero, whatever a narrow column asks of it.
double NonNegative(double twips) { return std::max(0.0, twips); }

ui::Picture HeaderPicture(const char* name)
{
    try {
        return ui::LoadPicture(modGeneral_Module::MediaFile(modGeneral_Module::ComponentFolder(), name));
    } catch (const core::RuntimeError&) {
        // Without its picture the part is transparent and still works.
        return {};
    }
}

// A bar or a handle centred on the column's right edge.
void PlaceOnEdge(ui::Control& part, double W, long B, long origin)
{
    part.SetLeft(W + B + origin - RoundEven(part.Width() / 2));
}

} // namespace

void frmPesquisar::Header_Wire()
{
    // The design elements of the header's arrays, inside its frame.
    ui::Label& caption = ListView1_Texto.Create(0, ListView1_FrameHeader, ui::Rect{60, 60, 675, 225}, "Texto descrit");
    caption.SetBackStyle(0);
    caption.SetForeColor(ui::vbWindowText);
    // A caption wider than its column ends in "…" and shows whole as its tooltip.
    caption.SetEllipsis(true);
    caption.SetVisible(false);
    ui::Image& pressed = ListView1_Click.Create(0, ListView1_FrameHeader, ui::Rect{0, 0, 285, 315});
    pressed.SetStretch(true);
    pressed.SetPicture(HeaderPicture("header_click.png"));
    pressed.SetVisible(false);
    ui::Image& bar = ColumnBar.Create(0, ListView1_FrameHeader, ui::Rect{1770, 0, 75, 315});
    bar.SetPicture(HeaderPicture("header_bar.png"));
    ui::Image& handle = ColumnBar_Over.Create(0, ListView1_FrameHeader, ui::Rect{1965, 0, 75, 345});
    handle.SetMousePointer(ui::vbSizeWE);
    ListView1_Sorted.SetPicture(HeaderPicture("header_sorted.png"));
    ListView1_Sorted.SetVisible(false);

    ColumnBar_Over.Wire([this](ui::Image& e) {
        e.MouseDown = [this, &e](int b, int s, double x, double y) { ColumnBar_Over_MouseDown(e.Index(), b, s, x, y); };
        e.MouseMove = [this, &e](int b, int s, double x, double y) { ColumnBar_Over_MouseMove(e.Index(), b, s, x, y); };
        e.MouseUp = [this, &e](int b, int s, double x, double y) { ColumnBar_Over_MouseUp(e.Index(), b, s, x, y); };
    });
    ListView1_Texto.Wire([this](ui::Label& e) {
        e.MouseDown = [this, &e](int b, int s, double x, double y) { ListView1_Texto_MouseDown(e.Index(), b, s, x, y); };
        e.MouseMove = [this, &e](int b, int s, double x, double y) { ListView1_Texto_MouseMove(e.Index(), b, s, x, y); };
        e.MouseUp = [this, &e](int b, int s, double x, double y) { ListView1_Texto_MouseUp(e.Index(), b, s, x, y); };
    });

    // The drawn header offers everything the list's own would: that one stays hidden beneath it.
    ListView1.SetHideColumnHeaders(true);
    ListView1.ColumnClick = [this](ui::ColumnHeader& column) { ListView1_ColumnClick(column); };
    ListView1.GotFocus = [this] { ListView1_GotFocus(); };
    ListView1.LostFocus = [this] { ListView1_LostFocus(); };
    ListView1.KeyDown = [this](int& key, int shift) { ListView1_KeyDown(key, shift); };
    ListView1.KeyUp = [this](int& key, int shift) { ListView1_KeyUp(key, shift); };
    ListView1.MouseMove = [this](int b, int s, double x, double y) { ListView1_MouseMove(b, s, x, y); };
    ListView1.MouseUp = [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); };
    ListView1.BeforeLabelEdit = [this](int& cancel) { ListView1_BeforeLabelEdit(cancel); };
    // Every change of the bar's value runs the handler; it does nothing when the offset stays.
    FlatScrollBar1.Scroll = [this] { FlatScrollBar1_Scroll(); };
    FlatScrollBar1.Change = [this] { FlatScrollBar1_Scroll(); };
}

// ---- the list's own events ----

void frmPesquisar::ListView1_GotFocus()
{
    Trap(FormName, "ListView1_GotFocus", [&] { ListHasFocus = true; });
}

void frmPesquisar::ListView1_LostFocus()
{
    Trap(FormName, "ListView1_LostFocus", [&] { ListHasFocus = false; });
}

void frmPesquisar::ListView1_KeyDown(int& KeyCode, int Shift)
{
    // The window's own handler never sees a key the list holds: Enter on the list picks or opens
    // the selected row as the window's Enter does.
    if (KeyCode == 13) {
        ListHasFocus = true;
        Form_KeyDown(KeyCode, Shift);
        return;
    }
    KeyEvents(KeyCode, Shift);
}

void frmPesquisar::ListView1_KeyUp(int& /*KeyCode*/, int /*Shift*/) { CtrlDown = false; }

void frmPesquisar::ListView1_MouseMove(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/)
{
    std::string none;
    GroundZero(none);
}

void frmPesquisar::ListView1_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/)
{
    Trap(FormName, "ListView1_MouseUp", [&] {
        if (Button == ui::vbRightButton) PopupMenu(Menus->mnFicheiro);
    });
}

void frmPesquisar::ListView1_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "ListView1_BeforeLabelEdit", [&] { Cancel = -1; });
}

// ---- building and clearing the header ----

void frmPesquisar::ListView1_FillHeaders()
{
    Trap(FormName, "ListView1_FillHeaders", [&] {
        // A listing run inside another (the list's relisting) built already: start from a clear strip.
        if (ListView1_Over.UBound() > 0 || ColumnBar_Over.UBound() > 0)
            ListView1_ClearHeaders();
        // 1.
        for (ui::Label* e : ListView1_Texto.Elements())
            e->SetVisible(false);
        for (auto* array : {&ColumnBar, &ColumnBar_Over})
            for (ui::Image* e : array->Elements())
                e->SetVisible(false);
        // 2.
        long B = 0;
        const int n = ListView1.ColumnHeaders().Count();
        for (int c = 1; c <= n; ++c) {
            ui::ColumnHeader& column = ListView1.ColumnHeaders()(c);
            const double W = column.Width();
            const int k = c - 1;
            if (c == 1) {
                PlaceOnEdge(ColumnBar(0), W, B, HeaderOrigin);
                ColumnBar(0).SetVisible(true);
                PlaceOnEdge(ColumnBar_Over(0), W, B, HeaderOrigin);
                ColumnBar_Over(0).SetVisible(true);
                ui::Label& caption = ListView1_Texto(0);
                caption.SetWidth(NonNegative(W - 105));
                caption.SetAlignment(column.Alignment());
                caption.SetCaption(column.Text());
                caption.SetVisible(true);
                ListView1_Over(0).SetWidth(NonNegative(W - 15));
                ListView1_Click(0).SetWidth(NonNegative(W - 15));
            } else {
                for (auto* array : {&ListView1_Over, &ListView1_Click}) {
                    ui::Image& picture = array->Load(k);
                    picture.Move(B + HeaderOrigin + 15, picture.Top(), NonNegative(W - 30), picture.Height());
                    picture.SetVisible(false);
                    picture.ZOrder(0);
                }
                PlaceOnEdge(ColumnBar.Load(k), W, B, HeaderOrigin);
                ui::Label& caption = ListView1_Texto.Exists(k) ? ListView1_Texto(k) : ListView1_Texto.Load(k);
                caption.Move(B + HeaderOrigin + 45, caption.Top(), NonNegative(W - 105), caption.Height());
                caption.SetAlignment(column.Alignment());
                caption.SetCaption(column.Text());
                caption.ZOrder(0);
                ui::Image& handle = ColumnBar_Over.Load(k);
                PlaceOnEdge(handle, W, B, HeaderOrigin);
                handle.ZOrder(0);
            }
            B = RoundEven(B + W);
        }
        // 3.
        for (ui::Label* e : ListView1_Texto.Elements())
            e->SetVisible(true);
        for (auto* array : {&ColumnBar, &ColumnBar_Over})
            for (ui::Image* e : array->Elements())
                e->SetVisible(true);
        // 4.
        ui::DoEvents();
        ListView1_Bar_Fundo.ZOrder(1);
        ListView1_Sorted.ZOrder(0);
        AlignHeaderWithList();
    });
}

void frmPesquisar::ListView1_ClearHeaders()
{
    Trap(FormName, "ListView1_ClearHeaders", [&] {
        ListView1_Sorted.SetVisible(false);
        for (int i = ListView1_Texto.UBound(); i >= 1; --i) {
            if (!ListView1_Texto.Exists(i)) continue;
            if (i == captionInEvent_)
                ListView1_Texto(i).SetVisible(false);
            else
                ListView1_Texto.Unload(i);
        }
        ListView1_Texto(0).SetVisible(false);
        for (auto* array : {&ListView1_Over, &ListView1_Click, &ColumnBar, &ColumnBar_Over}) {
            const int last = array->UBound();
            for (int i = 1; i <= last; ++i)
                if (array->Exists(i)) array->Unload(i);
            (*array)(0).SetVisible(false);
        }
    });
}

// The strip is laid out unscrolled; this moves it to where the list actually stands.
void frmPesquisar::AlignHeaderWithList()
{
    ListView1_Texto(0).SetLeft(60);
    ListView1_Over(0).SetLeft(0);
    ListView1_Click(0).SetLeft(0);
    const long offset = RoundEven(ListView1.HScrollInfo().pos * TwipsPerPixel);
    MoveHeader(offset, 0);
    HeaderScrollOffset = offset;
}

// ---- sorting ----

void frmPesquisar::ListView1_SetColumnOrder(std::int16_t Index)
{
    SortedColumn = Index;
    ui::Label& caption = ListView1_Texto(Index);
    const double left = caption.Alignment() == ui::lvwColumnRight ? caption.Left() + 200
                                                                   : caption.Left() + caption.Width() - 200;
    if (ListView1_Sorted.Left() != left) ListView1_Sorted.SetLeft(left);
    if (!ListView1_Sorted.Visible()) ListView1_Sorted.SetVisible(true);
}

void frmPesquisar::SortByHeader(long entry)
{
    try {
        SetMousePointer(ui::vbHourglass);
        const std::string field = Tlista->GetField_Headers(entry);
        Listar(true, 0, field);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        throw;
    }
}

void frmPesquisar::ListView1_Texto_MouseDown(int Index, int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/)
{
    Trap(FormName, "ListView1_Texto_MouseDown", [&] {
        if (!ListView1_Click(Index).Visible()) ListView1_Click(Index).SetVisible(true);
    });
}

void frmPesquisar::ListView1_Texto_MouseMove(int Index, int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/)
{
    Trap(FormName, "ListView1_Texto_MouseMove", [&] {
        std::string name = "ListView1_Over_" + std::to_string(Index);
        GroundZero(name);
    });
}

void frmPesquisar::ListView1_Texto_MouseUp(int Index, int Button, int /*Shift*/, double /*X*/, double /*Y*/)
{
    Trap(FormName, "ListView1_Texto_MouseUp", [&] {
        if (ListView1_Click(Index).Visible()) ListView1_Click(Index).SetVisible(false);
        if (Button == ui::vbRightButton) {
            PopupMenu(Menus->mnColunas);
            return;
        }
        captionInEvent_ = Index;
        try {
            SortByHeader(Index);
            ListView1_SetColumnOrder(static_cast<std::int16_t>(Index));
        } catch (...) {
            captionInEvent_ = -1;
            SetMousePointer(ui::vbDefault);
            throw;
        }
        captionInEvent_ = -1;
        SetMousePointer(ui::vbDefault);
    });
}

void frmPesquisar::ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader)
{
    Trap(FormName, "ListView1_ColumnClick", [&] {
        SortByHeader(ColumnHeader.Index() - 1);
        SetMousePointer(ui::vbDefault);
    });
}

// ---- the column drag ----

void frmPesquisar::ColumnBar_Over_MouseDown(int Index, int /*Button*/, int /*Shift*/, double X, double /*Y*/)
{
    Trap(FormName, "ColumnBar_Over_MouseDown", [&] {
        // 1.
        DragX = RoundEven(X);
        // 2.
        long B = 0;
        const int n = ListView1.ColumnHeaders().Count();
        for (int c = 1; c <= n; ++c) {
            const double W = ListView1.ColumnHeaders()(c).Width();
            const int k = c - 1;
            ui::Image& bar = ColumnBar(k);
            ui::Label& caption = ListView1_Texto(k);
            ui::Image& handle = ColumnBar_Over(k);
            bar.SetVisible(false);
            caption.SetVisible(false);
            // The pressed handle stays shown: hiding it would end the pointer's capture, and the
            // drag would get no further moves.
            if (k != Index) handle.SetVisible(false);
            PlaceOnEdge(bar, W, B, HeaderOrigin);
            PlaceOnEdge(handle, W, B, HeaderOrigin);
            caption.SetWidth(NonNegative(W - 105));
            if (k >= 1) {
                caption.SetLeft(B + HeaderOrigin + 45);
                ListView1_Over(k).SetLeft(B + HeaderOrigin + 15);
                ListView1_Click(k).SetLeft(B + HeaderOrigin + 15);
            }
            ListView1_Over(k).SetWidth(NonNegative(W - 30));
            ListView1_Click(k).SetWidth(NonNegative(W - 30));
            bar.SetVisible(true);
            caption.SetVisible(true);
            handle.SetVisible(true);
            B = RoundEven(B + W);
        }
        AlignHeaderWithList();
        // 3.
        std::string none;
        GroundZero(none);
    });
}

void frmPesquisar::ColumnBar_Over_MouseMove(int Index, int Button, int /*Shift*/, double X, double /*Y*/)
{
    if (Button == 0) return;
    // A step that fails is skipped without a word; the next one goes on.
    try {
        const int n = ListView1.ColumnHeaders().Count();
        // 1.
        const double d = X - DragX;
        if (d != 0) {
            // 2. The first bar's limit is measured in the scrolled strip, as the bars are.
            const double N = ColumnBar(Index).Left() + d;
            const double limit =
                Index == 0 ? HeaderOrigin + 90 - HeaderScrollOffset : ColumnBar(Index - 1).Left() + 120;
            if (N >= limit) {
                // 3.
                for (int i = Index; i <= n - 1; ++i) {
                    ColumnBar(i).SetLeft(ColumnBar(i).Left() + d);
                    if (i < n - 1) {
                        ListView1_Texto(i + 1).SetLeft(ListView1_Texto(i + 1).Left() + d);
                        ListView1_Over(i + 1).SetLeft(ListView1_Over(i + 1).Left() + d);
                        ListView1_Click(i + 1).SetLeft(ListView1_Click(i + 1).Left() + d);
                    }
                    if (i == Index) {
                        ui::ColumnHeader& column = ListView1.ColumnHeaders()(Index + 1);
                        const double width = NonNegative(column.Width() + d);
                        column.SetWidth(width);
                        ListView1_Texto(Index).SetWidth(NonNegative(width - 105));
                        ListView1_Over(Index).SetWidth(NonNegative(width - 30));
                        ListView1_Click(Index).SetWidth(NonNegative(width - 30));
                    }
                }
            }
        }
        // 4.
        DragX = RoundEven(X);
        ListView1_SetColumnOrder(SortedColumn);
    } catch (const core::RuntimeError&) {
    }
}

void frmPesquisar::ColumnBar_Over_MouseUp(int Index, int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/)
{
    Trap(FormName, "ColumnBar_Over_MouseUp", [&] {
        const int n = ListView1.ColumnHeaders().Count();
        for (int i = Index; i <= n - 1; ++i)
            ColumnBar_Over(i).SetVisible(false);
        ui::DoEvents();
        for (int i = Index; i <= n - 1; ++i) {
            ColumnBar_Over(i).SetLeft(ColumnBar(i).Left());
            ColumnBar_Over(i).SetVisible(true);
        }
    });
}

// ---- the flat scroll bar ----

void frmPesquisar::ScrollBar_Set(ui::ListView& ListV, ui::FlatScrollBar& FScrollBar)
{
    Trap(FormName, "ScrollBar_Set", [&] {
        try {
            // 1.
            const ui::ListView::ScrollInfo info = ListV.HScrollInfo();
            // 2.
            if (info.page >= info.max) {
                FScrollBar.SetVisible(false);
                return;
            }
            // 3. A range beyond 16 bits fails before the bar changes.
            const int max = Int16(info.max), page = Int16(info.page), min = Int16(info.min);
            // The scroll handler reads the value as a share of the scrollable width: the list's
            // position is given in that share, so a fit while scrolled leaves the list where it is.
            const long span = ScrollBar_GetTrueWidth(ListV) - RoundEven(ListV.Width());
            int value = Int16(info.pos);
            if (span > 0 && max > min)
                value = static_cast<int>(std::clamp(RoundEven(info.pos * TwipsPerPixel * max / span), long{min}, long{max}));
            FScrollBar.SetMax(max);
            FScrollBar.SetLargeChange(page);
            FScrollBar.SetValue(value);
            FScrollBar.SetMin(min);
            // 4.
            FScrollBar.SetLeft(ListV.Left());
            FScrollBar.SetHeight(TwipsPerPixel * ui::GetSystemMetrics(ui::SM_CYHSCROLL));
            FScrollBar.SetWidth(NonNegative(ListV.Width() - TwipsPerPixel * ui::GetSystemMetrics(ui::SM_CXVSCROLL)));
            FScrollBar.SetTop(ListV.Top() + ListV.Height() - FScrollBar.Height());
            // In front of the list's own scroll bar, which it covers: a click there would scroll
            // the list alone.
            FScrollBar.ZOrder(0);
            FScrollBar.SetVisible(true);
        } catch (...) {
            SetMousePointer(ui::vbDefault);
            throw;
        }
    });
}

long frmPesquisar::ScrollBar_GetTrueWidth(ui::ListView& ListV)
{
    long width = 0;
    const bool done = Trap(FormName, "ScrollBar_GetTrueWidth", [&] {
        try {
            long sum = 0;
            for (int c = 1; c <= ListV.ColumnHeaders().Count(); ++c)
                sum += RoundEven(ListV.ColumnHeaders()(c).Width());
            width = sum + 270;
        } catch (...) {
            SetMousePointer(ui::vbDefault);
            throw;
        }
    });
    return done ? width : 0;
}

void frmPesquisar::FlatScrollBar1_Scroll()
{
    Trap(FormName, "FlatScrollBar1_Scroll", [&] {
        // 1.
        const double max = FlatScrollBar1.Max();
        if (max == 0) return;
        const long O = RoundEven((ScrollBar_GetTrueWidth(ListView1) - ListView1.Width()) * FlatScrollBar1.Value() / max);
        // 2.
        if (O == HeaderScrollOffset) return;
        // 3.
        MoveHeader(O - HeaderScrollOffset, 0);
        // 4. The list goes to the offset's own pixel from where it actually stands: sending the
        // rounded difference of offsets lets small steps round to nothing while the strip moves.
        ListView1.ScrollPixels(static_cast<int>(RoundEven(O / TwipsPerPixel)) - ListView1.HScrollInfo().pos, 0);
        // 5.
        HeaderScrollOffset = O;
    });
}

void frmPesquisar::MoveHeader(long Delta, std::int16_t Skip)
{
    Trap(FormName, "MoveHeader", [&] {
        if (Skip != 0 || Delta == 0) return;
        const int n = ListView1.ColumnHeaders().Count();
        for (int k = 0; k <= n - 1; ++k) {
            for (ui::Image* part : {&ColumnBar(k), &ColumnBar_Over(k), &ListView1_Over(k), &ListView1_Click(k)})
                part->SetLeft(part->Left() - Delta);
            ListView1_Texto(k).SetLeft(ListView1_Texto(k).Left() - Delta);
        }
    });
}

} // namespace search
