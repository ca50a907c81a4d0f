// Two desktops at once on the same catalog, each in a process of its own (import_peer, payment_peer),
// started together on the same line: each receipt is stored once, each collection recorded once,
// a payment window and an import collection pay an instalment once, and two receipts of one contract
// that both need its renewal land on one new term. Each case runs several rounds, the books balanced
// after each.
#include "policies/import/tests/ImportFixture.h"

#include "db/ServerSetup.h"
#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportCollections.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace policies::testing;

namespace {

// Long enough for a loaded machine; an import that takes longer has hung.
constexpr int ReplyWaitMs = 300000;
// Rounds of each race: one round may miss the moment the two meet.
constexpr int Rounds = 10;

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// What an import peer answered: what it did, what it found done before, anything else.
struct Tally
{
    int done = 0, before = 0, other = 0;
};

// The accounting link asks for an encrypted, verified connection: the cluster comes before the book.
class ImportingTogether : public ::testing::Test, private dbschema::TlsTestCluster, protected ReceiptBook
{
protected:
    using Peer = std::unique_ptr<core::testkit::PipedChild>;

    Peer Start(const char* program, std::vector<std::string> more = {})
    {
        std::vector<std::string> args{program, component.database.ConnectionString(), component.user};
        args.insert(args.end(), more.begin(), more.end());
        auto peer = std::make_unique<core::testkit::PipedChild>(args);
        EXPECT_EQ(peer->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        return peer;
    }
    // Each peer's line written before any answer is read: they start together.
    std::vector<std::string> Together(const std::vector<std::pair<Peer*, std::string>>& steps)
    {
        for (const auto& [peer, line] : steps)
            EXPECT_TRUE((*peer)->WriteLine(line));
        std::vector<std::string> replies;
        for (const auto& [peer, line] : steps)
            replies.push_back((*peer)->ReadLine(ReplyWaitMs).value_or("no answer"));
        return replies;
    }
    static void Add(Tally& tally, const std::string& reply)
    {
        const auto w = Words(reply);
        ASSERT_TRUE(w.size() >= 4 && w[0] == "done") << reply;
        EXPECT_EQ(w[3], "0") << reply;
        tally.done += std::stoi(w[1]);
        tally.before += std::stoi(w[2]);
        tally.other += std::stoi(w[3]);
    }
    // The first, told a step that holds, stops under its lock after its read; the second, told its step
    // then, is seen waiting for the first before the first goes on. Both answers; nothing when the
    // second answered without waiting: the case then proved nothing.
    static std::optional<std::pair<std::string, std::string>> Turns(core::testkit::PipedChild& a,
                                                                    const std::string& first,
                                                                    core::testkit::PipedChild& b,
                                                                    const std::string& second)
    {
        const core::testkit::Turns t = core::testkit::TakeTurns(a, first, b, second, ReplyWaitMs);
        EXPECT_EQ(t.held, "held");
        if (t.noRace) {
            ADD_FAILURE() << *t.noRace;
            return std::nullopt;
        }
        return std::pair{t.first, t.second};
    }
    void ExpectBalanced()
    {
        EXPECT_EQ(Balance(), "0");
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
};

TEST_F(ImportingTogether, TwoImportsOfOneFileStoreEachReceiptOnceWithItsLegs)
{
    constexpr int receipts = 300;
    // The policy as an import finds it by number.
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_no_converted = 'AU1' WHERE apolice_id = " + S(term));
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    const std::string line = "receipts R- 1 " + S(receipts) + " AU-1 " + S(insurer) + " 2025-03-01 2025-05-31";
    Tally tally;
    for (const std::string& reply : Together({{&a, line}, {&b, line}}))
        Add(tally, reply);
    EXPECT_EQ(tally.done, receipts);
    EXPECT_EQ(tally.before, receipts);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), receipts);
    EXPECT_EQ(Count("FROM (SELECT DISTINCT recibo_no_converted FROM tbClientes_Rarireze_Recibos) AS numeros"),
              receipts);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 1 AND contacto_id = " + S(client)), receipts);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 1 AND contacto_id = " + S(insurer)), receipts);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), receipts);
    ExpectBalanced();
}

