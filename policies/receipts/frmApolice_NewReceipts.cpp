// New premium, advance, refund and claim receipts, and the small commands of the receipt menus. A new
// receipt exists only in its pane and as a keyless last row of its list until the save chain inserts it.
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/ListsRows.h"
#include "policies/receipts/Gravar_Recibos.h"
#include "policies/receipts/logic/NewReceipt.h"

#include <optional>

using core::Currency;
using core::DateTime;
using core::Variant;
using modControls::cftDate;
using modControls::cftEuro;
using modControls::cftGeneral;
using modControls::cftPercent;

namespace policies {

namespace {

bool Probe(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

bool Granted(const char* code) { return modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, code); }

void Refuse(const std::string& text)
{
    ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal | ui::vbOKOnly, "Sistema de Segurança");
}

std::string Decimal(long n) { return std::to_string(n); }

DateTime DateOf(ui::Control& box)
{
    const Variant d = modControls::GetControlDate(box, cftDate);
    return d.IsNull() || d.IsEmpty() ? core::NoDate : core::CDate(d);
}

// A date as a list row keeps it.
std::string DateText(ui::Control& box) { return core::CStr(Variant(DateOf(box))); }
std::string DayText(ui::Control& box) { return core::Format(Variant(DateOf(box)), "dd-mm-yyyy"); }

bool HasTab(ui::TabStrip& strip, const std::string& key)
{
    for (int i = 1; i <= strip.Tabs().Count(); ++i)
        if (strip.Tabs()(i).Key() == key) return true;
    return false;
}

// Appends a keyless row with its 38 sub-items, selects it and scrolls it into view; its position.
long AppendRow(ui::ListView& list, const std::string& text, int icon, const std::string& tag,
               const std::vector<std::string>& subItems)
{
    ui::ListItem& row = list.ListItems().Add(-1, {}, text, 0, icon);
    row.SetTag(tag);
    for (size_t i = 0; i < subItems.size(); ++i)
        row.SetSubItems(static_cast<int>(i + 1), subItems[i]);
    const int last = list.ListItems().Count();
    list.ListItems()(last).SetSelected(true);
    list.ListItems()(last).EnsureVisible();
    return last;
}

const char* const NoDate = "01-01-1900";

// The command's own writes into a pane are no edits of the user's.
struct PaneFill
{
    bool& flag;
    explicit PaneFill(bool& f) : flag(f) { flag = true; }
    ~PaneFill() { flag = false; }
};

} // namespace

int frmApolice::WireNewReceipts()
{
    ListView1.MouseUp = [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); };
    ListView3.MouseUp = [this](int b, int s, double x, double y) { ListView3_MouseUp(b, s, x, y); };
    ListView5.MouseUp = [this](int b, int s, double x, double y) { ListView5_MouseUp(b, s, x, y); };
    Label67.Click = [this] { Label67_Click(); };
    Label5.Click = [this] { Label5_Click(); };
    Label44.Click = [this] { Label44_Click(); };
    Label1.Click = [this] { Label1_Click(); };
    SavePartsOf().mnRenovar_Click = [](frmApolice& w) { w.mnRenovar_Click(); };
    return 1;
}

frmApolice::ChildDialogs& frmApolice::ChildDialogsOf()
{
    static ChildDialogs dialogs;
    return dialogs;
}

namespace {

// A new receipt the user declined to save leaves its list with its pane's edits.
void DropKeylessRows(ui::ListView& list)
{
    for (int i = list.ListItems().Count(); i >= 1; --i)
        if (list.ListItems()(i).Key().empty()) list.ListItems().Remove(i);
}

} // namespace

bool frmApolice::NewReceiptMayStart(const char* right, const char* refusal, bool& paneNew,
                                    const std::function<bool()>& changed, const char* line, ui::ListView& list,
                                    bool askAboutEdits)
{
    if (!Probe(this)) return false;
    if (!Granted(right)) {
        Refuse(refusal);
        return false;
    }
    if (!askAboutEdits) return true;
    // Edits the user made in the pane are not dropped without asking; a new row left unsaved before
    // leaves the list.
    const bool wasNew = paneNew;
    if (!PaneMayBeCleared(changed(), line, list)) return false;
    if (wasNew && paneNew) DropKeylessRows(list);
    return true;
}

