#include "common/frmSQLServer.h"

#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"

frmSQLServer::frmSQLServer()
    : ui::Form("frmSQLServer", "Ligação ao Servidor de Dados (SQL)", ui::Rect{0, 0, 6255, 2715})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    Label1.SetFontBold(true);
    cmdSair.SetVisible(false);
    ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath("warning-32")));

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    QueryUnload = [this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); };
    cmdLigar.Click = [this] { cmdLigar_Click(); };
    cmdSair.Click = [this] { cmdSair_Click(); };
}

void frmSQLServer::Form_Load()
{
    TryAgain = false;
    Image1.SetPicture(ImageList1.PictureAt(1));
    // Centred on the screen.
    Move((ui::Screen.Width() - Width()) / 2, (ui::Screen.Height() - Height()) / 2);
}

void frmSQLServer::Form_Activate()
{
    // Above every other window, so the warning is never lost behind the one that failed.
    ZOrder(0);
}

void frmSQLServer::Form_QueryUnload(int& cancel, int unloadMode)
{
    // While shown, closing only hides it, so the caller can still read TryAgain.
    if (Visible()) {
        cancel = 1;
        Hide();
    }
}

void frmSQLServer::cmdLigar_Click()
{
    cmdLigar.SetEnabled(false);
    TryAgain = true;
    ui::Unload(*this);
}

void frmSQLServer::cmdSair_Click()
{
    TryAgain = false;
    ui::Unload(*this);
}
