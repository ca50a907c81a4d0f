#pragma once
// The collection window of one receipt: through the insurer, or through the brokerage in
// instalments (premiums, reimbursements) or in one payment to the client (refunds, indemnities).
// Opened by the policy window's collection links and by the class PPagamentos; it hands back to
// its opener when it closes.
#include "platform/com/Dispatch.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace policies::payments {
struct SwitchMovement;
}

namespace policies {

class frmPlanoPag : public ui::Form, public com::Dispatch
{
public:
    frmPlanoPag();

    // Set by the opener before the window is shown; read while it loads.
    std::string Username;
    long Recibo_ID = 0;
    long Contacto_ID = 0;
    long Seguradora_ID = 0;
    // The policy window that opened this one; Nothing when opened for the host, and closing then
    // only hides the window, which its class unloads.
    core::Variant OwnerForm;
    // Value to collect by plan and minimum monthly instalment.
    double vvLiquidar = 0;
    double vvPrestacao_min = 0;

    // The payment window closed: the plan is read again and its row selected.
    void Reactivate(ui::Form* form);
    // Lists the plan rows again.
    void Fill_Refresh();
    // Locks the plan fields once a row is paid.
    void See_Locks();

    // Called by name by the payment window ("Reactivate") and the credit dialogs ("Fill_Refresh",
    // "Contacto_ID").
    core::Variant Invoke(std::string_view name, com::VbCallType kind, com::Args& args) override;
    bool Supports(std::string_view name) const override;

