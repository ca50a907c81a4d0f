// The collection window's brokerage side, headless: the plan list and its popup, the payment window
// opened from it, the brokerage option's refusals, the plan and single-payment fields, a receipt moved
// back from the insurer with its movement, and a plan cleared.
#include "policies/payments/tests/BrokerageFixture.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modEncriptSerial.h"
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/BalancedBooks.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/WriteCheck.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/com/CallByName.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/classes/Pagamentos.h"
#include "policies/classes/tests/FakeHost.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/payments/frmPlanoPag_Debitos.h"
#include "policies/payments/logic/ClientCredit.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using core::Variant;
using policies::frmPlanoPag;
namespace tk = ui::testkit;

namespace {

TEST_F(Brokerage, TheListShowsWhatEachRowOwesAndTheTotal)
{
    const long empty = Receipt("1", ", p_directo", ", 0");
    auto w = Open(empty);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(w->FXSum.Text(), "€ 0,00");
    CloseForHost(*w);

    const long id = Receipt("1", ", p_directo", ", 0");
    const long over = Row(id, "100", "120", ", modo_pag_id, doc_no", ", " + S(cheque) + ", 'CH 7'");
    const long none = Row(id, "50", "NULL");
    const long noValue = Row(id, "NULL", "50");
    const long lostMode = Row(id, "10", "0", ", modo_pag_id", ", 999");
    w = Open(id);
    auto& items = w->ListView1.ListItems();
    ASSERT_EQ(items.Count(), 4);
    const struct
    {
        long row;
        int icon;
        std::vector<std::string> cells; // Pagamento .. Em Dívida
    } cases[] = {
        {over, 2, {"", "Cheque", "CH 7", "€ 100,00", "€ 120,00", "-€ 20,00"}},
        {none, 1, {"", "", "", "€ 50,00", "€ 0,00", "€ 50,00"}},
        {noValue, 1, {"", "", "", "", "€ 50,00", "-€ 50,00"}},
        {lostMode, 1, {"", "", "", "€ 10,00", "€ 0,00", "€ 10,00"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(items.Exists("#" + S(c.row))) << c.row;
        ui::ListItem& item = items("#" + S(c.row));
        EXPECT_EQ(item.SmallIcon(), c.icon) << c.row;
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(item.SubItems(i), c.cells[i - 1]) << c.row << " column " << i;
    }
    // -20 + 50 - 50 + 10, in the amount boxes' two-section format.
    EXPECT_EQ(w->FXSum.Text(), "€ -10,00");
    EXPECT_EQ(w->FXSum.Tag(), "-10");
    EXPECT_EQ(w->ListView1.ColumnHeaders().Count(), 7);

    // A probe that fails (the link lost inside a transaction) leaves the list empty and the total as it was.
    {
        db::Transaction unit(policies::Data.SqlServer(), "test");
        refuse = "@@TRANCOUNT";
        w->Fill_Refresh();
        refuse.clear();
    }
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(w->FXSum.Text(), "€ -10,00");
    CloseForHost(*w);
}

TEST_F(Brokerage, ThePopupEnablesTheRowEntriesOnlyAfterAClickOnARow)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    // What the receipt asks, so that loading keeps the row.
    const long row = Row(id, "40.005", "0");
    auto w = Open(id);
    ASSERT_EQ(w->ListView1.ListItems().Count(), 1);
    ui::ListItem& item = w->ListView1.ListItems()("#" + S(row));
    const auto entries = [&] {
        return std::vector<bool>{w->mnAbrir.Enabled(), w->mnEnviar.Enabled(), w->mnReceber.Enabled()};
    };
    const std::vector<bool> on{true, true, true}, off{false, false, false};

    prompts.ChoosePopup("mnMenu", "");
    tk::ClickItem(w->ListView1, item, ui::vbRightButton);
    EXPECT_EQ(entries(), on) << "right-click on a row";

    prompts.ChoosePopup("mnMenu", "");
    w->ListView1.MouseUp(ui::vbRightButton, 0, 3000, 2000);
    EXPECT_EQ(entries(), off) << "right-click on the empty part";

    tk::ClickItem(w->ListView1, item);
    prompts.ChoosePopup("mnMenu", "");
    w->ListView1.MouseUp(ui::vbRightButton, 0, 3000, 2000);
    EXPECT_EQ(entries(), off) << "a left click on a row, then a right-click on the empty part";
    // The hidden entries stay hidden.
    for (ui::Menu* m : {&w->mnInserir, &w->mnBar2, &w->mnProcessar, &w->mnApagar})
        EXPECT_FALSE(m->Visible()) << m->Name();
    EXPECT_EQ(prompts.Pending(), 0u);
    CloseForHost(*w);

    // A key that moves onto a row clicks it too: the right click after it still tells afresh.
    const long two = Receipt("1", ", p_directo", ", 0");
    Row(two, "20", "0");
    const long below = Row(two, "20.005", "0");
    w = Open(two);
    ASSERT_EQ(w->ListView1.ListItems().Count(), 2);
    tk::ClickItem(w->ListView1, w->ListView1.ListItems()(1));
    tk::PressKey(w->ListView1, ui::vbKeyDown);
    ASSERT_EQ(w->ListView1.SelectedItem()->Key(), "#" + S(below));
    prompts.ChoosePopup("mnMenu", "");
    ASSERT_EQ(w->ListView1.HitTest(3000, 2000), nullptr);
    tk::ClickAt(w->ListView1, 3000, 2000, ui::vbRightButton);
    EXPECT_EQ(entries(), off) << "a key onto a row, then a right-click on the empty part";
    EXPECT_EQ(prompts.Pending(), 0u);
    CloseForHost(*w);

    // A double-click on an empty list opens nothing.
    w = Open(Receipt("1", ", p_directo", ", 0"));
    tk::DoubleClick(w->ListView1);
    tk::ProcessEvents(5);
    EXPECT_TRUE(w->Enabled());
    ASSERT_TRUE(ui::Screen.ActiveForm());
    EXPECT_NE(ui::Screen.ActiveForm()->Name(), "frmDetalhes");
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, ViewAndPayOpensThePaymentWindowAndClosingItReselectsTheRow)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    Row(id, "20", "20");
    const long row = Row(id, "20", "0");
    auto w = Open(id);
    ui::ListItem& item = w->ListView1.ListItems()("#" + S(row));
    prompts.ChoosePopup("mnMenu", "mnAbrir");
    tk::ClickItem(w->ListView1, item, ui::vbRightButton);
    tk::ProcessEvents(5);
    auto* payment = dynamic_cast<policies::frmDetalhes*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(payment);
    EXPECT_FALSE(payment->Inactivos);
    EXPECT_EQ(payment->P_Pagamento_ID, row);
    EXPECT_EQ(payment->Username, "ana");
    EXPECT_EQ(payment->Contacto_ID, client);
    EXPECT_EQ(payment->OwnerForm.ObjectValue().get(), static_cast<core::Object*>(w.get()));
    EXPECT_EQ(payment->Owner(), w.get());
    EXPECT_FALSE(w->Enabled());

    // Another user pays the row meanwhile: the reloaded list shows it, the row selected again.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 20 WHERE p_pagamento_id = " + S(row));
    w->ListView1.SetSelectedItem(nullptr);
    tk::CloseWindow(*payment);
    tk::ProcessEvents(5);
    EXPECT_TRUE(w->Enabled());
    ASSERT_TRUE(w->ListView1.SelectedItem());
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), "#" + S(row));
    EXPECT_EQ(w->ListView1.SelectedItem()->SubItems(6), "€ 0,00");

    // The row gone meanwhile: no row is selected after the reload.
    const long gone = Row(id, "7", "0");
    w->Fill_Refresh();
    // A press on it slid over the first row leaves it highlighted: "Abrir" opens it.
    tk::SlideItem(w->ListView1, w->ListView1.ListItems()("#" + S(gone)), w->ListView1.ListItems()(1));
    w->mnAbrir.Click();
    tk::ProcessEvents(5);
    payment = dynamic_cast<policies::frmDetalhes*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->P_Pagamento_ID, gone);
    component.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(gone));
    tk::CloseWindow(*payment);
    tk::ProcessEvents(5);
    EXPECT_TRUE(w->Enabled());
    EXPECT_EQ(w->ListView1.SelectedItem(), nullptr);

    // The hidden "&Inserir" waits for its payment window, then reloads the window.
    policies::HostState.Tabela = "Inactivos";
    tk::Later later;
    ui::Load(later);
    bool inactivos = false, waited = false;
    long newRow = -1;
    later.After(30, [&] {
        if (auto* p = dynamic_cast<policies::frmDetalhes*>(ui::Screen.ActiveForm()); p && p->Visible()) {
            inactivos = p->Inactivos;
            newRow = p->P_Pagamento_ID;
            waited = !w->Enabled() && p->Owner() == nullptr;
            Row(id, "5", "0");
            tk::CloseWindow(*p);
        }
    });
    w->mnInserir_Click();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(inactivos);
    EXPECT_EQ(newRow, 0);
    EXPECT_TRUE(w->Enabled());
    EXPECT_EQ(w->ListView1.ListItems().Count(), 3) << "reloaded after the payment window closed";
    ui::Unload(later);
    policies::HostState.Tabela.clear();
    CloseForHost(*w);
}

