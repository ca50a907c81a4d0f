// The record request every listing class answers (Recibos, Bens, Actas), RemoteKey, PPagamentos and
// Lib, through the classes created by ProgID as a host creates them.
#include "policies/classes/Actas.h"
#include "policies/classes/Bens.h"
#include "policies/classes/PPagamentos.h"
#include "policies/classes/Rarireze.h"
#include "policies/classes/Recibos.h"

#include "FakeHost.h"

#include "common/modParentsForm.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/amendments/frmActas.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmPlanoPag.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmReciboNovo.h"
#include "policies/risks/frmRisco.h"

#include <gtest/gtest.h>

#include <functional>

using namespace policies;
using com::CallByName;
using com::vbGet;
using com::vbMethod;
using core::Variant;

namespace {

std::string S(long v) { return std::to_string(v); }
std::string S(bool v) { return v ? "True" : "False"; }

// One receipt, insured-object link and amendment of a term.
struct Records
{
    long recibo = 0, link = 0, acta = 0;
};

// Contract `granted` (client 12, insurer 3) with one receipt, insured object and amendment each;
// the same on contract `refused`, on which the user has no right; and records whose term is gone.
class HostClasses : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    policies::testing::ComponentClasses classes;
    com::standins::CallCapture capture;
    ui::testkit::PromptScript prompts;
    policies::testing::HostWindow hostWindow;
    std::shared_ptr<policies::testing::FakeHost> host = std::make_shared<policies::testing::FakeHost>(hostWindow);
    Variant caller{host};
    long granted = 0, refused = 0;
    Records mine, theirs, orphan;

    void SetUp() override
    {
        modParentsForm::State().Reset();
        granted = NewTerm(12);
        refused = NewTerm(40);
        mine = NewRecords(granted, 12);
        theirs = NewRecords(refused, 40);
        orphan = NewRecords(999, 77);
        component.GrantContract(granted);
        hostWindow.Show();
    }
    void TearDown() override
    {
        hostWindow.Cancel();
        for (long i = 0; i < 3; ++i)
            ui::testkit::ProcessEvents(5);
    }
    long NewTerm(long contacto)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, "
                                         "apolice_no, premio_total) VALUES (" +
                                         S(contacto) + ", 3, 2, 'AP-" + S(contacto) + "', 250)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        return id;
    }
    Records NewRecords(long term, long contacto)
    {
        Records r;
        r.recibo = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, "
                                    "tipo_id, premio_total) VALUES (" +
                                    S(term) + ", " + S(contacto) + ", 'R-" + S(term) + "', 1, 100)");
        r.link = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, descrit, "
                                  "predefinido) VALUES (" +
                                  S(term) + ", 1, 'Viatura " + S(term) + "', 1)");
        r.acta = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, acta_no, estado_id, "
                                  "descricao, tipo) VALUES (" +
                                  S(term) + ", " + S(contacto) + ", 'A-" + S(term) + "', 1, 'Mudança de morada', 'A-" +
                                  S(term) + "')");
        return r;
    }
    std::vector<std::string> Reports()
    {
        std::vector<std::string> out;
        for (const auto& c : capture.CallsTo("Report"))
            out.push_back(c.args[2] + "." + c.args[3] + ": " + c.args[4]);
        return out;
    }
};

// Whom the window holds: its calling class and the host's callback object.
template <class W> std::string Held(const W& w, const Variant& instance)
{
    const bool main = w.MainClass.IsObject() && w.MainClass.ObjectValue() == instance.ObjectValue();
    return std::string(main ? "instance" : "other") + "/" +
           (w.CallbackClass.IsObject() && !w.CallbackClass.IsNothing() ? core::TypeName(w.CallbackClass) : "none");
}

// One listing class's side of the protocol: its list, its window and what the window received.
struct Listing
{
    const char* progId;
    const char* table;
    const char* keyField;
    long Records::*record;
    std::function<std::shared_ptr<ui::Form>(const Variant&)> window;
    // The window's members as the request set them; the list position comes last.
    std::function<std::vector<std::string>(const Variant&)> members;
    // Recibos.ObjectOpen opens the key's receipt whether or not the list holds it.
    bool objectOpenSearches = true;
};