TEST_F(ImportingTogether, TwoImportsOfOneCollectionFilePayEachInstalmentOnce)
{
    constexpr int lines = 30;
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        const std::string prefix = "C" + S(round) + "N";
        for (int i = 1; i <= lines; ++i)
            Receipt(prefix + S(i));
        const std::string line = "collections " + prefix + " 1 " + S(lines) + " 100";
        Tally tally;
        for (const std::string& reply : Together({{&a, line}, {&b, line}}))
            Add(tally, reply);
        // One desktop recorded each collection, the other was told it was recorded.
        EXPECT_EQ(tally.done, lines) << "round " << round;
        EXPECT_EQ(tally.before, lines) << "round " << round;
        const long collected = lines * round;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago > 0"), collected) << "round " << round;
        EXPECT_EQ(Count("FROM (SELECT DISTINCT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago > 0) "
                        "AS pagos"),
                  collected)
            << "round " << round;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 7 AND contacto_id = " + S(client)), collected)
            << "round " << round;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 7 AND contacto_id = " + S(empresa)),
                  collected)
            << "round " << round;
        ExpectBalanced();
    }
}

TEST_F(ImportingTogether, TwoImportsOfOneReturnsOrInsurerCollectionsFileActOnEachReceiptOnce)
{
    constexpr int lines = 10;
    const struct
    {
        const char* step;
        const char* done; // a receipt the file's line acted on
        long movement;    // the movement it posted once
    } cases[] = {
        {"returns", "tipo_id = 6", 18},
        {"insurer", "p_directo_efectuado = 1", 17},
    };
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            const std::string prefix = std::string(c.step, 1) + S(round) + "N";
            std::string ids = "0";
            for (int i = 1; i <= lines; ++i)
                ids += ", " + S(Receipt(prefix + S(i)));
            const std::string line = std::string(c.step) + " " + prefix + " 1 " + S(lines);
            Tally tally;
            for (const std::string& reply : Together({{&a, line}, {&b, line}}))
                Add(tally, reply);
            EXPECT_EQ(tally.done, lines) << c.step << " round " << round;
            EXPECT_EQ(tally.before, lines) << c.step << " round " << round;
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE " + std::string(c.done) + " AND recibo_id IN (" +
                            ids + ")"),
                      lines)
                << c.step << " round " << round;
            EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = " + S(c.movement) +
                            " AND contacto_id = " + S(client) + " AND related_id IN (" + ids + ")"),
                      lines)
                << c.step << " round " << round;
            ExpectBalanced();
        }
    }
}

TEST_F(ImportingTogether, APaymentWindowPayingWhileAnImportCollectsTheInstalmentWaitsAndIsTold)
{
    // The right to collect from clients, and the accounting catalog where the window's link finds it.
    component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0015', '', '" +
                      std::string(ConnectedComponent::GroupCode) + "1')");
    component.AddAccountingCatalog();
    const struct
    {
        const char* prefix;
        const char* newRow; // the window on a receipt without instalment rows, creating one of 100
    } cases[] = {{"P", nullptr}, {"Q", " 100"}, {"S", " 100 unpaid"}};
    Peer window = Start(LUMENO_PAYMENT_PEER, {component.database.User(), component.database.Password()});
    Peer import = Start(LUMENO_IMPORT_PEER);
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            const std::string prefix = c.prefix + S(round) + "N";
            const long recibo = Receipt(prefix + "1");
            const std::string where = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo);
            if (c.newRow) component.Execute("DELETE" + where);
            const long row = c.newRow ? 0 : core::CLng(Committed("SELECT MIN(p_pagamento_id)" + where));
            ASSERT_TRUE(
                window->WriteLine("open " + S(recibo) + " " + S(row) + " " + S(client) + (c.newRow ? c.newRow : "")));
            ASSERT_EQ(window->ReadLine(ReplyWaitMs).value_or("no answer"), "opened");
            // The import has read that nothing is paid yet when the user presses OK: the window waits
            // for it.
            const auto turns = Turns(*import, "collections " + prefix + " 1 1 100 hold", *window, "pay");
            ASSERT_TRUE(turns) << prefix;
            const auto& [imported, paid] = *turns;
            Tally tally;
            Add(tally, imported);
            EXPECT_EQ(tally.done, 1) << prefix;
            EXPECT_NE(paid.find("outro utilizador realizou um pagamento"), std::string::npos) << prefix << ": " << paid;
            EXPECT_EQ(Count(where + " AND pago > 0"), 1) << prefix;
            EXPECT_EQ(Count(where), 1) << prefix;
            EXPECT_EQ(Legs(client, recibo, 7), "0/100") << prefix;
            EXPECT_EQ(Legs(empresa, recibo, 7), "100/0") << prefix;
            ExpectBalanced();
        }
    }
}

