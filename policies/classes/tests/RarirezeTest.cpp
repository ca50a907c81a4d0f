#include "policies/classes/Rarireze.h"

#include "FakeHost.h"

#include "common/modEncriptSerial.h"
#include "common/modParentsForm.h"
#include "common/modRegistry.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/lifecycle/frmApoliceNova.h"
#include "policies/policy_window/frmApolice.h"

#include <gtest/gtest.h>

using namespace policies;
using com::CallByName;
using com::Missing;
using com::vbGet;
using com::vbMethod;
using core::Variant;

namespace {

constexpr const char* AnaPassword = "segredo da ana";

class HostRequests : public ::testing::Test
{
protected:
    dbschema::TlsTestCluster tls; // SQLConnect asks for an encrypted connection
    policies::testing::ConnectedComponent component{"ana", false};
    policies::testing::ComponentClasses classes;
    com::standins::CallCapture capture;
    ui::testkit::PromptScript prompts;
    policies::testing::HostWindow hostWindow;
    std::shared_ptr<policies::testing::FakeHost> host = std::make_shared<policies::testing::FakeHost>(hostWindow);
    Variant caller{host};
    Variant rarireze;
    long term = 0;  // contract `term`, client 12, insurer 3
    long other = 0; // a term of another contract, no rights on it

    void SetUp() override
    {
        modParentsForm::State().Reset();
        component.database.AddLogin("ana", AnaPassword);
        term = NewTerm(12);
        other = NewTerm(40);
        component.GrantContract(term);
        component.GrantCreate();
        hostWindow.Show();
        rarireze = New();
    }
    void TearDown() override
    {
        rarireze = Variant();
        CloseAll();
    }

    long NewTerm(long contacto)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, "
                                         "premio_total) VALUES (" +
                                         std::to_string(contacto) + ", 3, 2, 250)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        return id;
    }
    Variant New() { return Variant(com::CreateObject("Rarireze_Lumn.Rarireze")); }
    bool Connect(const Variant& instance)
    {
        const auto scramble = [](const std::string& s) { return modEncriptSerial::EncriptSerial(s, Data.texts); };
        return core::CBool(CallByName(instance, "SQLConnect", vbMethod, "ana", scramble(AnaPassword),
                                      component.database.User(), scramble(component.database.Password()),
                                      component.database.Catalog(), component.database.DataSource()));
    }
    static Rarireze& Of(const Variant& instance) { return *instance.ObjectAs<Rarireze>(); }
    std::shared_ptr<frmApolice> Window(const Variant& instance) { return Of(instance).PolicyWindow(); }
    void ObjectOpen(const Variant& instance, Variant key, long index = 0)
    {
        Variant rs = Variant::Nothing();
        if (index)
            CallByName(instance, "ObjectOpen", vbMethod, rs, key, "", "", caller, index, 501L, 77L);
        else
            CallByName(instance, "ObjectOpen", vbMethod, rs, key, "", "", caller);
    }
    void CloseAll()
    {
        for (long i = 0; i < 3; ++i)
            ui::testkit::ProcessEvents(5);
    }
    std::vector<std::string> Reports()
    {
        std::vector<std::string> out;
        for (const auto& c : capture.CallsTo("Report"))
            out.push_back(c.args[3] + ": " + c.args[4]);
        return out;
    }
};

