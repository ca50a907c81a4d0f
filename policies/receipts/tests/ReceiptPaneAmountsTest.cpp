// The premium and refund panes' money boxes as the user enters, types into and leaves them; the
// refund's duplicate-number warning, its settlement link and its verification against the
// control guides; the guide-line chooser.
#include "ReceiptFixture.h"
#include "platform/com/standins/StandIns.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmApoliceVerificacoes.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "policies/host/Data.h"
#include "policies/receipts/logic/Commission.h"

#include <random>

using namespace receiptstest;
using namespace policies;
using core::Variant;
using policies::commission::IsTypedNumber;
using policies::commission::ReadTag;

namespace {

class ReceiptPaneAmounts : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long product = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        com::standins::RegisterStandIns();
        frmApolice& w = *window;
        w.Apolice_ID = term;
        w.Apolice_Main_ID = termMain;
        w.Contacto_ID = client;
        w.FXSeguradora_ID.AddItem("Atlântida Seguros");
        w.FXSeguradora_ID.SetItemData(0, insurer);
        w.FXSeguradora_ID.SetListIndex(0);
        product = component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, descrit) VALUES (" + S(insurer) +
                                   ", 'Auto')");
        component.Execute("UPDATE tbClientes_Rarireze SET produto_id = " + S(product) + " WHERE apolice_id = " + S(term));
    }
    void TearDown() override
    {
        // The header's own edits are no part of these tests: the window closes without asking.
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
    }

    void Base(const std::string& base_id, const std::string& off = "NULL")
    {
        component.Execute("UPDATE tbSeguradoras_Produtos SET base_id = " + base_id + ", comissoes_off = " + off +
                          " WHERE produto_id = " + S(product));
    }
    static void Set(ui::TextBox& box, const std::string& tag)
    {
        box.SetTag(tag);
        box.SetText(tag);
    }
    // Enter the box, type the text (each character a key), and leave it towards a validating
    // control; false when the box kept the focus.
    static bool TypeAndLeave(ui::TextBox& box, const std::string& text)
    {
        box.GotFocus();
        int key = text.empty() ? 8 : static_cast<unsigned char>(text[0]);
        box.KeyPress(key);
        box.SetText(text);
        return Leave(box);
    }
    static bool Leave(ui::TextBox& box)
    {
        bool cancel = false;
        box.Validate(cancel);
        if (!cancel) box.LostFocus();
        return !cancel;
    }
    static std::string Shown(const ui::TextBox& box) { return box.Tag() + " | " + box.Text(); }

    // A stored refund listed and selected in the refund list, as the pane shows it.
    ui::ListItem& ListedRefund(long& id, const std::string& number = "E-77")
    {
        id = StoredReceipt("tipo_id, recibo_no", "3, '" + number + "'");
        frmApolice& w = *window;
        ui::ListItem& row = w.ListView3.ListItems().Add(-1, "#" + S(id), "");
        w.ListView3.SetSelectedItem(&row);
        w.CurrentRecibo_ID = id;
        w.EsRecibo_No.SetText(number);
        return row;
    }
};

TEST_F(ReceiptPaneAmounts, PremiumValueAndPercentageFollowEachOther)
{
    Base("1");
    frmApolice& w = *window;
    Set(w.RcPremio_Simples, "200");
    for (ui::TextBox* b : {&w.RcComissao_cr, &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao})
        Set(*b, "0");
    for (ui::TextBox* b : {&w.RcComissao_cr_Perc, &w.RcComissao_m_Perc, &w.RcComissao_c_Perc}) Set(*b, "0");

    ASSERT_TRUE(TypeAndLeave(w.RcComissao_cr, "25"));
    EXPECT_EQ(Shown(w.RcComissao_cr_Perc), "0,125 | 12,50 %");
    EXPECT_EQ(Shown(w.RcComissao), "25 | € 25,00");

    // Mediation typed as a percentage with a point: the box reads 12,5 %, not 125 %.
    SetPercentageLock(w, false, false);
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_m_Perc, "12.5"));
    EXPECT_EQ(Shown(w.RcComissao_m_Perc), "0,125 | 12,50 %");
    EXPECT_EQ(Shown(w.RcComissao_m), "25 | € 25,00");
    EXPECT_EQ(w.RcComissao.Tag(), "50");

    // The brokerage percentage keeps single precision; the mediation one does not.
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_cr_Perc, "5"));
    EXPECT_EQ(Shown(w.RcComissao_cr_Perc), "0,05 | 5,00 %");
    EXPECT_EQ(w.RcComissao_cr.Tag(), "10");

    // Leaving without a change does nothing.
    w.RcComissao.SetTag("stale");
    w.RcComissao_c.GotFocus();
    w.RcComissao_c.LostFocus();
    EXPECT_EQ(w.RcComissao.Tag(), "stale");

    // A conversion that cannot finish (an unreadable amount for the total) writes nothing at all.
    Set(w.RcComissao_c, "");
    Set(w.RcComissao, "50");
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_m, "40"));
    EXPECT_EQ(Shown(w.RcComissao_m_Perc), "0,125 | 12,50 %");
    EXPECT_EQ(w.RcComissao.Tag(), "50");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "RcComissao_m_LostFocus");
}

