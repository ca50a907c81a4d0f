#pragma once
// The user's editor of a search's list columns and list order. This is its shell as the search
// window opens it; the editing and saving come with the editor itself.
#include "search/editors/SearchEditor.h"

namespace search {

class frmEditarLista : public SearchEditor
{
public:
    frmEditarLista();
};

} // namespace search