    // header
    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 11310, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label10{Picture1, "Label10", ui::Rect{900, 300, 8700, 255}, "Cobrança do Recibo: "};
    ui::Image Image2{Picture1, "Image2", ui::Rect{10440, 180, 480, 480}};
    // insurer collection
    ui::OptionButton Option1{*this, "Option1", ui::Rect{240, 1050, 4500, 255}, "Cobrança através da Seguradora:"};
    ui::CheckBox FXP_Directo_Efectuado{*this, "FXP_Directo_Efectuado", ui::Rect{600, 1425, 2400, 255},
                                       "Pagamento efectuado:"};
    ui::Label LbData_Pag{*this, "LbData_Pag", ui::Rect{3240, 1455, 1500, 255}, "Data Pagamento:"};
    ui::MaskEdBox FXData_Pag{*this, "FXData_Pag", ui::Rect{4800, 1395, 1335, 315}, "##-##-####"};
    ui::Label LbRecibo_No{*this, "LbRecibo_No", ui::Rect{6480, 1455, 1300, 255}, "Nº Documento:"};
    ui::TextBox FXRecibo_No{*this, "FXRecibo_No", ui::Rect{7860, 1395, 3000, 315}};
    // brokerage collection
    ui::OptionButton Option2{*this, "Option2", ui::Rect{240, 1950, 4500, 255},
                             "Cobrança através do Mediador / Corretor:"};
    // instalment plan
    ui::Frame Frame_Recebimentos{*this, "Frame_Recebimentos", ui::Rect{240, 2280, 10740, 4260}};
    ui::Label Label1{Frame_Recebimentos, "Label1", ui::Rect{360, 75, 1700, 255}, "Valor total a cobrar:"};
    ui::TextBox FXLiquidar{Frame_Recebimentos, "FXLiquidar", ui::Rect{2100, 30, 1600, 315}};
    ui::Label Label6{Frame_Recebimentos, "Label6", ui::Rect{3900, 75, 1900, 255}, "Modo Pagamento:"};
    ui::ComboBox FXModo_Pagamento{Frame_Recebimentos, "FXModo_Pagamento", ui::Rect{5880, 30, 2400, 315},
                                  ui::vbComboDropdownList};
    ui::Label Label9{Frame_Recebimentos, "Label9", ui::Rect{360, 495, 1700, 255}, "Entrada Inicial:"};
    ui::TextBox FXEntrada{Frame_Recebimentos, "FXEntrada", ui::Rect{2100, 450, 1600, 315}};
    ui::Label Label4{Frame_Recebimentos, "Label4", ui::Rect{3900, 495, 1900, 255}, "A partir da data:"};
    ui::MaskEdBox FXData_Inicio{Frame_Recebimentos, "FXData_Inicio", ui::Rect{5880, 450, 1335, 315}, "##-##-####"};
    ui::Label Label2{Frame_Recebimentos, "Label2", ui::Rect{360, 915, 1700, 255}, "Nº de Prestações:"};
    ui::TextBox FXNum{Frame_Recebimentos, "FXNum", ui::Rect{2100, 870, 1600, 315}};
    ui::Label Label3{Frame_Recebimentos, "Label3", ui::Rect{3900, 915, 1900, 255}, "Mensalidade Mínima:"};
    ui::TextBox FXPrestacao_min{Frame_Recebimentos, "FXPrestacao_min", ui::Rect{5880, 870, 1600, 315}};
    ui::CommandButton Command2{Frame_Recebimentos, "Command2", ui::Rect{8400, 450, 2220, 375},
                               "&Processar Plano >>"};
    ui::CommandButton Command3{Frame_Recebimentos, "Command3", ui::Rect{8400, 870, 2220, 375}, "&Apagar Plano"};
    ui::PictureBox ListView1_Frame{Frame_Recebimentos, "ListView1_Frame", ui::Rect{360, 1350, 10260, 2355}};
    ui::ListView ListView1{ListView1_Frame, "ListView1", ui::Rect{15, 15, 10200, 2295}};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::Label Label5{Frame_Recebimentos, "Label5", ui::Rect{6600, 3855, 1700, 255}, "Total por pagar:"};
    ui::TextBox FXSum{Frame_Recebimentos, "FXSum", ui::Rect{8400, 3810, 2220, 315}};
    // one payment to the client
    ui::Frame Frame_Pagamentos{*this, "Frame_Pagamentos", ui::Rect{240, 2280, 10740, 4260}};
    ui::CheckBox FXEPag_Efectuado{Frame_Pagamentos, "FXEPag_Efectuado", ui::Rect{360, 75, 2600, 255},
                                  "Pagamento Efectuado:"};
    ui::Label LbEData_Pagamento{Frame_Pagamentos, "LbEData_Pagamento", ui::Rect{360, 495, 2000, 255},
                                "Data Pagamento:"};
    ui::MaskEdBox FXEData_Pagamento{Frame_Pagamentos, "FXEData_Pagamento", ui::Rect{2400, 450, 1335, 315},
                                    "##-##-####"};
    ui::Label LbEModo_Pagamento{Frame_Pagamentos, "LbEModo_Pagamento", ui::Rect{360, 915, 2000, 255},
                                "Modo Pagamento:"};
    ui::ComboBox FXEModo_Pagamento{Frame_Pagamentos, "FXEModo_Pagamento", ui::Rect{2400, 870, 3300, 315},
                                   ui::vbComboDropdownList};
    ui::Label LbEDocumento{Frame_Pagamentos, "LbEDocumento", ui::Rect{360, 1335, 2000, 255}, "Nº Documento:"};
    ui::TextBox FXEDocumento{Frame_Pagamentos, "FXEDocumento", ui::Rect{2400, 1290, 3300, 315}};
    ui::Label FXCaixa_ID_Label{Frame_Pagamentos, "FXCaixa_ID_Label", ui::Rect{360, 1755, 2000, 255},
                               "Caixa a movimentar:"};
    ui::ComboBox FXCaixa_ID{Frame_Pagamentos, "FXCaixa_ID", ui::Rect{2400, 1710, 3300, 315}, ui::vbComboDropdownList};
    // pre-settlement
    ui::CheckBox FXdata_pre_liquidacao{*this, "FXdata_pre_liquidacao", ui::Rect{240, 6720, 5400, 255},
                                       "Registar este recibo como pré-liquidado ao Segurador."};
    ui::Label FXdata_pre_liquidacao_Label{*this, "FXdata_pre_liquidacao_Label", ui::Rect{5700, 6735, 3600, 255},
                                          "(data da pré-liquidação)"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{9480, 6660, 1500, 375}, "&Fechar"};
    // the plan list's popup
    ui::Menu mnMenu{*this, "mnMenu", "Menu"};
    ui::Menu mnAbrir{mnMenu, "mnAbrir", "&Visualizar e Pagar"};
    ui::Menu mnInserir{mnMenu, "mnInserir", "&Inserir"};
    ui::Menu mnBar1{mnMenu, "mnBar1", "-"};
    ui::Menu mnEnviar{mnMenu, "mnEnviar", "Enviar valor para crédito do cliente"};
    ui::Menu mnReceber{mnMenu, "mnReceber", "Liquidar com um crédito do cliente"};
    ui::Menu mnBar2{mnMenu, "mnBar2", "-"};
    ui::Menu mnProcessar{mnMenu, "mnProcessar", "Processar Plano"};
    ui::Menu mnApagar{mnMenu, "mnApagar", "Apagar Plano"};