// Login's server comes from the settings and is reached encrypted and verified, as SQLConnect's is,
// whatever form the settings give it: a name the server's certificate does not hold (localhost, where
// it names 127.0.0.1) is refused with nothing opened; the name it holds connects.
TEST_F(HostRequests, LoginUsesTheSettingsServerOnlyWhenItsCertificateVerifies)
{
    if (component.database.DatabaseEngine() != dbschema::Engine::Postgres)
        GTEST_SKIP() << "a local server's folder has nothing to verify";
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
    winreg::HKEY handle = 0;
    ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &handle),
              winreg::ERROR_SUCCESS);
    winreg::RegCloseKey(handle);
    const auto scramble = [](const std::string& s) { return modEncriptSerial::EncriptSerial(s, Data.texts); };
    const std::string server = component.database.DataSource();
    const std::string unverified = "tcp:localhost," + server.substr(server.rfind(',') + 1);
    for (const auto& [dataSource, verified] : {std::pair{unverified, false}, std::pair{server, true}}) {
        SCOPED_TRACE(dataSource);
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"dtSecurityInfo", "False"},
              {"dtUser", component.database.User()},
              {"dtPassword", scramble(component.database.Password())},
              {"dtInitialCatalog", component.database.Catalog()},
              {"dtDataSource", dataSource}})
            ASSERT_TRUE(modRegistry::DefinirValorString(key, name, value, true));
        Data.Reset();
        EXPECT_EQ(core::CBool(CallByName(New(), "Login", vbMethod, "ana", scramble(AnaPassword))), verified);
        EXPECT_EQ(Data.SqlServer().State() == db::adStateOpen, verified);
    }
}

TEST_F(HostRequests, BothClassesComeByProgIdAndConnectTheComponent)
{
    ASSERT_EQ(core::TypeName(rarireze), "Rarireze");
    const Variant pagamentos(com::CreateObject("Rarireze_Lumn.Pagamentos"));
    ASSERT_EQ(core::TypeName(pagamentos), "Pagamentos");
    EXPECT_FALSE(Data.bSQLConnected);
    EXPECT_TRUE(Connect(rarireze));
    EXPECT_TRUE(Data.bSQLConnected);
    EXPECT_EQ(Data.strCurrentUser, "ana");
    EXPECT_TRUE(Connect(pagamentos)) << "the component is connected already";
    EXPECT_EQ(core::CStr(CallByName(rarireze, "Thread_ID", vbGet)), "");
}

TEST_F(HostRequests, NothingHappensWhileNotConnectedOrWithoutTheRecord)
{
    ObjectOpen(rarireze, Variant(term));
    EXPECT_EQ(Window(rarireze), nullptr) << "not connected";
    ASSERT_TRUE(Connect(rarireze));

    ObjectOpen(rarireze, Variant(999L));
    Variant list = policies::testing::HostList(component.database.Connection(),
                                               "SELECT apolice_id, apolice_main_id FROM tbClientes_Rarireze WHERE "
                                               "apolice_id = " +
                                                   std::to_string(other));
    Variant key = term;
    CallByName(rarireze, "Registo", vbMethod, list, key, "", "", caller);
    EXPECT_EQ(Window(rarireze), nullptr) << "not in the database, not in the host's list";
    EXPECT_EQ(core::CStr(CallByName(rarireze, "Thread_ID", vbGet)), "") << "no ticket taken";
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostRequests, ARefusedRightIsTheOnlyMessage)
{
    ASSERT_TRUE(Connect(rarireze));
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir este registo, contacte o administrador do sistema "
                                   "para que este lhe estabeleça as permissões necessárias.");
    ObjectOpen(rarireze, Variant(other));
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions_Criar_Groups");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para criar este registo");
    Variant client = 12L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client, caller);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para criar este registo");
    CallByName(rarireze, "NovoRegisto", vbMethod, "Activos", Missing, 0L, caller);
    ASSERT_EQ(prompts.Shown().size(), 3u);
    for (const auto& shown : prompts.Shown()) {
        EXPECT_EQ(shown.title, "Sistema de Segurança");
        EXPECT_EQ(shown.buttons, ui::vbSystemModal + ui::vbCritical);
    }
    EXPECT_EQ(Window(rarireze), nullptr);
    EXPECT_FALSE(Of(rarireze).NewContractWindow()->Visible());
}

