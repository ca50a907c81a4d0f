#pragma once
// What the search window's layout editors have in common: the search window they serve, set by
// the opener before the editor loads, and a life of their own from load to unload, since the
// opener shows them without blocking and keeps no reference.
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"

#include <memory>
#include <string>

namespace search {

class SearchEditor : public ui::Form
{
public:
    // The search window that opened the editor.
    core::Variant MainClass;

protected:
    SearchEditor(std::string name, std::string caption, const ui::Rect& rect);

private:
    std::shared_ptr<core::Object> self_;
};

} // namespace search
