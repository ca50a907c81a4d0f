#pragma once
// The commission agents of a contract ("Comissionistas"): lists them with their commission terms,
// and adds, opens (frmComissionistasDetalhe) and removes them.
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Toolbar.h"

#include <memory>

namespace policies {

class frmApolice;

class frmComissionistas : public ui::Form
{
public:
    frmComissionistas();

    // The policy window that opened the list (told through Reactivate when it closes) and the
    // contract whose agents are listed.
    std::weak_ptr<frmApolice> OwnerForm;
    long Apolice_Main_ID = 0;

    // 0 rebuilds the list; an agent's comissao_id rewrites its row.
    void Fill(long& ID);

    // header band
    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 12600, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label PDescrit{Picture1, "PDescrit", ui::Rect{900, 300, 11400, 255}, "Apólice Nº "};
    // the agents
    ui::Label Label1{*this, "Label1", ui::Rect{120, 1080, 4000, 255}, "Comissionistas deste Contrato:"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::Toolbar Toolbar2{*this, "Toolbar2", ui::Rect{7080, 930, 5400, 390}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{120, 1380, 12360, 4320}};
    // the list's popup menu, never shown in a menu bar
    ui::Menu mnFicheiro{*this, "mnFicheiro", "Ficheiro"};
    ui::Menu mnNovo{mnFicheiro, "mnNovo", "&Novo"};
    ui::Menu mnAbrir{mnFicheiro, "mnAbrir", "&Abrir"};
    ui::Menu mnSep1{mnFicheiro, "mnSep1", "-"};
    ui::Menu mnRemover{mnFicheiro, "mnRemover", "&Remover"};

    void mnNovo_Click();
    void mnAbrir_Click();
    void mnRemover_Click();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void ListView1_ItemClick(ui::ListItem& item);
    void ListView1_MouseUp(int button, int shift, double x, double y);
    void Toolbar2_ButtonClick(ui::ToolbarButton& button);
    void OpenDetail(long comissaoId);
    // Set by a row click, read and cleared by the next mouse release over the list.
    bool RowClicked = false;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