TEST_F(Brokerage, TheBrokerageOptionRefusesASettledReceiptAndOneTheInsurerCollected)
{
    const struct
    {
        const char* columns;
        const char* values;
        const char* message;
    } cases[] = {
        {", p_directo, pcontas", ", 1, 1", "porque o recibo já está liquidado."},
        {", p_directo, p_directo_efectuado, p_directo_data", ", 1, 1, '2026-02-02'",
         "porque o recibo já foi cobrado na companhia."},
    };
    for (const auto& c : cases) {
        const long id = Receipt("1", c.columns, c.values);
        auto w = Open(id);
        ASSERT_TRUE(w->Option1.Value());
        if (c.columns == std::string(", p_directo, p_directo_efectuado, p_directo_data")) {
            EXPECT_EQ(w->FXP_Directo_Efectuado.Value(), ui::vbChecked) << "loaded as collected";
        }
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(w->Option2);
        EXPECT_TRUE(w->Option1.Value()) << c.message;
        EXPECT_FALSE(w->Option2.Value()) << c.message;
        EXPECT_EQ(Column(id, "p_directo"), "1") << c.message;
        EXPECT_EQ(Legs(id).size(), 0u) << c.message;
        EXPECT_EQ(prompts.Pending(), 0u) << c.message;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, PlanAndSinglePaymentFieldsAsLoaded)
{
    // No stored plan: the value to collect, one instalment, the due date and the policy's mode.
    const long fresh = Receipt("1", ", p_directo, p_pagamentos, pp_valor, data_vencimento, data_emissao",
                               ", 0, 1, 0, '2026-04-15', '2026-03-20'");
    auto w = Open(fresh);
    EXPECT_EQ(w->FXLiquidar.Text(), "€ 40,01");
    EXPECT_EQ(w->FXNum.Text(), "1");
    EXPECT_EQ(w->FXPrestacao_min.Text(), "€ 40,01");
    EXPECT_EQ(w->FXData_Inicio.Text(), "15-04-2026");
    EXPECT_EQ(w->FXModo_Pagamento.Text(), "Cheque");
    EXPECT_EQ(Column(fresh, "pp_valor"), "0") << "loading writes nothing";
    CloseForHost(*w);
    const struct
    {
        const char* vencimento;
        const char* emissao;
        const char* shown;
    } dates[] = {{"NULL", "'2026-03-20'", "20-03-2026"}, {"NULL", "NULL", "01-01-1900"}};
    for (const auto& d : dates) {
        w = Open(Receipt("9", ", p_directo, data_vencimento, data_emissao",
                         std::string(", 0, ") + d.vencimento + ", " + d.emissao));
        EXPECT_EQ(w->FXData_Inicio.Text(), d.shown);
        CloseForHost(*w);
    }

    // A stored plan shows its columns.
    const long stored = Receipt("1", ", p_directo, p_pagamentos, pp_valor, pp_entrada, pp_num, pp_prestacao_min, "
                                     "pp_data_inicio, pp_modo_pag",
                                ", 0, 1, 300, 60, 4, 60, '2026-05-01', " + S(numerario));
    w = Open(stored);
    EXPECT_EQ(w->FXLiquidar.Text(), "€ 300,00");
    EXPECT_EQ(w->FXEntrada.Text(), "€ 60,00");
    EXPECT_EQ(w->FXNum.Text(), "4");
    EXPECT_EQ(w->FXPrestacao_min.Text(), "€ 60,00");
    EXPECT_EQ(w->FXData_Inicio.Text(), "01-05-2026");
    EXPECT_EQ(w->FXModo_Pagamento.Text(), "Numerário");
    CloseForHost(*w);

    // A refund paid shows its payment, locked; one not paid the server's date, open.
    const long paid = Receipt("3", ", p_directo, pp_valor, pp_data_inicio, pp_modo_pag, pp_num",
                              ", 0, 1, '2026-06-02', " + S(cheque) + ", 4411");
    w = Open(paid);
    EXPECT_EQ(w->FXEPag_Efectuado.Value(), ui::vbChecked);
    EXPECT_EQ(w->FXEData_Pagamento.Text(), "02-06-2026");
    EXPECT_FALSE(w->FXEData_Pagamento.Enabled());
    EXPECT_EQ(w->FXEModo_Pagamento.Text(), "Cheque");
    EXPECT_TRUE(w->FXEModo_Pagamento.Locked());
    EXPECT_EQ(w->FXEDocumento.Text(), "4411");
    EXPECT_TRUE(w->FXEDocumento.Locked());
    CloseForHost(*w);
    const long open = Receipt("3", ", p_directo, pp_valor", ", 0, 0");
    w = Open(open);
    EXPECT_EQ(w->FXEPag_Efectuado.Value(), ui::vbUnchecked);
    EXPECT_EQ(w->FXEData_Pagamento.Text(), core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"));
    EXPECT_TRUE(w->FXEData_Pagamento.Enabled());
    EXPECT_EQ(w->FXEModo_Pagamento.ListIndex(), -1);
    EXPECT_FALSE(w->FXEDocumento.Locked());
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, AReceiptMovedBackFromTheInsurerPostsItsMovementAndClearsTheInsurerColumns)
{
    const std::string c = S(client), s = S(insurer);
    const struct
    {
        const char* tipo;
        std::vector<std::string> legs;
    } cases[] = {
        {"1", {c + " 1 40,005 0 Recibo nº R'1", s + " 1 0 40,005 Recibo nº R'1"}},
        {"9", {c + " 37 40,005 0 Recibo nº R'1", s + " 37 0 40,005 Recibo nº R'1"}},
        {"3", {c + " 11 0 40,005 Recibo nº R'1, Apólice nº AP-9", s + " 11 40,005 0 Recibo nº R'1, Apólice nº AP-9"}},
        {"7", {c + " 11 0 40,005 Recibo nº R'1, Apólice nº AP-9", s + " 11 40,005 0 Recibo nº R'1, Apólice nº AP-9"}},
        {"5", {c + " 24 0 40,005 Recibo nº R'1, Apólice nº AP-9", s + " 24 40,005 0 Recibo nº R'1, Apólice nº AP-9"}},
        {"8", {c + " 24 0 40,005 Recibo nº R'1, Apólice nº AP-9", s + " 24 40,005 0 Recibo nº R'1, Apólice nº AP-9"}},
        {"10", {}},
    };
    for (const auto& k : cases) {
        const long id = Receipt(k.tipo, ", p_directo, p_directo_efectuado, p_directo_data, p_directo_num",
                                ", 1, 0, NULL, 'LP-77'");
        auto w = Open(id);
        ASSERT_TRUE(w->Option1.Value()) << k.tipo;
        tk::Click(w->Option2);
        EXPECT_TRUE(w->Option2.Value()) << k.tipo;
        EXPECT_EQ(Column(id, "p_directo"), "0") << k.tipo;
        EXPECT_EQ(Column(id, "p_directo_efectuado"), "0") << k.tipo;
        EXPECT_EQ(Column(id, "p_directo_data"), "Null") << k.tipo;
        EXPECT_EQ(Column(id, "p_directo_num"), "Null") << k.tipo;
        EXPECT_EQ(Legs(id), k.legs) << k.tipo;
        EXPECT_FALSE(policies::modCode::InTransaction()) << k.tipo;
        CloseForHost(*w);
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());

    // A payment date in a closed period, for a user without "#0024": refused, nothing written.
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2025-12-31', 0)");
    const long closed = Receipt("1", ", p_directo, p_directo_efectuado, p_directo_data", ", 1, 0, '2025-12-30'");
    auto w = Open(closed);
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado.");
    tk::Click(w->Option2);
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_EQ(Column(closed, "p_directo"), "1");
    EXPECT_TRUE(Legs(closed).empty());
    // Closing on the insurer option: the stored date lies in the closed period.
    prompts.AnswerMsgBox(ui::vbOK, "Este registo foi bloqueado porque a data de pagamento é inferior");
    CloseForHost(*w);
    EXPECT_EQ(Column(closed, "p_directo"), "1") << "closing on the insurer option";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, WhateverItsStoredRouteAPremiumStandsOnTheClientsAccountOnceOrNotAtAll)
{
    // Stored routes: 0 with its issue movement (as the saver posts it), 1 without, and an empty one
    // left by an older writer, with the issue movement or without it.
    enum Route { Brokerage0, Insurer1, EmptyIssued, EmptyBare };
    enum Action { OpenAndClose, ChooseBrokerage, ChooseInsurer, ThereAndBack, CloseThenBrokerage };
    const struct
    {
        Route route;
        Action action;
        const char* net;   // the client's net debit from movements 1 and 17 afterwards
        const char* after; // p_directo afterwards
    } cases[] = {
        {Brokerage0, OpenAndClose, "180", "0"},     {Brokerage0, ChooseInsurer, "0", "1"},
        {Brokerage0, ThereAndBack, "180", "0"},     {Insurer1, OpenAndClose, "0", "1"},
        {Insurer1, ChooseBrokerage, "180", "0"},    {Insurer1, ThereAndBack, "0", "1"},
        {EmptyIssued, OpenAndClose, "0", "1"},      {EmptyIssued, ChooseBrokerage, "180", "0"},
        {EmptyIssued, ChooseInsurer, "0", "1"},     {EmptyIssued, ThereAndBack, "0", "1"},
        {EmptyIssued, CloseThenBrokerage, "180", "0"}, {EmptyBare, OpenAndClose, "0", "1"},
        {EmptyBare, ChooseBrokerage, "180", "0"},   {EmptyBare, ThereAndBack, "0", "1"},
        {EmptyBare, CloseThenBrokerage, "180", "0"},
    };
    const auto net = [&](long id) {
        return Text("SELECT ISNULL(SUM(debito), 0) - ISNULL(SUM(credito), 0) FROM tbContactos_ContasCorrentes WHERE "
                    "related_id = " + S(id) + " AND contacto_id = " + S(client) + " AND tipo_id IN (1, 17)");
    };
    const auto choose = [](frmPlanoPag& w, ui::OptionButton& option) {
        if (!option.Value()) tk::Click(option);
    };
    for (const auto& c : cases) {
        const std::string what = "route " + S(c.route) + ", action " + S(c.action);
        const long id = Receipt("1", ", p_directo", c.route == Brokerage0 ? ", 0" : c.route == Insurer1 ? ", 1" : ", NULL");
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180 WHERE recibo_id = " + S(id));
        if (c.route == Brokerage0 || c.route == EmptyIssued) {
            const core::Currency total = core::CCur(Variant(180L));
            ASSERT_TRUE(policies::modCode::PostMovement(
                {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
        }
        auto w = Open(id);
        switch (c.action) {
        case OpenAndClose: break;
        case ChooseBrokerage: choose(*w, w->Option2); break;
        case ChooseInsurer: choose(*w, w->Option1); break;
        case ThereAndBack:
            if (w->Option1.Value()) {
                tk::Click(w->Option2);
                tk::Click(w->Option1);
            } else {
                tk::Click(w->Option1);
                tk::Click(w->Option2);
            }
            break;
        case CloseThenBrokerage:
            CloseForHost(*w);
            w = Open(id);
            choose(*w, w->Option2);
            break;
        }
        CloseForHost(*w);
        EXPECT_EQ(net(id), c.net) << what;
        EXPECT_EQ(Column(id, "p_directo"), c.after) << what;
        // Moved to the brokerage from the insurer: its plan of one instalment, nothing paid.
        if (c.action == ChooseBrokerage || c.action == CloseThenBrokerage) {
            EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id) +
                           " AND valor = 180 AND pago = 0"),
                      "1")
                << what;
        }
        EXPECT_FALSE(policies::modCode::InTransaction()) << what;
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, AnEmptyRouteMovedToTheInsurerLeavesNoUnpaidPlanAsTheInsurerOptionDoes)
{
    // A premium on the client's account with its unpaid plan of one instalment, as the saver leaves
    // it: with an empty route it moves to the insurer on opening; with route 0 the user chooses
    // the insurer.
    const struct
    {
        const char* route;
        bool choose;
    } cases[] = {{"NULL", false}, {"0", true}};
    for (const auto& c : cases) {
        const long id = Receipt("1", ", p_directo, pp_valor, pp_prestacao_min, pp_num, p_pagamentos",
                                std::string(", ") + c.route + ", 180, 180, '1', 1");
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180 WHERE recibo_id = " + S(id));
        const core::Currency total = core::CCur(Variant(180L));
        ASSERT_TRUE(policies::modCode::PostMovement(
            {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
        Row(id, "180", "0");
        auto w = Open(id);
        if (c.choose) tk::Click(w->Option1);
        CloseForHost(*w);
        EXPECT_EQ(Column(id, "p_directo"), "1") << c.route;
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), "0")
            << c.route;
        EXPECT_EQ(Column(id, "pp_valor") + " " + Column(id, "p_pagamentos"), "0 0") << c.route;
        EXPECT_FALSE(policies::modCode::InTransaction()) << c.route;
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, APaymentRecordedAfterThePlanIsClearedKeepsTheReceiptAtTheBrokerage)
{
    const long id = Receipt("1", ", p_directo, pp_valor, pp_prestacao_min, pp_num, p_pagamentos",
                            ", 0, 180, 180, '1', 1");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180 WHERE recibo_id = " + S(id));
    const core::Currency total = core::CCur(Variant(180L));
    ASSERT_TRUE(policies::modCode::PostMovement(
        {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
    Row(id, "180", "0");
    auto w = Open(id);
    // An import collects the receipt once the insurer option has cleared the unpaid plan and
    // committed, before the move's own unit: at the next read of the receipt.
    int stage = 0;
    meanwhile = {"SET pp_valor = 0, pp_prestacao_min = 0", [&] {
                     if (stage++ == 0) {
                         meanwhile.after = "FROM vwClientes_Recibos WHERE recibo_id=" + S(id);
                         return;
                     }
                     component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, "
                                       "valor, pago, data) VALUES (" + S(id) + ", " + S(client) +
                                       ", 180, 180, '2026-03-01')");
                 }};
    prompts.AnswerMsgBox(ui::vbOK, "este cliente já efectou pagamentos à mediadora");
    tk::Click(w->Option1);
    EXPECT_TRUE(meanwhile.after.empty()) << "the import collected";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(id, "p_directo"), "0");
    EXPECT_TRUE(w->Option2.Value());
    EXPECT_EQ(Text("SELECT ISNULL(SUM(debito), 0) - ISNULL(SUM(credito), 0) FROM tbContactos_ContasCorrentes WHERE "
                   "related_id = " + S(id) + " AND contacto_id = " + S(client) + " AND tipo_id IN (1, 17)"),
              "180");
    EXPECT_FALSE(policies::modCode::InTransaction());
    CloseForHost(*w);
    EXPECT_EQ(Column(id, "p_directo"), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, AnInstalmentPaidWhileAnEmptyRouteMovesKeepsItsRowAndTheReceiptAtTheBrokerage)
{
    const long id = Receipt("1", ", p_directo, pp_valor, pp_prestacao_min, pp_num, p_pagamentos",
                            ", NULL, 180, 180, '1', 1");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180 WHERE recibo_id = " + S(id));
    const core::Currency total = core::CCur(Variant(180L));
    ASSERT_TRUE(policies::modCode::PostMovement(
        {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
    const long row = Row(id, "180", "0");
    // Another user pays the instalment right after the insurer option found it unpaid.
    meanwhile = {"WHERE pago<>0 AND recibo_id=" + S(id), [&] {
                     component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 180 WHERE "
                                       "p_pagamento_id = " + S(row));
                 }};
    auto w = Open(id);
    CloseForHost(*w);
    EXPECT_TRUE(meanwhile.after.empty()) << "the other user paid";
    EXPECT_EQ(Text("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row)), "180");
    EXPECT_NE(Column(id, "p_directo"), "1");
    EXPECT_EQ(Text("SELECT ISNULL(SUM(debito), 0) - ISNULL(SUM(credito), 0) FROM tbContactos_ContasCorrentes WHERE "
                   "related_id = " + S(id) + " AND contacto_id = " + S(client) + " AND tipo_id IN (1, 17)"),
              "180");
    EXPECT_FALSE(policies::modCode::InTransaction());
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Brokerage, ARefusedStatementOfTheMoveBackLeavesTheReceiptWithTheInsurer)
{
    // The UPDATE, the client's leg, the insurer's leg.
    const std::vector<std::string> cases{"SET p_directo = 0, p_directo_efectuado = 0", "VALUES ( " + S(client) + ",",
                                         "VALUES ( " + S(insurer) + ","};
    for (const auto& fragment : cases) {
        const long id = Receipt("1", ", p_directo, p_directo_efectuado", ", 1, 0");
        auto w = Open(id);
        refuse = fragment;
        tk::Click(w->Option2);
        refuse.clear();
        EXPECT_TRUE(w->Option1.Value()) << fragment;
        EXPECT_EQ(Column(id, "p_directo"), "1") << fragment;
        EXPECT_TRUE(Legs(id).empty()) << fragment;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0) << fragment;
        EXPECT_FALSE(policies::modCode::InTransaction()) << fragment;
        CloseForHost(*w);
        EXPECT_EQ(Column(id, "p_directo"), "1") << fragment << ": closing stores no move to the brokerage";
    }
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().front().procedure, "Fill_Plano") << "the refused UPDATE";
}

TEST_F(Brokerage, ClearingAPlanKeepsItsDownPaymentAndRefusesOnceARowIsPaid)
{
    // An empty list: nothing changes.
    const long none = Receipt("1", ", p_directo, p_pagamentos, pp_valor", ", 0, 1, 80");
    auto w = Open(none);
    EXPECT_TRUE(w->Limpar_Plano());
    EXPECT_EQ(Column(none, "pp_valor"), "80");
    CloseForHost(*w);

    const std::string plan = ", p_directo, p_pagamentos, pp_valor, pp_entrada, pp_num, pp_prestacao_min, "
                             "pp_data_inicio, pp_modo_pag";
    const std::string values = ", 0, 1, 80, 20, 3, 20, '2026-01-01', ";
    const long id = Receipt("1", plan, values + S(cheque));
    Row(id, "20", "0");
    Row(id, "20", "0");
    w = Open(id);
    ASSERT_EQ(w->ListView1.ListItems().Count(), 2);
    EXPECT_TRUE(w->Limpar_Plano());
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), 0);
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"pp_valor", "0"}, {"pp_prestacao_min", "0"}, {"pp_data_inicio", "Null"}, {"pp_modo_pag", "Null"},
             {"p_pagamentos", "0"}, {"pp_entrada", "20"}, {"pp_num", "3"}})
        EXPECT_EQ(Column(id, column), value) << column;
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(w->FXNum.Text(), "1") << "the defaults of a receipt without a plan";
    CloseForHost(*w);

    // A row paid by another user after the list was drawn: refused, nothing deleted.
    const long paid = Receipt("1", plan, values + S(cheque));
    const long row = Row(paid, "40", "0");
    Row(paid, "40", "0");
    w = Open(paid);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 5 WHERE p_pagamento_id = " + S(row));
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível apagar o plano, porque já existem pagamentos registados.");
    EXPECT_FALSE(w->Limpar_Plano());
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(paid)), 2);
    EXPECT_EQ(Column(paid, "pp_valor"), "80");
    EXPECT_FALSE(policies::modCode::InTransaction());
    CloseForHost(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace

// The plan generated from the plan fields.
class Plans : public Brokerage
{
protected:
    // A premium with the brokerage and no stored plan: the value to collect and the start date.
    long Premium(const std::string& total, const std::string& start, const std::string& tipo = "1")
    {
        const long id = Receipt(tipo, ", p_directo, data_vencimento", ", 0, '" + start + "'");
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = " + total + " WHERE recibo_id = " +
                          S(id));
        return id;
    }
    // The rows as "dd-mm-yyyy valor", in the order written.
    std::vector<std::string> PlanRows(long recibo)
    {
        std::vector<std::string> rows;
        db::Recordset rs(component.database.Connection(),
                         "SELECT data, valor, pago, modo_pag_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                         "recibo_id = " + S(recibo) + " ORDER BY p_pagamento_id");
        for (; !rs.EOF(); rs.MoveNext())
            rows.push_back(core::Format(rs["data"].Value(), "dd-mm-yyyy") + " " + core::CStr(rs["valor"].Value()));
        return rows;
    }
    // Types into a plan field and leaves it for the locked value box, as a user does.
    static void TypeInto(frmPlanoPag& w, ui::TextBox& box, const std::string& text)
    {
        tk::FocusTo(box);
        box.SetText("");
        tk::Type(box, text);
        tk::FocusTo(w.FXLiquidar);
    }
};

TEST_F(Plans, PlanFieldsLeftChangedGenerateTheWorkedExamples)
{
    const struct
    {
        const char* total;
        const char* start;
        const char* entrada; // typed, or none
        const char* num;
        const char* minimum; // typed, or none
        std::vector<std::string> rows;
        const char* ppEntrada;
    } cases[] = {
        {"100", "2025-01-31", "", "3", "", {"31-01-2025 33,33", "28-02-2025 33,33", "28-03-2025 33,34"}, "0"},
        {"200", "2025-03-10", "", "3", "", {"10-03-2025 66,67", "10-04-2025 66,67", "10-05-2025 66,66"}, "0"},
        {"1000", "2025-11-15", "100", "12", "50",
         {"15-11-2025 100", "15-11-2025 75", "15-12-2025 75", "15-01-2026 75", "15-02-2026 75", "15-03-2026 75",
          "15-04-2026 75", "15-05-2026 75", "15-06-2026 75", "15-07-2026 75", "15-08-2026 75", "15-09-2026 75",
          "15-10-2026 75"},
         "100"},
        {"100", "2024-01-30", "", "12", "30", {"30-01-2024 30", "29-02-2024 30", "29-03-2024 30", "29-04-2024 10"}, "0"},
        {"100", "2025-01-05", "", "12", "",
         {"05-01-2025 8,33", "05-02-2025 8,33", "05-03-2025 8,33", "05-04-2025 8,33", "05-05-2025 8,33",
          "05-06-2025 8,33", "05-07-2025 8,33", "05-08-2025 8,33", "05-09-2025 8,33", "05-10-2025 8,33",
          "05-11-2025 8,33", "05-12-2025 8,37"},
         "0"},
        // A point typed in a down payment is its decimal sign.
        {"300", "2025-06-01", "100.5", "2", "", {"01-06-2025 100,5", "01-06-2025 99,75", "01-07-2025 99,75"}, "100,5"},
    };
    for (const auto& c : cases) {
        const long id = Premium(c.total, c.start);
        auto w = Open(id);
        if (*c.entrada) TypeInto(*w, w->FXEntrada, c.entrada);
        TypeInto(*w, w->FXNum, c.num);
        if (*c.minimum) TypeInto(*w, w->FXPrestacao_min, c.minimum);
        EXPECT_EQ(PlanRows(id), c.rows) << c.total << " in " << c.num;
        EXPECT_EQ(Column(id, "pp_valor"), c.total) << c.total;
        EXPECT_EQ(Column(id, "pp_entrada"), c.ppEntrada) << c.total;
        EXPECT_EQ(Column(id, "pp_num"), c.num) << c.total;
        EXPECT_EQ(Column(id, "p_pagamentos"), "1") << c.total;
        EXPECT_EQ(Column(id, "p_directo"), "0") << c.total;
        EXPECT_EQ(Column(id, "pp_modo_pag"), S(cheque)) << c.total;
        EXPECT_EQ(w->FXNum.Text(), c.num) << "reloaded from the receipt";
        EXPECT_EQ(w->ListView1.ListItems().Count(), long(c.rows.size())) << c.total;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE modo_pag_id <> " + S(cheque) +
                        " AND recibo_id = " + S(id)),
                  0);
        CloseForHost(*w);
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, TheGenerationSendsItsStatementsAsWritten)
{
    const long id = Premium("100", "2025-01-31");
    auto w = Open(id);
    sent.clear();
    TypeInto(*w, w->FXNum, "3");
    std::vector<std::string> writes;
    for (const std::string& s : sent)
        if (s.rfind("DELETE", 0) == 0 || s.rfind("INSERT", 0) == 0 || s.rfind("UPDATE", 0) == 0) writes.push_back(s);
    const std::string row = "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, "
                            "modo_pag_id, valor, pago) VALUES ( " + S(id) + ", " + S(client) + ", CONVERT(DATETIME,'";
    const std::string mode = "',102), " + S(cheque) + ", ";
    EXPECT_EQ(writes, (std::vector<std::string>{
                          "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id=" + S(id) +
                              " AND ISNULL(pago, 0) = 0",
                          row + "2025-01-31 0:00:00" + mode + "33.33, 0)",
                          row + "2025-02-28 0:00:00" + mode + "33.33, 0)",
                          row + "2025-03-28 0:00:00" + mode + "33.34, 0)",
                          "UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 100, pp_entrada = 0 , p_directo=0 , "
                          "p_pagamentos = 1, pp_num = 3, pp_prestacao_min = 33.33, pp_data_inicio = "
                          "CONVERT(DATETIME,'2025-01-31 00:00:00',102) , pp_modo_pag = " + S(cheque) +
                              ",p_directo_data=null,p_directo_num=null WHERE recibo_id=" + S(id),
                      }));
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, RefusedFieldsAndUnchangedOnesGenerateNothing)
{
    const long id = Premium("100", "2025-03-01");
    auto w = Open(id);
    // Left without a change.
    tk::FocusTo(w->FXNum);
    tk::FocusTo(w->FXLiquidar);
    EXPECT_TRUE(PlanRows(id).empty());
    // Not whole numbers, 0, and a down payment that is the whole value: refused, the focus kept.
    const struct
    {
        ui::TextBox* box;
        const char* typed;
        const char* message;
    } refused[] = {
        {&w->FXNum, "2.4", "Tem de indicar um valor válido para o nº de prestações."},
        {&w->FXNum, "2,4", "Tem de indicar um valor válido para o nº de prestações."},
        {&w->FXNum, "0", "Tem de indicar um valor válido para o nº de prestações."},
        {&w->FXNum, "abc", "Tem de indicar um valor válido para o nº de prestações."},
        {&w->FXEntrada, "100", "Tem de indicar um valor para a entrada inicial inferior ao valor a liquidar."},
        {&w->FXEntrada, "x", "Tem de indicar um valor válido para a entrada inicial."},
        {&w->FXPrestacao_min, "101", "A Prestação Mínima tem de ser superior a 0 (zero) e inferior ao valor a cobrar."},
    };
    for (const auto& r : refused) {
        prompts.AnswerMsgBox(ui::vbOK, r.message);
        TypeInto(*w, *r.box, r.typed);
        EXPECT_EQ(prompts.Pending(), 0u) << r.typed;
        EXPECT_EQ(w->ActiveControl(), r.box) << r.typed;
        EXPECT_TRUE(PlanRows(id).empty()) << r.typed;
        r.box->SetText(r.box == &w->FXNum ? "1" : "0");
        tk::FocusTo(w->FXLiquidar);
    }
    EXPECT_EQ(prompts.Shown().back().title, w->Caption());
    // Above twelve: twelve, with the minimum recomputed for twelve.
    prompts.AnswerMsgBox(ui::vbOK, "O número máximo de prestações possivel é de 12.");
    TypeInto(*w, w->FXNum, "15");
    EXPECT_EQ(w->FXNum.Text(), "12");
    EXPECT_EQ(PlanRows(id).size(), 12u);
    EXPECT_EQ(Column(id, "pp_num"), "12");
    EXPECT_EQ(Column(id, "pp_prestacao_min"), "8,33");
    // A minimum equal to the value: one row of all of it.
    TypeInto(*w, w->FXPrestacao_min, "100");
    EXPECT_EQ(PlanRows(id), std::vector<std::string>{"01-03-2025 100"});
    CloseForHost(*w);

    // No payment mode: the message, and the old rows stay.
    component.Execute("UPDATE tbClientes_Rarireze SET modo_pag_id = NULL");
    component.Execute("DELETE FROM tbModos_Pagamento");
    w = Open(id);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel processar o Plano de Pagamentos porque não existem modos de "
                                   "pagamento disponíveis.");
    TypeInto(*w, w->FXNum, "2");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(PlanRows(id), std::vector<std::string>{"01-03-2025 100"});
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, APaidRowKeepsThePlanAndABlankStartStoresNoDate)
{
    const long id = Premium("90", "2025-03-01");
    auto w = Open(id);
    TypeInto(*w, w->FXNum, "3");
    ASSERT_EQ(PlanRows(id).size(), 3u);
    // A blank start date: rows from 01-01-1900 and no stored date.
    tk::FocusTo(w->FXData_Inicio);
    w->FXData_Inicio.SetText("");
    tk::FocusTo(w->FXLiquidar);
    EXPECT_EQ(PlanRows(id), (std::vector<std::string>{"01-01-1900 30", "01-02-1900 30", "01-03-1900 30"}));
    EXPECT_EQ(Column(id, "pp_data_inicio"), "Null");
    CloseForHost(*w);

    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0.01 WHERE p_pagamento_id = (SELECT "
                      "MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                      S(id) + ")");
    w = Open(id);
    const auto before = PlanRows(id);
    // Each refusal is said, whichever handler asked for the plan.
    const std::string paid = "Não é possível apagar o plano, porque já existem pagamentos registados.";
    prompts.AnswerMsgBox(ui::vbOK, paid);
    w->mnProcessar_Click();
    prompts.AnswerMsgBox(ui::vbOK, paid);
    w->FXModo_Pagamento.SetListIndex(w->FXModo_Pagamento.ListIndex() == 0 ? 1 : 0);
    EXPECT_EQ(PlanRows(id), before);
    EXPECT_EQ(prompts.Pending(), 0u);
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, ARowPaidWhileThePlanIsRegeneratedKeepsItsPaymentAndRefuses)
{
    const long id = Premium("90", "2025-03-01");
    auto w = Open(id);
    TypeInto(*w, w->FXNum, "3");
    const auto before = PlanRows(id);
    ASSERT_EQ(before.size(), 3u);
    const long first = core::CLng(component.Scalar(
        "SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)));
    // Another user pays the first instalment right after the generator found none paid.
    meanwhile = {"WHERE pago <> 0 AND recibo_id = " + S(id), [&] {
                     component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 10 WHERE "
                                       "p_pagamento_id = " + S(first));
                 }};
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível apagar o plano, porque já existem pagamentos registados.");
    TypeInto(*w, w->FXNum, "2");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(meanwhile.after.empty()) << "the other user paid";
    EXPECT_EQ(PlanRows(id), before);
    EXPECT_EQ(Text("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(first)), "10");
    EXPECT_EQ(Column(id, "pp_num"), "3");
    EXPECT_FALSE(policies::modCode::InTransaction());
    EXPECT_TRUE(w->FXNum.Locked()) << "the plan is paid now";
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, APlanPaidByAnotherUserIsSaidAndShownAsStored)
{
    // Another user pays the first instalment while this window shows the plan unpaid: before the
    // generator's check, or between that check and the delete.
    const struct
    {
        const char* when;
        bool beforeCheck;
    } cases[] = {{"before the check", true}, {"between check and delete", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const long id = Premium("90", "2025-03-01");
        auto w = Open(id);
        TypeInto(*w, w->FXNum, "3");
        const auto before = PlanRows(id);
        ASSERT_EQ(before.size(), 3u);
        ASSERT_FALSE(w->FXNum.Locked());
        const long first = core::CLng(component.Scalar(
            "SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)));
        const auto pay = [&, first] {
            component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 30 WHERE p_pagamento_id = " +
                              S(first));
        };
        if (c.beforeCheck)
            pay();
        else
            meanwhile = {"WHERE pago <> 0 AND recibo_id = " + S(id), pay};
        prompts.AnswerMsgBox(ui::vbOK, "Não é possível apagar o plano, porque já existem pagamentos registados.");
        TypeInto(*w, w->FXNum, "2");
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_TRUE(meanwhile.after.empty());
        EXPECT_EQ(PlanRows(id), before);
        EXPECT_EQ(Column(id, "pp_num"), "3");
        // The stored number is shown again, the fields are locked and the list shows the payment.
        EXPECT_EQ(w->FXNum.Text(), "3");
        EXPECT_TRUE(w->FXNum.Locked());
        EXPECT_EQ(w->FXNum.BackColor(), ui::vbButtonFace);
        ASSERT_TRUE(w->ListView1.ListItems().Exists("#" + S(first)));
        EXPECT_EQ(w->ListView1.ListItems()("#" + S(first)).SubItems(5), "€ 30,00");
        EXPECT_FALSE(policies::modCode::InTransaction());
        CloseForHost(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, RowsLeftFromAnEarlierAmountFollowTheValueUnlessPaid)
{
    // A reimbursement saved at 45 and changed to 40: its one row still asks for 45. A provisional
    // receipt converted to a premium keeps its one series row and no plan columns alike.
    const struct
    {
        const char* tipo;
        const char* pago;
        std::vector<std::string> rows;
    } cases[] = {{"9", "0", {"01-03-2026 40"}}, {"9", "45", {"01-03-2026 45"}}, {"1", "0", {"01-03-2026 40"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        const long id = Premium("40", "2026-03-01", c.tipo);
        Row(id, "45", c.pago);
        auto w = Open(id);
        EXPECT_EQ(PlanRows(id), c.rows) << c.pago;
        EXPECT_EQ(Column(id, "p_pagamentos"), std::string(c.pago) == "0" ? "1" : "Null") << c.pago;
        EXPECT_EQ(Column(id, "pp_num"), std::string(c.pago) == "0" ? "1" : "Null") << c.pago;
        EXPECT_EQ(w->FXLiquidar.Text(), "€ 40,00");
        CloseForHost(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Plans, APremiumMovedBackFromTheInsurerGetsItsPlanInTheSameUnit)
{
    const long id = Receipt("1", ", p_directo, p_directo_efectuado, data_vencimento", ", 1, 0, '2026-02-10'");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 40 WHERE recibo_id = " + S(id));
    auto w = Open(id);
    refuse = "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos";
    tk::Click(w->Option2);
    refuse.clear();
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_EQ(Column(id, "p_directo"), "1");
    EXPECT_TRUE(Legs(id).empty());
    EXPECT_TRUE(PlanRows(id).empty());
    EXPECT_FALSE(policies::modCode::InTransaction());
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().front().procedure, "Command2_Click");

    tk::Click(w->Option2);
    EXPECT_TRUE(w->Option2.Value());
    EXPECT_EQ(Column(id, "p_directo"), "0");
    EXPECT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(PlanRows(id), std::vector<std::string>{"10-02-2026 40"});
    EXPECT_EQ(Column(id, "pp_num"), "1");
    EXPECT_EQ(Column(id, "p_pagamentos"), "1");
    EXPECT_FALSE(policies::modCode::InTransaction());
    CloseForHost(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

// The payment window of one instalment row, reached as the amount entry leaves it.
class Payments : public Brokerage
{
protected:
    long company = 0;
    std::vector<std::shared_ptr<policies::frmDetalhes>> windows;

    void SetUp() override
    {
        Brokerage::SetUp();
        company = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) + ", 'Mediadora', 1)");
        // The rights to collect from clients and to change their plans.
        for (const char* code : {"#0015", "#0008"})
            component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" +
                              std::string(code) + "', '', '" +
                              std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
    }
    void TearDown() override
    {
        for (auto& w : windows)
            if (w->IsLoaded()) ui::Unload(*w);
        Brokerage::TearDown();
    }
    std::shared_ptr<policies::frmDetalhes> Show(long row, long recibo = 0)
    {
        auto w = std::make_shared<policies::frmDetalhes>();
        w->P_Pagamento_ID = row;
        w->Recibo_ID = recibo;
        w->Contacto_ID = client;
        w->Username = "ana";
        windows.push_back(w);
        w->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        return w;
    }
    // What "Pagar >>" leaves: the amount collected raised, the payment fields and OK shown.
    static void Confirm(policies::frmDetalhes& w, double pago, double credit = 0)
    {
        w.vvPago = pago;
        for (ui::Control* c : std::initializer_list<ui::Control*>{&w.FXData, &w.FXModo_Pagamento, &w.FXDoc_No,
                                                                  &w.Command1, &w.Label3})
            c->SetVisible(true);
        w.FXData.SetValue(policies::modCode::GetServerDate());
        if (w.FXModo_Pagamento.ListIndex() < 0) tk::ChooseItem(w.FXModo_Pagamento, 0);
        if (credit > 0) {
            w.FXCredito.SetVisible(true);
            modControls::SetControlValue(w.FXCredito, Variant(credit), modControls::cftEuro);
        }
    }
    std::string RowColumn(long row, const std::string& column)
    {
        return Text("SELECT " + column + " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                    S(row));
    }
};

TEST_F(Payments, EachLayoutAsTheRowLoads)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    const struct
    {
        const char* what;
        long row;
        bool ok, pay, cancel;
        const char* close;
        const char* prestacao;
    } cases[] = {
        {"a new row", 0, true, true, true, "&Cancelar", "€ 0,00"},
        {"paid in full", Row(id, "40", "40"), false, false, true, "&Fechar", "€ 40,00"},
        {"nothing collected", Row(id, "40", "NULL"), false, true, false, "&Fechar", "€ 40,00"},
        {"a missing row", 99999, true, true, true, "&Cancelar", ""},
    };
    for (const auto& c : cases) {
        auto w = Show(c.row, id);
        EXPECT_EQ(w->Command1.Visible(), c.ok) << c.what;
        EXPECT_EQ(w->Command3.Visible(), c.pay) << c.what;
        EXPECT_EQ(w->Command4.Visible(), c.cancel) << c.what;
        EXPECT_EQ(w->Command2.Caption(), c.close) << c.what;
        EXPECT_EQ(w->FXPrestacao.Text(), c.prestacao) << c.what;
        ui::Unload(*w);
    }
    auto fresh = Show(0, id);
    EXPECT_EQ(fresh->FXModo_Pagamento.ListIndex(), 0);
    EXPECT_EQ(core::Format(fresh->FXData.Value(), "dd-mm-yyyy"),
              core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, APaymentPostsTheMovementOfItsReceiptKind)
{
    const std::string c = S(client), e = S(company);
    const struct
    {
        const char* tipo;
        std::vector<std::string> legs;
    } cases[] = {
        {"1", {c + " 7 0 131072,01 Recibo nº R'1, Apolice nº AP-9", e + " 7 131072,01 0 Recibo nº R'1, Apolice nº AP-9"}},
        {"4", {c + " 7 0 131072,01 Recibo nº R'1, Apolice nº AP-9", e + " 7 131072,01 0 Recibo nº R'1, Apolice nº AP-9"}},
        {"9", {c + " 76 0 131072,01 Recibo nº R'1, Apolice nº AP-9", e + " 76 131072,01 0 Recibo nº R'1, Apolice nº AP-9"}},
        {"3", {}},
        {"10", {}},
    };
    for (const auto& k : cases) {
        const long id = Receipt(k.tipo, ", p_directo", ", 0");
        const long row = Row(id, "131072.01", "0", ", trf_id", ", 55");
        auto w = Show(row, id);
        Confirm(*w, 131072.01);
        tk::Click(w->Command1);
        EXPECT_FALSE(w->IsLoaded()) << k.tipo;
        EXPECT_EQ(RowColumn(row, "pago"), "131072,01") << k.tipo;
        EXPECT_NE(RowColumn(row, "data_pag"), "Null") << k.tipo;
        EXPECT_EQ(RowColumn(row, "trf_id"), "Null") << k.tipo << ": no transfer made";
        EXPECT_EQ(Legs(id), k.legs) << k.tipo;
    }
    // A document number leads the description; a receipt without a number gives "---".
    const long id = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, contacto_id, "
                                     "premio_total, p_directo) VALUES (" + S(term) + ", 1, " + S(client) + ", 40, 0)");
    const long row = Row(id, "40", "0");
    auto w = Show(row, id);
    Confirm(*w, 40);
    w->FXDoc_No.SetText("1234");
    tk::Click(w->Command1);
    ASSERT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(Legs(id)[0], c + " 7 0 40 Documento nº 1234, Recibo nº ---, Apolice nº AP-9");
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, AnOverpaymentIsRecordedWholeAndOffersTheExcessAsCredit)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "100", "0");
    auto w = Show(row, id);
    Confirm(*w, 100, 50);
    std::string amount, caption, banner;
    long contact = 0;
    prompts.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
        auto& credit = dynamic_cast<policies::frmPlanoPag_Creditos&>(f);
        amount = credit.FXValor.Text();
        caption = credit.Caption();
        banner = credit.Label.Caption();
        contact = credit.Contacto_ID;
        EXPECT_TRUE(credit.FXValor.Locked());
        ui::Unload(f);
    });
    tk::Click(w->Command1);
    EXPECT_EQ(RowColumn(row, "pago"), "150");
    EXPECT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(amount, "€ 50,00");
    EXPECT_EQ(caption, "Registar Valor a Crédito");
    EXPECT_EQ(banner, "Enviar valor a crédito do cliente");
    EXPECT_EQ(contact, client);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, ARowPaidMeanwhileOrNoCompanyWritesNothing)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "40", "0");
    auto w = Show(row, id);
    Confirm(*w, 40);
    // Another user pays the row while the window is open.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 40 WHERE p_pagamento_id = " + S(row));
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel continuar com a cobrança deste recibo.");
    tk::Click(w->Command1);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->Command1.Enabled());
    EXPECT_EQ(RowColumn(row, "data_pag"), "Null");
    EXPECT_TRUE(Legs(id).empty());

    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE p_pagamento_id = " + S(row));
    component.Execute("DELETE FROM tbEmpresas");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível registar o pagamento porque a empresa mediadora não está definida." +
                                       core::vbLf + core::vbCr + core::vbLf + core::vbCr +
                                       "Contacte o administrador do sistema.");
    tk::Click(w->Command1);
    EXPECT_TRUE(w->Command1.Enabled());
    EXPECT_EQ(RowColumn(row, "pago"), "0");
    EXPECT_TRUE(Legs(id).empty());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, AWriteLostToAnotherUserNamesAPaymentOnlyWhenMoreWasPaid)
{
    const struct
    {
        const char* what;
        double pago;       // what OK writes: more than the 10 loaded pays, 10 keeps the details
        const char* other; // what another user leaves the row holding meanwhile
        std::string told;
    } cases[] = {
        {"a payment, the row paid meanwhile", 40, "40", "Enquanto tinha este formulário aberto"},
        {"a payment, the row's payment undone meanwhile", 40, "0", policies::ChangedMeanwhileText},
        {"the details, the row paid meanwhile", 10, "30", "Enquanto tinha este formulário aberto"},
        {"the details, the row's payment undone meanwhile", 10, "0", policies::ChangedMeanwhileText},
    };
    for (const auto& c : cases) {
        const long id = Receipt("1", ", p_directo", ", 0");
        const long row = Row(id, "40", "10");
        auto w = Show(row, id);
        Confirm(*w, c.pago);
        component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = " + std::string(c.other) +
                          " WHERE p_pagamento_id = " + S(row));
        prompts.AnswerMsgBox(ui::vbOK, c.told);
        tk::Click(w->Command1);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_TRUE(w->IsLoaded()) << c.what;
        EXPECT_EQ(RowColumn(row, "pago"), c.other) << c.what;
        EXPECT_TRUE(Legs(id).empty()) << c.what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, ANewRowIsCreatedWithItsPaymentOrNotAtAll)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    auto w = Show(0, id);
    w->vvValor = 25;
    Confirm(*w, 25);
    // Each write of the payment refused in turn: the row insert, its update, the client's leg, the company's.
    for (const std::string& fragment :
         {std::string("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos"),
          std::string("UPDATE tbClientes_Rarireze_Recibos_Pagamentos"), "VALUES ( " + S(client) + ",",
          "VALUES ( " + S(company) + ","}) {
        refuse = fragment;
        tk::Click(w->Command1);
        refuse.clear();
        EXPECT_TRUE(w->IsLoaded()) << fragment;
        EXPECT_TRUE(w->Command1.Enabled()) << fragment;
        EXPECT_EQ(w->P_Pagamento_ID, 0) << fragment;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), 0)
            << fragment << ": no empty row is left";
        EXPECT_TRUE(Legs(id).empty()) << fragment;
        EXPECT_FALSE(policies::modCode::InTransaction()) << fragment;
    }

    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago = 25 AND recibo_id = " + S(id)), 1);
    EXPECT_EQ(Legs(id).size(), 2u);
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Payments, TheChecksComeFirstAndWriteNothing)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "40", "0");
    const Variant yesterday(core::DateAdd("d", -1, core::CDate(policies::modCode::GetServerDate())));
    const struct
    {
        const char* what;
        std::function<void(policies::frmDetalhes&)> arrange;
        int answer;
        const char* message;
    } cases[] = {
        {"without the right to collect",
         [&](policies::frmDetalhes&) {
             component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0015'");
             policies::Data.namedRights.clear();
         },
         ui::vbOK, "Não tem permissões para cobrar recibos a clientes"},
        {"another day, answered No", [&](policies::frmDetalhes& w) { w.FXData.SetValue(yesterday); }, ui::vbNo,
         "A data selecionada para o pagamento é diferente da data actual."},
        {"cash boxes listed, none chosen",
         [&](policies::frmDetalhes& w) {
             w.FXCaixa_ID.AddItem("Caixa");
             w.FXCaixa_ID.SetItemData(0, 99);
         },
         ui::vbOK, "Tem de indicar a conta a movimentar para poder continuar."},
        {"no mode chosen", [&](policies::frmDetalhes& w) { w.FXModo_Pagamento.SetListIndex(-1); }, ui::vbOK,
         "Tem de indicar o modo de pagamento para poder continuar."},
        {"a date inside a closed period",
         [&](policies::frmDetalhes&) {
             component.Execute("INSERT INTO tbFechos (data, anulado) VALUES (DATEADD(day, 1, GETDATE()), 0)");
         },
         ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado."},
        {"a cash box the accounting product refuses",
         [&](policies::frmDetalhes& w) {
             w.FXCaixa_ID.AddItem("Caixa");
             w.FXCaixa_ID.SetItemData(0, 99);
             w.FXCaixa_ID.SetListIndex(0);
         },
         ui::vbOK,
         "Este registo foi bloqueado para a data movimento selecionada.\n\r\n\rA Conta_ID '99' não existe."},
        {"the accounting product unreachable",
         [&](policies::frmDetalhes&) {
             component.Execute("UPDATE tbConfig SET valor = 'Nada' WHERE variavel = 'FXiDatabase_db'");
         },
         ui::vbOK,
         "Não foi possivel comunicar com a base de dados do 'Tivane'.\n\r\n\rContacte o Administrador do sistema "
         "e indique a informação abaixo.\n\r\n\rObs: "},
    };
    for (const auto& c : cases) {
        auto w = Show(row, id);
        Confirm(*w, 40);
        c.arrange(*w);
        prompts.AnswerMsgBox(c.answer, c.message);
        tk::Click(w->Command1);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_FALSE(prompts.Shown().back().text.ends_with("Obs: ")) << c.what << ": the link's reason follows";
        EXPECT_TRUE(w->IsLoaded()) << c.what;
        EXPECT_TRUE(w->Command1.Enabled()) << c.what;
        EXPECT_EQ(RowColumn(row, "pago"), "0") << c.what;
        EXPECT_TRUE(Legs(id).empty()) << c.what;
        ui::Unload(*w);
        component.Execute("DELETE FROM tbFechos");
        component.Execute("UPDATE tbConfig SET valor = '" + accounting + "' WHERE variavel = 'FXiDatabase_db'");
        component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0015'");
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0015', '', '" +
                          std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        policies::Data.namedRights.clear();
    }
    // Yes to another day goes on and registers the payment on that day.
    auto w = Show(row, id);
    Confirm(*w, 40);
    w->FXData.SetValue(yesterday);
    prompts.AnswerMsgBox(ui::vbYes, "A data selecionada para o pagamento é diferente da data actual.");
    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(RowColumn(row, "pago"), "40");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, WithACashBoxThePaymentMakesItsTransferOrNothingAtAll)
{
    const long caixa = CashBox("Caixa");
    const auto transfers = [&] { return Transfers(caixa); };
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "25000000", "0");
    const auto open = [&] {
        auto w = Show(row, id);
        Confirm(*w, 25000000);
        w->FXCaixa_ID.AddItem("Caixa");
        w->FXCaixa_ID.SetItemData(0, caixa);
        w->FXCaixa_ID.SetListIndex(0);
        return w;
    };

    // A refused transfer: nothing stays, and OK stays disabled.
    auto w = open();
    refuse = "INSERT INTO tbContas_Bancarias_Transferencias";
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel registar o movimento de conta no Tivane.");
    tk::Click(w->Command1);
    refuse.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_FALSE(w->Command1.Enabled());
    EXPECT_EQ(RowColumn(row, "pago"), "0");
    EXPECT_TRUE(Legs(id).empty());
    EXPECT_EQ(transfers(), "0 0");
    ui::Unload(*w);

    // The local commit fails after the transfer was recorded and the connection still answers: the
    // payment's key is still there, so a reversing transfer undoes it, and the user is told that
    // nothing was kept.
    w = open();
    failCommit = component.database.Catalog();
    prompts.AnswerMsgBox(ui::vbOK, "O pagamento do recibo nº R'1 não foi gravado: Falha simulada ao confirmar a "
                                   "transacção.\n\r\n\rO movimento registado no Tivane foi anulado.");
    tk::Click(w->Command1);
    failCommit.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_FALSE(policies::modCode::InTransaction());
    EXPECT_EQ(RowColumn(row, "pago"), "0");
    EXPECT_EQ(RowColumn(row, "trf_id"), "Null");
    EXPECT_TRUE(Legs(id).empty());
    EXPECT_EQ(transfers(), "2 0");
    ui::Unload(*w);

    w = open();
    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(RowColumn(row, "pago"), "25000000");
    EXPECT_NE(RowColumn(row, "trf_id"), "Null");
    EXPECT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(transfers(), "3 25000000");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Payments, PagarAsksTheAmountAndSplitsOffTheCredit)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "100", "40", ", doc_no", ", 'CH 1'");
    const struct
    {
        const char* answer;
        const char* refusal; // nothing when the amount is taken
        double pago;
        const char* credit; // empty when none is shown
    } cases[] = {
        {"60", nullptr, 100, ""},
        {"20,5", nullptr, 60.5, ""},
        {"320.25", nullptr, 100, "€ 260,25"},
        {"110", nullptr, 100, "€ 50,00"},
        {"60,01", nullptr, 100, "€ 0,01"},
        {"abc", "O valor que digitou não é válido.", 40, ""},
        {"0", "O valor pagamento tem de ser superior a zero.", 40, ""},
        {"0,004", "O valor pagamento tem de ser superior a zero.", 40, ""},
        {"", nullptr, 40, ""},
    };
    for (const auto& c : cases) {
        auto w = Show(row, id);
        const double summaryHeight = w->Height();
        prompts.AnswerInputBox(c.answer, "Indique o valor a cobrar (em Euros):");
        if (c.refusal) prompts.AnswerMsgBox(ui::vbOK, c.refusal);
        tk::Click(w->Command3);
        EXPECT_EQ(prompts.Pending(), 0u) << c.answer;
        EXPECT_DOUBLE_EQ(w->vvPago, c.pago) << c.answer;
        const bool taken = !c.refusal && *c.answer;
        EXPECT_EQ(w->Command1.Visible(), taken) << c.answer;
        EXPECT_EQ(w->Command3.Visible(), !taken) << c.answer;
        EXPECT_EQ(w->FXCredito.Visible(), *c.credit != 0) << c.answer;
        if (!taken) {
            EXPECT_EQ(w->Height(), summaryHeight) << c.answer;
            if (c.refusal) {
                EXPECT_EQ(prompts.Shown().back().title, "Pagamento") << c.answer;
            }
            ui::Unload(*w);
            continue;
        }
        const double extra = *c.credit ? 650 : 0;
        EXPECT_NEAR(w->ScaleHeight(), 7625 + (*c.credit ? 665 : 0), 15) << c.answer;
        EXPECT_NEAR(w->Frame1.Height(), 5590 + extra, 15) << c.answer;
        EXPECT_NEAR(w->Command1.Top(), 6530 + extra, 15) << c.answer;
        EXPECT_NEAR(w->Command2.Top(), 6530 + extra, 15) << c.answer;
        EXPECT_FALSE(w->Command4.Visible()) << c.answer;
        EXPECT_EQ(w->Command2.Caption(), "&Cancelar") << c.answer;
        EXPECT_EQ(w->ActiveControl(), &w->Command1) << c.answer;
        EXPECT_EQ(w->FXPago.Text(), core::Format(Variant(c.pago), "€ #,##0.00")) << c.answer;
        EXPECT_EQ(w->FXDoc_No.Text(), "") << c.answer;
        EXPECT_EQ(core::Format(w->FXData.Value(), "dd-mm-yyyy"),
                  core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"))
            << c.answer;
        if (*c.credit) {
            EXPECT_EQ(w->FXCredito.Text(), c.credit) << c.answer;
            EXPECT_TRUE(w->FXCredito.Locked()) << c.answer;
        }
        EXPECT_TRUE(w->FXCaixa_ID.Visible()) << c.answer;
        ui::Unload(*w);
    }
    const auto& asked = prompts.Shown().front();
    EXPECT_EQ(asked.text, "Indique o valor a cobrar (em Euros):" + core::vbLf + core::vbCr + core::vbLf + core::vbCr +
                              "Por exemplo: 320,25");
    EXPECT_EQ(asked.title, "Registar Cobrança");
    EXPECT_EQ(RowColumn(row, "pago"), "40") << "nothing written before OK";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, AnInstalmentPaidInTwoGoesPostsOnlyTheNewMoneyEachTime)
{
    const long caixa = CashBox("Balcão");
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "100", "0", ", modo_pag_id", ", " + S(cheque));
    const struct
    {
        const char* answer;
        const char* paid;      // the row's pago afterwards
        const char* transfers; // count and sum through the cash box
    } goes[] = {{"30", "30", "1 30"}, {"70", "100", "2 100"}};
    for (const auto& go : goes) {
        auto w = Show(row, id);
        prompts.AnswerInputBox(go.answer);
        tk::Click(w->Command3);
        tk::ChooseItem(w->FXCaixa_ID, 0);
        tk::Click(w->Command1);
        ASSERT_FALSE(w->IsLoaded()) << go.answer;
        EXPECT_EQ(RowColumn(row, "pago"), go.paid) << go.answer;
        EXPECT_EQ(Transfers(caixa), go.transfers) << go.answer;
    }
    // The client's and the company's legs of each payment hold that payment's money only.
    std::vector<std::string> legs;
    for (db::Recordset rs(component.database.Connection(),
                          "SELECT contacto_id, debito, credito FROM tbContactos_ContasCorrentes WHERE related_id = " +
                              S(id) + " AND tipo_id = 7 ORDER BY conta_corrente_id");
         !rs.EOF(); rs.MoveNext())
        legs.push_back(core::CStr(rs["contacto_id"].Value()) + " " + core::CStr(rs["debito"].Value()) + " " +
                       core::CStr(rs["credito"].Value()));
    const std::string c = S(client), e = S(company);
    EXPECT_EQ(legs, (std::vector<std::string>{c + " 0 30", e + " 30 0", c + " 0 70", e + " 70 0"}));
    EXPECT_EQ(prompts.Pending(), 0u);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, PagarOffersTheCashBoxesOfTheAccountingProduct)
{
    const long banco = CashBox("Banco"), loja = CashBox("Caixa Loja");
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "100", "0");
    const std::string user = "UPDATE tbUsers SET conta_id = ";
    const struct
    {
        const char* what;
        std::string arrange;
        const char* chosen; // the entry selected and locked; empty: free
        long entries;
    } cases[] = {
        {"the user's own cash box", user + S(loja) + " WHERE descrit = '" + policies::Data.strCurrentUser + "'",
         "Caixa Loja", 3},
        {"no cash box of the user's own", user + "NULL", "", 3},
        {"the link without its location", "DELETE FROM tbConfig WHERE variavel LIKE 'FXiDatabase%'", "", 0},
    };
    for (const auto& c : cases) {
        component.Execute(c.arrange);
        auto w = Show(row, id);
        prompts.AnswerInputBox("100");
        if (c.entries == 0) prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel comunicar com a base de dados do 'Tivane'.");
        tk::Click(w->Command3);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(w->FXCaixa_ID.ListCount(), c.entries) << c.what;
        EXPECT_EQ(w->FXCaixa_ID.Text(), c.chosen) << c.what;
        EXPECT_EQ(w->FXCaixa_ID.Locked(), *c.chosen != 0) << c.what;
        EXPECT_TRUE(w->FXCaixa_ID.Visible()) << c.what;
        if (c.entries) {
            EXPECT_EQ(w->FXCaixa_ID.Top(), w->FXCredito.Top()) << c.what << ": up in the credit's place";
            EXPECT_EQ(w->FXCaixa_ID_Label.Top(), w->FXCredito_Label.Top()) << c.what;
        } else {
            EXPECT_FALSE(prompts.Shown().back().text.ends_with("Obs: ")) << "the link's reason follows";
        }
        ui::Unload(*w);
    }
    EXPECT_NE(banco, 0);
}

