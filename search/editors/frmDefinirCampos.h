#pragma once
// The administrator's editor of a search's fields and tables. This is its shell as the search
// window opens it; the lists, the dialogs and the save come with the editor itself.
#include "platform/ui/Timer.h"
#include "search/editors/SearchEditor.h"

namespace search {

class frmDefinirCampos : public SearchEditor
{
public:
    frmDefinirCampos();

    // Runs the password prompt after a double click on the window; the opener stops it.
    ui::Timer Timer1{*this, "Timer1", 0};
};

} // namespace search
