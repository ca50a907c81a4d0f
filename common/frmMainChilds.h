#pragma once
// The hidden owner window of a window opened for the host: made a child of the host's window, so
// that what it owns belongs to the host's window and stays in front of it.
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

class frmMainChilds : public ui::Form
{
public:
    frmMainChilds();

    ui::Timer Killme{*this, "Killme", 0};

private:
    void Killme_Timer();
};