    // Collection through the insurer and through the brokerage. The insurer's refuses a receipt with
    // paid instalments, a settled one (chosen by the user) and an advance one, then clears the plan
    // and switches; the brokerage's refuses a settled receipt or one the insurer collected, then loads.
    void Option1_Click();
    void Option2_Click();
    // Loads the plan or single-payment fields; a receipt still with the insurer is moved back (its
    // UPDATE, movement and, for premiums and reimbursements, its plan in one unit). False when the
    // closed period refused or the move back was not stored.
    bool Fill_Plano();
    // Deletes the receipt's plan rows and resets its plan columns, unless a row has been paid.
    bool Limpar_Plano();
    void Command3_Click();
    void mnApagar_Click();
    // Generates and stores the plan from the plan fields, inside the caller's unit when there is one.
    // False when it failed (reported) and the caller's unit must not be committed.
    bool Command2_Click();
    void mnProcessar_Click();

    // The plan fields: remembered on entry, checked, and the plan generated again when left changed.
    void FXData_Inicio_GotFocus();
    void FXData_Inicio_Validate(bool& cancel);
    void FXData_Inicio_LostFocus();
    void FXEntrada_GotFocus();
    void FXEntrada_Validate(bool& cancel);
    void FXEntrada_LostFocus();
    void FXNum_GotFocus();
    void FXNum_Validate(bool& cancel);
    void FXNum_LostFocus();
    void FXPrestacao_min_GotFocus();
    void FXPrestacao_min_Validate(bool& cancel);
    void FXPrestacao_min_LostFocus();
    void FXModo_Pagamento_GotFocus();
    void FXModo_Pagamento_Click();

    // The plan list and its popup.
    void ListView1_BeforeLabelEdit(int& cancel);
    void ListView1_ItemClick(ui::ListItem& item);
    void ListView1_MouseUp(int Button, int Shift, double X, double Y);
    void ListView1_DblClick();
    void mnAbrir_Click();
    void mnInserir_Click();
    // Part of the selected row's payment (or the plan's excess over the receipt) to the client's
    // credit; the selected row paid from that credit.
    void mnEnviar_Click();
    void mnReceber_Click();

protected:
    // The handlers of the payment check boxes return at once while it is True: the window changes
    // a box itself.
    bool vvIgnorarClick = false;
    // Runs change with vvIgnorarClick set, and clears it afterwards whatever happens.
    void IgnoringClicks(const std::function<void()>& change);
    // Selects an option after a refusal; its handler runs, but an option it puts back in turn is only
    // selected, so two refusals cannot alternate without end.
    void PutBackOption(ui::OptionButton& option);
    bool vvPuttingBack = false;
    bool vvOptionsQuiet = false;
    // Form_Load is running: the checks made only on a user's change are skipped.
    bool vvLoading = false;
    // The user changes the route now (not the window's loading, nor an option put back).
    bool UserChoosing() const { return Visible() && !vvLoading && !vvPuttingBack; }