// Two payment windows on one instalment, each paying it with its bank transfer: the one that reads
// the instalment second, under the receipt's lock, waits for the first and writes nothing, so the
// accounting product holds one transfer and the instalment points at it.
TEST_F(ImportingTogether, TwoPaymentWindowsPayingOneInstalmentWithItsTransferPayAndTransferOnce)
{
    component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0015', '', '" +
                      std::string(ConnectedComponent::GroupCode) + "1')");
    component.Execute("INSERT INTO tbModos_Pagamento (descrit, codigo_saft, predef) VALUES ('Numerário', 'NU', 1)");
    const std::string catalog = component.AddAccountingCatalog();
    db::Connection accounting;
    accounting.Open(dbschema::ConnectionStringFor(component.database.DataSource(), catalog, component.database.User(),
                                                  component.database.Password()));
    const auto transfers = [&](long row) {
        db::Recordset rs = accounting.Execute(
            "SELECT COUNT(*) AS n, MAX(trf_id) AS last FROM tbContas_Bancarias_Transferencias WHERE related_id = " +
            S(row));
        return std::make_pair(core::CLng(rs["n"].Value()), rs["last"].Value());
    };
    const std::vector<std::string> login{component.database.User(), component.database.Password()};
    Peer first = Start(LUMENO_PAYMENT_PEER, login), second = Start(LUMENO_PAYMENT_PEER, login);
    for (int round = 1; round <= 2; ++round) {
        const std::string prefix = "T" + S(round) + "N";
        const long recibo = Receipt(prefix + "1");
        const std::string where = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo);
        const long row = core::CLng(Committed("SELECT MIN(p_pagamento_id)" + where));
        for (Peer* window : {&first, &second}) {
            ASSERT_TRUE((*window)->WriteLine("open " + S(recibo) + " " + S(row) + " " + S(client)));
            ASSERT_EQ((*window)->ReadLine(ReplyWaitMs).value_or("no answer"), "opened");
            ASSERT_TRUE((*window)->WriteLine("transfer"));
            ASSERT_EQ((*window)->ReadLine(ReplyWaitMs).value_or("no answer"), "transfer 0");
        }
        // The first has read the instalment in its unit when the second user presses OK.
        const auto turns = Turns(*first, "pay hold", *second, "pay");
        ASSERT_TRUE(turns) << prefix;
        const auto& [paid, told] = *turns;
        EXPECT_EQ(paid, "paid") << prefix;
        EXPECT_NE(told.find("outro utilizador realizou um pagamento"), std::string::npos) << prefix << ": " << told;
        EXPECT_EQ(Count(where + " AND pago > 0"), 1) << prefix;
        EXPECT_EQ(Legs(client, recibo, 7), "0/100") << prefix;
        const auto [n, last] = transfers(row);
        EXPECT_EQ(n, 1) << prefix << ": transfers of the instalment";
        EXPECT_EQ(Show(Committed("SELECT trf_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                 S(row))),
                  Show(last))
            << prefix;
        EXPECT_EQ(Count("FROM tbTransferencias_Documentos WHERE tipo = 1 AND related_id = " + S(row)), 1) << prefix;
        ExpectBalanced();
    }
}

