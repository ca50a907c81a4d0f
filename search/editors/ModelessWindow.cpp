#include "search/editors/ModelessWindow.h"

namespace search {

ModelessWindow::ModelessWindow(std::string name, std::string caption, const ui::Rect& rect)
    : ui::Form(std::move(name), std::move(caption), rect)
{
    Load = [this] {
        self_ = weak_from_this().lock();
        Form_Load();
    };
    Unload = [this](int& cancel) {
        Form_Unload(cancel);
        if (cancel) return;
        // Kept through its own unload: this is its last reference.
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

} // namespace search
