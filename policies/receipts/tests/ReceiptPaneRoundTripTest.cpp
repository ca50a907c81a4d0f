// A receipt written by the saver, listed, and shown in its pane: every field of the pane holds what
// the saver wrote, and saving the pane again writes the same row. Every date and amount differs from
// the others, so two fields read from each other's place fail.
#include "ReceiptFixture.h"

#include "common/modControls.h"
#include "platform/core/Format.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/receipts/Gravar_Recibos.h"

#include <filesystem>

using namespace receiptstest;
using namespace policies;
using policies::modRecibos::ReceiptKind;
using policies::modRecibos::ReceiptValues;

namespace {

std::string DayText(core::DateTime d) { return core::Format(core::Variant(d), "dd-mm-yyyy"); }

// The pane's fields, each as a name and its value as text, and the record's values in the same form.
struct Field
{
    std::string name, shown, stored;
};

class ReceiptPaneRoundTrip : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript windowPrompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    bool loaded = false; // the window was loaded on the term

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        frmApolice& w = *window;
        w.Apolice_ID = term;
        w.Apolice_Main_ID = termMain;
        w.Contacto_ID = client;
        w.Username = "ana";
        w.FXSeguradora_ID.AddItem("Atlântida Seguros");
        w.FXSeguradora_ID.SetItemData(0, insurer);
        w.FXSeguradora_ID.SetListIndex(0);
        w.FXapolice_no.SetText("AU-1");
        w.FXData_Inicio.SetText("01-01-2025");
        w.FXData_Termo.SetText("31-12-2025");
        w.Show();
    }
    void TearDown() override
    {
        // The term's boxes set by hand: closing asks about them.
        if (!loaded) windowPrompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
        if (window->IsLoaded()) ui::Unload(*window);
    }

    // A record with a value of its own in every field.
    ReceiptValues Distinct(ReceiptKind kind, long tag)
    {
        ReceiptValues v = kind == ReceiptKind::Premio    ? NewPremium()
                          : kind == ReceiptKind::Estorno ? NewRefund()
                                                         : NewClaim(tag);
        v.RowTag = tag;
        v.Recibo_No = kind == ReceiptKind::Premio ? "P-11" : kind == ReceiptKind::Estorno ? "E-12" : "S-13";
        v.Guia_No = "G-14";
        v.Premio_Simples = Eur(8101);
        v.Premio_Comercial = Eur(9202);
        v.Premio_Total = Eur(10303);
        if (kind != ReceiptKind::Sinistro) {
            v.Comissao_m = Eur(404);
            v.Comissao_c = Eur(505);
            v.Comissao_cr = Eur(606);
            v.Comissao = Eur(1515);
            v.Comissao_m_Perc = 0.04;
            v.Comissao_c_Perc = 0.05;
            v.Comissao_cr_Perc = 0.06;
        }
        v.Data_Emissao = D(2025, 1, 11);
        v.Data_Vencimento = D(2025, 2, 12);
        v.Data_Resolucao = D(2025, 3, 13);
        v.Data_Inicio = D(2025, 4, 14);
        v.Data_Fim = D(2025, 5, 15);
        return v;
    }

    static std::string Money(const ui::Control& box) { return core::CStr(core::CCur(core::Variant(box.Tag()))); }
    static std::string Money(core::Currency c) { return core::CStr(core::Variant(c)); }
    static std::string Rate(const ui::Control& box) { return core::CStr(core::CDbl(core::Variant(box.Tag()))); }
    static std::string Rate(double r) { return core::CStr(core::Variant(r)); }
    static std::string Date(ui::Control& box)
    {
        const core::Variant d = modControls::GetControlDate(box, modControls::cftDate);
        return d.IsNull() ? "(none)" : core::Format(d, "dd-mm-yyyy");
    }

    std::vector<Field> PaneFields(ReceiptKind kind, const ReceiptValues& v)
    {
        frmApolice& w = *window;
        switch (kind) {
        case ReceiptKind::Premio:
            return {
                {"RcRecibo_No", w.RcRecibo_No.Text(), v.Recibo_No},
                {"RcGuia_No", w.RcGuia_No.Text(), v.Guia_No},
                {"RcData_Emissao", Date(w.RcData_Emissao), DayText(v.Data_Emissao)},
                {"RcData_Vencimento", Date(w.RcData_Vencimento), DayText(v.Data_Vencimento)},
                {"RcData_Resolucao", Date(w.RcData_Resolucao), DayText(v.Data_Resolucao)},
                {"RcData_Inicio", Date(w.RcData_Inicio), DayText(v.Data_Inicio)},
                {"RcData_Fim", Date(w.RcData_Fim), DayText(v.Data_Fim)},
                {"RcPremio_Simples", Money(w.RcPremio_Simples), Money(v.Premio_Simples)},
                {"RcPremio_Comercial", Money(w.RcPremio_Comercial), Money(v.Premio_Comercial)},
                {"RcPremio_Total", Money(w.RcPremio_Total), Money(v.Premio_Total)},
                {"RcComissao_m", Money(w.RcComissao_m), Money(v.Comissao_m)},
                {"RcComissao_c", Money(w.RcComissao_c), Money(v.Comissao_c)},
                {"RcComissao_cr", Money(w.RcComissao_cr), Money(v.Comissao_cr)},
                {"RcComissao", Money(w.RcComissao), Money(v.Comissao)},
                {"RcComissao_m_Perc", Rate(w.RcComissao_m_Perc), Rate(v.Comissao_m_Perc)},
                {"RcComissao_c_Perc", Rate(w.RcComissao_c_Perc), Rate(v.Comissao_c_Perc)},
                {"RcComissao_cr_Perc", Rate(w.RcComissao_cr_Perc), Rate(v.Comissao_cr_Perc)},
            };
        case ReceiptKind::Estorno:
            return {
                {"EsRecibo_No", w.EsRecibo_No.Text(), v.Recibo_No},
                {"EsGuia_No", w.EsGuia_No.Text(), v.Guia_No},
                {"EsMotivo_Estorno", w.EsMotivo_Estorno.Text(), v.Motivo},
                {"EsData_Emissao", Date(w.EsData_Emissao), DayText(v.Data_Emissao)},
                {"EsData_Inicio", Date(w.EsData_Inicio), DayText(v.Data_Inicio)},
                {"EsData_Fim", Date(w.EsData_Fim), DayText(v.Data_Fim)},
                {"EsPremio_Simples", Money(w.EsPremio_Simples), Money(v.Premio_Simples)},
                {"EsPremio_Comercial", Money(w.EsPremio_Comercial), Money(v.Premio_Comercial)},
                {"EsPremio_Total", Money(w.EsPremio_Total), Money(v.Premio_Total)},
                {"EsComissao_m", Money(w.EsComissao_m), Money(v.Comissao_m)},
                {"EsComissao_c", Money(w.EsComissao_c), Money(v.Comissao_c)},
                {"EsComissao_cr", Money(w.EsComissao_cr), Money(v.Comissao_cr)},
                {"EsComissao", Money(w.EsComissao), Money(v.Comissao)},
                {"EsComissao_m_Perc", Rate(w.EsComissao_m_Perc), Rate(v.Comissao_m_Perc)},
                {"EsComissao_c_Perc", Rate(w.EsComissao_c_Perc), Rate(v.Comissao_c_Perc)},
                {"EsComissao_cr_Perc", Rate(w.EsComissao_cr_Perc), Rate(v.Comissao_cr_Perc)},
            };
        default:
            return {
                {"SnRecibo_No", w.SnRecibo_No.Text(), v.Recibo_No},
                {"SnGuia_No", w.SnGuia_No.Text(), v.Guia_No},
                {"SnMotivo_Sinistro", w.SnMotivo_Sinistro.Text(), v.Motivo},
                {"SnData_Emissao", Date(w.SnData_Emissao), DayText(v.Data_Emissao)},
                {"SnValor", Money(w.SnValor), Money(v.Premio_Total)},
            };
        }
    }

    // The stored row's columns the panes show, as one text.
    std::string Stored(long id)
    {
        std::string out;
        for (const char* column :
             {"recibo_no", "guia_no", "motivo", "data_emissao", "data_vencimento", "data_resolucao", "data_inicio",
              "data_fim", "premio_simples", "premio_comercial", "premio_total", "comissao_m", "comissao_c", "comissao_cr",
              "comissao", "comissao_m_perc", "comissao_c_perc", "comissao_cr_perc", "data_devolucao", "motivo_devolucao"})
            out += std::string(column) + "=" +
                   Text(std::string("SELECT ") + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)) +
                   " ";
        return out;
    }

    // Lists the receipts of the pane's kind and shows the one with that id.
    bool ShowStored(ReceiptKind kind, long id)
    {
        frmApolice& w = *window;
        ui::ListView& list = kind == ReceiptKind::Premio ? w.ListView1 : kind == ReceiptKind::Estorno ? w.ListView3 : w.ListView5;
        if (kind == ReceiptKind::Premio) w.Fill_Recibos();
        else if (kind == ReceiptKind::Estorno) w.Fill_Estornos();
        else w.Fill_Sinistros();
        const std::string key = "#" + S(id);
        if (!list.ListItems().Exists(key)) return false;
        ui::ListItem& row = list.ListItems()(key);
        list.SetSelectedItem(&row);
        if (kind == ReceiptKind::Premio) w.ShowRecibo(row.Index());
        else if (kind == ReceiptKind::Estorno) w.ShowEstorno(row.Index());
        else w.ShowSinistro(row.Index());
        return true;
    }
};