TEST_F(ReceiptPaneAmounts, RefundDatesAndReason)
{
    frmApolice& w = *window;
    // Not visible: a date box marks nothing, the guide number does.
    w.EsData_Emissao.SetText("15-03-2024");
    EXPECT_FALSE(w.Estorno_Changed());
    w.EsGuia_No.SetText("G-9");
    EXPECT_TRUE(w.Estorno_Changed());
    // Delete empties a whole date; a text that is no date is refused and keeps the focus.
    int del = ui::vbKeyDelete;
    w.EsData_Inicio.SetText("15-03-2024");
    w.EsData_Inicio.KeyDown(del, 0);
    EXPECT_EQ(w.EsData_Inicio.Text(), "__-__-____");
    w.EsData_Fim.SetText("32-13-2024");
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    bool cancel = false;
    w.EsData_Fim.Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ReceiptPaneAmounts, CommissionsAboveThirtyTwoBitsCompute)
{
    Base("2");
    frmApolice& w = *window;
    Set(w.RcPremio_Comercial, "1000000");
    for (ui::TextBox* b : {&w.RcComissao_cr, &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao_cr_Perc,
                           &w.RcComissao_m_Perc, &w.RcComissao_c_Perc, &w.RcComissao})
        Set(*b, "0");
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_m_Perc, "30"));
    EXPECT_EQ(Shown(w.RcComissao_m), "300000 | € 300.000,00");
    EXPECT_EQ(w.RcComissao.Tag(), "300000");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneAmounts, BaseRowsDecideTheConversion)
{
    frmApolice& w = *window;
    const struct {
        std::string base; // "none" leaves the term without a product
        const char* perc; // the brokerage fraction after a value of 25
    } cases[] = {{"none", "0,25"}, {"NULL", "0,25"}, {"1", "0,125"}, {"2", "0,25"}, {"3", "0,05"}, {"4", "x"}};
    for (const auto& c : cases) {
        if (c.base == "none")
            component.Execute("UPDATE tbClientes_Rarireze SET produto_id = NULL WHERE apolice_id = " + S(term));
        else {
            component.Execute("UPDATE tbClientes_Rarireze SET produto_id = " + S(product) + " WHERE apolice_id = " + S(term));
            Base(c.base);
        }
        Set(w.RcPremio_Simples, "200");
        Set(w.RcPremio_Comercial, "100");
        Set(w.RcPremio_Total, "500");
        for (ui::TextBox* b : {&w.RcComissao_cr, &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao}) Set(*b, "0");
        Set(w.RcComissao_cr_Perc, "x");
        ASSERT_TRUE(TypeAndLeave(w.RcComissao_cr, "25")) << c.base;
        EXPECT_EQ(w.RcComissao_cr_Perc.Tag(), c.perc) << c.base;
        EXPECT_EQ(w.RcComissao.Tag(), "25") << c.base;
    }
    // A base of 0: the percentage stays; a percentage then gives the amount 0.
    Base("1");
    Set(w.RcPremio_Simples, "0");
    Set(w.RcComissao_cr_Perc, "0,1");
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_cr, "30"));
    EXPECT_EQ(w.RcComissao_cr_Perc.Tag(), "0,1");
    SetPercentageLock(w, false, false);
    ASSERT_TRUE(TypeAndLeave(w.RcComissao_m_Perc, "7"));
    EXPECT_EQ(Shown(w.RcComissao_m), "0 | € 0,00");
}

TEST_F(ReceiptPaneAmounts, EntryRules)
{
    frmApolice& w = *window;
    // The percentage lock: Enter leaves it open, any other character closes all three.
    SetPercentageLock(w, false, false);
    int enter = 13;
    w.RcComissao_m.KeyPress(enter);
    EXPECT_FALSE(w.RcComissao_c_Perc.Locked());
    int backspace = 8;
    w.RcComissao.KeyPress(backspace);
    for (ui::TextBox* b : {&w.RcComissao_cr_Perc, &w.RcComissao_m_Perc, &w.RcComissao_c_Perc}) {
        EXPECT_TRUE(b->Locked());
        EXPECT_FALSE(b->TabStop());
        EXPECT_EQ(b->BackColor(), ui::vbButtonFace);
    }
    // A locked box is never tested.
    w.RcComissao_cr_Perc.SetText("abc");
    EXPECT_TRUE(Leave(w.RcComissao_cr_Perc));

    // Points become commas before the numeric test; a refusal names the field and keeps the focus.
    const struct {
        ui::TextBox* box;
        const char* typed;
        const char* message; // empty when accepted
        const char* after;
    } cases[] = {
        {&w.RcComissao_cr, "12.5", "", "12,5"},
        {&w.RcComissao_cr, "1.234,56", "", "1234,56"},
        {&w.RcComissao_cr, "abc.d", "o valor da comissão de corretagem.", "abc,d"},
        {&w.RcComissao_m, "", "o valor da comissão de mediação.", ""},
        {&w.RcComissao_c, "x", "o valor da comissão de cobrança.", "x"},
        {&w.RcComissao, "x", "o valor total da comissão.", "x"},
        {&w.RcPremio_Total, "", "o valor do prémio total do recibo.", ""},
        {&w.EsComissao_m_Perc, "?", "a percentagem da comissão de mediação.", "?"},
        {&w.EsComissao, "y", "o valor total de comissões.", "y"},
    };
    for (const auto& c : cases) {
        c.box->SetText(c.typed);
        bool cancel = false;
        if (*c.message)
            prompts.AnswerMsgBox(ui::vbOK, std::string("Tem de indicar um valor numérico válido para ") + c.message);
        c.box->Validate(cancel);
        EXPECT_EQ(cancel, *c.message != 0) << c.typed;
        EXPECT_EQ(c.box->Text(), c.after);
    }
    EXPECT_EQ(prompts.Pending(), 0u);

    // Entering shows the raw value, the percentage times 100, and remembers the Tag.
    w.RcComissao_m_Perc.SetTag("0,123456789");
    w.RcComissao_m_Perc.GotFocus();
    EXPECT_EQ(w.RcComissao_m_Perc.Text(), "12,34568");
    EXPECT_EQ(w.Recibos.ValueOnEntry, "0,123456789");
    w.EsComissao_cr_Perc.SetTag("0,035");
    w.EsComissao_cr_Perc.GotFocus();
    EXPECT_EQ(w.EsComissao_cr_Perc.Text(), "3,5");
}

