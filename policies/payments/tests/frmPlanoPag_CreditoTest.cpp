// The client's credit from the collection window, headless: part of a paid row moved to credit
// through "Registar Valor a Crédito", a row paid from the credit through "Debitar a Conta Corrente",
// and a collection paid from the credit cancelled in the payment window.
#include "policies/payments/tests/BrokerageFixture.h"

#include "common/modControls.h"
#include "db/testing/BalancedBooks.h"
#include "platform/db/Transaction.h"
#include "platform/ui/App.h"
#include "policies/host/modCode.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/payments/frmPlanoPag_Debitos.h"
#include "policies/payments/logic/ClientCredit.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace {

namespace pay = policies::payments;
using core::Currency;

class Credits : public Brokerage
{
protected:
    long company = 0, origem = 0;

    void SetUp() override
    {
        Brokerage::SetUp();
        company = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) +
                          ", 'Mediadora', 1)");
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0008', '', '" +
                          std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        origem = component.Insert("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Pagamento em excesso')");
        policies::Data.namedRights.clear();
    }
    void TearDown() override
    {
        Brokerage::TearDown();
        policies::Data.namedRights.clear();
    }
    // A premium at the brokerage whose plan rows are given as (valor, pago).
    long Premium(const std::string& total, std::vector<std::pair<std::string, std::string>> rows,
                 std::vector<long>& ids)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, "
                                         "contacto_id, premio_total, p_directo) VALUES (" + S(term) + ", 1, 'R''2', " +
                                         S(client) + ", " + total + ", 0)");
        for (const auto& [valor, pago] : rows) ids.push_back(Row(id, valor, pago));
        return id;
    }
    void Select(frmPlanoPag& w, long row) { tk::ClickItem(w.ListView1, w.ListView1.ListItems()("#" + S(row))); }
    std::string Paid(long row)
    {
        return Text("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row));
    }
    std::string Balance() { return core::CStr(Variant(pay::CreditBalance(component.database.Connection(), client))); }
    // The credit rows as "tipo origem debito credito recibo row".
    std::vector<std::string> CreditRows()
    {
        std::vector<std::string> out;
        for (db::Recordset rs(component.database.Connection(),
                              "SELECT tipo_id, origem_id, debito, credito, recibo_id, p_pagamento_id, data FROM "
                              "tbClientes_Creditos_Caixa ORDER BY caixa_id");
             !rs.EOF(); rs.MoveNext()) {
            std::string row;
            for (const char* c : {"tipo_id", "origem_id", "debito", "credito", "recibo_id", "p_pagamento_id"})
                row += (row.empty() ? "" : " ") + (rs[c].Value().IsNull() ? std::string("-") : core::CStr(rs[c].Value()));
            // The rows the dialogs write carry their instalment and the server's time.
            if (!rs["p_pagamento_id"].Value().IsNull()) {
                EXPECT_FALSE(rs["data"].Value().IsNull());
            }
            out.push_back(row);
        }
        return out;
    }
    // A credit dialog on the collection window's row, as the popup opens it, kept open.
    std::shared_ptr<policies::frmPlanoPag_Creditos> CreditDialog(frmPlanoPag& w, long row, double amount)
    {
        auto d = std::make_shared<policies::frmPlanoPag_Creditos>();
        d->Main = Variant(w.weak_from_this().lock());
        d->P_Pagamento_ID = row;
        modControls::SetControlValue(d->FXValor, Variant(amount), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        dialogs.push_back(d);
        return d;
    }
    std::shared_ptr<policies::frmPlanoPag_Debitos> DebitDialog(frmPlanoPag& w, long recibo, long row, double amount)
    {
        auto d = std::make_shared<policies::frmPlanoPag_Debitos>();
        d->Main = Variant(w.weak_from_this().lock());
        d->P_Pagamento_ID = row;
        d->Contacto_ID = client;
        d->Recibo_ID = recibo;
        modControls::SetControlValue(d->FXValor, Variant(amount), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        dialogs.push_back(d);
        return d;
    }
    std::vector<std::shared_ptr<ui::Form>> dialogs;
    void CloseDialogs()
    {
        for (auto& d : dialogs)
            if (d->IsLoaded()) ui::Unload(*d);
        dialogs.clear();
    }
};

TEST_F(Credits, TheProposalOpensTheDialogWithTheExcessOrThePaymentOrRefuses)
{
    const struct
    {
        const char* what;
        const char* total;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* proposed; // the box's raw value; nullptr: the refusal, no dialog
    } cases[] = {
        {"a plan above the total proposes the excess", "150", {{"100", "0"}, {"100", "100"}}, "50"},
        {"a plan within the total proposes the row's payment", "200", {{"100", "30"}, {"100", "0"}}, "30"},
        {"nothing paid", "200", {{"100", "NULL"}, {"100", "0"}}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<long> rows;
        const long id = Premium(c.total, c.rows, rows);
        auto w = Brokerage::Open(id);
        Select(*w, rows[0]);
        std::string amount, banner, caption;
        long row = 0;
        bool main = false;
        prompts.ChoosePopup("mnMenu", "mnEnviar");
        if (c.proposed)
            prompts.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
                auto& d = dynamic_cast<policies::frmPlanoPag_Creditos&>(f);
                amount = d.FXValor.Tag();
                EXPECT_EQ(d.ActiveControl(), &d.FXOrigem_ID) << "the reason first";
                banner = d.Label.Caption();
                caption = d.Caption();
                row = d.P_Pagamento_ID;
                main = d.Main.IsObject() && d.Main.ObjectValue().get() == static_cast<core::Object*>(w.get());
                EXPECT_FALSE(d.FXValor.Locked());
                ui::Unload(f);
            });
        else
            prompts.AnswerMsgBox(ui::vbOK, "Este registo não tem qualquer pagamento associado.");
        tk::ClickItem(w->ListView1, w->ListView1.ListItems()("#" + S(rows[0])), ui::vbRightButton);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        if (c.proposed) {
            EXPECT_EQ(amount, c.proposed) << c.what;
            EXPECT_EQ(banner, "Enviar valor a crédito do cliente") << c.what;
            EXPECT_EQ(caption, "Registar Valor a Crédito") << c.what;
            EXPECT_EQ(row, rows[0]) << c.what;
            EXPECT_TRUE(main) << c.what;
        } else {
            EXPECT_EQ(prompts.Shown().back().title, "Créditos");
        }
        EXPECT_TRUE(CreditRows().empty()) << c.what;
        CloseForHost(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Credits, TheCreditsOkRefusesWhatItCannotTakeAndWritesTheCreditInOneUnit)
{
    std::vector<long> rows;
    // 100 planned above the total of 200, 50 of it unpaid in the second row.
    const long id = Premium("200", {{"150", "150"}, {"150", "100"}}, rows);
    auto w = Brokerage::Open(id);
    const struct
    {
        const char* what;
        std::function<void(policies::frmPlanoPag_Creditos&)> change;
        const char* message;
    } refusals[] = {
        {"no reason", [](auto& d) { d.FXOrigem_ID.SetListIndex(-1); }, "Tem de indicar um motivo para o registo do crédito."},
        // Leaving the box (for the button) turns what is no number into 0.
        {"an amount that is no number",
         [](auto& d) {
             tk::FocusTo(d.FXValor);
             d.FXValor.SetText("abc");
         },
         "Tem de indicar um valor posítivo para o montante a movimentar."},
        {"an emptied amount", [](auto& d) { d.FXValor.SetText(""); },
         "Tem de indicar um valor válido no montante a movimentar."},
        {"a nil amount", [](auto& d) { modControls::SetControlValue(d.FXValor, Variant(0L), modControls::cftEuro); },
         "Tem de indicar um valor posítivo para o montante a movimentar."},
        {"no client",
         [](auto& d) {
             d.Main = Variant();
             d.Contacto_ID = 0;
         },
         "não foi encontrada a conta corrente deste cliente."},
        {"a cent above the payment",
         [](auto& d) { modControls::SetControlValue(d.FXValor, Variant(150.01), modControls::cftEuro); },
         "O valor que pretende creditar na conta corrente é superior ao pagamento registado."},
        {"a row without payment",
         [&](auto& d) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE p_pagamento_id = " +
                               S(rows[0]));
         },
         "Este registo do plano de pagamentos não tem qualquer pagamento associado."},
    };
    for (const auto& r : refusals) {
        auto d = CreditDialog(*w, rows[0], 150);
        tk::ChooseItem(d->FXOrigem_ID, 0);
        r.change(*d);
        prompts.AnswerMsgBox(ui::vbOK, r.message);
        tk::Click(d->Command2);
        EXPECT_EQ(prompts.Pending(), 0u) << r.what;
        EXPECT_EQ(prompts.Shown().back().title, "Créditos") << r.what;
        EXPECT_TRUE(d->IsLoaded()) << r.what;
        EXPECT_TRUE(CreditRows().empty()) << r.what;
        EXPECT_TRUE(Legs(id).empty()) << r.what;
        component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 150 WHERE p_pagamento_id = " +
                          S(rows[0]));
        CloseDialogs();
    }

    // The whole payment moved: the credit row, the row's pago, movement 119 and the plan trimmed.
    auto d = CreditDialog(*w, rows[0], 150);
    tk::ChooseItem(d->FXOrigem_ID, 0);
    tk::Click(d->Command2);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(CreditRows(), (std::vector<std::string>{"1 " + S(origem) + " 0 150 " + S(id) + " " + S(rows[0])}));
    EXPECT_EQ(Paid(rows[0]), "0");
    const std::string c = S(client), text = "Constituição de saldo credor a favor do cliente, por ajuste do recibo "
                                            "com o nº de série " + S(id);
    EXPECT_EQ(Legs(id), (std::vector<std::string>{c + " 119 150 0 " + text, c + " 119 0 150 " + text}));
    // 300 planned for 200: the first row's 150 unpaid now takes the whole 100.
    EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(rows[0])),
              "50");
    EXPECT_EQ(Text("SELECT SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), "200");
    EXPECT_EQ(Balance(), "150");
    // The collection window lists the row as it is now.
    EXPECT_EQ(w->ListView1.ListItems()("#" + S(rows[0])).SubItems(5), "€ 0,00");
    CloseForHost(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Credits, AFaultInEitherOkLeavesNothingAndTheDialogOpen)
{
    std::vector<long> rows;
    // 200 planned for 150: a credit trims the plan too.
    const long id = Premium("150", {{"100", "100"}, {"100", "0"}}, rows);
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 500)");
    auto w = Brokerage::Open(id);
    // Each statement, each leg (debit then credit, or the other way) and the trim.
    const std::vector<std::pair<bool, std::string>> faults{
        {false, "INSERT INTO tbClientes_Creditos_Caixa"}, {false, "SET pago = ISNULL(pago, 0)"},
        {false, "GETDATE(),40,0,"}, {false, "GETDATE(),0,40,"}, {false, "SET valor = valor"},
        {true, "INSERT INTO tbClientes_Creditos_Caixa"}, {true, "SET pago = ISNULL(pago, 0)"},
        {true, "GETDATE(),0,40,"}, {true, "GETDATE(),40,0,"}};
    for (const auto& [use, fragment] : faults) {
        {
            const std::string what = std::string(use ? "use: " : "credit: ") + fragment;
            const std::vector<std::string> before = CreditRows();
            const std::string paid = Paid(rows[use ? 1 : 0]);
            std::shared_ptr<ui::Form> d;
            if (use) {
                d = DebitDialog(*w, id, rows[1], 40);
            } else {
                auto credit = CreditDialog(*w, rows[0], 40);
                tk::ChooseItem(credit->FXOrigem_ID, 0);
                d = credit;
            }
            refuse = fragment;
            tk::Click(*dynamic_cast<ui::CommandButton*>(d->FindControl("Command2")));
            refuse.clear();
            EXPECT_TRUE(d->IsLoaded()) << what;
            EXPECT_EQ(CreditRows(), before) << what;
            EXPECT_EQ(Paid(rows[use ? 1 : 0]), paid) << what;
            EXPECT_TRUE(Legs(id).empty()) << what;
            EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0) << what;
            EXPECT_EQ(Text("SELECT SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)),
                      "200")
                << what;
            EXPECT_FALSE(policies::modCode::InTransaction()) << what;
            CloseDialogs();
        }
    }
    CloseForHost(*w);
    EXPECT_FALSE(capture.Reports().empty()) << "the refused statements are reported";
}

TEST_F(Credits, ARowPaidFromTheCreditWithinTheBalanceAndWhatIsOwed)
{
    std::vector<long> rows;
    const long id = Premium("200", {{"100", "100"}, {"100", "20"}}, rows);
    auto w = Brokerage::Open(id);

    // No credit: the popup refuses and opens nothing.
    Select(*w, rows[1]);
    prompts.ChoosePopup("mnMenu", "mnReceber");
    prompts.AnswerMsgBox(ui::vbOK, "Não existem créditos a favor deste cliente.");
    tk::ClickItem(w->ListView1, w->ListView1.ListItems()("#" + S(rows[1])), ui::vbRightButton);
    EXPECT_EQ(prompts.Shown().back().title, "Conta Corrente");
    // A fully paid row: no range of amounts.
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 50)");
    prompts.ChoosePopup("mnMenu", "mnReceber");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível determinar um intervalo de valores válido para esta operação.");
    tk::ClickItem(w->ListView1, w->ListView1.ListItems()("#" + S(rows[0])), ui::vbRightButton);
    EXPECT_EQ(prompts.Pending(), 0u);

    // The balance (50) is smaller than what the row owes (80): offered, a cent more refused.
    std::string offered;
    prompts.ChoosePopup("mnMenu", "mnReceber");
    prompts.OnModal("frmPlanoPag_Debitos", [&](ui::Form& f) {
        auto& d = dynamic_cast<policies::frmPlanoPag_Debitos&>(f);
        offered = d.FXValor.Tag();
        EXPECT_EQ(d.Caption(), "Debitar a Conta Corrente");
        EXPECT_EQ(d.Label.Caption(), "Liquidar com débito da conta corrente do cliente");
        EXPECT_EQ(d.Recibo_ID, id);
        ui::Unload(f);
    });
    tk::ClickItem(w->ListView1, w->ListView1.ListItems()("#" + S(rows[1])), ui::vbRightButton);
    EXPECT_EQ(offered, "50");
    auto d = DebitDialog(*w, id, rows[1], 50.01);
    prompts.AnswerMsgBox(ui::vbOK, "O saldo máximo disponível na conta corrente é 50,00.");
    tk::Click(d->Command2);
    EXPECT_TRUE(d->IsLoaded());
    CloseDialogs();
    // More credit than owed: the row's debt is the bound.
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 100)");
    d = DebitDialog(*w, id, rows[1], 80.01);
    prompts.AnswerMsgBox(ui::vbOK, "O valor máximo possivel neste pagamento é de 80,00.");
    tk::Click(d->Command2);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, ui::App.Title()) << "no title of its own";
    EXPECT_TRUE(d->IsLoaded());
    CloseDialogs();
    EXPECT_EQ(Paid(rows[1]), "20");

    // The limit itself is taken: the use row, the row's pago, movement 120.
    d = DebitDialog(*w, id, rows[1], 80);
    tk::Click(d->Command2);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(Paid(rows[1]), "100");
    EXPECT_EQ(CreditRows().back(), "2 - 80 0 " + S(id) + " " + S(rows[1]));
    EXPECT_EQ(Balance(), "70");
    const std::string c = S(client),
                      text = "Utilização de saldo credor do cliente na cobrança do recibo com o nº de série " + S(id);
    EXPECT_EQ(Legs(id), (std::vector<std::string>{c + " 120 0 80 " + text, c + " 120 80 0 " + text}));
    EXPECT_EQ(w->ListView1.ListItems()("#" + S(rows[1])).SubItems(5), "€ 100,00");
    CloseForHost(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Credits, ACreditUsedOnAFreshPremiumsInstalmentIsRecordedAndThePlanAsksForTheRest)
{
    // A new premium as the saver writes it, with its one instalment.
    policies::modRecibos::ReceiptValues v;
    v.Apolice_ID = term;
    v.Contacto_ID = client;
    v.Seguradora_ID = insurer;
    v.Apolice_No = "AP-9";
    v.Username = "ana";
    v.IsNew = true;
    v.NewTipo = 1;
    v.Modo_Pag = cheque;
    v.Recibo_No = "P-7";
    v.Premio_Simples = v.Premio_Comercial = v.Premio_Total = core::CCur(Variant(100L));
    v.Data_Emissao = v.Data_Vencimento = v.Data_Inicio = core::CDate(Variant("2026-06-01"));
    v.Data_Fim = core::CDate(Variant("2026-12-31"));
    const auto written = policies::modRecibos::Write(policies::modRecibos::ReceiptKind::Premio, v);
    ASSERT_TRUE(written.Saved);
    const long id = written.Recibo_ID;
    const long row = core::CLng(component.Scalar(
        "SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)));
    ASSERT_NE(row, 0);
    EXPECT_EQ(Paid(row), "0") << "an instalment starts with nothing paid";

    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 30)");
    auto w = Brokerage::Open(id);
    auto d = DebitDialog(*w, id, row, 30);
    tk::Click(d->Command2);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(Paid(row), "30");
    EXPECT_EQ(Balance(), "0");
    EXPECT_EQ(w->ListView1.ListItems()("#" + S(row)).SubItems(6), "€ 70,00");
    EXPECT_EQ(w->FXSum.Text(), "€ 70,00");
    CloseDialogs();
    CloseForHost(*w);

    // The instalment removed by another user before the OK: told, nothing kept.
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 20)");
    w = Brokerage::Open(id);
    d = DebitDialog(*w, id, row, 20);
    component.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row));
    prompts.AnswerMsgBox(ui::vbOK, "o registo do plano de pagamentos já não existe.");
    tk::Click(d->Command2);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_EQ(Balance(), "20");
    CloseDialogs();
    CloseForHost(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Credits, TwoUsersSpendingTheSameCreditSpendItOnce)
{
    std::vector<long> rows;
    const long id = Premium("200", {{"100", "0"}, {"100", "0"}}, rows);
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 60)");
    auto w = Brokerage::Open(id);
    auto d = DebitDialog(*w, id, rows[0], 60);
    // Another user spends the credit on the other row once this OK has read the balance.
    meanwhile = {"SELECT SUM(credito) - SUM(debito)", [&] {
                     component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, data, "
                                       "debito, credito, p_pagamento_id) VALUES (" + S(client) + ", " + S(id) +
                                       ", 2, GETDATE(), 30, 0, " + S(rows[1]) + ")");
                 }};
    prompts.AnswerMsgBox(ui::vbOK, "O saldo máximo disponível na conta corrente é 30,00.");
    tk::Click(d->Command2);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_EQ(Paid(rows[0]), "0");
    EXPECT_EQ(Balance(), "30");
    CloseDialogs();
    CloseForHost(*w);
}

