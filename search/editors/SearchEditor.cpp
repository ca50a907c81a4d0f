#include "search/editors/SearchEditor.h"

namespace search {

SearchEditor::SearchEditor(std::string name, std::string caption, const ui::Rect& rect)
    : ui::Form(std::move(name), std::move(caption), rect)
{
    Load = [this] { self_ = weak_from_this().lock(); };
    Unload = [this](int&) {
        // Kept through its own unload: this is its last reference.
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

} // namespace search
