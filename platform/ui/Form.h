#pragma once
// A window of the system. Each window class derives from Form and creates its controls as members
// in its constructor; sizes are in twips, Width and Height being the outer size of the window.
#include "platform/ui/Event.h"
#include "platform/ui/Region.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ui {

class Control;
class Menu;
namespace detail {
class Bridge;
class FormWidget;
} // namespace detail

class Form : public Window
{
public:
    // name: the window's class name ("frmApolice"); rect: the designed outer placement in twips.
    Form(std::string name, std::string caption, const Rect& rect);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form() override;

    const char* ClassName() const override { return name_.c_str(); }
    const std::string& Name() const { return name_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Outer placement in twips. Changing the size raises Resize before the setter returns.
    double Left() const { return rect_.left; }
    double Top() const { return rect_.top; }
    double Width() const { return rect_.width; }
    double Height() const { return rect_.height; }
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    // The inside of the window (without borders, title bar and menu bar), in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    int WindowState() const override { return windowState_; }
    void SetWindowState(int state) override;
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int MousePointer() const override { return mousePointer_; }
    void SetMousePointer(int pointer) override;
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);
    const ui::Font& Font() const { return font_; }
    void SetFont(const ui::Font& font);

    // Loads the window when it is not loaded (raising Load), then shows it. A modal window
    // returns when it is hidden or unloaded; owner keeps the window above its owner.
    // The first time it shows, a window that its own code has not placed opens centred over its
    // owner (on the screen when it has no visible owner), and every window opens inside the
    // screen's work area, a larger one made to fit.
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    bool IsLoaded() const { return loaded_; }
    Form* Owner() const { return owner_; }

    // Every control of the window, those inside frames included, in the order they were created.
    const std::vector<Control*>& Controls() const { return controls_; }
    // The control of that name (and index, for a control array element); nullptr when none.
    Control* FindControl(const std::string& name, int index = -1) const;
    Control* ActiveControl() const { return activeControl_; }

    void Refresh() override;
    // Activates the window (and the control that last had the focus).
    void SetFocus();
    void ZOrder(int position = 0);
    // Pops a top-level menu up at a point of the window's inside (twips); at the mouse pointer when
    // no point is given. The header's Click runs first; returns once the chosen entry's Click ran.
    void PopupMenu(Menu& menu, int flags = 0);
    void PopupMenu(Menu& menu, int flags, double x, double y, Menu* defaultMenu = nullptr);
    long hWnd() const { return hWnd_; }
    // Shows only the part of the window inside the region (pixels of the outer window); an empty
    // region shows all of it again.
    void SetWindowRgn(const Region& region, bool redraw = true);
    const Region& WindowRgn() const { return region_; }

    Event<void()> Load;
    Event<void()> Activate;
    Event<void()> Deactivate;
    Event<void()> Resize;
    Event<void(int& cancel, int unloadMode)> QueryUnload;
    Event<void(int& cancel)> Unload;
    Event<void()> Click;
    Event<void()> DblClick;
    Event<void()> Paint;
    // With KeyPreview these see a key before the control that has the focus.
    Event<void(int& keyCode, int shift)> KeyDown;
    Event<void(int& keyCode, int shift)> KeyUp;
    Event<void(int& keyAscii)> KeyPress;
    Event<void(int button, int shift, double x, double y)> MouseDown;
    Event<void(int button, int shift, double x, double y)> MouseUp;
    Event<void(int button, int shift, double x, double y)> MouseMove;

    // Loads without showing: raises Load once (the platform's Load statement).
    void LoadForm();
    // Unloads: QueryUnload, then Unload; either may cancel. True when the window was unloaded.
    bool UnloadForm(int unloadMode = vbFormCode);

private:
    friend class Control;
    friend class Menu;
    friend class detail::Bridge;
    friend class detail::FormWidget;
    friend bool SetParent(Form& window, long parentHandle);

    void Register(Control* control);
    void Unregister(Control* control);
    QWidget* ClientWidget() const;
    void ApplyGeometry();
    void PlaceForShow();
    // Raises and activates the window this one owns that was shown last (this one disabled).
    void BringOwnedForward();
    // The shown windows this one owns, oldest first.
    std::vector<Form*> OwnedShown() const;
    // Puts the windows this one owns back above it (and theirs above them), without activating them.
    void RaiseOwned();
    // The windows this one owns go down with it when it is minimised and come back with it.
    void OwnedFollow(int previous, int state);
    void RaiseResize();
    void OnWindowResized(int clientWidthPx, int clientHeightPx);
    void OnWindowMoved(int xPx, int yPx);
    bool OnCloseRequest();
    void OnActivated();
    // The focus rules: Validate before LostFocus, cancel keeps the focus where it is.
    bool MoveFocus(Control* target, bool fromWindowSystem);
    void RestoreFocusSilently();
    double FrameWidth() const;
    double FrameHeight() const;
    void UpdateMenuBar();

    std::string name_;
    std::string caption_;
    Rect rect_;
    // The normal placement, kept while the window is maximized or minimized.
    Rect restored_;
    int windowState_ = vbNormal;
    int borderStyle_ = vbSizable;
    bool visible_ = false;
    bool enabled_ = true;
    int mousePointer_ = vbDefault;
    bool keyPreview_ = false;
    std::string tag_;
    Color backColor_ = vbButtonFace;
    ui::Font font_;
    bool loaded_ = false;
    bool loading_ = false;
    bool shownOnce_ = false;
    bool showing_ = false;
    bool active_ = false;
    Form* owner_ = nullptr;
    long hWnd_ = 0;
    std::vector<Control*> controls_;
    std::vector<Menu*> menus_;
    Control* activeControl_ = nullptr;
    int focusDepth_ = 0;
    bool settingGeometry_ = false;
    // Its own code or the user gave the window a place: the first show keeps it there.
    bool placed_ = false;
    long shownSerial_ = 0;
    // Minimised because its owner was, not by itself.
    bool minimisedWithOwner_ = false;
    detail::FormWidget* window_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* menuBar_ = nullptr;
    std::shared_ptr<bool> alive_;
    Region region_;
};

// The platform's Load and Unload statements.
inline void Load(Form& form) { form.LoadForm(); }
inline bool Unload(Form& form) { return form.UnloadForm(vbFormCode); }

// The window of a handle (hWnd); nullptr when no window of the process has it.
Form* FormFromHandle(long hWnd);
// The platform's SetParent for a hidden owner window: from now on the window belongs to the window
// of parentHandle and keeps what it owns in front of it. False when no window has that handle.
bool SetParent(Form& window, long parentHandle);
// Keeps the object until the window system next delivers events, so that a window can let go of
// itself while one of its own events is running.
void ReleaseLater(std::shared_ptr<core::Object> object);

} // namespace ui