// The payment window's cancellation gives back what came from the client's credit.
TEST_F(Credits, CancellingARowPaidFromTheCreditGivesTheCreditBack)
{
    db::Connection& cn = policies::Data.SqlServer();
    const auto use = [&](long recibo, long row, const char* amount) {
        db::Transaction tx(cn, "test");
        pay::CreditUseBounds b;
        ASSERT_EQ(pay::WriteCreditUse(cn, {client, recibo, row, core::CCur(Variant(amount))}, b),
                  pay::CreditUseOutcome::Written);
        tx.Commit();
    };
    const auto credit = [&](long row, const char* amount) {
        const long recibo = pay::InstalmentReceipt(cn, row);
        db::Transaction tx(cn, "test");
        ASSERT_EQ(pay::WriteCredit(cn, {client, row, origem, core::CCur(Variant(amount)), recibo}),
                  pay::CreditOutcome::Written);
        tx.Commit();
    };
    const auto cancel = [&](long recibo, long row) {
        auto p = std::make_shared<policies::frmDetalhes>();
        p->P_Pagamento_ID = row;
        p->Recibo_ID = recibo;
        p->Contacto_ID = client;
        p->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        tk::Click(p->Command4);
        EXPECT_FALSE(p->IsLoaded());
        if (p->IsLoaded()) ui::Unload(*p);
    };
    const auto cashLegs = [&](long recibo) {
        return Text("SELECT ISNULL(SUM(debito), 0) FROM tbContactos_ContasCorrentes WHERE tipo_id = 9 AND contacto_id = " +
                    S(client) + " AND related_id = " + S(recibo));
    };
    component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                      S(client) + ", 1, 0, 100)");
    const struct
    {
        const char* what;
        std::function<void(long recibo, long row)> arrange;
        const char* cash;     // reversed as cash (movement 9)
        const char* restored; // the restoration row's credito, nullptr for none
        const char* balance;  // after the cancellation
    } cases[] = {
        {"all from credit", [&](long r, long row) { use(r, row, "50"); }, "0", "50", "100"},
        {"40 in cash and 10 from credit",
         [&](long r, long row) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 40 WHERE p_pagamento_id = " +
                               S(row));
             use(r, row, "10");
         },
         "40", "10", "100"},
        {"50 from credit, 20 of it moved to credit",
         [&](long r, long row) {
             use(r, row, "50");
             credit(row, "20");
         },
         "0", "30", "100"},
        {"50 in cash, 20 of it moved to credit",
         [&](long, long row) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 50 WHERE p_pagamento_id = " +
                               S(row));
             credit(row, "20");
         },
         "30", nullptr, "120"},
    };
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbClientes_Creditos_Caixa WHERE p_pagamento_id IS NOT NULL");
        std::vector<long> rows;
        const long id = Premium("50", {{"50", "0"}}, rows);
        c.arrange(id, rows[0]);
        const size_t before = CreditRows().size();
        cancel(id, rows[0]);
        EXPECT_EQ(Paid(rows[0]), "0") << c.what;
        EXPECT_EQ(cashLegs(id), c.cash) << c.what;
        const std::vector<std::string> after = CreditRows();
        if (c.restored) {
            ASSERT_EQ(after.size(), before + 1) << c.what;
            EXPECT_EQ(after.back(), std::string("1 - 0 ") + c.restored + " " + S(id) + " " + S(rows[0])) << c.what;
            EXPECT_EQ(Text("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id = 119 AND descrit LIKE "
                           "'Reposição de saldo credor do cliente por anulação da cobrança do recibo com o nº de "
                           "série " + S(id) + "'"),
                      "2")
                << c.what;
        } else {
            EXPECT_EQ(after.size(), before) << c.what;
        }
        EXPECT_EQ(Balance(), c.balance) << c.what;
        EXPECT_FALSE(policies::modCode::InTransaction()) << c.what;
    }

    // Restored once: paid again in cash and cancelled again, nothing more comes back.
    component.Execute("DELETE FROM tbClientes_Creditos_Caixa WHERE p_pagamento_id IS NOT NULL");
    std::vector<long> rows;
    const long id = Premium("50", {{"50", "0"}}, rows);
    use(id, rows[0], "50");
    credit(rows[0], "20");
    cancel(id, rows[0]);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 30 WHERE p_pagamento_id = " +
                      S(rows[0]));
    const size_t restoredOnce = CreditRows().size();
    cancel(id, rows[0]);
    EXPECT_EQ(CreditRows().size(), restoredOnce);
    EXPECT_EQ(cashLegs(id), "30");
    EXPECT_EQ(Balance(), "100");

    // A failure at the restoration or at either of its legs leaves nothing of the cancellation.
    for (const char* leg : {"", ",50,0,", ",0,50,"}) {
        std::vector<long> more;
        const long recibo = Premium("50", {{"50", "0"}}, more);
        // The restoration row, or one leg of its movement.
        const std::string fragment = *leg ? "VALUES ( " + S(client) + ",119," + S(recibo) + ",GETDATE()" + leg
                                          : std::string("INSERT INTO tbClientes_Creditos_Caixa");
        component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                          S(client) + ", 1, 0, 50)");
        use(recibo, more[0], "50");
        const std::vector<std::string> before = CreditRows();
        auto p = std::make_shared<policies::frmDetalhes>();
        p->P_Pagamento_ID = more[0];
        p->Recibo_ID = recibo;
        p->Contacto_ID = client;
        p->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        refuse = fragment;
        tk::Click(p->Command4);
        refuse.clear();
        EXPECT_TRUE(p->IsLoaded()) << fragment;
        EXPECT_EQ(Paid(more[0]), "50") << fragment;
        EXPECT_EQ(CreditRows(), before) << fragment;
        EXPECT_FALSE(policies::modCode::InTransaction()) << fragment;
        ui::Unload(*p);
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

} // namespace
