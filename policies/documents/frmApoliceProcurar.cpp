#include "policies/documents/frmApoliceProcurar.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/db/Connection.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/documents/logic/FinderSearch.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

#include <iterator>

namespace policies {

namespace {

constexpr const char* WindowName = "frmApoliceProcurar";

} // namespace

frmApoliceProcurar::frmApoliceProcurar()
    : ui::Form(WindowName, "Procurar Apólice", ui::Rect{0, 0, 8235, 5550})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    // The band is dark so that its white title reads.
    Picture1.SetBackColor(ui::RGB(0, 51, 102));
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("find-32")));
    Label5.SetBackStyle(0);
    Label5.SetForeColor(ui::vbWhite);
    ui::Font title;
    title.name = "Arial";
    title.size = 9;
    title.bold = true;
    Label5.SetFont(title);

    ui::TextBox* const boxes[] = {&FXApolice_No, &FXProposta_No, &FXRisco, &FXRecibo_No};
    for (ui::TextBox* box : boxes) {
        box->GotFocus = [this, box] { BoxGotFocus(*box); };
        // Enter searches; the key goes on to the box as well.
        box->KeyDown = [this](int& keyCode, int) {
            if (keyCode == ui::vbKeyReturn) Command2_Click();
        };
    }
    // Neither button answers Enter or Esc: Enter searches only from the boxes.
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
}

void frmApoliceProcurar::Form_Load()
{
    self_ = weak_from_this().lock();
    if (const auto owner = Main.lock())
        ui::CentreOn(*this, *owner);
    // The policy number is the key until another box takes the focus; it is the first in the tab
    // order, so it has the focus once shown.
    FXApolice_No.SetBackColor(ui::vbWindowBackground);
    for (ui::TextBox* box : {&FXProposta_No, &FXRisco, &FXRecibo_No}) box->SetBackColor(ui::vbButtonFace);
}

void frmApoliceProcurar::BoxGotFocus(ui::TextBox& box)
{
    for (ui::TextBox* each : {&FXApolice_No, &FXProposta_No, &FXRisco, &FXRecibo_No})
        each->SetBackColor(each == &box ? ui::vbWindowBackground : ui::vbButtonFace);
}

void frmApoliceProcurar::Command1_Click() { ui::Unload(*this); }

void frmApoliceProcurar::Command2_Click()
{
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
        SetMousePointer(ui::vbDefault);
        return;
    }
    const bool done = Trap(WindowName, "Command2_Click", false, [&] {
        ui::TextBox* const boxes[] = {&FXApolice_No, &FXProposta_No, &FXRisco, &FXRecibo_No};
        std::size_t key = 0;
        while (key + 1 < std::size(boxes) && boxes[key]->BackColor() != ui::vbWindowBackground) ++key;
        ui::TextBox& box = *boxes[key];
        const finder::Found row = finder::Search(Data.SqlServer(), static_cast<finder::Key>(key),
                                                 modControls::GetControlSQLValue(box, modControls::cftText), box.Text());
        if (!row.found) {
            ui::MsgBox("Não foi encontrada nenhuma apólice com a chave fornecida.", ui::vbInformation, Caption());
            return false;
        }
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, row.apolice_main_id, 5, 0)) {
            ui::MsgBox("Não tem permissões para abrir este registo, contacte o administrador do sistema para que este "
                       "lhe estabeleça as permissões necessárias.",
                       ui::vbCritical + ui::vbSystemModal, "Sistema de Segurança");
            return false;
        }
        return Abrir(row.apolice_id, row.contacto_id, row.recibo_id);
    });
    if (!done) SetMousePointer(ui::vbDefault);
}

bool frmApoliceProcurar::Abrir(long Apolice_ID, long Contacto_ID, long Recibo_ID)
{
    return Trap(
        WindowName, "Abrir", false,
        [&] {
            auto main = Main.lock();
            if (!main || !main->IsLoaded()) return false;
            // The term shown is left behind: a new one nobody saved goes first.
            if (!main->ApoliceEncontrada()) return false;
            SetMousePointer(ui::vbHourglass);
            ObjM = main->MainClass;
            ObjC = main->CallbackClass;
            main->Username = Data.strCurrentUser;
            main->Working = false;
            main->IsNew = false;
            main->OpenWithCliente = false;
            main->Contacto_ID = Contacto_ID;
            main->Apolice_ID = Apolice_ID;
            main->OpenInRecibo = Recibo_ID;
            main->clCurrentIndex = clCurrentIndex;
            main->clCurrentObject = clCurrentObject;
            main->clLast_Related_ID = clLast_Related_ID;
            main->Apolice_Main_ID = 0;
            main->NovoRecibo_Tipo_ID = 0;
            main->NovoRecibo_No.clear();
            main->NovoRecibo_Premio_Total = 0;
            main->NovaApolice_Seguradora_ID = 0;
            main->Inactivos = false;
            main->Force_Activate = true;
            const bool loaded = main->Fill();
            main->MainClass = ObjM;
            main->CallbackClass = ObjC;
            SetMousePointer(ui::vbDefault);
            Hide();
            main->SetFocus();
            main->ZOrder(0);
            ui::Unload(*this);
            return loaded;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

} // namespace policies