bool frmApolice::PaneMayBeCleared(bool changed, const char* line, ui::ListView& list)
{
    if (!changed) return true;
    const ReceiptPane pane = &list == &ListView1   ? ReceiptPane::Premio
                             : &list == &ListView3 ? ReceiptPane::Estorno
                                                   : ReceiptPane::Sinistro;
    return SettleReceiptEdit(pane, std::string(line) + "\n\r\n\rDeseja gravar as alterações efectuadas?");
}

// ---- New premium receipt ----

bool frmApolice::NewPremiumMayStart(bool askAboutEdits)
{
    return NewReceiptMayStart("#0006",
                              "Não tem permissões para criar ou alterar recibos de prémios, contacte o administrador "
                              "do sistema para que este lhe estabeleça as permissões necessárias.",
                              RcNew, [&] { return RcChanged || Recibos.Recibo_Changed_Devolucao; },
                              "Foram feitas alterações ao recibo de prémio.", ListView1, askAboutEdits);
}

void frmApolice::mnCriarPremio_Click()
{
    Trap(
        "frmApolice", "mnCriarPremio_Click", false,
        [&] {
            if (!NewPremiumMayStart(!NewRec_InProgress)) return false;
            RcNew = true;
            RcNew_Tipo = 1;
            PaneFill filling(Recibos.ShowInProgress);
            Frame2.SetVisible(true);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Label98, &RcPlanoLocal, &RcPlanoPrestacao,
                                                                      &RcPorLiquidar})
                c->SetVisible(false);
            DetalhesRecibo_Limpar();
            DetalhesRecibo_Enabled(true);

            if (NewRec_InProgress) {
                // The receipt the save chain kept for this term comes back as it was typed.
                const NovoRecibo& k = NewRec;
                modControls::SetControlValue(RcRecibo_No, Variant(k.Recibo_No), cftGeneral);
                modControls::SetControlValue(RcData_Emissao, k.Data_Emissao, cftGeneral);
                modControls::SetControlValue(RcData_Vencimento, k.Data_Vencimento, cftGeneral);
                modControls::SetControlValue(RcData_Resolucao, k.Data_Resolucao, cftGeneral);
                modControls::SetControlValue(RcPremio_Simples, Variant(k.Premio_Simples), cftGeneral);
                modControls::SetControlValue(RcPremio_Comercial, Variant(k.Premio_Comercial), cftGeneral);
                modControls::SetControlValue(RcPremio_Total, Variant(k.Premio_Total), cftGeneral);
                modControls::SetControlValue(RcData_Inicio, k.Data_Inicio, cftGeneral);
                modControls::SetControlValue(RcData_Fim, k.Data_Fim, cftGeneral);
                modControls::SetControlValue(RcComissao_c, Variant(k.Comissao_C), cftGeneral);
                modControls::SetControlValue(RcComissao_c_Perc, Variant(k.Comissao_C_Perc), cftGeneral);
                modControls::SetControlValue(RcComissao_cr, Variant(k.Comissao_CR), cftGeneral);
                modControls::SetControlValue(RcComissao_cr_Perc, Variant(k.Comissao_CR_Perc), cftGeneral);
                modControls::SetControlValue(RcComissao_m, Variant(k.Comissao_M), cftGeneral);
                modControls::SetControlValue(RcComissao_m_Perc, Variant(k.Comissao_M_Perc), cftGeneral);
                modControls::SetControlValue(RcComissao, Variant(k.Comissao), cftGeneral);
            } else {
                // Period start: after the latest normal premium receipt of the term.
                DateTime start = DateOf(FXData_Inicio);
                if (!Probe(this)) return false;
                {
                    db::Recordset rs(Data.SqlServer(), "SELECT Max(data_fim) as maxdate FROM "
                                                       "tbClientes_Rarireze_Recibos WHERE tipo_id=1 AND apolice_id=" +
                                                           Decimal(Apolice_ID));
                    if (!rs.EOF()) start = modRecibos::NewReceiptStart(start, rs["maxdate"].Value());
                }
                long months = 0;
                if (!NewReceiptMonths(months)) return false;
                const modRecibos::NewReceiptDates d = modRecibos::NewPremiumDates(start, months, DateOf(FXData_Termo));
                modControls::SetValueByType(RcData_Emissao, cftDate, Variant(d.Emissao));
                modControls::SetValueByType(RcData_Vencimento, cftDate, Variant(d.Vencimento));
                modControls::SetValueByType(RcData_Resolucao, cftDate, Variant(d.Resolucao));
                modControls::SetValueByType(RcData_Inicio, cftDate, Variant(d.Inicio));
                modControls::SetValueByType(RcData_Fim, cftDate, Variant(d.Fim));

                if (FXSeguradora_ID.ListIndex() < 0) {
                    ui::MsgBox("Não é possivel criar um novo recibo de prémio sem definir a seguradora.",
                               ui::vbInformation | ui::vbOKOnly);
                    return false;
                }
                if (!Probe(this)) return false;
                std::optional<modRecibos::NewPremiumTerm> term;
                {
                    db::Recordset rs(
                        Data.SqlServer(),
                        "SELECT tbClientes_Rarireze.*, tbSeguradoras_Produtos.base_id, tbSeguradoras_Produtos.comissoes_off, "
                        "tbSeguradoras_Produtos.comissao_corretagem, tbSeguradoras_Produtos.comissao_mediacao, "
                        "tbSeguradoras_Produtos.comissao_cobranca FROM tbClientes_Rarireze LEFT JOIN "
                        "tbSeguradoras_Produtos ON tbClientes_Rarireze.produto_id = tbSeguradoras_Produtos.produto_id  "
                        "WHERE tbClientes_Rarireze.apolice_id=" +
                            Decimal(Apolice_ID));
                    if (!rs.EOF()) {
                        modRecibos::NewPremiumTerm t;
                        t.premio_simples = rs["premio_simples"].Value();
                        t.premio = rs["premio"].Value();
                        t.premio_total = rs["premio_total"].Value();
                        t.base_id = rs["base_id"].Value();
                        t.comissoes_off = rs["comissoes_off"].Value();
                        t.comissao_corretagem = rs["comissao_corretagem"].Value();
                        t.comissao_mediacao = rs["comissao_mediacao"].Value();
                        t.comissao_cobranca = rs["comissao_cobranca"].Value();
                        term = t;
                    }
                }
                // The wizard's presets serve the first new receipt only.
                std::optional<Currency> presetTotal;
                if (NovoRecibo_Premio_Total != 0) presetTotal = Currency::FromDouble(NovoRecibo_Premio_Total);
                const modRecibos::NewPremiumAmounts a = modRecibos::NewPremiumDefaults(term, months, presetTotal);
                const auto tag = [](ui::TextBox& box, const auto& value) {
                    if (value) box.SetTag(core::CStr(Variant(*value)));
                };
                tag(RcPremio_Simples, a.Premio_Simples);
                tag(RcPremio_Comercial, a.Premio_Comercial);
                tag(RcPremio_Total, a.Premio_Total);
                tag(RcComissao_cr_Perc, a.Comissao_cr_Perc);
                tag(RcComissao_m_Perc, a.Comissao_m_Perc);
                tag(RcComissao_c_Perc, a.Comissao_c_Perc);
                tag(RcComissao_c, a.Comissao_c);
                tag(RcComissao_cr, a.Comissao_cr);
                tag(RcComissao_m, a.Comissao_m);
                tag(RcComissao, a.Comissao);
                if (!NovoRecibo_No.empty()) RcRecibo_No.SetText(NovoRecibo_No);
                NovoRecibo_No.clear();
                NovoRecibo_Premio_Total = 0;
                RcPremio_Total.SetText(core::Format(Variant(core::CCur(Variant(RcPremio_Total.Tag()))), "€ #,##0.00"));
            }

            const bool direct = FXLocal_Pagamento_id.ListIndex() >= 0 &&
                                FXLocal_Pagamento_id.ItemData(FXLocal_Pagamento_id.ListIndex()) != 1;
            NewPremiumRow(7, "1", direct ? "1" : "0");
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::NewReceiptMonths(long& months)
{
    if (FXForma_Pagamento_id.ListIndex() < 0) {
        months = 12;
        return true;
    }
    if (!Probe(this)) return false;
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Formas_Pagamento WHERE forma_pagamento_id=" +
                                           Decimal(FXForma_Pagamento_id.ItemData(FXForma_Pagamento_id.ListIndex())));
    months = modRecibos::NewReceiptMonths(true, !rs.EOF(), rs.EOF() ? Variant::Null() : rs["mes_interval"].Value());
    if (modRecibos::NewReceiptMonthsAccepted(months)) return true;
    ui::MsgBox("Não é possivel criar o novo recibo porque o intervalo de pagamento desta forma de pagamento (" +
                   Decimal(months) + " meses) não é suportado.",
               ui::vbInformation | ui::vbOKOnly);
    return false;
}