TEST_F(HostRequests, ObjectOpenGivesTheWindowItsMembersTicketAndOwner)
{
    ASSERT_TRUE(Connect(rarireze));
    ObjectOpen(rarireze, Variant(std::to_string(term)), 3);
    const auto window = Window(rarireze);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(window->IsNew);
    EXPECT_FALSE(window->OpenWithCliente);
    EXPECT_EQ(window->Username, "ana");
    EXPECT_EQ(window->Apolice_ID, term);
    EXPECT_FALSE(window->Inactivos);
    EXPECT_TRUE(window->Force_Activate);
    EXPECT_TRUE(window->Working) << "filled";
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 250,00");
    EXPECT_EQ(window->clCurrentIndex, 3);
    EXPECT_EQ(window->clCurrentObject, 501);
    EXPECT_EQ(window->clLast_Related_ID, 77);
    EXPECT_EQ(window->MainClass.ObjectValue(), rarireze.ObjectValue());
    EXPECT_EQ(window->CallbackClass.ObjectValue(), caller.ObjectValue());
    EXPECT_FALSE(window->AbortExit);
    ASSERT_TRUE(window->frmParent);
    EXPECT_EQ(window->Owner(), window->frmParent.get());
    EXPECT_EQ(window->frmParent->Owner(), &hostWindow) << "the owner is a child of the host's window";
    EXPECT_FALSE(window->frmParent->Visible());

    const std::string first = core::CStr(CallByName(rarireze, "Thread_ID", vbGet));
    EXPECT_EQ(first.back(), '#');
    EXPECT_EQ(HostState.FirstRarirezeThread, first);
    EXPECT_TRUE(HostState.Threads.Contains(first));

    // A second request: a second window, a new ticket under which the instance enters again.
    ObjectOpen(rarireze, Variant(term));
    EXPECT_NE(Window(rarireze), window);
    EXPECT_TRUE(window->Visible()) << "the first stays open";
    const std::string second = core::CStr(CallByName(rarireze, "Thread_ID", vbGet));
    EXPECT_NE(second, first);
    EXPECT_EQ(HostState.FirstRarirezeThread, first);
    EXPECT_TRUE(HostState.Threads.Contains(first) && HostState.Threads.Contains(second));
    EXPECT_NE(Window(rarireze)->frmParent, window->frmParent) << "a new owner window for each request";

    // Tickets never repeat, whatever the instance.
    const Variant another = New();
    ObjectOpen(another, Variant(term));
    const std::string third = core::CStr(CallByName(another, "Thread_ID", vbGet));
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostRequests, AKeyThatIsNotA32BitIntegerIsRefused)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant list = policies::testing::HostList(component.database.Connection(),
                                               "SELECT apolice_id, apolice_main_id FROM tbClientes_Rarireze");
    for (const Variant& key : {Variant(std::to_string(term) + " OR 1=1"), Variant(2.5), Variant("4294967297"),
                               Variant(std::to_string(term) + "; DROP TABLE tbClientes_Rarireze")}) {
        ObjectOpen(rarireze, key);
        Variant k = key;
        CallByName(rarireze, "Registo", vbMethod, list, k, "", "", caller);
    }
    EXPECT_EQ(Window(rarireze), nullptr);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 8u);
    EXPECT_EQ(reports[0].rfind("ObjectOpen: Error Number = 13 |", 0), 0u) << reports[0];
    EXPECT_EQ(reports[1].rfind("Registo: Error Number = 13 |", 0), 0u) << reports[1];
    EXPECT_EQ(core::CStr(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze")), "2");
}

TEST_F(HostRequests, RegistoFindsTheTermInTheHostsListAndTakesItsTable)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant list = policies::testing::HostList(component.database.Connection(),
                                               "SELECT apolice_id, apolice_main_id, contacto_id FROM "
                                               "tbClientes_Rarireze ORDER BY apolice_id DESC");
    const struct
    {
        const char* tabela;
        bool inactivos;
    } cases[] = {{"Inactivos", true}, {"inactivos", false}, {"", false}};
    for (const auto& c : cases) {
        Variant key = term;
        CallByName(rarireze, "Registo", vbMethod, list, key, c.tabela, "", caller);
        const auto window = Window(rarireze);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Inactivos, c.inactivos) << c.tabela;
        EXPECT_EQ(window->Apolice_ID, term);
        EXPECT_EQ(window->clCurrentIndex, 0) << "no list position from Registo";
        EXPECT_EQ(core::CLng(list.ObjectAs<db::RecordsetObject>()->Get()["apolice_id"].Value()), term)
            << "the host's list is left on the row found";
    }
}