TEST_F(Payments, TheAmountDueBoxRefusesWhatItCannotTake)
{
    const long id = Receipt("1", ", p_directo", ", 0");
    auto w = Show(Row(id, "100", "40"), id);
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc", "Tem de indicar um valor válido para a prestação mensal."},
        {"0", "Tem de indicar um valor superior a zero para a prestação mensal."},
        {"30", "Tem de indicar um valor superior ao montante já pago (€ 40,00) para a prestação mensal."},
    };
    tk::FocusTo(w->FXPrestacao);
    EXPECT_EQ(w->FXPrestacao.Text(), "100") << "the raw value while it has the focus";
    for (const auto& c : cases) {
        w->FXPrestacao.SetText(c.text);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::FocusTo(w->Command2);
        EXPECT_EQ(prompts.Pending(), 0u) << c.text;
        EXPECT_EQ(w->ActiveControl(), &w->FXPrestacao) << c.text << ": the focus stays";
    }
    w->FXPrestacao.SetText("120.5");
    tk::FocusTo(w->Command2);
    EXPECT_EQ(w->ActiveControl(), &w->Command2);
    EXPECT_DOUBLE_EQ(w->vvValor, 120.5);
    EXPECT_EQ(w->FXPrestacao.Text(), "€ 120,50");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, CancellingReversesTheStoredAmountByReceiptKind)
{
    const std::string c = S(client), e = S(company);
    const struct
    {
        const char* tipo;
        std::vector<std::string> legs;
    } cases[] = {
        {"1", {c + " 9 10 0 Recibo nº R'1", e + " 9 0 10 Recibo nº R'1"}},
        {"4", {c + " 9 10 0 Recibo nº R'1", e + " 9 0 10 Recibo nº R'1"}},
        {"9", {c + " 77 10 0 Recibo nº R'1", e + " 77 0 10 Recibo nº R'1"}},
        {"6", {}},
        {"10", {}},
    };
    for (const auto& k : cases) {
        const long id = Receipt(k.tipo, ", p_directo, pp_valor", ", 0, 30");
        // 10,005 is reversed as 10,00 on both legs.
        const long row = Row(id, "30", "10.005", ", modo_pag_id, doc_no, data_pag",
                             ", " + S(cheque) + ", 'CH 1', '2026-03-02'");
        Row(id, "20", "0");
        auto w = Show(row, id);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
        tk::Click(w->Command4);
        EXPECT_EQ(prompts.Pending(), 0u) << k.tipo;
        EXPECT_FALSE(w->IsLoaded()) << k.tipo;
        EXPECT_EQ(Legs(id), k.legs) << k.tipo;
        EXPECT_EQ(RowColumn(row, "pago"), "0") << k.tipo;
        EXPECT_EQ(RowColumn(row, "data_pag"), "Null") << k.tipo;
        EXPECT_EQ(RowColumn(row, "doc_no"), "Null") << k.tipo;
        EXPECT_EQ(RowColumn(row, "modo_pag_id"), S(cheque)) << k.tipo << ": the mode kept";
        EXPECT_EQ(core::Format(component.Scalar("SELECT data FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                                "p_pagamento_id = " + S(row)),
                               "yyyy-mm-dd"),
                  "2026-03-01")
            << k.tipo << ": the date kept";
        EXPECT_EQ(Column(id, "pp_valor"), "30") << k.tipo << ": the receipt keeps its plan";
    }
    // Nothing left to cancel in the database (another user cancelled it): the window closes.
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "30", "30");
    auto w = Show(row, id);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE p_pagamento_id = " + S(row));
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_TRUE(Legs(id).empty());
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, ACancellationRefusedOrFailingWritesNothing)
{
    const struct
    {
        const char* what;
        std::function<void(long row)> arrange;
        std::vector<std::pair<int, std::string>> answers;
        const char* tipo = "1";
    } cases[] = {
        {"without the right to change plans",
         [&](long) {
             component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0008'");
             policies::Data.namedRights.clear();
         },
         {{ui::vbOK, "Não tem permissões para alterar o plano de pagamentos de recibos"}}},
        {"a receipt without a kind", [](long) {}, {{ui::vbOK, "Erro: não foi possível determinar o tipo do recibo."}},
         "NULL"},
        {"paid inside a closed period",
         [&](long) {
             component.Execute("INSERT INTO tbFechos (data, anulado) VALUES (DATEADD(day, 1, GETDATE()), 0)");
         },
         {{ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado."}}},
        {"answered No", [](long) {}, {{ui::vbNo, "Pretende mesmo anular a cobrança deste recibo?"}}},
        {"no company", [&](long) { component.Execute("DELETE FROM tbEmpresas"); },
         {{ui::vbYes, "Pretende mesmo anular"},
          {ui::vbOK, "Não é possível anular a cobrança deste recibo porque a empresa mediadora não está definida." +
                         core::vbLf + core::vbCr + core::vbLf + core::vbCr + "Contacte o administrador do sistema."}}},
        {"the row reset refused", [&](long) { refuse = "pago = 0,"; }, {{ui::vbYes, "Pretende mesmo anular"}}},
        {"the client's leg refused", [&](long) { refuse = "VALUES ( " + S(client) + ","; },
         {{ui::vbYes, "Pretende mesmo anular"}}},
        {"the company's leg refused", [&](long) { refuse = "VALUES ( " + S(company) + ","; },
         {{ui::vbYes, "Pretende mesmo anular"}}},
        {"another user pays more meanwhile",
         [&](long row) {
             meanwhile = {"SELECT tbClientes_Rarireze_Recibos_Pagamentos.pago FROM", [this, row] {
                              component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 30 WHERE "
                                                "p_pagamento_id = " + S(row));
                          }};
         },
         {{ui::vbYes, "Pretende mesmo anular"},
          {ui::vbOK, "Enquanto tinha este formulário aberto, outro utilizador realizou um pagamento neste recibo."}}},
        {"the accounting product unreachable",
         [&](long row) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET trf_id = 5 WHERE p_pagamento_id = " +
                               S(row));
             component.Execute("UPDATE tbConfig SET valor = 'Nada' WHERE variavel = 'FXiDatabase_db'");
         },
         {{ui::vbYes, "Pretende mesmo anular"},
          {ui::vbOK, "Não foi possivel comunicar com a base de dados do 'Tivane'."}}},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, ", p_directo", ", 0");
        const long row = Row(id, "30", "20", ", data_pag", ", GETDATE()");
        auto w = Show(row, id);
        c.arrange(row);
        for (const auto& [answer, text] : c.answers)
            prompts.AnswerMsgBox(answer, text);
        tk::Click(w->Command4);
        refuse.clear();
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_TRUE(w->IsLoaded()) << c.what;
        EXPECT_NE(RowColumn(row, "pago"), "0") << c.what;
        EXPECT_NE(RowColumn(row, "data_pag"), "Null") << c.what;
        EXPECT_TRUE(Legs(id).empty()) << c.what;
        EXPECT_FALSE(policies::modCode::InTransaction()) << c.what;
        ui::Unload(*w);
        meanwhile = {};
        component.Execute("DELETE FROM tbFechos");
        component.Execute("UPDATE tbConfig SET valor = '" + accounting + "' WHERE variavel = 'FXiDatabase_db'");
        if (Count("FROM tbEmpresas") == 0)
            component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) +
                              ", 'Mediadora', 1)");
        if (Count("FROM tbSecurityPolicies WHERE code = '#0008'") == 0)
            component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0008', '', '" +
                              std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        policies::Data.namedRights.clear();
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Payments, ACancellationReversesOnlyATransferThePaymentMade)
{
    const long caixa = CashBox("Balcão");
    const long id = Receipt("1", ", p_directo", ", 0");
    const long row = Row(id, "100", "0", ", modo_pag_id", ", " + S(cheque));
    auto w = Show(row, id);
    prompts.AnswerInputBox("100");
    tk::Click(w->Command3);
    ASSERT_EQ(w->FXCaixa_ID.ItemData(0), caixa) << "listed by name";
    tk::ChooseItem(w->FXCaixa_ID, 0);
    tk::Click(w->Command1);
    ASSERT_FALSE(w->IsLoaded());
    ASSERT_EQ(Transfers(caixa), "1 100");

    // A refused reversing transfer leaves the payment whole.
    w = Show(row, id);
    refuse = "INSERT INTO tbContas_Bancarias_Transferencias";
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel registar o movimento de conta no Tivane." + core::vbCrLf +
                                       core::vbCrLf + "Informe por favor o Administrador do Sistema.");
    tk::Click(w->Command4);
    refuse.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(RowColumn(row, "pago"), "100");
    EXPECT_EQ(Legs(id).size(), 2u);
    EXPECT_EQ(Transfers(caixa), "1 100");
    ui::Unload(*w);

    w = Show(row, id);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(RowColumn(row, "pago"), "0");
    EXPECT_EQ(Legs(id).size(), 4u);
    EXPECT_EQ(Transfers(caixa), "2 0");

    // Paid without a transfer: none is reversed, even for a user with a cash box of his own.
    component.Execute("UPDATE tbUsers SET conta_id = " + S(caixa));
    const long plain = Row(id, "50", "50");
    w = Show(plain, id);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(RowColumn(plain, "pago"), "0");
    EXPECT_EQ(Legs(id).size(), 6u);
    EXPECT_EQ(Transfers(caixa), "2 0");

    // 10,005 stored: the legs and the reversing transfer all carry 10,00. The transfer the row names is
    // the first row's: the user's own cash box gives the money back, and the user is told.
    const long odd = Row(id, "30", "10.005", ", trf_id", ", 1");
    w = Show(odd, id);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    prompts.AnswerMsgBox(ui::vbOK, "Recibo de prémio nº R'1: a transferência nº 1 indicada para este pagamento não é, "
                                   "no Tivane, uma transferência deste documento: o valor (10,00) foi devolvido da "
                                   "conta Balcão; confirme no Tivane.");
    tk::Click(w->Command4);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(w->IsLoaded());
    ASSERT_EQ(Legs(id).size(), 8u);
    EXPECT_EQ(Legs(id)[6], S(client) + " 9 10 0 Recibo nº R'1");
    EXPECT_EQ(Legs(id)[7], S(company) + " 9 0 10 Recibo nº R'1");
    EXPECT_EQ(Transfers(caixa), "3 10");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Payments, AnInstalmentPaidInGoesIsUndoneBackToTheAccountEachGoReached)
{
    namespace tivane = policies::modSegurosTivaneAccess;
    const long banco = CashBox("Banco"), balcao = CashBox("Balcão"), outra = CashBox("Outra");
    // Each account's balance in the accounting catalog: what reached it less what left it.
    const auto balances = [&] {
        std::vector<std::string> out;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        for (const long conta : {banco, balcao, outra}) {
            db::Recordset rs =
                tivane::Tivane.cnTivane.Execute("SELECT ISNULL(SUM(CASE WHEN destino_id = " + S(conta) +
                                                " THEN valor ELSE -valor END), 0) AS saldo "
                                                "FROM tbContas_Bancarias_Transferencias WHERE destino_id = " +
                                                S(conta) + " OR origem_id = " + S(conta));
            out.push_back(core::CStr(rs["saldo"].Value()));
        }
        return out;
    };
    // A second user of the same group.
    const std::string ana = policies::Data.strCurrentUser, rui = "rui";
    const long ruiId = component.Insert("INSERT INTO tbUsers (descrit, code) VALUES ('rui', '$0008')");
    component.Execute("INSERT INTO tbGroups_Users_Links (user_id, group_id, predef) SELECT " + S(ruiId) +
                      ", group_id, 1 FROM tbGroups WHERE code = '" + policies::testing::ConnectedComponent::GroupCode +
                      "'");
    const auto ownBox = [&](const std::string& user, long conta) {
        component.Execute("UPDATE tbUsers SET conta_id = " + (conta ? S(conta) : std::string("NULL")) +
                          " WHERE descrit = '" + user + "'");
    };
    struct Go
    {
        std::string user;
        long conta;
        const char* amount;
    };
    const struct
    {
        const char* what;
        long anaBox, ruiBox; // the users' own cash boxes, 0 for none
        std::vector<Go> goes;
        std::string undoneBy;
    } cases[] = {
        {"one user, an account chosen for each go", 0, 0, {{ana, balcao, "30"}, {ana, banco, "70"}}, ana},
        {"two users, each at the cash box of his own", balcao, banco, {{ana, balcao, "30"}, {rui, banco, "70"}}, ana},
    };
    for (const auto& c : cases) {
        ownBox(ana, c.anaBox);
        ownBox(rui, c.ruiBox);
        const long id = Receipt("1", ", p_directo", ", 0");
        const core::Currency total = core::CCur(Variant(100L));
        ASSERT_TRUE(policies::modCode::PostMovement(
            {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
        const long row = Row(id, "100", "0", ", modo_pag_id", ", " + S(cheque));
        // A transfer of another kind whose source has the instalment's key: not the instalment's. Made
        // as a receipt's payment makes it, in a unit holding that receipt's money.
        {
            db::Transaction unit(policies::Data.SqlServer(), db::Transaction::Begin, "test");
            policies::HoldUntilEnd(policies::Data.SqlServer(), policies::ReceiptMoneyLock(row));
            ASSERT_EQ(tivane::TivaneTransferencia(outra, core::CCur(Variant(50L)), cheque, client, 1, 2,
                                                  core::CDate(policies::modCode::GetServerDate()), row, "", ""),
                      "");
            unit.Commit();
        }
        const std::vector<std::string> before = balances();
        for (const Go& go : c.goes) {
            policies::Data.strCurrentUser = go.user;
            auto w = Show(row, id);
            prompts.AnswerInputBox(go.amount);
            tk::Click(w->Command3);
            if (!w->FXCaixa_ID.Locked())
                for (int i = 0; i < w->FXCaixa_ID.ListCount(); ++i)
                    if (w->FXCaixa_ID.ItemData(i) == go.conta) tk::ChooseItem(w->FXCaixa_ID, i);
            ASSERT_EQ(w->FXCaixa_ID.ItemData(w->FXCaixa_ID.ListIndex()), go.conta) << c.what;
            tk::Click(w->Command1);
            ASSERT_FALSE(w->IsLoaded()) << c.what;
        }
        ASSERT_EQ(RowColumn(row, "pago"), "100") << c.what;

        policies::Data.strCurrentUser = c.undoneBy;
        auto w = Show(row, id);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        tk::Click(w->Command4);
        EXPECT_FALSE(w->IsLoaded()) << c.what;
        EXPECT_EQ(RowColumn(row, "pago"), "0") << c.what;
        EXPECT_EQ(balances(), before) << c.what << ": each account as before the payment";
        EXPECT_EQ(Text("SELECT SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes WHERE related_id = " +
                       S(id) + " AND contacto_id = " + S(client)),
                  "100")
            << c.what << ": the client owes the instalment again";
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
    policies::Data.strCurrentUser = ana;
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Money moved to the client's credit leaves the go it was paid in: the undo then reverses what each
// go still holds, and the credit's money stays in the account that received it.
TEST_F(Payments, AnUndoAfterMovesToTheCreditReversesWhatEachGoStillHolds)
{
    namespace tivane = policies::modSegurosTivaneAccess;
    const long banco = CashBox("Banco"), balcao = CashBox("Balcão");
    const long origem =
        component.Insert("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Pagamento em excesso')");
    const auto balances = [&] {
        std::vector<core::Currency> out;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        for (const long conta : {balcao, banco}) {
            db::Recordset rs =
                tivane::Tivane.cnTivane.Execute("SELECT ISNULL(SUM(CASE WHEN destino_id = " + S(conta) +
                                                " THEN valor ELSE -valor END), 0) AS saldo "
                                                "FROM tbContas_Bancarias_Transferencias WHERE destino_id = " +
                                                S(conta) + " OR origem_id = " + S(conta));
            out.push_back(core::CCur(rs["saldo"].Value()));
        }
        return out;
    };
    const auto credit = [&] { return policies::payments::CreditBalance(component.database.Connection(), client); };
    // The credit dialog confirms what it was opened with, whichever window opened it.
    const auto confirmCredit = [origem](ui::Form& f) {
        auto& d = dynamic_cast<policies::frmPlanoPag_Creditos&>(f);
        for (int i = 0; i < d.FXOrigem_ID.ListCount(); ++i)
            if (d.FXOrigem_ID.ItemData(i) == origem) tk::ChooseItem(d.FXOrigem_ID, i);
        tk::Click(d.Command2);
        EXPECT_FALSE(d.IsLoaded());
        if (d.IsLoaded()) ui::Unload(d);
    };
    long id = 0, row = 0;
    // A go through the payment window into the account; more than the row owes opens the credit
    // dialog on the excess.
    const auto pay = [&](long conta, const char* amount) {
        auto w = Show(row, id);
        prompts.AnswerInputBox(amount);
        tk::Click(w->Command3);
        for (int i = 0; i < w->FXCaixa_ID.ListCount(); ++i)
            if (w->FXCaixa_ID.ItemData(i) == conta) tk::ChooseItem(w->FXCaixa_ID, i);
        ASSERT_EQ(w->FXCaixa_ID.ItemData(w->FXCaixa_ID.ListIndex()), conta);
        if (w->FXCredito.Visible()) prompts.OnModal("frmPlanoPag_Creditos", confirmCredit);
        tk::Click(w->Command1);
        ASSERT_FALSE(w->IsLoaded());
    };
    // "Enviar valor para crédito do cliente" on the row.
    const auto toCredit = [&](const char* amount) {
        auto d = std::make_shared<policies::frmPlanoPag_Creditos>();
        d->P_Pagamento_ID = row;
        d->Contacto_ID = client;
        modControls::SetControlValue(d->FXValor, Variant(core::CDbl(Variant(amount))), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        confirmCredit(*d);
    };
    // "Liquidar com um crédito do cliente" on the row.
    const auto useCredit = [&](const char* amount) {
        auto d = std::make_shared<policies::frmPlanoPag_Debitos>();
        d->P_Pagamento_ID = row;
        d->Contacto_ID = client;
        d->Recibo_ID = id;
        modControls::SetControlValue(d->FXValor, Variant(core::CDbl(Variant(amount))), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        tk::Click(d->Command2);
        EXPECT_FALSE(d->IsLoaded());
        if (d->IsLoaded()) ui::Unload(*d);
    };
    const struct
    {
        const char* what;
        std::function<void()> steps; // on an instalment of 100
        const char *balcao, *banco;  // what each account holds after the undo
        const char* credit;          // what the client's credit gained
        const char* owes;            // what the client owes on the receipt after the undo
    } cases[] = {
        {"30 into the cash box moved to the credit, then 100 into the bank",
         [&] {
             pay(balcao, "30");
             toCredit("30");
             pay(banco, "100");
         },
         "30", "0", "30", "70"},
        {"100 into the cash box, 40 of it moved to the credit, then 40 into the bank",
         [&] {
             pay(balcao, "100");
             toCredit("40");
             pay(banco, "40");
         },
         "40", "0", "40", "60"},
        {"an overpayment of 20 in one go", [&] { pay(balcao, "120"); }, "20", "0", "20", "80"},
        {"an overpayment of 20 in the last of two goes",
         [&] {
             pay(balcao, "50");
             pay(banco, "70");
         },
         "0", "20", "20", "80"},
        {"20 of credit used between two goes",
         [&] {
             component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                               S(client) + ", 1, 0, 20)");
             pay(balcao, "50");
             useCredit("20");
             pay(banco, "30");
         },
         "0", "0", "20", "100"},
        {"100 into the cash box, 40 of it moved to the credit and used again on the row",
         [&] {
             pay(balcao, "100");
             toCredit("40");
             useCredit("40");
         },
         "40", "0", "40", "60"},
    };
    for (const auto& c : cases) {
        id = Receipt("1", ", p_directo", ", 0");
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 100 WHERE recibo_id = " + S(id));
        const core::Currency total = core::CCur(Variant(100L));
        ASSERT_TRUE(policies::modCode::PostMovement(
            {1, id, "Recibo nº R'1", {{client, total, core::Currency()}, {insurer, core::Currency(), total}}}));
        row = Row(id, "100", "0", ", modo_pag_id", ", " + S(cheque));
        const std::vector<core::Currency> before = balances();
        const core::Currency creditBefore = credit();
        c.steps();
        ASSERT_EQ(RowColumn(row, "pago"), "100") << c.what;

        auto w = Show(row, id);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        tk::Click(w->Command4);
        EXPECT_FALSE(w->IsLoaded()) << c.what;
        EXPECT_EQ(RowColumn(row, "pago"), "0") << c.what;
        const std::vector<core::Currency> after = balances();
        const auto text = [](core::Currency v) { return core::CStr(Variant(v)); };
        EXPECT_EQ(text(after[0] - before[0]), c.balcao) << c.what << ": the cash box";
        EXPECT_EQ(text(after[1] - before[1]), c.banco) << c.what << ": the bank";
        EXPECT_EQ(text(credit() - creditBefore), c.credit) << c.what << ": the client's credit";
        EXPECT_EQ(Text("SELECT SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes WHERE related_id = " +
                       S(id) + " AND contacto_id = " + S(client)),
                  c.owes)
            << c.what << ": what the client owes";
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// A catalog from before the goes were kept one by one: what its program left is undone back to each
// account once it is upgraded, and a payment window on it before the upgrade writes nothing.
TEST_F(Payments, AnInstalmentPaidBeforeTheUpgradeIsUndoneBackToEachAccount)
{
    namespace tivane = policies::modSegurosTivaneAccess;
    const long banco = CashBox("Banco"), balcao = CashBox("Balcão");
    std::vector<dbschema::Migration> before0471, upTo0471;
    for (const auto& m : dbschema::SchemaMigrations()) {
        if (m.version < 471) before0471.push_back(m);
        if (m.version <= 471) upTo0471.push_back(m);
    }
    dbschema::TestDatabase& database = component.database;
    const std::string catalog = database.AddCatalog("Antigo", before0471);
    const std::string cs =
        dbschema::ConnectionStringFor(database.DataSource(), catalog, database.User(), database.Password());
    db::Connection old;
    old.Open(cs);
    const auto insert = [&](const std::string& sql) {
        dbschema::FixtureWrites fixture;
        db::Recordset rs = old.Execute(sql + "\nSELECT @@Identity AS last");
        return rs.State() == db::adStateOpen && !rs.EOF() ? core::CLng(rs["last"].Value()) : 0L;
    };
    const auto exec = [&](const std::string& sql) {
        dbschema::FixtureWrites fixture;
        old.Execute(sql);
    };
    const std::string group = policies::testing::ConnectedComponent::GroupCode;
    const long user = insert("INSERT INTO tbUsers (descrit, code) VALUES ('ana', '$0007')");
    const long groupId = insert("INSERT INTO tbGroups (descrit, code) VALUES ('Mediadores', '" + group + "')");
    exec("INSERT INTO tbGroups_Users_Links (user_id, group_id, predef) VALUES (" + S(user) + ", " + S(groupId) + ", 1)");
    for (const char* code : {"#0015", "#0008"})
        exec("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + std::string(code) + "', '', '" +
             group + "1')");
    const long person = insert("INSERT INTO tbContactos (nome_union) VALUES ('Maria Silva')");
    exec("INSERT INTO tbClientes (contacto_id, cliente_id) VALUES (" + S(person) + ", 123)");
    const long firm = insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
    exec("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(firm) + ", 'Mediadora', 1)");
    const long mode = insert("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Cheque')");
    exec("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Pagamento em excesso')");
    const long contract = insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, modo_pag_id) VALUES ('AP-9', " +
                                 S(person) + ", " + S(mode) + ")");
    const long recibo = insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, contacto_id, "
                               "premio_total, p_directo) VALUES (" + S(contract) + ", 1, 'R1', " + S(person) +
                               ", 206.8, 0)");
    const auto instalment = [&] {
        return insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, "
                      "modo_pag_id) VALUES (" + S(recibo) + ", " + S(person) + ", 103.4, 0, '2026-03-01', " + S(mode) +
                      ")");
    };
    const long one = instalment(), two = instalment();
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"FXiDatabase_db", tivane::Tivane.strTivaneDatabase},
                                      {"FXiDatabase_host", tivane::Tivane.strTivaneHost}})
        exec("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('" + name + "', 354, '" + value + "')");
    // The component on the old catalog.
    policies::Data.SqlServer().Close();
    policies::testing::ConnectComponent(cs, "ana");
    policies::Data.namedRights.clear();
    tivane::Tivane.Reset();
    ASSERT_FALSE(tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword).empty());
    const long ombrix = core::CLng(tivane::Tivane.cnTivane
                                       .Execute("INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo) VALUES "
                                                "('Ombrix', 1, 1, 0)\nSELECT @@Identity AS last")["last"]
                                       .Value());
    // A payment's transfer as the program of the old catalog wrote it.
    const auto transfer = [&](long conta, const std::string& valor, long related) {
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        db::Recordset rs = tivane::Tivane.cnTivane.Execute(
            "INSERT INTO tbContas_Bancarias_Transferencias (data, data_debito, origem_id, destino_id, valor, obs, "
            "data_destino, data_debito_destino, system, related_id, modo_pagamento_id, doc_no) VALUES (GETDATE(), "
            "GETDATE(), " + S(ombrix) + ", " + S(conta) + ", " + valor +
            ", 'Maria Silva: Recibo de prémio nº R1', GETDATE(), NULL, 1, " + S(related) +
            ", 0, NULL)\nSELECT @@Identity AS last");
        return core::CLng(rs["last"].Value());
    };
    const auto balances = [&] {
        std::vector<std::string> out;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        for (const long conta : {balcao, banco}) {
            db::Recordset rs =
                tivane::Tivane.cnTivane.Execute("SELECT ISNULL(SUM(CASE WHEN destino_id = " + S(conta) +
                                                " THEN valor ELSE -valor END), 0) AS saldo "
                                                "FROM tbContas_Bancarias_Transferencias WHERE destino_id = " +
                                                S(conta) + " OR origem_id = " + S(conta));
            out.push_back(core::CStr(rs["saldo"].Value()));
        }
        return out;
    };
    const auto paid = [&](long row) {
        db::Recordset rs(old, "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row));
        return core::CStr(rs["pago"].Value());
    };
    const auto show = [&](long row) {
        auto w = std::make_shared<policies::frmDetalhes>();
        w->P_Pagamento_ID = row;
        w->Recibo_ID = recibo;
        w->Contacto_ID = person;
        windows.push_back(w);
        w->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        return w;
    };
    const std::vector<std::string> start = balances();
    ASSERT_EQ(start, (std::vector<std::string>{"0", "0"}));

    // 30 into the cash box on each instalment before the upgrade.
    for (const long row : {one, two})
        exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 30, data_pag = GETDATE(), trf_id = " +
             S(transfer(balcao, "30", row)) + " WHERE p_pagamento_id = " + S(row));
    // The second upgrade brought the goes kept one by one; the second instalment was paid 73,40 into the
    // bank then, and kept that go alone.
    ASSERT_EQ(dbschema::ApplyMigrations(old, upTo0471), 1);
    const long late = transfer(banco, "73.4", two);
    exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 103.4, trf_id = " + S(late) +
         " WHERE p_pagamento_id = " + S(two));
    exec("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado) VALUES (1, " + S(two) +
         ", " + S(late) + ", 73.4, 0)");
    ASSERT_EQ(balances(), (std::vector<std::string>{"60", "73,4"}));

    // Not upgraded yet to this program's versions: a payment and an undo are refused, nothing written.
    const std::string outdated = "Este catálogo foi criado por uma versão anterior do programa. Peça ao administrador "
                                 "que execute: lumeno-server migrate " + database.DataSource() + " " + catalog +
                                 (dbschema::TestEngine() == dbschema::Engine::Postgres ? " --admin <administrador>."
                                                                                       : ".");
    {
        auto w = show(one);
        prompts.AnswerInputBox("73,40");
        tk::Click(w->Command3);
        tk::ChooseItem(w->FXCaixa_ID, 0);
        prompts.AnswerMsgBox(ui::vbOK, outdated);
        tk::Click(w->Command1);
        EXPECT_TRUE(w->IsLoaded());
        ui::Unload(*w);
        w = show(two);
        prompts.AnswerMsgBox(ui::vbOK, outdated);
        tk::Click(w->Command4);
        EXPECT_TRUE(w->IsLoaded());
        ui::Unload(*w);
        // Nor is part of a payment moved to the client's credit.
        auto d = std::make_shared<policies::frmPlanoPag_Creditos>();
        d->P_Pagamento_ID = two;
        d->Contacto_ID = person;
        modControls::SetControlValue(d->FXValor, Variant(10L), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        tk::ChooseItem(d->FXOrigem_ID, 0);
        prompts.AnswerMsgBox(ui::vbOK, outdated);
        tk::Click(d->Command2);
        EXPECT_TRUE(d->IsLoaded());
        ui::Unload(*d);
        EXPECT_EQ(prompts.Pending(), 0u);
        db::Recordset credits(old, "SELECT COUNT(*) AS n FROM tbClientes_Creditos_Caixa");
        EXPECT_EQ(core::CLng(credits["n"].Value()), 0);
        EXPECT_EQ(paid(one), "30");
        EXPECT_EQ(paid(two), "103,4");
        EXPECT_EQ(balances(), (std::vector<std::string>{"60", "73,4"}));
        db::Recordset legs(old, "SELECT COUNT(*) AS n FROM tbContactos_ContasCorrentes");
        EXPECT_EQ(core::CLng(legs["n"].Value()), 0);
    }

    // Upgraded: the first instalment's second go into the bank, then its undo, puts both accounts back.
    ASSERT_GT(dbschema::ApplyMigrations(old), 0);
    auto w = show(one);
    prompts.AnswerInputBox("73,40");
    tk::Click(w->Command3);
    for (int i = 0; i < w->FXCaixa_ID.ListCount(); ++i)
        if (w->FXCaixa_ID.ItemData(i) == banco) tk::ChooseItem(w->FXCaixa_ID, i);
    tk::Click(w->Command1);
    ASSERT_FALSE(w->IsLoaded());
    ASSERT_EQ(paid(one), "103,4");
    w = show(one);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(paid(one), "0");
    EXPECT_EQ(balances(), (std::vector<std::string>{"30", "73,4"})) << "the first instalment's money all back";

    // The second instalment's first go is named by no record: the accounting catalog says its 30 went
    // into the cash box, and they come back from there.
    w = show(two);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(paid(two), "0");
    EXPECT_EQ(balances(), (std::vector<std::string>{"0", "0"}));
    EXPECT_TRUE(capture.Reports().empty());
}

// A catalog from before the goes were kept one by one, written as its program wrote it: the component
// on it, its client, receipt kind and link to the accounting catalog, and the accounting catalog's
// cash boxes.
class BeforeTheGoes : public Payments
{
protected:
    db::Connection old;
    long person = 0, contract = 0, mode = 0, origem = 0, ombrix = 0;
    long balcao = 0, banco = 0, outra = 0;

    // The catalog made by the migrations older than `cut`, with the component connected to it.
    void Build(int cut)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        balcao = CashBox("Balcão");
        banco = CashBox("Banco");
        outra = CashBox("Outra");
        std::vector<dbschema::Migration> older;
        for (const auto& m : dbschema::SchemaMigrations())
            if (m.version < cut) older.push_back(m);
        dbschema::TestDatabase& database = component.database;
        const std::string catalog = database.AddCatalog("Antigo", older);
        const std::string cs =
            dbschema::ConnectionStringFor(database.DataSource(), catalog, database.User(), database.Password());
        old.Open(cs);
        const std::string group = policies::testing::ConnectedComponent::GroupCode;
        const long user = Insert("INSERT INTO tbUsers (descrit, code) VALUES ('ana', '$0007')");
        const long groupId = Insert("INSERT INTO tbGroups (descrit, code) VALUES ('Mediadores', '" + group + "')");
        Exec("INSERT INTO tbGroups_Users_Links (user_id, group_id, predef) VALUES (" + S(user) + ", " + S(groupId) +
             ", 1)");
        for (const char* code : {"#0015", "#0008"})
            Exec("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + std::string(code) +
                 "', '', '" + group + "1')");
        person = Insert("INSERT INTO tbContactos (nome_union) VALUES ('Maria Silva')");
        Exec("INSERT INTO tbClientes (contacto_id, cliente_id) VALUES (" + S(person) + ", 123)");
        const long firm = Insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
        Exec("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(firm) + ", 'Mediadora', 1)");
        mode = Insert("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Cheque')");
        origem = Insert("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Pagamento em excesso')");
        contract = Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, modo_pag_id) VALUES ('AP-9', " +
                          S(person) + ", " + S(mode) + ")");
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"FXiDatabase_db", tivane::Tivane.strTivaneDatabase},
              {"FXiDatabase_host", tivane::Tivane.strTivaneHost}})
            Exec("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('" + name + "', 354, '" + value + "')");
        policies::Data.SqlServer().Close();
        policies::testing::ConnectComponent(cs, "ana");
        policies::Data.namedRights.clear();
        tivane::Tivane.Reset();
        ombrix = core::CLng(Accounting("INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo) VALUES "
                                       "('Ombrix', 1, 1, 0)\nSELECT @@Identity AS last")["last"]
                                .Value());
    }
    long Insert(const std::string& sql)
    {
        dbschema::FixtureWrites fixture;
        db::Recordset rs = old.Execute(sql + "\nSELECT @@Identity AS last");
        return rs.State() == db::adStateOpen && !rs.EOF() ? core::CLng(rs["last"].Value()) : 0L;
    }
    void Exec(const std::string& sql)
    {
        dbschema::FixtureWrites fixture;
        old.Execute(sql);
    }
    static db::Recordset Accounting(const std::string& sql)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        EXPECT_FALSE(tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword).empty());
        return tivane::Tivane.cnTivane.Execute(sql);
    }
    // An instalment of 100 on a receipt of its own.
    long Instalment()
    {
        const long recibo = Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, "
                                   "contacto_id, premio_total, p_directo) VALUES (" +
                                   S(contract) + ", 1, 'R1', " + S(person) + ", 100, 0)");
        return Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, "
                      "modo_pag_id) VALUES (" + S(recibo) + ", " + S(person) + ", 100, 0, '2026-03-01', " + S(mode) +
                      ")");
    }
    long ReceiptOf(long row)
    {
        db::Recordset rs(old, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                  S(row));
        return core::CLng(rs["recibo_id"].Value());
    }
    // The old program's clock: a minute later at every write, all of it well before the upgrade.
    int minutes = 0;
    std::string moment = "'2026-01-05 08:00:00'";
    const std::string& Tick()
    {
        ++minutes;
        char text[32];
        std::snprintf(text, sizeof text, "'2026-01-05 %02d:%02d:00'", 8 + minutes / 60, minutes % 60);
        return moment = text;
    }
    // A transfer into the account with the row's related_id, as whatever wrote it left it.
    long Transfer(long row, long conta, const std::string& valor,
                  const std::string& obs = "'Maria Silva: Recibo de prémio nº R1'", int system = 1)
    {
        return core::CLng(
            Accounting("INSERT INTO tbContas_Bancarias_Transferencias (data, data_debito, origem_id, destino_id, valor, "
                       "obs, data_destino, data_debito_destino, system, related_id, modo_pagamento_id, doc_no) VALUES "
                       "(GETDATE(), GETDATE(), " + S(ombrix) + ", " + S(conta) + ", " + valor + ", " + obs +
                       ", GETDATE(), NULL, " + S(system) + ", " + S(row) +
                       ", 0, NULL)\nSELECT @@Identity AS last")["last"]
                .Value());
    }
    // A transfer back into the brokerage's account from the account with the row's related_id, as an
    // undo writes it, dated when.
    long Back(long row, long conta, const std::string& valor, const std::string& obs, const std::string& when)
    {
        return core::CLng(
            Accounting("INSERT INTO tbContas_Bancarias_Transferencias (data, data_debito, origem_id, destino_id, valor, "
                       "obs, data_destino, data_debito_destino, system, related_id, modo_pagamento_id, doc_no) VALUES "
                       "(" + when + ", NULL, " + S(conta) + ", " + S(ombrix) + ", " + valor + ", " + obs + ", " + when +
                       ", " + when + ", 1, " + S(row) + ", 0, '(Anulação)')\nSELECT @@Identity AS last")["last"]
                .Value());
    }
    // The transfer the row names, changed in the accounting product since: its description, else the
    // given column.
    long Edit(long row, const std::string& set = "obs = 'Pagamento por transferência'")
    {
        const long trf = core::CLng(Variant(OldText("SELECT trf_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                                    "p_pagamento_id = " + S(row))));
        Accounting("UPDATE tbContas_Bancarias_Transferencias SET " + set + " WHERE trf_id = " + S(trf));
        return trf;
    }
    // The old program's undo: the row's money back from the account, its paid amount cleared.
    void OldUndo(long row, long conta, const std::string& valor)
    {
        const long trf = Back(row, conta, valor, "'Maria Silva: Recibo de prémio nº R1 (Doc: (Anulação))'", Tick());
        Exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0, data_pag = NULL, trf_id = " + S(trf) +
             " WHERE p_pagamento_id = " + S(row));
    }
    // An insurer's settlement whose key is the row's number.
    void Settlement(long row)
    {
        Exec("SET IDENTITY_INSERT tbSeguradoras_P_Contas ON");
        Exec("INSERT INTO tbSeguradoras_P_Contas (p_contas_id, valor) VALUES (" + S(row) + ", -25)");
        Exec("SET IDENTITY_INSERT tbSeguradoras_P_Contas OFF");
    }
    // A go as the old program recorded it: its transfer, and the row's paid amount, date and trf_id.
    void OldGo(long row, long conta, const std::string& valor)
    {
        const long trf = Transfer(row, conta, valor);
        Exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) + " + valor +
             ", data_pag = " + Tick() + ", trf_id = " + S(trf) + " WHERE p_pagamento_id = " + S(row));
    }
    // A move to the client's credit as the old program recorded it, a minute after what came before or
    // in the same moment as the go before it.
    void OldCredit(long row, const std::string& valor, bool atOnce = false)
    {
        Exec("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, credito, "
             "p_pagamento_id) VALUES (" + S(person) + ", " + S(ReceiptOf(row)) + ", 1, " + S(origem) + ", " +
             (atOnce ? moment : Tick()) + ", 0, " + valor + ", " + S(row) + ")");
        Exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) - " + valor + " WHERE p_pagamento_id = " +
             S(row));
    }
    // Part of the row paid with the client's credit, as the old program recorded it.
    void OldUse(long row, const std::string& valor)
    {
        Exec("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, credito, "
             "p_pagamento_id) VALUES (" + S(person) + ", " + S(ReceiptOf(row)) + ", 2, NULL, " + Tick() + ", " +
             valor + ", 0, " + S(row) + ")");
        Exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) + " + valor +
             " WHERE p_pagamento_id = " + S(row));
    }
    // What the cash boxes hold of the row's money, as "Balcão Banco Outra".
    std::string Held(long row)
    {
        std::string out;
        for (const long conta : {balcao, banco, outra}) {
            db::Recordset rs = Accounting("SELECT ISNULL(SUM(CASE WHEN destino_id = " + S(conta) +
                                          " THEN valor ELSE -valor END), 0) AS saldo FROM "
                                          "tbContas_Bancarias_Transferencias WHERE related_id = " + S(row) +
                                          " AND (destino_id = " + S(conta) + " OR origem_id = " + S(conta) + ")");
            out += (out.empty() ? "" : " ") + core::CStr(rs["saldo"].Value());
        }
        return out;
    }
    std::string OldText(const std::string& sql)
    {
        db::Recordset rs(old, sql);
        return rs.EOF() ? "(none)" : core::CStr(rs.Fields(0).ValueOr(0L));
    }
    std::shared_ptr<policies::frmDetalhes> ShowOld(long row)
    {
        auto w = std::make_shared<policies::frmDetalhes>();
        w->P_Pagamento_ID = row;
        w->Recibo_ID = ReceiptOf(row);
        w->Contacto_ID = person;
        windows.push_back(w);
        w->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        return w;
    }
    // A go through the payment window into the account.
    void Pay(long row, long conta, const char* amount)
    {
        auto w = ShowOld(row);
        prompts.AnswerInputBox(amount);
        tk::Click(w->Command3);
        for (int i = 0; i < w->FXCaixa_ID.ListCount(); ++i)
            if (w->FXCaixa_ID.ItemData(i) == conta) tk::ChooseItem(w->FXCaixa_ID, i);
        ASSERT_EQ(w->FXCaixa_ID.ItemData(w->FXCaixa_ID.ListIndex()), conta);
        tk::Click(w->Command1);
        ASSERT_FALSE(w->IsLoaded());
    }
    // "Enviar valor para crédito do cliente" on the row.
    void ToCredit(long row, const char* amount)
    {
        auto d = std::make_shared<policies::frmPlanoPag_Creditos>();
        d->P_Pagamento_ID = row;
        d->Contacto_ID = person;
        modControls::SetControlValue(d->FXValor, Variant(core::CDbl(Variant(amount))), modControls::cftEuro);
        d->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        for (int i = 0; i < d->FXOrigem_ID.ListCount(); ++i)
            if (d->FXOrigem_ID.ItemData(i) == origem) tk::ChooseItem(d->FXOrigem_ID, i);
        tk::Click(d->Command2);
        EXPECT_FALSE(d->IsLoaded());
        if (d->IsLoaded()) ui::Unload(*d);
    }
};