void frmApolice::NewPremiumRow(int icon, const std::string& tag, const std::string& direct)
{
    const std::vector<std::string> sub = {
        RcRecibo_No.Text(),     RcPremio_Total.Text(),      DateText(RcData_Emissao),   DateText(RcData_Resolucao),
        DateText(RcData_Fim),   RcGuia_No.Text(),           RcComissao_m.Tag(),         RcComissao_m_Perc.Tag(),
        RcComissao_c.Tag(),     RcComissao_c_Perc.Tag(),    RcComissao.Tag(),           DateText(RcData_Inicio),
        RcPremio_Total.Tag(),   DateText(RcData_Vencimento), "0",                       direct,
        "-1",                   "-1",                       RcComissao_cr.Tag(),        RcComissao_cr_Perc.Tag(),
        NoDate,                 "",                         RcPremio_Simples.Tag(),     RcPremio_Comercial.Tag(),
        NoDate,                 NoDate,                     NoDate,                     "0",
        Data.strCurrentUser,    " ", " ", " ", " ", " ", " ", " ", " ", " "};
    const long last = AppendRow(ListView1, DayText(RcData_Vencimento), icon, tag, sub);
    Recibos.ShowInProgress = false;
    ShowRecibo(last);
    SetRecibo_Changed(true);
}

