// The collection window's single payment to the client, headless: "Pagamento Efectuado:" ticked
// registers a refund's or indemnity's payment (movement, collection columns, bank transfer), cleared
// undoes it by what was registered; refusals, faults and another window's change write nothing.
#include "policies/payments/tests/BrokerageFixture.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Format.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/modCode.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/ledger/modFechos.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <map>

namespace {

class SinglePayment : public Brokerage
{
protected:
    long company = 0, caixa = 0;

    void SetUp() override
    {
        Brokerage::SetUp();
        company = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) +
                          ", 'Mediadora', 1)");
        caixa = CashBox("Caixa Central");
        policies::Data.namedRights.clear();
    }
    void TearDown() override
    {
        Brokerage::TearDown();
        policies::Data.namedRights.clear();
    }
    void GrantClosedPeriods()
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0024', '', '" +
                          std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        policies::Data.namedRights.clear();
    }
    // A receipt paid to the client, not paid yet.
    long Open(const std::string& tipo) { return Receipt(tipo, ", p_directo, pp_valor", ", 0, 0"); }
    // The window with the payment filled in as a user does: date, mode "Cheque", document, cash box.
    std::shared_ptr<frmPlanoPag> Fill(long recibo, const std::string& date = "02-06-2026")
    {
        auto w = Brokerage::Open(recibo);
        w->FXEData_Pagamento.SetText(date);
        ChooseText(w->FXEModo_Pagamento, "Cheque");
        w->FXEDocumento.SetText("CH 4411");
        ChooseText(w->FXCaixa_ID, "Caixa Central");
        return w;
    }
    static void ChooseText(ui::ComboBox& list, const std::string& text)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text) return tk::ChooseItem(list, i);
        ADD_FAILURE() << "no entry " << text;
    }
    static bool Ticked(frmPlanoPag& w) { return w.FXEPag_Efectuado.Value() == ui::vbChecked; }
    static bool Locked(frmPlanoPag& w)
    {
        return !w.FXEData_Pagamento.Enabled() && !w.FXEModo_Pagamento.Enabled() && !w.FXEDocumento.Enabled() &&
               !w.LbEDocumento.Enabled() && !w.FXCaixa_ID.Enabled();
    }
    // What the receipt's collection columns hold: pp_valor, pp_num, pp_data_inicio, pp_modo_pag.
    std::string Stored(long recibo)
    {
        const std::string date = Column(recibo, "pp_data_inicio");
        return Column(recibo, "pp_valor") + " | " + Column(recibo, "pp_num") + " | " +
               (date == "Null" ? date : core::Format(Variant(core::CDate(Variant(date))), "dd-mm-yyyy")) + " | " +
               Column(recibo, "pp_modo_pag");
    }
    long Entries() { return Count("FROM tbPOC_Lancamentos"); }
    std::string RowColumn(long row, const std::string& column)
    {
        return Text("SELECT " + column + " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row));
    }
    // The accounting catalog found again after a test made it unreachable.
    void RestoreLink()
    {
        component.Execute("UPDATE tbConfig SET valor = '" + accounting + "' WHERE variavel = 'FXiDatabase_db'");
        policies::modSegurosTivaneAccess::Tivane.Reset();
    }
    // A statement on the accounting catalog.
    static void Accounting(const std::string& sql)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        tivane::Tivane.cnTivane.Execute(sql);
        tivane::Tivane.cnTivane.Close();
    }
};

