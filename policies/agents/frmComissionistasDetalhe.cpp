#include "policies/agents/frmComissionistasDetalhe.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/agents/frmComissionistas.h"
#include "policies/agents/logic/Comissionistas.h"
#include "policies/host/Data.h"

using core::Variant;
using modControls::cftAmount;
using modControls::cftGeneral;
using modControls::cftPercent;

namespace policies {

namespace {

// This window's reports name "Recibos" as their project.
constexpr modErrors::ErrorTail TrapRecibos{{"Ombrix Software", "Recibos"}};
constexpr const char* WindowName = "frmComissionistasDetalhe";

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

// Fills a list from a query's descrit and id columns, skipping Null texts.
void FillList(ui::ComboBox& list, const std::string& sql, const char* text, const char* id)
{
    db::Recordset rs(Data.SqlServer(), sql);
    for (; !rs.EOF(); rs.MoveNext()) {
        if (rs[text].Value().IsNull()) continue;
        list.AddItem(core::CStr(rs[text].Value()));
        list.SetItemData(list.ListCount() - 1, core::CLng(rs[id].Value()));
    }
}

} // namespace

frmComissionistasDetalhe::frmComissionistasDetalhe()
    : ui::Form("frmComissionistasDetalhe", "Comissionista", ui::Rect{0, 0, 7920, 6270})
{
    SetBorderStyle(ui::vbFixedDouble);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("user-32")));
    Label10.SetFontBold(true);
    Label10.SetBackStyle(0);
    for (ui::TextBox* box : {&FXComissao, &FXFranquia, &FXMinimo, &FXMaximo, &FXReducao_Comissao})
        box->SetAlignment(1);
    // Before loading every limit is "Sem Limite": its box empty, locked and button-face.
    for (auto [check, box] : {std::pair{&FXFranquia_C, &FXFranquia}, std::pair{&FXMinimo_C, &FXMinimo},
                              std::pair{&FXMaximo_C, &FXMaximo}}) {
        check->SetValue(ui::vbChecked);
        box->SetBackColor(ui::vbButtonFace);
        box->SetLocked(true);
    }

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    FXTipo_ID.Click = [this] { FXTipo_ID_Click(); };
    FXComissionista_ID.Click = [this] { FXTipo_ID_Click(); };
    FXComissionista_ID.LostFocus = [this] { Tipos_Check(); };
    FXBase_ID.LostFocus = [this] { Tipos_Check(); };
    FXReducao_Base_ID.Click = [this] { Tipos_Check(); };
    FXReducao_Base_ID.KeyDown = [this](int& k, int s) { FXReducao_Base_ID_KeyDown(k, s); };
    FXFranquia_C.Click = [this] { Limit_Click(FXFranquia_C, FXFranquia); };
    FXMinimo_C.Click = [this] { Limit_Click(FXMinimo_C, FXMinimo); };
    FXMaximo_C.Click = [this] { Limit_Click(FXMaximo_C, FXMaximo); };
    for (ui::TextBox* box : {&FXComissao, &FXReducao_Comissao}) {
        box->GotFocus = [box] { modControls::ControlGotFocus(*box, cftPercent); };
        box->LostFocus = [this, box] { Rate_LostFocus(*box); };
    }
    FXComissao.Validate = [this](bool& cancel) {
        if (!FXComissao.Text().empty()) return;
        ui::MsgBox("Tem de preencher um valor para este campo!", ui::vbInformation, Caption());
        cancel = true;
    };
    for (ui::TextBox* box : {&FXFranquia, &FXMinimo, &FXMaximo}) {
        box->GotFocus = [box] { modControls::ControlGotFocus(*box, cftAmount); };
        box->LostFocus = [this, box] { Amount_LostFocus(*box); };
    }
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { ui::Unload(*this); };
}

void frmComissionistasDetalhe::ShowLimit(ui::CheckBox& check, ui::TextBox& box, const Variant& value)
{
    if (value.IsNull()) {
        check.SetValue(ui::vbChecked);
        modControls::SetControlValue(box, Variant::Null(), cftGeneral);
    } else {
        check.SetValue(ui::vbUnchecked);
        modControls::SetControlValue(box, value, cftGeneral);
    }
}