TEST_F(HostRequests, NewPoliciesNeverTakeAWindowThatShowsAnotherRecord)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant client = 12L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client, caller);
    const auto first = Window(rarireze);
    ASSERT_TRUE(first && first->Visible());
    EXPECT_TRUE(first->IsNew);
    EXPECT_EQ(first->Contacto_ID, 12);
    EXPECT_NE(first->Apolice_ID, 0) << "Fill created the new term";
    EXPECT_EQ(core::CStr(CallByName(rarireze, "Thread_ID", vbGet)), "") << "no ticket";

    // The held window is still open: the next request gets a window of its own.
    client = 13L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client, caller);
    const auto second = Window(rarireze);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->Contacto_ID, 12) << "the open window keeps its client";

    // Once closed, the held window is filled anew.
    ui::testkit::CloseWindow(*second);
    EXPECT_FALSE(second->IsLoaded()) << "no ticket: closing unloads it";
    client = 14L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client, caller);
    EXPECT_EQ(Window(rarireze), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_EQ(second->Contacto_ID, 14);
}

TEST_F(HostRequests, AWindowOnceOwnedIsShownWithoutOwnerForACallerWithoutAWindow)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant client = 12L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client, caller);
    const auto policy = Window(rarireze);
    ASSERT_TRUE(policy && policy->Owner());
    ui::testkit::CloseWindow(*policy);
    Variant fresh = Variant();
    CallByName(rarireze, "NovoRegisto", vbMethod, "", fresh, 0L, caller);
    const auto wizard = Of(rarireze).NewContractWindow();
    ASSERT_TRUE(wizard && wizard->Owner());
    ui::testkit::CloseWindow(*wizard);
    CloseAll(); // the owner windows handed back are gone now

    // A host without a window: each window is shown owned by nothing, not by a released owner.
    client = 14L;
    CallByName(rarireze, "NovoFastRegisto", vbMethod, client);
    ASSERT_TRUE(Window(rarireze)->Visible());
    EXPECT_EQ(Window(rarireze)->Owner(), nullptr);
    EXPECT_EQ(Window(rarireze)->Contacto_ID, 14);
    CallByName(rarireze, "NovoRegisto", vbMethod, "", fresh, 0L);
    ASSERT_TRUE(Of(rarireze).NewContractWindow()->Visible());
    EXPECT_EQ(Of(rarireze).NewContractWindow()->Owner(), nullptr);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostRequests, ObjectNewJudgesOnItsOwnArguments)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant pkey = 7L;
    CallByName(rarireze, "ObjectNew", vbMethod, "", pkey, 12L, caller, 2L, 3L, 4L);
    auto window = Window(rarireze);
    ASSERT_TRUE(window && window->Visible());
    EXPECT_EQ(window->Apolice_Master_ID, 7) << "a sub-policy of master 7";
    EXPECT_EQ(window->Contacto_ID, 12);
    EXPECT_FALSE(window->IsNew) << "a loaded sub-policy is never deleted as an unsaved new policy";
    EXPECT_EQ(window->clCurrentIndex, 0) << "the sub-policy window gets no list position";
    EXPECT_EQ(core::CLng(pkey), 7);
    EXPECT_FALSE(Of(rarireze).NewContractWindow()->Visible());
    ui::testkit::CloseWindow(*window);

    // No master and no client this time: the new-contract wizard, whatever came before.
    Variant none = Variant();
    CallByName(rarireze, "ObjectNew", vbMethod, "", none, 0L, caller, 2L, 3L, 4L);
    const auto wizard = Of(rarireze).NewContractWindow();
    ASSERT_TRUE(wizard && wizard->Visible());
    EXPECT_EQ(wizard->clCurrentIndex, 2);
    EXPECT_EQ(wizard->clCurrentObject, 3);
    EXPECT_EQ(wizard->clLast_Related_ID, 4);
    EXPECT_EQ(wizard->MainClass.ObjectValue(), rarireze.ObjectValue());
    EXPECT_EQ(wizard->CallbackClass.ObjectValue(), caller.ObjectValue());
    EXPECT_EQ(wizard->frmParent->Owner(), &hostWindow);
    EXPECT_EQ(core::CLng(none), 7) << "the master id last given is handed back";
    EXPECT_FALSE(window->Visible());

    // A master without a client is no sub-policy either.
    Variant master = 9L;
    CallByName(rarireze, "ObjectNew", vbMethod, "", master, 0L, caller);
    EXPECT_NE(Of(rarireze).NewContractWindow(), wizard) << "the open wizard is not taken over";
    EXPECT_EQ(core::CLng(master), 9);
}

