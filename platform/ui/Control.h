#pragma once
// Base of every control: name and index, geometry in twips relative to its container, the
// common members and the focus, key and mouse events the windows handle.
#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Types.h"

#include <string>

class QWidget;
class QObject;
class QEvent;

namespace ui {

class Form;
class Control;
namespace detail {
class Bridge;
}

// Where a control is created: on a form, or inside a container control (frame, picture box).
class Place
{
public:
    Place(Form& form);
    Place(Control& container);

    Form& form;
    Control* container;
};

class Control : public core::Object
{
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() override;

    // The platform's class name ("TextBox", "ListView", ...), what TypeName gives.
    const char* ClassName() const override { return className_; }
    const std::string& Name() const { return name_; }
    // Position in its control array, -1 for a control outside an array.
    int Index() const { return index_; }
    // The form the control lives on.
    Form& Parent() const { return *form_; }
    // The frame or picture box holding it; nullptr when it sits on the form itself.
    Control* Container() const { return container_; }
    virtual bool IsContainer() const { return false; }

    // Geometry in twips, relative to the container; read back exactly as written.
    double Left() const { return rect_.left; }
    double Top() const { return rect_.top; }
    double Width() const { return rect_.width; }
    double Height() const { return rect_.height; }
    void SetLeft(double twips);
    void SetTop(double twips);
    // A negative size is refused with error 380, as the platform does.
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The control's own flag: a visible control inside a hidden frame still reads True.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // True when the control and every container up to the form are visible.
    bool VisibleInWindow() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(std::string text);

    const ui::Font& Font() const { return font_; }
    void SetFont(const ui::Font& font);
    const std::string& FontName() const { return font_.name; }
    void SetFontName(const std::string& name);
    double FontSize() const { return font_.size; }
    void SetFontSize(double size);
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool bold);

    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color);

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // Whether moving the focus to this control first runs Validate on the control losing it.
    bool CausesValidation() const { return causesValidation_; }
    void SetCausesValidation(bool value) { causesValidation_ = value; }
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

    // Moves the focus here (Validate and focus events run as for the user's move). Raises 5 when
    // the control cannot take the focus: disabled, hidden, or its window not shown.
    void SetFocus();
    // 0 brings the control to the front of its container, 1 sends it to the back.
    void ZOrder(int position = 0);
    void Refresh();
    // A number that identifies the control's window while it lives.
    long hWnd() const { return hWnd_; }
    // Whether the control can hold the keyboard focus at all.
    virtual bool Focusable() const { return false; }
    // Labels, images and lines have no window of their own: their container draws them, beneath
    // every windowed control in it, whatever order they were created or brought to the front in.
    virtual bool Windowless() const { return false; }

    Event<void()> Click;
    Event<void()> DblClick;
    Event<void()> GotFocus;
    Event<void()> LostFocus;
    Event<void(bool& cancel)> Validate;
    Event<void(int& keyCode, int shift)> KeyDown;
    Event<void(int& keyCode, int shift)> KeyUp;
    Event<void(int& keyAscii)> KeyPress;
    // Button, shift state and the point in twips, relative to the control.
    Event<void(int button, int shift, double x, double y)> MouseDown;
    Event<void(int button, int shift, double x, double y)> MouseUp;
    Event<void(int button, int shift, double x, double y)> MouseMove;

protected:
    Control(Place place, std::string name, const Rect& rect, const char* className);

    // Called by each control once its widget exists: places it and applies the common members.
    void Attach(QWidget* widget);
    QWidget* Widget() const { return widget_; }
    // The widget that holds the keyboard focus (the widget itself unless a control says otherwise).
    virtual QWidget* FocusWidget() const { return widget_; }
    // The widget that holds the child controls of a container.
    virtual QWidget* ChildArea() const { return widget_; }

    // Hooks for controls that map a member to something other than their widget.
    virtual void ApplyGeometry();
    virtual void ApplyEnabled();
    virtual void ApplyVisible();
    virtual void ApplyFont();
    virtual void ApplyColors();

    // Qt events of the control's widgets pass here first; true swallows the event.
    virtual bool OnWidgetEvent(QObject* watched, QEvent* event);
    // Lets a control receive the events of one more of its own widgets (a viewport, an editor).
    void Watch(QObject* object);

    // True while the control itself changes a widget, so that its signals are not taken as the user's.
    bool Programmatic() const { return programmatic_ > 0; }
    struct ProgrammaticScope {
        explicit ProgrammaticScope(Control& c) : control(c) { ++control.programmatic_; }
        ~ProgrammaticScope() { --control.programmatic_; }
        Control& control;
    };

    // Twip coordinates of a point of a widget of this control, relative to the control.
    void ToTwips(QWidget* from, int px, int py, double& x, double& y) const;

    // Load of a control array element: same container, and the design members of the model copied.
    Control(const Control& model, int index);
    void CopyCommonFrom(const Control& model);

private:
    friend class Form;
    friend class detail::Bridge;
    template <class T> friend class ControlArray;

    bool HandleKey(QEvent* event);
    bool HandleMouse(QWidget* widget, QEvent* event);
    // Front or back of the control's own layer of its container (windowless or windowed).
    void StackInLayer(bool front);

    Form* form_;
    Control* container_;
    std::string name_;
    const char* className_;
    int index_ = -1;
    Rect rect_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string tag_;
    std::string toolTipText_;
    ui::Font font_;
    Color backColor_ = vbButtonFace;
    Color foreColor_ = vbButtonText;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool causesValidation_ = true;
    int mousePointer_ = vbDefault;
    long hWnd_ = 0;
    QWidget* widget_ = nullptr;
    int programmatic_ = 0;
    bool swallowMouseRelease_ = false;
    bool focusRefused_ = false;
    bool substitutingKey_ = false;
};

} // namespace ui