const Listing Listings[] = {
    {"Rarireze_Lumn.Recibos", "tbClientes_Rarireze_Recibos", "recibo_id", &Records::recibo,
     [](const Variant& c) -> std::shared_ptr<ui::Form> { return c.ObjectAs<Recibos>()->PolicyWindow(); },
     [](const Variant& c) {
         const frmApolice& w = *c.ObjectAs<Recibos>()->PolicyWindow();
         return std::vector<std::string>{
             S(w.IsNew),     S(w.OpenWithCliente), w.Username,           S(w.Contacto_ID),      S(w.Apolice_ID),
             S(w.Inactivos), S(w.Force_Activate),  S(w.OpenInRecibo),    S(w.Working),          S(w.AbortExit),
             Held(w, c),     S(w.clCurrentIndex),  S(w.clCurrentObject), S(w.clLast_Related_ID)};
     },
     false},
    {"Rarireze_Lumn.Bens", "tbClientes_Rarireze_Bem_Links", "apolice_link_id", &Records::link,
     [](const Variant& c) -> std::shared_ptr<ui::Form> { return c.ObjectAs<Bens>()->RiskWindow(); },
     [](const Variant& c) {
         const frmRisco& w = *c.ObjectAs<Bens>()->RiskWindow();
         return std::vector<std::string>{
             S(w.Contacto_ID),    S(w.Apolice_ID), S(w.Apolice_Main_ID), S(w.Apolice_Link_ID), w.Username,
             w.ListView4.SelectedItem() ? w.ListView4.SelectedItem()->Text() : "", Held(w, c),      S(w.clCurrentIndex),  S(w.clCurrentObject), S(w.clLast_Related_ID)};
     }},
    {"Rarireze_Lumn.Actas", "tbClientes_Rarireze_Actas", "acta_id", &Records::acta,
     [](const Variant& c) -> std::shared_ptr<ui::Form> { return c.ObjectAs<Actas>()->AmendmentWindow(); },
     [](const Variant& c) {
         const frmActas& w = *c.ObjectAs<Actas>()->AmendmentWindow();
         return std::vector<std::string>{
             S(w.Acta_ID),       S(w.IsNew), S(w.Contacto_ID),    S(w.Apolice_ID),      w.Username,
             w.FXTipo.Text(),    Held(w, c), S(w.clCurrentIndex), S(w.clCurrentObject), S(w.clLast_Related_ID)};
     }},
};

// What each listing's window receives for the granted record, without the list position.
std::vector<std::string> Expected(const Listing& l, long granted, const Records& mine)
{
    const std::string g = S(granted);
    if (l.record == &Records::recibo)
        return {"False", "False", "ana", "12", g, "False", "True", S(mine.recibo), "True", "False", "instance/Object"};
    if (l.record == &Records::link) return {"12", g, g, S(mine.link), "ana", "Viatura " + g + " [Predefinido]", "instance/Object"};
    return {S(mine.acta), "False", "12", g, "ana", "A-" + g, "instance/Object"};
}

