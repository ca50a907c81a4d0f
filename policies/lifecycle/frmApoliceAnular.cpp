#include "policies/lifecycle/frmApoliceAnular.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/modCode_Window.h"

#include <map>
#include <string>

namespace policies {

using core::Variant;

namespace {

constexpr const char* FormName = "frmApoliceAnular";
// The reason's room the reinstatement leaves to the check boxes.
constexpr double ReasonRoom = 1000;
constexpr double AvisarTop = 4080;
constexpr double MimTop = 4380;

long IdOrZero(const Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : core::CLng(v); }

std::string Blank(const std::string& text) { return core::Trim(text); }

} // namespace

frmApoliceAnular::frmApoliceAnular() : ui::Form(FormName, "Anular Apólice", ui::Rect{0, 0, 6840, 5850})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::RGB(0, 51, 102));
    Picture1.SetTabStop(false);
    for (ui::Label* l : {&Label1, &FXCliente}) {
        l->SetBackStyle(0);
        l->SetForeColor(ui::vbWhite);
    }
    Label1.SetFontBold(true);
    Label2.SetFontBold(true);
    FXRisco.SetWordWrap(true);
    FXData.SetPromptChar("_");
    FXData.SetFormat("dd-mm-yyyy");
    FXMotivo.SetMultiLine(true);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { ui::Unload(*this); };
    Load = [this] {
        self_ = weak_from_this().lock();
        Carregar();
    };
    QueryUnload = [this](int& cancel, int) {
        if (sending_) cancel = 1;
    };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
    // Centred on its owner once it is known.
    Resize = [this] {
        if (const ui::Form* owner = Owner(); owner && !placed_) {
            placed_ = true;
            ui::CentreOn(*this, *owner);
        }
    };
}

std::function<void(frmApoliceAnular&)>& frmApoliceAnular::Aviso()
{
    static std::function<void(frmApoliceAnular&)> aviso;
    return aviso;
}

void frmApoliceAnular::DesignedNotice()
{
    FXAvisar.SetTop(AvisarTop);
    FXMim.SetTop(MimTop);
    for (ui::CheckBox* c : {&FXAvisar, &FXMim}) {
        c->SetEnabled(true);
        c->SetValue(ui::vbChecked);
    }
}

void frmApoliceAnular::Carregar()
{
    // Each opening reads the term afresh and starts from the design.
    apoliceMainId_ = contactoId_ = executivoId_ = comercialId_ = 0;
    cancelled_ = written_ = false;
    for (ui::Label* l : {&FXCliente, &FXApolice_No, &FXSeguradora, &FXRisco})
        l->SetCaption("(...)");
    FXMotivo.SetText("");
    FXMotivo.SetVisible(true);
    Label4.SetVisible(true);
    FXData.SetEnabled(true);
    DesignedNotice();
    RestoreControls();
    Trap(
        FormName, "Form_Load", false,
        [&] {
            modControls::ApplyFontFromConfig(Data, this);
            modControls::SetValueByType(FXData, modControls::cftDate, modCode::GetServerDate());
            std::string numero;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT apolice_main_id, contacto_id, tipo_id, apolice_no, seguradora, cliente, "
                                 "executivo_id, comercial_id, risco FROM vwClientes_Rarireze_Completo WHERE apolice_id = " +
                                     modData::FormatSQLValue(Variant(Apolice_ID), 2));
                if (!rs.EOF()) {
                    apoliceMainId_ = IdOrZero(rs["apolice_main_id"].Value());
                    contactoId_ = IdOrZero(rs["contacto_id"].Value());
                    executivoId_ = IdOrZero(rs["executivo_id"].Value());
                    comercialId_ = IdOrZero(rs["comercial_id"].Value());
                    cancelled_ = IdOrZero(rs["tipo_id"].Value()) == 3;
                    numero = core::CStr(rs["apolice_no"].ValueOr(Variant("")));
                    modControls::SetControlValue(FXApolice_No, rs["apolice_no"].Value(), modControls::cftText);
                    modControls::SetControlValue(FXSeguradora, rs["seguradora"].Value(), modControls::cftText);
                    modControls::SetControlValue(FXCliente, rs["cliente"].Value(), modControls::cftText);
                    modControls::SetControlValue(FXRisco, rs["risco"].Value(), modControls::cftText);
                }
            }
            const std::string numeroText = numero.empty() ? std::string() : " nº " + numero;
            if (cancelled_) {
                Label1.SetCaption("Revalidar Apólice" + numeroText);
                Label2.SetCaption("Opções de Revalidação:");
                modControls::SetValueByType(FXData, modControls::cftDate, modCode::GetServerDate());
                FXData.SetEnabled(false);
                FXMotivo.SetVisible(false);
                Label4.SetVisible(false);
                FXAvisar.SetTop(AvisarTop - ReasonRoom);
                FXMim.SetTop(MimTop - ReasonRoom);
                SetCaption("Revalidar Apólice");
                Command1.SetCaption("&Revalidar");
            } else {
                Label1.SetCaption("Anular Apólice" + numeroText);
                Label2.SetCaption("Opções de Anulação:");
                SetCaption("Anular Apólice");
                Command1.SetCaption("&Anular");
            }
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            std::map<std::string, std::string> mail;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT variavel, valor FROM tbConfig WHERE module_id = 451");
                for (; !rs.EOF(); rs.MoveNext())
                    mail[core::CStr(rs["variavel"].ValueOr(Variant("")))] = core::CStr(rs["valor"].ValueOr(Variant("")));
            }
            // The user name and password may be blank; the server, port and sender may not.
            bool complete = true;
            for (const char* name : {"FXServidor", "FXTCPPort", "FXEmissor", "FXEmissorEmail"})
                complete = complete && !Blank(mail[name]).empty();
            for (ui::CheckBox* c : {&FXAvisar, &FXMim}) {
                c->SetEnabled(complete);
                if (!complete) c->SetValue(ui::vbUnchecked);
            }
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