TEST_F(ReceiptPaneRoundTrip, EveryFieldOfEveryPaneHoldsTheRecordTheSaverWrote)
{
    const struct
    {
        const char* what;
        ReceiptKind kind;
        long tag;
    } cases[] = {
        {"premium", ReceiptKind::Premio, 1},
        {"refund", ReceiptKind::Estorno, 5},
        {"indemnity", ReceiptKind::Sinistro, 9},
        {"reimbursement", ReceiptKind::Sinistro, 10},
    };
    for (const auto& c : cases) {
        const ReceiptValues v = Distinct(c.kind, c.tag);
        const modRecibos::WriteResult r = modRecibos::Write(c.kind, v, [] {}, "Apólice");
        ASSERT_TRUE(r.Saved) << c.what;
        const std::string written = Stored(r.Recibo_ID);
        ASSERT_TRUE(ShowStored(c.kind, r.Recibo_ID)) << c.what;
        for (const Field& f : PaneFields(c.kind, v))
            EXPECT_EQ(f.shown, f.stored) << c.what << ": " << f.name;
        // Rates show as percentages, their fractions kept in the tags.
        const ui::TextBox* rate = c.kind == ReceiptKind::Premio    ? &window->RcComissao_m_Perc
                                  : c.kind == ReceiptKind::Estorno ? &window->EsComissao_cr_Perc
                                                                   : nullptr;
        EXPECT_EQ(rate ? rate->Text() : "", rate ? (c.kind == ReceiptKind::Premio ? "04,00 %" : "06,00 %") : "");

        // Saving the pane as shown writes the row as it was.
        frmApolice& w = *window;
        bool saved = false;
        if (c.kind == ReceiptKind::Premio) {
            w.RcChanged = true;
            saved = Gravar_Premios(w);
        } else if (c.kind == ReceiptKind::Estorno) {
            w.EsChanged = true;
            saved = Gravar_Estornos(w);
        } else {
            w.Recibos.SnChanged = true;
            saved = Gravar_Sinistros(w);
        }
        EXPECT_TRUE(saved) << c.what;
        EXPECT_EQ(Stored(r.Recibo_ID), written) << c.what;
    }
    ExpectBalancedBooks();
    EXPECT_TRUE(capture.Reports().empty());
}

