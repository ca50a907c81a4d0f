#include "policies/coverages/frmCobertura.h"

#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/coverages/logic/CoverageDialog.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

using core::Variant;

namespace policies {

using namespace coverages;

namespace {

constexpr const char* Title = "Rarireze de Seguros";
constexpr long WindowBack = static_cast<long>(0x80000005);
constexpr long ButtonFace = static_cast<long>(0x8000000F);

void Inform(const std::string& text) { ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, Title); }

} // namespace

frmCobertura::frmCobertura() : ui::Form("frmCobertura", "Registar uma cobertura", ui::Rect{0, 0, 10950, 7455})
{
    SetBorderStyle(ui::vbFixedSingle);
    // The designed height is the inside's: the buttons stand at its foot, below the title bar's share.
    SetHeight(Height() + (Height() - ScaleHeight()));
    Frame2.SetBorderStyle(0);
    Frame2.SetBackColor(ui::Color(WindowBack));
    Frame1.SetBorderStyle(1);
    Image1.SetStretch(true);
    Image2.SetStretch(true);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("band-32")));
    Image2.SetPicture(ui::LoadPicture(ui::IconPath("coverage-32")));
    PDescrit.SetBackStyle(0);
    PDescrit.SetFontName("Arial");
    PDescrit.SetFontSize(9.75);
    PDescrit.SetFontBold(true);
    PDescrit.SetForeColor(ui::Color(static_cast<long>(0x80000014)));
    Option1.SetFontBold(true);
    Option2.SetFontBold(true);
    Option2.SetValue(true);
    Mode(false);
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    FXDepende.KeyUp = [this](int& keyCode, int) {
        if (keyCode == 46) FXDepende.SetListIndex(-1);
    };
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { ui::Unload(*this); };
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void frmCobertura::Form_Load()
{
    self_ = weak_from_this().lock();
    const auto main = Main.lock();
    if (main) Move(main->Left() + (main->Width() - Width()) / 2, main->Top() + (main->Height() - Height()) / 2);
    Trap.Bare("frmCobertura", "Form_Load", false, [&] {
        modControls::ApplyFontFromConfig(Data, this);
        if (main && main->FXRamo_id.ListIndex() >= 0)
            modControlFill::ControlFill(Data, FXDepende,
                                        DependeDeSQL(main->FXRamo_id.ItemData(main->FXRamo_id.ListIndex()), Apolice_ID),
                                        "descrit", "cobertura_id");
        if (ID == 0) return true;
        db::Recordset rs(Data.SqlServer(),
                         "SELECT * FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE cobertura_user_id = " +
                             std::to_string(ID));
        if (rs.EOF()) return true;
        if (rs["depende_id"].Value().IsNull()) {
            Option1.SetValue(true);
            modControls::SetControlValue(FXDescrit_Grupo, rs["descrit"].Value(), modControls::cftText);
            modControls::SetControlValue(FXDescrit_Grupo_Code, rs["code"].Value(), modControls::cftText);
        } else {
            Option2.SetValue(true);
            modControls::SetControlValue(FXDescrit_Cobertura, rs["descrit"].Value(), modControls::cftText);
            modControls::SetControlValue(FXDescrit_Cobertura_Code, rs["code"].Value(), modControls::cftText);
        }
        modControls::SetControlValue(FXDepende, rs["depende_id"].Value(), modControls::cftGeneral);
        for (auto [box, column] : {std::pair<ui::CheckBox*, const char*>{&FXValor, "valor"},
                                   {&FXTexto, "texto"},
                                   {&FXTaxa, "taxa"},
                                   {&FXFranquia, "franquia"},
                                   {&FXCopagamento, "copagamento"},
                                   {&FXPremio_Fixo, "premio_fixo"}})
            modControls::SetControlValue(*box, rs[column].Value(), modControls::cftGeneral);
        return true;
    });
}

void frmCobertura::Form_Unload(int&)
{
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    Main.reset();
}

void frmCobertura::Option1_Click()
{
    if (Option1.Value()) Mode(true);
}

void frmCobertura::Option2_Click()
{
    if (Option2.Value()) Mode(false);
}

