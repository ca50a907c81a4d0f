// The pages of the outer and inner tab strips, and the sub-policy list of a multi-branch master.
#include "policies/policy_window/frmApolice.h"

#include "policies/policy_window/frmApolice_Menus.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Constants.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

namespace {

bool ConnectionAnswers(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

bool HasTab(ui::TabStrip& strip, const std::string& key)
{
    for (int i = 1; i <= strip.Tabs().Count(); ++i)
        if (strip.Tabs()(i).Key() == key) return true;
    return false;
}

bool HasButton(ui::Toolbar& bar, const std::string& key)
{
    for (int i = 1; i <= bar.Buttons().Count(); ++i)
        if (bar.Buttons()(i).Key() == key) return true;
    return false;
}

// The hourglass while a switch works, the default pointer on every way out.
struct Hourglass
{
    ui::Form& form;
    explicit Hourglass(ui::Form& f) : form(f) { form.SetMousePointer(ui::vbHourglass); }
    ~Hourglass() { form.SetMousePointer(ui::vbDefault); }
};

const char* const ReceiptButtons[] = {"btBarRecibos", "btNovo", "btPagamentos", "btConverter", "btDevolver", "btEliminar"};
const char* const RiskButtons[] = {"btBarBens", "btNovoBem", "btEliminarBem"};
const char* const CommandButtons[] = {"btNovo", "btPagamentos", "btConverter", "btDevolver", "btEliminar"};

// The inner question before a page's edits are left behind (lines broken line feed first).
std::string InnerQuestion(const std::string& line) { return line + "\n\r\n\r" + "Pretende gravar as alterações efectuadas?"; }

} // namespace

int frmApolice::WireShell()
{
    // The buttons the switches show and hide, where the design has none yet.
    auto& bt = Toolbar1.Buttons();
    if (!HasButton(Toolbar1, "btBarBens")) bt.Add(-1, "btBarBens", "", ui::tbrSeparator).SetVisible(false);
    if (!HasButton(Toolbar1, "btNovoBem")) bt.Add(-1, "btNovoBem", "Novo Risco", ui::tbrDefault, 5).SetVisible(false);
    if (!HasButton(Toolbar1, "btEliminarBem")) bt.Add(-1, "btEliminarBem", "", ui::tbrDefault, 9).SetVisible(false);
    for (const auto& [key, caption] : {std::pair{"mnPremios", "&Prémios  "}, std::pair{"mnEstornos", "&Estornos"},
                                       std::pair{"mnSinistros", "&Sinistros"}})
        if (!HasButton(Toolbar2, key)) Toolbar2.Buttons().Add(-1, key, caption, ui::tbrDefault, 1);
    Toolbar14.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar14_ButtonClick(button); };
    ListView4.DblClick = [this] { AbrirFilha(); };
    ListView4.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    Timer3.Tick = [this] { Timer3_Timer(); };
    return 1;
}

void frmApolice::ShowOuterPage(const std::string& key)
{
    Frame5.SetVisible(key == "tabApolice");
    Frame13.SetVisible(key == "tabActas");
    Frame_Pendentes.SetVisible(key == "tabAssuntos");
    Frame_Anexos.SetVisible(key == "tabDocumentos");
    Frame_Permissoes.SetVisible(key == "permissoes");
    Frame_Subrarireze.SetVisible(key == "subrarireze");
}

void frmApolice::SetOuterButtons(bool receipts)
{
    if (HasButton(Toolbar2, "mnBens")) Toolbar2.Buttons()("mnBens").SetVisible(false);
    for (const char* key : ReceiptButtons)
        if (HasButton(Toolbar1, key)) Toolbar1.Buttons()(key).SetVisible(receipts);
    for (const char* key : RiskButtons)
        if (HasButton(Toolbar1, key)) Toolbar1.Buttons()(key).SetVisible(false);
    FitToolbar1();
}

void frmApolice::EnableAlwaysButtons()
{
    Toolbar1.Buttons()("btCartas").SetEnabled(true);
    if (Apolice_Master_ID == 0) Toolbar1.Buttons()("btImprimir").SetEnabled(true);
    Toolbar1.Buttons()("btApagar").SetEnabled(true);
}

