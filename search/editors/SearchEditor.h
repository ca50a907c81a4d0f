#pragma once
// What the search window's layout editors have in common: the search window they serve, set by
// the opener before the editor loads, and a life of their own from load to unload.
#include "platform/core/Variant.h"
#include "search/editors/ModelessWindow.h"

#include <string>

namespace search {

class frmPesquisar;

class SearchEditor : public ModelessWindow
{
public:
    // The search window that opened the editor.
    core::Variant MainClass;

    // The search window held in MainClass; error 91 when it holds none. Read afresh for every
    // statement: the window's loaded search is the one to write.
    frmPesquisar& Window() const;

protected:
    SearchEditor(std::string name, std::string caption, const ui::Rect& rect);
};

} // namespace search
