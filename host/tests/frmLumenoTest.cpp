#include "db/testing/WriteCheck.h"
#include "db/Migrations.h"
#include "host/frmLumeno.h"
#include "common/modEncriptSerial.h"
#include "host/ConnectionSettings.h"
#include "host/DemoData.h"
#include "host/DemoSetup.h"
#include "host/Desktop.h"
#include "host/HostCallback.h"
#include "host/HostSession.h"
#include "platform/com/Com.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/db/Server.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fstream>
#include <gtest/gtest.h>

using namespace host;
using core::Variant;
using ui::testkit::PromptScript;

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the fake component classes received, call by call.
struct Call
{
    std::string member;
    std::vector<Variant> args; // Empty for a missing argument
    std::vector<bool> missing;
};
std::vector<Call> calls;
bool connectAnswer = true;
bool loginAnswer = true;
Variant searchAnswer;

std::vector<Call> CallsTo(const std::string& member)
{
    std::vector<Call> out;
    for (const auto& c : calls)
        if (c.member == member) out.push_back(c);
    return out;
}

// A component class: SQLConnect answers connectAnswer, NovoRegisto writes 7 into PKey,
// OpenSearch answers searchAnswer.
class FakeClass : public com::Class<FakeClass>
{
public:
    static const com::DispatchTable<FakeClass>& Members()
    {
        static const com::DispatchTable<FakeClass> table{
            com::Method("SQLConnect", &FakeClass::SQLConnect),   com::Method("ObjectOpen", &FakeClass::ObjectOpen),
            com::Method("NovoRegisto", &FakeClass::NovoRegisto), com::Method("OpenSearch", &FakeClass::OpenSearch),
            com::Method("ShutDown", &FakeClass::ShutDown),       com::Method("Login", &FakeClass::Login)};
        return table;
    }
    bool SQLConnect(com::Args& a) { return Record("SQLConnect", a), connectAnswer; }
    void ObjectOpen(com::Args& a) { Record("ObjectOpen", a); }
    void NovoRegisto(com::Args& a)
    {
        Record("NovoRegisto", a);
        a[1] = 7;
    }
    Variant OpenSearch(com::Args& a) { return Record("OpenSearch", a), searchAnswer; }
    void ShutDown(com::Args& a) { Record("ShutDown", a); }
    bool Login(com::Args& a) { return Record("Login", a), loginAnswer; }

private:
    static void Record(const std::string& member, com::Args& a)
    {
        Call c{member, {}, {}};
        for (std::size_t i = 0; i < a.Count(); ++i) {
            c.missing.push_back(a.IsMissing(i));
            c.args.push_back(a.IsMissing(i) ? Variant() : a[i]);
        }
        calls.push_back(std::move(c));
    }
};

class DesktopTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    void SetUp() override
    {
        calls.clear();
        connectAnswer = true;
        loginAnswer = true;
        searchAnswer = Variant();
        com::standins::RegisterStandIns();
        DemoReport report = PrepareDemo({});
        ASSERT_TRUE(report.ok) << report.message;
    }
    static com::Factory Fake()
    {
        return [] { return std::make_shared<FakeClass>(); };
    }
};

TEST_F(DesktopTest, ACommandWithoutItsClassOrWithoutSettingsSaysWhyInPortuguese)
{
    const struct
    {
        bool settings;
        const char* expected;
    } cases[] = {
        {true, "O componente «Rarireze_Lumn.Rarireze» não está registado neste computador, pelo que «Abrir apólice» "
               "ainda não está disponível."},
        {false, "Não há definições de ligação à base de dados neste computador"},
    };
    for (const auto& c : cases) {
        HostSession session(c.settings ? ConnectionSettings::Read() : std::nullopt);
        frmLumeno form(session);
        PromptScript script;
        script.AnswerMsgBox(ui::vbOK, c.expected);
        form.CommandMenu("mnAbrirApolice")->Click();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.Shown().size(), 1u) << "no key is asked for a command that can't run";
        EXPECT_EQ(script.Shown()[0].title, "Abrir apólice");
    }
}