void frmComissionistasDetalhe::Form_Load()
{
    self_ = weak_from_this().lock();
    if (const auto owner = OwnerForm.lock())
        ui::CentreOn(*this, *owner);
    TrapRecibos.Bare(WindowName, "Form_Load", false, [&] {
        if (!Probe(this)) return false;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbComissionistas_Bases");
            for (; !rs.EOF(); rs.MoveNext()) {
                if (rs["descrit"].Value().IsNull()) continue;
                const std::string text = core::CStr(rs["descrit"].Value());
                const long id = core::CLng(rs["base_id"].Value());
                FXBase_ID.AddItem(text);
                FXBase_ID.SetItemData(FXBase_ID.ListCount() - 1, id);
                FXReducao_Base_ID.AddItem(text);
                FXReducao_Base_ID.SetItemData(FXReducao_Base_ID.ListCount() - 1, id);
                if (core::CLng(rs["predef"].ValueOr(0)) != 0) FXBase_ID.SetListIndex(FXBase_ID.ListCount() - 1);
            }
        }
        if (!Probe(this)) return false;
        FillList(FXComissionista_ID,
                 "SELECT tbContactos.* FROM tbComissionistas LEFT JOIN tbContactos ON tbComissionistas.contacto_id = "
                 "tbContactos.contacto_id ORDER BY nome_union",
                 "nome_union", "contacto_id");
        if (FXComissionista_ID.ListCount() > 0) FXComissionista_ID.SetListIndex(0);
        if (!Probe(this)) return false;
        FillList(FXTipo_ID, "SELECT * FROM tbComissionistas_Comissoes_Tipos", "descrit", "tipo_id");
        if (!Probe(this)) return false;
        long highest = 0;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT max(tipo_id) as no FROM tbComissionistas_Comissoes_Tipos");
            if (!rs.EOF()) highest = core::CLng(rs["no"].ValueOr(0));
        }
        if (!Probe(this)) return false;
        long n = 0;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT count(*) as no FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                                 std::to_string(Apolice_Main_ID));
            if (!rs.EOF()) n = core::CLng(rs["no"].ValueOr(0));
        }
        const int position = agents::TypePosition(n, highest);
        if (position >= 0 && position < FXTipo_ID.ListCount()) FXTipo_ID.SetListIndex(position);

        const auto showTerms = [&](db::Recordset& rs) {
            ShowLimit(FXFranquia_C, FXFranquia, rs["franquia"].Value());
            ShowLimit(FXMinimo_C, FXMinimo, rs["minimo"].Value());
            ShowLimit(FXMaximo_C, FXMaximo, rs["maximo"].Value());
            modControls::SetControlValue(FXReducao_Base_ID, rs["reducao_base_id"].Value(), cftGeneral);
            modControls::SetControlValue(FXReducao_Comissao, rs["reducao_comissao"].Value(), cftPercent);
        };
        if (Comissao_ID != 0) {
            db::Recordset rs(Data.SqlServer(), "SElECT * FROM tbClientes_Rarireze_Comissoes WHERE comissao_id = " +
                                                   std::to_string(Comissao_ID));
            if (!rs.EOF()) {
                loadedTerms_ = agents::StoredTerms(rs);
                modControls::SetControlValue(FXComissionista_ID, rs["comissionista_id"].Value(), cftGeneral);
                modControls::SetControlValue(FXTipo_ID, rs["tipo_id"].Value(), cftGeneral);
                modControls::SetControlValue(FXBase_ID, rs["base_id"].Value(), cftGeneral);
                modControls::SetControlValue(FXComissao, rs["comissao"].Value(), cftGeneral);
                showTerms(rs);
            }
        } else {
            if (FXComissao.Tag().empty()) modControls::SetControlValue(FXComissao, Variant(0L), cftGeneral);
            if (FXComissionista_ID.ListIndex() >= 0) {
                if (!Probe(this)) return false;
                db::Recordset rs(Data.SqlServer(),
                                 agents::ConfigurationQuery(
                                     modControls::GetControlSQLValue(FXComissionista_ID, cftGeneral),
                                     modControls::GetControlSQLValue(FXTipo_ID, cftGeneral)));
                if (!rs.EOF()) {
                    modControls::SetControlValue(FXBase_ID, rs["base_id"].Value(), cftGeneral);
                    modControls::SetControlValue(FXComissao, rs["comissao"].Value(), cftGeneral);
                    showTerms(rs);
                }
            }
        }
        modControls::FormatControlText(FXComissao, cftPercent);
        for (ui::TextBox* box : {&FXFranquia, &FXMaximo, &FXMinimo}) modControls::FormatControlText(*box, cftAmount);
        Tipos_Check();
        return true;
    });
}