void frmApolice::TabStrip1_Click()
{
    const ui::Tab* tab = TabStrip1.SelectedItem();
    if (!tab) return;
    const std::string key = tab->Key();
    const bool reverting = outerRevert_;
    outerRevert_ = false;
    Trap(
        "frmApolice", "TabStrip1_Click", false,
        [&] {
            if (!reverting && Toolbar1.Buttons()("btGravar").Image() != 1) {
                if (ui::MsgBox("Alterações pendentes.\r\n\r\nDeseja gravar as alterações efectuadas?",
                               ui::vbQuestion | ui::vbYesNo, Caption()) == ui::vbYes) {
                    if (!ConnectionAnswers(this)) {
                        SetMousePointer(ui::vbDefault);
                        return false;
                    }
                    // A save that did not go through keeps the page the edits belong to.
                    if (!Gravar()) {
                        RevertOuterTab();
                        return false;
                    }
                }
            }
            Hourglass pointer(*this);
            OuterTabWork(key);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::RevertOuterTab()
{
    if (lastOuterTab_ == "" || !HasTab(TabStrip1, lastOuterTab_)) return;
    const ui::Tab* tab = TabStrip1.SelectedItem();
    if (tab && tab->Key() == lastOuterTab_) return;
    outerRevert_ = true;
    TabStrip1.Tabs()(lastOuterTab_).SetSelected(true);
    outerRevert_ = false;
}

void frmApolice::OuterTabWork(const std::string& key)
{
    if (key == "tabApolice") {
        ShowOuterPage(key);
        TabStrip2_Click();
        SetOuterButtons(true);
    } else if (key == "tabActas") {
        ShowOuterPage(key);
        SetOuterButtons(false);
        Fill_Actas();
    } else if (key == "tabDocumentos") {
        ucVxArqDoc1.DataConnection = &Data.SqlServer();
        ucVxArqDoc1.ProductKey = "Lumeno";
        ShowOuterPage(key);
        ucVxArqDoc1.SetupFlag = false;
        SetOuterButtons(false);
        ucVxArqDoc1.LoginUser = Data.strCurrentUser;
        long contacto = Contacto_ID, contrato = Apolice_Main_ID;
        ucVxArqDoc1.LoadDocuments(contacto, 1, contrato, false);
    } else if (key == "tabAssuntos") {
        ucVxComm1.FontName = modControls::State().fontName.empty() ? std::string("MS Sans Serif") : modControls::State().fontName;
        // The passwords go as the connection state keeps them: scrambled.
        std::string user = Data.strCurrentUser, password = Data.strCurrentPassword, sqlUser = Data.strSQLUser,
                    sqlPassword = Data.strSQLPassword, catalog = Data.strSQLInitialCatalog,
                    source = Data.strSQLDataSource, secondary = Data.strSQLDataSourceSecondary;
        int flags = 1;
        ucVxComm1.ConnectSession(user, password, sqlUser, sqlPassword, catalog, source, secondary, flags);
        ShowOuterPage(key);
        if (!ConnectionAnswers(this)) return;
        ucVxComm1.ClearList();
        ucVxComm1.LoginUser = Data.strCurrentUser;
        ucVxComm1.ContextCode = 2007;
        ucVxComm1.Related_ID = Apolice_Main_ID;
        long contacto = Contacto_ID;
        std::string current = Data.strCurrentUser;
        ucVxComm1.LoadCommunications(contacto, false, false, current);
        SetOuterButtons(false);
    } else if (key == "permissoes") {
        ShowOuterPage(key);
        SetOuterButtons(false);
        ucVxPermitions1.ModuleCode = "$0001";
        ucVxPermitions1.TableName = "tbClientes_Rarireze";
        ucVxPermitions1.LoginUser = Data.strCurrentUser;
        if (!ConnectionAnswers(this)) return;
        db::Recordset rs(Data.SqlServer(),
                         "SELECT tbClientes_Rarireze_Permitions.* FROM tbClientes_Rarireze_Permitions WHERE "
                         "apolice_main_id=" +
                             modData::FormatSQLValue(Variant(Apolice_Main_ID), 2));
        // Showing the rights writes nothing; a contract without its row shows no rights.
        if (rs.EOF()) {
            ucVxPermitions1.UserCodes.clear();
            ucVxPermitions1.GroupCodes.clear();
        } else {
            const Variant user = rs["user_code"].Value();
            const Variant group = rs["group_code"].Value();
            ucVxPermitions1.UserCodes = user.IsNull() ? std::string() : core::CStr(user);
            const std::string groups = group.IsNull() ? std::string() : core::CStr(group);
            ucVxPermitions1.GroupCodes = groups.empty() ? std::string("$00011111") : groups;
        }
        ucVxPermitions1.SelectedIndex = -1;
        ucVxPermitions1.DataConnection = &Data.SqlServer();
        ucVxPermitions1.Refresh();
    } else if (key == "subrarireze") {
        ShowOuterPage(key);
        FillSubRarireze(0);
        SetOuterButtons(false);
    } else {
        return;
    }
    lastOuterTab_ = key;
    EnableAlwaysButtons();
}

void frmApolice::FillSubRarireze(long ID)
{
    Trap(
        "frmApolice", "TabStrip1_Click", false,
        [&] {
            if (!ConnectionAnswers(this)) {
                SetMousePointer(ui::vbDefault);
                return false;
            }
            ListView4.ListItems().Clear();
            db::Recordset rs(
                Data.SqlServer(),
                "SELECT tbClientes_Rarireze.apolice_id, tbClientes_Rarireze.data_inicio, tbClientes_Rarireze.apolice_no, "
                "tbRamos.descrit as ramo, Risco1.risco, tbClientes_Rarireze.premio_total FROM tbClientes_Rarireze LEFT "
                "JOIN tbSeguradoras_Ramos ON tbClientes_Rarireze.ramo_id = tbSeguradoras_Ramos.ramo_id LEFT JOIN tbRamos "
                "ON tbSeguradoras_Ramos.ramo_descrit_id = tbRamos.ramo_descrit_id LEFT JOIN (SELECT apolice_id, "
                "MIN(descrit) as risco FROM tbClientes_Rarireze_Bem_Links WHERE predefinido <> 0 GROUP BY apolice_id) "
                "AS Risco1 ON tbClientes_Rarireze.apolice_id = Risco1.apolice_id WHERE "
                "tbClientes_Rarireze.apolice_master_id =" +
                    modData::FormatSQLValue(Variant(Apolice_Main_ID), 2));
            for (; !rs.EOF(); rs.MoveNext()) {
                const long id = core::CLng(rs["apolice_id"].Value());
                const auto text = [&](const char* column) {
                    const Variant v = rs[column].Value();
                    return v.IsNull() || core::CStr(v).empty() ? std::string(" ") : core::CStr(v);
                };
                const Variant start = rs["data_inicio"].Value();
                const Variant premio = rs["premio_total"].Value();
                ui::ListItem& item = ListView4.ListItems().Add(
                    -1, "#" + std::to_string(id), start.IsNull() ? std::string(" ") : core::Format(start, "dd-mm-yyyy"),
                    0, 26);
                item.SetSubItems(1, text("apolice_no"));
                item.SetSubItems(2, text("ramo"));
                item.SetSubItems(3, text("risco"));
                item.SetSubItems(4, premio.IsNull() ? std::string(" ") : core::Format(premio, "€ #,##0.00;€ -#,##0.00"));
                if (id == ID && ID != 0) {
                    item.SetSelected(true);
                    item.EnsureVisible();
                }
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Toolbar14_ButtonClick(ui::ToolbarButton& Button)
{
    Trap(
        "frmApolice", "Toolbar14_ButtonClick", false,
        [&] {
            if (Button.Key() == "btNova") {
                SubRarireze = Variant(com::CreateObject("Rarireze_Lumn.Rarireze"));
                Variant table = std::string(), master = Apolice_Main_ID, contacto = Contacto_ID,
                        caller = Variant(weak_from_this().lock()), zero1 = 0L, zero2 = 0L, zero3 = 0L;
                com::CallByName(SubRarireze, "ObjectNew", com::vbMethod, table, master, contacto, caller, zero1, zero2,
                                zero3);
            } else if (Button.Key() == "btAbrir") {
                AbrirFilha();
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::AbrirFilha()
{
    Trap(
        "frmApolice", "AbrirFilha", false,
        [&] {
            if (ListView4.ListItems().Count() == 0) return false;
            const ui::ListItem* row = ListView4.SelectedItem();
            if (!row) throw core::RuntimeError(91, "Object variable or With block variable not set");
            const long id = core::CLng(Variant(row->Key().substr(1)));
            SubRarireze = Variant(com::CreateObject("Rarireze_Lumn.Rarireze"));
            Variant rs, key = id, table = std::string(), where = std::string(),
                        caller = Variant(weak_from_this().lock()), zero1 = 0L, zero2 = 0L, zero3 = 0L;
            com::CallByName(SubRarireze, "ObjectOpen", com::vbMethod, rs, key, table, where, caller, zero1, zero2,
                            zero3);
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- Inner tabs ----

bool frmApolice::LeaveInnerPage()
{
    const auto ask = [&](const std::string& line, bool clearOnNo, void (frmApolice::*clear)(bool)) {
        const int answer = ui::MsgBox(InnerQuestion(line), ui::vbQuestion | ui::vbYesNoCancel, Caption());
        if (answer == ui::vbCancel) return false;
        // A save that did not go through keeps the page its edits are on.
        if (answer == ui::vbYes) return Gravar();
        if (clearOnNo && clear) (this->*clear)(false);
        return true;
    };
    if (LastInnerTab == "tabOutros" && Changed())
        return ask("Foram feitas alterações nesta apólice.", false, nullptr);
    if (LastInnerTab == "tabCoberturas" && Cobert_Changed())
        return ask("Foram feitas alterações às coberturas desta apólice.", true, &frmApolice::SetCobert_Changed);
    // A receipt pane's edit, return details included: a No gives it up (its new row too).
    if (LastInnerTab == "tabPremios")
        return SettleReceiptEdit(ReceiptPane::Premio, InnerQuestion("Foram feitas alterações ao recibo de prémio de seguro."));
    if (LastInnerTab == "tabEstornos")
        return SettleReceiptEdit(ReceiptPane::Estorno, InnerQuestion("Foram feitas alterações ao recibo de estorno."));
    if (LastInnerTab == "tabSinistros")
        return SettleReceiptEdit(ReceiptPane::Sinistro, InnerQuestion("Foram feitas alterações ao recibo de sinistro."));
    return true;
}

void frmApolice::TabStrip2_Click()
{
    const ui::Tab* tab = TabStrip2.SelectedItem();
    if (!tab || tab->Key() == LastInnerTab) return;
    // Tabs added and removed while a term is filled prepare no page: the start-up step selects one.
    if (filling_) return;
    Hourglass pointer(*this);
    Trap(
        "frmApolice", "TabStrip2_Click", false,
        [&] {
            if (!ConnectionAnswers(this)) return false;
            if (!LeaveInnerPage()) {
                if (HasTab(TabStrip2, LastInnerTab)) TabStrip2.Tabs()(LastInnerTab).SetSelected(true);
                return false;
            }
            const ui::Tab* selected = TabStrip2.SelectedItem();
            if (!selected) return false;
            const std::string key = selected->Key();
            if (!InnerPageWork(key)) return false;
            LastInnerTab = key;
            EnableAlwaysButtons();
            return true;
        },
        [&] { return ErrorText() + "| TabStrip2 = " + std::to_string(TabStrip2.SelectedItem() ? TabStrip2.SelectedItem()->Index() : 0); });
}

void frmApolice::ShowInnerPage(const std::string& key)
{
    Frame_Recibos.SetVisible(key == "tabPremios");
    Frame_Estornos.SetVisible(key == "tabEstornos");
    Frame_Sinistros.SetVisible(key == "tabSinistros");
    Frame_Coberturas.SetVisible(key == "tabCoberturas");
    Frame_Obs.SetVisible(key == "tabOutros");
    Frame_Devolucao.SetVisible(false);
}

void frmApolice::SetMenuBarButtons(const std::string& shown)
{
    for (const char* key : {"mnPremios", "mnEstornos", "mnSinistros"})
        if (HasButton(Toolbar2, key)) Toolbar2.Buttons()(key).SetVisible(shown == key);
}

bool frmApolice::InnerPageWork(const std::string& key)
{
    const bool premios = key == "tabPremios", estornos = key == "tabEstornos", sinistros = key == "tabSinistros";
    if (premios || estornos || sinistros) {
        ShowInnerPage(key);
        if (sinistros) {
            PreencherCombo("SnMotivo_Sinistro", "");
            PreencherCombo("SnProcessoNo", "");
        }
        if (!ConnectionAnswers(this)) return false;
        if (estornos) PreencherCombo("EsMotivo_Estorno", "");
        ui::ListView& list = premios ? ListView1 : estornos ? ListView3 : ListView5;
        if (premios) Fill_Recibos();
        else if (estornos) Fill_Estornos();
        else Fill_Sinistros();
        const int n = list.ListItems().Count();
        if (n > 0) {
            if (premios) {
                list.ListItems()(n).EnsureVisible();
                list.ListItems()(n).SetSelected(true);
                ShowRecibo(n);
            } else {
                if (estornos) ShowEstorno(n);
                else ShowSinistro(n);
                list.ListItems()(n).EnsureVisible();
                list.ListItems()(n).SetSelected(true);
            }
        } else {
            Toolbar1.Buttons()("btNovo").SetEnabled(true);
            for (const char* b : {"btConverter", "btDevolver", "btEliminar"}) Toolbar1.Buttons()(b).SetEnabled(false);
            if (premios) Toolbar1.Buttons()("btPagamentos").SetEnabled(false);
            if (estornos) Frame3.SetVisible(false);
            if (sinistros) Frame10.SetVisible(false);
            if (menus_) {
                const auto set = [&](const char* name, bool on) {
                    if (ui::Menu* item = menus_->Item(name)) item->SetEnabled(on);
                };
                if (premios) {
                    for (const char* m : {"mnCriarPremio", "mnPremioAntecipado"}) set(m, true);
                    for (const char* m : {"mnPlanoPagamentos", "mnConverter", "mnDevolverRecibo", "mnEliminarRegisto"})
                        set(m, false);
                } else if (estornos) {
                    set("mnEstorno", true);
                    for (const char* m : {"mnDevolverEstorno", "mnEliminarEstorno"}) set(m, false);
                } else {
                    set("mnRegistarSinistro", true);
                    for (const char* m : {"mnDevolverSinistro", "mnEliminarSinistro", "mnPOCSinistros"}) set(m, false);
                }
            }
        }
        SetRecibo_Changed(false);
        SetEstorno_Changed(false);
        SetSinistro_Changed(false);
        SetMenuBarButtons(premios ? "mnPremios" : estornos ? "mnEstornos" : "mnSinistros");
        return true;
    }
    if (key == "tabCoberturas") {
        ShowInnerPage(key);
        CoverageLoader(0);
    } else if (key == "tabOutros") {
        Frame_Devolucao.SetVisible(false);
        const bool changed = Changed();
        const std::string motivo = FXAnulacao_Motivo.Text();
        PreencherCombo("FXAnulacao_Motivo", "");
        FXAnulacao_Motivo.SetText(motivo);
        Fill_Obs();
        Fill_Transferencia();
        SetChanged(changed);
        ShowInnerPage(key);
    } else {
        return true;
    }
    SetMenuBarButtons("");
    for (const char* b : CommandButtons) Toolbar1.Buttons()(b).SetEnabled(false);
    SetRecibo_Changed(false);
    SetEstorno_Changed(false);
    return true;
}

} // namespace policies