TEST_F(DesktopTest, OpeningARecordConnectsTheClassOnceAndHandsItTheRowTheKeyAndTheCallback)
{
    const struct
    {
        const char* menu;
        const char* progId;
        const char* keyField;
    } commands[] = {
        {"mnAbrirApolice", "Rarireze_Lumn.Rarireze", "apolice_id"},
        {"mnAbrirPagamento", "Rarireze_Lumn.Pagamentos", "p_pagamento_id"},
    };
    for (const auto& command : commands) {
        calls.clear();
        com::ScopedClass fake(command.progId, Fake());
        HostSession session(ConnectionSettings::Read());
        frmLumeno form(session);
        PromptScript script;
        // The internal key still opens its record; what names none is told, without a column's name.
        script.AnswerInputBox("2").AnswerInputBox(" 3 ").AnswerInputBox("12a");
        script.AnswerMsgBox(ui::vbOK, "«12a».");
        script.AnswerInputBox("9999").AnswerMsgBox(ui::vbOK, "«9999».");
        script.AnswerInputBox("");
        for (int i = 0; i < 5; ++i)
            form.CommandMenu(command.menu)->Click();
        EXPECT_EQ(script.Pending(), 0u);
        for (const auto& shown : script.Shown())
            EXPECT_EQ(shown.text.find(command.keyField), std::string::npos) << shown.text;

        auto connects = CallsTo("SQLConnect");
        ASSERT_EQ(connects.size(), 1u);
        const auto settings = *ConnectionSettings::Read();
        const std::vector<std::string> expected = {"sa", settings.password, "sa", settings.password, "Lumeno", "Demo"};
        ASSERT_EQ(connects[0].args.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(core::CStr(connects[0].args[i]), expected[i]) << i;

        auto opens = CallsTo("ObjectOpen");
        ASSERT_EQ(opens.size(), 2u) << command.menu;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(core::CLng(opens[i].args[1]), i + 2);
            auto list = opens[i].args[0].ObjectAs<db::RecordsetObject>();
            ASSERT_TRUE(list) << "the desktop's list goes as a recordset";
            list->Get().MoveFirst();
            EXPECT_EQ(list->Get().RecordCount(), 1);
            EXPECT_EQ(core::CLng(list->Get()[command.keyField].Value()), i + 2);
            EXPECT_EQ(opens[i].args[4].ObjectValue(), session.Callback());
        }
        EXPECT_TRUE(EndsWith(form.StatusText(), ": pedido enviado para o registo 3.")) << form.StatusText();

        session.ShutDown();
        EXPECT_EQ(CallsTo("ShutDown").size(), 1u);
    }
}

