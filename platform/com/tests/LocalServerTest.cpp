// Objects of a server program reached over a private session bus.
#include "platform/com/LocalServer.h"
#include "platform/com/Com.h"
#include "platform/com/testing/PrivateBus.h"
#include "platform/core/Errors.h"
#include "platform/core/testing/PipedChild.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using com::testing::PrivateBus;
using com::testing::ProcessAlive;
using com::testing::RunProgram;
using com::testing::WaitUntil;
using core::Variant;
using namespace std::chrono_literals;

namespace {

constexpr const char* ProgId = "LumenoTest.Server";

// A client in a process of its own (lumeno-test-client), holding one object until stopped.
class OtherClient
{
public:
    OtherClient() : child_({LUMENO_TEST_CLIENT, ProgId})
    {
        const std::string line = child_.ReadLine(60000).value_or("");
        serverPid_ = line.empty() ? 0 : std::atol(line.c_str());
    }
    // The server process its object lives in, 0 when it got none.
    pid_t ServerPid() const { return serverPid_; }
    void Kill() { child_.Kill(); }
    void Stop() { child_.CloseInput(); }

private:
    core::testkit::PipedChild child_;
    pid_t serverPid_ = 0;
};

class LocalServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(RunProgram({LUMENO_TEST_SERVER, "--regserver"}), 0); }

    std::string BusName() const
    {
        char resolved[PATH_MAX];
        return com::LocalServerBusName(LUMENO_TEST_SERVER, ::realpath(home.Path().c_str(), resolved));
    }
    pid_t ServerPid() const { return bus.NameOwnerPid(BusName()); }

    PrivateBus bus;
    winreg::TempHome home;
};

long PidOf(const core::ObjectPtr& object) { return long(com::CallByName(object, "Pid", com::vbMethod).NumberValue()); }

TEST_F(LocalServerTest, EveryVariantKindComesBackAsItLeft)
{
    core::ObjectPtr server = com::CreateObject(ProgId);
    const Variant cases[] = {
        Variant(),
        core::Null,
        Variant(""),
        Variant("ação € \xff raw"),
        Variant(std::string("a\0b", 3)),
        Variant(std::int32_t(-2147483647 - 1)),
        Variant(std::int16_t(-7)),
        Variant(std::uint8_t(200)),
        Variant(true),
        Variant(false),
        Variant(1.0 / 3.0),
        Variant(2.5f),
        Variant(core::Currency::FromRaw(-1234567890123)),
        Variant(core::DateTime(45000.75)),
        Variant(core::VariantArray{Variant(1), core::Null, Variant("x"), Variant(core::VariantArray{Variant()})}),
    };
    for (const auto& value : cases) {
        Variant back = com::CallByName(server, "Echo", com::vbMethod, value);
        EXPECT_TRUE(back.SameAs(value)) << value.ToDebugString() << " came back as " << back.ToDebugString();
    }
    EXPECT_EQ(std::string(server->ClassName()), "Server");
}

TEST_F(LocalServerTest, ByReferenceArgumentsComeBackChanged)
{
    core::ObjectPtr server = com::CreateObject(ProgId);
    Variant number(21);
    Variant before = com::CallByName(server, "Twice", com::vbMethod, number);
    EXPECT_TRUE(before.SameAs(Variant(21)));
    EXPECT_TRUE(number.SameAs(Variant(42))) << number.ToDebugString();

    // A value stays the caller's own; a variable passed by reference takes the server's change.
    Variant first("a");
    const Variant second("b");
    com::CallByName(server, "Append", com::vbMethod, first, second);
    EXPECT_EQ(first.StringRef(), "a+");
    EXPECT_EQ(second.StringRef(), "b");

    EXPECT_TRUE(com::CallByName(server, "Missing", com::vbMethod, com::Missing).BoolValue());
    EXPECT_FALSE(com::CallByName(server, "Missing", com::vbMethod, Variant(1)).BoolValue());
}