TEST_F(ReceiptPaneAmounts, PremiumTotalSpreadsAsTheWorkedExample)
{
    frmApolice& w = *window;
    for (const char* base : {"1", "3", "2"}) {
        Base(base);
        for (ui::TextBox* b : {&w.RcPremio_Simples, &w.RcPremio_Comercial, &w.RcPremio_Total}) Set(*b, "300");
        Set(w.RcComissao_cr_Perc, "0,07");
        Set(w.RcComissao_m_Perc, "0,08");
        Set(w.RcComissao_c_Perc, "0,05");
        Set(w.RcComissao, "20");
        ASSERT_TRUE(TypeAndLeave(w.RcComissao, "10"));
        const std::string expected = std::string(base) == "2" ? "3,5014 3,9994 2,4992" : "3,5 4 2,5";
        EXPECT_EQ(w.RcComissao_cr.Tag() + " " + w.RcComissao_m.Tag() + " " + w.RcComissao_c.Tag(), expected) << base;
        EXPECT_EQ(w.RcComissao_cr_Perc.Text() + " " + w.RcComissao_m_Perc.Text() + " " + w.RcComissao_c_Perc.Text(),
                  "01,17 % 01,33 % 00,83 %");
        EXPECT_EQ(w.RcComissao.Tag(), "10");
    }
    // Percentages all "0": nothing is spread.
    for (ui::TextBox* b : {&w.RcComissao_cr_Perc, &w.RcComissao_m_Perc, &w.RcComissao_c_Perc}) Set(*b, "0");
    Set(w.RcComissao_cr, "1");
    ASSERT_TRUE(TypeAndLeave(w.RcComissao, "55"));
    EXPECT_EQ(w.RcComissao_cr.Tag(), "1");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneAmounts, RefundTotalSpreadsOnlyWhenChangedAndEditable)
{
    Base("1");
    frmApolice& w = *window;
    Set(w.EsPremio_Simples, "1000");
    const auto reset = [&] {
        Set(w.EsComissao_cr_Perc, "0,1");
        Set(w.EsComissao_m_Perc, "0,05");
        Set(w.EsComissao_c_Perc, "0,02");
        for (ui::TextBox* b : {&w.EsComissao_cr, &w.EsComissao_m, &w.EsComissao_c}) Set(*b, "1");
    };
    reset();
    Set(w.EsComissao, "170");
    ASSERT_TRUE(TypeAndLeave(w.EsComissao, "340"));
    EXPECT_EQ(Shown(w.EsComissao_cr) + " / " + Shown(w.EsComissao_m) + " / " + Shown(w.EsComissao_c),
              "200 | € 200,00 / 100 | € 100,00 / 40 | € 40,00");
    EXPECT_EQ(w.EsComissao_c_Perc.Text(), "04,00 %");
    // Passing through the total without changing it spreads nothing again.
    reset();
    w.EsComissao.GotFocus();
    EXPECT_TRUE(Leave(w.EsComissao));
    EXPECT_EQ(w.EsComissao_cr.Tag(), "1");
    // Nor does a read-only total.
    w.EsComissao.SetLocked(true);
    ASSERT_TRUE(TypeAndLeave(w.EsComissao, "680"));
    EXPECT_EQ(w.EsComissao_cr.Tag(), "1");
}

TEST_F(ReceiptPaneAmounts, RefundCalculatorAndChangeMarks)
{
    Base("2");
    frmApolice& w = *window;
    Set(w.EsPremio_Comercial, "1000");
    for (ui::TextBox* b : {&w.EsComissao_cr, &w.EsComissao_m, &w.EsComissao_c, &w.EsComissao}) Set(*b, "0");
    for (ui::TextBox* b : {&w.EsComissao_cr_Perc, &w.EsComissao_m_Perc, &w.EsComissao_c_Perc}) Set(*b, "0");
    Set(w.EsComissao_c, "5");
    w.EsComissao_m_Perc.GotFocus();
    w.EsComissao_m_Perc.SetText("3.5");
    ASSERT_TRUE(Leave(w.EsComissao_m_Perc));
    EXPECT_EQ(Shown(w.EsComissao_m_Perc), "0,035 | 03,50 %");
    EXPECT_EQ(Shown(w.EsComissao_m), "35 | € 35,00");
    EXPECT_EQ(w.EsComissao.Tag(), "40");
    EXPECT_TRUE(w.Estorno_Changed());

    // A value box recomputes its percentage even while the percentages are locked.
    ASSERT_TRUE(TypeAndLeave(w.EsComissao_cr, "12.5"));
    EXPECT_TRUE(w.EsComissao_cr_Perc.Locked());
    EXPECT_EQ(Shown(w.EsComissao_cr_Perc), "0,0125 | 01,25 %");
    EXPECT_EQ(w.EsComissao.Tag(), "52,5");

    // A locked box marks nothing.
    w.EsChanged = false;
    w.EsGuia_No.SetLocked(true);
    w.EsGuia_No.SetText("G-1");
    EXPECT_FALSE(w.Estorno_Changed());
    w.EsGuia_No.SetLocked(false);
    w.EsGuia_No.SetText("G-2");
    EXPECT_TRUE(w.Estorno_Changed());
}