// The fields of the mode not chosen are disabled; texts and checks stay as they are.
void frmCobertura::Mode(bool group)
{
    for (ui::TextBox* box : {&FXDescrit_Grupo, &FXDescrit_Grupo_Code}) {
        box->SetEnabled(group);
        box->SetBackColor(ui::Color(group ? WindowBack : ButtonFace));
    }
    FXDescrit_Grupo_Label.SetEnabled(group);
    FXDescrit_Grupo_Code_Label.SetEnabled(group);
    for (ui::Control* box : std::initializer_list<ui::Control*>{&FXDepende, &FXDescrit_Cobertura, &FXDescrit_Cobertura_Code}) {
        box->SetEnabled(!group);
        box->SetBackColor(ui::Color(group ? ButtonFace : WindowBack));
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{&FXDepende_Label, &FXDescrit_Cobertura_Label,
                                                              &FXDescrit_Cobertura_Code_Label, &FXValor, &FXTexto})
        c->SetEnabled(!group);
}

bool frmCobertura::Required(ui::TextBox& box, const char* message)
{
    if (!core::Trim(box.Text()).empty()) return true;
    Inform(message);
    if (Visible()) box.SetFocus();
    return false;
}

long frmCobertura::Contract()
{
    if (const auto main = Main.lock()) return main->Apolice_Main_ID;
    db::Recordset rs(Data.SqlServer(), "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                           std::to_string(Apolice_ID));
    return rs.EOF() || rs["apolice_main_id"].Value().IsNull() ? 0 : core::CLng(rs["apolice_main_id"].Value());
}

void frmCobertura::Command2_Click()
{
    Trap.Bare("frmCobertura", "Command2_Click", false, [&] {
        if (Apolice_ID == 0) {
            Inform("Não foi indicado um valor para o parametro APOLICE_ID. Contacte o administrador do sistema.");
            return false;
        }
        const bool group = !Option2.Value();
        if (group) {
            if (!Required(FXDescrit_Grupo_Code, "Tem de indicar um código para a descrição do grupo.")) return false;
            if (!Required(FXDescrit_Grupo, "Tem de indicar uma descrição para a cobertura.")) return false;
        } else {
            if (!Required(FXDescrit_Cobertura_Code, "Tem de indicar um codigo para a descrição para a cobertura."))
                return false;
            if (!Required(FXDescrit_Cobertura, "Tem de indicar uma descrição para a cobertura.")) return false;
        }
        // The term's contract must allow changes, as the coverages' own save asks.
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Contract(), 5, 1)) {
            ui::MsgBox("Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema "
                       "para que este lhe estabeleça as permissões necessárias.",
                       ui::vbCritical | ui::vbSystemModal | ui::vbOKOnly, "Sistema de Segurança");
            return false;
        }
        const auto sql = [](ui::Control& c, int type) { return modControls::GetControlSQLValue(c, type); };
        db::Connection& cn = Data.SqlServer();
        std::string insert;
        if (group) {
            const std::string descrit = sql(FXDescrit_Grupo, modControls::cftText);
            const std::string code = sql(FXDescrit_Grupo_Code, modControls::cftText);
            if (ID != 0)
                cn.Execute(UpdateGroupSQL(ID, descrit, code));
            else
                insert = InsertGroupSQL(Apolice_ID, descrit, code);
        } else {
            const CoverageEntry entry{sql(FXDescrit_Cobertura, modControls::cftText),
                                      sql(FXDescrit_Cobertura_Code, modControls::cftText),
                                      FXDepende.ListIndex() < 0 ? "0" : sql(FXDepende, modControls::cftAmount),
                                      sql(FXValor, modControls::cftAmount),
                                      sql(FXTexto, modControls::cftAmount),
                                      sql(FXTaxa, modControls::cftAmount),
                                      sql(FXFranquia, modControls::cftAmount),
                                      sql(FXCopagamento, modControls::cftAmount),
                                      sql(FXPremio_Fixo, modControls::cftAmount)};
            if (ID != 0)
                cn.Execute(UpdateCoverageSQL(ID, entry));
            else
                insert = InsertCoverageSQL(Apolice_ID, entry);
        }
        if (!insert.empty()) {
            // The new entry and its id together: without the id the row is not kept, so that the next
            // OK does not write it twice.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmCobertura.Command2_Click");
            cn.Execute(insert);
            long id = 0;
            {
                db::Recordset last(cn, IdentitySQL);
                if (!last.EOF() && !last["last"].Value().IsNull()) id = core::CLng(last["last"].Value());
            }
            if (id == 0) core::Raise(5, "O registo da nova cobertura não foi lido.", "frmCobertura");
            tx.Commit();
            ID = id;
        }
        if (const auto main = Main.lock()) {
            const ui::Tab* tab = main->TabStrip2.SelectedItem();
            if (ID != 0 && tab && tab->Key() == "tabCoberturas") main->Fill_Coberturas(ID);
        }
        ui::Unload(*this);
        return true;
    });
}

} // namespace policies
