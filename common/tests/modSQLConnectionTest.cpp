#include "common/modSQLConnection.h"
#include "common/tests/ComponentTexts.h"

#include "common/modEncriptSerial.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace modSQLConnection;

namespace {

// Links to the embedded servers that the test can cut, as a server would drop its clients: every
// statement on a cut link fails, while the link still believes in the transaction it held.
std::atomic<int> linkGeneration{0};
std::atomic<int> openDelayMs{0};

[[noreturn]] void LinkFailure() { throw db::DbError(db::errProviderFailure, "Falha na ligação de comunicação.", 11); }

class CuttableSession : public db::Session
{
public:
    explicit CuttableSession(std::unique_ptr<db::Session> inner) : inner_(std::move(inner)), generation_(linkGeneration)
    {
    }

    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        Check();
        return inner_->Execute(text, parameters, onRows, forUpdate);
    }
    void BeginTrans() override { Check(), inner_->BeginTrans(); }
    void CommitTrans() override { Check(), inner_->CommitTrans(); }
    void RollbackTrans() override
    {
        // The server dropped the transaction with the link.
        inner_->RollbackTrans();
        Check();
    }
    int TransactionCount() const override { return inner_->TransactionCount(); }
    void SetCommandTimeout(long seconds) override { inner_->SetCommandTimeout(seconds); }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        Check();
        return inner_->InsertRow(table, temp, values);
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        Check();
        return inner_->UpdateRow(table, temp, key, values, originals);
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        Check();
        return inner_->DeleteRow(table, temp, key);
    }
    std::unique_ptr<db::RowSet> ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                        const db::RowKey& key) override
    {
        Check();
        return inner_->ReadRow(table, temp, columns, key);
    }

private:
    void Check() const
    {
        if (generation_ != linkGeneration) LinkFailure();
    }
    std::unique_ptr<db::Session> inner_;
    int generation_;
};

class CuttableBackend : public db::Backend
{
public:
    std::unique_ptr<db::Session> Open(const db::ConnectionSettings& settings) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(openDelayMs.load()));
        return std::make_unique<CuttableSession>(db::FindBackend("SQLOLEDB")->Open(settings));
    }
};

std::string LinkString(const std::string& server)
{
    return "Provider=LumenoTeste;Persist Security Info=True;User ID=sa;Password=segredo;Initial Catalog=Lumeno;"
           "Data Source=" +
           server;
}

struct frmTeste : ui::Form
{
    frmTeste() : ui::Form("frmTeste", "Teste", ui::Rect{0, 0, 6000, 4000}) {}
};

// Prompts whose message loop the test can watch.
class WatchedPrompts : public ui::testkit::PromptScript
{
public:
    std::function<void()> onDoEvents;
    void DoEvents() override
    {
        if (onDoEvents) onDoEvents();
        PromptScript::DoEvents();
    }
};

class ModSQLConnectionTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    com::standins::testkit::ErrorCapture capture;
    WatchedPrompts prompts;
    ConnectionState state{commontest::PoliciesTexts};
    std::shared_ptr<frmTeste> form = std::make_shared<frmTeste>();

    void SetUp() override
    {
        static bool registered = [] {
            db::RegisterBackend("LumenoTeste", std::make_shared<CuttableBackend>());
            return true;
        }();
        (void)registered;
        modEncriptSerial::State().Reset();
        openDelayMs = 0;
        for (const char* server : {"A", "B"}) {
            db::Server::Create(server);
            db::Server::CreateCatalog(server, "Lumeno");
            db::Server::SetLogin(server, "sa", "segredo", true);
        }
    }
    void TearDown() override { state.Reset(); }

    // What SQLConnect leaves behind: the shared connection open on the primary server.
    void Connect(const std::string& inUse = "A")
    {
        state.strSQLMasterConnString = modEncriptSerial::EncriptSerial(LinkString("A"), state.texts);
        state.strSQLSecondaryConnString = modEncriptSerial::EncriptSerial(LinkString("B"), state.texts);
        state.bSQLUseSecondary = inUse == "B";
        state.SqlServer().Open(LinkString(inUse));
        state.bSQLConnected = true;
    }
    static void StopServer(const std::string& server)
    {
        std::filesystem::rename(db::ServerFolder(server), db::ServerFolder(server) + ".parado");
    }
    static void CutLinks() { ++linkGeneration; }
    std::string ServerInUse() { return state.SqlServer().ConnectionString(); }
};

