#pragma once
// The user's editor of a search's search fields and their order. This is its shell as the search
// window opens it; the editing and saving come with the editor itself.
#include "search/editors/SearchEditor.h"

namespace search {

class frmEditarParametros : public SearchEditor
{
public:
    frmEditarParametros();
};

} // namespace search