// ---- New advance premium receipt ----

void frmApolice::mnPremioAntecipado_Click()
{
    Trap(
        "frmApolice", "mnPremioAntecipado_Click", false,
        [&] {
            if (!NewPremiumMayStart(true)) return false;
            RcNew = true;
            RcNew_Tipo = 2;
            PaneFill filling(Recibos.ShowInProgress);
            Frame2.SetVisible(true);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Label98, &RcPlanoLocal, &RcPlanoPrestacao,
                                                                      &RcPorLiquidar})
                c->SetVisible(false);
            DetalhesRecibo_Limpar();
            DetalhesRecibo_Enabled(true);
            // After the latest normal, advance or provisional receipt.
            DateTime start = DateOf(FXData_Inicio);
            if (!Probe(this)) return false;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT Max(data_fim) as maxdate FROM tbClientes_Rarireze_Recibos "
                                                   "WHERE (tipo_id=1 or tipo_id=2 or tipo_id=4) AND apolice_id=" +
                                                       Decimal(Apolice_ID));
                if (!rs.EOF()) start = modRecibos::NewReceiptStart(start, rs["maxdate"].Value());
            }
            long months = 0;
            if (!NewReceiptMonths(months)) return false;
            const modRecibos::NewReceiptDates d = modRecibos::NewAdvanceDates(start, months, DateOf(FXData_Termo));
            modControls::SetValueByType(RcData_Emissao, cftDate, Variant(d.Emissao));
            modControls::SetValueByType(RcData_Vencimento, cftDate, Variant(d.Vencimento));
            modControls::SetValueByType(RcData_Resolucao, cftDate, Variant(d.Resolucao));
            modControls::SetValueByType(RcData_Inicio, cftDate, Variant(d.Inicio));
            modControls::SetValueByType(RcData_Fim, cftDate, Variant(d.Fim));
            NewPremiumRow(10, "3", "0");
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- The premium pane's clear and open ----