TEST_F(ImportingTogether, APlanOrACreditUseOfAReceiptAnImportIsCollectingWaitsAndFindsItCollected)
{
    const struct
    {
        const char* prefix;
        const char* action; // a payments_peer action on the receipt (its instalment row, the whole 100)
    } cases[] = {{"G", "plan"}, {"U", "use"}};
    // The plan asks for a payment mode.
    component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
    Peer import = Start(LUMENO_IMPORT_PEER);
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            const std::string prefix = c.prefix + S(round) + "N";
            const long recibo = Receipt(prefix + "1");
            const std::string where = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo);
            const long row = core::CLng(Committed("SELECT MIN(p_pagamento_id)" + where));
            std::vector<std::string> args{LUMENO_PAYMENTS_PEER, component.database.ConnectionString(), component.user,
                                          c.action};
            if (std::string(c.action) == "plan") {
                for (const std::string& a : {S(recibo), S(client), S(insurer), std::string("3")})
                    args.push_back(a);
            } else {
                component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) "
                                  "VALUES (" +
                                  S(client) + ", 1, 0, 100)");
                for (const std::string& a : {S(client), S(recibo), S(row), std::string("100")})
                    args.push_back(a);
            }
            core::testkit::PipedChild window(args);
            ASSERT_EQ(window.ReadLine(ReplyWaitMs).value_or("no answer"), "ready") << prefix;
            // The import has read that nothing is paid yet when the user acts.
            const auto turns = Turns(*import, "collections " + prefix + " 1 1 100 hold", window, "go");
            ASSERT_TRUE(turns) << prefix;
            const auto& [imported, acted] = *turns;
            Tally tally;
            Add(tally, imported);
            EXPECT_EQ(tally.done, 1) << prefix;
            EXPECT_EQ(Words(acted).size() > 1 ? Words(acted)[1] : acted, "0") << prefix << ": the window wrote";
            EXPECT_EQ(Count(where), 1) << prefix;
            EXPECT_EQ(Count(where + " AND pago = 100"), 1) << prefix;
            EXPECT_EQ(Legs(client, recibo, 7), "0/100") << prefix;
            EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 120 AND related_id = " + S(recibo)), 0)
                << prefix << ": the credit spent on a collected receipt";
            EXPECT_EQ(Count("FROM tbClientes_Creditos_Caixa WHERE tipo_id = 2 AND recibo_id = " + S(recibo)), 0)
                << prefix;
            ExpectBalanced();
        }
    }
}

TEST_F(ImportingTogether, ARefundPaidOutWhileAnImportCollectsItWaitsAndIsPaidOnce)
{
    component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
    // The accounting catalog, where the window's link finds it.
    component.AddAccountingCatalog();
    Peer import = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        const std::string prefix = "D" + S(round) + "N";
        const long recibo = Receipt(prefix + "1", 3);
        Set(recibo, "pp_valor = 0, p_directo = 0");
        core::testkit::PipedChild window({LUMENO_PAYMENTS_PEER, component.database.ConnectionString(), component.user,
                                          "payout", S(recibo), S(client), S(insurer), "02-04-2025",
                                          component.database.User(), component.database.Password()});
        ASSERT_EQ(window.ReadLine(ReplyWaitMs).value_or("no answer"), "ready") << prefix;
        // The import has read the refund unpaid when the user ticks it paid.
        const auto turns = Turns(*import, "collections " + prefix + " 1 1 100 hold-row", window, "go");
        ASSERT_TRUE(turns) << prefix;
        const auto& [imported, acted] = *turns;
        Tally tally;
        Add(tally, imported);
        EXPECT_EQ(tally.done, 1) << prefix;
        EXPECT_EQ(Words(acted).size() > 1 ? Words(acted)[1] : acted, "0") << prefix << ": the window paid";
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 28 AND related_id = " + S(recibo)), 2)
            << prefix << ": one payout, two legs";
        ExpectBalanced();
    }
}

