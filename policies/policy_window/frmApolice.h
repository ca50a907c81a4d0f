#pragma once
// The policy window: one annual term of a policy, its header, the receipt, refund and claim panes,
// the coverages, the other data of the term, and the outer pages (amendments, pending matters,
// documents, rights, sub-policies). One class over several sources: loading and creating a term
// (frmApolice_Load), its state (frmApolice_State), the lookup combos (frmApolice_Combos), the
// holder's caption (frmApolice_Descrit), the design (frmApolice_Design) and the pages
// (frmApolice_Tabs).
#include "common/frmMainChilds.h"
#include "platform/com/Dispatch.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "policies/host/LoadedRows.h"
#include "policies/receipts/Gravar_Recibos.h"
#include "policies/receipts/ReceiptPanes.h"
#include "policies/policy_window/logic/Layout.h"
#include "platform/com/standins/ucVxArqDoc.h"
#include "platform/com/standins/ucVxComm.h"
#include "platform/core/DateTime.h"

#include <array>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace db {
class Connection;
class Recordset;
}

namespace policies {

class frmApolice_Menus;
class frmApoliceAnular;
class frmCobertura;

class frmApolice : public ui::Form, public com::Dispatch
{
public:
    frmApolice();
    ~frmApolice() override;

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
    // The insurer of a new contract; 0 when none was chosen.
    long NovaApolice_Seguradora_ID = 0;
    // A receipt to show once loaded; a receipt to start once loaded (number, total, kind).
    long OpenInRecibo = 0;
    std::string NovoRecibo_No;
    double NovoRecibo_Premio_Total = 0;
    long NovoRecibo_Tipo_ID = 0;
    bool InsertReciboWizard = false;
    // The public class that opened the window and the host's callback object (may be nothing).
    core::Variant MainClass;
    core::Variant CallbackClass;
    // The mailing composers of the letters window's last letter and last e-mails.
    core::Variant FrmMailings;
    core::Variant FrmEmails;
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
    // The dirty flags of the premium and refund panes, written directly by the lists.
    bool RcChanged = false;
    bool EsChanged = false;
    // The panes' new, unsaved receipts (their list rows have no key) and the kind of a new premium
    // receipt (1 normal, 2 advance; 0 for none).
    bool RcNew = false;
    long RcNew_Tipo = 0;
    bool EsNew = false;
    bool SnNew = false;
    // The values of a new premium receipt set aside before a renewal, to be entered again after it.
    struct NovoRecibo
    {
        std::string Recibo_No;
        core::Variant Data_Emissao, Data_Vencimento, Data_Resolucao;
        core::Currency Premio_Simples, Premio_Comercial, Premio_Total;
        std::string Guia_No;
        core::Variant Data_Inicio, Data_Fim;
        core::Currency Comissao_CR, Comissao_C, Comissao_M, Comissao;
        double Comissao_CR_Perc = 0, Comissao_C_Perc = 0, Comissao_M_Perc = 0;
        std::string Motivo;
    };
    NovoRecibo NewRec;
    bool NewRec_InProgress = false;
    long NewRec_Tipo = 0;
    // The receipt shown in the pane of the inner tab shown; 0 when none.
    long CurrentRecibo_ID = 0;
    // Key of the inner tab whose page was last shown ("0" after Fill: the next click runs in full).
    std::string LastInnerTab = "0";
    // Receipt panes (receipts): their state beyond the controls, and the window's calls the savers make.
    ReceiptPanes Recibos;
    // What the window loaded of the term and of the receipts its three lists show, in the columns
    // their writers write: a save finds out whether someone else changed them since.
    LoadedRows LoadedTerm{"tbClientes_Rarireze", "apolice_id",
                          {"contacto_id", "credor_id", "tomador_id", "seguradora_id", "comercial_id", "executivo_id",
                           "envio_contacto_id", "envio_morada_id", "origem_id", "proposta_no", "apolice_no",
                           "ramo_id", "produto_id", "duracao_id", "modo_pag_id", "data_inicio", "data_termo",
                           "forma_pagamento_id", "updates_not_allowed", "local_pagamento_id", "premio_simples",
                           "premio", "premio_total", "nib_iban", "balcao_id", "data_contrato", "data_reprovacao",
                           "motivo_reprovacao", "data_envio_cliente", "anulacao_data", "anulacao_motivo"}};
    std::array<LoadedRows, 3> LoadedReceipts{ReceiptColumns(), ReceiptColumns(), ReceiptColumns()};
    // The designed size, the base of the resize layout.
    long LastWidth = 0;
    long LastHeight = 0;

    // Loads the term Apolice_ID, creating a new one (or a sub-policy of Apolice_Master_ID) when it
    // is 0. Does nothing while an earlier load is in force (Working). False when it gave up.
    bool Fill();
    // Runs the save chain; True when every part saved. A receipt needs a saved term: on a new term
    // with a receipt edit pending, the term is saved first, through its own checks.
    bool Gravar();

    // ---- What is pending in the window (frmApolice_Save.cpp) ----
    enum class ReceiptPane { Premio, Estorno, Sinistro };
    // The pane holds an unsaved edit: its receipt's columns or its return date and reason.
    bool ReceiptPending(ReceiptPane pane) const;
    bool AnyReceiptPending() const;
    // Any section holds an unsaved edit.
    bool AnythingPending() const;
    // Gives up the pane's unsaved edit whichever page is in front: its flags, its new receipt and
    // that receipt's keyless row; with reshow, the pane then shows its selected (or last) row again,
    // or hides when its list is empty.
    void DropReceiptEdit(ReceiptPane pane, bool reshow = true);
    // Asks about the pane's unsaved edit with the question given: Yes saves once, No drops the edit,
    // Cancel changes nothing. True when the pane is left with nothing pending.
    bool SettleReceiptEdit(ReceiptPane pane, const std::string& question);

private:
    void DropReceiptFlags(ReceiptPane pane);
    void ReturnDetailsChanged();

public:
    // The change flag of the policy term; setting it while the window is being filled does nothing.
    bool Changed() const { return changed_; }
    void SetChanged(bool value);
    // A contact changed: refreshes the contact-dependent parts, keeping the change flags.
    void RefreshContacto(long& ID);
    // Clears and refills the lookup combo of that name (exact spelling) from its table.
    void PreencherCombo(const std::string& Ctrl_Name, const std::string& Argument);
    // The holder's caption (Descrit1) from the contact tables.
    void Fill_Descrit();
    // A full name shortened to its first and last word.
    std::string NomeApelido(const std::string& Nome);

    // The state of the term shown.
    bool NotInForce() const { return notInForce_; }
    bool PolicyCancelled() const { return policyCancelled_; }
    bool NewPolicyCreated() const { return newPolicyCreated_; }
    // The window's menu form (created by the first Fill).
    frmApolice_Menus* Menus() const { return menus_.get(); }