void frmApolice::DetalhesRecibo_Limpar()
{
    LockReturnedPane(static_cast<int>(policy_window::ReceiptList::Premios), false);
    RcRecibo_No.SetText("");
    RcGuia_No.SetText("");
    for (ui::TextBox* box : {&RcPremio_Comercial, &RcPremio_Simples, &RcPremio_Total, &RcComissao_m, &RcComissao_c,
                             &RcComissao_cr, &RcComissao}) {
        box->SetTag("0");
        box->SetText(core::Format(Variant(0L), "€ #,##0.00"));
    }
    for (ui::TextBox* box : {&RcComissao_m_Perc, &RcComissao_c_Perc, &RcComissao_cr_Perc}) {
        box->SetTag("0");
        box->SetText(core::Format(Variant(0L), "00.00 %"));
    }
    for (ui::MaskEdBox* box : {&RcData_Emissao, &RcData_Vencimento, &RcData_Resolucao, &RcData_Fim})
        modControls::SetValueByType(*box, cftDate, Variant(core::NoDate));
}

void frmApolice::DetalhesRecibo_Enabled(bool ControlsEnabled)
{
    for (ui::TextBox* box : {&RcRecibo_No, &RcGuia_No, &RcPremio_Comercial, &RcPremio_Simples, &RcPremio_Total,
                             &RcComissao_m, &RcComissao_c, &RcComissao_cr, &RcComissao_m_Perc, &RcComissao_c_Perc,
                             &RcComissao_cr_Perc, &RcComissao})
        box->SetLocked(!ControlsEnabled);
    for (ui::MaskEdBox* box : {&RcData_Emissao, &RcData_Vencimento, &RcData_Resolucao, &RcData_Inicio, &RcData_Fim})
        box->SetEnabled(ControlsEnabled);
}

// ---- New refund receipt ----

