// A desktop killed half-way through a payment or its undo (payment_kill_peer, a process of its own on
// the same catalogs), at every statement from its transfer's insert in the accounting catalog to the
// commit of its unit: the component's start or the payment window's opening reverses what the dead
// unit left in the accounting catalog and tells the user, and the action done again leaves both
// catalogs as one action does.
#include "policies/payments/tests/BrokerageFixture.h"

#include "db/ServerSetup.h"
#include "db/testing/BalancedBooks.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/testing/PipedChild.h"
#include "policies/payments/PaymentLink.h"
#include "policies/payments/frmDetalhes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

namespace core {
// An amount as the tests read it, not as bytes.
inline void PrintTo(const Currency& c, std::ostream* os) { *os << CStr(Variant(c)); }
} // namespace core

namespace {

namespace tivane = policies::modSegurosTivaneAccess;

// Long enough for a loaded machine; a peer that takes longer has hung.
constexpr int ReplyWaitMs = 120000;

using Balances = std::map<long, core::Currency>;

class Killed : public Brokerage
{
protected:
    long company = 0, caixa = 0, banco = 0;
    std::vector<std::shared_ptr<policies::frmDetalhes>> windows;

    void SetUp() override
    {
        Brokerage::SetUp();
        company = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Mediadora')");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id) VALUES (" + S(company) +
                          ", 'Mediadora', 1)");
        // The rights to collect from clients and to change their plans.
        for (const char* code : {"#0015", "#0008"})
            component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" +
                              std::string(code) + "', '', '" +
                              std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        caixa = CashBox("Caixa 13");
        banco = CashBox("Banco 11");
        tivane::Tivane.cnTivane.Close();
    }
    void TearDown() override
    {
        for (auto& w : windows)
            if (w->IsLoaded()) ui::Unload(*w);
        Brokerage::TearDown();
    }
    using Peer = std::unique_ptr<core::testkit::PipedChild>;
    // The peer ready for its action; stop as the peer takes it (-1: none; "lost": the commit's answer).
    Peer Start(int stop, const std::vector<std::string>& action) { return Start(std::to_string(stop), action); }
    Peer Start(const std::string& stop, const std::vector<std::string>& action)
    {
        std::vector<std::string> args{
            LUMENO_PAYMENT_KILL_PEER,  component.database.ConnectionString(), component.user,
            component.database.User(), component.database.Password(),         stop};
        args.insert(args.end(), action.begin(), action.end());
        auto peer = std::make_unique<core::testkit::PipedChild>(args);
        EXPECT_EQ(peer->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        return peer;
    }
    // The action run to its end: true when it stored its work.
    bool Done(const std::vector<std::string>& action)
    {
        Peer peer = Start(-1, action);
        EXPECT_TRUE(peer->WriteLine("go"));
        const std::string reply = peer->ReadLine(ReplyWaitMs).value_or("no answer");
        EXPECT_EQ(reply.rfind("done 1", 0), 0u) << reply;
        peer->Finish(ReplyWaitMs);
        return reply.rfind("done 1", 0) == 0;
    }
    // What every account of the accounting catalog received less what it gave.
    static Balances AccountBalances()
    {
        Balances out;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        {
            db::Recordset rs(tivane::Tivane.cnTivane,
                             "SELECT origem_id, destino_id, valor FROM tbContas_Bancarias_Transferencias");
            for (; !rs.EOF(); rs.MoveNext()) {
                const core::Currency valor = core::CCur(rs["valor"].Value());
                out[core::CLng(rs["destino_id"].Value())] += valor;
                out[core::CLng(rs["origem_id"].Value())] -= valor;
            }
        }
        tivane::Tivane.cnTivane.Close();
        return out;
    }
    static long Ombrix()
    {
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        long id = 0;
        {
            db::Recordset rs(tivane::Tivane.cnTivane,
                             "SELECT conta_id FROM tbContas_Bancarias WHERE descrit = 'Ombrix'");
            if (!rs.EOF()) id = core::CLng(rs["conta_id"].Value());
        }
        tivane::Tivane.cnTivane.Close();
        return id;
    }
    // What moved since before, without the accounts that did not move.
    static Balances Moved(const Balances& before, const Balances& after)
    {
        Balances out = after;
        for (const auto& [conta, valor] : before)
            out[conta] -= valor;
        for (auto it = out.begin(); it != out.end();)
            it = it->second == core::Currency() ? out.erase(it) : std::next(it);
        return out;
    }
    static core::Currency Euros(const char* text) { return core::CCur(Variant(std::string(text))); }
    std::string RowColumn(long row, const std::string& column)
    {
        return Text("SELECT " + column +
                    " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(row));
    }
    std::string Goes(long row)
    {
        return Text("SELECT COUNT(*) FROM tbTransferencias_Documentos WHERE tipo = 1 AND anulado = 0 AND "
                    "related_id = " +
                    S(row));
    }
    static void ChooseAccount(policies::frmDetalhes& w, long conta)
    {
        for (int i = 0; i < w.FXCaixa_ID.ListCount(); ++i)
            if (w.FXCaixa_ID.ItemData(i) == conta) return tk::ChooseItem(w.FXCaixa_ID, i);
    }
    // The payment window opened on the row, as a user does, and closed again.
    void OpenWindow(long recibo, long row) { ui::Unload(*PaymentWindow(recibo, row)); }
    enum class Action { SecondGo, UndoGoes, Payout, Unpay };
    static bool OnInstalment(Action a) { return a == Action::SecondGo || a == Action::UndoGoes; }
    // A receipt (and its instalment) made for the action, what comes before the action done whole, and
    // what the peer is given to do the action; doc is the second go's document number.
    std::vector<std::string> Prepare(Action a, long& recibo, long& row, const std::string& doc = {})
    {
        std::vector<std::string> action;
        if (OnInstalment(a)) {
            recibo = Receipt("1", ", p_directo", ", 0");
            row = Row(recibo, "103.40", "0");
            const std::vector<std::string> pay{"pay", S(recibo), S(row), S(client)};
            auto go = [&](long conta, const char* amount) {
                std::vector<std::string> args = pay;
                args.insert(args.end(), {S(conta), amount});
                return args;
            };
            EXPECT_TRUE(Done(go(caixa, "30")));
            if (a == Action::SecondGo) {
                action = go(banco, "73.40");
                if (!doc.empty()) action.push_back(doc);
            } else {
                EXPECT_TRUE(Done(go(banco, "73.40")));
                action = {"undo", S(recibo), S(row), S(client)};
            }
        } else {
            recibo = Receipt("3", ", p_directo, pp_valor", ", 0, 0");
            const std::vector<std::string> payout{"payout", S(recibo), S(client), S(insurer), S(banco)};
            if (a == Action::Payout) {
                action = payout;
            } else {
                EXPECT_TRUE(Done(payout));
                action = {"unpay", S(recibo), S(client), S(insurer)};
            }
        }
        return action;
    }
    // Every account and the policies rows as the action done once leaves them; moved is what the
    // accounts moved since before the action.
    void ExpectDoneOnce(Action a, const Balances& moved, long recibo, long row)
    {
        const long ombrix = Ombrix();
        switch (a) {
        case Action::SecondGo:
            EXPECT_EQ(moved, (Balances{{banco, Euros("73,40")}, {ombrix, Euros("-73,40")}}));
            EXPECT_EQ(RowColumn(row, "pago"), "103,4");
            EXPECT_EQ(Goes(row), "2");
            break;
        case Action::UndoGoes:
            EXPECT_EQ(moved, (Balances{{caixa, Euros("-30")}, {banco, Euros("-73,40")}, {ombrix, Euros("103,40")}}));
            EXPECT_EQ(RowColumn(row, "pago"), "0");
            EXPECT_EQ(Goes(row), "0");
            break;
        case Action::Payout:
            EXPECT_EQ(moved, (Balances{{banco, Euros("-40")}, {ombrix, Euros("40")}}));
            EXPECT_EQ(Column(recibo, "pp_valor"), "1");
            break;
        case Action::Unpay:
            EXPECT_EQ(moved, (Balances{{banco, Euros("40")}, {ombrix, Euros("-40")}}));
            EXPECT_EQ(Column(recibo, "pp_valor"), "0");
            break;
        }
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
    // A desktop starting in a process of its own (stopped as Start says): its answer.
    std::string StartDesktop(int stop = -1)
    {
        Peer start = Start(stop, {"start", component.database.Catalog(), component.database.DataSource()});
        EXPECT_TRUE(start->WriteLine("go"));
        std::string reply = start->ReadLine(ReplyWaitMs).value_or("no answer");
        if (reply == "held")
            start->Kill();
        else
            start->Finish(ReplyWaitMs);
        return reply;
    }
    // `lumeno-server migrate` of a catalog of the server, run by the administrator in a process of its
    // own: its exit status, and what it said.
    int Migrate(const std::string& catalog, std::string& said)
    {
        const dbschema::TestDatabase& base = component.database;
        const std::string output = base.Home() + "/migrate.txt";
        const std::string command = "LUMENO_ADMIN_PASSWORD='" + base.Password() + "' '" LUMENO_SERVER_BINARY
                                    "' migrate '" + base.DataSource() + "' '" + catalog + "' --admin '" + base.User() +
                                    "' >'" + output + "' 2>&1 </dev/null";
        const int status = std::system(command.c_str());
        said.assign(std::istreambuf_iterator<char>(std::ifstream(output).rdbuf()), {});
        return status;
    }
    // The payment window opened on the instalment, as a user does.
    std::shared_ptr<policies::frmDetalhes> PaymentWindow(long recibo, long row)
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
    // The action killed at the statement stop: true when it was held there (false: it ran whole).
    bool KilledAt(int stop, const std::vector<std::string>& action)
    {
        Peer peer = Start(stop, action);
        EXPECT_TRUE(peer->WriteLine("go"));
        const std::string reply = peer->ReadLine(ReplyWaitMs).value_or("no answer");
        if (reply != "held") {
            EXPECT_EQ(reply.rfind("done 1", 0), 0u) << reply;
            return false;
        }
        peer->Kill();
        return true;
    }
};

TEST_F(Killed, APaymentOrUndoKilledBeforeItsCommitIsReversedThenDoneOnce)
{
    const struct
    {
        const char* what;
        Action action;
        const char* told; // the amount and account the user is told of
    } cases[] = {
        {"an instalment's second go", Action::SecondGo, "€ 73,40, conta Banco 11"},
        // The newest go is undone first.
        {"the undo of an instalment paid in two goes", Action::UndoGoes, "€ 73,40, conta Banco 11"},
        {"a receipt's single payment", Action::Payout, "€ 40,00, conta Banco 11"},
        {"the undo of a receipt's single payment", Action::Unpay, "€ 40,00, conta Banco 11"},
    };
    for (const auto& c : cases) {
        int stops = 0;
        for (int stop = 0;; ++stop) {
            SCOPED_TRACE(std::string(c.what) + ", killed at statement " + S(stop));
            const bool instalment = OnInstalment(c.action);
            long recibo = 0, row = 0;
            const std::vector<std::string> action = Prepare(c.action, recibo, row);
            if (HasFatalFailure()) return;
            const Balances before = AccountBalances();

            Peer peer = Start(stop, action);
            ASSERT_TRUE(peer->WriteLine("go"));
            const std::string reply = peer->ReadLine(ReplyWaitMs).value_or("no answer");
            if (reply != "held") {
                // Past the commit: the action ran whole.
                EXPECT_EQ(reply.rfind("done 1", 0), 0u) << reply;
                break;
            }
            ++stops;
            peer->Kill();

            // A desktop's start (its first connection of the component), or the payment window's
            // opening on the receipt, undoes the transfers the dead unit left, and tells the user.
            const std::size_t shown = prompts.Shown().size();
            std::string told;
            if (stop % 2 == 0) {
                Peer start = Start(-1, {"start", component.database.Catalog(), component.database.DataSource()});
                EXPECT_TRUE(start->WriteLine("go"));
                told = start->ReadLine(ReplyWaitMs).value_or("no answer");
                EXPECT_EQ(told.rfind("done 1 1 ", 0), 0u) << "connected, and told once: " << told;
                start->Finish(ReplyWaitMs);
            } else {
                prompts.AnswerMsgBox(ui::vbOK, "não chegou a ser gravad");
                if (instalment)
                    OpenWindow(recibo, row);
                else
                    CloseForHost(*Open(recibo));
                EXPECT_EQ(prompts.Shown().size(), shown + 1) << "the user is told";
                if (prompts.Shown().size() > shown) told = prompts.Shown().back().text;
            }
            EXPECT_NE(told.find("recibo nº R'1"), std::string::npos) << told;
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
            EXPECT_EQ(Moved(before, AccountBalances()), Balances{}) << "the dead unit's transfers are undone";
            const std::size_t said = prompts.Shown().size();
            policies::payments::TellRecoveredTransfers(0);
            EXPECT_EQ(prompts.Shown().size(), said) << "told once";

            ASSERT_TRUE(Done(action));
            ExpectDoneOnce(c.action, Moved(before, AccountBalances()), recibo, row);
            if (HasFatalFailure() || stop > 40) break;
        }
        // The insert, the statements after it, and the commit at least.
        EXPECT_GE(stops, 3) << c.what;
    }
}

TEST_F(Killed, ARecoveryWhileAPaymentIsBeingWrittenWaitsForItAndUndoesNothing)
{
    // A desktop connects while another is between its transfer and its commit: the key it finds is
    // held, and once the payment commits there is nothing to undo.
    const long recibo = Receipt("1", ", p_directo", ", 0");
    const long row = Row(recibo, "103.40", "0");
    const Balances before = AccountBalances();
    Peer paying = Start(1, {"pay", S(recibo), S(row), S(client), S(banco), "103.40"});
    Peer recovering = Start(-1, {"start", component.database.Catalog(), component.database.DataSource()});
    // The recovery is seen waiting for the payment's key before the payment goes on.
    const core::testkit::Turns t = core::testkit::TakeTurns(*paying, "go", *recovering, "go", ReplyWaitMs);
    ASSERT_EQ(t.held, "held");
    ASSERT_FALSE(t.noRace) << *t.noRace;
    const std::string& paid = t.first;
    EXPECT_EQ(paid.rfind("done 1", 0), 0u) << paid;
    const std::string& recovered = t.second;
    EXPECT_EQ(recovered, "done 1 0") << "nothing told";
    EXPECT_EQ(Moved(before, AccountBalances()), (Balances{{banco, Euros("103,40")}, {Ombrix(), Euros("-103,40")}}));
    EXPECT_EQ(RowColumn(row, "pago"), "103,4");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Killed, ACommitWhoseAnswerIsLostIsLeftToItsKeyAndNeverToldAsFailed)
{
    // The network drops after the server committed the unit: nothing is undone on a guess, and the
    // next start finds the key gone and undoes nothing.
    const struct
    {
        const char* what;
        Action action;
    } cases[] = {
        {"an instalment's second go", Action::SecondGo},
        {"the undo of an instalment paid in two goes", Action::UndoGoes},
        {"a receipt's single payment", Action::Payout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long recibo = 0, row = 0;
        const std::vector<std::string> action = Prepare(c.action, recibo, row);
        const Balances before = AccountBalances();
        Peer peer = Start("lost", action);
        ASSERT_TRUE(peer->WriteLine("go"));
        const std::string reply = peer->ReadLine(ReplyWaitMs).value_or("no answer");
        peer->Finish(ReplyWaitMs);
        // The undo's question, then what it was told.
        EXPECT_EQ(reply.rfind(c.action == Action::UndoGoes ? "done 0 2 " : "done 0 1 ", 0), 0u) << reply;
        EXPECT_NE(reply.find("| Não foi possível confirmar se "), std::string::npos) << reply;
        EXPECT_NE(reply.find("recibo nº R'1"), std::string::npos) << reply;
        for (const char* failed : {"Não foi possivel registar", "não foi gravad", "Anulação sem efeito"})
            EXPECT_EQ(reply.find(failed), std::string::npos) << reply;

        EXPECT_EQ(StartDesktop(), "done 1 0") << "nothing undone, nothing told";
        ExpectDoneOnce(c.action, Moved(before, AccountBalances()), recibo, row);
    }
}

// An accounting catalog as an earlier version of the program, or the accounting product, left it: a
// desktop's start and a payment name the command that upgrades it, and write nothing in either
// catalog; once that command ran, a payment killed between the two catalogs is undone once at the
// next start, and told once.
TEST_F(Killed, AnEarlierAccountingCatalogIsNamedUntilItsUpgradeThenAKilledPaymentIsUndoneOnce)
{
    const auto upTo = [](int version) {
        std::vector<dbschema::Migration> out;
        for (const auto& m : dbschema::AccountingMigrations())
            if (m.version <= version) out.push_back(m);
        return out;
    };
    const auto& shared = dbschema::SchemaMigrations();
    const struct
    {
        const char* what;
        int version;
        bool productsOwn, wrongUpgrade;
    } cases[] = {
        {"before the payment's key", 40, false, false},
        {"before the reversal's column", 472, false, false},
        {"made by the accounting product", 40, true, false},
        {"filled by an upgrade with the shared set", 472, false, true},
    };
    const dbschema::TestDatabase& base = component.database;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string catalog = component.database.AddCatalog("Antiga" + S(++n), upTo(c.version));
        {
            dbschema::FixtureWrites fixture;
            db::Connection cn;
            cn.Open(dbschema::ConnectionStringFor(base.DataSource(), catalog, base.User(), base.Password()));
            if (c.productsOwn) cn.Execute("DROP TABLE tbSchema_Versoes");
            if (c.wrongUpgrade) dbschema::ApplyMigrations(cn, {shared[0], shared[1]});
        }
        component.Execute("UPDATE tbConfig SET valor = '" + catalog +
                          "' WHERE variavel = 'FXiDatabase_db' AND module_id = 354");
        tivane::Tivane.Reset();
        caixa = CashBox("Caixa 13");
        banco = CashBox("Banco 11");
        tivane::Tivane.cnTivane.Close();
        // The link's text names its server as the link reaches it.
        const std::string upgrade =
            "lumeno-server migrate " + db::EncryptedDataSource(base.DataSource()) + " " + catalog +
            (dbschema::TestEngine() == dbschema::Engine::Postgres ? " --admin <administrador>." : ".");

        const std::string started = StartDesktop();
        EXPECT_EQ(started.rfind("done 1 1 ", 0), 0u) << started;
        EXPECT_NE(started.find(upgrade), std::string::npos) << started;
        EXPECT_EQ(started.find("nada foi gravado"), std::string::npos) << "nothing was being written: " << started;
        long recibo = Receipt("1", ", p_directo", ", 0"), row = Row(recibo, "103.40", "0");
        Balances before = AccountBalances();
        Peer paying = Start(-1, {"pay", S(recibo), S(row), S(client), S(banco), "30"});
        ASSERT_TRUE(paying->WriteLine("go"));
        const std::string paid = paying->ReadLine(ReplyWaitMs).value_or("no answer");
        paying->Finish(ReplyWaitMs);
        EXPECT_EQ(paid.rfind("done 0 ", 0), 0u) << paid;
        EXPECT_NE(paid.find(upgrade), std::string::npos) << paid;
        EXPECT_NE(paid.find("nada foi gravado"), std::string::npos) << paid;
        EXPECT_EQ(paid.find("Invalid column"), std::string::npos) << paid;
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{});
        EXPECT_EQ(RowColumn(row, "pago"), "0");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");

        // The upgrade the message names, run as the administrator runs it.
        std::string said;
        ASSERT_EQ(Migrate(catalog, said), 0) << said;
        EXPECT_NE(said.find(catalog + ": base de dados da contabilidade;"), std::string::npos) << said;
        EXPECT_EQ(said.find("ficam como estão") != std::string::npos, c.wrongUpgrade) << said;

        const std::vector<std::string> action = Prepare(Action::SecondGo, recibo, row);
        before = AccountBalances();
        ASSERT_TRUE(KilledAt(0, action));
        const std::string told = StartDesktop();
        EXPECT_EQ(told.rfind("done 1 1 ", 0), 0u) << told;
        EXPECT_NE(told.find("€ 73,40, conta Banco 11"), std::string::npos) << told;
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{}) << "the dead unit's transfer is undone";
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        EXPECT_EQ(StartDesktop(), "done 1 0") << "undone once, told once";
        if (HasFatalFailure()) return;
    }
}

// A desktop left open while another process upgrades the shared catalog: the payment refused before
// the upgrade goes through after it, and so does its undo, in the same desktop.
TEST_F(Killed, ADesktopOpenDuringAnUpgradePaysAndUndoesAfterIt)
{
    const dbschema::TestDatabase& base = component.database;
    {
        // The catalog as the version before the keys kept their receipt's number left it.
        dbschema::FixtureWrites fixture;
        component.Execute("DROP TABLE tbTransferencias_Pendentes");
        for (const auto& m : dbschema::SchemaMigrations())
            if (m.version == 472)
                for (const std::string& batch : dbschema::SplitBatches(m.sql)) component.Execute(batch);
        component.Execute("DELETE FROM tbSchema_Versoes WHERE versao = 490");
    }
    const long recibo = Receipt("1", ", p_directo", ", 0"), row = Row(recibo, "103.40", "0");
    // The desktop's start reads the keys' table as that version has it.
    policies::payments::TellRecoveredTransfers(0);
    const Balances before = AccountBalances();
    // 30 collected into the bank account; told is what the user is told, if anything.
    const auto pay = [&](const std::string& told) {
        auto w = PaymentWindow(recibo, row);
        prompts.AnswerInputBox("30");
        tk::Click(w->Command3);
        if (w->FXModo_Pagamento.ListCount() > 0) tk::ChooseItem(w->FXModo_Pagamento, 0);
        ChooseAccount(*w, banco);
        if (!told.empty()) prompts.AnswerMsgBox(ui::vbOK, told);
        tk::Click(w->Command1);
        return w;
    };
    ui::Unload(*pay("lumeno-server migrate " + base.DataSource() + " " + base.Catalog() +
                    (dbschema::TestEngine() == dbschema::Engine::Postgres ? " --admin <administrador>." : ".")));
    EXPECT_EQ(prompts.Pending(), 0u) << "refused, naming the upgrade";
    EXPECT_EQ(Moved(before, AccountBalances()), Balances{});
    EXPECT_EQ(RowColumn(row, "pago"), "0");

    std::string said;
    ASSERT_EQ(Migrate(base.Catalog(), said), 0) << said;

    EXPECT_FALSE(pay({})->IsLoaded()) << "paid";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Moved(before, AccountBalances()), (Balances{{banco, Euros("30")}, {Ombrix(), Euros("-30")}}));
    EXPECT_EQ(RowColumn(row, "pago"), "30");
    auto w = PaymentWindow(recibo, row);
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
    tk::Click(w->Command4);
    EXPECT_FALSE(w->IsLoaded()) << "undone";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Moved(before, AccountBalances()), Balances{});
    EXPECT_EQ(RowColumn(row, "pago"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

// The payment window left open while another process upgrades the catalog: OK pressed after the
// upgrade pays. What the window read before it (the receipt's keys, every column of their table) is
// read again as the upgrade left it, not as the desktop last saw it.
TEST_F(Killed, APaymentWindowLeftOpenDuringAnUpgradePaysAfterIt)
{
    // The desktop's readers stream their rows, as they do on a desktop's own connection.
    streams = true;
    const dbschema::TestDatabase& base = component.database;
    {
        // The catalog as the version before the keys kept their receipt's number left it.
        dbschema::FixtureWrites fixture;
        component.Execute("DROP TABLE tbTransferencias_Pendentes");
        for (const auto& m : dbschema::SchemaMigrations())
            if (m.version == 472)
                for (const std::string& batch : dbschema::SplitBatches(m.sql)) component.Execute(batch);
        component.Execute("DELETE FROM tbSchema_Versoes WHERE versao = 490");
    }
    const long recibo = Receipt("1", ", p_directo", ", 0"), row = Row(recibo, "103.40", "0");
    policies::payments::TellRecoveredTransfers(0);
    const Balances before = AccountBalances();
    // 30 into the bank account, asked in the window the user has open.
    const auto ask = [&](policies::frmDetalhes& w) {
        prompts.AnswerInputBox("30");
        tk::Click(w.Command3);
        if (w.FXModo_Pagamento.ListCount() > 0) tk::ChooseItem(w.FXModo_Pagamento, 0);
        ChooseAccount(w, banco);
    };
    {
        auto refused = PaymentWindow(recibo, row);
        ask(*refused);
        prompts.AnswerMsgBox(ui::vbOK, "lumeno-server migrate " + base.DataSource() + " " + base.Catalog() +
                                           (dbschema::TestEngine() == dbschema::Engine::Postgres
                                                ? " --admin <administrador>."
                                                : "."));
        tk::Click(refused->Command1);
        ui::Unload(*refused);
    }
    auto w = PaymentWindow(recibo, row);
    ask(*w);

    std::string said;
    ASSERT_EQ(Migrate(base.Catalog(), said), 0) << said;

    tk::Click(w->Command1);
    EXPECT_FALSE(w->IsLoaded()) << "paid";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Moved(before, AccountBalances()), (Balances{{banco, Euros("30")}, {Ombrix(), Euros("-30")}}));
    EXPECT_EQ(RowColumn(row, "pago"), "30");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Killed, AKilledPaymentIsUndoneWhateverItsClientsNameOrItsDocumentsNumber)
{
    // A description too long for its reversal's ending, and a number typed as the recovery's label.
    const std::string longName(210, 'M');
    const struct
    {
        const char* what;
        std::string name, doc;
    } cases[] = {
        {"a client named in 210 characters", longName, ""},
        {"a document number typed as the recovery's label", "Maria Silva", "(Anulação sem efeito)"},
        {"a document number of its own", "Maria Silva", "CHQ 4471"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("UPDATE tbContactos SET nome_union = '" + c.name + "' WHERE contacto_id = " + S(client));
        long recibo = 0, row = 0;
        const std::vector<std::string> action = Prepare(Action::SecondGo, recibo, row, c.doc);
        const Balances before = AccountBalances();
        ASSERT_TRUE(KilledAt(0, action));
        const std::string told = StartDesktop();
        EXPECT_EQ(told.rfind("done 1 1 ", 0), 0u) << told;
        EXPECT_NE(told.find("€ 73,40, conta Banco 11"), std::string::npos) << told;
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{}) << "the dead unit's transfer is undone";
        {
            // The reversal keeps the document's label and its own ending whole, inside the column.
            tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
            db::Recordset rs(tivane::Tivane.cnTivane, "SELECT obs FROM tbContas_Bancarias_Transferencias WHERE "
                                                      "anula_trf_id IS NOT NULL ORDER BY trf_id DESC");
            EXPECT_FALSE(rs.EOF()) << "a reversal written";
            const std::string obs = rs.EOF() ? std::string() : core::CStr(rs["obs"].Value());
            const std::string ending = ": Recibo de prémio nº R'1 (Doc: (Anulação sem efeito))";
            EXPECT_EQ(obs.substr(obs.size() - std::min(obs.size(), ending.size())), ending) << obs;
            const auto chars = std::count_if(obs.begin(), obs.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
            EXPECT_LE(chars, 255) << obs;
            rs.Close();
            tivane::Tivane.cnTivane.Close();
        }
        ASSERT_TRUE(Done(action));
        ExpectDoneOnce(Action::SecondGo, Moved(before, AccountBalances()), recibo, row);
    }
}

TEST_F(Killed, AKeyThatCannotBeUndoneIsToldOnceStopsNoOtherAndRefusesItsReceiptsPayments)
{
    // Two payments killed after their transfers; the first one's recovery fails in this desktop.
    long first = 0, firstRow = 0, second = 0, secondRow = 0;
    const std::vector<std::string> firstAction = Prepare(Action::SecondGo, first, firstRow);
    const std::vector<std::string> secondAction = Prepare(Action::SecondGo, second, secondRow);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET recibo_no = 'R2' WHERE recibo_id = " + S(second));
    const Balances before = AccountBalances();
    ASSERT_TRUE(KilledAt(0, firstAction));
    ASSERT_TRUE(KilledAt(0, secondAction));
    const std::string key =
        Text("SELECT chave FROM tbTransferencias_Pendentes WHERE recibo_id = " + S(first));
    ASSERT_EQ(key.size(), 32u) << key;
    refuse = key;

    prompts.AnswerMsgBox(ui::vbOK, "ainda não puderam ser anulados");
    prompts.AnswerMsgBox(ui::vbOK, "recibo nº R2 não chegou a ser gravado");
    policies::payments::TellRecoveredTransfers(0);
    EXPECT_EQ(prompts.Pending(), 0u) << "the first told as it stays, the second as undone";
    EXPECT_EQ(Moved(before, AccountBalances()), (Balances{{banco, Euros("73,40")}, {Ombrix(), Euros("-73,40")}}))
        << "the second key's transfer is undone, the first one's stays";
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "1");
    const std::size_t shown = prompts.Shown().size();
    policies::payments::TellRecoveredTransfers(0);
    EXPECT_EQ(prompts.Shown().size(), shown) << "told once";

    // Another go on the first receipt in this desktop: refused, naming it, nothing written.
    auto w = PaymentWindow(first, firstRow);
    prompts.AnswerInputBox("73,40");
    tk::Click(w->Command3);
    ChooseAccount(*w, banco);
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível registar o pagamento do recibo nº R'1: ");
    tk::Click(w->Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Moved(before, AccountBalances()), (Balances{{banco, Euros("73,40")}, {Ombrix(), Euros("-73,40")}}));
    EXPECT_EQ(RowColumn(firstRow, "pago"), "30");
    ui::Unload(*w);

    // Once it can be undone, it is, and told.
    refuse.clear();
    prompts.AnswerMsgBox(ui::vbOK, "recibo nº R'1 não chegou a ser gravado");
    policies::payments::TellRecoveredTransfers(0);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Moved(before, AccountBalances()), Balances{});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

TEST_F(Killed, ARecoveryKilledAfterItsReversalsIsFinishedByTheNextStartNamingThemAll)
{
    // The undo of two goes killed after both its transfers, then its recovery killed after one
    // reversal, or after both: the next start names both, once.
    for (const int recoveryStop : {0, 1}) {
        SCOPED_TRACE("the recovery killed after reversal " + S(recoveryStop + 1));
        long recibo = 0, row = 0;
        const std::vector<std::string> action = Prepare(Action::UndoGoes, recibo, row);
        const Balances before = AccountBalances();
        // The transfers the killed undo's key names.
        const auto keyed = [&] {
            const std::string key = Text("SELECT chave FROM tbTransferencias_Pendentes");
            tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
            long n = 0;
            {
                db::Recordset rs(tivane::Tivane.cnTivane, "SELECT COUNT(*) AS n FROM tbContas_Bancarias_Transferencias "
                                                          "WHERE pendente = '" + key + "'");
                n = core::CLng(rs["n"].Value());
            }
            tivane::Tivane.cnTivane.Close();
            return n;
        };
        // The first stop that leaves both of the undo's transfers written.
        bool both = false;
        for (int stop = 1; stop < 40 && !both; ++stop) {
            if (!KilledAt(stop, action)) break;
            both = keyed() == 2;
            if (!both) {
                EXPECT_EQ(StartDesktop().rfind("done 1 ", 0), 0u);
            }
        }
        ASSERT_TRUE(both);
        ASSERT_EQ(StartDesktop(recoveryStop), "held");
        const std::string told = StartDesktop();
        EXPECT_EQ(told.rfind("done 1 1 ", 0), 0u) << told;
        EXPECT_NE(told.find("€ 73,40, conta Banco 11"), std::string::npos) << told;
        EXPECT_NE(told.find("€ 30,00, conta Caixa 13"), std::string::npos) << told;
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{});
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        EXPECT_EQ(StartDesktop(), "done 1 0") << "told once";
    }
}