void frmComissionistasDetalhe::FXTipo_ID_Click()
{
    TrapRecibos.Bare(WindowName, "FXTipo_ID_Click", false, [&] {
        if (!Visible() || FXComissionista_ID.ListIndex() < 0) return false;
        if (!Probe(this)) return false;
        db::Recordset rs(Data.SqlServer(),
                         agents::ConfigurationQuery(modControls::GetControlSQLValue(FXComissionista_ID, cftGeneral),
                                                    modControls::GetControlSQLValue(FXTipo_ID, cftGeneral)));
        if (rs.EOF()) return true;
        applying_ = true;
        modControls::SetControlValue(FXBase_ID, rs["base_id"].Value(), cftGeneral);
        modControls::SetControlValue(FXComissao, rs["comissao"].Value(), cftPercent);
        ShowLimit(FXFranquia_C, FXFranquia, rs["franquia"].Value());
        ShowLimit(FXMinimo_C, FXMinimo, rs["minimo"].Value());
        ShowLimit(FXMaximo_C, FXMaximo, rs["maximo"].Value());
        for (ui::TextBox* box : {&FXFranquia, &FXMinimo, &FXMaximo}) modControls::FormatControlText(*box, cftAmount);
        modControls::SetControlValue(FXReducao_Base_ID, rs["reducao_base_id"].Value(), cftGeneral);
        modControls::SetControlValue(FXReducao_Comissao, rs["reducao_comissao"].Value(), cftPercent);
        applying_ = false;
        Tipos_Check();
        return true;
    });
    applying_ = false;
}

agents::Terms frmComissionistasDetalhe::ReadTerms(int ratesCode)
{
    agents::Terms terms;
    terms.agent = modControls::GetControlSQLValue(FXComissionista_ID, cftGeneral);
    terms.base = modControls::GetControlSQLValue(FXBase_ID, cftGeneral);
    terms.reducaoBase = modControls::GetControlSQLValue(FXReducao_Base_ID, cftGeneral);
    terms.comissao = modControls::GetControlSQLValue(FXComissao, ratesCode);
    terms.reducaoComissao = modControls::GetControlSQLValue(FXReducao_Comissao, ratesCode);
    terms.franquia = modControls::GetControlSQLValue(FXFranquia, cftGeneral);
    terms.maximo = modControls::GetControlSQLValue(FXMaximo, cftGeneral);
    terms.minimo = modControls::GetControlSQLValue(FXMinimo, cftGeneral);
    return terms;
}

void frmComissionistasDetalhe::Tipos_Check()
{
    if (applying_) return;
    TrapRecibos.Bare(WindowName, "Tipos_Check", false, [&] {
        if (!Probe(this)) return false;
        db::Recordset rs(Data.SqlServer(), agents::MatchQuery(ReadTerms(cftGeneral)));
        if (rs.EOF()) {
            FXTipo_ID.SetListIndex(-1);
        } else {
            const Variant tipo = rs["tipo_id"].Value();
            for (int i = 0; i < FXTipo_ID.ListCount(); ++i)
                if (!tipo.IsNull() && FXTipo_ID.ItemData(i) == core::CLng(tipo)) {
                    if (FXTipo_ID.ListIndex() != i) FXTipo_ID.SetListIndex(i);
                    break;
                }
        }
        Refresh();
        return true;
    });
}

void frmComissionistasDetalhe::Limit_Click(ui::CheckBox& check, ui::TextBox& box)
{
    if (check.Value() == ui::vbChecked) {
        box.SetBackColor(ui::vbButtonFace);
        box.SetText("");
        box.SetTag("");
        box.SetLocked(true);
    } else {
        box.SetBackColor(ui::vbWindowBackground);
        modControls::SetControlValue(box, Variant(0L), cftGeneral);
        modControls::FormatControlText(box, cftAmount);
        box.SetLocked(false);
    }
    Tipos_Check();
}

