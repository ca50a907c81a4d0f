#pragma once
// Acting on windows as a person would, headless: clicking, moving the focus, typing, choosing.
// Each action goes through the window system, so the controls raise the events they would raise
// for the user (Validate, focus, key and mouse events, Click).
#include "platform/ui/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
class ComboBox;
class Control;
class Form;
class ListItem;
class ListView;
class Picture;
class TabStrip;
class Toolbar;
} // namespace ui

namespace ui::testkit {

// A left click in the middle of the control (the focus moves there first when it can take it).
void Click(Control& control);
// A double click in the middle of the control.
void DoubleClick(Control& control);
// Moves the focus to the control as the Tab key or a click would.
void FocusTo(Control& control);
// Types text into the control that has the focus after FocusTo(control).
void Type(Control& control, const std::string& text);
// Presses and releases one key (a vbKey code) with a shift state.
void PressKey(Control& control, int keyCode, int shift = 0);
// Chooses an entry of a combo box from its list.
void ChooseItem(ComboBox& combo, int index);
// Clicks a row of a list view with a mouse button (vbLeftButton, vbRightButton) and a shift state
// (vbCtrlMask...).
void ClickItem(ListView& list, ListItem& item, int button = 1, int shift = 0);
// Double-clicks a row of a list view.
void DoubleClickItem(ListView& list, ListItem& item);
// Presses on a row of a list view, drags it in a few pointer moves and releases it over the middle
// of another control, which may stand in another window (beside Pointer.h's Drag).
void DragItem(ListView& list, ListItem& item, Control& onto);
// Presses a mouse button on a row, slides over to another row with the button held, and releases it
// there.
void SlideItem(ListView& list, ListItem& from, ListItem& to, int button = vbLeftButton);
// Clicks a column header (columns from 1).
void ClickColumnHeader(ListView& list, int column);
// Clicks a tab (from 1) as the user does.
void ClickTab(TabStrip& strip, int index);
// Clicks a toolbar button by key with a mouse button (vbLeftButton, vbRightButton); nothing happens
// for a hidden, disabled or separator button.
void ClickButton(Toolbar& toolbar, const std::string& key, int button = vbLeftButton);
// Opens a drop-down button's menu and chooses an item by key.
void ChooseButtonMenu(Toolbar& toolbar, const std::string& buttonKey, const std::string& itemKey);
// A double click on the window's own surface, at a point of its inside (twips) where no control stands.
void DoubleClickWindow(Form& form, double x, double y);
// Closes the window from its title bar (QueryUnload sees vbFormControlMenu).
void CloseWindow(Form& form);
// Lets pending events and timers run for a while (milliseconds).
void ProcessEvents(int milliseconds = 0);
// Lets events and timers run until done() holds or the time runs out (milliseconds); says whether it held.
bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds = 5000);
// The lines of a file another process writes, once it holds at least count lines or the time runs
// out (milliseconds), events running meanwhile.
std::vector<std::string> FileLinesWhen(const std::string& path, std::size_t count, int milliseconds = 5000);
// Whether two pictures show the same pixels (two Nothing pictures are the same).
bool SamePicture(const Picture& a, const Picture& b);
// Renders the window's inside to a PNG file; false when it could not be written.
bool SaveScreenshot(Form& form, const std::string& path);
// Takes the whole screen as the window system shows it (frames and other windows included) to a
// PNG file; false when it could not be taken or written.
bool SaveScreenScreenshot(const std::string& path);
// The window system's id (in decimal, as the X tools print it) of the shown window that is modal
// now, the innermost: a message box or a form shown modal; empty when none is.
std::string ModalWindowId();

} // namespace ui::testkit