    ui::ControlArray<ui::Label> Label{"Label"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::ImageList ImageList2{*this, "ImageList2", 16, 16};
    // The coverage tree's pictures: 3 a group, 4 a property coverage.
    ui::ImageList ImageList3{*this, "ImageList3", 16, 16};
    ui::ImageList ImageList6{*this, "ImageList6", 16, 16};
    ui::ImageList ImageList10{*this, "ImageList10", 16, 16};
    ui::ImageList ImageList11{*this, "ImageList11", 16, 16};
    ui::Timer Timer1{*this, "Timer1", 5000, false};
    ui::Timer Timer2{*this, "Timer2", 0, false};
    // The menu bar across the top, the main toolbar under it; the buttons that do not fit the
    // toolbar are offered by the chevron at its right end (ToolbarMais).
    ui::Frame Frame15{*this, "Frame15", ui::Rect{0, 0, 11895, 390}, ""};
    ui::Toolbar Toolbar2{Frame15, "Toolbar2", ui::Rect{45, 30, 11805, 330}};
    ui::Frame Frame14{*this, "Frame14", ui::Rect{0, 390, 11895, 1025}, ""};
    ui::Toolbar Toolbar1{Frame14, "Toolbar1", ui::Rect{45, 45, 11805, 945}};
    ui::Toolbar ToolbarMais{Frame14, "ToolbarMais", ui::Rect{11490, 45, 360, 945}};
    // The chevron's menu, filled with the buttons past the toolbar's end each time it opens.
    ui::Menu mnMais{*this, "mnMais", ""};
    ui::Frame Frame6{*this, "Frame6", ui::Rect{0, 1415, 11895, 735}, ""};
    ui::Label BarraFundo{*this, "BarraFundo", ui::Rect{0, 1415, 11895, 735}};
    ui::Label Descrit2{Frame6, "Descrit2", ui::Rect{120, 45, 7800, 390}, "Apólice de Seguro"};
    ui::Label Descrit1{Frame6, "Descrit1", ui::Rect{120, 435, 6000, 255}, "(...)"};
    ui::Label FXRisco_Label1{Frame6, "FXRisco_Label1", ui::Rect{6300, 435, 3000, 255}, "Risco: ... "};
    ui::Label FXRisco_Label2{Frame6, "FXRisco_Label2", ui::Rect{9450, 435, 1000, 255}, "(ver risco)"};
    ui::TabStrip TabStrip1{*this, "TabStrip1", ui::Rect{60, 2190, 11775, 6960}};
    ui::CheckBox FXApolice_Verified{*this, "FXApolice_Verified", ui::Rect{9480, 2220, 2280, 255}, "Contrato verificado:"};
    ui::Frame Frame_Bottom{*this, "Frame_Bottom", ui::Rect{0, 9150, 11895, 360}, ""};
    ui::Label Label_Modificado{Frame_Bottom, "Label_Modificado", ui::Rect{120, 75, 6900, 255}, "Contrato modificado por "};
    ui::CheckBox FXUpdates{Frame_Bottom, "FXUpdates", ui::Rect{7200, 60, 4560, 255}, "Impedir actualizações externas nesta apólice"};
    ui::Frame Frame5{*this, "Frame5", ui::Rect{120, 2550, 11655, 6540}, ""};
    ui::Frame Frame1{Frame5, "Frame1", ui::Rect{0, 0, 11655, 1800}, ""};
    ui::ComboBox FXSeguradora_ID{Frame1, "FXSeguradora_ID", ui::Rect{1260, 150, 2080, 315}, ui::vbComboDropdownList};
    ui::TextBox FXProposta_No{Frame1, "FXProposta_No", ui::Rect{1260, 480, 2080, 315}};
    ui::TextBox FXapolice_no{Frame1, "FXapolice_no", ui::Rect{1260, 810, 2080, 315}};
    ui::ComboBox FXRamo_id{Frame1, "FXRamo_id", ui::Rect{1260, 1140, 2080, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXProduto_id{Frame1, "FXProduto_id", ui::Rect{1260, 1470, 2080, 315}, ui::vbComboDropdownList};
    ui::Frame Frame8{Frame1, "Frame8", ui::Rect{3400, 45, 2300, 1365}, "Anuidade: "};
    ui::Frame Frame11{Frame1, "Frame11", ui::Rect{5760, 45, 2300, 1365}, "Prémios:"};
    ui::Frame Frame4{Frame1, "Frame4", ui::Rect{8120, 45, 2300, 1365}, "Pagamento:"};
    ui::ComboBox FXDuracao_id{Frame8, "FXDuracao_id", ui::Rect{960, 255, 1250, 315}, ui::vbComboDropdownList};
    ui::MaskEdBox FXData_Inicio{Frame8, "FXData_Inicio", ui::Rect{960, 615, 1250, 315}, "##-##-####"};
    ui::MaskEdBox FXData_Termo{Frame8, "FXData_Termo", ui::Rect{960, 975, 1250, 315}, "##-##-####"};
    ui::TextBox FXPremio_Simples{Frame11, "FXPremio_Simples", ui::Rect{960, 255, 1250, 315}};
    ui::TextBox FXPremio{Frame11, "FXPremio", ui::Rect{960, 615, 1250, 315}};
    ui::TextBox FXPremio_Total{Frame11, "FXPremio_Total", ui::Rect{960, 975, 1250, 315}};
    ui::ComboBox FXForma_Pagamento_id{Frame4, "FXForma_Pagamento_id", ui::Rect{960, 255, 1250, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXLocal_Pagamento_id{Frame4, "FXLocal_Pagamento_id", ui::Rect{960, 615, 1250, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXModo_Pag_id{Frame4, "FXModo_Pag_id", ui::Rect{960, 975, 1250, 315}, ui::vbComboDropdownList};
    ui::PictureBox FXGrafico{Frame1, "FXGrafico", ui::Rect{10480, 105, 1110, 1215}};
    ui::Timer Timer3{FXGrafico, "Timer3", 0, false};
    ui::ComboBox FXComercial_id{Frame1, "FXComercial_id", ui::Rect{4320, 1470, 2340, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXExecutivo_Id{Frame1, "FXExecutivo_Id", ui::Rect{7480, 1470, 2940, 315}, ui::vbComboDropdownList};
    ui::Toolbar Toolbar10{Frame1, "Toolbar10", ui::Rect{10480, 1410, 285, 375}};
    ui::Toolbar Toolbar11{Frame1, "Toolbar11", ui::Rect{10765, 1410, 285, 375}};
    ui::Toolbar Toolbar12{Frame1, "Toolbar12", ui::Rect{11050, 1410, 285, 375}};
    ui::Toolbar Toolbar13{Frame1, "Toolbar13", ui::Rect{11335, 1410, 285, 375}};
    ui::TabStrip TabStrip2{Frame5, "TabStrip2", ui::Rect{0, 1845, 11655, 4695}};
    ui::Frame Frame_Devolucao{Frame5, "Frame_Devolucao", ui::Rect{5410, 5850, 6180, 600}, "Detalhes de Devolução:"};
    ui::MaskEdBox FXData_Devolucao{Frame_Devolucao, "FXData_Devolucao", ui::Rect{120, 225, 1400, 315}, "##-##-####"};
    ui::ComboBox FXMotivo_Devolucao{Frame_Devolucao, "FXMotivo_Devolucao", ui::Rect{2400, 225, 3660, 315}, ui::vbComboDropdown};
    ui::Frame Frame_Recibos{Frame5, "Frame_Recibos", ui::Rect{60, 2220, 11535, 4260}, ""};
    ui::TextBox ListView1_Frame{Frame_Recibos, "ListView1_Frame", ui::Rect{0, 0, 5290, 4260}};
    ui::ListView ListView1{Frame_Recibos, "ListView1", ui::Rect{15, 15, 5260, 4230}};
    ui::Label Label69{Frame_Recibos, "Label69", ui::Rect{5600, 1500, 5600, 255}, "Para inserir recibos de prémios"};
    ui::Label Label67{Frame_Recibos, "Label67", ui::Rect{5600, 1830, 5600, 255}, "Clique aqui"};
    ui::Label Label68{Frame_Recibos, "Label68", ui::Rect{5600, 2160, 5600, 255}, "ou utilize o botão Novo da barra de ferramentas."};
    ui::Frame Frame2{Frame_Recibos, "Frame2", ui::Rect{5350, 0, 6180, 4260}, "Detalhes do Prémio:"};
    ui::Label RcShape{Frame2, "RcShape", ui::Rect{60, 180, 6060, 15}};
    ui::TextBox RcRecibo_No{Frame2, "RcRecibo_No", ui::Rect{1290, 225, 1080, 285}};
    ui::MaskEdBox RcData_Emissao{Frame2, "RcData_Emissao", ui::Rect{1290, 525, 1650, 285}, "##-##-####"};
    ui::MaskEdBox RcData_Vencimento{Frame2, "RcData_Vencimento", ui::Rect{1290, 825, 1650, 285}, "##-##-####"};
    ui::MaskEdBox RcData_Resolucao{Frame2, "RcData_Resolucao", ui::Rect{1290, 1125, 1650, 285}, "##-##-####"};
    ui::MaskEdBox RcData_Inicio{Frame2, "RcData_Inicio", ui::Rect{1290, 1725, 1650, 285}, "##-##-####"};
    // The receipt panes' series labels (rcSerie, EsSerie, SnSerie) share one place: the pane's right
    // end, above the rows. Each holds the shown receipt's id in its Tag.
    static constexpr ui::Rect SerieBox{4980, 0, 1080, 195};
    ui::Label rcSerie{Frame2, "rcSerie", SerieBox, "Nº de Série:"};
    // The premium receipt's state, on the pane's top line; a click opens its settlement.
    ui::Label PContas{Frame2, "PContas", ui::Rect{1950, 0, 3000, 195}, "Recibo Liquidado. "};
    ui::TextBox RcPremio_Simples{Frame2, "RcPremio_Simples", ui::Rect{4290, 225, 1740, 285}};
    ui::TextBox RcPremio_Comercial{Frame2, "RcPremio_Comercial", ui::Rect{4290, 525, 1740, 285}};
    ui::TextBox RcPremio_Total{Frame2, "RcPremio_Total", ui::Rect{4290, 825, 1740, 285}};
    ui::TextBox RcGuia_No{Frame2, "RcGuia_No", ui::Rect{4290, 1125, 1740, 285}};
    ui::MaskEdBox RcData_Fim{Frame2, "RcData_Fim", ui::Rect{4290, 1725, 1740, 285}, "##-##-####"};
    ui::TextBox RcComissao_cr{Frame2, "RcComissao_cr", ui::Rect{1290, 2325, 1650, 285}};
    ui::TextBox RcComissao_cr_Perc{Frame2, "RcComissao_cr_Perc", ui::Rect{4290, 2325, 1740, 285}};
    ui::TextBox RcComissao_m{Frame2, "RcComissao_m", ui::Rect{1290, 2625, 1650, 285}};
    ui::TextBox RcComissao_m_Perc{Frame2, "RcComissao_m_Perc", ui::Rect{4290, 2625, 1740, 285}};
    ui::TextBox RcComissao_c{Frame2, "RcComissao_c", ui::Rect{1290, 2925, 1650, 285}};
    ui::TextBox RcComissao_c_Perc{Frame2, "RcComissao_c_Perc", ui::Rect{4290, 2925, 1740, 285}};
    ui::TextBox RcComissao{Frame2, "RcComissao", ui::Rect{1290, 3225, 1650, 285}};
    ui::CheckBox RcRecibo_Verified{Frame2, "RcRecibo_Verified", ui::Rect{3060, 3240, 2900, 255}, "Verificação Sistema"};
    ui::Label Label31{Frame2, "Label31", ui::Rect{120, 3570, 2700, 255}, "Cobrança do recibo:"};
    ui::Label Label98{Frame2, "Label98", ui::Rect{1920, 3570, 1000, 255}, "Clique aqui"};
    ui::CheckBox RcRecibo_Comercial_Verified{Frame2, "RcRecibo_Comercial_Verified", ui::Rect{3060, 3540, 2900, 255}, "Verificação Comercial"};
    ui::Label RcPlanoLocal{Frame2, "RcPlanoLocal", ui::Rect{120, 3870, 1400, 255}, ""};
    ui::Label RCLiquidacao{Frame2, "RCLiquidacao", ui::Rect{1560, 3870, 1400, 255}, ""};
    ui::Label RcPlanoPrestacao{Frame2, "RcPlanoPrestacao", ui::Rect{3060, 3870, 1200, 255}, "Por liquidar:"};
    ui::TextBox RcPorLiquidar{Frame2, "RcPorLiquidar", ui::Rect{4290, 3825, 1320, 285}};
    ui::Toolbar Toolbar7{Frame2, "Toolbar7", ui::Rect{5640, 3780, 420, 375}};
    ui::Frame Frame_Estornos{Frame5, "Frame_Estornos", ui::Rect{60, 2220, 11535, 4260}, ""};
    ui::TextBox ListView3_Frame{Frame_Estornos, "ListView3_Frame", ui::Rect{0, 0, 5290, 4260}};
    ui::ListView ListView3{Frame_Estornos, "ListView3", ui::Rect{15, 15, 5260, 4230}};
    ui::Label Label10{Frame_Estornos, "Label10", ui::Rect{5600, 1500, 5600, 255}, "Para inserir estornos"};
    ui::Label Label5{Frame_Estornos, "Label5", ui::Rect{5600, 1830, 5600, 255}, "Clique aqui"};
    ui::Label Label9{Frame_Estornos, "Label9", ui::Rect{5600, 2160, 5600, 255}, "ou utilize o botão Novo da barra de ferramentas."};
    ui::Frame Frame3{Frame_Estornos, "Frame3", ui::Rect{5350, 0, 6180, 4260}, "Detalhes do Estorno:"};
    ui::Label EsShape{Frame3, "EsShape", ui::Rect{60, 180, 6060, 15}};
    ui::TextBox EsRecibo_No{Frame3, "EsRecibo_No", ui::Rect{1290, 225, 1080, 285}};
    ui::MaskEdBox EsData_Emissao{Frame3, "EsData_Emissao", ui::Rect{1290, 525, 1650, 285}, "##-##-####"};
    ui::TextBox EsGuia_No{Frame3, "EsGuia_No", ui::Rect{1290, 825, 1650, 285}};
    ui::MaskEdBox EsData_Inicio{Frame3, "EsData_Inicio", ui::Rect{1290, 1725, 1650, 285}, "##-##-####"};
    ui::Label EsSerie{Frame3, "EsSerie", SerieBox, "Nº de Série:"};
    ui::ComboBox EsMotivo_Estorno{Frame3, "EsMotivo_Estorno", ui::Rect{1290, 1125, 4740, 315}, ui::vbComboDropdown};
    ui::TextBox EsPremio_Simples{Frame3, "EsPremio_Simples", ui::Rect{4290, 225, 1740, 285}};
    ui::TextBox EsPremio_Comercial{Frame3, "EsPremio_Comercial", ui::Rect{4290, 525, 1740, 285}};
    ui::TextBox EsPremio_Total{Frame3, "EsPremio_Total", ui::Rect{4290, 825, 1740, 285}};
    ui::MaskEdBox EsData_Fim{Frame3, "EsData_Fim", ui::Rect{4290, 1725, 1740, 285}, "##-##-####"};
    ui::TextBox EsComissao_cr{Frame3, "EsComissao_cr", ui::Rect{1290, 2325, 1650, 285}};
    ui::TextBox EsComissao_cr_Perc{Frame3, "EsComissao_cr_Perc", ui::Rect{4290, 2325, 1740, 285}};
    ui::TextBox EsComissao_m{Frame3, "EsComissao_m", ui::Rect{1290, 2625, 1650, 285}};
    ui::TextBox EsComissao_m_Perc{Frame3, "EsComissao_m_Perc", ui::Rect{4290, 2625, 1740, 285}};
    ui::TextBox EsComissao_c{Frame3, "EsComissao_c", ui::Rect{1290, 2925, 1650, 285}};
    ui::TextBox EsComissao_c_Perc{Frame3, "EsComissao_c_Perc", ui::Rect{4290, 2925, 1740, 285}};
    ui::TextBox EsComissao{Frame3, "EsComissao", ui::Rect{1290, 3225, 1650, 285}};
    ui::CheckBox EsRecibo_Verified{Frame3, "EsRecibo_Verified", ui::Rect{3060, 3240, 2900, 255}, "Verificação Sistema"};
    ui::Label EsLabel_Devolucao{Frame3, "EsLabel_Devolucao", ui::Rect{120, 3570, 1700, 255}, "Cobrança do estorno:"};
    ui::Label Label6{Frame3, "Label6", ui::Rect{1920, 3570, 1000, 255}, "Clique aqui"};
    ui::CheckBox EsRecibo_Comercial_Verified{Frame3, "EsRecibo_Comercial_Verified", ui::Rect{3060, 3540, 2900, 255}, "Verificação Comercial"};
    ui::Label Label41{Frame3, "Label41", ui::Rect{120, 3870, 1000, 255}, "Liquidação:"};
    ui::Label EsLiquidacao{Frame3, "EsLiquidacao", ui::Rect{1290, 3870, 1650, 255}, ""};
    ui::Label EsPContas{Frame3, "EsPContas", ui::Rect{1950, 0, 3400, 195}, ""};
    ui::Toolbar Toolbar9{Frame3, "Toolbar9", ui::Rect{5640, 3780, 420, 375}};
    ui::Frame Frame_Sinistros{Frame5, "Frame_Sinistros", ui::Rect{60, 2220, 11535, 4260}, ""};
    ui::TextBox ListView5_Frame{Frame_Sinistros, "ListView5_Frame", ui::Rect{0, 0, 5290, 4260}};
    ui::ListView ListView5{Frame_Sinistros, "ListView5", ui::Rect{15, 15, 5260, 4230}};
    ui::Label Label42{Frame_Sinistros, "Label42", ui::Rect{5600, 1500, 5600, 255}, "Para inserir recibos de indemnização"};
    ui::Label Label44{Frame_Sinistros, "Label44", ui::Rect{5600, 1830, 5600, 255}, "Clique aqui"};
    ui::Label Label43{Frame_Sinistros, "Label43", ui::Rect{5600, 2160, 5600, 255}, "ou utilize o botão Novo da barra de ferramentas."};
    ui::Frame Frame10{Frame_Sinistros, "Frame10", ui::Rect{5350, 0, 6180, 4260}, "Detalhes do Recibo de Indemnização:"};
    ui::Label SnShape{Frame10, "SnShape", ui::Rect{60, 180, 6060, 15}};
    ui::MaskEdBox SnData_Emissao{Frame10, "SnData_Emissao", ui::Rect{2000, 225, 1650, 285}, "##-##-####"};
    ui::TextBox SnRecibo_No{Frame10, "SnRecibo_No", ui::Rect{2000, 605, 1650, 285}};
    ui::TextBox SnGuia_No{Frame10, "SnGuia_No", ui::Rect{2000, 985, 1650, 285}};
    ui::Label Label_Motivo{Frame10, "Label_Motivo", ui::Rect{120, 1410, 1850, 255}, "Motivo Sinistro:"};
    ui::ComboBox SnMotivo_Sinistro{Frame10, "SnMotivo_Sinistro", ui::Rect{2000, 1365, 3300, 315}, ui::vbComboDropdown};
    ui::Label Label_Valor{Frame10, "Label_Valor", ui::Rect{120, 1790, 1850, 255}, "Valor Indemnização:"};
    ui::TextBox SnValor{Frame10, "SnValor", ui::Rect{2000, 1745, 1650, 285}};
    ui::ComboBox SnProcessoNo{Frame10, "SnProcessoNo", ui::Rect{2000, 2125, 3300, 315}, ui::vbComboDropdownList};
    ui::Label SnSerie{Frame10, "SnSerie", SerieBox, "Nº de Série:"};
    ui::Label SnLabel_Devolucao{Frame10, "SnLabel_Devolucao", ui::Rect{120, 3570, 1700, 255}, "Cobrança do recibo:"};
    ui::Label Label1{Frame10, "Label1", ui::Rect{1920, 3570, 1000, 255}, "Clique aqui"};
    ui::CheckBox SnRecibo_Verified{Frame10, "SnRecibo_Verified", ui::Rect{3060, 3240, 2900, 255}, "Verificação Sistema"};
    ui::CheckBox SnRecibo_Comercial_Verified{Frame10, "SnRecibo_Comercial_Verified", ui::Rect{3060, 3540, 2900, 255}, "Verificação Comercial"};
    ui::Label Label141{Frame10, "Label141", ui::Rect{120, 3870, 1000, 255}, "Liquidado:"};
    ui::Label SnLiquidado{Frame10, "SnLiquidado", ui::Rect{1290, 3870, 1650, 255}, ""};
    ui::Label LbPorLiquidar{Frame10, "LbPorLiquidar", ui::Rect{3060, 3870, 1200, 255}, "Por liquidar:"};
    ui::TextBox SnPorLiquidar{Frame10, "SnPorLiquidar", ui::Rect{4290, 3825, 1320, 285}};
    ui::Label SnPContas{Frame10, "SnPContas", ui::Rect{2000, 2970, 3960, 255}, ""};
    ui::Toolbar Toolbar8{Frame10, "Toolbar8", ui::Rect{5640, 3780, 420, 375}};
    ui::Frame Frame_Coberturas{Frame5, "Frame_Coberturas", ui::Rect{60, 2220, 11535, 4260}, ""};
    ui::TextBox TreeView1_Frame{Frame_Coberturas, "TreeView1_Frame", ui::Rect{0, 0, 6700, 3810}};
    ui::TreeView TreeView1{Frame_Coberturas, "TreeView1", ui::Rect{15, 15, 6670, 3780}};
    ui::ListView ListView2{Frame_Coberturas, "ListView2", ui::Rect{15, 15, 6670, 3780}};
    ui::Toolbar Toolbar4{Frame_Coberturas, "Toolbar4", ui::Rect{0, 3870, 3800, 390}};
    ui::Label Label3{Frame_Coberturas, "Label3", ui::Rect{6915, 1560, 3690, 735},
                     "Selecione a cobertura que pretende ver os respectivos detalhes. Estes serão apresentados neste "
                     "espaço."};
    // The coverage detail pane: the rows keep their order and spacing fitted into the page's height.
    ui::Frame Frame12{Frame_Coberturas, "Frame12", ui::Rect{6795, 0, 3930, 4260}, "Detalhes da Cobertura: "};
    ui::Label FXCodigo{Frame12, "FXCodigo", ui::Rect{1460, 300, 2335, 240}, ""};
    ui::Label FXTipo{Frame12, "FXTipo", ui::Rect{1460, 630, 2335, 300}, ""};
    ui::Label FXdescrit{Frame12, "FXdescrit", ui::Rect{1460, 960, 2335, 480}, ""};
    ui::TextBox FXValor{Frame12, "FXValor", ui::Rect{1505, 1470, 2040, 315}};
    ui::TextBox FXTaxa{Frame12, "FXTaxa", ui::Rect{1505, 1845, 2040, 315}};
    ui::TextBox FXFranquia{Frame12, "FXFranquia", ui::Rect{1505, 2220, 2040, 315}};
    ui::TextBox FXCopagamento{Frame12, "FXCopagamento", ui::Rect{1505, 2595, 2040, 315}};
    ui::TextBox FXPremio_Fixo{Frame12, "FXPremio_Fixo", ui::Rect{1505, 3210, 2040, 315}};
    ui::TextBox FXTexto{Frame12, "FXTexto", ui::Rect{1505, 1470, 2040, 315}};
    ui::TextBox FXObs{Frame12, "FXObs", ui::Rect{1505, 3585, 2040, 630}};
    ui::Frame Frame_Obs{Frame5, "Frame_Obs", ui::Rect{60, 2220, 11535, 4260}, ""};
    ui::ComboBox FXOrigem_ID{Frame_Obs, "FXOrigem_ID", ui::Rect{1440, 120, 4200, 315}, ui::vbComboDropdownList};
    ui::TextBox FXNIB{Frame_Obs, "FXNIB", ui::Rect{1440, 450, 3780, 285}};
    ui::CommandButton FXNIB_Abrir{Frame_Obs, "FXNIB_Abrir", ui::Rect{5250, 450, 390, 285}, "..."};
    ui::MaskEdBox FXData_Contrato{Frame_Obs, "FXData_Contrato", ui::Rect{1440, 780, 1300, 285}, "##-##-####"};
    ui::ComboBox FXBalcao_ID{Frame_Obs, "FXBalcao_ID", ui::Rect{3600, 780, 2040, 315}, ui::vbComboDropdownList};
    ui::MaskEdBox FXData_Envio_Cliente{Frame_Obs, "FXData_Envio_Cliente", ui::Rect{1440, 1110, 1300, 285}, "##-##-####"};
    ui::CheckBox FXTransferencia{Frame_Obs, "FXTransferencia", ui::Rect{120, 1455, 5500, 255}, "Transferência de mediação"};
    ui::Frame Frame9{Frame_Obs, "Frame9", ui::Rect{60, 1800, 5640, 2400}, "Relações: "};
    ui::TextBox FXCredor_id{Frame9, "FXCredor_id", ui::Rect{1440, 300, 3000, 285}};
    ui::Toolbar Toolbar5{Frame9, "Toolbar5", ui::Rect{4470, 255, 1080, 375}};
    ui::TextBox FXTomador_id{Frame9, "FXTomador_id", ui::Rect{1440, 810, 3000, 285}};
    ui::Toolbar Toolbar6{Frame9, "Toolbar6", ui::Rect{4470, 765, 1080, 375}};
    ui::ComboBox FXEnvio_Contacto_ID{Frame9, "FXEnvio_Contacto_ID", ui::Rect{1440, 1320, 4080, 315}, ui::vbComboDropdownList};
    ui::ComboBox FXEnvio_Morada_ID{Frame9, "FXEnvio_Morada_ID", ui::Rect{1440, 1830, 4080, 315}, ui::vbComboDropdownList};
    ui::Frame Frame7{Frame_Obs, "Frame7", ui::Rect{5760, 60, 5715, 1380}, "Anulação: "};
    ui::MaskEdBox FXAnulacao_Data{Frame7, "FXAnulacao_Data", ui::Rect{1080, 255, 1300, 285}, "##-##-####"};
    ui::ComboBox FXAnulacao_Motivo{Frame7, "FXAnulacao_Motivo", ui::Rect{1080, 615, 4500, 315}, ui::vbComboDropdown};
    ui::Label Label_Anulado{Frame7, "Label_Anulado", ui::Rect{120, 1020, 5460, 255}, ""};
    ui::Frame Frame16{Frame_Obs, "Frame16", ui::Rect{5760, 1500, 5715, 1050}, "Reprovação de Proposta: "};
    ui::MaskEdBox FXData_Reprovacao{Frame16, "FXData_Reprovacao", ui::Rect{1080, 255, 1300, 285}, "##-##-####"};
    ui::ComboBox FXMotivo_Reprovacao{Frame16, "FXMotivo_Reprovacao", ui::Rect{1080, 615, 4500, 315}, ui::vbComboDropdown};
    ui::Frame Frame13{*this, "Frame13", ui::Rect{120, 2550, 11655, 6540}, ""};
    // The amendments under their heading, the toolbar above the list at its right end.
    ui::Label Label_Actas{Frame13, "Label_Actas", ui::Rect{60, 105, 3000, 255}, "Listagem de Actas:"};
    ui::Toolbar Toolbar3{Frame13, "Toolbar3", ui::Rect{8055, 0, 3600, 390}};
    ui::TextBox ListView6_Frame{Frame13, "ListView6_Frame", ui::Rect{0, 420, 11655, 6120}};
    ui::ListView ListView6{Frame13, "ListView6", ui::Rect{15, 435, 11625, 6090}};
    ui::Frame Frame_Pendentes{*this, "Frame_Pendentes", ui::Rect{120, 2550, 11655, 6540}, ""};
    ui::Frame Frame_Anexos{*this, "Frame_Anexos", ui::Rect{120, 2550, 11655, 6540}, ""};
    ui::Frame Frame_Permissoes{*this, "Frame_Permissoes", ui::Rect{120, 2550, 11655, 6540}, ""};
    ui::CommandButton Command11{Frame_Permissoes, "Command11", ui::Rect{6555, 6120, 1650, 375}, "&Remover"};
    ui::CommandButton Command12{Frame_Permissoes, "Command12", ui::Rect{8255, 6120, 1650, 375}, "Inserir &Grupo"};
    ui::CommandButton Command13{Frame_Permissoes, "Command13", ui::Rect{9955, 6120, 1650, 375}, "Inserir Utilizador"};
    ui::Frame Frame_Subrarireze{*this, "Frame_Subrarireze", ui::Rect{120, 2550, 11655, 6540}, ""};
    // The sub-policies, the toolbar above the list at its right end.
    ui::Toolbar Toolbar14{Frame_Subrarireze, "Toolbar14", ui::Rect{8055, 0, 3600, 390}};
    ui::TextBox ListView4_Frame{Frame_Subrarireze, "ListView4_Frame", ui::Rect{0, 420, 11655, 6120}};
    ui::ListView ListView4{Frame_Subrarireze, "ListView4", ui::Rect{15, 435, 11625, 6090}};

    // ---- Saving: the change flags of the sections, the save chain and its writers (frmApolice_Save*) ----
    // A flag's write is ignored while a pane is being filled, and for the two premium-pane flags also
    // while the window is hidden or another inner tab is shown. The save button and mnGravar show
    // whether any flag is set. RcChanged, EsChanged and the Recibos members are the flags' storage
    // (a direct write changes the value only).
    bool Recibo_Changed() const { return RcChanged; }
    void SetRecibo_Changed(bool value);
    bool Recibo_Changed_Devolucao() const { return Recibos.Recibo_Changed_Devolucao; }
    void SetRecibo_Changed_Devolucao(bool value);
    bool Permition_Changed() const { return permitionChanged_; }
    void SetPermition_Changed(bool value);
    bool Estorno_Changed() const { return EsChanged; }
    void SetEstorno_Changed(bool value);
    bool Estorno_Changed_Devolucao() const { return Recibos.Estorno_Changed_Devolucao; }
    void SetEstorno_Changed_Devolucao(bool value);
    bool Sinistro_Changed() const { return Recibos.SnChanged; }
    void SetSinistro_Changed(bool value);
    bool Sinistro_Changed_Devolucao() const { return Recibos.Sinistro_Changed_Devolucao; }
    void SetSinistro_Changed_Devolucao(bool value);
    bool Cobert_Changed() const { return cobertChanged_; }
    void SetCobert_Changed(bool value);
    // The writers of the chain that belong to the window, in the order Gravar runs them (the receipt
    // panes' savers come between the term and the coverages); each True when its section has
    // nothing left to save.
    bool Gravar_Apolice();
    bool Gravar_Coberturas();
    bool Gravar_Permitions();
    // What the chain calls of parts of the window built elsewhere; each part sets its own once. With
    // no coverage writer the coverages have nothing that could have changed.
    struct SaveParts
    {
        bool (*Gravar_Coberturas)(frmApolice&) = nullptr;
        void (*mnRenovar_Click)(frmApolice&) = nullptr;
    };
    static SaveParts& SavePartsOf();
    // The term's note: its text is both what the user typed and what is stored. A note is saved only
    // once loaded for the term shown (Fill_Obs), so a save never drops a note nobody saw.
    ui::TextBox ucVxObs1{Frame_Obs, "ucVxObs1", ui::Rect{5760, 2610, 5715, 1590}};
    void Fill_Obs();
    bool ObsLoaded() const { return obsApolice_ID_ != 0 && obsApolice_ID_ == Apolice_ID; }
    // The contract's rights as the rights tab edits them: entries of a code and four right digits.
    struct PermitionsPane
    {
        std::string LoginUser, ModuleCode, TableName;
        std::string GroupCodes, UserCodes;
        // Where the groups' and users' names are read.
        db::Connection* DataConnection = nullptr;
        // The entry chosen in the pane: 'G' or 'U' and its position from 0; -1 when none.
        char SelectedList = 'U';
        int SelectedIndex = -1;
        std::function<void()> PermitionsChanged;
        // The list that shows the entries: groups first, then users, each with its four rights.
        ui::ListView* List = nullptr;
        // Offers the groups ('G') or users ('U') given as code and name; the code chosen, "" for none.
        std::function<std::string(char, const std::vector<std::pair<std::string, std::string>>&)> Choose;
        void InsertGroup();
        void InsertUser();
        void RemoveSelected();
        // Sets one right (0 open, 1 change, 2 remove, 3 change rights) of the selected entry to '1'
        // (granted), '2' (refused) or '0' (not set).
        void SetRight(int right, char digit);
        // The selected entry's four digits; "" when none is selected.
        std::string SelectedDigits() const;
        // Rebuilds the list from the entries.
        void Refresh();
        // Shows the selected entry's rights in the boxes under the buttons.
        std::function<void()> SelectionChanged;
        // Whether the entry chosen is the one the list highlights; told to the user when not.
        bool ChosenIsHighlighted();
    };
    PermitionsPane ucVxPermitions1;
    // The rights tab's list of entries (the pane's face, laid out under the pane's name).
    ui::ListView ucVxPermitions1_List{Frame_Permissoes, "ucVxPermitions1", ui::Rect{120, 120, 11415, 5880}};
    // The selected entry's four rights, one box each, in the list's order of columns.
    ui::ControlArray<ui::Label> lbDireito{"lbDireito"};
    ui::ControlArray<ui::ComboBox> cbDireito{"cbDireito"};
    bool showingRights_ = false;
    void ShowSelectedRights();
    int WirePermissoes();
    int permissoesWired_ = WirePermissoes();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void ucVxPermitions1_PermitionsChanged();
    // The pop-up of the last notice shown.
    core::Variant NoticePopup;
    static constexpr const char* NotificationPopupClassId = "{314E3FB1-9793-4B1D-887D-A9FD18ADEB1D}";
    // The main toolbar's save button.
    void Toolbar1_ButtonClick(ui::ToolbarButton& Button);
    // The return-data flags back to False (a load and the reset on closing).
    void ClearReturnDataFlags();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Design();
    // The per-load state, cleared when the window closes.
    void Clear_Locals();
    void CallHostBack();
    // Lets go of everything the window holds for one opening.
    void Release(bool unloading);
    // An open window keeps itself alive, as the window system keeps its open windows.
    void KeepAlive();

    // Fill in steps.
    void ApplyRestrictions();
    bool NovaApolice();
    bool CarregarApolice();
    void ClearBoundControls();
    void ShowRow(db::Recordset& rs);
    void ApplyPolicyState(db::Recordset& rs);
    bool ClosingSteps();
    void SingleEntry(ui::ComboBox& combo, const core::Variant& id, const core::Variant& name);
    // The ids and numbers a report of the window carries.
    std::string ErrorText() const;

    void TabStrip1_Click();
    void TabStrip2_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Form_Resize();

    bool changed_ = false;
    bool filling_ = false;
    bool notInForce_ = false;
    bool policyCancelled_ = false;
    bool newPolicyCreated_ = false;
    bool verifiedBoxUpdating_ = false;
    // The cancellation date and reason as loaded (their SQL literals): the contract-wide write of
    // them happens only when the user changed them here.
    std::string loadedCancellation_;
    std::string CancellationLiterals();
    // True (after telling the user, the box in front) when the cancellation date holds a text that is
    // not a date.
    bool CancellationDateRefused();
    std::shared_ptr<frmApolice_Menus> menus_;
    // The designed placement of every control, the base of the resize.
    struct Placement
    {
        double left = 0, top = 0, width = 0, height = 0;
    };
    std::map<const ui::Control*, Placement> designed_;
    std::shared_ptr<frmApolice> self_;

    // ---- Saving (frmApolice_Save*) ----
    bool permitionChanged_ = false;
    bool cobertChanged_ = false;
    // The term's saved coverage rows as the tab loaded them or its last save left them: the save
    // writes over the term's rows only while they still hold them.
    long coverageRowsTerm_ = 0;
    std::vector<std::string> coverageRowsLoaded_;
    long obsApolice_ID_ = 0;
    int SaveDesign();
    int saveWired_ = SaveDesign();
    // Writes one flag through its let: the procedure names the let in error reports.
    void LetFlag(const char* procedure, bool& flag, bool value, bool premiumPane, bool verifiedBox);
    void ShowPendingWork();
    void ShowNotice(const std::string& title, const std::string& text);

    // Header fields (frmApolice_Header*): relations, send-to contact and address, bank account,
    // lookup combos, duration rule, premiums, insurer/branch/product.
public:
    // Show the name of the contact whose id the creditor / insured-person field holds.
    void Refresh_Credor();
    void Refresh_Tomador();
    // The contacts component; the search component's class (the pick of a contact).
    static constexpr const char* ContactsProgId = "Root_Lumn.General";
    static constexpr const char* SearchClassId = "{0EF40DCD-A326-4089-BD73-DA59703AA12F}";
    // Reloads the coverage tree of the term (0: its first node selected); the coverages plug in here.
    ui::Event<void(long)> CoverageLoader;

private:
    int WireHeader();
    void ContactToolbarClick(ui::TextBox& field, const std::string& key, void (frmApolice::*refresh)(),
                             const char* procedure);
    void RefreshContactName(ui::TextBox& field, const char* procedure);
    void ContactKeyUp(ui::TextBox& field, int keyCode, int shift);
    void FXEnvio_Contacto_ID_GotFocus();
    void FXEnvio_Contacto_ID_Click();
    void FXEnvio_Contacto_ID_KeyUp(int keyCode, int shift);
    void FXEnvio_Morada_ID_GotFocus();
    void FXEnvio_Morada_ID_Click();
    void FXEnvio_Morada_ID_KeyUp(int keyCode, int shift);
    void EnvioGotFocus(ui::ComboBox& list, const char* fillName, bool testTag, const char* procedure);
    void FXNIB_Abrir_ButtonClick();
    void FXNIB_Change();
    struct Lookup;
    void LookupGotFocus(const Lookup& lookup);
    void LookupClick(ui::ComboBox& combo);
    void LookupDelete(const Lookup& lookup, int keyCode, int shift);
    void FXBalcao_ID_Click();
    void FXDuracao_id_Validate(bool& Cancel);
    void PremioGotFocus(ui::TextBox& box);
    void PremioValidate(ui::TextBox& box, bool& Cancel);
    void PremioLostFocus(ui::TextBox& box);
    void FXSeguradora_ID_Click();
    void FXRamo_id_GotFocus();
    void FXRamo_id_Click();
    // The multi-branch master and the sub-policy locks.
    void CheckMultiRamo();
    void CheckMasterID();
    void FXRamo_id_KeyUp(int keyCode, int shift);
    void FXProduto_id_GotFocus();
    void FXProduto_id_Click();
    void FXProduto_id_LostFocus();
    void FXProposta_No_Change();
    // The raw value the focused header field had on entry; emptied when some fields are left.
    std::string ValueOnEntry;
    // True while a header list is refilled or re-selected from code.
    bool ComboFillInProgress = false;
    // The search component while a pick of a contact runs.
    core::Variant searchGeneral_;
    int headerWired_ = WireHeader();

    // ---- Lists (frmApolice_Lists*, frmApolice_Counters*): the receipt, refund, claim and amendment
    // lists, the panes' show and clear calls, the tab counters and jumps, the risk caption ----
public:
    // Rebuild a list whole, in its order, selecting no row; an empty receipt list sets its commands.
    void Fill_Recibos();
    void Fill_Estornos();
    void Fill_Sinistros();
    void Fill_Actas();
    // Show the row at that position (from 1) of its list in its pane.
    void ShowRecibo(long Index);
    void ShowEstorno(long Index);
    void ShowSinistro(long Index);
    // The counts in the tab captions; the two outer counts are also returned (0 when not read).
    void Fill_Totais();
    long Fill_Total_Actas();
    long Fill_Total_Assuntos();
    // Bring the amendments or the pending matters forward.
    void SeeActas();
    void SeeAssuntos();
    // The header's risk caption from the term's default insured object.
    void Fill_Risco();
    // The captions of the coverage detail fields.
    ui::Label LabelValor{Frame12, "LabelValor", ui::Rect{45, 1505, 1320, 240}, "Valor:"};
    ui::Label FXTaxa_Label{Frame12, "FXTaxa_Label", ui::Rect{45, 1875, 1320, 240}, "Taxa:"};
    ui::Label FXFranquia_Label{Frame12, "FXFranquia_Label", ui::Rect{45, 2250, 1320, 240}, "Franquia:"};
    ui::Label FXCopagamento_Label{Frame12, "FXCopagamento_Label", ui::Rect{45, 2625, 1320, 240}, "Franquia valor:"};
    // Under its box: the pane is too narrow for it beside the box.
    ui::Label FXCopagamento_Label2{Frame12, "FXCopagamento_Label2", ui::Rect{1505, 2925, 2040, 240}, "(ou copagamento)"};
    ui::Label FXPremio_Fixo_Label{Frame12, "FXPremio_Fixo_Label", ui::Rect{45, 3240, 1320, 240}, "Prémio:"};
    ui::Label FXObs_Label{Frame12, "FXObs_Label", ui::Rect{45, 3615, 1320, 240}, "Obs:"};

    // ---- Policy commands (frmApolice_PolicyCommands.cpp): the menu targets of the contract ----
    void mnApoliceDuplicar_Click();
    void mnAnular_Click();
    void mnConverterVigor_Click();
    void mnComissionistas_Click();
    // A double click on the "Comissões:" caption of the premium pane (29) or the refund pane (32):
    // the selected saved receipt's commission split, for a user who may alter the contract.
    void Label_DblClick(int Index);
    void mnAlterarTomador_Click();
    void mnAlterarSeguradora_Click();
    void mnEliminarApolice_Click();
    void mnFechar_Click();
    void mnEstornos_Click();
    void mnAjuda_Click();

    // ---- New receipts and the small receipt commands (receipts/frmApolice_NewReceipts.cpp) ----
    void mnRecibos_Click();
    void mnCriarPremio_Click();
    void mnPremioAntecipado_Click();
    void mnProvisorios_Click();
    void mnPlanoPagamentos_Click();
    void mnReembolsosPagamentos_Click();
    void mnLegenda_Click();
    void mnLegenda1_Click();
    void mnLegendaSinistros_Click();
    void mnSuspender_Click();
    void mnEstorno_Click();
    void mnRegistarSinistro_Click();
    void mnReembolso_Click();
    // "&Gravar Apólice": the save chain.
    void mnGravar_Click();
    // The renewal of the term (also run by the save chain after a receipt was kept for the next term).
    void mnRenovar_Click();
    // Step 16 of a load: the receipt preset by the new-receipt wizard, started in its tab.
    void StartPresetReceipt();
    // Menu targets: the postings viewer of the receipt selected in the visible list, the document
    // imports (no owner yet) and the coverage entries, which act on the selected own entry.
    void ShowPOCMovimentos();
    void DocRarirezEubstituir();
    void mnImportarPropostaSubstituir();
    void mnImportarReciboSubstituir();
    void mnImportarEstornoSubstituir();
    void mnImportarSinistroSubstituir();
    // Whether the coverage the details show is the one the tree highlights; told to the user when not.
    bool ShownCoverageIsHighlighted();
    void mnCoberturasDefs_Click();
    void mnCoberturasRemover_Click();
    // The receipt lists' popup menus: a right click on a list, the "Clique aqui" of an empty pane, and
    // the claim pane's collection link.
    void ListView1_MouseUp(int Button, int Shift, double X, double Y);
    void ListView3_MouseUp(int Button, int Shift, double X, double Y);
    void ListView5_MouseUp(int Button, int Shift, double X, double Y);
    void Label67_Click();
    void Label5_Click();
    void Label44_Click();
    void Label1_Click();
    // The renewal and suspension dialogs, which their own modules provide (a command whose dialog is
    // not there opens nothing and leaves the window enabled); a legend given here replaces the own.
    struct ChildDialogs
    {
        std::function<void(frmApolice&)> Legenda;
        std::function<void(frmApolice&, long Apolice_ID)> Renovacao;
        std::function<void(frmApolice&, long Apolice_ID, long Contacto_ID, long Suspensao_ID, bool WantToFinalize)>
            Suspensao;
    };
    static ChildDialogs& ChildDialogsOf();
    // The receipt panes cleared for a new receipt, and the premium pane's boxes opened or locked.
    void DetalhesRecibo_Limpar();
    void DetalhesRecibo_Enabled(bool ControlsEnabled);
    void DetalhesEstorno_Limpar();
    // The refund pane open for editing or locked (button face, grey text); a settled refund is locked.
    void EstornoSetEnabled(bool Enabled);
    // The refund pane's commission boxes and reason locked or not, their colours left as they are.
    void DetalhesEstorno_Enabled(bool Enabled);
    void DetalhesSinistro_Limpar();

private:
    int newReceiptsWired_ = WireNewReceipts();
    int WireNewReceipts();
    // The pane's unsaved edits before a new receipt clears it: False when the user keeps them.
    bool PaneMayBeCleared(bool changed, const char* line, ui::ListView& list);
    // The start every new receipt shares: the connection, the pane's right (refused with its text),
    // then, when asked, the pane's unsaved edits; False when the command ends there.
    bool NewReceiptMayStart(const char* right, const char* refusal, bool& paneNew, const std::function<bool()>& changed,
                            const char* line, ui::ListView& list, bool askAboutEdits);
    bool NewPremiumMayStart(bool askAboutEdits);
    // The claim commands, one procedure for both kinds.
    void NovoSinistro(bool reembolso);
    // The months one new premium receipt covers, from the payment form; False (with a message for an
    // interval outside 0 to 12) when the command ends there.
    bool NewReceiptMonths(long& months);
    // The new premium pane as a keyless last row of the premium list, shown and marked changed.
    void NewPremiumRow(int icon, const std::string& tag, const std::string& direct);
    // The connection probe as the commands run it (the window, no connection, reconnecting).
    bool CommandProbe();

public:

    // ---- Receipt commands (receipts/frmApolice_ReceiptCommands.cpp) ----
    void mnDuplicarPremio_Click();
    void mnDuplicarEstorno_Click();
    void mnDevolverRecibo_Click();
    void mnDevolverEstorno_Click();
    void mnDevolverSinistro_Click();
    void mnEliminarRegisto_Click();
    void mnEliminarEstorno_Click();
    void mnEliminarSinistro_Click();
    void mnConverter_Click();
    void mnPremioAnuidade_Click(short Index);
    void mnEstornoAnuidade_Click(short Index);
    void mnSinistroAnuidade_Click(short Index);
    void mnPremioAdicional_Click();

    // The "Transferir para outra Anuidade" submenus: one entry per annual term of the contract, the
    // term shown disabled (policy_window/frmApolice_Anuidades.cpp); rebuilt when a receipt is shown.
    void SetMenuAnuidadesPremios();
    void SetMenuAnuidadesEstornos();
    void SetMenuAnuidadesSinistro();

    // A returned receipt's pane (list tags 8 and 11) is locked but for its return date and reason;
    // a pane showing any other receipt, or a new one, is open (policy_window/frmApolice_Returned.cpp).
    void LockReturnedPane(int which, bool locked);
    // The claim pane's captions follow the kind of the claim receipt: indemnity or reimbursement.
    void SetClaimCaptions(bool reimbursement);

private:
    void SetMenuAnuidades(int which);
    // The rows of a receipt list from its query; false when a new receipt being typed is kept.
    bool KeepTypedReceipt(ui::ListView& list, bool& isNew, const char* line);
    void FillReceiptList(int which, ui::ListView& list, const std::string& sql);
    void ApplyEmptyListCommands(int which);
    void ShowListPane(int which, long Index);
    // A click on a row of a receipt list (a press of either button or a key that moved the
    // highlight): the pane's unsaved edit is asked about first, then the row is shown.
    void ReceiptListClick(int which, ui::ListItem& item);
    // The key of the row each pane shows ("" for a receipt being typed); none before the first, once
    // the term is loaded again, or once the list no longer holds it.
    std::optional<std::string> shownReceipt_[3];

public:
    const std::optional<std::string>& ShownReceipt(int which) const { return shownReceipt_[which]; }
    // Whether the receipt list `which` (0 premiums, 1 refunds, 2 claims) highlights the row its pane
    // shows; otherwise the user is told which two differ and the pane's or receipt's command stops.
    bool ShownReceiptIsHighlighted(int which);

private:
    // The hints of an empty receipt list, where its pane stands otherwise.
    void ShowListHints(int which, bool visible);
    int WireLists();
    int listsWired_ = WireLists();

    // Receipt amounts and verification (receipts/ReceiptPaneAmounts.cpp), wired first so that the
    // panes' general handlers leave their boxes alone.
    int receiptAmountsWired_ = WireReceiptPaneAmounts(*this);

    // Receipt panes (receipts): their boxes' edits and the collection link, once the controls exist.
    int receiptPanesWired_ = WireReceiptPanes(*this);

    // ---- Policy number, rejection reason, verification, dates, mediation transfer (frmApolice_Header_Number,
    // _Dates, _Mediation) and what the policy commands need beyond their menu targets
    // (frmApolice_PolicyCommands*) ----
public:
    // Shows the contract's mediation transfer in its box and tooltip; writes nothing.
    void Fill_Transferencia();
    // Opens the insured-risk window on the term shown ("(ver risco)").
    void FXRisco_Label2_Click();
    // The menu-bar toolbar: each button pops up its menu of the menu form under it.
    void Toolbar2_ButtonClick(ui::ToolbarButton& Button);

private:
    int WireNumber();
    void WireDates();
    void WireMediation();
    void FXapolice_no_Change();
    void FXapolice_no_GotFocus();
    void FXapolice_no_LostFocus();
    void FXMotivo_Reprovacao_Change();
    void FXMotivo_Reprovacao_Click();
    void FXMotivo_Reprovacao_GotFocus();
    void FXMotivo_Reprovacao_LostFocus();
    void FXApolice_Verified_Click();
    void FXAnulacao_Data_KeyUp(int keyCode, int shift);
    void FXTransferencia_Click();
    void FXUpdates_Click();
    // Sets a check box from code without running its click handler's work.
    void SetCheckFromCode(ui::CheckBox& box, int value);
    // The window's own cancellation dialog, loaded afresh on every opening.
    std::shared_ptr<frmApoliceAnular> anularDialog_;
    int numberWired_ = WireNumber();

    // ---- Histories, amendment list, coverage toolbar and the callbacks from other windows
    // (frmApolice_Histories.cpp, frmApolice_Amendments.cpp, frmApolice_Callbacks.cpp) ----
public:
    // The history windows of the contract shown, modeless and owned by this window. A term with no
    // row opens none.
    void OpenHistoricoRecibos();
    void OpenHistoricoRenovacoes();
    void OpenHistoricoActas();
    void OpenHistoricoSuspensoes();
    // A child window closed (Coa: which one): the window is usable again, and the amendments (1) or
    // the receipt list in front (6) are rebuilt.
    void Reactivate(long Coa, ui::Form* ObjR);
    // A window that has this one as its callback object closed: the window comes forward, and with
    // flag 0 a master's sub-policy list shown is refilled with the policy ID selected.
    void RemoteKey(core::Variant& ID, long flag = 0);
    // The notification pop-up's answer to a notice this window raised.
    void RetornoZBNotify(core::Variant& Retorno, const std::string& ProcedureCode);
    // The document and communication panes changed: the pending-matters caption is recounted.
    void ucVxArqDoc1_Change();
    void ucVxComm1_Change();
    // The row of a list selected when a child window was opened from it (0: none); Reactivate selects
    // it again. The panes' collection links keep it in Recibos.CobrancaIndex, so both are one.
    long& ReselectIndex = Recibos.CobrancaIndex;
    // The amendment list's toolbar, its rows and the coverage toolbar.
    void Toolbar3_ButtonClick(ui::ToolbarButton& Button);
    void Abrir_Acta();
    void ListView6_BeforeLabelEdit(int& Cancel);
    void ListView6_DblClick();
    void Toolbar4_ButtonClick(ui::ToolbarButton& Button);
    // Called by name by child windows, the host and the notification pop-up.
    core::Variant Invoke(std::string_view name, com::VbCallType kind, com::Args& args) override;
    bool Supports(std::string_view name) const override;

private:
    // The contract (apolice_main_id) of the term shown, read from its row; False when the term has
    // no row or the probe failed.
    bool HistoryContract(long& contract);
    // The id in the key of the selected row of the receipt list in front; 0 when there is none.
    long HistoryReceipt();
    void DeleteActa();
    // The coverage dialog last opened from this window.
    std::shared_ptr<frmCobertura> frmCobertura_;
    int WireAmendments();
    int amendmentsWired_ = WireAmendments();

    // ---- Main toolbar and the windows it opens (frmApolice_Toolbar*.cpp) ----
public:
    // A drop-down item of the main toolbar: the histories and the prints by kind.
    void Toolbar1_ButtonMenuClick(ui::ButtonMenu& ButtonMenu);
    // Prints the receipts of one kind (0 premiums, 1 refunds, 2 claims); for now only the probe runs.
    void Imprimir(long Tipo);
    // The procedure a main-toolbar button runs with that inner tab in front (index from 1 and key);
    // "" when the button does nothing there.
    static std::string Toolbar1Procedure(const std::string& key, int innerTabIndex, const std::string& innerTabKey);
    // The finder is about to reload the window on the policy it found: a new term nobody saved is
    // removed first, with its contract's rights, in one transaction. False when that failed.
    bool ApoliceEncontrada();
    // Before the window is reloaded on another term (the finder, the histories): asks about each
    // unsaved section in turn; Yes saves, No gives the section up. False on a Cancel or a save that
    // did not go through, with the window as it was.
    bool SettleBeforeReload();
    // The refund pane's collection link: the selected refund's payment plan, which the "Cobrança"
    // button also opens on the refunds tab.
    void Label6_Click();
    // The clients component's card viewer.
    static constexpr const char* ClientCardClassId = "{56841911-0E4A-48CF-878B-9999C24077B2}";
    // The main toolbar's pictures, by the buttons' image numbers (16: the save button with unsaved work).
    ui::ImageList ToolbarImages{*this, "ToolbarImages", 16, 16};

private:
    struct Toolbar1Route;
    static const std::vector<Toolbar1Route>& Toolbar1Routes();
    // What each button runs beyond a procedure of its own.
    void ToolbarAvisos();
    void ToolbarCartas();
    void ToolbarCliente();
    void ToolbarProcurar();
    void ToolbarSair();
    // The notices, letters and finder windows the toolbar opened: they close with this window, so
    // none is left working on a window that is gone.
    void ShowToolbarWindow(const std::shared_ptr<ui::Form>& child);
    void CloseToolbarWindows();
    std::vector<std::weak_ptr<ui::Form>> toolbarWindows_;
    int WireToolbar();
    int toolbarWired_ = WireToolbar();
    std::vector<std::unique_ptr<ui::Menu>> maisEntries_;

public:
    // The chevron: a menu of the shown buttons that do not fit the toolbar, each running as the
    // button would (drop-down buttons with their items).
    void ToolbarMais_Click();

private:

    // ---- Shell: resize layout, closing, tabs, start-up timers, premium chart (frmApolice_Layout,
    // frmApolice_Close, frmApolice_Tabs, frmApolice_Timers, frmApolice_Chart) ----
public:
    // The outside panes of the pending-matters and document pages.
    com::standins::ucVxComm ucVxComm1;
    com::standins::ucVxArqDoc ucVxArqDoc1;
    // Fills the sub-policy list of a multi-branch master, selecting the term ID (0: none).
    void FillSubRarireze(long ID);
    void Toolbar14_ButtonClick(ui::ToolbarButton& Button);
    void AbrirFilha();
    // The public class through which the last sub-policy was opened or created.
    core::Variant SubRarireze;
    // The five-year premium figures of the contract, oldest first, and their years joined by "*".
    std::array<double, 5> ChartValues{};
    long ChartCount = 0;
    std::string ChartLabels;
    void DrawChartBars();
    // The statement of the five-year figures for a contract, on the server's day today.
    static std::string FiveYearPremiumSQL(long contract, core::DateTime today);
    // The top of the chart's value axis: 1.2 times the greatest value, to two significant digits.
    static double ChartAxisMaximum(const double* values, long count);
    // Shown when the window cannot close because the database does not answer.
    static const char* const ConnectionLostOnCloseMessage;
    // Shown on closing after a No to saving a new term (OK gives it up, Cancel keeps the window).
    static const char* const NewTermGivenUpMessage;
    // Shown when a new term is not removed because receipts were written on it.
    static const char* const TermWithReceiptsKeptMessage;

private:
    // The designed places of the controls the layout moves, taken at the first resize.
    layout::Boxes layoutDesign_;
    void CaptureLayoutDesign();
    ui::Control* LayoutControl(const std::string& name, int& column) const;
    // The main toolbar's room at the last layout, and its width fitted to the buttons shown.
    double toolbar1Room_ = 0;
    void FitToolbar1();
    // The shown buttons that end past that width of the toolbar, in their order.
    std::vector<ui::ToolbarButton*> Toolbar1Overflow(double width);
    static constexpr double CompactTitleBand = 450;
    void PlaceTitleBand(bool compact);
    int WireShell();
    void ShowOuterPage(const std::string& key);
    void SetOuterButtons(bool receipts);
    void EnableAlwaysButtons();
    void OuterTabWork(const std::string& key);
    void RevertOuterTab();
    bool LeaveInnerPage();
    void ShowInnerPage(const std::string& key);
    void SetMenuBarButtons(const std::string& shown);
    bool InnerPageWork(const std::string& key);
    void TakeChartRow(const core::Variant& ano, const core::Variant& premio);
    void SelectOpenedReceipt(long tipo);
    void Timer3_Timer();
    // Removes the term created by this window and never saved, with its contract's rights when no
    // other term is left, in one transaction. A term that holds receipts (and with them instalments,
    // movements and postings) is never removed: False after telling the user.
    bool DeleteUnsavedTerm();
    // The outer page last prepared, and a switch back to it after a refused save.
    std::string lastOuterTab_ = "tabApolice";
    bool outerRevert_ = false;
    int shellWired_ = WireShell();

    // ---- Coverages (coverages/frmApolice_Coberturas.cpp): the term's coverage tree TreeView1 and its
    // hidden list ListView2, node i paired with item i ----
public:
    // Rebuilds the model from the catalogue of the chosen branch, the term's own entries and its saved
    // choices, and selects the coverage ID (0: the first node). Always False.
    bool Fill_Coberturas(long ID);
    // Clears the checks and values kept in the list.
    void Limpar_Coberturas();
    // Does nothing; False.
    bool ShowCoberturas(long ID);
    // Shows the detail pane for the node and item at that position.
    void ShowDetalhesCobertura(long& Index);
    // The position shown in the detail pane.
    long CoberturaIndex = 0;
    // A node of the tree was clicked (cleared by a double click); the tree only sets and clears it.
    bool ItemClicked = false;
    // Checks every mandatory coverage left unchecked; marks nothing.
    void TreeView1_CheckObrigatorias();
    // The tree's events: a check changed by the user, a click on a node, a button or key let go.
    void TreeView1_NodeCheck(ui::Node& Node);
    void TreeView1_NodeClick(ui::Node& Node);
    void TreeView1_DblClick();
    void TreeView1_MouseUp(int Button, int Shift, double X, double Y);
    void TreeView1_KeyUp(int& KeyCode, int Shift);

private:
    // Opens a new coverage dialog on the term for that entry (0: a new one), modeless and owned.
    void OpenCoberturaDialog(long ID);
    // The detail boxes: any change of an open box marks the coverages changed; the rate, excess,
    // co-payment, fixed-premium and notes boxes write into row CoberturaIndex as they are left; the
    // value and text boxes into the row their tag names.
    void CoverageBoxChange(ui::TextBox& box);
    void CoverageDetailLostFocus(ui::TextBox& box, int type, int subItem, const char* procedure);
    ui::ListItem* CoverageItem(long index);
    long CoverageBoxIndex(const ui::TextBox& box);
    void CoverageValueShown(long index);
    void FXValor_GotFocus();
    void FXValor_Validate(bool& Cancel);
    void FXValor_LostFocus();
    void FXTexto_GotFocus();
    void FXTexto_LostFocus();
    // The save chain's coverage writer.
    bool WriteCoberturas();
    void KeepLoadedCoverages(long term, std::vector<std::string> rows);
    // The term whose model last loaded whole (0: none): a save never writes a partial model.
    long coberturasApolice_ID_ = 0;
    int WireCoberturas();
    int coberturasWired_ = WireCoberturas();

    // ---- Windows not on this station (frmApolice_StationWindows.cpp) ----
public:
    // The windows of work the commands open that this station does not have yet, by the window's
    // name. A command that would open one says so and leaves the policy window as it was, usable; a
    // module that brings its window takes the name off.
    static std::set<std::string>& WindowsNotBuilt();
    // The message a command shows for such a window.
    static std::string WindowNotBuiltMessage(const std::string& name);
    // False after that message when the window `name` is not on this station.
    bool WindowBuilt(const std::string& name);
private:
    int WireStationWindows();
    int stationWindowsWired_ = WireStationWindows();

    // ---- The scan buttons of the header and the receipt panes (frmApolice_Documents.cpp) ----
public:
    void Toolbar10_ButtonClick();
    void Toolbar11_ButtonClick();
    void Toolbar12_ButtonClick();
    void Toolbar13_ButtonClick();
    void Toolbar7_ButtonClick();
    void Toolbar8_ButtonClick();
    void Toolbar9_ButtonClick();
    void Toolbar10_MouseUp(int button, int shift, double x, double y);
    void Toolbar11_MouseUp(int button, int shift, double x, double y);
    void Toolbar12_MouseUp(int button, int shift, double x, double y);
    void Toolbar13_MouseUp(int button, int shift, double x, double y);
    void Toolbar7_MouseUp(int button, int shift, double x, double y);
    void Toolbar8_MouseUp(int button, int shift, double x, double y);
    void Toolbar9_MouseUp(int button, int shift, double x, double y);

private:
    struct Replacement;
    void ReplaceScan(const Replacement& r);
    bool ScanHolder();
    void ScanButton_Click(ui::Toolbar& bar);
    void ScanButton_MouseUp(ui::Toolbar& bar, int button);
    int WireDocuments();
    int documentsWired_ = WireDocuments();
};

} // namespace policies