TEST_F(HostClasses, EveryListingRequestFollowsTheProtocol)
{
    for (const Listing& l : Listings) {
        for (const bool objectOpen : {false, true}) {
            SCOPED_TRACE(std::string(l.progId) + (objectOpen ? ".ObjectOpen" : ".Registo"));
            const Variant instance(com::CreateObject(l.progId));
            const std::size_t promptsBefore = prompts.Shown().size();
            const std::size_t reportsBefore = Reports().size();
            auto request = [&](long key, const std::string& where) {
                Variant list = policies::testing::HostList(component.database.Connection(),
                                                           "SELECT * FROM " + std::string(l.table) + where);
                Variant pkey = key;
                if (objectOpen)
                    CallByName(instance, "ObjectOpen", vbMethod, list, pkey, "", "", caller, 3L, 501L, 77L);
                else
                    CallByName(instance, "Registo", vbMethod, list, pkey, "", "", caller);
            };
            auto shown = [&] { return l.window(instance) && l.window(instance)->Visible(); };
            const long key = mine.*(l.record);

            // Not connected: nothing, not a word.
            Data.bSQLConnected = false;
            request(key, "");
            Data.bSQLConnected = true;
            EXPECT_FALSE(shown()) << "not connected";

            // The key not in the host's list (a list without rows alike).
            request(key, " WHERE " + std::string(l.keyField) + " <> " + S(key));
            request(key, " WHERE 1 = 0");
            const bool searches = !objectOpen || l.objectOpenSearches;
            EXPECT_EQ(shown(), !searches) << "key not in the list";
            if (shown()) ui::testkit::CloseWindow(*l.window(instance));
            EXPECT_EQ(prompts.Shown().size(), promptsBefore);

            // Refused: on the other contract, and on contract 0 for a record whose term is gone.
            for (const long other : {theirs.*(l.record), orphan.*(l.record)}) {
                prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir este registo, contacte o administrador "
                                               "do sistema para que este lhe estabeleça as permissões necessárias.");
                request(other, "");
                EXPECT_FALSE(shown()) << "refused " << other;
            }
            ASSERT_EQ(prompts.Shown().size(), promptsBefore + 2);
            EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
            EXPECT_EQ(prompts.Shown().back().buttons, ui::vbSystemModal + ui::vbCritical);

            // Granted: the window gets the record, the calling class, the callback and an owner.
            request(key, "");
            ASSERT_TRUE(shown());
            const auto window = l.window(instance);
            std::vector<std::string> expected = Expected(l, granted, mine);
            for (const char* p :
                 objectOpen ? std::vector<const char*>{"3", "501", "77"} : std::vector<const char*>{"0", "0", "0"})
                expected.push_back(p);
            EXPECT_EQ(l.members(instance), expected);
            ASSERT_TRUE(window->Owner());
            EXPECT_EQ(window->Owner()->Owner(), &hostWindow) << "owned by a hidden window inside the host's";

            // A second request while the first window is open gets a window of its own.
            request(key, "");
            EXPECT_NE(l.window(instance), window);
            EXPECT_TRUE(window->Visible()) << "the first stays as it was";
            ui::testkit::CloseWindow(*l.window(instance));
            ui::testkit::CloseWindow(*window);

            // A key that is not a 32-bit integer never reaches a statement.
            Variant list =
                policies::testing::HostList(component.database.Connection(), "SELECT * FROM " + std::string(l.table));
            for (Variant bad : {Variant(S(key) + " OR 1=1"), Variant(2.5), Variant("4294967297")}) {
                if (objectOpen)
                    CallByName(instance, "ObjectOpen", vbMethod, list, bad, "", "", caller);
                else
                    CallByName(instance, "Registo", vbMethod, list, bad, "", "", caller);
            }
            auto reports = Reports();
            reports.erase(reports.begin(), reports.begin() + static_cast<long>(reportsBefore));
            ASSERT_EQ(reports.size(), 3u);
            EXPECT_EQ(reports[0].rfind(std::string(core::TypeName(instance)) +
                                           (objectOpen ? ".ObjectOpen" : ".Registo") + ": Error Number = 13 |",
                                       0),
                      0u)
                << reports[0];
        }
    }
}