TEST_F(ModSQLConnectionTest, NeverConnectedAnswersEmptyAtOnce)
{
    form->SetMousePointer(ui::vbArrow);
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    EXPECT_EQ(form->MousePointer(), ui::vbArrow);
    EXPECT_TRUE(capture.ReconnectCalls().empty());
}

TEST_F(ModSQLConnectionTest, AGoodConnectionAnswersEmptyInsideATransactionToo)
{
    Connect();
    form->SetMousePointer(ui::vbArrow);
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    EXPECT_EQ(form->MousePointer(), ui::vbArrow) << "the hourglass is put back";

    state.SqlServer().BeginTrans("Gravar");
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    db::Connection* connection = nullptr;
    EXPECT_EQ(SQLCheckConnection(state, nullptr, connection, true, true), "");
    EXPECT_EQ(connection, &state.SqlServer()) << "the shared connection is handed back";
    EXPECT_EQ(state.SqlServer().TransactionCount(), 1) << "the probe leaves the transaction alone";
    EXPECT_TRUE(capture.ReconnectCalls().empty());
}

TEST_F(ModSQLConnectionTest, WhileTheConnectionIsOpeningOtherProbesAnswerDots)
{
    state.strSQLMasterConnString = modEncriptSerial::EncriptSerial(LinkString("A"), state.texts);
    openDelayMs = 100;
    state.SqlServer().Open(LinkString("A"), {}, {}, db::adAsyncConnect);
    form->SetMousePointer(ui::vbArrow);
    EXPECT_EQ(SQLCheckConnection(state, form.get()), StillConnecting);
    EXPECT_EQ(form->MousePointer(), ui::vbArrow);
    while (state.SqlServer().State() == db::adStateConnecting)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(ModSQLConnectionTest, ALostConnectionReopensOnTheServerInUse)
{
    Connect();
    form->SetWindowState(ui::vbMaximized);
    CutLinks();
    openDelayMs = 30;

    std::vector<std::string> meanwhile;
    int windowStateMeanwhile = -1, pointerMeanwhile = -1;
    prompts.onDoEvents = [&] {
        // Other windows run while the open is awaited.
        meanwhile.push_back(SQLCheckConnection(state, nullptr));
        windowStateMeanwhile = form->WindowState();
        pointerMeanwhile = form->MousePointer();
    };
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    prompts.onDoEvents = nullptr;

    ASSERT_FALSE(meanwhile.empty());
    EXPECT_EQ(meanwhile.front(), StillConnecting);
    EXPECT_EQ(windowStateMeanwhile, ui::vbMinimized);
    EXPECT_EQ(pointerMeanwhile, ui::vbHourglass);
    EXPECT_EQ(form->WindowState(), ui::vbNormal) << "normal, even though it was maximized";
    EXPECT_EQ(form->MousePointer(), ui::vbDefault);
    EXPECT_EQ(capture.ReconnectCalls(),
              (std::vector<std::string>{"SQLReconnectShow", "SQLReconnectShutdown", "SQLReconnectShowOK"}));
    EXPECT_EQ(capture.CallsTo("SQLReconnectShow")[0].args, (std::vector<std::string>{"frmTeste"}));
    EXPECT_EQ(ServerInUse(), LinkString("A"));
    EXPECT_FALSE(state.bSQLTransactionLost);
    EXPECT_EQ(state.SqlServer().Execute("SELECT 1 AS um")["um"].Value().NumberValue(), 1);
}

TEST_F(ModSQLConnectionTest, ServersAreTriedInUseFirstThenTheOther)
{
    const struct
    {
        std::string inUse, stopped, expected;
    } cases[] = {
        {"A", "A", "B"},
        {"B", "B", "A"},
        {"B", "A", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inUse + " in use, " + c.stopped + " stopped");
        state.Reset();
        Connect(c.inUse);
        CutLinks();
        StopServer(c.stopped);
        EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
        EXPECT_EQ(ServerInUse(), LinkString(c.expected));
        EXPECT_EQ(state.bSQLUseSecondary, c.inUse == "B") << "the probe changes nothing of the state";
        std::filesystem::rename(db::ServerFolder(c.stopped) + ".parado", db::ServerFolder(c.stopped));
    }
}

TEST_F(ModSQLConnectionTest, WithBothServersGoneTheProbeFailsWithTheReason)
{
    Connect();
    CutLinks();
    StopServer("A");
    StopServer("B");
    form->SetWindowState(ui::vbMaximized);
    std::string answer = SQLCheckConnection(state, form.get());
    EXPECT_EQ(answer, "O servidor de dados 'B' não existe ou não está acessível.");
    EXPECT_EQ(state.SqlServer().State(), db::adStateClosed);
    EXPECT_EQ(state.SqlServer().ConnectionTimeout(), 15) << "its own timeout is put back";
    EXPECT_EQ(capture.ReconnectCalls(),
              (std::vector<std::string>{"SQLReconnectShow", "SQLReconnectShutdown", "SQLReconnectShowBad"}));
    EXPECT_EQ(form->WindowState(), ui::vbNormal);

    // Strings that can't even be opened raise at once: the failure is what the last one raised.
    state.strSQLMasterConnString = modEncriptSerial::EncriptSerial("Provider=Nenhum;Data Source=A", state.texts);
    state.strSQLSecondaryConnString = modEncriptSerial::EncriptSerial("Provider=Nenhum;Data Source=B", state.texts);
    EXPECT_EQ(SQLCheckConnection(state, nullptr), "Provider cannot be found. It may not be properly installed.");
}

TEST_F(ModSQLConnectionTest, AnOpenThatRaisesTriesTheOtherServerInTheSamePass)
{
    Connect();
    state.strSQLMasterConnString = modEncriptSerial::EncriptSerial("Provider=Nenhum;Data Source=A", state.texts);
    state.SqlServer().Close();
    EXPECT_EQ(SQLCheckConnection(state, nullptr), "");
    EXPECT_EQ(ServerInUse(), LinkString("B"));
}

TEST_F(ModSQLConnectionTest, ALostTransactionIsNeverCarriedOnElsewhere)
{
    Connect();
    state.SqlServer().Execute("CREATE TABLE t (id int)");
    state.SqlServer().BeginTrans("Gravar");
    state.SqlServer().Execute("INSERT INTO t VALUES (1)");
    CutLinks();

    // The writer's next probe fails: it must roll back, not go on outside a transaction.
    EXPECT_EQ(SQLCheckConnection(state, form.get()), ConnectionMissing);
    EXPECT_TRUE(capture.ReconnectCalls().empty());
    EXPECT_THROW(state.SqlServer().RollbackTrans(), db::DbError);

    // Once the writer has let go, the connection is reopened, without its lost row.
    SetReconnectFlag(state, true);
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    EXPECT_TRUE(state.bSQLTransactionLost);
    EXPECT_EQ(state.SqlServer().Execute("SELECT COUNT(*) AS n FROM t")["n"].Value().NumberValue(), 0);
    SetReconnectFlag(state, false);
    EXPECT_FALSE(state.bSQLTransactionLost);
    EXPECT_FALSE(state.bSQLWatchTransaction);
}

TEST_F(ModSQLConnectionTest, WithoutReconnectALostConnectionIsOnlyReported)
{
    Connect();
    CutLinks();
    db::Connection* connection = nullptr;
    EXPECT_EQ(SQLCheckConnection(state, form.get(), connection, false, false), ConnectionMissing);
    EXPECT_TRUE(capture.ReconnectCalls().empty());
    EXPECT_TRUE(capture.Reports().empty()) << "the probe reports nothing itself";
}

TEST_F(ModSQLConnectionTest, AMissingReporterStopsNoReconnection)
{
    Connect();
    state.SqlServer().Close();
    com::ScopedClass broken("ErrorReporting.General", []() -> core::ObjectPtr { core::Raise(429); });
    form->SetWindowState(ui::vbMaximized);
    EXPECT_EQ(SQLCheckConnection(state, form.get()), "");
    EXPECT_EQ(state.SqlServer().State(), db::adStateOpen);
    EXPECT_EQ(form->WindowState(), ui::vbNormal);
}

} // namespace
