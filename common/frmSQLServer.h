#pragma once
// The dialog that tells the user the data server can't be reached and offers to try again.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"

class frmSQLServer : public ui::Form
{
public:
    frmSQLServer();

    // True once the user asked to connect again; False when the dialog loads and after "Sair".
    bool TryAgain = false;

    ui::ImageList ImageList1{*this, "ImageList1", 32, 32};
    ui::Image Image1{*this, "Image1", ui::Rect{240, 240, 480, 480}};
    ui::Label Label1{*this, "Label1", ui::Rect{960, 240, 5055, 255}, "Problemas na ligação ao servidor de dados."};
    ui::Label Label2{*this, "Label2", ui::Rect{960, 600, 5055, 255},
                     "Possivelmente o servidor SQL está desligado ou inacessível."};
    ui::Label Label3{*this, "Label3", ui::Rect{960, 960, 5055, 615},
                     "Certifique-se de que o respectivo servidor está ligado, e depois tente forçar a ligação "
                     "carregando em 'Ligar ao servidor SQL'."};
    ui::CommandButton cmdSair{*this, "cmdSair", ui::Rect{2400, 1740, 1335, 375}, "&Sair"};
    ui::CommandButton cmdLigar{*this, "cmdLigar", ui::Rect{3840, 1740, 2175, 375}, "&Ligar ao servidor SQL"};

private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void cmdLigar_Click();
    void cmdSair_Click();
};