// The upgrade kept each instalment paid before it as one go of all it was paid, on its last transfer:
// its undo returns each go the link wrote for the row to its own account, what moved to the client's
// credit off the go the credit rows' dates prove, and returns the record by the rule of a single
// transfer, with a notice listing the goes found, wherever the catalogs prove less.
TEST_F(BeforeTheGoes, AnInstalmentPaidInGoesBeforeTheUpgradeIsUndoneBackToEachGosAccount)
{
    Build(471);
    std::map<long, long> marked; // the transfer a row's notice names, by row
    const auto notice = [](const char* valor, const char* conta, const std::string& goes) {
        return "Parte deste pagamento (" + std::string(valor) + ") foi registada antes da actualização e foi "
               "devolvida da conta " + conta + "; confirme no Tivane. Transferências deste pagamento encontradas no "
               "Tivane até à actualização: " + goes + ".";
    };
    const struct
    {
        const char* what;
        std::function<void(long)> before, after; // before the upgrade, after it
        const char* held;                        // what Balcão, Banco and Outra hold of the row after the undo
        const char* credit;                      // the client's credit from the row
        std::string notice;
        const char* doubtful = ""; // the marked transfer the notice doubts: "amount na conta account"
        const char* foreign = "";  // the marked transfer is not the row's: "(amount) foi devolvido da conta X"
    } cases[] = {
        {"one go", [&](long row) { OldGo(row, balcao, "70"); }, [](long) {}, "0 0 0", "0", ""},
        {"two goes from two accounts",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 0 0", "0", ""},
        {"two goes, and a third after the upgrade",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [&](long row) { Pay(row, outra, "30"); }, "0 0 0", "0", ""},
        {"100 into the cash box, 40 of it moved to the credit, then 40 into the bank",
         [&](long row) {
             OldGo(row, balcao, "100");
             OldCredit(row, "40");
             OldGo(row, banco, "40");
         },
         [](long) {}, "40 0 0", "40", ""},
        {"overpaid: 30 into the cash box, 90 into the bank, and the 20 over moved to the credit at once",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "90");
             OldCredit(row, "20", true);
         },
         [](long) {}, "0 20 0", "20", ""},
        {"30 into the cash box, 50 into the bank, and 10 moved to the credit later",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "50");
             OldCredit(row, "10");
         },
         [](long) {}, "0 10 0", "10", ""},
        {"a record equal to its own transfer: 30 into the cash box, 100 into the bank, 30 moved to the credit",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "100");
             OldCredit(row, "30", true);
         },
         [](long) {}, "0 30 0", "30", ""},
        {"goes with cents, and a move with cents at once",
         [&](long row) {
             OldGo(row, balcao, "12.35");
             OldGo(row, banco, "88.4");
             OldCredit(row, "0.75", true);
         },
         [](long) {}, "0 0,75 0", "0,75", ""},
        {"part paid with the client's credit between two goes",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldUse(row, "20");
             OldGo(row, banco, "50");
         },
         [](long) {}, "0 0 0", "0", ""},
        {"part paid with the client's credit, then a move that takes that part first",
         [&](long row) {
             OldGo(row, balcao, "50");
             OldUse(row, "20");
             OldCredit(row, "30");
         },
         [](long) {}, "10 0 0", "10", ""},
        {"a settlement's transfer on the row's key, its settlement row gone",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "25", "NULL");
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 0 25", "0", ""},
        {"a transfer the accounting product wrote itself",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "25", "'Maria Silva: Recibo de prémio nº R1'", 0);
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 0 25", "0", ""},
        {"two goes, and 20 moved to the credit after the upgrade",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [&](long row) { ToCredit(row, "20"); }, "0 20 0", "20", ""},
        // The move lowers the upgrade's record whole; the undo places it off the newest go first.
        {"two goes, and 20 moved to the credit while the accounting catalog cannot be reached",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [&](long row) {
             Exec("DELETE FROM tbConfig WHERE variavel = 'FXiDatabase_db'");
             policies::modSegurosTivaneAccess::Tivane.Reset();
             ToCredit(row, "20");
             Exec("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('FXiDatabase_db', 354, '" + accounting +
                  "')");
             policies::modSegurosTivaneAccess::Tivane.Reset();
         },
         "0 20 0", "20", ""},
        // What the catalogs do not prove goes back by the rule of a single transfer, and is told.
        {"two goes, the first one's transfer no longer in the accounting catalog",
         [&](long row) {
             OldGo(row, balcao, "30");
             Accounting("DELETE FROM tbContas_Bancarias_Transferencias WHERE related_id = " + S(row));
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 -30 0", "0", notice("70,00", "Banco", "40,00 para a conta Banco")},
        {"a go left by a payment that was rolled back",
         [&](long row) {
             Transfer(row, balcao, "30");
             OldGo(row, banco, "70");
         },
         [](long) {}, "30 0 0", "0", notice("70,00", "Banco", "30,00 para a conta Balcão; 70,00 para a conta Banco")},
        {"a move before the last go, with two goes before it",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, outra, "30");
             OldCredit(row, "10");
             OldGo(row, banco, "50");
         },
         [](long) {}, "30 -50 30", "10",
         notice("100,00", "Banco", "30,00 para a conta Balcão; 30,00 para a conta Outra; 50,00 para a conta Banco")},
        // A go edited in the accounting product proves nothing, and may be the one a go its rolled-back
        // payment left in another account stands in for: doubt, never skipped.
        {"the bank's go edited since, beside a go of the same amount a rolled-back payment left",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "40");
             OldGo(row, banco, "40");
             marked[row] = Edit(row);
         },
         [](long) {}, "30 -30 40", "0", notice("70,00", "Banco", "30,00 para a conta Balcão; 40,00 para a conta Outra"),
         "40,00 na conta Banco"},
        {"the cash box's go edited since, beside a go of the same amount a rolled-back payment left",
         [&](long row) {
             OldGo(row, balcao, "30");
             marked[row] = Edit(row);
             Transfer(row, outra, "30");
             OldGo(row, banco, "40");
         },
         [](long) {}, "30 -30 30", "0", notice("70,00", "Banco", "30,00 para a conta Outra; 40,00 para a conta Banco"),
         "30,00 na conta Balcão"},
        {"the bank's go edited since, beside a rolled-back go, and 20 moved to the credit after the upgrade",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "40");
             OldGo(row, banco, "40");
             marked[row] = Edit(row);
         },
         [&](long row) { ToCredit(row, "20"); }, "30 -10 40", "20",
         notice("50,00", "Banco", "30,00 para a conta Balcão; 40,00 para a conta Outra"), "40,00 na conta Banco"},
        // The record's own transfer, taken over by the accounting product, is not the row's: the goes
        // that add up without it prove nothing, and the money goes back from the default account.
        {"the last go's transfer taken over by the accounting product, beside a rolled-back go of its amount",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "40");
             OldGo(row, banco, "40");
             marked[row] = Edit(row, "system = 0");
         },
         [](long) {}, "30 40 40", "0",
         notice("70,00", "Caixa", "30,00 para a conta Balcão; 40,00 para a conta Outra"), "",
         "(70,00) foi devolvido da conta Caixa"},
        // Another kind of document with the row's number: its go and its undo are its own.
        {"an insurer's settlement with the row's number, paid and undone between two goes",
         [&](long row) {
             OldGo(row, balcao, "30");
             Settlement(row);
             Transfer(row, outra, "25", "'Atlântida Seguros: Liquidação nº " + S(row) + "'");
             Back(row, outra, "25", "'Atlântida Seguros: Liquidação nº " + S(row) + " (Doc: (Anulação))'", Tick());
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 0 0", "0", ""},
        // The settlement's row gone, its go and its undo through the link are described by no label but
        // the undo's ending, which the catalog keeps without its leading space.
        {"an insurer's settlement with the row's number, its row gone, paid and undone between two goes",
         [&](long row) {
             OldGo(row, balcao, "30");
             Transfer(row, outra, "25", "NULL");
             Back(row, outra, "25", "'(Doc: (Anulação))'", Tick());
             OldGo(row, banco, "40");
         },
         [](long) {}, "0 0 0", "0", ""},
        // The catalog put back from a copy: the record's transfer number is now a settlement's, which
        // lends the old rule no account.
        {"two goes, the last one's number then given to an insurer's settlement of the row's number",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [&](long row) {
             const long trf = core::CLng(Variant(OldText("SELECT trf_id FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                                         "WHERE p_pagamento_id = " + S(row))));
             marked[row] = trf;
             Settlement(row);
             dbschema::FixtureWrites fixture;
             Accounting("DELETE FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf));
             Accounting("SET IDENTITY_INSERT tbContas_Bancarias_Transferencias ON");
             Accounting("INSERT INTO tbContas_Bancarias_Transferencias (trf_id, data, data_debito, origem_id, "
                        "destino_id, valor, obs, data_destino, data_debito_destino, system, related_id, "
                        "modo_pagamento_id, doc_no) VALUES (" + S(trf) + ", GETDATE(), GETDATE(), " + S(ombrix) +
                        ", " + S(outra) + ", 25, 'Atlântida Seguros: Liquidação nº " + S(row) +
                        "', GETDATE(), NULL, 1, " + S(row) + ", 0, NULL)");
             Accounting("SET IDENTITY_INSERT tbContas_Bancarias_Transferencias OFF");
         },
         "30 0 25", "0", notice("70,00", "Caixa", "30,00 para a conta Balcão"), "",
         "(70,00) foi devolvido da conta Caixa"},
        {"a record one cent short of its goes",
         [&](long row) {
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
             Exec("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 69.99 WHERE p_pagamento_id = " + S(row));
         },
         [](long) {}, "30 -29,99 0", "0",
         notice("69,99", "Banco", "30,00 para a conta Balcão; 40,00 para a conta Banco")},
        // What moved to the credit before the row's last undo stays the client's; the goes since are
        // the record.
        {"20 of a go moved to the credit and the rest undone, then paid again in two goes",
         [&](long row) {
             OldGo(row, balcao, "50");
             OldCredit(row, "20");
             OldUndo(row, balcao, "30");
             OldGo(row, balcao, "30");
             OldGo(row, banco, "40");
         },
         [](long) {}, "20 0 0", "20", ""},
    };
    std::vector<long> rows;
    for (const auto& c : cases) {
        rows.push_back(Instalment());
        c.before(rows.back());
    }
    const long unread = Instalment();
    OldGo(unread, balcao, "30");
    OldGo(unread, banco, "40");
    ASSERT_GT(dbschema::ApplyMigrations(old), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const long row = rows[i];
        c.after(row);
        auto w = ShowOld(row);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        std::string told = c.notice;
        if (*c.doubtful)
            told += " Transferências do Tivane com o número deste pagamento que não foi possível confirmar: nº " +
                    S(marked[row]) + ", " + c.doubtful + ".";
        if (!told.empty()) prompts.AnswerMsgBox(ui::vbOK, told);
        tk::Click(w->Command4);
        EXPECT_FALSE(w->IsLoaded()) << c.what;
        EXPECT_EQ(prompts.Pending(), 0u) << c.what << ": the notice shown exactly where the old rule returned money";
        if (*c.foreign) {
            EXPECT_NE(prompts.Shown().back().text.find("Recibo de prémio nº R1: a transferência nº " + S(marked[row]) +
                                                       " indicada para este pagamento não é, no Tivane, uma "
                                                       "transferência deste documento: o valor " + c.foreign +
                                                       "; confirme no Tivane."),
                      std::string::npos)
                << c.what << ": " << prompts.Shown().back().text;
        }
        EXPECT_EQ(OldText("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row)),
                  "0")
            << c.what;
        EXPECT_EQ(Held(row), c.held) << c.what << ": each go undone to its own account";
        EXPECT_EQ(OldText("SELECT ISNULL(SUM(credito), 0) - ISNULL(SUM(debito), 0) FROM tbClientes_Creditos_Caixa "
                          "WHERE p_pagamento_id = " + S(row)),
                  c.credit)
            << c.what << ": what the client is owed";
        if (w->IsLoaded()) ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());

    // The accounting catalog cannot be read at the undo: refused with the link's message, and nothing
    // written in either catalog.
    const std::string kept = "SELECT trf_id, valor, anulado FROM tbTransferencias_Documentos WHERE related_id = " +
                             S(unread) + " ORDER BY transferencia_id";
    const auto records = [&] {
        std::string out;
        db::Recordset rs(old, kept);
        for (; !rs.EOF(); rs.MoveNext())
            out += core::CStr(rs["trf_id"].Value()) + ":" + core::CStr(rs["valor"].Value()) + ":" +
                   core::CStr(rs["anulado"].Value()) + " ";
        return out;
    };
    const std::string before = records();
    auto w = ShowOld(unread);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel registar o movimento de conta no Tivane." + core::vbCrLf +
                                       core::vbCrLf + "Informe por favor o Administrador do Sistema.");
    refuse = "FROM tbContas_Bancarias_Transferencias WHERE related_id";
    tk::Click(w->Command4);
    refuse.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(OldText("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(unread)),
              "70");
    EXPECT_EQ(Held(unread), "30 40 0");
    EXPECT_EQ(records(), before);
    EXPECT_EQ(OldText("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
}

// The accounting catalog put back from a copy taken before some payments: the payments after it get
// those payments' transfer numbers again. Cash boxes Balcão, Banco and Outra, and the accounting
// product's default account Caixa.
class Restored : public Payments
{
protected:
    long balcao = 0, banco = 0, outra = 0, caixa = 0;
    const std::string columns = "trf_id, data, data_debito, origem_id, destino_id, valor, obs, data_destino, "
                                "data_debito_destino, system, related_id, modo_pagamento_id, doc_no, pendente, "
                                "anula_trf_id";

    void SetUp() override
    {
        Payments::SetUp();
        balcao = CashBox("Balcão");
        banco = CashBox("Banco");
        outra = CashBox("Outra");
        caixa = core::CLng(Accounting("SELECT conta_id FROM tbContas_Bancarias WHERE predef <> 0")["conta_id"].Value());
    }
    static db::Recordset Accounting(const std::string& sql)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        EXPECT_FALSE(tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword)
                         .empty());
        return tivane::Tivane.cnTivane.Execute(sql);
    }
    static long Newest()
    {
        return core::CLng(Accounting("SELECT MAX(trf_id) AS n FROM tbContas_Bancarias_Transferencias")["n"].ValueOr(0L));
    }
    // What the account has received less what it has paid.
    static core::Currency Held(long conta)
    {
        return core::CCur(Accounting("SELECT ISNULL(SUM(CASE WHEN destino_id = " + S(conta) +
                                     " THEN valor ELSE -valor END), 0) AS saldo FROM tbContas_Bancarias_Transferencias "
                                     "WHERE destino_id = " + S(conta) + " OR origem_id = " + S(conta))["saldo"]
                              .Value());
    }
    // What Balcão, Banco, Outra and Caixa gained since `before`, as "Balcão Banco Outra Caixa".
    std::string Moved(const std::vector<core::Currency>& before)
    {
        std::string out;
        const long accounts[] = {balcao, banco, outra, caixa};
        for (std::size_t i = 0; i < std::size(accounts); ++i)
            out += (i ? " " : "") + core::CStr(Variant(Held(accounts[i]) - before[i]));
        return out;
    }
    std::vector<core::Currency> Holdings() { return {Held(balcao), Held(banco), Held(outra), Held(caixa)}; }
    // The copy: every transfer as it stands.
    std::vector<std::string> Copy()
    {
        std::vector<std::string> rows;
        for (db::Recordset rs = Accounting("SELECT " + columns + " FROM tbContas_Bancarias_Transferencias ORDER BY "
                                           "trf_id");
             !rs.EOF(); rs.MoveNext()) {
            std::string values;
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                const int kind = i == 1 || i == 2 || i == 7 || i == 8 ? 1 : i == 6 || i == 12 || i == 13 ? 3 : 2;
                values += (i ? ", " : "") + (v.IsNull() ? std::string("NULL") : modData::FormatSQLValue(v, kind));
            }
            rows.push_back(values);
        }
        return rows;
    }
    void PutBack(const std::vector<std::string>& rows)
    {
        dbschema::FixtureWrites fixture;
        Accounting("TRUNCATE TABLE tbContas_Bancarias_Transferencias");
        Accounting("SET IDENTITY_INSERT tbContas_Bancarias_Transferencias ON");
        for (const std::string& values : rows)
            Accounting("INSERT INTO tbContas_Bancarias_Transferencias (" + columns + ") VALUES (" + values + ")");
        Accounting("SET IDENTITY_INSERT tbContas_Bancarias_Transferencias OFF");
    }
    // A transfer from the brokerage's account into the account, with the row's number, as whatever
    // wrote it after the copy was put back left it: its own key, or none.
    long Into(long conta, const std::string& valor, long related, const std::string& obs, const std::string& key)
    {
        const long ombrix =
            core::CLng(Accounting("SELECT conta_id FROM tbContas_Bancarias WHERE descrit = 'Ombrix'")["conta_id"].Value());
        return core::CLng(
            Accounting("INSERT INTO tbContas_Bancarias_Transferencias (data, data_debito, origem_id, destino_id, valor, "
                       "obs, data_destino, data_debito_destino, system, related_id, modo_pagamento_id, doc_no, "
                       "pendente) VALUES (GETDATE(), GETDATE(), " + S(ombrix) + ", " + S(conta) + ", " + valor + ", " +
                       obs + ", GETDATE(), NULL, 1, " + S(related) + ", 0, NULL, " + key +
                       ")\nSELECT @@Identity AS last")["last"]
                .Value());
    }
    // An insurer's settlement whose key is the number.
    void Settlement(long number)
    {
        dbschema::FixtureWrites fixture;
        component.Execute("SET IDENTITY_INSERT tbSeguradoras_P_Contas ON");
        component.Execute("INSERT INTO tbSeguradoras_P_Contas (p_contas_id, valor) VALUES (" + S(number) + ", -25)");
        component.Execute("SET IDENTITY_INSERT tbSeguradoras_P_Contas OFF");
    }
    // A go through the payment window into the account.
    void Pay(long row, long id, long conta, const char* amount)
    {
        auto w = Show(row, id);
        prompts.AnswerInputBox(amount);
        tk::Click(w->Command3);
        for (int i = 0; i < w->FXCaixa_ID.ListCount(); ++i)
            if (w->FXCaixa_ID.ItemData(i) == conta) tk::ChooseItem(w->FXCaixa_ID, i);
        ASSERT_EQ(w->FXCaixa_ID.ItemData(w->FXCaixa_ID.ListIndex()), conta);
        tk::Click(w->Command1);
        ASSERT_FALSE(w->IsLoaded());
    }
    // What the user is told of a transfer a go names that gave no account: the document, the
    // transfer, why, and the account the money went back from.
    static std::string Told(const std::string& document, long trf, const std::string& why, const char* valor,
                            const char* conta = "Caixa")
    {
        return document + ": a transferência nº " + S(trf) + why + ": o valor (" + valor + ") foi devolvido da conta " +
               conta + "; confirme no Tivane.";
    }
    static constexpr const char* OtherDocument =
        " indicada para este pagamento não é, no Tivane, uma transferência deste documento";
    static constexpr const char* OtherPayment =
        " indicada para este pagamento é, no Tivane, a transferência de outro pagamento";
    static constexpr const char* Deleted = " indicada para este pagamento já não existe no Tivane (foi apagada)";
    static constexpr const char* Doubtful = " é indicada por mais de um pagamento deste documento registado antes da "
                                            "actualização, e não é possível saber de qual deles é";
};

// The earlier payment's undo never takes money from the later payment's account: it returns it from
// the default account and says so, naming the receipt and the transfer, after a desktop's start and
// in a desktop that ran on.
TEST_F(Restored, AnUndoAfterTheAccountingCatalogWasPutBackNeverTakesFromTheAccountOfAPaymentSince)
{
    namespace tivane = policies::modSegurosTivaneAccess;
    for (const bool running : {false, true}) {
        const std::string what = running ? "a desktop that ran on" : "a desktop started after the copy was put back";
        const long idA = Receipt("1", ", p_directo", ", 0"), a = Row(idA, "100", "0", ", modo_pag_id", ", " + S(cheque));
        const long idB = Receipt("1", ", p_directo", ", 0"), b = Row(idB, "200", "0", ", modo_pag_id", ", " + S(cheque));
        const std::vector<std::string> before = Copy();
        Pay(a, idA, balcao, "30");
        const long trf = Newest();
        PutBack(before);
        if (!running) tivane::Tivane.Reset();
        Pay(b, idB, banco, "103,40");
        ASSERT_EQ(Newest(), trf) << what << ": the later payment took the earlier one's number";
        const std::vector<core::Currency> held = Holdings();
        auto w = Show(a, idA);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        prompts.AnswerMsgBox(ui::vbOK, Told("Recibo de prémio nº R'1", trf, OtherDocument, "30,00"));
        tk::Click(w->Command4);
        EXPECT_FALSE(w->IsLoaded()) << what;
        EXPECT_EQ(prompts.Pending(), 0u) << what << ": the account used is told";
        EXPECT_EQ(RowColumn(a, "pago"), "0") << what;
        EXPECT_EQ(Moved(held), "0 0 0 -30") << what << ": the later payment's account keeps its money";
        if (w->IsLoaded()) ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// A transfer is a go's by the key its payment kept with the go, and only then; a go written before the
// keys were kept, by what the transfer holds and the row's other goes. Each undo through the payment
// window gives back from the account the go's own transfer names, or from the default account with
// the notice.
TEST_F(Restored, AnUndoGivesBackOnlyThroughTheGosOwnTransferAndTellsWhyOfEveryOther)
{
    const struct
    {
        const char* what;
        std::function<long(long, long)> make; // the goes of the row, the receipt; the transfer told of
        std::vector<std::pair<const char*, const char*>> told; // why, amount; newest go first
        const char* moved; // what Balcão, Banco, Outra and Caixa gained at the undo
    } cases[] = {
        {"the row's second go given the number the first go's record names",
         [&](long row, long id) {
             const auto before = Copy();
             Pay(row, id, balcao, "30");
             const long trf = Newest();
             PutBack(before);
             Pay(row, id, banco, "73,40");
             EXPECT_EQ(Newest(), trf);
             return trf;
         },
         {{OtherPayment, "30,00"}}, "0 -73,4 0 -30"},
        {"the same, both goes written before the keys were kept",
         [&](long row, long id) {
             const auto before = Copy();
             Pay(row, id, balcao, "30");
             const long trf = Newest();
             PutBack(before);
             Pay(row, id, banco, "73,40");
             component.Execute("UPDATE tbTransferencias_Documentos SET pendente = NULL WHERE related_id = " + S(row));
             return trf;
         },
         {{Doubtful, "73,40"}, {Doubtful, "30,00"}}, "0 0 0 -103,4"},
        {"the same, the first go written before the keys were kept",
         [&](long row, long id) {
             const auto before = Copy();
             Pay(row, id, balcao, "30");
             const long trf = Newest();
             PutBack(before);
             Pay(row, id, banco, "73,40");
             component.Execute("UPDATE tbTransferencias_Documentos SET pendente = NULL WHERE related_id = " + S(row) +
                               " AND valor = 30");
             return trf;
         },
         {{OtherPayment, "30,00"}}, "0 -73,4 0 -30"},
        {"an insurer's settlement whose own number is the row's given the go's number",
         [&](long row, long id) {
             const auto before = Copy();
             Pay(row, id, banco, "40");
             const long trf = Newest();
             PutBack(before);
             Settlement(row);
             EXPECT_EQ(Into(outra, "25", row, "'Atlântida Seguros: Liquidação nº " + S(row) + "'", "NULL"), trf);
             return trf;
         },
         {{OtherDocument, "40,00"}}, "0 0 0 -40"},
        {"a transfer with the row's own label, written for another payment, given the go's number",
         [&](long row, long id) {
             const auto before = Copy();
             Pay(row, id, banco, "40");
             const long trf = Newest();
             PutBack(before);
             EXPECT_EQ(Into(outra, "40", row, "'Maria Silva: Recibo de prémio nº R' + CHAR(39) + '1'", "'outra'"), trf);
             return trf;
         },
         {{OtherPayment, "40,00"}}, "0 0 0 -40"},
        {"the go's transfer deleted in the accounting catalog",
         [&](long row, long id) {
             Pay(row, id, banco, "40");
             const long trf = Newest();
             Accounting("DELETE FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf));
             return trf;
         },
         {{Deleted, "40,00"}}, "0 0 0 -40"},
    };
    for (const auto& c : cases) {
        const long id = Receipt("1", ", p_directo", ", 0"), row = Row(id, "200", "0", ", modo_pag_id", ", " + S(cheque));
        const long trf = c.make(row, id);
        const std::vector<core::Currency> held = Holdings();
        auto w = Show(row, id);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        std::string told;
        for (const auto& [why, valor] : c.told)
            told += (told.empty() ? "" : "\n\r\n\r") + Told("Recibo de prémio nº R'1", trf, why, valor);
        prompts.AnswerMsgBox(ui::vbOK, told);
        tk::Click(w->Command4);
        EXPECT_FALSE(w->IsLoaded()) << c.what;
        EXPECT_EQ(prompts.Pending(), 0u) << c.what << ": " << (prompts.Shown().empty() ? "" : prompts.Shown().back().text);
        EXPECT_EQ(RowColumn(row, "pago"), "0") << c.what;
        EXPECT_EQ(Moved(held), c.moved) << c.what;
        if (w->IsLoaded()) ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// Every window that pays or undoes shows what the link asks the user to check of a kept unit. After
// the accounting catalog was put back, another receipt's payout from Outra holds the transfer's
// number: each door's undo gives the money back from the default account, says so, and the
// collection window never shows the other payout's account as this receipt's.
TEST_F(Restored, EveryDoorThatUndoesShowsWhichAccountGaveTheMoneyBack)
{
    namespace tivane = policies::modSegurosTivaneAccess;
    const auto choose = [](ui::ComboBox& list, const std::function<bool(int)>& which) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (which(i)) return tk::ChooseItem(list, i);
        ADD_FAILURE() << "no such entry";
    };
    // "Pagamento Efectuado:" ticked on a refund, paid out from the account.
    const auto tick = [&](long id, long conta) {
        auto w = Open(id);
        w->FXEData_Pagamento.SetText("02-06-2026");
        choose(w->FXEModo_Pagamento, [&](int i) { return w->FXEModo_Pagamento.List(i) == "Cheque"; });
        w->FXEDocumento.SetText("CH 4411");
        choose(w->FXCaixa_ID, [&](int i) { return w->FXCaixa_ID.ItemData(i) == conta; });
        tk::Click(w->FXEPag_Efectuado);
        EXPECT_EQ(w->FXEPag_Efectuado.Value(), ui::vbChecked);
        CloseForHost(*w);
    };
    std::string told; // the notice of the door's undo
    const auto undoInPaymentWindow = [&](policies::frmDetalhes& w) {
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular");
        prompts.AnswerMsgBox(ui::vbOK, told);
        tk::Click(w.Command4);
        EXPECT_FALSE(w.IsLoaded());
    };
    const struct
    {
        const char* what;
        const char* tipo; // the receipt's kind
        std::function<void(long, long)> pay, undo; // on the receipt and its instalment row
        const char* document;
    } doors[] = {
        {"the payment window", "1", [&](long id, long row) { Pay(row, id, banco, "40"); },
         [&](long id, long row) { undoInPaymentWindow(*Show(row, id)); }, "Recibo de prémio nº R'1"},
        {"the payment window opened from the collection plan", "1", [&](long id, long row) { Pay(row, id, banco, "40"); },
         [&](long id, long row) {
             auto plan = Open(id);
             prompts.ChoosePopup("mnMenu", "mnAbrir");
             tk::ClickItem(plan->ListView1, plan->ListView1.ListItems()("#" + S(row)), ui::vbRightButton);
             tk::ProcessEvents(5);
             auto* payment = dynamic_cast<policies::frmDetalhes*>(ui::Screen.ActiveForm());
             ASSERT_TRUE(payment);
             undoInPaymentWindow(*payment);
             tk::ProcessEvents(5);
             CloseForHost(*plan);
         },
         "Recibo de prémio nº R'1"},
        {"the payment window opened through the Pagamentos class", "1",
         [&](long id, long row) { Pay(row, id, banco, "40"); },
         [&](long, long row) {
             // The class opens a payment of a term the user may open.
             component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                               S(term));
             component.GrantContract(term);
             policies::testing::ComponentClasses classes;
             policies::testing::HostWindow hostWindow;
             hostWindow.Show();
             Variant caller{std::make_shared<policies::testing::FakeHost>(hostWindow)};
             Variant pagamentos(com::CreateObject("Rarireze_Lumn.Pagamentos"));
             Variant list = policies::testing::HostList(component.database.Connection(),
                                                        "SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos");
             bool shown = false;
             hostWindow.After(30, [&] {
                 const auto w = pagamentos.ObjectAs<policies::Pagamentos>()->PaymentWindow();
                 shown = w && w->Visible();
                 if (shown) undoInPaymentWindow(*w);
                 if (w && w->IsLoaded()) tk::CloseWindow(*w);
             });
             Variant key = row;
             com::CallByName(pagamentos, "Registo", com::vbMethod, list, key, "", "", caller);
             EXPECT_TRUE(shown);
             ui::Unload(hostWindow);
         },
         "Recibo de prémio nº R'1"},
        {"the collection window's payment tick", "3", [&](long id, long) { tick(id, banco); },
         [&](long id, long) {
             auto w = Open(id);
             ASSERT_EQ(w->FXEPag_Efectuado.Value(), ui::vbChecked);
             EXPECT_NE(w->FXCaixa_ID.Text(), "Outra") << "the other payout's account shown as this receipt's";
             prompts.AnswerMsgBox(ui::vbOK, told);
             tk::Click(w->FXEPag_Efectuado);
             EXPECT_EQ(w->FXEPag_Efectuado.Value(), ui::vbUnchecked);
             CloseForHost(*w);
         },
         "Estorno nº R'1"},
    };
    for (const auto& d : doors) {
        const long id = Receipt(d.tipo, ", p_directo, pp_valor", ", 0, 0");
        const long row = Row(id, "200", "0", ", modo_pag_id", ", " + S(cheque));
        const auto before = Copy();
        const core::Currency banked = Held(banco);
        d.pay(id, row);
        // What the payment moved through the bank: in for an instalment, out for a refund.
        const core::Currency paid = Held(banco) - banked;
        const std::string valor =
            core::Format(Variant(paid < core::Currency() ? core::Currency() - paid : paid), "#,##0.00");
        const long trf = Newest();
        PutBack(before);
        tivane::Tivane.Reset();
        tick(Receipt("3", ", p_directo, pp_valor", ", 0, 0"), outra);
        ASSERT_EQ(Newest(), trf) << d.what << ": the other payout took the number";
        const std::vector<core::Currency> held = Holdings();
        told = Told(d.document, trf, OtherDocument, valor.c_str());
        d.undo(id, row);
        EXPECT_EQ(prompts.Pending(), 0u) << d.what << ": the notice shown";
        EXPECT_EQ(Moved(held), "0 0 0 " + core::CStr(Variant(core::Currency() - paid)))
            << d.what << ": the undo moved the default account alone, the other way";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Payments, AReceiptLeftWithoutRowsHasItsPlanCleared)
{
    // The cancelled row stays the receipt's, so its plan is kept; a receipt is left with no row only
    // when another user moved the row to another receipt between the question and the writes.
    const struct
    {
        const char* what;
        bool secondRow, moved;
        std::string refuse;
        const char* plan; // pp_valor pp_prestacao_min pp_data_inicio pp_modo_pag p_pagamentos afterwards
        bool cancelled;
    } cases[] = {
        {"two rows", true, false, "", "30 10 2026-03-01 C 1", true},
        {"the only row", false, false, "", "30 10 2026-03-01 C 1", true},
        {"the row moved off the receipt", false, true, "", "0 0 Null Null 0", true},
        {"the plan's clear refused", false, true, "UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0",
         "30 10 2026-03-01 C 1", false},
    };
    for (const auto& c : cases) {
        const long id = Receipt("1", ", p_directo, pp_valor, pp_prestacao_min, pp_data_inicio, pp_modo_pag, p_pagamentos",
                                ", 0, 30, 10, '2026-03-01', " + S(cheque) + ", 1");
        const long other = Receipt("1", ", p_directo", ", 0");
        const long row = Row(id, "10", "10", ", data_pag", ", GETDATE()");
        if (c.secondRow) Row(id, "20", "0");
        if (c.moved)
            meanwhile = {"SELECT tbClientes_Rarireze_Recibos_Pagamentos.pago FROM", [this, row, other] {
                             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET recibo_id = " +
                                               S(other) + " WHERE p_pagamento_id = " + S(row));
                         }};
        refuse = c.refuse;
        auto w = Show(row, id);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
        tk::Click(w->Command4);
        refuse.clear();
        meanwhile = {};
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(w->IsLoaded(), !c.cancelled) << c.what;
        EXPECT_EQ(RowColumn(row, "pago"), c.cancelled ? "0" : "10") << c.what;
        EXPECT_EQ(Legs(id).size(), c.cancelled ? 2u : 0u) << c.what;
        std::string plan = Column(id, "pp_valor") + " " + Column(id, "pp_prestacao_min") + " ";
        const Variant start = component.Scalar("SELECT pp_data_inicio FROM tbClientes_Rarireze_Recibos WHERE "
                                               "recibo_id = " + S(id));
        plan += (start.IsNull() ? std::string("Null") : core::Format(start, "yyyy-mm-dd")) + " ";
        const std::string mode = Column(id, "pp_modo_pag");
        plan += (mode == S(cheque) ? std::string("C") : mode) + " " + Column(id, "p_pagamentos");
        EXPECT_EQ(plan, c.plan) << c.what;
        EXPECT_FALSE(policies::modCode::InTransaction()) << c.what;
        if (w->IsLoaded()) ui::Unload(*w);
    }
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

// The insurer option: its refusals, the switch with its movement, and "Pagamento efectuado:".
class Insurer : public Brokerage
{
protected:
    void GrantClosedPeriods()
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0024', '', '" +
                          std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        policies::Data.namedRights.clear();
    }
    void TearDown() override
    {
        Brokerage::TearDown();
        policies::Data.namedRights.clear();
    }
    std::string Today() { return core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"); }
};

TEST_F(Insurer, TheRefusalsInTheirOrder)
{
    const std::string paid = "porque este cliente já efectou pagamentos à mediadora. Remova primeiro esses pagamentos.";
    const std::string advance = "porque é um recibo antecipado.";
    const struct
    {
        const char* what;
        const char* tipo;
        const char* columns;
        const char* values;
        bool paidRow;
        bool whileLoading; // the refusal comes as the window loads the receipt
        std::string message;
    } cases[] = {
        {"a paid instalment", "1", ", p_directo", ", 0", true, false, paid},
        {"paid and advance", "2", ", p_directo", ", 0", true, false, paid},
        {"settled", "1", ", p_directo, pcontas", ", 0, 1", false, false,
         "Não é possível alterar o local de cobrança deste recibo, porque o recibo já está liquidado."},
        {"advance", "2", ", p_directo", ", 0", false, false, advance},
        {"advance with the insurer", "2", ", p_directo", ", 1", false, true, advance},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, c.columns, c.values);
        if (c.paidRow) Row(id, "40.005", "10");
        if (c.whileLoading) prompts.AnswerMsgBox(ui::vbOK, c.message);
        auto w = Open(id);
        if (!c.whileLoading) {
            prompts.AnswerMsgBox(ui::vbOK, c.message);
            tk::Click(w->Option1);
        }
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().title, "Cobrança de Recibos") << c.what;
        EXPECT_TRUE(w->Option2.Value()) << c.what;
        EXPECT_FALSE(w->Option1.Value()) << c.what;
        EXPECT_EQ(Column(id, "p_directo"), "0") << c.what;
        EXPECT_TRUE(Legs(id).empty()) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), c.paidRow ? 1 : 0)
            << c.what;
        CloseForHost(*w);
        EXPECT_EQ(Column(id, "p_directo"), "0") << c.what;
    }
    // A settled receipt already with the insurer loads on the insurer option.
    const long settled = Receipt("1", ", p_directo, pcontas", ", 1, 1");
    auto w = Open(settled);
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_EQ(prompts.Shown().size(), 5u) << "no message while loading";
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

// An advance receipt stored with the insurer, paid on a date of a closed period: the insurer option
// refuses the advance and the brokerage option the closed date; each speaks once and nothing is written.
TEST_F(Insurer, TwoRefusalsPutTheirOptionsBackOnceEach)
{
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2025-12-31', 0)");
    const long id = Receipt("2", ", p_directo, p_directo_efectuado, p_directo_data", ", 1, 1, '2025-12-30'");
    prompts.AnswerMsgBox(ui::vbOK, "porque é um recibo antecipado.");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado.");
    auto w = Open(id);
    tk::ProcessEvents(20);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().size(), 2u) << "one message each, no alternation";
    EXPECT_EQ(Column(id, "p_directo"), "1");
    EXPECT_EQ(Column(id, "p_directo_data"), "30-12-2025");
    EXPECT_TRUE(w->Option1.Value()) << "the stored route";
    EXPECT_TRUE(Legs(id).empty());
    // Closing on the insurer option: the stored date lies in the closed period.
    prompts.AnswerMsgBox(ui::vbOK, "Este registo foi bloqueado porque a data de pagamento é inferior");
    CloseForHost(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(id, "p_directo"), "1");
    EXPECT_TRUE(Legs(id).empty());
}

TEST_F(Insurer, TheSwitchPostsTheMovementOfItsKind)
{
    const std::string c = S(client), s = S(insurer);
    const std::string shortText = " Recibo nº R'1", longText = " Recibo nº R'1, Apólice nº AP-9";
    const std::string refund = "Não foi possível registar o recebimento do cliente através da companhia porque o "
                               "recibo já foi pago ao cliente pela mediadora.",
                      claim = "Não foi possível registar a cobrança através da companhia de seguros porque o recibo "
                              "já foi pago ao cliente pela mediadora.";
    const struct
    {
        const char* tipo;
        const char* premio;
        const char* ppValor;
        std::vector<std::string> legs;
        const char* directo; // afterwards
        std::string refusal;
    } cases[] = {
        {"1", "100", "0", {c + " 17 0 100" + shortText, s + " 17 100 0" + shortText}, "1", ""},
        {"9", "40.005", "NULL", {c + " 78 0 40,005" + shortText, s + " 78 40,005 0" + shortText}, "1", ""},
        {"4", "40.005", "NULL", {}, "1", ""},
        {"6", "40.005", "NULL", {}, "1", ""},
        {"10", "40.005", "NULL", {}, "1", ""},
        {"3", "40.005", "0", {c + " 19 40,005 0" + longText, s + " 19 0 40,005" + longText}, "1", ""},
        {"7", "40.005", "0", {c + " 19 40,005 0" + longText, s + " 19 0 40,005" + longText}, "1", ""},
        {"5", "1234.56", "0", {c + " 26 1234,56 0" + longText, s + " 26 0 1234,56" + longText}, "1", ""},
        {"8", "40.005", "0", {c + " 26 40,005 0" + longText, s + " 26 0 40,005" + longText}, "1", ""},
        {"3", "40.005", "1", {}, "0", refund},
        {"5", "40.005", "NULL", {}, "0", claim},
    };
    for (const auto& k : cases) {
        const long id = Receipt(k.tipo, ", p_directo", ", 0");
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = " + std::string(k.premio) +
                          ", pp_valor = " + k.ppValor + " WHERE recibo_id = " + S(id));
        auto w = Open(id);
        if (!k.refusal.empty()) prompts.AnswerMsgBox(ui::vbOK, k.refusal);
        tk::Click(w->Option1);
        EXPECT_EQ(prompts.Pending(), 0u) << k.tipo;
        EXPECT_EQ(Column(id, "p_directo"), k.directo) << k.tipo;
        EXPECT_EQ(Legs(id), k.legs) << k.tipo;
        EXPECT_FALSE(policies::modCode::InTransaction()) << k.tipo;
        if (!k.refusal.empty()) {
            EXPECT_EQ(prompts.Shown().back().title, "Recibos de Estorno");
            EXPECT_TRUE(prompts.Shown().back().text.ends_with(
                "\n\r\n\rSolução: o pagamento efectuado tem de ser anulado antes de registar o recebimento directo "
                "através da companhia."));
            EXPECT_TRUE(w->Option2.Value()) << k.tipo;
        } else {
            EXPECT_TRUE(w->Option1.Value()) << k.tipo;
            EXPECT_TRUE(w->FXEntrada.Locked()) << k.tipo;
            EXPECT_FALSE(w->FXData_Inicio.Enabled()) << k.tipo;
            EXPECT_TRUE(w->FXP_Directo_Efectuado.Enabled()) << k.tipo;
        }
        CloseForHost(*w);
    }
    // Stored with the insurer already (1 or null): the stored state is shown, nothing posted again.
    for (const char* directo : {"1", "NULL"}) {
        const long id = Receipt("1", ", p_directo", std::string(", ") + directo);
        auto w = Open(id);
        EXPECT_TRUE(w->Option1.Value()) << directo;
        EXPECT_TRUE(Legs(id).empty()) << directo;
        EXPECT_EQ(Column(id, "p_directo"), directo == std::string("1") ? "1" : "Null") << directo;
        CloseForHost(*w);
    }
    // The receipt gone from the view since the window opened: nothing shown or written, fields locked.
    const long gone = Receipt("1", ", p_directo", ", 0");
    auto w = Open(gone);
    component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(gone));
    tk::Click(w->Option1);
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_TRUE(w->FXEntrada.Locked());
    EXPECT_TRUE(Legs(gone).empty());
    ui::Unload(*w);
    dbschema::ExpectBalancedBooks(component.database.Connection());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Insurer, AFailedSwitchLeavesTheReceiptWithTheBrokerage)
{
    // The UPDATE, the client's leg, the insurer's leg.
    const std::vector<std::string> cases{"SET p_directo = 1 WHERE", "VALUES ( " + S(client) + ",",
                                         "VALUES ( " + S(insurer) + ","};
    for (const auto& fragment : cases) {
        const long id = Receipt("1", ", p_directo", ", 0");
        auto w = Open(id);
        refuse = fragment;
        tk::Click(w->Option1);
        refuse.clear();
        EXPECT_TRUE(w->Option2.Value()) << fragment;
        EXPECT_EQ(Column(id, "p_directo"), "0") << fragment;
        EXPECT_TRUE(Legs(id).empty()) << fragment;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0) << fragment;
        EXPECT_FALSE(policies::modCode::InTransaction()) << fragment;
        CloseForHost(*w);
        EXPECT_EQ(Column(id, "p_directo"), "0") << fragment << ": closing stores nothing of the insurer";
    }
    // Inside a caller's transaction the switch joins it and commits nothing of its own.
    const long id = Receipt("1", ", p_directo", ", 0");
    auto w = Open(id);
    {
        // A caller that writes the receipt holds its money lock from the start of its unit.
        db::Transaction caller(policies::Data.SqlServer(), db::Transaction::Begin, "test");
        policies::HoldUntilEnd(policies::Data.SqlServer(), policies::ReceiptMoneyLock(id));
        tk::Click(w->Option1);
        EXPECT_TRUE(policies::modCode::InTransaction()) << "still the caller's";
        caller.Rollback();
    }
    EXPECT_EQ(Column(id, "p_directo"), "0");
    EXPECT_TRUE(Legs(id).empty());
    // The window still shows the insurer: its closing finds the receipt with the brokerage and
    // stores nothing.
    prompts.AnswerMsgBox(ui::vbOK, policies::ChangedMeanwhileText);
    ui::Unload(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(id, "p_directo"), "0");
}

// Closings that cannot be read (the connection lost) refuse as a closed period does, but say why:
// clearing the insurer's mark, moving the receipt back to the brokerage, and closing on the insurer.
TEST_F(Insurer, ClosingsThatCannotBeReadRefuseSayingTheConnectionFailed)
{
    const auto unanswered = [&](const char* what) {
        EXPECT_EQ(prompts.Pending(), 0u) << what;
        ASSERT_FALSE(prompts.Shown().empty()) << what;
        EXPECT_EQ(prompts.Shown().back().text, policies::modFechos::UnansweredText) << what;
        EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança") << what;
    };
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2020-12-31', 0)");
    const long id = Receipt("1", ", p_directo, p_directo_efectuado, p_directo_data, p_directo_num",
                            ", 1, 1, '2025-06-01', 'D-1'");
    auto w = Open(id);
    refuse = "FROM tbFechos";

    prompts.AnswerMsgBox(ui::vbOK, policies::modFechos::UnansweredText);
    tk::Click(w->FXP_Directo_Efectuado);
    unanswered("the mark cleared");
    EXPECT_EQ(w->FXP_Directo_Efectuado.Value(), ui::vbChecked);
    EXPECT_EQ(Column(id, "p_directo_efectuado"), "1");

    // Typed a new payment date: the closing compares it with the last closing it cannot read.
    tk::FocusTo(w->FXData_Pag);
    w->FXData_Pag.SetSelStart(0);
    w->FXData_Pag.SetSelLength(10);
    tk::Type(w->FXData_Pag, "02062025");
    tk::FocusTo(w->FXRecibo_No);
    prompts.AnswerMsgBox(ui::vbOK, policies::modFechos::UnansweredText);
    CloseForHost(*w);
    unanswered("the closing");
    EXPECT_EQ(core::Format(core::CDate(Column(id, "p_directo_data")), "dd-mm-yyyy"), "01-06-2025");
    EXPECT_EQ(Column(id, "p_directo_num"), "D-1");

    // Back to the brokerage, no plan stored: the stored payment date is the one checked.
    const long pending = Receipt("1", ", p_directo, p_directo_efectuado, p_directo_data", ", 1, 0, '2025-06-01'");
    refuse.clear();
    w = Open(pending);
    refuse = "FROM tbFechos";
    prompts.AnswerMsgBox(ui::vbOK, policies::modFechos::UnansweredText);
    tk::Click(w->Option2);
    unanswered("the brokerage chosen");
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_EQ(Column(pending, "p_directo"), "1");
    EXPECT_TRUE(Legs(pending).empty());
    refuse.clear();
    CloseForHost(*w);
}

TEST_F(Insurer, PaymentDoneIsStoredAtOnceAndAClosedPeriodKeepsIt)
{
    const long id = Receipt("1", ", p_directo, p_directo_efectuado", ", 1, 0");
    auto w = Open(id);
    ASSERT_TRUE(w->Option1.Value());
    tk::Click(w->FXP_Directo_Efectuado);
    EXPECT_EQ(w->FXData_Pag.Text(), Today());
    EXPECT_TRUE(w->FXData_Pag.Enabled());
    EXPECT_TRUE(w->FXRecibo_No.Enabled());
    EXPECT_EQ(w->FXRecibo_No.BackColor(), ui::vbWindowBackground);
    EXPECT_EQ(w->FXdata_pre_liquidacao.Value(), ui::vbChecked);
    EXPECT_EQ(w->FXdata_pre_liquidacao_Label.Caption(), "Pré-liquidação registada a " + Today());
    EXPECT_EQ(Column(id, "p_directo_efectuado"), "1");
    EXPECT_NE(Column(id, "data_pre_liquidacao"), "Null");

    // Cleared with a stored payment date on the last closing, without "#0024": refused, ticked again.
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2025-12-31', 0)");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo_data = '2025-12-31' WHERE recibo_id = " + S(id));
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado.");
    tk::Click(w->FXP_Directo_Efectuado);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(w->FXP_Directo_Efectuado.Value(), ui::vbChecked);
    EXPECT_TRUE(w->FXData_Pag.Enabled()) << "the handler did not run again";
    EXPECT_EQ(Column(id, "p_directo_efectuado"), "1");

    // With the right it clears: the empty date, the fields disabled, 0 and null stored.
    GrantClosedPeriods();
    tk::Click(w->FXP_Directo_Efectuado);
    EXPECT_EQ(w->FXData_Pag.Text(), "01-01-1900");
    EXPECT_FALSE(w->FXData_Pag.Enabled());
    EXPECT_FALSE(w->FXRecibo_No.Enabled());
    EXPECT_EQ(w->FXdata_pre_liquidacao.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w->FXdata_pre_liquidacao_Label.Visible());
    EXPECT_EQ(Column(id, "p_directo_efectuado"), "0");
    EXPECT_EQ(Column(id, "data_pre_liquidacao"), "Null");
    ui::Unload(*w);

    // Without the right and without a stored date it clears as well.
    component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0024'");
    policies::Data.namedRights.clear();
    const long undated = Receipt("1", ", p_directo, p_directo_efectuado, data_pre_liquidacao", ", 1, 1, '2026-01-05'");
    w = Open(undated);
    ASSERT_EQ(w->FXP_Directo_Efectuado.Value(), ui::vbChecked);
    tk::Click(w->FXP_Directo_Efectuado);
    EXPECT_EQ(Column(undated, "p_directo_efectuado"), "0");
    EXPECT_EQ(Column(undated, "data_pre_liquidacao"), "Null");
    ui::Unload(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Insurer, AStoredPaymentIsShownAndTheDateBoxChecksWhatIsTyped)
{
    const long id = Receipt("1", ", p_directo, p_directo_efectuado, p_directo_data, p_directo_num, data_pre_liquidacao",
                            ", 1, 1, '2026-02-03', 'DOC-1', '2026-02-04'");
    auto w = Open(id);
    EXPECT_EQ(w->FXP_Directo_Efectuado.Value(), ui::vbChecked);
    EXPECT_EQ(w->FXData_Pag.Text(), "03-02-2026");
    EXPECT_TRUE(w->FXData_Pag.Enabled());
    EXPECT_EQ(w->FXRecibo_No.Text(), "DOC-1");
    EXPECT_TRUE(w->FXRecibo_No.Enabled());
    EXPECT_EQ(w->FXdata_pre_liquidacao_Label.Caption(), "Pré-liquidação registada a 04-02-2026");
    EXPECT_EQ(core::Format(component.Scalar("SELECT data_pre_liquidacao FROM tbClientes_Rarireze_Recibos WHERE "
                                            "recibo_id = " + S(id)),
                           "yyyy-mm-dd"),
              "2026-02-04")
        << "loading writes nothing";

    // A half-typed date keeps the focus with the date boxes' message.
    tk::FocusTo(w->FXData_Pag);
    ASSERT_EQ(w->ActiveControl(), &w->FXData_Pag);
    tk::PressKey(w->FXData_Pag, ui::vbKeyHome);
    tk::Type(w->FXData_Pag, "3113");
    prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
    tk::FocusTo(w->FXRecibo_No);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(w->ActiveControl(), &w->FXData_Pag);
    ui::Unload(*w);

    // An untouched empty mask passes.
    const long pending = Receipt("1", ", p_directo, p_directo_efectuado", ", 1, 1");
    w = Open(pending);
    EXPECT_EQ(w->FXData_Pag.Text(), w->FXData_Pag.EmptyText()) << "no stored date";
    tk::FocusTo(w->FXData_Pag);
    tk::FocusTo(w->FXRecibo_No);
    EXPECT_EQ(w->ActiveControl(), &w->FXRecibo_No);
    ui::Unload(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
}