// What a peer's answer says the user was told, one text a message.
std::vector<std::string> Told(const std::string& reply)
{
    std::vector<std::string> out;
    for (std::size_t at = reply.find(" | "); at != std::string::npos;) {
        const std::size_t next = reply.find(" | ", at + 3);
        out.push_back(reply.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
        at = next;
    }
    return out;
}

TEST_F(Killed, ARecoveryWhoseCommitsAnswerIsLostIsToldOnceAsItsKeyDecides)
{
    // A payment killed after its transfer, then the desktop that recovers it loses the answer to its
    // recovery's commit (which the server kept). The user is told at once that the undoing will be
    // confirmed, and, once the catalog answers again in that desktop (the receipt opened), what was
    // undone; a desktop started meanwhile or after tells nothing more. The money moves once.
    for (const bool reopened : {true, false}) {
        SCOPED_TRACE(reopened ? "the receipt opened again in that desktop" : "a desktop started in between");
        long recibo = 0, row = 0;
        const std::vector<std::string> action = Prepare(Action::SecondGo, recibo, row);
        const Balances before = AccountBalances();
        ASSERT_TRUE(KilledAt(0, action));
        std::vector<std::string> start{"start", component.database.Catalog(), component.database.DataSource()};
        if (reopened) start.insert(start.end(), {S(recibo), S(row), S(client)});
        Peer peer = Start("lost", start);
        ASSERT_TRUE(peer->WriteLine("go"));
        const std::string reply = peer->ReadLine(ReplyWaitMs).value_or("no answer");
        peer->Finish(ReplyWaitMs);
        const std::vector<std::string> told = Told(reply);
        ASSERT_EQ(told.size(), reopened ? 2u : 1u) << reply;
        EXPECT_NE(told[0].find("O pagamento do recibo nº R'1 não chegou a ser gravado."), std::string::npos) << reply;
        EXPECT_NE(told[0].find("Será confirmado logo que a ligação volte"), std::string::npos) << reply;
        if (reopened) {
            EXPECT_NE(told[1].find("O pagamento do recibo nº R'1 não chegou a ser gravado."), std::string::npos);
            EXPECT_NE(told[1].find("€ 73,40, conta Banco 11"), std::string::npos) << reply;
        }
        for (const char* untrue : {"ainda não puderam ser anulados", "de um recibo"})
            EXPECT_EQ(reply.find(untrue), std::string::npos) << reply;

        EXPECT_EQ(StartDesktop(), "done 1 0") << "nothing more told";
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{}) << "the dead unit's transfer is undone once";
        ASSERT_TRUE(Done(action));
        ExpectDoneOnce(Action::SecondGo, Moved(before, AccountBalances()), recibo, row);
    }
}

TEST_F(Killed, AReceiptDeletedWhileItsKeyWaitsIsNamedWhenItsPaymentIsUndone)
{
    const struct
    {
        const char* what;
        Action action;
        const char* told;
    } cases[] = {
        {"an instalment's second go", Action::SecondGo, "€ 73,40, conta Banco 11"},
        {"a receipt's single payment", Action::Payout, "€ 40,00, conta Banco 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long recibo = 0, row = 0;
        const std::vector<std::string> action = Prepare(c.action, recibo, row);
        const Balances before = AccountBalances();
        ASSERT_TRUE(KilledAt(0, action));
        component.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo));
        component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo));
        const std::string reply = StartDesktop();
        EXPECT_EQ(reply.rfind("done 1 1 ", 0), 0u) << reply;
        EXPECT_NE(reply.find("recibo nº R'1 não chegou a ser gravado"), std::string::npos) << reply;
        EXPECT_NE(reply.find(c.told), std::string::npos) << reply;
        EXPECT_EQ(Moved(before, AccountBalances()), Balances{}) << "the dead unit's transfer is undone once";
        EXPECT_EQ(Text("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        EXPECT_EQ(StartDesktop(), "done 1 0") << "told once";
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
}

} // namespace