TEST_F(HostRequests, NovoRegistoShowsTheWizardAndHandsBackTheMaster)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant fresh = Variant();
    CallByName(rarireze, "NovoRegisto", vbMethod, "Activos", fresh, 0L, caller);
    EXPECT_EQ(core::CLng(fresh), 0);
    EXPECT_EQ(HostState.Tabela, "Activos");
    const auto wizard = Of(rarireze).NewContractWindow();
    ASSERT_TRUE(wizard->Visible());
    EXPECT_EQ(wizard->clCurrentIndex, 0);
    ui::testkit::CloseWindow(*wizard);

    Variant master = 21L;
    CallByName(rarireze, "NovoRegisto", vbMethod, "Inactivos", master, 0L, caller);
    EXPECT_EQ(HostState.Apolice_Master_ID, 21);
    EXPECT_EQ(Of(rarireze).NewContractWindow(), wizard) << "a closed wizard is shown again";
    ui::testkit::CloseWindow(*wizard);
    Variant text = "abc";
    CallByName(rarireze, "NovoRegisto", vbMethod, "Inactivos", text, 0L, caller);
    EXPECT_EQ(HostState.Apolice_Master_ID, 21);
    EXPECT_EQ(core::CLng(text), 21);
}

TEST_F(HostRequests, ShutDownLeavesTheShownWindowsOpen)
{
    ASSERT_TRUE(Connect(rarireze));
    ObjectOpen(rarireze, Variant(term));
    Variant fresh = Variant();
    CallByName(rarireze, "NovoRegisto", vbMethod, "", fresh, 0L, caller);
    std::weak_ptr<frmApolice> policy = Window(rarireze);
    std::weak_ptr<frmApoliceNova> wizard = Of(rarireze).NewContractWindow();

    CallByName(rarireze, "ShutDown", vbMethod);
    CloseAll();
    EXPECT_FALSE(Window(rarireze));
    EXPECT_FALSE(Of(rarireze).NewContractWindow());
    ASSERT_FALSE(policy.expired());
    EXPECT_TRUE(policy.lock()->Visible());
    ASSERT_FALSE(wizard.expired()) << "the wizard stays open and keeps working";
    EXPECT_TRUE(wizard.lock()->Visible());

    ui::testkit::CloseWindow(*wizard.lock());
    CloseAll();
    EXPECT_TRUE(wizard.expired()) << "closed, it goes away";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostRequests, RemoteKeyRefreshesTheVisibleWindowsOfEveryRegisteredInstance)
{
    ASSERT_TRUE(Connect(rarireze));
    const Variant second = New();
    ObjectOpen(rarireze, Variant(term));
    ObjectOpen(second, Variant(term));
    const auto shown = Window(rarireze);
    const auto hidden = Window(second);
    // The send-to list is read again from the term's contacts: pick the last one it lists.
    long chosen = 0;
    for (const auto& w : {shown, hidden}) {
        w->PreencherCombo("FXEnvio_Contacto_id", "");
        ASSERT_GT(w->FXEnvio_Contacto_ID.ListCount(), 0);
        w->FXEnvio_Contacto_ID.SetListIndex(w->FXEnvio_Contacto_ID.ListCount() - 1);
        chosen = w->FXEnvio_Contacto_ID.ItemData(w->FXEnvio_Contacto_ID.ListIndex());
    }
    hidden->Hide();

    Variant nothing = Variant::Null();
    CallByName(rarireze, "RemoteKey", vbMethod, nothing, 0L);
    EXPECT_EQ(shown->FXEnvio_Contacto_ID.Tag(), "") << "a Null id refreshes nothing";

    Variant id = 12L;
    CallByName(second, "RemoteKey", vbMethod, id);
    EXPECT_EQ(shown->FXEnvio_Contacto_ID.Tag(), std::to_string(chosen)) << "refreshed from the other instance's broadcast";
    EXPECT_EQ(hidden->FXEnvio_Contacto_ID.Tag(), "") << "a hidden window is not refreshed";
    ASSERT_GE(shown->FXEnvio_Contacto_ID.ListIndex(), 0) << "the choice is kept";
    EXPECT_EQ(shown->FXEnvio_Contacto_ID.ItemData(shown->FXEnvio_Contacto_ID.ListIndex()), chosen);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostRequests, ClosingCallsTheHostBackAndHidesOnlyTheFirstWindow)
{
    ASSERT_TRUE(Connect(rarireze));
    ObjectOpen(rarireze, Variant(term), 3);
    const auto first = Window(rarireze);
    ui::testkit::CloseWindow(*first);
    EXPECT_TRUE(first->IsLoaded()) << "the first ticket's window is hidden, not unloaded";
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(first->Working) << "its state is cleared";

    // Once the instance holds another ticket, closing unloads.
    Variant noPosition = term;
    Variant rs = Variant::Nothing();
    CallByName(rarireze, "ObjectOpen", vbMethod, rs, noPosition, "", "", caller);
    const auto second = Window(rarireze);
    second->Gravar();
    ui::testkit::CloseWindow(*second);
    EXPECT_FALSE(second->IsLoaded());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"RemoteActivate 0 - - - 20140928",
                                                     "RemoteKey " + std::to_string(term) + " -"}));
}