void frmComissionistasDetalhe::Rate_LostFocus(ui::TextBox& box)
{
    if (box.Text().empty()) box.SetText("0");
    modControls::ControlLostFocus(box, cftPercent);
    // Kept to the column's four decimals, as stored: 12,345 % is 0,1235.
    if (!box.Tag().empty()) {
        box.SetTag(agents::RoundRate(box.Tag()));
        modControls::FormatControlText(box, cftPercent);
    }
    Tipos_Check();
}

void frmComissionistasDetalhe::Amount_LostFocus(ui::TextBox& box)
{
    modControls::ControlLostFocus(box, cftAmount);
    Tipos_Check();
}

void frmComissionistasDetalhe::FXReducao_Base_ID_KeyDown(int& keyCode, int)
{
    if (keyCode != ui::vbKeyDelete) return;
    TrapRecibos.Bare(WindowName, "FXReducao_Base_ID_KeyDown", false, [&] {
        FXReducao_Base_ID.SetListIndex(-1);
        modControls::SetControlValue(FXReducao_Comissao, Variant(0L), cftPercent);
        Tipos_Check();
        return true;
    });
}

void frmComissionistasDetalhe::Command1_Click()
{
    TrapRecibos.Bare(WindowName, "Command1_Click", false, [&] {
        Tipos_Check();
        if (!Probe(this)) return false;
        const bool isNew = Comissao_ID == 0;
        const std::string& user = Data.strCurrentUser;
        agents::SaveFacts facts;
        facts.contractRight = modCheckPermissions::CheckObjectSecurity(Data, user, Apolice_Main_ID, 5, 1);
        facts.agentSelected = FXComissionista_ID.ListIndex() >= 0;
        facts.rawRate = FXComissao.Tag();
        facts.typeSelected = FXTipo_ID.ListIndex() >= 0;
        facts.isNew = isNew;
        // Each right is read only when its check is reached, as the refusals come in order.
        const auto refusal = [&] {
            if (!facts.contractRight || !facts.agentSelected) return agents::CheckSave(facts);
            facts.mayUseOtherTerms = facts.typeSelected || modCheckPermissions::CheckSecurityPolicy(Data, user, "#0019");
            facts.mayCreate = !isNew || modCheckPermissions::CheckSecurityPolicy(Data, user, "#0040");
            facts.mayChange = isNew || modCheckPermissions::CheckSecurityPolicy(Data, user, "#0041");
            return agents::CheckSave(facts);
        }();
        const auto refuse = [&](agents::Refusal r) {
            const std::string text = agents::RefusalMessage(r);
            if (agents::IsSecurityRefusal(r)) {
                ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                return;
            }
            ui::MsgBox(text, ui::vbInformation, Caption());
            if (r == agents::Refusal::ZeroRate)
                FXComissao.SetFocus();
            else if (r != agents::Refusal::ChangedMeanwhile)
                FXComissionista_ID.SetFocus();
        };
        if (refusal != agents::Refusal::None) {
            refuse(refusal);
            return false;
        }
        if (!Probe(this)) return false;
        // A new row's literals are read as general values, an existing row's rates as percentages.
        const auto ratesCode = isNew ? cftGeneral : cftPercent;
        agents::Terms terms = ReadTerms(ratesCode);
        terms.tipo = modControls::GetControlSQLValue(FXTipo_ID, cftGeneral);
        long id = Comissao_ID;
        const agents::Refusal written = agents::SaveTerms(Data.SqlServer(), Apolice_Main_ID, id, terms, loadedTerms_);
        if (written != agents::Refusal::None) {
            refuse(written);
            return false;
        }
        Comissao_ID = id;
        const auto owner = OwnerForm.lock();
        if (owner && owner->IsLoaded() && owner->Visible()) {
            if (isNew && Comissao_ID != 0) {
                long all = 0;
                owner->Fill(all);
                auto& items = owner->ListView1.ListItems();
                for (int i = 1; i <= items.Count(); ++i)
                    if (items(i).Key() == "#" + std::to_string(Comissao_ID)) {
                        items(i).SetSelected(true);
                        items(i).EnsureVisible();
                        break;
                    }
            } else if (!isNew) {
                owner->Fill(Comissao_ID);
            }
        }
        ui::Unload(*this);
        return true;
    });
}

} // namespace policies