TEST_F(LocalServerTest, ErrorsRaisedByTheServerArriveWithNumberAndDescription)
{
    core::ObjectPtr server = com::CreateObject(ProgId);
    const struct
    {
        long number;
        std::string description;
        std::string arrives;
    } cases[] = {
        {3021, "Não há registo corrente", "Não há registo corrente"},
        {-2147418105, "negativo", "negativo"},
        {5, "", "Invalid procedure call or argument"}, // the server's standard text for its number
        // A stray byte crosses as the Windows-1252 letter it stands for.
        {13, "byte \xff alone", "byte \xc3\xbf alone"},
    };
    for (const auto& c : cases) {
        try {
            com::CallByName(server, "Fail", com::vbMethod, Variant(int(c.number)), Variant(c.description));
            ADD_FAILURE() << "no error for " << c.number;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.arrives);
        }
    }
    try {
        com::CallByName(server, "NoSuchMember", com::vbMethod);
        ADD_FAILURE() << "no error for an unknown member";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 438);
    }
    // The object still answers after its errors.
    EXPECT_EQ(PidOf(server), long(ServerPid()));
}

TEST_F(LocalServerTest, AClassTheServerDoesNotHaveOrAMissingServerGives429)
{
    ASSERT_TRUE(com::WriteClassKeys("LumenoTest.Unknown", "{00000000-0000-0000-0000-00000000000A}", "LocalServer32",
                                    LUMENO_TEST_SERVER));
    ASSERT_TRUE(com::WriteClassKeys("LumenoTest.NoProgram", "{00000000-0000-0000-0000-00000000000B}", "LocalServer32",
                                    "/nonexistent/program"));
    for (const char* progId : {"LumenoTest.Unknown", "LumenoTest.NoProgram"}) {
        try {
            com::CreateObject(progId);
            ADD_FAILURE() << progId;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 429) << progId;
            EXPECT_EQ(e.Description(), "O componente não pode criar o objecto") << progId;
        }
    }
}

TEST_F(LocalServerTest, ServerStartsOnFirstRequestIsSharedAndEndsAfterTheLastRelease)
{
    EXPECT_EQ(ServerPid(), 0) << "a server before any request";
    core::ObjectPtr first = com::CreateObject(ProgId);
    const pid_t pid = ServerPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(PidOf(first), long(pid));

    OtherClient other;
    EXPECT_EQ(other.ServerPid(), pid) << "a second client got its own server";
    core::ObjectPtr second = com::CreateObject(ProgId);
    EXPECT_EQ(PidOf(second), long(pid));

    first.reset();
    second.reset();
    other.Stop();
    auto released = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(pid); }, 5s)) << "the server outlived its objects";
    EXPECT_GE(std::chrono::steady_clock::now() - released, 1s) << "the server did not wait at all";
    EXPECT_EQ(ServerPid(), 0);
}

TEST_F(LocalServerTest, AKilledClientDoesNotKeepTheServerAlive)
{
    pid_t pid = 0;
    {
        OtherClient other;
        pid = other.ServerPid();
        ASSERT_GT(pid, 0);
        other.Kill();
    }
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(pid); }, 5s)) << "the killed client's object kept it";
}

TEST_F(LocalServerTest, ACallOnAServerThatIsGoneGives462)
{
    core::ObjectPtr server = com::CreateObject(ProgId);
    const pid_t pid = ServerPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return ServerPid() == 0; }, 5s));
    try {
        com::CallByName(server, "Pid", com::vbMethod);
        ADD_FAILURE() << "a call reached a dead server";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), com::errRemoteServerUnavailable);
        EXPECT_EQ(e.Description(), "O servidor remoto não existe ou não está disponível");
    }
    // A new object starts a new server.
    EXPECT_NE(PidOf(com::CreateObject(ProgId)), long(pid));
}

TEST_F(LocalServerTest, TwoHomesGetTwoServers)
{
    core::ObjectPtr first = com::CreateObject(ProgId);
    winreg::TempHome other;
    ASSERT_EQ(RunProgram({LUMENO_TEST_SERVER, "--regserver"}), 0);
    core::ObjectPtr second = com::CreateObject(ProgId);
    EXPECT_NE(PidOf(first), PidOf(second));
}