TEST_F(SinglePayment, RegisteredAndUndoneByReceiptKind)
{
    const std::string c = S(client), e = S(company);
    const std::string d = "Recibo nº R'1, Apólice nº AP-9";
    const struct
    {
        const char* tipo;
        long registo, anulacao; // 0: no movement
    } kinds[] = {{"3", 28, 32}, {"7", 28, 32}, {"5", 29, 33}, {"8", 29, 33}, {"NULL", 0, 0}};
    long transfers = 0;
    for (const auto& k : kinds) {
        const long id = Open(k.tipo);
        auto w = Fill(id);
        ASSERT_TRUE(w->Frame_Pagamentos.Visible()) << k.tipo;
        tk::Click(w->FXEPag_Efectuado);
        EXPECT_TRUE(Ticked(*w)) << k.tipo;
        EXPECT_TRUE(Locked(*w)) << k.tipo;
        EXPECT_EQ(Stored(id), "1 | CH 4411 | 02-06-2026 | " + S(cheque)) << k.tipo;
        EXPECT_EQ(Column(id, "p_directo"), "0") << k.tipo;
        EXPECT_NE(Column(id, "trf_id"), "Null") << k.tipo;
        EXPECT_EQ(Transfers(caixa), S(++transfers) + " 40") << k.tipo;
        std::vector<std::string> legs;
        if (k.registo)
            legs = {c + " " + S(k.registo) + " 40 0 " + d, e + " " + S(k.registo) + " 0 40 " + d};
        EXPECT_EQ(Legs(id), legs) << k.tipo;

        tk::Click(w->FXEPag_Efectuado);
        EXPECT_FALSE(Ticked(*w)) << k.tipo;
        EXPECT_FALSE(Locked(*w)) << k.tipo;
        EXPECT_EQ(w->FXEData_Pagamento.Text(), core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"));
        EXPECT_EQ(Stored(id), "0 | Null | Null | Null") << k.tipo;
        EXPECT_EQ(Transfers(caixa), S(++transfers) + " 0") << k.tipo << ": the reversal";
        if (k.anulacao) {
            legs.push_back(c + " " + S(k.anulacao) + " 0 40 " + d);
            legs.push_back(e + " " + S(k.anulacao) + " 40 0 " + d);
        }
        EXPECT_EQ(Legs(id), legs) << k.tipo;
        EXPECT_FALSE(policies::modCode::InTransaction()) << k.tipo;
        CloseForHost(*w);
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, AnUnevenTotalIsBookedToTheCentBothWaysAndTheRightPassesAClosedPeriod)
{
    GrantClosedPeriods();
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2026-12-31', 0)");
    const long id = Open("3");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 1234.565 WHERE recibo_id = " + S(id));
    auto w = Fill(id);
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_EQ(Transfers(caixa), "1 1234,56");
    tk::Click(w->FXEPag_Efectuado);
    const std::string c = S(client), e = S(company), d = "Recibo nº R'1, Apólice nº AP-9";
    EXPECT_EQ(Legs(id), (std::vector<std::string>{c + " 28 1234,56 0 " + d, e + " 28 0 1234,56 " + d,
                                                  c + " 32 0 1234,56 " + d, e + " 32 1234,56 0 " + d}));
    EXPECT_EQ(Transfers(caixa), "2 0") << "the reversal takes off what the transfer put on";
    EXPECT_EQ(Text("SELECT SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes WHERE contacto_id = " + c),
              "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u) << "no closed-period message";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, RegistrationRefusalsClearTheBoxAndWriteNothing)
{
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2026-01-31', 0)");
    const struct
    {
        const char* what;
        std::function<void(frmPlanoPag&)> change;
        const char* message;
        const char* focus; // the control given the focus; "" when none
    } cases[] = {
        {"a blank date", [](frmPlanoPag& w) { w.FXEData_Pagamento.SetText(""); }, "Indique a data de pagamento.",
         "FXEData_Pagamento"},
        {"the empty date", [](frmPlanoPag& w) { w.FXEData_Pagamento.SetText("01-01-1900"); },
         "Indique a data de pagamento.", "FXEData_Pagamento"},
        {"no mode", [](frmPlanoPag& w) { w.FXEModo_Pagamento.SetListIndex(-1); },
         "Indique primeiro o modo de pagamento.", "FXEModo_Pagamento"},
        {"no cash box", [](frmPlanoPag& w) { w.FXCaixa_ID.SetListIndex(-1); },
         "Indique primeiro o caixa que pretende movimentar.", "FXCaixa_ID"},
        {"a closed period", [](frmPlanoPag& w) { w.FXEData_Pagamento.SetText("15-01-2026"); },
         "Não é possivel realizar o comando! Este registo foi bloqueado.", ""},
        {"a cash box locked for the date",
         [this](frmPlanoPag&) {
             Accounting("UPDATE tbContas_Bancarias SET data_closed = '2026-12-01' WHERE conta_id = " + S(caixa));
         },
         "Este registo foi bloqueado para a data movimento selecionada.", ""},
        {"no company", [this](frmPlanoPag&) { component.Execute("DELETE FROM tbEmpresas"); },
         "Não é possível registar o pagamento porque a empresa mediadora não está definida.", ""},
        {"an unreachable accounting database",
         [this](frmPlanoPag&) {
             component.Execute("UPDATE tbConfig SET valor = 'Nenhuma' WHERE variavel = 'FXiDatabase_db'");
             policies::modSegurosTivaneAccess::Tivane.Reset();
         },
         "Não foi possivel comunicar com a base de dados do 'Tivane'.", ""},
    };
    for (const auto& c : cases) {
        const long id = Open("3");
        auto w = Fill(id);
        c.change(*w);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(w->FXEPag_Efectuado);
        RestoreLink();
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_FALSE(Ticked(*w)) << c.what;
        EXPECT_FALSE(Locked(*w)) << c.what;
        if (*c.focus) {
            ASSERT_TRUE(w->ActiveControl()) << c.what;
            EXPECT_EQ(w->ActiveControl()->Name(), c.focus) << c.what;
        }
        EXPECT_EQ(Stored(id).substr(0, 1), "0") << c.what;
        EXPECT_TRUE(Legs(id).empty()) << c.what;
        EXPECT_EQ(Transfers(caixa), "0 0") << c.what;
        EXPECT_EQ(Entries(), 0) << c.what;
        CloseForHost(*w);
        Accounting("UPDATE tbContas_Bancarias SET data_closed = NULL");
    }
    const auto& shown = prompts.Shown();
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[4].title, "Sistema de Segurança");
    EXPECT_EQ(shown[5].title, "Movimento de Caixa");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, UndoRefusalsTickTheBoxAgainAndWriteNothing)
{
    const long id = Open("5");
    auto w = Fill(id);
    tk::Click(w->FXEPag_Efectuado);
    ASSERT_EQ(Legs(id).size(), 2u);
    const std::string stored = Stored(id);

    component.Execute("DELETE FROM tbEmpresas");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível anular o pagamento porque a empresa mediadora não está definida.");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*w));
    EXPECT_TRUE(Locked(*w));
    component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) +
                      ", 'Mediadora', 1)");

    // The stored payment date lies in a closed period.
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2026-06-30', 0)");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado.");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*w));
    component.Execute("DELETE FROM tbFechos");

    component.Execute("UPDATE tbConfig SET valor = 'Nenhuma' WHERE variavel = 'FXiDatabase_db'");
    policies::modSegurosTivaneAccess::Tivane.Reset();
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel comunicar com a base de dados do 'Tivane'.");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*w));
    RestoreLink();

    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Stored(id), stored);
    EXPECT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(Transfers(caixa), "1 40");
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, WithoutModesOrCashBoxesNothingIsCheckedAndNoTransferIsMadeOrReversed)
{
    // No cash box: no check of it and no transfer; registered without one, undone without a reversal.
    Accounting("UPDATE tbContas_Bancarias SET descrit = 'Ombrix'");
    const long id = Open("3");
    // A transfer of an earlier registration that was undone: the new one without a transfer clears it.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET trf_id = 77 WHERE recibo_id = " + S(id));
    auto w = Brokerage::Open(id);
    EXPECT_EQ(w->FXCaixa_ID.ListCount(), 0);
    ChooseText(w->FXEModo_Pagamento, "Cheque");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*w));
    EXPECT_EQ(Column(id, "trf_id"), "Null");
    EXPECT_EQ(Legs(id).size(), 2u);
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    EXPECT_EQ(Legs(id).size(), 4u);
    CloseForHost(*w);
    Accounting("UPDATE tbContas_Bancarias SET descrit = 'Caixa Central' WHERE conta_id = " + S(caixa));

    // No payment modes: no mode check, no mode stored, no transfer.
    component.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos");
    component.Execute("UPDATE tbClientes_Rarireze SET modo_pag_id = NULL");
    component.Execute("DELETE FROM tbModos_Pagamento");
    const long other = Open("3");
    w = Brokerage::Open(other);
    EXPECT_EQ(w->FXEModo_Pagamento.ListCount(), 0);
    ChooseText(w->FXCaixa_ID, "Caixa Central");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*w));
    EXPECT_EQ(Column(other, "pp_modo_pag"), "Null");
    EXPECT_EQ(Column(other, "pp_valor"), "1");
    EXPECT_EQ(Column(other, "trf_id"), "Null");

    // Registered without a transfer, undone with the cash-box list shown: no reversal is recorded.
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    EXPECT_EQ(Transfers(caixa), "0 0");
    CloseForHost(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, TheStoredFlagDecidesAndTwoWindowsRegisterOnce)
{
    // Registered meanwhile (another window): ticking writes nothing and locks the frame.
    const long paid = Open("3");
    auto w = Fill(paid);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 1 WHERE recibo_id = " + S(paid));
    // Each click that changes no row says so.
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível registar o pagamento deste recibo");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(Ticked(*w));
    EXPECT_TRUE(Locked(*w));
    EXPECT_TRUE(Legs(paid).empty());
    EXPECT_EQ(Transfers(caixa), "0 0");
    // Undone meanwhile: unticking writes nothing, opens the frame on the server's date.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0 WHERE recibo_id = " + S(paid));
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível anular o pagamento deste recibo");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    EXPECT_FALSE(Locked(*w));
    EXPECT_EQ(w->FXEData_Pagamento.Text(), core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"));
    EXPECT_TRUE(Legs(paid).empty());
    CloseForHost(*w);

    // A Null flag: neither direction writes.
    const long none = Receipt("3", ", p_directo, pp_valor", ", 0, NULL");
    w = Fill(none);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível registar o pagamento deste recibo");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w)) << "shown as stored: open";
    EXPECT_EQ(Column(none, "pp_valor"), "Null");
    EXPECT_TRUE(Legs(none).empty());
    CloseForHost(*w);
    const long nulled = Open("3");
    w = Fill(nulled);
    tk::Click(w->FXEPag_Efectuado);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = NULL WHERE recibo_id = " + S(nulled));
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível anular o pagamento deste recibo");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    EXPECT_EQ(Column(nulled, "pp_valor"), "Null");
    EXPECT_EQ(Legs(nulled).size(), 2u) << "nothing undone";
    EXPECT_EQ(Transfers(caixa), "1 40");
    CloseForHost(*w);

    // Two windows on one refund: the second registers nothing.
    const long twice = Open("3");
    auto first = Fill(twice);
    auto second = Fill(twice);
    tk::Click(first->FXEPag_Efectuado);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível registar o pagamento deste recibo");
    tk::Click(second->FXEPag_Efectuado);
    EXPECT_TRUE(Ticked(*second));
    EXPECT_TRUE(Locked(*second));
    EXPECT_EQ(Legs(twice).size(), 2u);
    EXPECT_EQ(Transfers(caixa), "2 80");
    // ... and only one of them undoes it.
    tk::Click(first->FXEPag_Efectuado);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível anular o pagamento deste recibo");
    tk::Click(second->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*second));
    EXPECT_EQ(Legs(twice).size(), 4u);
    EXPECT_EQ(Transfers(caixa), "3 40");
    CloseForHost(*first);
    CloseForHost(*second);
    EXPECT_EQ(prompts.Pending(), 0u);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, AnUndoTakesOffOnlyWhatThePaymentPutOnTheAccounts)
{
    const std::string c = S(client), e = S(company);
    const std::string d = "Recibo nº I-9, Apólice nº AP-9";
    // A new indemnity as the claim saver writes it: unpaid, through the brokerage, its issue posted.
    policies::modRecibos::ReceiptValues v;
    v.Apolice_ID = term;
    v.Contacto_ID = client;
    v.Seguradora_ID = insurer;
    v.Apolice_No = "AP-9";
    v.Username = "ana";
    v.IsNew = true;
    v.RowTag = 5;
    v.Recibo_No = "I-9";
    v.Premio_Total = core::CCur(Variant(40L));
    v.Data_Emissao = core::CDate(Variant("2026-06-01"));
    const auto written = policies::modRecibos::Write(policies::modRecibos::ReceiptKind::Sinistro, v);
    ASSERT_TRUE(written.Saved);
    const long id = written.Recibo_ID;
    EXPECT_EQ(Column(id, "pp_valor"), "0");
    const std::vector<std::string> issued{c + " 24 0 40 " + d, S(insurer) + " 24 40 0 " + d};
    ASSERT_EQ(Legs(id), issued);

    // Paid in one go through the window, then undone: the payment's legs, then exactly their reversal.
    auto w = Fill(id);
    tk::Click(w->FXEPag_Efectuado);
    ASSERT_TRUE(Ticked(*w));
    EXPECT_EQ(Transfers(caixa), "1 40");
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    auto legs = issued;
    for (const std::string& leg : {c + " 29 40 0 " + d, e + " 29 0 40 " + d, c + " 33 0 40 " + d, e + " 33 40 0 " + d})
        legs.push_back(leg);
    EXPECT_EQ(Legs(id), legs);
    EXPECT_EQ(Transfers(caixa), "2 0");
    CloseForHost(*w);

    // Stored as paid by another writer, without the payment's legs: the undo posts nothing.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 1 WHERE recibo_id = " + S(id));
    w = Brokerage::Open(id);
    ASSERT_TRUE(Ticked(*w));
    tk::Click(w->FXEPag_Efectuado);
    EXPECT_FALSE(Ticked(*w));
    EXPECT_EQ(Column(id, "pp_valor"), "0");
    EXPECT_EQ(Legs(id), legs) << "nothing was posted to take off";
    CloseForHost(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, AnUndonePaymentReturnsToTheAccountItLeft)
{
    const long banco = CashBox("Banco Atlântico");
    const std::string user = "UPDATE tbUsers SET conta_id = %s WHERE descrit = '" + policies::Data.strCurrentUser + "'";
    const auto ownAccount = [&](const std::string& conta) {
        component.Execute(std::string(user).replace(user.find("%s"), 2, conta));
    };
    // Every account of the accounting catalog, as what it has received less what it has paid.
    const auto balances = [] {
        namespace tivane = policies::modSegurosTivaneAccess;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        std::map<std::string, std::string> out;
        db::Recordset rs = tivane::Tivane.cnTivane.Execute(
            "SELECT descrit, (SELECT ISNULL(SUM(valor), 0) FROM tbContas_Bancarias_Transferencias WHERE destino_id = "
            "tbContas_Bancarias.conta_id) - (SELECT ISNULL(SUM(valor), 0) FROM tbContas_Bancarias_Transferencias WHERE "
            "origem_id = tbContas_Bancarias.conta_id) AS saldo FROM tbContas_Bancarias");
        for (; !rs.EOF(); rs.MoveNext())
            if (core::CCur(rs["saldo"].Value()) != core::Currency())
                out[core::CStr(rs["descrit"].Value())] = core::CStr(rs["saldo"].Value());
        tivane::Tivane.cnTivane.Close();
        return out;
    };
    // A refund paid by a user without an own account, an indemnity by a user whose own account is the
    // bank; each undone by a user whose own account is the cash box.
    const struct
    {
        const char* tipo;
        std::string payer; // the paying user's own account, or NULL
    } cases[] = {{"3", "NULL"}, {"5", S(banco)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        ownAccount(c.payer);
        const long id = Open(c.tipo);
        const auto before = balances();
        auto w = Fill(id);
        ChooseText(w->FXCaixa_ID, "Banco Atlântico");
        ASSERT_EQ(w->FXCaixa_ID.Text(), "Banco Atlântico");
        tk::Click(w->FXEPag_Efectuado);
        ASSERT_TRUE(Ticked(*w));
        EXPECT_NE(balances(), before);
        CloseForHost(*w);

        ownAccount(S(caixa));
        w = Brokerage::Open(id);
        ASSERT_TRUE(Ticked(*w));
        tk::Click(w->FXEPag_Efectuado);
        EXPECT_FALSE(Ticked(*w));
        EXPECT_EQ(balances(), before);
        // The list stays free after the undo, showing the account the payment left.
        EXPECT_TRUE(w->FXCaixa_ID.Enabled());
        EXPECT_EQ(w->FXCaixa_ID.Text(), "Banco Atlântico");
        CloseForHost(*w);
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SinglePayment, AFaultAnywhereLeavesNothingOfTheClickAndTheBoxAsStored)
{
    const struct
    {
        const char* what;
        bool undo;
        std::string fragment;
        bool transfer; // the "Tivane - Pagamentos" message
    } cases[] = {
        {"the receipt", false, "pp_valor = 1, pp_num", false},
        {"the client's leg", false, "VALUES ( " + S(client) + ",", false},
        {"the company's leg", false, "VALUES ( " + S(company) + ",", false},
        {"the transfer", false, "INSERT INTO tbContas_Bancarias_Transferencias", true},
        {"the receipt", true, "pp_valor = 0, pp_num = null", false},
        {"the client's leg", true, "VALUES ( " + S(client) + ",", false},
        {"the company's leg", true, "VALUES ( " + S(company) + ",", false},
        {"the reversal", true, "INSERT INTO tbContas_Bancarias_Transferencias", true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.undo ? "undo: " : "register: ") + c.what;
        const long id = Open("3");
        auto w = Fill(id);
        if (c.undo) tk::Click(w->FXEPag_Efectuado);
        const std::string stored = Stored(id), trf = Column(id, "trf_id");
        const size_t legs = Legs(id).size();
        const long entries = Entries();
        const std::string transfers = Transfers(caixa);
        const std::string totals = Text("SELECT SUM(tdebitos) - SUM(tcreditos) FROM tbContactos_Totais_Acumulados");
        refuse = c.fragment;
        if (c.transfer) prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel registar o movimento de conta no Tivane.");
        tk::Click(w->FXEPag_Efectuado);
        refuse.clear();
        EXPECT_EQ(prompts.Pending(), 0u) << what;
        EXPECT_EQ(Ticked(*w), c.undo) << what;
        EXPECT_EQ(Locked(*w), c.undo) << what;
        EXPECT_EQ(Stored(id), stored) << what;
        EXPECT_EQ(Column(id, "trf_id"), trf) << what;
        EXPECT_EQ(Legs(id).size(), legs) << what;
        EXPECT_EQ(Entries(), entries) << what;
        EXPECT_EQ(Transfers(caixa), transfers) << what;
        EXPECT_EQ(Text("SELECT SUM(tdebitos) - SUM(tcreditos) FROM tbContactos_Totais_Acumulados"), totals) << what;
        EXPECT_FALSE(policies::modCode::InTransaction()) << what;
        CloseForHost(*w);
    }
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().title, "Tivane - Pagamentos");
    dbschema::ExpectBalancedBooks(component.database.Connection());
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().front().procedure, "FXEPag_Efectuado_Click");
}

TEST_F(SinglePayment, EveryPaymentWithATransferRefusesACatalogOneUpgradeBehind)
{
    for (const char* code : {"#0015", "#0008"})
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + std::string(code) +
                          "', '', '" + std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
    policies::Data.namedRights.clear();
    const auto instalmentWindow = [&](long recibo, long row) {
        auto w = std::make_shared<policies::frmDetalhes>();
        w->P_Pagamento_ID = row;
        w->Recibo_ID = recibo;
        w->Contacto_ID = client;
        w->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        return w;
    };
    // "Pagar >>", 40 into the cash box, OK; answered is what OK is to be answered with.
    const auto pay = [&](policies::frmDetalhes& w, const std::string& answered) {
        prompts.AnswerInputBox("40");
        tk::Click(w.Command3);
        ChooseText(w.FXModo_Pagamento, "Cheque");
        ChooseText(w.FXCaixa_ID, "Caixa Central");
        if (!answered.empty()) prompts.AnswerMsgBox(ui::vbOK, answered);
        tk::Click(w.Command1);
    };
    // Paid while the catalog was up to date: a receipt in one go, an instalment, both with transfers.
    const long paidOnce = Open("3"), unpaidOnce = Open("3");
    auto single = Fill(paidOnce);
    tk::Click(single->FXEPag_Efectuado);
    ASSERT_TRUE(Ticked(*single));
    CloseForHost(*single);
    const long plan = Receipt("1", ", p_directo", ", 0");
    const long unpaidRow = Row(plan, "100", "0"), paidRow = Row(plan, "100", "0");
    {
        auto w = instalmentWindow(plan, paidRow);
        pay(*w, {});
        ASSERT_FALSE(w->IsLoaded());
    }
    ASSERT_EQ(RowColumn(paidRow, "pago"), "40");

    // One upgrade behind: without the pending payments' keys, and its versions say so.
    component.Execute("DROP TABLE tbTransferencias_Pendentes");
    component.Execute("DELETE FROM tbSchema_Versoes WHERE versao >= 472");
    const std::string outdated = "Este catálogo foi criado por uma versão anterior do programa. Peça ao administrador "
                                 "que execute: lumeno-server migrate " +
                                 component.database.DataSource() + " " + component.database.Catalog() +
                                 (dbschema::TestEngine() == dbschema::Engine::Postgres ? " --admin <administrador>."
                                                                                       : ".");
    const auto state = [&] {
        return Transfers(caixa) + " | " + Stored(paidOnce) + " | " + Stored(unpaidOnce) + " | " +
               RowColumn(unpaidRow, "pago") + " " + RowColumn(paidRow, "pago") + " | " + S(Entries()) + " " +
               S(Count("FROM tbContactos_ContasCorrentes")) + " " + S(Count("FROM tbTransferencias_Documentos"));
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
    } paths[] = {
        {"an instalment's payment",
         [&] {
             auto w = instalmentWindow(plan, unpaidRow);
             pay(*w, outdated);
             ui::Unload(*w);
         }},
        {"an instalment's undo",
         [&] {
             auto w = instalmentWindow(plan, paidRow);
             prompts.AnswerMsgBox(ui::vbOK, outdated);
             tk::Click(w->Command4);
             if (w->IsLoaded()) ui::Unload(*w);
         }},
        {"a receipt's single payment",
         [&] {
             auto w = Fill(unpaidOnce);
             prompts.AnswerMsgBox(ui::vbOK, outdated);
             tk::Click(w->FXEPag_Efectuado);
             EXPECT_FALSE(Ticked(*w));
             CloseForHost(*w);
         }},
        {"the undo of a receipt's single payment",
         [&] {
             auto w = Brokerage::Open(paidOnce);
             prompts.AnswerMsgBox(ui::vbOK, outdated);
             tk::Click(w->FXEPag_Efectuado);
             EXPECT_TRUE(Ticked(*w));
             CloseForHost(*w);
         }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        const std::string before = state();
        path.act();
        EXPECT_EQ(prompts.Pending(), 0u) << "refused with the text that names the upgrade";
        EXPECT_EQ(state(), before) << "nothing written in either catalog";
        EXPECT_FALSE(policies::modCode::InTransaction());
    }
}

TEST_F(SinglePayment, TheDateBoxRefusesWhatIsNoDate)
{
    auto w = Brokerage::Open(Open("3"));
    tk::FocusTo(w->FXEData_Pagamento);
    w->FXEData_Pagamento.SetText("31-02-2026");
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    tk::FocusTo(w->FXEDocumento);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(w->ActiveControl(), &w->FXEData_Pagamento);
    CloseForHost(*w);
}

TEST_F(SinglePayment, ClosingsThatCannotBeReadRefuseThePaymentSayingTheConnectionFailed)
{
    const long id = Open("3");
    auto w = Fill(id);
    refuse = "FROM tbFechos";
    prompts.AnswerMsgBox(ui::vbOK, policies::modFechos::UnansweredText);
    tk::Click(w->FXEPag_Efectuado);
    refuse.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_FALSE(Ticked(*w));
    EXPECT_EQ(Stored(id).substr(0, 1), "0");
    EXPECT_TRUE(Legs(id).empty());
    CloseForHost(*w);
}

} // namespace
