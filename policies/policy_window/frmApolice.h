#pragma once
// The policy window: one annual term of a policy. This is its shell as the host classes and the
// shared policy operations use it (members, Fill, Gravar, Changed, RefreshContacto, closing and the
// premium header fields); loading, saving and the rest of the window come with their own modules.
#include "common/frmMainChilds.h"
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <memory>
#include <string>

namespace policies {

class frmApolice : public ui::Form
{
public:
    frmApolice();

    // Set by the openers before Fill.
    bool Working = false;
    bool IsNew = false;
    bool OpenWithCliente = false;
    std::string Username;
    long Contacto_ID = 0;
    long Apolice_Main_ID = 0;
    long Apolice_ID = 0;
    bool Inactivos = false;
    bool Force_Activate = false;
    long Apolice_Master_ID = 0;
    // The public class that opened the window and the host's callback object (may be nothing).
    core::Variant MainClass;
    core::Variant CallbackClass;
    // The host's list position, handed back when the window closes; clCurrentIndex 0 means none.
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    std::shared_ptr<frmMainChilds> frmParent;
    // While True, closing does none of the window's closing work.
    bool AbortExit = false;
    // Something was saved while the window was open.
    bool HasSaved = false;
    // The receipt the window was opened on; 0 when none.
    long OpenedRecibo_ID = 0;

    // Loads the term Apolice_ID; does nothing while an earlier load is in force (Working).
    void Fill();
    // Runs the save chain; True when every part saved.
    bool Gravar();
    // The change flag of the policy term; setting it while the window is being filled does nothing.
    bool Changed() const { return changed_; }
    void SetChanged(bool value);
    // A contact changed: refreshes the contact-dependent parts, keeping the change flags.
    void RefreshContacto(long& ID);

    ui::Label Label_Premio_Simples{*this, "Label_Premio_Simples", ui::Rect{240, 300, 1500, 255}, "Prémio Simples:"};
    ui::TextBox FXPremio_Simples{*this, "FXPremio_Simples", ui::Rect{1800, 270, 1800, 315}};
    ui::Label Label_Premio{*this, "Label_Premio", ui::Rect{240, 720, 1500, 255}, "Prémio Comercial:"};
    ui::TextBox FXPremio{*this, "FXPremio", ui::Rect{1800, 690, 1800, 315}};
    ui::Label Label_Premio_Total{*this, "Label_Premio_Total", ui::Rect{240, 1140, 1500, 255}, "Prémio Total:"};
    ui::TextBox FXPremio_Total{*this, "FXPremio_Total", ui::Rect{1800, 1110, 1800, 315}};
    ui::Label Label_Envio_Contacto{*this, "Label_Envio_Contacto", ui::Rect{240, 1620, 1500, 255}, "Enviar para:"};
    ui::ComboBox FXEnvio_Contacto_ID{*this, "FXEnvio_Contacto_ID", ui::Rect{1800, 1590, 3000, 315},
                                     ui::vbComboDropdownList};
    ui::Label Label_Envio_Morada{*this, "Label_Envio_Morada", ui::Rect{240, 2040, 1500, 255}, "Na morada:"};
    ui::ComboBox FXEnvio_Morada_ID{*this, "FXEnvio_Morada_ID", ui::Rect{1800, 2010, 3000, 315},
                                   ui::vbComboDropdownList};

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    // The per-load state, cleared when the window closes.
    void Clear_Locals();
    void CallHostBack();
    // Lets go of everything the window holds for one opening.
    void Release(bool unloading);
    // An open window keeps itself alive, as the window system keeps its open windows.
    void KeepAlive();

    bool changed_ = false;
    bool filling_ = false;
    std::shared_ptr<frmApolice> self_;
};

} // namespace policies