TEST_F(HostClasses, RemoteKeyReachesRarirezeRecibosAndActasButNeverBens)
{
    const Variant rarireze(com::CreateObject("Rarireze_Lumn.Rarireze"));
    const Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    const Variant bens(com::CreateObject("Rarireze_Lumn.Bens"));
    const Variant actas(com::CreateObject("Rarireze_Lumn.Actas"));
    Variant rs = Variant::Nothing();
    Variant term = granted;
    CallByName(rarireze, "ObjectOpen", vbMethod, rs, term, "", "", caller);
    auto open = [&](const Variant& instance, const char* table, long key) {
        Variant list =
            policies::testing::HostList(component.database.Connection(), std::string("SELECT * FROM ") + table);
        Variant pkey = key;
        CallByName(instance, "Registo", vbMethod, list, pkey, "", "", caller);
    };
    open(recibos, "tbClientes_Rarireze_Recibos", mine.recibo);
    open(bens, "tbClientes_Rarireze_Bem_Links", mine.link);
    open(actas, "tbClientes_Rarireze_Actas", mine.acta);
    const auto risco = bens.ObjectAs<Bens>()->RiskWindow();
    ASSERT_TRUE(risco && risco->Visible());

    std::vector<const core::Object*> entered;
    for (const auto& instance : HostState.Threads.Live())
        entered.push_back(instance.get());
    EXPECT_EQ(entered, (std::vector<const core::Object*>{actas.ObjectValue().get(), rarireze.ObjectValue().get(),
                                                         recibos.ObjectValue().get()}))
        << "Actas from its creation, Rarireze and Recibos from their requests, Bens never";

    for (frmApolice* w :
         {rarireze.ObjectAs<Rarireze>()->PolicyWindow().get(), recibos.ObjectAs<Recibos>()->PolicyWindow().get()}) {
        frmApolice& policy = *w;
        policy.FXEnvio_Contacto_ID.AddItem("Ana");
        policy.FXEnvio_Contacto_ID.SetItemData(0, 44);
        policy.FXEnvio_Contacto_ID.SetListIndex(0);
    }
    // Sent to Bens, the broadcast refreshes the other classes' windows and never its own.
    Variant id = 55L;
    CallByName(bens, "RemoteKey", vbMethod, id);
    EXPECT_EQ(rarireze.ObjectAs<Rarireze>()->PolicyWindow()->FXEnvio_Contacto_ID.Tag(), "44");
    EXPECT_EQ(recibos.ObjectAs<Recibos>()->PolicyWindow()->FXEnvio_Contacto_ID.Tag(), "44");
    EXPECT_EQ(risco->Contacto_ID, 12);
    // Called directly, Bens refreshes its window's holder caption; a Null id does nothing, and the
    // window's holder stays whatever contact was refreshed.
    Variant nothing = Variant::Null();
    CallByName(bens, "RefreshThisThread", vbMethod, nothing);
    EXPECT_EQ(risco->Contacto_ID, 12);
    CallByName(bens, "RefreshThisThread", vbMethod, id);
    EXPECT_EQ(risco->Contacto_ID, 12);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostClasses, ClosingWindowsCallTheHostBack)
{
    const Variant bens(com::CreateObject("Rarireze_Lumn.Bens"));
    const Variant actas(com::CreateObject("Rarireze_Lumn.Actas"));
    Variant links =
        policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Bem_Links");
    Variant amendments =
        policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Actas");
    Variant link = mine.link, acta = mine.acta;
    CallByName(bens, "ObjectOpen", vbMethod, links, link, "", "", caller, 3L, 501L, 77L);
    ui::testkit::CloseWindow(*bens.ObjectAs<Bens>()->RiskWindow());
    CallByName(bens, "Registo", vbMethod, links, link, "", "", caller);
    ui::testkit::CloseWindow(*bens.ObjectAs<Bens>()->RiskWindow());
    CallByName(actas, "ObjectOpen", vbMethod, amendments, acta, "", "", caller, 3L, 501L, 77L);
    ui::testkit::CloseWindow(*actas.ObjectAs<Actas>()->AmendmentWindow());
    CallByName(actas, "Registo", vbMethod, amendments, acta, "", "", caller);
    ui::testkit::CloseWindow(*actas.ObjectAs<Actas>()->AmendmentWindow());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"RemoteActivate 0 - - - 20140928", "RemoteKey 0 20140928",
                                                     "RemoteActivate " + S(mine.acta) + " 3 501 77 -",
                                                     "RemoteKey " + S(mine.acta) + " -"}));
    EXPECT_FALSE(bens.ObjectAs<Bens>()->RiskWindow()->IsLoaded());
}

