// Two desktops on one book of a database server at once: this process and a second one
// (desktop_peer), each with the policies component connected to the same catalog, each writing
// through the component's own code. Every wait ends by what the other process answers, or by the
// server (a lock timeout, a deadlock), never by the clock.
#include "DesktopSteps.h"

#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "db/testing/TestEngine.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/PgSession.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using core::Variant;
using namespace twodesktops;
using policies::Data;

namespace {

constexpr const char* PeerMachine = "balcao-2";
// Long enough for a loaded machine; a step that takes longer has hung.
constexpr int ReplyWaitMs = 120000;

std::string S(long v) { return std::to_string(v); }

// The other desktop: desktop_peer, fed one step a line, answering one line each.
class OtherDesktop
{
public:
    OtherDesktop(const std::string& connectionString, const std::string& user)
        : child_({LUMENO_DESKTOP_PEER, connectionString, user})
    {
    }
    ~OtherDesktop() { child_.Finish(ReplyWaitMs); } // the peer ends at the end of its input

    void Send(const std::string& step) { ASSERT_TRUE(child_.WriteLine(step)) << step; }
    // The answer to the oldest step not yet answered: "ok <value> <transaction count>",
    // "failed <transaction count> <message>" or "error <number> <native> <transaction count> <text>".
    std::string Reply()
    {
        std::string partial;
        if (auto line = child_.ReadLine(ReplyWaitMs, &partial)) return *line;
        ADD_FAILURE() << "the other desktop did not answer (so far: " << partial << ")";
        return "no answer";
    }
    std::string Ask(const std::string& step)
    {
        Send(step);
        return Reply();
    }

private:
    core::testkit::PipedChild child_;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The value of an "ok" answer.
std::string Value(const std::string& reply)
{
    const auto w = Words(reply);
    EXPECT_TRUE(w.size() == 3 && w[0] == "ok") << reply;
    return w.size() > 1 ? w[1] : "";
}

long NativeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.NativeError();
    }
    return -1;
}

class TwoDesktops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (dbschema::TestEngine() != dbschema::Engine::Postgres)
            GTEST_SKIP() << "two desktops share a book only on a database server (LUMENO_TEST_ENGINE=postgres)";
        component = std::make_unique<policies::testing::ConnectedComponent>();
        component->GrantCreate();
        component->Execute("INSERT INTO tbContadores (proposta_no) VALUES (126)");
        client = Contact("tbClientes", "cliente_id", 123, "'Maria O''Neil'");
        const long insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
        Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
        for (long* term : {&first, &second}) {
            *term = component->Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                      "data_inicio, data_termo, nvigor) VALUES (" +
                                      S(client) + ", " + S(insurer) + ", 'AU-1', '2025-01-01', '2025-12-31', 0)");
            component->Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                               S(*term));
            component->GrantContract(*term);
        }
        other = std::make_unique<OtherDesktop>(
            component->database.ConnectionString() + ";Workstation ID=" + PeerMachine, component->user);
        ASSERT_EQ(other->Reply(), "ready");
    }

    long Contact(const std::string& table, const std::string& keyColumn, long key, const std::string& name)
    {
        const long id = component->Insert("INSERT INTO tbContactos (nome_union) VALUES (" + name + ")");
        component->Execute("INSERT INTO " + table + " (contacto_id, " + keyColumn + ") VALUES (" + S(id) + ", " +
                           S(key) + ")");
        return id;
    }
    // A column of a term as it is committed, read by neither desktop.
    std::string Column(long term, const std::string& column)
    {
        return core::CStr(
            component->Scalar("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " + S(term)));
    }
    std::string Rename(long term, const std::string& apolice_no)
    {
        return "UPDATE tbClientes_Rarireze SET apolice_no = '" + apolice_no + "' WHERE apolice_id = " + S(term);
    }

    ui::testkit::ScriptedPrompts prompts; // this desktop is asked nothing
    std::unique_ptr<policies::testing::ConnectedComponent> component;
    std::unique_ptr<OtherDesktop> other;
    long client = 0, first = 0, second = 0;
};

} // namespace