TEST_F(ReceiptPaneAmounts, PremiumCarriesTheCommissions)
{
    Base("1");
    frmApolice& w = *window;
    Set(w.RcPremio_Simples, "50");
    Set(w.RcComissao_cr_Perc, "0,1");
    Set(w.RcComissao_m_Perc, "0,05");
    Set(w.RcComissao_c_Perc, "0,025");
    for (ui::TextBox* b : {&w.RcComissao_cr, &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao}) Set(*b, "0");
    SetPercentageLock(w, false, false);
    ASSERT_TRUE(TypeAndLeave(w.RcPremio_Simples, "100"));
    EXPECT_EQ(w.RcComissao_cr.Tag() + " " + w.RcComissao_m.Tag() + " " + w.RcComissao_c.Tag(), "10 5 2,5");
    EXPECT_EQ(Shown(w.RcComissao), "17,5 | € 17,50");
    // Locked: the percentages follow the values.
    SetPercentageLock(w, false, true);
    ASSERT_TRUE(TypeAndLeave(w.RcPremio_Simples, "200"));
    EXPECT_EQ(w.RcComissao_cr_Perc.Tag() + " " + w.RcComissao_m_Perc.Tag() + " " + w.RcComissao_c_Perc.Tag(),
              "0,05 0,025 0,0125");
    // A commercial premium on a cleared pane sets the simple premium.
    Base("2", "1");
    Set(w.RcPremio_Simples, "0");
    ASSERT_TRUE(TypeAndLeave(w.RcPremio_Comercial, "100"));
    EXPECT_EQ(Shown(w.RcPremio_Simples), "83,3333333333333 | € 83,33");
    EXPECT_EQ(w.RcComissao_cr_Perc.Tag(), "0,05");
}

TEST_F(ReceiptPaneAmounts, DuplicateRefundNumberInTheSharedStatement)
{
    frmApolice& w = *window;
    w.Show();
    const long otherInsurer = Contact("tbSeguradoras", "seguradora_id", 8, "'Outra'");
    const long otherTerm = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) VALUES (" +
                                            S(client) + ", " + S(otherInsurer) + ", 'X-1')");
    StoredReceipt("tipo_id, recibo_no", "1, 'P-1'");
    component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                     S(otherTerm) + ", " + S(client) + ", 1, 'Q-1')");
    long refund = 0;
    ListedRefund(refund, "E-1");
    const std::string warning = "Atenção: o número deste recibo já existe na base de dados.";
    const auto leave = [&](const std::string& number, bool warned) {
        w.EsRecibo_No.SetText(number);
        if (warned) prompts.AnswerMsgBox(ui::vbOK, warning);
        w.EsRecibo_No.LostFocus();
        EXPECT_EQ(prompts.Pending(), 0u);
    };
    // Saved refund, insurer chosen: its own number and another insurer's numbers do not count. The
    // statement is the panes' one: it selects the id and names the term's insurer column.
    faults.Arm(0);
    leave("E-1", false);
    ASSERT_FALSE(faults.Statements().empty());
    EXPECT_EQ(faults.Statements().back(),
              "SELECT recibo_id FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
              "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE recibo_id <> " +
                  S(refund) + " AND recibo_no = 'E-1' AND tbClientes_Rarireze.seguradora_id = " + S(insurer));
    leave("P-1", true);
    leave("Q-1", false);
    // Saved refund, no insurer chosen: every insurer's numbers count.
    w.FXSeguradora_ID.SetListIndex(-1);
    leave("Q-1", true);
    // A new refund (its row has no key) compares with every receipt, itself included.
    ui::ListItem& fresh = w.ListView3.ListItems().Add(-1, "", "novo");
    w.ListView3.SetSelectedItem(&fresh);
    leave("E-1", true);
    w.FXSeguradora_ID.SetListIndex(0);
    leave("Q-1", false);
    leave("P-1", true);
    leave("  ", false);
}

TEST_F(ReceiptPaneAmounts, SettlementLinkOpensTheViewer)
{
    frmApolice& w = *window;
    com::standins::CallCapture calls;
    w.EsPContas.Click(); // an empty list: nothing
    long refund = 0;
    ui::ListItem& row = ListedRefund(refund);
    row.SetSubItems(8, " ");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível abrir a Liquidação porque este recibo ainda não foi Liquidado.");
    w.EsPContas.Click();
    row.SetSubItems(8, "12");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível abrir a Liquidação porque este recibo apesar de estar registado");
    w.EsPContas.Click();
    EXPECT_EQ(prompts.Pending(), 0u);
    const long settlement = component.Insert("INSERT INTO tbSeguradoras_P_Contas (seguradora_id) VALUES (" + S(insurer) + ")");
    component.Execute("INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id) VALUES (" + S(settlement) +
                      ", " + S(refund) + ")");
    w.EsPContas.Click();
    const auto opened = calls.CallsTo("AbrirPrestacaoContas");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args, (std::vector<std::string>{"Recordset", S(settlement), S(refund), "", "", "Nothing"}));
    EXPECT_EQ(calls.CallsTo("Login").size(), 1u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneAmounts, ReceiptKeysOfTheChooser)
{
    const struct {
        const char *number, *key;
    } cases[] = {{"AB-12/345", "345"}, {"2014/000123", "000123"}, {"A-12.7", "7"}, {"12-", ""},
                 {"000123", "123"},    {"  R 12  ", "R 12"},      {"000", "0"},
                 // Long numbers keep every digit (a double would round them).
                 {"0000123456789012345678901", "123456789012345678901"},
                 {" 9007199254740993 ", "9007199254740993"}};
    for (const auto& c : cases) EXPECT_EQ(frmApoliceVerificacoes::ReceiptKey(c.number), c.key) << c.number;
}

class RefundVerification : public ReceiptPaneAmounts
{
protected:
    long refund = 0;
    long guide = 0;
    ui::ListItem* row = nullptr;