// The risk window's notice on closing, with and without a list position, after a save (a default
// link marked on loading) or not; a window shown again starts without the earlier save.
TEST_F(HostClasses, TheRiskWindowTellsTheHostWhetherItSaved)
{
    const Variant bens(com::CreateObject("Rarireze_Lumn.Bens"));
    Variant links =
        policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Bem_Links");
    Variant link = mine.link;
    const auto noDefault = [&] {
        component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 0 WHERE apolice_link_id = " +
                          S(mine.link));
    };
    const auto close = [&] { ui::testkit::CloseWindow(*bens.ObjectAs<Bens>()->RiskWindow()); };
    noDefault();
    CallByName(bens, "ObjectOpen", vbMethod, links, link, "", "", caller, 3L, 501L, 77L);
    close();
    CallByName(bens, "ObjectOpen", vbMethod, links, link, "", "", caller, 3L, 501L, 77L);
    close();
    noDefault();
    CallByName(bens, "Registo", vbMethod, links, link, "", "", caller);
    close();
    CallByName(bens, "Registo", vbMethod, links, link, "", "", caller);
    close();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"RemoteActivate " + S(mine.link) + " 3 501 77 -",
                                                     "RemoteActivate 0 - - - 20140928", "RemoteKey " + S(mine.link) + " -",
                                                     "RemoteKey 0 20140928"}));

    // A callback object that cannot take the notice: the window closes all the same.
    const Variant deaf(com::CreateObject("Rarireze_Lumn.Actas"));
    CallByName(bens, "Registo", vbMethod, links, link, "", "", deaf);
    close();
    EXPECT_FALSE(bens.ObjectAs<Bens>()->RiskWindow()->IsLoaded());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostClasses, AWindowLoadedBeforeAnyRequestShowsTheRequestsRecord)
{
    const Variant actas(com::CreateObject("Rarireze_Lumn.Actas"));
    const auto window = actas.ObjectAs<Actas>()->AmendmentWindow();
    // As Login leaves it: loaded for no amendment, not shown.
    ui::Load(*window);
    EXPECT_EQ(window->FXTipo.Text(), "");
    EXPECT_EQ(window->FXActa_ID.Caption(), "Acta nº:");
    Variant list =
        policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Actas");
    Variant acta = mine.acta;
    CallByName(actas, "Registo", vbMethod, list, acta, "", "", caller);
    EXPECT_EQ(actas.ObjectAs<Actas>()->AmendmentWindow(), window) << "the hidden window is reused";
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->FXTipo.Text(), "A-" + S(granted)) << "loaded afresh for the record";
    EXPECT_EQ(window->FXActa_ID.Caption(), "Acta nº:       " + S(mine.acta));
    EXPECT_EQ(core::CStr(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas")), "3")
        << "no amendment created";
}

TEST_F(HostClasses, AWindowOutlivesTheInstanceTheHostReleased)
{
    std::weak_ptr<frmActas> amendment;
    std::weak_ptr<frmRisco> risk;
    std::weak_ptr<core::Object> actasInstance;
    {
        Variant actas(com::CreateObject("Rarireze_Lumn.Actas"));
        Variant bens(com::CreateObject("Rarireze_Lumn.Bens"));
        EXPECT_EQ(core::CStr(CallByName(bens, "Thread_ID", vbGet)), "");
        CallByName(bens, "Thread_ID", com::vbLet, "7#");
        EXPECT_EQ(core::CStr(CallByName(bens, "Thread_ID", vbGet)), "7#") << "kept for the host";
        Variant amendments =
            policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Actas");
        Variant links =
            policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Bem_Links");
        Variant acta = mine.acta, link = mine.link;
        CallByName(actas, "Registo", vbMethod, amendments, acta, "", "", caller);
        CallByName(bens, "Registo", vbMethod, links, link, "", "", caller);
        amendment = actas.ObjectAs<Actas>()->AmendmentWindow();
        risk = bens.ObjectAs<Bens>()->RiskWindow();
        actasInstance = actas.ObjectValue();
    }
    for (long i = 0; i < 3; ++i)
        ui::testkit::ProcessEvents(5);
    ASSERT_FALSE(amendment.expired());
    ASSERT_FALSE(risk.expired());
    EXPECT_TRUE(amendment.lock()->Visible() && risk.lock()->Visible()) << "shown windows stay with the user";

    ui::testkit::CloseWindow(*amendment.lock());
    ui::testkit::CloseWindow(*risk.lock());
    for (long i = 0; i < 3; ++i)
        ui::testkit::ProcessEvents(5);
    EXPECT_TRUE(amendment.expired());
    EXPECT_TRUE(risk.expired());
    EXPECT_TRUE(actasInstance.expired()) << "closed, they let their instance go";
    EXPECT_TRUE(HostState.Threads.Live().empty());
}

TEST_F(HostClasses, NewReceiptsStartInTheWizardWithoutARightTest)
{
    const Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    const auto wizard = recibos.ObjectAs<Recibos>()->Wizard();
    Variant master = 21L;
    CallByName(recibos, "NovoRegisto", vbMethod, "Inactivos", master, 0L, caller);
    ASSERT_TRUE(wizard->Visible());
    EXPECT_EQ(HostState.Tabela, "Inactivos");
    EXPECT_EQ(HostState.Apolice_Master_ID, 21);
    EXPECT_EQ(wizard->MainClass.ObjectValue(), recibos.ObjectValue());
    EXPECT_EQ(wizard->CallbackClass.ObjectValue(), caller.ObjectValue());
    EXPECT_EQ(wizard->clCurrentIndex, 0);
    EXPECT_EQ(wizard->Owner()->Owner(), &hostWindow);

    // Open still: ObjectNew gets a wizard of its own; a key that is no master leaves the last one.
    for (Variant key : {Variant(0L), Variant(-4L), Variant("abc"), Variant()}) {
        CallByName(recibos, "ObjectNew", vbMethod, "", key, 0L, caller, 2L, 3L, 4L);
        EXPECT_EQ(core::CLng(key), 21);
    }
    const auto second = recibos.ObjectAs<Recibos>()->Wizard();
    EXPECT_NE(second, wizard);
    EXPECT_EQ(second->clCurrentIndex, 2);
    EXPECT_EQ(second->clLast_Related_ID, 4);
    EXPECT_TRUE(wizard->Visible());
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_EQ(core::CStr(CallByName(recibos, "Thread_ID", vbGet)), "") << "no ticket for the wizard";
}

TEST_F(HostClasses, EachReceiptRequestTakesANewWindowAndTicket)
{
    const Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    Variant list =
        policies::testing::HostList(component.database.Connection(), "SELECT * FROM tbClientes_Rarireze_Recibos");
    Variant key = mine.recibo;
    CallByName(recibos, "Registo", vbMethod, list, key, "", "", caller);
    const auto first = recibos.ObjectAs<Recibos>()->PolicyWindow();
    const std::string firstTicket = core::CStr(CallByName(recibos, "Thread_ID", vbGet));
    CallByName(recibos, "Registo", vbMethod, list, key, "", "", caller);
    const std::string secondTicket = core::CStr(CallByName(recibos, "Thread_ID", vbGet));
    EXPECT_NE(recibos.ObjectAs<Recibos>()->PolicyWindow(), first);
    EXPECT_NE(firstTicket, secondTicket);
    EXPECT_EQ(HostState.FirstRecibosThread, firstTicket);
    EXPECT_TRUE(HostState.Threads.Contains(firstTicket) && HostState.Threads.Contains(secondTicket));
    EXPECT_TRUE(first->Visible());

    // Importar needs its record, as a late-bound call does.
    try {
        CallByName(recibos, "Importar", vbMethod);
        ADD_FAILURE() << "Importar without its record";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 449);
    }
}