    // The down payment as last accepted; the text of the plan field being edited, as on entry.
    double vvEntrada = 0;
    std::string vvValorAnterior;
    // A generation is running; the mode list's selections made by the window's own code start none.
    bool vvGerando = false;
    bool vvModosQuiet = false;
    // Fill_Plano is running: a generation it starts does not load the plan again.
    bool vvCarregandoPlano = false;
    // A paid row refused a generation: said, and the stored plan shown again.
    void PaidElsewhere();
    void QuietModes(const std::function<void()>& change);
    void RegenerateWhenChanged(const std::string& text);
    void RecomputeMinimum(long instalments);
    // A list row was clicked since the last mouse-up.
    bool vvItemClick = false;
    // The plan row last opened in the payment window.
    long vvP_Pagamento_ID = 0;
    // The p_pagamento_id of the list's selected row; error 91 without one.
    long SelectedRowId() const;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Command1_Click();
    void FXP_Directo_Efectuado_Click();
    // Ticked, registers the payment to the client; cleared, undoes it. Whatever writes nothing leaves
    // the box showing what is stored.
    void FXEPag_Efectuado_Click();
    // The click's checks and writes; false when nothing was written and the box goes back.
    bool PagamentoEfectuado(bool registar);
    // The single-payment fields locked (paid) or open for a payment.
    void ShowPagamentoLocked(bool paid);
    // The box and the fields as the receipt's stored flag says.
    void ShowPagamentoStored();
    void FXEData_Pagamento_GotFocus();
    void FXEData_Pagamento_LostFocus();
    void FXEData_Pagamento_Validate(bool& cancel);
    void FXdata_pre_liquidacao_Click();
    // The cash boxes of a payment to the client; false when the accounting link could not be used.
    bool FillCaixas();
    // Closing's writes; true when the window may hand back (false: M2 keeps it open).
    bool CloseWrites();
    void HandBack(int& cancel);
    std::string ErrorTail() const;
    // The receipt back from the insurer: the UPDATE and its movement, inside the caller's unit.
    // movedByOther: another user had already moved it back, and nothing was written.
    bool SwitchBack(const core::Variant& tipo, const core::Variant& reciboNo, const core::Variant& apoliceNo,
                    const core::Variant& premioTotal, bool& movedByOther);
    // Another user changed the route while this window was deciding: said to the user.
    void RouteChangedByOther();
    // Deletes the receipt's unpaid instalments inside the caller's unit; false when a row is left,
    // another user's payment since the list was drawn, which keeps the plan.
    bool DeleteUnpaidRows();
    // The unpaid plan deleted and the plan columns reset; false, with the columns kept, when a paid
    // row is left.
    bool ClearUnpaidPlan();
    // What the receipt's movements of that switch and of the switch away leave on the client's
    // account, on the side the switch back puts it (the client's debit for premiums).
    core::Currency ClientCarries(const payments::SwitchMovement& back, const core::Variant& tipo);
    // A switch's movement of premio_total: the client's leg, then the insurer's, related to the receipt.
    bool PostSwitch(const payments::SwitchMovement& movement, const core::Variant& reciboNo,
                    const core::Variant& apoliceNo, const core::Variant& premioTotal);
    // The receipt to the insurer: the stored state shown and, the first time, its UPDATE and
    // movement in one unit (begun here or joined). False after a refusal, a failed leg or an error.
    bool Fill_Directo();
    // What ticking and clearing "Pagamento efectuado:" change on the window, without writing.
    void ShowDirectoDone();
    void ShowDirectoPending();
    void FXData_Pag_GotFocus();
    void FXData_Pag_LostFocus();
    void FXData_Pag_Validate(bool& cancel);

    // "Pagamento efectuado:" as the window last read it stored (Fill_Directo) or stored it itself;
    // nothing until the insurer collection was shown. Its writes hold the receipt to it.
    std::optional<bool> directoDoneShown_;
    // The stored p_directo_efectuado differs from what the window shows.
    bool DirectoDoneChanged(const core::Variant& stored) const;

    std::shared_ptr<frmPlanoPag> self_;
    std::shared_ptr<ui::Form> paymentWindow_;
    bool placed_ = false;
};

} // namespace policies