    void SetUp() override
    {
        ReceiptPaneAmounts::SetUp();
        row = &ListedRefund(refund, "E-77");
        guide = component.Insert("INSERT INTO tbGuias (seguradora_id, guia_no, data) VALUES (" + S(insurer) +
                                 ", 'G1', '2025-03-01')");
    }
    long Line(const std::string& number)
    {
        return component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(guide) + ", " + number +
                                ")");
    }
    std::string LineState(long line)
    {
        return Text("SELECT recibo_verified FROM tbGuias_Details WHERE guia_detail_id = " + S(line)) + " " +
               Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(line)) + " " +
               Text("SELECT recibo_no FROM tbGuias_Details WHERE guia_detail_id = " + S(line));
    }
    std::string ReceiptState()
    {
        return Text("SELECT recibo_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(refund)) + " " +
               Text("SELECT recibo_verified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(refund));
    }
    void Click(ui::CheckBox& box, int value) { box.SetValue(value); }
    const std::string& User() const { return Data.strCurrentUser; }
};

TEST_F(RefundVerification, OnAMatchingGuideLineAndRemovedAgain)
{
    frmApolice& w = *window;
    const long line = Line("'E-77'");
    // A line of another insurer's guide with the same number is never matched.
    const long otherGuide = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer + 1000) + ")");
    const long foreign = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(otherGuide) +
                                          ", 'E-77')");
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(LineState(line), "1 " + S(refund) + " E-77");
    EXPECT_EQ(LineState(foreign), "0 Null E-77");
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 1);
    EXPECT_EQ(w.EsRecibo_Verified.ToolTipText().rfind("Verificado por " + User() + " (", 0), 0u);
    EXPECT_TRUE(w.HasSaved);

    // The refund row's own flag reads "0": the removal clears the guide line, which stays linked.
    row->SetSubItems(30, "0");
    prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza que pretende remover a verificação deste recibo?");
    Click(w.EsRecibo_Verified, 0);
    EXPECT_EQ(LineState(line), "0 " + S(refund) + " E-77");
    EXPECT_EQ(w.EsRecibo_Verified.ToolTipText(), "");
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 0);

    // Setting it again finds the linked line without the chooser.
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(LineState(line), "1 " + S(refund) + " E-77");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RefundVerification, ChosenLineWithAnotherNumberTakesThePanesNumber)
{
    frmApolice& w = *window;
    const long line = Line("'X77'");
    prompts.OnModal("frmApoliceVerificacoes", [](ui::Form& form) {
        auto& chooser = dynamic_cast<frmApoliceVerificacoes&>(form);
        EXPECT_EQ(chooser.ListView1.ListItems().Count(), 1);
        EXPECT_EQ(chooser.Label1.Caption(), "Atlântida Seguros");
        chooser.Command2.Click();
    });
    prompts.AnswerMsgBox(ui::vbYes, "O número de recibo não coincide com o número registado na Guia de Controlo.");
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(LineState(line), "1 " + S(refund) + " E-77");
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 1);

    // A cancelled chooser leaves the box clear and writes nothing.
    component.Execute("UPDATE tbGuias_Details SET recibo_verified = 0, recibo_id = NULL, recibo_no = 'X77'");
    prompts.OnModal("frmApoliceVerificacoes", [](ui::Form& form) {
        dynamic_cast<frmApoliceVerificacoes&>(form).Command1.Click();
    });
    w.Recibos.SettingCheckBox = true;
    w.EsRecibo_Verified.SetValue(0);
    w.Recibos.SettingCheckBox = false;
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 0);
    EXPECT_EQ(LineState(line), "0 Null X77");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(RefundVerification, WithoutAnyLineOnTheReceiptItself)
{
    frmApolice& w = *window;
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(ReceiptState(), "1 " + User());
    EXPECT_EQ(row->SubItems(30) + " " + row->SubItems(31), "1 " + User());
    EXPECT_NE(w.EsRecibo_Verified.ToolTipText().find(", sem guia associada ("), std::string::npos);

    // The commercial verification needs the right, then goes on the receipt too.
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para registar a verificação comercial");
    Click(w.EsRecibo_Comercial_Verified, 1);
    EXPECT_EQ(w.EsRecibo_Comercial_Verified.Value(), 0);
    Grant("#0100");
    Click(w.EsRecibo_Comercial_Verified, 1);
    EXPECT_EQ(Text("SELECT recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(refund)), "1");
    EXPECT_EQ(row->SubItems(33), "1");

    // The system verification cannot go while the commercial one stands.
    prompts.AnswerMsgBox(ui::vbOK, "sem primeiro remover a verificação comercial");
    Click(w.EsRecibo_Verified, 0);
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 1);
    prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
    Click(w.EsRecibo_Comercial_Verified, 0);
    EXPECT_EQ(Text("SELECT recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(refund)), "0");
    prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
    Click(w.EsRecibo_Verified, 0);
    EXPECT_EQ(ReceiptState(), "0 Null");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RefundVerification, RefusalsAndFailuresPutTheBoxBack)
{
    frmApolice& w = *window;
    // Commercial before system.
    prompts.AnswerMsgBox(ui::vbOK, "Não pode registar a verificação comercial sem registar a verificação do sistema.");
    Click(w.EsRecibo_Comercial_Verified, 1);
    EXPECT_EQ(w.EsRecibo_Comercial_Verified.Value(), 0);
    // A blank number.
    w.EsRecibo_No.SetText("   ");
    prompts.AnswerMsgBox(ui::vbOK, "Não pode verificar o recibo sem indicar um número.");
    Click(w.EsRecibo_Verified, 1);
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 0);
    w.EsRecibo_No.SetText("E-77");
    // No row selected: the error is reported and the commercial box goes back as well.
    Grant("#0100");
    w.EsRecibo_Verified.SetValue(0);
    w.Recibos.SettingCheckBox = true;
    w.EsRecibo_Verified.SetValue(1);
    w.Recibos.SettingCheckBox = false;
    w.ListView3.SetSelectedItem(nullptr);
    Click(w.EsRecibo_Comercial_Verified, 1);
    EXPECT_EQ(w.EsRecibo_Comercial_Verified.Value(), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "EsRecibo_Comercial_Verified_Click");
    // Without the right to change the contract the system box is refused.
    w.ListView3.SetSelectedItem(row);
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    Data.namedRights.clear();
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    Click(w.EsRecibo_Verified, 0);
    EXPECT_EQ(w.EsRecibo_Verified.Value(), 1);
    EXPECT_EQ(prompts.Pending(), 0u);
}

} // namespace

namespace {

// The refund pane with all commissions 0 and the percentages free.
class RefundCommissions : public ReceiptPaneAmounts
{
protected:
    void Clear()
    {
        frmApolice& w = *window;
        for (ui::TextBox* b : {&w.EsComissao_cr, &w.EsComissao_m, &w.EsComissao_c, &w.EsComissao, &w.EsComissao_cr_Perc,
                               &w.EsComissao_m_Perc, &w.EsComissao_c_Perc, &w.EsPremio_Simples, &w.EsPremio_Comercial,
                               &w.EsPremio_Total})
            Set(*b, "0");
        SetPercentageLock(w, true, false);
        w.EsChanged = false;
    }
    // "1" or "1, comissoes_off = 1": the product's base, and its commissions switched off or not.
    void Product(const std::string& setting)
    {
        const std::size_t off = setting.find(", comissoes_off = ");
        if (off == std::string::npos) return Base(setting);
        Base(setting.substr(0, off), setting.substr(off + 18));
    }
    std::string Amounts()
    {
        frmApolice& w = *window;
        return w.EsComissao_c.Tag() + " " + w.EsComissao_cr.Tag() + " " + w.EsComissao_m.Tag() + " " + w.EsComissao.Tag();
    }
    std::string Rates()
    {
        frmApolice& w = *window;
        return w.EsComissao_c_Perc.Tag() + " " + w.EsComissao_cr_Perc.Tag() + " " + w.EsComissao_m_Perc.Tag();
    }
    void Reconnected()
    {
        faults.Arm(0);
        if (Data.SqlServer().State() != db::adStateOpen) Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(RefundCommissions, CollectionPairFollowsTheBase)
{
    frmApolice& w = *window;
    const struct
    {
        const char* what;
        const char* base;
        const char* premium; // the commercial premium's tag
        bool lockRates;
        ui::TextBox* box;
        const char* typed;
        const char* amount; // tag | text of EsComissao_c
        const char* rate;   // tag | text of EsComissao_c_Perc
        const char* total;
    } cases[] = {
        {"rate 5", "2", "1000", false, &w.EsComissao_c_Perc, "5", "50 | € 50,00", "0,05 | 05,00 %", "50"},
        {"rate 150", "2", "1000", false, &w.EsComissao_c_Perc, "150", "1500 | € 1.500,00", "1,5 | 150,00 %", "1500"},
        {"three decimals", "2", "1000", false, &w.EsComissao_c, "12.345", "12,345 | € 12,35", "0,012345 | 01,23 %",
         "12,345"},
        {"negative", "2", "1000", false, &w.EsComissao_c, "-10", "-10 | -€ 10,00", "-0,01 | -01,00 %", "-10"},
        {"base 0, amount", "2", "0", false, &w.EsComissao_c, "20", "20 | € 20,00", "0 | 0", "20"},
        {"base 0, rate", "2", "0", false, &w.EsComissao_c_Perc, "5", "0 | € 0,00", "0,05 | 05,00 %", "0"},
        {"half to even down", "2", "1", false, &w.EsComissao_c_Perc, "0,125", "0,0012 | € 0,00", "0,00125 | 00,13 %",
         "0,0012"},
        {"half to even up", "2", "1", false, &w.EsComissao_c_Perc, "0,375", "0,0038 | € 0,00", "0,00375 | 00,38 %",
         "0,0038"},
        {"300 000 from a rate", "2", "1000000", false, &w.EsComissao_c_Perc, "30", "300000 | € 300.000,00",
         "0,3 | 30,00 %", "300000"},
        {"locked rate only reformats", "2", "1000", true, &w.EsComissao_c_Perc, "7", "0 | 0", "0,07 | 07,00 %", "0"},
        {"locked rate follows the amount", "2", "1000", true, &w.EsComissao_c, "40", "40 | € 40,00", "0,04 | 04,00 %",
         "40"},
        {"no base: the total only", "4", "1000", false, &w.EsComissao_c, "40", "40 | € 40,00", "0 | 0", "40"},
        {"commissions off change nothing here", "1, comissoes_off = 1", "1000", false, &w.EsComissao_c_Perc, "10",
         "0 | € 0,00", "0,1 | 10,00 %", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Product(c.base);
        Clear();
        Set(w.EsPremio_Comercial, c.premium);
        Set(w.EsComissao_cr, "1");
        Set(w.EsComissao_m, "2");
        SetPercentageLock(w, true, c.lockRates);
        ASSERT_TRUE(TypeAndLeave(*c.box, c.typed));
        EXPECT_EQ(Shown(w.EsComissao_c), c.amount);
        EXPECT_EQ(Shown(w.EsComissao_c_Perc), c.rate);
        // The other two amounts enter the total unchanged (locked rate: no total at all).
        const std::string total = c.lockRates && c.box == &w.EsComissao_c_Perc
                                      ? std::string(c.total)
                                      : core::CStr(Variant(ReadTag(c.total) + 3));
        EXPECT_EQ(w.EsComissao.Tag(), total);
        EXPECT_EQ(Shown(w.EsComissao_cr), "1 | 1");
        EXPECT_TRUE(w.Estorno_Changed());
    }
    // The two refusals name the mediation commission.
    for (ui::TextBox* box : {&w.EsComissao_c, &w.EsComissao_c_Perc}) {
        SetPercentageLock(w, true, false);
        prompts.AnswerMsgBox(ui::vbOK, std::string("Tem de indicar um valor numérico válido para ") +
                                           (box == &w.EsComissao_c ? "o valor" : "a percentagem") +
                                           " da comissão de mediação.");
        EXPECT_FALSE(TypeAndLeave(*box, "")) << box->Name();
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RefundCommissions, PremiumsCarryTheCommissions)
{
    frmApolice& w = *window;
    const struct
    {
        const char* what;
        std::string base; // "none": a term without a product
        bool lockRates;
        ui::TextBox* box;
        const char* typed;
        const char* simples; // its tag before
        const char* amounts; // collection, brokerage, mediation, total tags after
        const char* rates;
        const char* simplesAfter; // tag | text
    } cases[] = {
        {"free, base 1", "1", false, &w.EsPremio_Simples, "123,45", "0", "8,6415 12,345 6,1725 27,159",
         "0,07 0,1 0,05", "123,45 | € 123,45"},
        {"commercial derives a simple premium of 0", "2", false, &w.EsPremio_Comercial, "120", "0", "8,4 12 6 26,4",
         "0,07 0,1 0,05", "100 | € 100,00"},
        {"commercial leaves a simple premium of 0,00", "1", false, &w.EsPremio_Comercial, "120", "0,00", "0 0 0 0",
         "0,07 0,1 0,05", "0,00 | € 0,00"},
        {"off: simple only stores itself", "1, comissoes_off = 1", false, &w.EsPremio_Simples, "200", "0",
         "1 2 3 9", "0,07 0,1 0,05", "200 | € 200,00"},
        {"off: total only stores itself", "3, comissoes_off = 1", false, &w.EsPremio_Total, "200", "0", "1 2 3 9",
         "0,07 0,1 0,05", "0 | 0"},
        {"off: commercial derives and reformats the simple premium", "2, comissoes_off = 1", false,
         &w.EsPremio_Comercial, "-6", "0", "1 2 3 9", "0,07 0,1 0,05", "-5 | € -5,00"},
        {"base 4, free: the total re-added", "4", false, &w.EsPremio_Simples, "200", "0", "1 2 3 6", "0,07 0,1 0,05",
         "200 | € 200,00"},
        {"base 4, locked: rates reformatted", "4", true, &w.EsPremio_Simples, "200", "0", "1 2 3 9", "0,07 0,1 0,05",
         "200 | € 200,00"},
        {"no product: the commercial premium", "none", false, &w.EsPremio_Comercial, "100", "50", "7 10 5 22",
         "0,07 0,1 0,05", "50 | € 50,00"},
        {"locked, base 1", "1", true, &w.EsPremio_Simples, "40", "0", "1 2 3 9", "0,025 0,05 0,075",
         "40 | € 40,00"},
        {"locked, base 0: rates unchanged", "1", true, &w.EsPremio_Simples, "0", "0", "1 2 3 9", "0,07 0,1 0,05",
         "0 | € 0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.base == "none") {
            component.Execute("UPDATE tbClientes_Rarireze SET produto_id = NULL WHERE apolice_id = " + S(term));
        } else {
            component.Execute("UPDATE tbClientes_Rarireze SET produto_id = " + S(product) + " WHERE apolice_id = " + S(term));
            Product(c.base);
        }
        Clear();
        Set(w.EsComissao_c, "1");
        Set(w.EsComissao_cr, "2");
        Set(w.EsComissao_m, "3");
        Set(w.EsComissao, "9");
        Set(w.EsComissao_c_Perc, "0,07");
        Set(w.EsComissao_cr_Perc, "0,1");
        Set(w.EsComissao_m_Perc, "0,05");
        Set(w.EsPremio_Simples, c.simples);
        SetPercentageLock(w, true, c.lockRates);
        ASSERT_TRUE(TypeAndLeave(*c.box, c.typed));
        EXPECT_EQ(Amounts(), c.amounts);
        EXPECT_EQ(Rates(), c.rates);
        EXPECT_EQ(Shown(w.EsPremio_Simples), c.simplesAfter);
        const bool carried = Amounts() != "1 2 3 9";
        if (carried) {
            EXPECT_EQ(w.EsComissao_c.Text(), core::Format(Variant(ReadTag(w.EsComissao_c.Tag())), "€ #,##0.00"));
            EXPECT_EQ(w.EsComissao.Text(), core::Format(Variant(ReadTag(w.EsComissao.Tag())), "€ #,##0.00"));
        }
        if (c.lockRates && std::string(c.what).find("base 4") != std::string::npos) {
            EXPECT_EQ(w.EsComissao_cr_Perc.Text(), "10,00 %");
        }
        if (c.lockRates && std::string(c.what) == "locked, base 1") {
            EXPECT_EQ(w.EsComissao_c_Perc.Text(), "2,50 %");
        }
        if (c.box != &w.EsPremio_Simples) {
            EXPECT_EQ(c.box->Text(), core::Format(Variant(ReadTag(c.box->Tag())), "€ #,##0.00"));
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RefundCommissions, PremiumEntryRules)
{
    frmApolice& w = *window;
    Base("1");
    Clear();
    // Typed forms: the point becomes a comma; a grouped number is read whole; -5 in its own box.
    const struct
    {
        ui::TextBox* box;
        const char* typed;
        const char* shown;
    } accepted[] = {
        {&w.EsPremio_Simples, "12.5", "12,5 | € 12,50"},
        {&w.EsPremio_Total, "1.234,5", "1234,5 | € 1.234,50"},
        {&w.EsPremio_Total, "-5", "-5 | -€ 5,00"},
        {&w.EsPremio_Comercial, "-5", "-5 | -€ 5,00"},
    };
    for (const auto& c : accepted) {
        w.EsChanged = false;
        ASSERT_TRUE(TypeAndLeave(*c.box, c.typed)) << c.typed;
        EXPECT_EQ(Shown(*c.box), c.shown) << c.typed;
        EXPECT_TRUE(w.Estorno_Changed()) << c.typed;
    }
    // The empty text is refused with the box's own message, the focus kept.
    const struct
    {
        ui::TextBox* box;
        const char* premium;
    } refused[] = {{&w.EsPremio_Simples, "simples"}, {&w.EsPremio_Comercial, "comercial"}, {&w.EsPremio_Total, "total"}};
    for (const auto& c : refused) {
        const std::string before = c.box->Tag();
        prompts.AnswerMsgBox(ui::vbOK, std::string("Tem de indicar um valor numérico válido para o valor do prémio ") +
                                           c.premium + " do recibo.");
        EXPECT_FALSE(TypeAndLeave(*c.box, "")) << c.premium;
        EXPECT_EQ(c.box->Tag(), before);
    }
    EXPECT_EQ(prompts.Pending(), 0u);

    // Entering and leaving without typing marks the refund: the text goes raw and back.
    Set(w.EsPremio_Simples, "10");
    w.EsPremio_Simples.SetText("€ 10,00");
    w.EsChanged = false;
    w.EsPremio_Simples.GotFocus();
    EXPECT_EQ(w.EsPremio_Simples.Text(), "10");
    EXPECT_EQ(w.EsPremio_Simples.SelLength(), 2);
    ASSERT_TRUE(Leave(w.EsPremio_Simples));
    EXPECT_TRUE(w.Estorno_Changed());

    // A locked box accepts anything and marks nothing.
    w.EstornoSetEnabled(false);
    w.EsChanged = false;
    w.EsPremio_Total.SetText("abc");
    bool cancel = false;
    w.EsPremio_Total.Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(w.Estorno_Changed());
    w.EstornoSetEnabled(true);

    // While the pane is being filled nothing is marked or recomputed.
    Clear();
    Set(w.EsComissao_c_Perc, "0,1");
    w.EsChanged = false;
    w.Recibos.ShowInProgress = true;
    ASSERT_TRUE(TypeAndLeave(w.EsPremio_Simples, "100"));
    ASSERT_TRUE(TypeAndLeave(w.EsComissao_c, "7"));
    w.Recibos.ShowInProgress = false;
    EXPECT_FALSE(w.Estorno_Changed());
    EXPECT_EQ(w.EsPremio_Simples.Tag(), "0");
    EXPECT_EQ(Amounts(), "0 0 0 0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RefundCommissions, FailuresKeepWhatWasThere)
{
    frmApolice& w = *window;
    Base("1");
    // A lost link at the probe: the typed text stays shown over the previous tag.
    for (ui::TextBox* box : {&w.EsPremio_Simples, &w.EsPremio_Total, &w.EsComissao_c, &w.EsComissao_c_Perc}) {
        SCOPED_TRACE(box->Name());
        Clear();
        Set(w.EsComissao_c_Perc, "0,1");
        faults.DropBefore("@@TRANCOUNT");
        TypeAndLeave(*box, "55");
        Reconnected();
        EXPECT_EQ(box->Text(), "55");
        EXPECT_EQ(box->Tag(), box == &w.EsComissao_c_Perc ? "0,1" : "0");
        EXPECT_EQ(Amounts(), "0 0 0 0");
    }
    // The commercial premium has no probe: a link lost at the base query is a closed connection,
    // which is not reported; the premium is stored, the commission boxes are left alone.
    Clear();
    Set(w.EsComissao_c_Perc, "0,1");
    const std::size_t reports = capture.Reports().size();
    faults.DropBefore("tbSeguradoras_Produtos");
    ASSERT_TRUE(TypeAndLeave(w.EsPremio_Comercial, "120"));
    Reconnected();
    EXPECT_EQ(Shown(w.EsPremio_Comercial), "120 | € 120,00");
    EXPECT_EQ(Amounts(), "0 0 0 0");
    EXPECT_EQ(capture.Reports().size(), reports);
    // A base query that fails otherwise is reported under the handler's own name.
    Clear();
    Set(w.EsComissao_c_Perc, "0,1");
    component.Execute("DROP TABLE tbSeguradoras_Produtos");
    ASSERT_TRUE(TypeAndLeave(w.EsPremio_Comercial, "130"));
    EXPECT_EQ(Shown(w.EsPremio_Comercial), "130 | € 130,00");
    EXPECT_EQ(Amounts(), "0 0 0 0");
    EXPECT_EQ(Shown(w.EsComissao_c), "0 | 0");
    ASSERT_EQ(capture.Reports().size(), reports + 1);
    EXPECT_EQ(capture.Reports().back().procedure, "EsPremio_Comercial_LostFocus");
}

// Random premiums, rates and amounts up to 10 000 000,00: nothing overflows, every tag reads back.
TEST_F(RefundCommissions, LargeValuesNeverOverflow)
{
    frmApolice& w = *window;
    std::mt19937_64 rng(58);
    std::uniform_int_distribution<long long> cents(-1'000'000'000LL, 1'000'000'000LL);
    std::uniform_int_distribution<int> bases(1, 3), pick(0, 5), rate(0, 20000);
    const auto money = [&] { return core::CStr(Variant(static_cast<double>(cents(rng)) / 100)); };
    ui::TextBox* const boxes[] = {&w.EsPremio_Simples, &w.EsPremio_Comercial, &w.EsPremio_Total,
                                  &w.EsComissao_c,     &w.EsComissao_c_Perc,  &w.EsComissao_cr};
    Clear();
    for (int i = 0; i < 300; ++i) {
        if (i % 25 == 0) Base(std::to_string(bases(rng)));
        SetPercentageLock(w, true, i % 3 == 0);
        ui::TextBox* box = boxes[pick(rng)];
        const std::string typed = box == &w.EsComissao_c_Perc ? core::CStr(Variant(rate(rng) / 100.0)) : money();
        ASSERT_TRUE(TypeAndLeave(*box, typed)) << typed;
        for (ui::TextBox* b : {&w.EsPremio_Simples, &w.EsPremio_Comercial, &w.EsPremio_Total, &w.EsComissao_c,
                               &w.EsComissao_cr, &w.EsComissao_m, &w.EsComissao, &w.EsComissao_c_Perc,
                               &w.EsComissao_cr_Perc, &w.EsComissao_m_Perc})
            EXPECT_TRUE(IsTypedNumber(b->Tag())) << b->Name() << " = " << b->Tag();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
