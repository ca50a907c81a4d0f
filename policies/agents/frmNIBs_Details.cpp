#include "policies/agents/frmNIBs_Details.h"

#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/agents/frmNIBs.h"
#include "policies/agents/logic/Nibs.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <algorithm>

using modControls::cftGeneral;
using modControls::cftText;

namespace policies {

namespace {

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

} // namespace

frmNIBs_Details::frmNIBs_Details() : ui::Form("frmNIBs_Details", "NIB", ui::Rect{0, 0, 8805, 5970})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("bank-32")));
    Label10.SetFontBold(true);
    Label10.SetBackStyle(0);
    FXNIB.SetMaxLength(21);
    FXIBAN.SetMaxLength(34);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    FXBanco_ID.KeyDown = [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyDelete) FXBanco_ID.SetListIndex(-1);
    };
    FXIBAN.GotFocus = [this] { FXIBAN_GotFocus(); };
    FXIBAN.LostFocus = [this] { modControls::ControlLostFocus(FXIBAN, cftText); };
    OK.Click = [this] { OK_Click(); };
    Cancelar.Click = [this] { ui::Unload(*this); };
}

void frmNIBs_Details::Form_Load()
{
    self_ = weak_from_this().lock();
    if (const auto owner = Main.lock())
        ui::CentreOn(*this, *owner);
    Trap.Bare("frmNIBs_Details", "Form_Load", false, [&] {
        if (!Probe(this)) return false;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM sysobjects WHERE name = 'tbProcessos'");
            banksOffered_ = !rs.EOF();
        }
        FXBanco_ID.SetVisible(banksOffered_);
        lbBanco.SetVisible(banksOffered_);
        if (banksOffered_)
            modControlFill::ControlFill(Data, FXBanco_ID, "SELECT * FROM tbContas_Bancarias_Bancos ORDER BY descrit",
                                        "descrit", "banco_id");
        if (NIB_ID == 0) return true;
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbContactos_Nibs WHERE nib_id = " + std::to_string(NIB_ID));
        if (rs.EOF()) return true;
        if (banksOffered_) modControls::SetControlValue(FXBanco_ID, rs["banco_id"].Value(), cftGeneral);
        // A NIB stored with blanks between its groups shows as its 21 digits; anything else opens whole,
        // as stored, for OK to refuse.
        const core::Variant nib = rs["nib"].Value();
        if (!nib.IsNull() && agents::RecordsNib(core::CStr(nib))) {
            FXNIB.SetText(agents::NibWithoutBlanks(core::CStr(nib)));
        } else {
            if (!nib.IsNull()) FXNIB.SetMaxLength(std::max<long>(21, core::Len(core::CStr(nib))));
            modControls::SetControlValue(FXNIB, nib, cftText);
        }
        modControls::SetControlValue(FXIBAN, rs["iban"].Value(), cftText);
        modControls::SetControlValue(FXBalcao, rs["sucursal"].Value(), cftText);
        modControls::SetControlValue(FXContacto, rs["gestor_conta"].Value(), cftText);
        modControls::SetControlValue(FXbic, rs["bic"].Value(), cftText);
        modControls::SetControlValue(FXswift, rs["swift"].Value(), cftText);
        return true;
    });
}

void frmNIBs_Details::FXIBAN_GotFocus()
{
    Trap.Bare("frmNIBs_Details", "FXIBAN_GotFocus", false, [&] {
        FXIBAN.SetText(agents::IbanPrefill(FXIBAN.Text(), FXNIB.Text()));
        modControls::ControlGotFocus(FXIBAN, cftText);
        return true;
    });
}

void frmNIBs_Details::OK_Click()
{
    Trap.Bare("frmNIBs_Details", "OK_Click", false, [&] {
        if (!Probe(this)) return false;
        const std::string refusal = agents::CheckNib(FXNIB.Text());
        if (!refusal.empty()) {
            ui::MsgBox(refusal, ui::vbInformation);
            if (Visible() && FXNIB.Enabled()) FXNIB.SetFocus();
            return false;
        }
        const auto main = Main.lock();
        if (!main) return false;
        if (!Probe(this)) return false;
        db::Connection& cn = Data.SqlServer();
        // Without the bank list the stored bank stays as it is.
        std::string update = "UPDATE tbContactos_Nibs SET ";
        if (banksOffered_) update += "banco_id = " + modControls::GetControlSQLValue(FXBanco_ID, cftGeneral) + ", ";
        // Stored as its 21 digits, the form every comparison of NIBs reads.
        update += "nib = " + modData::FormatSQLValue(core::Variant(agents::NibWithoutBlanks(FXNIB.Text())), 3) +
                  ", iban = " + modControls::GetControlSQLValue(FXIBAN, cftText) +
                  ", sucursal = " + modControls::GetControlSQLValue(FXBalcao, cftText) +
                  ", gestor_conta = " + modControls::GetControlSQLValue(FXContacto, cftText) +
                  ", swift = " + modControls::GetControlSQLValue(FXswift, cftText) +
                  ", bic = " + modControls::GetControlSQLValue(FXbic, cftText) + " WHERE nib_id = ";
        // A new account's row and its values are one transaction: no row holds only its contact.
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmNIBs_Details::OK_Click");
        long id = NIB_ID;
        if (id == 0) {
            cn.Execute("INSERT INTO tbContactos_Nibs (contacto_id) VALUES (" + std::to_string(main->Contacto_ID) + ")");
            db::Recordset last(cn, "SELECT @@Identity as last");
            if (!last.EOF() && !last["last"].Value().IsNull()) id = core::CLng(last["last"].Value());
        }
        if (id != 0) cn.Execute(update + std::to_string(id));
        tx.Commit();
        NIB_ID = id;
        if (main->IsLoaded()) main->Fill(NIB_ID);
        ui::Unload(*this);
        return true;
    });
}

} // namespace policies