TEST_F(HostRequests, ReleasedInstancesAndClosedWindowsGoAway)
{
    ASSERT_TRUE(Connect(rarireze));
    Variant instance = New();
    ObjectOpen(instance, Variant(term));
    std::weak_ptr<frmApolice> first = Window(instance);
    ObjectOpen(instance, Variant(term));
    std::weak_ptr<frmApolice> second = Window(instance);
    std::weak_ptr<core::Object> watchInstance = instance.ObjectValue();
    const std::string key = core::CStr(CallByName(instance, "Thread_ID", vbGet));
    instance = Variant();
    EXPECT_FALSE(watchInstance.expired()) << "its open windows still hold it";
    EXPECT_EQ(HostState.Threads.Live().size(), 2u);
    Variant id = 12L;
    CallByName(rarireze, "RemoteKey", vbMethod, id);
    EXPECT_EQ(second.lock()->FXEnvio_Contacto_ID.Tag(), "") << "refreshed (no contact chosen)";

    ui::testkit::CloseWindow(*second.lock());
    CloseAll();
    EXPECT_FALSE(second.lock()->IsLoaded());
    EXPECT_FALSE(watchInstance.expired()) << "the first window is still open";
    ui::testkit::CloseWindow(*first.lock());
    CloseAll();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(watchInstance.expired());
    EXPECT_FALSE(HostState.Threads.Contains(key));
    EXPECT_TRUE(HostState.Threads.Live().empty());
}

} // namespace