TEST_F(LocalServerTest, UnregisteringRemovesTheClassAndTheActivationFile)
{
    ASSERT_EQ(RunProgram({LUMENO_TEST_SERVER, "--unregserver"}), 0);
    EXPECT_FALSE(std::filesystem::exists(bus.ServicesFolder() + "/" + BusName() + ".service"));
    try {
        com::CreateObject(ProgId);
        ADD_FAILURE() << "the class is still registered";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

TEST_F(LocalServerTest, ACallWaitsForASlowMember)
{
    core::ObjectPtr server = com::CreateObject(ProgId);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(com::CallByName(server, "Slow", com::vbMethod, Variant(300)).SameAs(Variant(300)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
}

} // namespace

namespace {

TEST_F(LocalServerTest, RegisteringDropsTheActivationFilesOfHomesThatAreGone)
{
    std::string goneFile;
    {
        winreg::TempHome gone;
        ASSERT_EQ(RunProgram({LUMENO_TEST_SERVER, "--regserver"}), 0);
        char resolved[PATH_MAX];
        goneFile = bus.ServicesFolder() + "/" +
                   com::LocalServerBusName(LUMENO_TEST_SERVER, ::realpath(gone.Path().c_str(), resolved)) + ".service";
        ASSERT_TRUE(std::filesystem::exists(goneFile));
    }
    const std::string ownFile = bus.ServicesFolder() + "/" + BusName() + ".service";
    ASSERT_EQ(RunProgram({LUMENO_TEST_SERVER, "--regserver"}), 0);
    EXPECT_FALSE(std::filesystem::exists(goneFile));
    EXPECT_TRUE(std::filesystem::exists(ownFile));
    core::ObjectPtr server = com::CreateObject(ProgId);
    EXPECT_EQ(PidOf(server), long(ServerPid()));
}

} // namespace

namespace {

// What a call asked of the caller while it waited: events delivered, and the answers it got.
struct ScriptedWaiter : com::RemoteCallWaiter
{
    explicit ScriptedWaiter(std::vector<bool> answers) : answers(std::move(answers)) {}
    void Pump() override { ++pumps; }
    bool WaitAgain() override { return asked < answers.size() && answers[asked++]; }
    std::vector<bool> answers;
    std::size_t asked = 0;
    int pumps = 0;
};

void SetServerTimeout(std::uint32_t seconds)
{
    using namespace winreg;
    HKEY key = 0;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "ServerTimeout", 0, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&seconds), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(LocalServerTest, ASilentServerIsGivenUpAtTheTimeoutOrWaitedForAgain)
{
    EXPECT_EQ(com::RemoteCallTimeout(), 30s);
    SetServerTimeout(1);
    EXPECT_EQ(com::RemoteCallTimeout(), 1s);
    core::ObjectPtr server = com::CreateObject(ProgId);
    const pid_t pid = ServerPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGSTOP);
    const struct
    {
        const char* what;
        bool withWaiter;
        std::vector<bool> answers; // true: wait again
        std::size_t asked;
        std::chrono::milliseconds atLeast;
    } cases[] = {
        {"nobody to ask: 462 at the timeout", false, {}, 0, 1s},
        {"cancelled at the first question", true, {false}, 1, 1s},
        {"waited for once more, then cancelled", true, {true, false}, 2, 2s},
    };
    for (const auto& c : cases) {
        ScriptedWaiter waiter(c.answers);
        com::RemoteCallWaiter* previous = com::SetRemoteCallWaiter(c.withWaiter ? &waiter : nullptr);
        const auto start = std::chrono::steady_clock::now();
        try {
            com::CallByName(server, "Pid", com::vbMethod);
            ADD_FAILURE() << c.what << ": a stopped server answered";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), com::errRemoteServerUnavailable) << c.what;
            EXPECT_EQ(e.Description(), "O servidor não responde") << c.what;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        com::SetRemoteCallWaiter(previous);
        EXPECT_GE(waited, c.atLeast) << c.what;
        EXPECT_EQ(waiter.asked, c.asked) << c.what;
        // The caller's events went on being delivered, every few milliseconds.
        if (c.withWaiter) {
            EXPECT_GT(waiter.pumps, 20) << c.what;
        }
    }
    // The server resumed: the same object answers again, and the answers given up on are dropped.
    ::kill(pid, SIGCONT);
    ScriptedWaiter waiter({});
    com::RemoteCallWaiter* previous = com::SetRemoteCallWaiter(&waiter);
    EXPECT_EQ(PidOf(server), long(pid));
    EXPECT_TRUE(com::CallByName(server, "Echo", com::vbMethod, Variant("x")).SameAs(Variant("x")));
    com::SetRemoteCallWaiter(previous);
    EXPECT_EQ(waiter.asked, 0u);
}

} // namespace