TEST_F(DesktopTest, APolicyNumberOpensItsNewestTermOrOffersTheContractsThatShareIt)
{
    com::ScopedClass fake("Rarireze_Lumn.Rarireze", Fake());
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    db::Connection cn;
    cn.Open(session.Settings()->ConnectionString());
    const auto scalar = [&](const std::string& sql) {
        db::Recordset rs(cn, sql);
        return core::CLng(rs.Fields()[0].Value());
    };
    const long newest = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AT-2024-000377' "
                               "ORDER BY data_inicio DESC");
    PromptScript script;
    script.AnswerInputBox("at-2024-000377");
    form.CommandMenu("mnAbrirApolice")->Click();
    ASSERT_EQ(CallsTo("ObjectOpen").size(), 1u);
    EXPECT_EQ(core::CLng(CallsTo("ObjectOpen")[0].args[1]), newest) << "the newest term, whatever the case typed";

    // Another contract under the same number (another insurer's, started later): the user chooses,
    // the newest first, one line each.
    dbschema::FixtureWrites setup;
    cn.Execute("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, tomador_id, seguradora_id, tipo_id, nvigor, "
               "data_inicio, data_termo) SELECT apolice_no, contacto_id, tomador_id, seguradora_id, 1, 0, "
               "CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2027-02-28 00:00:00',102) FROM "
               "tbClientes_Rarireze WHERE apolice_id = " + std::to_string(newest));
    const long other = scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze");
    cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + std::to_string(other));
    std::vector<std::string> lines;
    script.AnswerInputBox("AT-2024-000377");
    script.OnModal("frmEscolherRegisto", [&](ui::Form& window) {
        auto& list = dynamic_cast<ui::ListBox&>(*window.FindControl("lstRegistos"));
        for (int i = 0; i < list.ListCount(); ++i)
            lines.push_back(list.List(i));
        window.Show();
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(ui::testkit::SaveScreenshot(window, std::string(LUMENO_ARTIFACTS_DIR) + "/escolher-apolice.png"));
        list.SetListIndex(1);
        ui::testkit::Click(*window.FindControl("cmdAbrir"));
    });
    form.CommandMenu("mnAbrirApolice")->Click();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("AT-2024-000377 — ")) << lines[0];
    EXPECT_NE(lines[0].find("01-03-2026"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" — "), std::string::npos) << lines[1];
    ASSERT_EQ(CallsTo("ObjectOpen").size(), 2u);
    EXPECT_EQ(core::CLng(CallsTo("ObjectOpen")[1].args[1]), newest) << "the second line, chosen";

    // Cancelled: nothing opens.
    script.AnswerInputBox("AT-2024-000377");
    script.OnModal("frmEscolherRegisto", [](ui::Form& window) { ui::testkit::Click(*window.FindControl("cmdCancelar")); });
    form.CommandMenu("mnAbrirApolice")->Click();
    EXPECT_EQ(CallsTo("ObjectOpen").size(), 2u);
    session.ShutDown();
}

TEST_F(DesktopTest, ARefusedConnectionIsShownAndTriedAgainNextTime)
{
    com::ScopedClass fake("Rarireze_Lumn.Rarireze", Fake());
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    PromptScript script;
    connectAnswer = false;
    script.AnswerMsgBox(ui::vbOK, "não conseguiu ligar-se à base de dados «Lumeno» no servidor «Demo»");
    form.CommandMenu("mnNovaApolice")->Click();
    EXPECT_TRUE(CallsTo("NovoRegisto").empty());

    connectAnswer = true;
    form.CommandMenu("mnNovaApolice")->Click();
    EXPECT_EQ(CallsTo("SQLConnect").size(), 2u);
    auto news = CallsTo("NovoRegisto");
    ASSERT_EQ(news.size(), 1u);
    EXPECT_TRUE(news[0].missing[2]) << "no client";
    EXPECT_EQ(news[0].args[3].ObjectValue(), session.Callback());
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(DesktopTest, ARefusedConnectionSaysWhatIsMissing)
{
    com::ScopedClass fake("Rarireze_Lumn.Rarireze", Fake());
    connectAnswer = false;
    const struct
    {
        std::function<void(ConnectionSettings&)> change;
        const char* why;
    } cases[] = {
        {[](ConnectionSettings& s) { s.initialCatalog = "Inexistente"; },
         "\n\nA base de dados «Inexistente» não existe no servidor, ou o utilizador «sa» não a pode abrir."},
        {[](ConnectionSettings& s) { s.password = modEncriptSerial::EncriptSerial("errada", HostTexts); },
         "\n\nO servidor recusou o utilizador «sa»: o utilizador não existe ou a palavra-passe não é a dele."},
        {[](ConnectionSettings& s) { s.dataSource = "Nenhum"; },
         "\n\nO servidor de dados 'Nenhum' não existe ou não está acessível."},
        // The settings open the catalog: the component's refusal is its own.
        {[](ConnectionSettings&) {}, "no servidor «Demo»."},
    };
    for (const auto& c : cases) {
        ConnectionSettings settings = *ConnectionSettings::Read();
        c.change(settings);
        HostSession session(settings);
        frmLumeno form(session);
        PromptScript script;
        script.AnswerMsgBox(ui::vbOK, "não conseguiu ligar-se à base de dados");
        form.CommandMenu("mnNovaApolice")->Click();
        ASSERT_EQ(script.Shown().size(), 1u) << c.why;
        EXPECT_TRUE(script.Shown()[0].text.ends_with(c.why)) << script.Shown()[0].text;
    }
}

TEST_F(DesktopTest, ASearchInSelectionModeShowsTheRowChosen)
{
    com::ScopedClass fake("ZB_Search.General", Fake());
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    PromptScript script;
    searchAnswer = "42";
    script.AnswerInputBox("CCC01", "Chave da pesquisa");
    form.CommandMenu("mnPesquisar")->Click();
    // Connected with SQLConnect, then Login as the same user with the same password.
    auto connects = CallsTo("SQLConnect");
    auto logins = CallsTo("Login");
    ASSERT_EQ(connects.size(), 1u);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].args, (std::vector<Variant>{connects[0].args[0], connects[0].args[1]}));
    EXPECT_EQ(core::CStr(logins[0].args[0]), ConnectionSettings::Read()->user);
    auto searches = CallsTo("OpenSearch");
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(core::CStr(searches[0].args[0]), "CCC01");
    EXPECT_FALSE(core::CBool(searches[0].args[1])) << "selection mode";
    EXPECT_EQ(searches[0].args[7].ObjectValue(), session.Callback());
    EXPECT_TRUE(EndsWith(form.StatusText(), "Pesquisa «CCC01»: escolhido o registo 42.")) << form.StatusText();

    searchAnswer = Variant();
    script.AnswerInputBox("CCC01");
    form.CommandMenu("mnPesquisar")->Click();
    EXPECT_TRUE(EndsWith(form.StatusText(), "Pesquisa «CCC01» fechada sem escolha.")) << form.StatusText();
    EXPECT_EQ(CallsTo("Login").size(), 1u) << "the connected instance is reused";
}