namespace {

std::vector<std::string> Captions(ui::ListView& list)
{
    std::vector<std::string> out;
    for (int i = 1; i <= list.ColumnHeaders().Count(); ++i) out.push_back(list.ColumnHeaders()(i).Text());
    return out;
}

} // namespace

TEST_F(HostRequests, TheSubPolicyListOpensNewAndChosenSubPoliciesEachInAWindowOfItsOwn)
{
    ASSERT_TRUE(Connect(rarireze));
    const long first = NewTerm(12), second = NewTerm(12);
    for (const long sub : {first, second}) {
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_master_id = " + std::to_string(term) +
                          " WHERE apolice_id = " + std::to_string(sub));
        component.GrantContract(sub);
    }
    component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = CONVERT(DATETIME,'2025-03-07 00:00:00',102) "
                      "WHERE apolice_id = " + std::to_string(first));
    ObjectOpen(rarireze, Variant(term));
    const auto master = Window(rarireze);
    ASSERT_TRUE(master);
    master->Frame5.SetVisible(false);
    master->Frame_Subrarireze.SetVisible(true);
    master->FillSubRarireze(second);
    auto& list = master->ListView4;
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"Data", "Sub-Apólice", "Ramo", "Risco", "Prémio Total"}));
    ASSERT_EQ(list.ListItems().Count(), 2);
    EXPECT_EQ(list.ListItems()("#" + std::to_string(first)).Text(), "07-03-2025") << "dates read as the window's";
    std::vector<std::string> buttons;
    for (int i = 1; i <= master->Toolbar14.Buttons().Count(); ++i) buttons.push_back(master->Toolbar14.Buttons()(i).Key());
    EXPECT_EQ(buttons, (std::vector<std::string>{"btNova", "btAbrir", "btApagar"}));
    const auto terms = [&] { return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze")); };
    const long before = terms();

    // Apagar deletes nothing and opens nothing.
    ui::testkit::ClickButton(master->Toolbar14, "btApagar");
    EXPECT_EQ(terms(), before);
    EXPECT_TRUE(master->SubRarireze.IsEmpty());

    // Abrir opens the selected row, a double click the row under the mouse; both windows stay open.
    ui::testkit::ClickButton(master->Toolbar14, "btAbrir");
    ASSERT_FALSE(master->SubRarireze.IsEmpty());
    const auto one = Window(master->SubRarireze);
    ASSERT_TRUE(one && one->Visible());
    EXPECT_EQ(one->Apolice_ID, second);
    EXPECT_EQ(one->CallbackClass.ObjectValue(), Variant(master).ObjectValue());
    ui::testkit::ClickItem(list, list.ListItems()("#" + std::to_string(first)));
    ui::testkit::DoubleClick(list);
    const auto two = Window(master->SubRarireze);
    ASSERT_TRUE(two && two != one);
    EXPECT_EQ(two->Apolice_ID, first);
    EXPECT_TRUE(one->Visible() && two->Visible());

    // Nova creates a sub-policy of the contract for the same client and opens it.
    ui::testkit::ClickButton(master->Toolbar14, "btNova");
    const auto created = Window(master->SubRarireze);
    ASSERT_TRUE(created && created != two && created->Visible());
    EXPECT_EQ(created->Apolice_Master_ID, master->Apolice_Main_ID);
    EXPECT_EQ(created->Contacto_ID, 12);
    EXPECT_EQ(terms(), before + 1);
    EXPECT_TRUE(one->Visible() && two->Visible());
    EXPECT_TRUE(Reports().empty());
    for (const auto& w : {created, two, one}) ui::testkit::CloseWindow(*w);
}