// A collection window left open on a receipt with the insurer while another user moves the receipt
// to the brokerage, or the import pays the refund out: closing it writes nothing and says so, so
// the move stays and the payout keeps its mark (importing the line again pays nothing twice).
TEST_F(ImportingTogether, ACollectionWindowClosedAfterItsReceiptWasMovedOrPaidOutWritesNothing)
{
    component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
    Peer import = Start(LUMENO_IMPORT_PEER);
    const struct
    {
        const char* name;
        long tipo;
        bool importPays;
    } cases[] = {{"premium moved to the brokerage", 1, false}, {"refund paid out by the import", 3, true}};
    for (const auto& c : cases) {
        for (int round = 1; round <= 2; ++round) {
            const std::string prefix = std::string(c.importPays ? "CP" : "CM") + S(round) + "N";
            SCOPED_TRACE(std::string(c.name) + " " + prefix);
            const long recibo = Receipt(prefix + "1", c.tipo);
            Set(recibo, "p_directo = 1, p_directo_efectuado = 0, pp_valor = 0");
            const std::vector<std::string> on{S(recibo), S(client), S(insurer)};
            const auto peer = [&](const std::string& action, const std::string& last) {
                std::vector<std::string> args{LUMENO_PAYMENTS_PEER, component.database.ConnectionString(),
                                              component.user, action};
                args.insert(args.end(), on.begin(), on.end());
                args.push_back(last);
                return std::make_unique<core::testkit::PipedChild>(args);
            };
            // The window has read the receipt with the insurer, and stands open.
            Peer window = peer("close", "-");
            ASSERT_EQ(window->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
            if (c.importPays) {
                Tally tally;
                Add(tally, Together({{&import, "collections " + prefix + " 1 1 100"}})[0]);
                EXPECT_EQ(tally.done, 1);
            } else {
                Peer mover = peer("route", "brokerage");
                ASSERT_EQ(mover->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
                ASSERT_TRUE(mover->WriteLine("go"));
                const auto moved = Words(mover->ReadLine(ReplyWaitMs).value_or("no answer"));
                ASSERT_GE(moved.size(), 2u);
                EXPECT_EQ(moved[1], "1") << "the move to the brokerage";
            }
            ASSERT_TRUE(window->WriteLine("go"));
            const std::string closed = window->ReadLine(ReplyWaitMs).value_or("no answer");
            const std::string told = policies::ChangedMeanwhileText;
            EXPECT_EQ(Words(closed).size() > 1 ? Words(closed)[1] : closed, "0") << closed;
            EXPECT_TRUE(closed.size() >= told.size() && closed.substr(closed.size() - told.size()) == told) << closed;
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE p_directo = 0 AND recibo_id = " + S(recibo)), 1)
                << "the receipt went back to the insurer";
            if (c.importPays) {
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE pp_valor = 1 AND recibo_id = " + S(recibo)), 1);
                Tally again;
                Add(again, Together({{&import, "collections " + prefix + " 1 1 100"}})[0]);
                EXPECT_EQ(again.done, 0);
                EXPECT_EQ(again.before, 1);
                EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 28 AND related_id = " + S(recibo)), 2)
                    << "one payout, two legs";
            } else {
                EXPECT_GT(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo)), 0)
                    << "the plan the move made";
            }
            ExpectBalanced();
        }
    }
}

TEST_F(ImportingTogether, TwoReceiptsOfAContractNeedingItsRenewalLandOnOneNewTerm)
{
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        // A contract whose last term ended before the receipts' period.
        const std::string numero = "RN" + S(round);
        const long old = Term(insurer, numero);
        component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = '2024-01-01', data_termo = '2024-12-31' "
                          "WHERE apolice_id = " +
                          S(old));
        const std::string rest = " 1 1 " + numero + " " + S(insurer) + " 2025-03-01 2025-05-31";
        Tally tally;
        for (const std::string& reply :
             Together({{&a, "receipts A" + S(round) + "N" + rest}, {&b, "receipts B" + S(round) + "N" + rest}}))
            Add(tally, reply);
        EXPECT_EQ(tally.done, 2) << "round " << round;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(old)), 2) << "round " << round;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(old) +
                        " AND data_inicio = '2025-01-01' AND data_termo = '2025-12-31'"),
                  1)
            << "round " << round;
        // Both receipts on the new term.
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos INNER JOIN tbClientes_Rarireze ON "
                        "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
                        "tbClientes_Rarireze.apolice_main_id = " +
                        S(old) + " AND tbClientes_Rarireze.apolice_id <> " + S(old)),
                  2)
            << "round " << round;
        ExpectBalanced();
    }
}