#ifdef LUMENO_SEARCH_COMPONENT
TEST_F(DesktopTest, TheDemoConnectsTheSearchComponentWithSQLConnectAndLogin)
{
    DemoReport report = PrepareDemo({LUMENO_SEARCH_COMPONENT});
    ASSERT_TRUE(report.ok) << report.message;
    ASSERT_EQ(report.componentsRegistered, 1) << report.message;
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    // The search opens in selection mode and waits; the user closes it without a choice.
    struct CloseTheSearch : PromptScript
    {
        bool closed = false;
        void DoEvents() override
        {
            PromptScript::DoEvents();
            ui::Form* search = ui::Screen.ActiveForm();
            if (closed || !search || search->Name() != "frmPesquisar") return;
            closed = true;
            ui::testkit::CloseWindow(*search);
        }
    } script;
    script.AnswerInputBox("CCC01", "Chave da pesquisa");
    form.CommandMenu("mnPesquisar")->Click();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Shown().size(), 1u) << "no message: " << script.Shown().back().text;
    EXPECT_TRUE(script.closed);
    EXPECT_TRUE(EndsWith(form.StatusText(), "Pesquisa «CCC01» fechada sem escolha.")) << form.StatusText();
}
#endif

TEST_F(DesktopTest, ASearchWhoseLoginFailsIsNotOpened)
{
    com::ScopedClass fake("ZB_Search.General", Fake());
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    PromptScript script;
    loginAnswer = false;
    script.AnswerMsgBox(ui::vbOK, "não conseguiu iniciar a sessão de «sa» com as definições deste computador.");
    form.CommandMenu("mnPesquisar")->Click();
    EXPECT_TRUE(CallsTo("OpenSearch").empty());
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(DesktopTest, CallbacksAreLoggedAndShownAndANonZeroFlagBringsTheWindowForward)
{
    HostSession session(ConnectionSettings::Read());
    frmLumeno form(session);
    form.Show();
    com::standins::CallCapture capture;
    const Variant caller = session.CallbackObject();
    EXPECT_EQ(core::CLng(com::CallByName(caller, "hWnd", com::vbGet)), form.hWnd());

    const struct
    {
        const char* member;
        Variant id;
        Variant flag; // Empty: left out
        const char* status;
        bool forward;
    } cases[] = {
        // A record the desktop did not open: only that its window closed.
        {"RemoteKey", 12, 0, "Janela do registo 12 fechada.", false},
        {"RemoteKey", 12, Variant(), "Janela do registo 12 fechada.", false},
        {"RemoteKey", 31, 1, "Janela do recibo 31 fechada.", true},
        {"RemoteKey", 0, 20140928, "Janela fechada sem gravar.", true},
        {"RemoteKey", 5, "x", "Janela do registo 5 fechada.", false},
        {"RemoteActivate", 7, Variant(), "Janela do registo 7 fechada (posição 3 da lista).", false},
        {"RemoteActivate", 0, 20140928, "Janela fechada sem gravar.", true},
    };
    for (const auto& c : cases) {
        form.SetWindowState(ui::vbMinimized);
        Variant id = c.id, flag = c.flag, index = 3, object = 1, related = 9;
        com::Args args;
        args.AddRef(id);
        if (std::string(c.member) == "RemoteActivate") {
            args.AddRef(index);
            args.AddRef(object);
            args.AddRef(related);
        }
        if (!flag.IsEmpty()) args.AddRef(flag);
        com::Invoke(caller, c.member, com::vbMethod, args);
        EXPECT_TRUE(EndsWith(form.StatusText(), c.status)) << c.member << " " << form.StatusText();
        EXPECT_EQ(form.WindowState(), c.forward ? ui::vbNormal : ui::vbMinimized) << c.member << " " << c.status;
    }
    EXPECT_EQ(capture.CallsTo("RemoteKey").size(), 5u);
    auto activates = capture.CallsTo("RemoteActivate");
    ASSERT_EQ(activates.size(), 2u);
    EXPECT_EQ(activates[0].args, (std::vector<std::string>{"7", "3", "1", "9", "(omitido)"}));

    std::ifstream log(home.Path() + "/logs/Lumeno.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);)
        ++lines;
    EXPECT_EQ(lines, 7);
}

// A window's callback on a record the desktop opened is told against the record's row as stored
// when it was opened: unchanged, changed (by whom and when, where the row keeps it), or gone; a
// receipt's callback against the receipt, not against a record that shares its number.
TEST(HostCallbackText, TheStoredRowSaysWhatBecameOfTheRecord)
{
    const StoredRow stamped{{"apolice_id", "5"}, {"premio", "10"}, {"modified_by", "ana"}, {"modified_date", "d1"}};
    const StoredRow bare{{"apolice_id", "5"}, {"premio", "10"}};
    std::map<std::string, std::optional<StoredRow>> now; // by table
    HostCallback callback;
    callback.SetRowReader([&](const std::string& table, const std::string&, long) { return now[table]; });
    const struct
    {
        const char* step;
        StoredRow opened;
        std::optional<StoredRow> stored;
        std::string status;
    } cases[] = {
        {"unchanged", stamped, stamped, "Janela do registo 5 fechada; o registo guardado não mudou."},
        {"changed", stamped,
         StoredRow{{"apolice_id", "5"}, {"premio", "11"}, {"modified_by", "rui"}, {"modified_date", "d2"}},
         "Janela do registo 5 fechada; o registo foi alterado por rui (d2)."},
        {"changed, no stamp columns", bare, StoredRow{{"apolice_id", "5"}, {"premio", "12"}},
         "Janela do registo 5 fechada; o registo guardado mudou."},
        {"gone", stamped, std::nullopt, "Janela do registo 5 fechada; o registo já não existe."},
    };
    for (const auto& c : cases) {
        callback.Opened({"tbClientes_Rarireze", "apolice_id", 5, c.opened});
        now["tbClientes_Rarireze"] = c.stored;
        EXPECT_EQ(callback.RemoteKeyText(Variant(5L), 0), c.status) << c.step;
    }

    now["tbClientes_Rarireze"] = now["tbClientes_Rarireze_Recibos"] = stamped;
    callback.Opened({"tbClientes_Rarireze", "apolice_id", 5, stamped});
    EXPECT_EQ(callback.RemoteKeyText(Variant(5L), 1), "Janela do recibo 5 fechada.");
    callback.Opened({"tbClientes_Rarireze_Recibos", "recibo_id", 5, stamped});
    EXPECT_EQ(callback.RemoteKeyText(Variant(5L), 1), "Janela do recibo 5 fechada; o registo guardado não mudou.");
    EXPECT_EQ(callback.RemoteKeyText(Variant(5L), 0), "Janela do registo 5 fechada; o registo guardado não mudou.");
    EXPECT_EQ(callback.RemoteKeyText(Variant(5L), 0), "Janela do registo 5 fechada.") << "told once per opening";
}

TEST_F(DesktopTest, StartsOnTheDemoDatabaseAndRendersTheDesktop)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    EXPECT_EQ(exitCode, 0);
    frmLumeno& form = desktop->Window();
    EXPECT_TRUE(form.Visible());

    // The catalog of the demo answers, through the settings the desktop read.
    const auto& settings = desktop->Session().Settings();
    ASSERT_TRUE(settings);
    db::Connection cn;
    cn.Open(settings->ConnectionString());
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM tbConfig WHERE module_id = 3");
    EXPECT_EQ(core::CLng(rs["n"].Value()), 2);

    Variant id = 12, flag = 0;
    com::CallByName(desktop->Session().CallbackObject(), "RemoteKey", com::vbMethod, id, flag);
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/lumeno_demo.png";
    EXPECT_TRUE(ui::testkit::SaveScreenshot(form, png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

// The window is drawn before the searches log in (the password check takes a while); the commands
// wait for it. A second start leaves the build's folders as they were: what the demo keeps lies
// under the home.
TEST_F(DesktopTest, TheWindowIsDrawnBeforeTheSearchLogsInAndASecondStartWritesOnlyInTheHome)
{
    // Every file beside the component libraries, with its size and last change.
    auto snapshot = [] {
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
        for (const std::string& library : ComponentLibraries()) {
            const auto folder = std::filesystem::path(library).parent_path();
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
                if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
        }
        return files;
    };
    for (int start = 1; start <= 2; ++start) {
        const auto before = snapshot();
        int exitCode = -1;
        auto desktop = Desktop::Start({"--demo"}, exitCode);
        ASSERT_TRUE(desktop);
        frmLumeno& form = desktop->Window();
        ui::Menu& search = *form.CommandMenu("mnPesquisar");
        EXPECT_TRUE(form.Visible());
        EXPECT_FALSE(search.Enabled()) << start;
        bool drawn = false, enabledWhenDrawn = false;
        form.Paint = [&] {
            if (drawn) return;
            drawn = true;
            enabledWhenDrawn = search.Enabled();
        };
        EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search.Enabled(); }, 20000)) << start;
        EXPECT_TRUE(drawn) << start;
        EXPECT_FALSE(enabledWhenDrawn) << start;
        form.Paint = [] {};
        if (start == 2) {
            EXPECT_EQ(snapshot(), before);
        }
        desktop->Session().ShutDown();
    }
}

// A demo in place is brought up to date after its window is drawn; when that fails, the program
// ends as when it fails before any window.
TEST_F(DesktopTest, ADemoInPlaceIsDrawnBeforeItIsBroughtUpToDateAndEndsWhenThatFails)
{
    const std::string catalog = db::FindCatalogFile(db::ServerFolder(DemoDataSource), DemoCatalog);
    ASSERT_FALSE(catalog.empty());
    {
        std::ofstream spoil(catalog, std::ios::binary | std::ios::trunc);
        spoil << std::string(4096, 'x');
    }
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    EXPECT_EQ(exitCode, 0);
    frmLumeno& form = desktop->Window();
    bool drawn = false;
    form.Paint = [&] { drawn = true; };
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return !form.IsLoaded(); }, 20000));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(desktop->ExitCode(), 1);
    form.Paint = [] {};
}

