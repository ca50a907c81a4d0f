#include "common/frmMainChilds.h"

frmMainChilds::frmMainChilds() : ui::Form("frmMainChilds", "Form1", ui::Rect{0, 0, 4800, 3600})
{
    Killme.Tick = [this] { Killme_Timer(); };
}

void frmMainChilds::Killme_Timer()
{
    Killme.SetInterval(0);
    ui::Unload(*this);
}