void frmApolice::mnEstorno_Click()
{
    Trap(
        "frmApolice", "mnEstorno_Click", false,
        [&] {
            if (!NewReceiptMayStart("#0006",
                                    "Não tem permissões para criar ou alterar recibos de estorno, contacte o "
                                    "administrador do sistema para que este lhe estabeleça as permissões necessárias.",
                                    EsNew, [&] { return EsChanged || Recibos.Estorno_Changed_Devolucao; },
                                    "Foram feitas alterações ao registo de estornos.", ListView3, !NewRec_InProgress))
                return false;
            EsNew = true;
            PaneFill filling(Recibos.ShowInProgress);
            Frame3.SetVisible(true);
            DetalhesEstorno_Limpar();
            const auto set = [](ui::Control& box, const Variant& v) { modControls::SetControlValue(box, v, cftGeneral); };
            if (NewRec_InProgress) {
                const NovoRecibo& k = NewRec;
                set(EsRecibo_No, Variant(k.Recibo_No));
                set(EsGuia_No, Variant(k.Guia_No));
                set(EsData_Emissao, k.Data_Emissao);
                set(EsMotivo_Estorno, Variant(k.Motivo));
                set(EsPremio_Simples, Variant(k.Premio_Simples));
                set(EsPremio_Comercial, Variant(k.Premio_Comercial));
                set(EsPremio_Total, Variant(k.Premio_Total));
                set(EsData_Inicio, k.Data_Inicio);
                set(EsData_Fim, k.Data_Fim);
                set(EsComissao_c, Variant(k.Comissao_C));
                set(EsComissao_c_Perc, Variant(k.Comissao_C_Perc));
                set(EsComissao_cr, Variant(k.Comissao_CR));
                set(EsComissao_cr_Perc, Variant(k.Comissao_CR_Perc));
                set(EsComissao_m, Variant(k.Comissao_M));
                set(EsComissao_m_Perc, Variant(k.Comissao_M_Perc));
                set(EsComissao, Variant(k.Comissao));
            } else {
                set(EsRecibo_No, Variant(NovoRecibo_No));
                set(EsData_Emissao, modCode::GetServerDate());
                set(EsMotivo_Estorno, Variant(std::string()));
                set(EsPremio_Simples, Variant(0L));
                set(EsPremio_Comercial, Variant(0L));
                set(EsPremio_Total, Variant(NovoRecibo_Premio_Total));
                const modRecibos::NewRefundPeriod p = modRecibos::NewRefundDefaults(DateOf(FXData_Inicio));
                set(EsData_Inicio, Variant(p.Inicio));
                set(EsData_Fim, Variant(p.Fim));
                for (ui::TextBox* box : {&EsComissao_c, &EsComissao_c_Perc, &EsComissao_cr, &EsComissao_cr_Perc,
                                         &EsComissao_m, &EsComissao_m_Perc, &EsComissao})
                    set(*box, Variant(0L));
                // The wizard's presets serve the first new receipt only.
                NovoRecibo_No.clear();
                NovoRecibo_Premio_Total = 0;
            }
            const struct
            {
                ui::TextBox& box;
                modControls::ControlFieldType type;
            } formats[] = {{EsPremio_Simples, cftEuro},   {EsPremio_Comercial, cftEuro}, {EsPremio_Total, cftEuro},
                           {EsComissao_c, cftEuro},       {EsComissao_c_Perc, cftPercent},
                           {EsComissao_cr, cftEuro},      {EsComissao_cr_Perc, cftPercent},
                           {EsComissao_m, cftEuro},       {EsComissao_m_Perc, cftPercent},
                           {EsComissao, cftEuro}};
            for (const auto& f : formats)
                modControls::FormatControlText(f.box, f.type);

            const std::vector<std::string> sub = {
                EsRecibo_No.Text(),       EsPremio_Total.Text(),   DateText(EsData_Emissao), EsGuia_No.Text(),
                EsComissao_cr.Tag(),      EsComissao_cr_Perc.Tag(), EsPremio_Total.Tag(),    "0",
                EsMotivo_Estorno.Text(),  "0",                     NoDate,                   "",
                "0",                      NoDate,                  "",                       "",
                "0",                      EsPremio_Simples.Tag(),  EsPremio_Comercial.Tag(), EsComissao_m.Tag(),
                EsComissao_m_Perc.Tag(),  EsComissao_c.Tag(),      EsComissao_c_Perc.Tag(),  EsComissao.Tag(),
                NoDate,                   NoDate,                  "0",                      DateText(EsData_Inicio),
                DateText(EsData_Fim),     " ", " ", " ", " ", " ", " ", Data.strCurrentUser, " ", " "};
            const long last = AppendRow(ListView3, DayText(EsData_Emissao), 13, "5", sub);
            Recibos.ShowInProgress = false;
            ShowEstorno(last);
            SetEstorno_Changed(true);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::DetalhesEstorno_Limpar()
{
    LockReturnedPane(static_cast<int>(policy_window::ReceiptList::Estornos), false);
    EsRecibo_No.SetText("");
    EsGuia_No.SetText("");
    for (ui::TextBox* box :
         {&EsPremio_Simples, &EsPremio_Comercial, &EsPremio_Total, &EsComissao_cr, &EsComissao_m, &EsComissao_c,
          &EsComissao}) {
        box->SetTag("0");
        box->SetText(core::Format(Variant(0L), "€ #,##0.00"));
    }
    for (ui::TextBox* box : {&EsComissao_cr_Perc, &EsComissao_m_Perc, &EsComissao_c_Perc}) {
        box->SetTag("0");
        box->SetText(core::Format(Variant(0L), "00.00 %"));
    }
    modControls::SetValueByType(EsData_Emissao, cftDate, Variant(core::NoDate));
    EsMotivo_Estorno.SetText("");
}

// ---- New claim receipts ----

void frmApolice::mnRegistarSinistro_Click() { NovoSinistro(false); }
void frmApolice::mnReembolso_Click() { NovoSinistro(true); }

void frmApolice::NovoSinistro(bool reembolso)
{
    Trap(
        "frmApolice", reembolso ? "mnReembolso_Click" : "mnRegistarSinistro_Click", false,
        [&] {
            if (!NewReceiptMayStart("#0012",
                                    "Não tem permissões para criar ou alterar recibos de indemnização, contacte o "
                                    "administrador do sistema para que este lhe estabeleça as permissões necessárias.",
                                    SnNew, [&] { return Recibos.SnChanged || Recibos.Sinistro_Changed_Devolucao; },
                                    "Foram feitas alterações ao registo de sinistros.", ListView5, true))
                return false;
            SnNew = true;
            PaneFill filling(Recibos.ShowInProgress);
            Frame10.SetVisible(true);
            DetalhesSinistro_Limpar();
            modControls::SetValueByType(SnData_Emissao, cftDate, modCode::GetServerDate());
            if (!NovoRecibo_No.empty()) SnRecibo_No.SetText(NovoRecibo_No);
            if (NovoRecibo_Premio_Total != 0) {
                SnValor.SetTag(core::CStr(Variant(NovoRecibo_Premio_Total)));
                SnValor.SetText(core::Format(Variant(NovoRecibo_Premio_Total), "€ #,##0.00;€ -#,##0.00"));
            }
            // The wizard's presets serve the first new receipt only.
            NovoRecibo_No.clear();
            NovoRecibo_Premio_Total = 0;
            const std::vector<std::string> sub = {
                SnRecibo_No.Text(), SnValor.Text(), DateText(SnData_Emissao), SnGuia_No.Text(), "", "",
                SnValor.Tag(),      "0",            "",                       "0",              NoDate, "",
                "0",                NoDate,         "",                       "",               "0",    "-1",
                "-1",               "",             NoDate,                   "",               NoDate, "0",
                " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", Data.strCurrentUser, " ", " "};
            const long last =
                AppendRow(ListView5, DayText(SnData_Emissao), reembolso ? 23 : 18, reembolso ? "10" : "9", sub);
            Recibos.ShowInProgress = false;
            ShowSinistro(last);
            SetSinistro_Changed(true);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::DetalhesSinistro_Limpar()
{
    LockReturnedPane(static_cast<int>(policy_window::ReceiptList::Sinistros), false);
    SnRecibo_No.SetText("");
    SnGuia_No.SetText("");
    SnValor.SetTag("0");
    SnValor.SetText(core::Format(Variant(0L), "€ #,##0.00"));
    modControls::SetValueByType(SnData_Emissao, cftDate, Variant(core::NoDate));
    SnMotivo_Sinistro.SetText("");
}

// ---- Step 16 of a load: the wizard's preset receipt ----

void frmApolice::StartPresetReceipt()
{
    if (NovoRecibo_No.empty()) return;
    const struct
    {
        long tipo;
        const char* tab;
        void (frmApolice::*command)();
        void (frmApolice::*flag)(bool);
    } presets[] = {
        {1, "tabPremios", &frmApolice::mnCriarPremio_Click, &frmApolice::SetRecibo_Changed},
        {3, "tabEstornos", &frmApolice::mnEstorno_Click, &frmApolice::SetEstorno_Changed},
        {5, "tabSinistros", &frmApolice::mnRegistarSinistro_Click, &frmApolice::SetSinistro_Changed},
        {9, "tabSinistros", &frmApolice::mnReembolso_Click, &frmApolice::SetSinistro_Changed},
    };
    for (const auto& p : presets) {
        if (p.tipo != NovoRecibo_Tipo_ID) continue;
        if (HasTab(TabStrip2, p.tab)) TabStrip2.Tabs()(p.tab).SetSelected(true);
        (this->*p.command)();
        (this->*p.flag)(true);
        return;
    }
}

// ---- The small commands ----

void frmApolice::mnRecibos_Click() {}

void frmApolice::mnGravar_Click()
{
    Trap(
        "frmApolice", "mnGravar_Click", false,
        [&] {
            if (!Probe(this)) return false;
            return Gravar();
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnProvisorios_Click()
{
    Trap(
        "frmApolice", "mnProvisorios_Click", false,
        [&] {
            if (!Probe(this)) return false;
            ProcessProvisorio(*this);
            Fill_Recibos();
            Fill_Totais();
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnPlanoPagamentos_Click()
{
    Trap(
        "frmApolice", "mnPlanoPagamentos_Click", false,
        [&] {
            if (Recibos.Label98_Click)
                Recibos.Label98_Click();
            else
                Label98_Click(*this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnReembolsosPagamentos_Click()
{
    Trap(
        "frmApolice", "mnReembolsosPagamentos_Click", false, [&] { return Label1_Click(), true; },
        [&] { return ErrorText(); });
}

void frmApolice::mnLegenda1_Click() { mnLegenda_Click(); }
void frmApolice::mnLegendaSinistros_Click() { mnLegenda_Click(); }

void frmApolice::mnRenovar_Click()
{
    bool opened = false;
    Trap(
        "frmApolice", "mnRenovar_Click", false,
        [&] {
            if (!Probe(this)) return false;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
                Refuse("Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema "
                       "para que este lhe estabeleça as permissões necessárias.");
                return false;
            }
            // The renewal dialog comes with its own module; the menu, the toolbar and the save chain
            // all say so when this workstation lacks it.
            const auto& open = ChildDialogsOf().Renovacao;
            if (!open) {
                ui::MsgBox("A apólice não pode ser renovada neste posto: o diálogo de renovação não está instalado.",
                           ui::vbInformation, Caption());
                return false;
            }
            SetEnabled(false);
            open(*this, Apolice_ID);
            opened = true;
            return true;
        },
        [&] {
            SetEnabled(true);
            SetMousePointer(ui::vbDefault);
            return ErrorText();
        });
    if (opened || !NewRec_InProgress) return;
    // No renewal: a receipt the save chain kept for the next term comes back in this one.
    if (NewRec_Tipo == 1)
        mnCriarPremio_Click();
    else if (NewRec_Tipo == 3)
        mnEstorno_Click();
    NewRec_InProgress = false;
}

void frmApolice::mnSuspender_Click()
{
    const auto& open = ChildDialogsOf().Suspensao;
    Trap(
        "frmApolice", "mnSuspender_Click", false,
        [&] {
            if (!Probe(this)) return false;
            // The suspension dialog comes with its own module: without it the command says so.
            if (!open) {
                ui::MsgBox("A apólice não pode ser suspensa nem reactivada neste posto: o diálogo de suspensão não "
                           "está instalado.",
                           ui::vbInformation, Caption());
                return false;
            }
            // Suspend or reactivate by what the term is, whatever the entry reads.
            bool suspended = false;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + Decimal(Apolice_ID));
                suspended = !rs.EOF() && !rs["tipo_id"].Value().IsNull() && core::CLng(rs["tipo_id"].Value()) == 6;
            }
            if (!suspended) {
                if (!open) return false;
                SetEnabled(false);
                open(*this, Apolice_ID, Contacto_ID, 0, false);
                return true;
            }
            long suspensao = 0;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT TOP 1 * FROM tbClientes_Rarireze_Suspensoes WHERE apolice_id =" +
                                                       Decimal(Apolice_ID) + " ORDER BY suspensao_id DESC");
                if (rs.EOF()) return false;
                suspensao = core::CLng(rs["suspensao_id"].Value());
            }
            if (!open) return false;
            SetEnabled(false);
            open(*this, Apolice_ID, Contacto_ID, suspensao, true);
            return true;
        },
        [&] {
            SetEnabled(true);
            return ErrorText();
        });
}

} // namespace policies