TEST_F(DesktopTest, TheDemoPolicyOpensInThePoliciesComponentWhoseWindowReportsItsClosing)
{
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    frmLumeno& form = desktop->Window();
    const auto& settings = *desktop->Session().Settings();
    db::Connection cn;
    cn.Open(settings.ConnectionString());
    db::Recordset term(cn,
                       "SELECT MIN(apolice_id) AS id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873'");
    const std::string id = core::CStr(term["id"].Value());

    com::standins::testkit::ErrorCapture reports;
    PromptScript script;
    script.AnswerInputBox(id);
    form.CommandMenu("mnAbrirApolice")->Click();
    EXPECT_TRUE(EndsWith(form.StatusText(), "pedido enviado para o registo " + id + ".")) << form.StatusText();
    ui::testkit::ProcessEvents(50);
    ui::Form* opened = ui::Screen.ActiveForm();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Name(), "frmApolice");
    EXPECT_TRUE(reports.Reports().empty());

    ui::testkit::CloseWindow(*opened);
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(EndsWith(form.StatusText(), "Janela fechada sem gravar.")) << form.StatusText();
    EXPECT_EQ(script.Pending(), 0u);
}

// A catalog that lacks a version of this program is named once as the desktop logs in to it, with the
// way the demo's is brought up to date (its administrator's password is nobody's, so the upgrade
// command would fail); the demo's start, as told, brings it up to date and says nothing.
TEST_F(DesktopTest, LoggingInToAnOldCatalogNamesItsUpgradeOnce)
{
    const std::optional<ConnectionSettings> settings = ConnectionSettings::Read();
    ASSERT_TRUE(settings);
    {
        db::Connection cn;
        cn.Open(settings->ConnectionString());
        cn.Execute("DELETE FROM tbSchema_Versoes WHERE versao = " +
                   std::to_string(dbschema::SchemaMigrations().back().version));
    }
    ASSERT_EQ(settings->dataSource, DemoDataSource);
    const std::string outdated = "Este catálogo foi criado por uma versão anterior do programa. Feche o programa e "
                                 "execute: LUMENO_HOME=" + home.Path() + " lumeno --demo (a demonstração actualiza as "
                                 "suas bases de dados sempre que começa).";
    for (const bool demo : {false, true}) {
        PromptScript script;
        if (!demo) script.AnswerMsgBox(ui::vbOK, outdated);
        int exitCode = -1;
        auto desktop = Desktop::Start(demo ? std::vector<std::string>{"--demo"} : std::vector<std::string>{}, exitCode);
        ASSERT_TRUE(desktop) << demo;
        ui::Menu& search = *desktop->Window().CommandMenu("mnPesquisar");
        EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search.Enabled() && script.Pending() == 0; }, 20000))
            << demo;
        ui::testkit::ProcessEvents(20);
        ASSERT_EQ(script.Shown().size(), demo ? 0u : 1u) << demo;
        if (!demo) {
            EXPECT_EQ(script.Shown()[0].text, outdated);
        }
        desktop->Session().ShutDown();
    }
}

TEST_F(DesktopTest, AnUnknownOptionEndsTheProgramWithItsUsage)
{
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {{{"--demonstracao"}, 2}, {{"--help"}, 0}};
    for (const auto& c : cases) {
        int exitCode = -1;
        EXPECT_FALSE(Desktop::Start(c.args, exitCode));
        EXPECT_EQ(exitCode, c.exitCode);
    }
}

} // namespace