void frmApoliceAnular::RestoreControls()
{
    Command1.SetEnabled(true);
    Command2.SetEnabled(true);
    FXData.SetEnabled(!cancelled_);
    FXMotivo.SetLocked(false);
    SetMousePointer(ui::vbDefault);
}

void frmApoliceAnular::Command1_Click()
{
    // Written already (the notice failed): the term is not changed again.
    if (written_) {
        if (Aviso())
            Aviso()(*this);
        else
            Avisar();
        return;
    }
    enum class End { Stay, Unload, Notice } end = End::Stay;
    const bool ran = Trap(FormName, "Command1_Click", [&] {
        if (Apolice_ID == 0 || apoliceMainId_ == 0 || contactoId_ == 0) {
            ui::MsgBox("Não foi indicado um dos parametros: CONTACTO_ID, APOLICE_ID ou APOLICE_MAIN_ID.",
                       ui::vbInformation, "");
            return;
        }
        const bool reasonAsked = FXMotivo.Visible();
        if (reasonAsked && Blank(FXMotivo.Text()).empty()) {
            ui::MsgBox("Tem de indicar um motivo de anulação.", ui::vbInformation, "");
            if (Visible() && FXMotivo.Enabled()) FXMotivo.SetFocus();
            return;
        }
        const Variant date = modControls::GetControlDate(FXData, modControls::cftDate);
        if (core::CDate(date) == core::NoDate) {
            ui::MsgBox("Tem de indicar uma data efeito para a anulação.", ui::vbInformation, "");
            if (Visible() && FXData.Enabled()) FXData.SetFocus();
            return;
        }
        const auto window = FrmA.lock();
        if (!window) {
            end = End::Unload;
            return;
        }
        // Only a change written leads to the notice; a declined question or a failed save writes nothing.
        const bool written =
            modCode::AnularApolice(Apolice_ID, apoliceMainId_, contactoId_, window.get(), false, false,
                                   reasonAsked ? FXMotivo.Text() : std::string(), core::CDate(date));
        written_ = written;
        end = written && FXAvisar.Value() == ui::vbChecked ? End::Notice : End::Unload;
    });
    if (!ran) {
        RestoreControls();
        return;
    }
    if (end == End::Stay) return;
    if (end == End::Notice) {
        if (Aviso())
            Aviso()(*this);
        else
            Avisar();
        return;
    }
    RestoreControls();
    ui::Unload(*this);
}

} // namespace policies