TEST_F(HostClasses, TheReceiptInsertMethodsCheckTheirParameterListsAndDoNothing)
{
    const Variant recibos(com::CreateObject("Rarireze_Lumn.Recibos"));
    const auto rows = [&] {
        return core::CLng(component.database.Connection().Execute("SELECT COUNT(*) AS n FROM tbClientes_Rarireze_Recibos")["n"].Value());
    };
    const long before = rows();
    const struct
    {
        const char* method;
        std::size_t parameters;
    } methods[] = {{"InsertRecibo", 46}, {"Insert", 48}, {"Inserir", 58}};
    for (const auto& m : methods) {
        for (const std::size_t given : {std::size_t(15), m.parameters, std::size_t(14), m.parameters + 1}) {
            // Every argument the caller's own variable, each with a value of its own.
            std::vector<Variant> values;
            for (std::size_t i = 0; i < given; ++i)
                values.push_back(i % 2 ? Variant("v" + std::to_string(i)) : Variant(long(i)));
            std::vector<Variant> variables = values;
            com::Args args;
            for (Variant& v : variables)
                args.AddRef(v);
            long number = 0;
            Variant result;
            try {
                result = com::Invoke(recibos, m.method, vbMethod, args);
            } catch (const core::RuntimeError& e) {
                number = e.Number();
            }
            const long expected = given == 14 ? 449 : given > m.parameters ? 450 : 0;
            EXPECT_EQ(number, expected) << m.method << " with " << given;
            if (expected == 0) {
                EXPECT_EQ(core::CStr(result), "") << m.method << " with " << given;
            }
            for (std::size_t i = 0; i < given; ++i)
                EXPECT_TRUE(core::CStr(variables[i]) == core::CStr(values[i])) << m.method << " argument " << i;
        }
    }
    EXPECT_EQ(rows(), before);
}