// A returned receipt of each kind shows its return date and reason, and only those stay open; the
// next receipt shown is open again.
TEST_F(ReceiptPaneRoundTrip, AReturnedReceiptShowsItsReturnDetailsAndIsLockedButForThem)
{
    frmApolice& w = *window;
    ASSERT_TRUE(loaded = w.Fill());
    const struct
    {
        const char* what;
        ReceiptKind kind;
        long tag, returnedTipo;
        std::vector<ui::Control*> pane;
        const char* screenshot;
    } cases[] = {
        {"premium", ReceiptKind::Premio, 1, 6,
         {&w.RcRecibo_No, &w.RcData_Emissao, &w.RcData_Fim, &w.RcPremio_Total, &w.RcComissao_m}, nullptr},
        {"refund", ReceiptKind::Estorno, 5, 7, {&w.EsRecibo_No, &w.EsData_Inicio, &w.EsMotivo_Estorno, &w.EsPremio_Total},
         nullptr},
        {"indemnity", ReceiptKind::Sinistro, 9, 8, {&w.SnRecibo_No, &w.SnData_Emissao, &w.SnValor, &w.SnMotivo_Sinistro},
         nullptr},
        {"reimbursement", ReceiptKind::Sinistro, 10, 10,
         {&w.SnRecibo_No, &w.SnData_Emissao, &w.SnValor, &w.SnMotivo_Sinistro, &w.SnProcessoNo},
         "frmApolice_reembolso_devolvido.png"},
    };
    const auto locked = [](ui::Control* c) {
        if (auto* t = dynamic_cast<ui::TextBox*>(c)) return t->Locked();
        if (auto* m = dynamic_cast<ui::MaskEdBox*>(c)) return m->Locked();
        if (auto* b = dynamic_cast<ui::ComboBox*>(c)) return b->Locked();
        return false;
    };
    for (const auto& c : cases) {
        ReceiptValues v = Distinct(c.kind, c.tag);
        v.Recibo_No += "-D";
        const long returned = modRecibos::Write(c.kind, v, [] {}, "Apólice").Recibo_ID;
        v.Recibo_No = v.Recibo_No.substr(0, v.Recibo_No.size() - 2) + "-A";
        const long open = modRecibos::Write(c.kind, v, [] {}, "Apólice").Recibo_ID;
        ASSERT_TRUE(returned && open) << c.what;
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_id = " + S(c.returnedTipo) +
                          ", data_devolucao = '2025-06-16', motivo_devolucao = 'Falta de pagamento' WHERE recibo_id = " +
                          S(returned));

        ASSERT_TRUE(ShowStored(c.kind, returned)) << c.what;
        EXPECT_TRUE(w.Frame_Devolucao.Visible()) << c.what;
        EXPECT_EQ(Date(w.FXData_Devolucao), "16-06-2025") << c.what;
        EXPECT_EQ(w.FXMotivo_Devolucao.Text(), "Falta de pagamento") << c.what;
        for (ui::Control* box : c.pane)
            EXPECT_TRUE(locked(box)) << c.what << ": " << box->Name();
        EXPECT_FALSE(w.FXData_Devolucao.Locked()) << c.what;
        EXPECT_FALSE(w.FXMotivo_Devolucao.Locked()) << c.what;
        if (c.kind == ReceiptKind::Sinistro) {
            EXPECT_EQ(w.Frame10.Caption(), c.tag == 10 ? "Detalhes do Recibo de Reembolso:"
                                                       : "Detalhes do Recibo de Indemnização:")
                << c.what;
        }
        if (c.screenshot) {
            w.Move(0, 0, 1024 * 15, 768 * 15);
            ui::testkit::ProcessEvents(50);
            ui::testkit::ClickTab(w.TabStrip2, w.TabStrip2.Tabs()("tabSinistros").Index());
            ui::testkit::ProcessEvents(20);
            ASSERT_EQ(w.TabStrip2.SelectedItem()->Key(), "tabSinistros");
            ASSERT_TRUE(ShowStored(c.kind, returned));
            w.Move(0, 0, 1024 * 15, 768 * 15);
            ui::testkit::ProcessEvents(50);
            EXPECT_TRUE(w.Frame_Devolucao.Visible());
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            EXPECT_TRUE(ui::testkit::SaveScreenshot(w, std::string(LUMENO_ARTIFACTS_DIR) + "/" + c.screenshot));
        }

        ASSERT_TRUE(ShowStored(c.kind, open)) << c.what;
        EXPECT_FALSE(w.Frame_Devolucao.Visible()) << c.what;
        for (ui::Control* box : c.pane)
            EXPECT_FALSE(locked(box)) << c.what << ": " << box->Name() << " stays locked";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// Showing a receipt rebuilds its kind's move submenu from the contract's terms, the shown one disabled.
TEST_F(ReceiptPaneRoundTrip, ShowingAReceiptListsTheContractsTermsInItsMoveSubmenu)
{
    const long earlier = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                          "data_inicio, data_termo, apolice_main_id) VALUES (" +
                                          S(client) + ", " + S(insurer) + ", 'AU-1', '2024-01-01', '2024-12-31', " +
                                          S(termMain) + ")");
    const long undated = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                          "data_inicio, apolice_main_id) VALUES (" +
                                          S(client) + ", " + S(insurer) + ", 'AU-1', '2026-01-01', " + S(termMain) +
                                          ")");
    frmApolice& w = *window;
    ASSERT_TRUE(loaded = w.Fill());
    ASSERT_TRUE(w.Menus());
    const struct
    {
        ReceiptKind kind;
        long tag;
        ui::ControlArray<ui::Menu>& entries;
    } cases[] = {{ReceiptKind::Premio, 1, w.Menus()->mnPremioAnuidade},
                 {ReceiptKind::Estorno, 5, w.Menus()->mnEstornoAnuidade},
                 {ReceiptKind::Sinistro, 9, w.Menus()->mnSinistroAnuidade}};
    for (const auto& c : cases) {
        const long id = modRecibos::Write(c.kind, Distinct(c.kind, c.tag), [] {}, "Apólice").Recibo_ID;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(ShowStored(c.kind, id));
            ASSERT_EQ(c.entries.Count(), 3) << "one entry per term, every time it is rebuilt";
            const struct
            {
                std::string caption, tag;
                bool enabled;
            } expected[] = {{"01-01-2024 - 31-12-2024", S(earlier), true},
                            {"01-01-2025 - 31-12-2025", S(term), false},
                            {"01-01-2026 - ", S(undated), true}};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(c.entries(i).Caption(), expected[i].caption) << i;
                EXPECT_EQ(c.entries(i).Tag(), expected[i].tag) << i;
                EXPECT_EQ(c.entries(i).Enabled(), expected[i].enabled) << i;
            }
        }
    }
    // The entry of the earlier term moves the premium receipt there.
    const long premium = core::CLng(component.Scalar("SELECT MIN(recibo_id) FROM tbClientes_Rarireze_Recibos"));
    ASSERT_TRUE(ShowStored(ReceiptKind::Premio, premium));
    windowPrompts.AnswerMsgBox(ui::vbYes, "Deseja transferir o recibo selecionado para a anuidade de 01-01-2024 - "
                                          "31-12-2024?");
    w.Menus()->mnPremioAnuidade(0).Click();
    EXPECT_EQ(Text("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(premium)), S(earlier));
    EXPECT_EQ(w.Apolice_ID, earlier);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace

namespace {

// A refund settled with the insurer shows locked and greyed, its percentages too; one not settled
// shows open. Rates show as percentages over their fractions.
TEST_F(ReceiptPaneRoundTrip, ASettledRefundIsLockedAndRatesShowAsPercentages)
{
    frmApolice& w = *window;
    ASSERT_TRUE(loaded = w.Fill());
    ReceiptValues v = Distinct(ReceiptKind::Estorno, 5);
    v.Comissao_m_Perc = 0.1;
    v.Comissao_c_Perc = 0.05;
    v.Comissao_cr_Perc = 0;
    const long refund = modRecibos::Write(ReceiptKind::Estorno, v, [] {}, "Apólice").Recibo_ID;
    ASSERT_TRUE(refund);
    const std::vector<ui::TextBox*> boxes = {&w.EsRecibo_No,   &w.EsGuia_No,          &w.EsPremio_Simples,
                                             &w.EsPremio_Comercial, &w.EsPremio_Total, &w.EsComissao_c,
                                             &w.EsComissao_c_Perc,  &w.EsComissao_cr,  &w.EsComissao_cr_Perc,
                                             &w.EsComissao_m,       &w.EsComissao_m_Perc, &w.EsComissao};
    const struct
    {
        const char* what;
        const char* settlement; // SET clause of the stored refund
        bool locked;
    } cases[] = {
        {"not settled", "pcontas = 0, data_pre_liquidacao = NULL", false},
        {"settled", "pcontas = 17, data_pre_liquidacao = NULL", true},
        {"pre-settled", "pcontas = 0, data_pre_liquidacao = '2025-06-01'", true},
        {"no mark", "pcontas = NULL, data_pre_liquidacao = NULL", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute(std::string("UPDATE tbClientes_Rarireze_Recibos SET ") + c.settlement +
                          " WHERE recibo_id = " + S(refund));
        ASSERT_TRUE(ShowStored(ReceiptKind::Estorno, refund));
        for (ui::TextBox* box : boxes) {
            // The rates of a refund carrying commissions follow its amounts, settled or not.
            const bool rate = box == &w.EsComissao_c_Perc || box == &w.EsComissao_cr_Perc || box == &w.EsComissao_m_Perc;
            EXPECT_EQ(box->Locked(), c.locked || rate) << box->Name();
            if (c.locked) {
                EXPECT_EQ(box->BackColor(), ui::vbButtonFace) << box->Name();
            }
        }
        for (ui::Control* box : std::vector<ui::Control*>{&w.EsData_Emissao, &w.EsData_Inicio, &w.EsData_Fim})
            EXPECT_EQ(dynamic_cast<ui::MaskEdBox&>(*box).Locked(), c.locked) << box->Name();
        EXPECT_EQ(w.EsMotivo_Estorno.Locked(), c.locked);
        EXPECT_EQ(w.EsComissao_m_Perc.Tag() + " | " + w.EsComissao_m_Perc.Text(), "0,1 | 10,00 %");
        EXPECT_EQ(w.EsComissao_c_Perc.Tag() + " | " + w.EsComissao_c_Perc.Text(), "0,05 | 05,00 %");
        EXPECT_EQ(w.EsComissao_cr_Perc.Tag() + " | " + w.EsComissao_cr_Perc.Text(), "0 | 00,00 %");
        // A locked box's change marks nothing.
        w.EsChanged = false;
        w.EsPremio_Total.SetText("1");
        w.EsComissao_c_Perc.SetText("2");
        EXPECT_EQ(w.Estorno_Changed(), !c.locked);
        w.EsChanged = false;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
