#pragma once
// A picture of a window with one of its popup menus open, for the screenshots of window tests.
#include <string>

namespace ui {
class Form;
class Menu;
class Toolbar;
} // namespace ui

namespace ui::testkit {

// Renders the window's inside with the menu open at a point of it (twips), its visible entries
// drawn as the user sees them, to a PNG file; false when it could not be written.
bool SavePopupScreenshot(Form& owner, Menu& menu, double x, double y, const std::string& path);
// The same with the dropdown of a toolbar button open below the button.
bool SaveDropdownScreenshot(Form& owner, Toolbar& toolbar, const std::string& buttonKey, const std::string& path);

} // namespace ui::testkit