TEST_F(TwoDesktops, ReceiptsAndTermsMadeAtOnceKeepTheirOwnIdsAndProposalNumbers)
{
    // Each side's save runs while the other's is on its way; each reads back the id of its own row.
    std::map<long, std::string> numbers;
    for (int i = 1; i <= 3; ++i) {
        other->Send("receipt " + S(first) + " P-" + S(i));
        const auto mine = SaveNewReceipt(first, "T-" + S(i));
        ASSERT_TRUE(mine.Saved);
        const std::string theirs = other->Reply();
        ASSERT_EQ(Words(theirs)[0], "ok") << theirs;
        numbers[mine.Recibo_ID] = "T-" + S(i);
        numbers[std::stol(Value(theirs))] = "P-" + S(i);
    }
    ASSERT_EQ(numbers.size(), 6u);
    for (const auto& [id, number] : numbers)
        EXPECT_EQ(core::CStr(component->Scalar("SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                               S(id))),
                  number);

    other->Send("term " + S(client));
    const long mine = NewTerm(client);
    ASSERT_NE(mine, 0);
    const std::string theirs = Value(other->Reply());
    EXPECT_EQ(std::set<std::string>({ProposalOf(mine), theirs}), std::set<std::string>({"126", "127"}));
    EXPECT_EQ(core::CStr(component->Scalar("SELECT proposta_no FROM tbContadores")), "128");
}

TEST_F(TwoDesktops, TheSecondOptimisticUpdateOfATermFailsAndWritesNothing)
{
    EXPECT_EQ(other->Ask("read " + S(first)), "ok AU-1 0");
    db::Recordset mine(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " + S(first),
                       db::adOpenKeyset, db::adLockOptimistic);
    mine["apolice_no"].SetValue(Variant("AU-1/A"));
    mine.Update();
    const auto refused = Words(other->Ask("write AU-1/B"));
    ASSERT_GE(refused.size(), 4u);
    EXPECT_EQ(refused[0], "error");
    EXPECT_EQ(refused[1], S(db::errRowNotLocated));
    EXPECT_EQ(Column(first, "apolice_no"), "AU-1/A");
    // Read again, the row takes the change.
    EXPECT_EQ(other->Ask("read " + S(first)), "ok AU-1/A 0");
    EXPECT_EQ(other->Ask("write AU-1/B"), "ok - 0");
    EXPECT_EQ(Column(first, "apolice_no"), "AU-1/B");
}

TEST_F(TwoDesktops, WhileOneHoldsATransactionTheOtherReadsAtOnceAndItsWriteEndsWith1222)
{
    ASSERT_EQ(other->Ask("begin"), "ok - 1");
    ASSERT_EQ(other->Ask("execute " + Rename(first, "AU-2")), "ok 1 1");

    db::Connection& cn = Data.SqlServer();
    cn.SetCommandTimeout(2);
    db::Transaction tx(cn, "TwoDesktops");
    // A read that waited for the lock would end at the lock timeout instead of answering: the
    // policy window opens the term as it was committed.
    {
        auto window = std::make_shared<policies::frmApolice>();
        window->Working = false;
        window->Apolice_ID = first;
        ASSERT_TRUE(window->Fill());
        EXPECT_EQ(window->FXapolice_no.Text(), "AU-1");
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
    }
    const auto start = std::chrono::steady_clock::now();
    long number = 0, native = 0;
    try {
        cn.Execute(Rename(first, "AU-3"));
    } catch (const db::DbError& e) {
        number = e.Number();
        native = e.NativeError();
    }
    EXPECT_EQ(native, 1222);
    EXPECT_EQ(number, db::errTimeoutExpired);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "it waited for the lock";
    // The statement ended, not the transaction; the other's write is still theirs to commit.
    EXPECT_EQ(cn.TransactionCount(), 1);
    EXPECT_EQ(other->Ask("commit"), "ok - 0");
    cn.Execute(Rename(second, "AU-4"));
    tx.Commit();
    EXPECT_EQ(Column(first, "apolice_no"), "AU-2");
    EXPECT_EQ(Column(second, "apolice_no"), "AU-4");
}

TEST_F(TwoDesktops, AForcedDeadlockMakesOneOfThemTheVictimWith1205AndUndoesItsWholeTransaction)
{
    db::Connection& cn = Data.SqlServer();
    db::Transaction tx(cn, "TwoDesktops");
    cn.Execute(Rename(first, "mine"));
    ASSERT_EQ(other->Ask("begin"), "ok - 1");
    ASSERT_EQ(other->Ask("execute " + Rename(second, "theirs")), "ok 1 1");
    // Each now asks for the row the other holds: whichever asks second closes the circle.
    other->Send("execute " + Rename(first, "theirs"));
    const long mine = NativeOf([&] { cn.Execute(Rename(second, "mine")); });
    const auto theirs = Words(other->Reply());
    ASSERT_GE(theirs.size(), 3u);
    const bool iLost = mine == 1205, theyLost = theirs[0] == "error" && theirs.size() > 3 && theirs[2] == "1205";
    ASSERT_NE(iLost, theyLost) << "mine " << mine << ", theirs " << theirs[0] << " " << theirs[2];
    // The victim's writer then rolls back on its error path, finding nothing left to undo.
    if (iLost) {
        EXPECT_EQ(cn.TransactionCount(), 0);
        EXPECT_NO_THROW(tx.Rollback());
        EXPECT_EQ(theirs, Words("ok 1 1"));
        EXPECT_EQ(other->Ask("commit"), "ok - 0");
    } else {
        EXPECT_EQ(mine, -1);
        EXPECT_EQ(theirs[3], "0") << "the victim's transaction is gone";
        EXPECT_EQ(other->Ask("rollback"), "ok - 0");
        EXPECT_EQ(cn.TransactionCount(), 1);
        tx.Commit();
    }
    const std::string winner = iLost ? "theirs" : "mine";
    EXPECT_EQ(Column(first, "apolice_no"), winner);
    EXPECT_EQ(Column(second, "apolice_no"), winner);
}

TEST_F(TwoDesktops, AConnectionEndedByTheAdministratorFailsItsNextStatementAndStaysEnded)
{
    ASSERT_EQ(other->Ask("begin"), "ok - 1");
    ASSERT_EQ(other->Ask("execute " + Rename(first, "AU-2")), "ok 1 1");

    // The administrator finds the other desktop among the server's connections and ends it.
    dbschema::PgCluster& cluster = dbschema::TestCluster();
    db::ConnectionSettings admin;
    admin.provider = "PostgreSQL";
    admin.dataSource = cluster.DataSource();
    admin.userId = cluster.User();
    admin.password = cluster.Password();
    int pid = 0;
    for (const auto& a : db::pg::PgServer(admin).Connections())
        if (a.machine == PeerMachine && a.catalog == component->database.Catalog()) {
            EXPECT_EQ(pid, 0) << "one connection";
            pid = a.pid;
        }
    ASSERT_NE(pid, 0);
    admin.initialCatalog = component->database.Catalog();
    db::pg::PgSession(admin).RunSql("SELECT pg_terminate_backend($1, 60000)", {Variant(std::int32_t(pid))}, {});

    const std::string lost =
        "error " + S(db::errProviderFailure) + " 0 0 A ligação ao servidor de dados foi interrompida.";
    EXPECT_EQ(other->Ask("scalar SELECT apolice_no FROM tbClientes_Rarireze WHERE apolice_id = " + S(first)), lost);
    // Never a new connection behind the writer's back: the next statements fail too, and so does a save.
    EXPECT_EQ(other->Ask("execute " + Rename(second, "AU-3")), lost);
    EXPECT_EQ(other->Ask("receipt " + S(first) + " P-1"), lost);
    // Its writer's error path rolls back what the server already undid.
    EXPECT_EQ(other->Ask("rollback"), "ok - 0");
    EXPECT_EQ(Column(first, "apolice_no"), "AU-1");
    EXPECT_EQ(Column(second, "apolice_no"), "AU-1");
    EXPECT_EQ(core::CLng(component->Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos")), 0);
}