class PaymentPlans : public HostClasses
{
protected:
    void SetUp() override
    {
        HostClasses::SetUp();
        component.Execute("INSERT INTO tbSecurityPolicies (code, users_groups) VALUES ('#0008', '" +
                          std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data) VALUES (" +
                          S(mine.recibo) + ", 100, 40, '2024-03-15')");
        // Collected at the brokerage, where the client has paid part of it.
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0 WHERE recibo_id = " + S(mine.recibo));
        plans = Variant(com::CreateObject("Rarireze_Lumn.PPagamentos"));
    }
    Variant plans;
};

TEST_F(PaymentPlans, RegistoWaitsUntilThePlanIsClosedThenUnloadsIt)
{
    std::weak_ptr<frmPlanoPag> window = plans.ObjectAs<PPagamentos>()->PlanWindow();
    std::vector<std::string> seen;
    hostWindow.After(30, [&] {
        auto w = window.lock();
        seen = {S(w->Visible()),
                S(w->Contacto_ID),
                S(w->Recibo_ID),
                w->Username,
                S(w->Seguradora_ID),
                w->Label10.Caption(),
                S(w->Option1.Value()),
                S(w->Frame_Recebimentos.Visible()),
                w->Owner() ? "owned" : "no owner"};
        ui::testkit::CloseWindow(*w);
        seen.push_back(S(w->IsLoaded()) + " after the user's close");
    });
    Variant contacto = 12L, recibo = mine.recibo, seguradora = 3L;
    // Collected at the brokerage with a paid instalment: it loads on the brokerage option.
    CallByName(plans, "Registo", vbMethod, contacto, recibo, seguradora);
    EXPECT_EQ(seen, (std::vector<std::string>{"True", "12", S(mine.recibo), "ana", "3", "Cobrança do Recibo: R-" + S(granted),
                                              "False", "True", "no owner", "True after the user's close"}));
    ui::testkit::ProcessEvents(5);
    EXPECT_TRUE(window.expired()) << "unloaded and let go by the class";
    EXPECT_FALSE(plans.ObjectAs<PPagamentos>()->PlanWindow());

    // A later request has a window of its own.
    bool shown = false;
    hostWindow.After(30, [&] {
        const auto w = plans.ObjectAs<PPagamentos>()->PlanWindow();
        shown = w && w->Visible() && w != window.lock();
        if (w) ui::testkit::CloseWindow(*w);
    });
    CallByName(plans, "Registo", vbMethod, contacto, recibo, seguradora);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(PaymentPlans, NoPlanForAMismatchedReceiptOrWithoutTheContractsRight)
{
    // A plan shown by mistake is closed, so that the request fails instead of waiting.
    bool opened = false;
    auto guard = [&] {
        hostWindow.After(300, [&] {
            const auto w = plans.ObjectAs<PPagamentos>()->PlanWindow();
            if (w && w->Visible()) {
                opened = true;
                ui::testkit::CloseWindow(*w);
            }
        });
    };
    struct
    {
        long contacto, recibo, seguradora;
        bool message;
    } cases[] = {
        {40, theirs.recibo, 3, true}, // theirs: no right on its contract
        {13, mine.recibo, 3, false},  // another client
        {12, mine.recibo, 4, false},  // another insurer
        {12, 99999, 3, false},        // no such receipt
    };
    for (const auto& c : cases) {
        if (c.message) prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir este registo");
        guard();
        Variant contacto = c.contacto, recibo = c.recibo, seguradora = c.seguradora;
        CallByName(plans, "Registo", vbMethod, contacto, recibo, seguradora);
        EXPECT_FALSE(opened) << c.contacto << " " << c.recibo << " " << c.seguradora;
        ASSERT_TRUE(plans.ObjectAs<PPagamentos>()->PlanWindow()) << "nothing used up";
        EXPECT_FALSE(plans.ObjectAs<PPagamentos>()->PlanWindow()->IsLoaded());
    }
    EXPECT_EQ(prompts.Shown().size(), 1u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostClasses, PPagamentosWithoutTheNamedRightShowsTheRefusal)
{
    const Variant plans(com::CreateObject("Rarireze_Lumn.PPagamentos"));
    bool opened = false;
    hostWindow.After(300, [&] {
        const auto w = plans.ObjectAs<PPagamentos>()->PlanWindow();
        if (w && w->Visible()) {
            opened = true;
            ui::testkit::CloseWindow(*w);
        }
    });
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir planos de pagamentos de recibos, contacte o "
                                   "administrador do sistema para que este lhe estabeleça as permissões necessárias.");
    Variant contacto = 12L, recibo = mine.recibo, seguradora = 3L;
    CallByName(plans, "Registo", vbMethod, contacto, recibo, seguradora);
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].title, "Sistema de Segurança");
    EXPECT_FALSE(plans.ObjectAs<PPagamentos>()->PlanWindow()->IsLoaded());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HostClasses, GOAnularApoliceIsTrueOnlyWhenTheTermChanged)
{
    const Variant lib(com::CreateObject("Rarireze_Lumn.Lib"));
    auto call = [&](long term, long main, bool silent) {
        Variant a = term, m = main, c = 12L;
        return core::CBool(CallByName(lib, "GOAnularApolice", vbMethod, a, m, c, com::Missing, silent));
    };
    auto tipo = [&] {
        return core::CStr(component.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(granted)));
    };

    prompts.AnswerMsgBox(ui::vbNo, "Deseja processar a anulação desta apólice?");
    EXPECT_FALSE(call(granted, granted, false)) << "declined: nothing changed";
    EXPECT_EQ(tipo(), "2");
    EXPECT_TRUE(call(granted, granted, true)) << "cancelled";
    EXPECT_EQ(tipo(), "3");
    prompts.AnswerMsgBox(ui::vbYes, "Pretende revalidar esta apólice?");
    EXPECT_TRUE(call(granted, granted, false)) << "reinstated";
    EXPECT_EQ(tipo(), "2");

    EXPECT_FALSE(call(0, granted, true));
    EXPECT_FALSE(call(refused, granted, true)) << "a term of another contract than the one whose right is held";
    EXPECT_EQ(core::CStr(component.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(refused))),
              "2");
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(granted));
    EXPECT_FALSE(call(granted, granted, true)) << "suspended";
    Variant a = "1 OR 1=1", m = granted, c = 12L;
    EXPECT_FALSE(core::CBool(CallByName(lib, "GOAnularApolice", vbMethod, a, m, c)));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].rfind("Lib.GOAnularApolice: Error Number = 13", 0), 0u);
}

} // namespace
