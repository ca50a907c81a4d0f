#pragma once
// The user's editor of a search's print layout, with its own report preview. This is its shell as
// the search window opens it; the layout, its gauges and the report come with the editor itself.
#include "search/editors/SearchEditor.h"

#include <string>

namespace search {

class frmImprimir_UserDef : public SearchEditor
{
public:
    frmImprimir_UserDef();

    // The report's caption: the search's print caption.
    std::string Capt;
    // The search window's criteria when the editor was opened.
    std::string strWhere;
};

} // namespace search