TEST_F(ImportingTogether, TwoStoredReceiptsOfAContractMovedPastItsLastTermLandOnOneNewTerm)
{
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        // Two receipts stored on a contract's last term, which ends before the period they now give.
        const std::string numero = "RU" + S(round);
        const long old = Term(insurer, numero);
        component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = '2024-01-01', data_termo = '2024-12-31' "
                          "WHERE apolice_id = " +
                          S(old));
        Receipt("UA" + S(round) + "N1", 1, old);
        Receipt("UB" + S(round) + "N1", 1, old);
        const std::string rest = " 1 1 " + numero + " " + S(insurer) + " 2025-03-01 2025-05-31 update";
        Tally tally;
        for (const std::string& reply :
             Together({{&a, "receipts UA" + S(round) + "N" + rest}, {&b, "receipts UB" + S(round) + "N" + rest}}))
            Add(tally, reply);
        EXPECT_EQ(tally.done, 2) << "round " << round;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(old)), 2) << "round " << round;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos INNER JOIN tbClientes_Rarireze ON "
                        "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
                        "tbClientes_Rarireze.apolice_main_id = " +
                        S(old) + " AND tbClientes_Rarireze.apolice_id <> " + S(old)),
                  2)
            << "round " << round;
        ExpectBalanced();
    }
}

TEST_F(ImportingTogether, APayoutWhileAnImportCorrectsTheRefundWaitsAndFindsTheNewTotal)
{
    // The policy as an import finds it by number.
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_no_converted = 'AU1' WHERE apolice_id = " + S(term));
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        const std::string prefix = "F" + S(round) + "N";
        const long recibo = Receipt(prefix + "1", 3);
        // The correction has read the stored refund, not paid out, when the payout comes.
        const auto turns = Turns(*a,
                                 "receipts " + prefix + " 1 1 AU-1 " + S(insurer) +
                                     " 2025-03-01 2025-05-31 update refund total 120 hold",
                                 *b, "collections " + prefix + " 1 1 100");
        ASSERT_TRUE(turns) << "round " << round;
        const auto& [corrected, payout] = *turns;
        EXPECT_EQ(corrected.rfind("done 1 0 0", 0), 0u) << "round " << round << ": " << corrected;
        // The payout of 100 finds the total of 120 and is refused as of another amount.
        EXPECT_NE(payout.find(std::string(policies::modImport::CobrancaPremioDiferente) + "120,00"), std::string::npos)
            << "round " << round << ": " << payout;
        EXPECT_EQ(Show(Column("premio_total", recibo)), "120") << "round " << round;
        EXPECT_EQ(Show(Column("pp_valor", recibo)), "0") << "round " << round;
        EXPECT_EQ(Legs(client, recibo, 28), "") << "round " << round;
        ExpectBalanced();
    }
}

TEST_F(ImportingTogether, TwoReceiptsOfATermImportedAtOnceBothCountInItsPremiums)
{
    // Half-yearly instalments: the premiums are the two receipts of the year, each of its own amount.
    const long semestral = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, "
                                            "fraccionamento, mes_interval) VALUES ('Semestral', 2, 6)");
    Peer a = Start(LUMENO_IMPORT_PEER), b = Start(LUMENO_IMPORT_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        const std::string numero = "PM" + S(round);
        const long termo = Term(insurer, numero);
        component.Execute("UPDATE tbClientes_Rarireze SET forma_pagamento_id = " + S(semestral) +
                          " WHERE apolice_id = " + S(termo));
        const std::string rest = " 1 1 " + numero + " " + S(insurer) + " 2025-03-01 2025-05-31 recompute total ";
        // The first has read the term's receipts for its premiums when the second adds its own.
        const auto turns = Turns(*a, "receipts PA" + S(round) + "N" + rest + "100 hold-premiums", *b,
                                 "receipts PB" + S(round) + "N" + rest + "150");
        ASSERT_TRUE(turns) << "round " << round;
        Tally tally;
        Add(tally, turns->first);
        Add(tally, turns->second);
        EXPECT_EQ(tally.done, 2) << "round " << round;
        EXPECT_EQ(Show(Committed("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " + S(termo))), "250")
            << "round " << round;
        ExpectBalanced();
    }
}

} // namespace
