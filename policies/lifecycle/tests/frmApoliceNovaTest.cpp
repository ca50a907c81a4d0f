// The new-contract wizard, headless and driven as a user does: the client search as typed, the rule
// of "&Finalizar", the question line, the clients component's call back, and Finalizar opening a
// policy window on a new term that closing without saving takes away again.
#include "policies/lifecycle/frmApoliceNova.h"
#include "policies/lifecycle/logic/PesquisaClientes.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/ClientCardViewer.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// What the client card was asked, and the id (and flag) it answers with through RemoteKey; no
// answer while answer is negative.
struct CardScript
{
    std::vector<std::string> calls;
    Variant caller;
    long answer = -1;
    long flag = 0;
};
CardScript card;

class FakeCard : public com::Class<FakeCard>
{
public:
    static const com::DispatchTable<FakeCard>& Members()
    {
        static const com::DispatchTable<FakeCard> table{
            com::Method("Login", &FakeCard::Login),
            com::Method("NovoRegisto", &FakeCard::NovoRegisto),
        };
        return table;
    }
    bool Login(Variant& user, Variant& password)
    {
        card.calls.push_back("Login " + core::CStr(user) + " " + core::CStr(password));
        return false;
    }
    void NovoRegisto(const Variant& tabela, const Variant& texto, com::Optional pKey, const Variant& contacto,
                     const Variant& caller)
    {
        card.calls.push_back("NovoRegisto " + core::CStr(tabela) + " [" + core::CStr(texto) + "] " +
                             (pKey.IsMissing() ? "-" : "?") + " " + core::CStr(contacto));
        card.caller = caller;
        if (card.answer < 0) return;
        Variant id(card.answer), flag(card.flag);
        com::CallByName(caller, "RemoteKey", com::vbMethod, id, flag);
    }
};

// Every statement fails while down is set, as on a lost link, and no new link opens.
bool down = false;

class LinkSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (down) throw db::DbError(3709, "A ligação ao servidor foi perdida (teste).");
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

// Stands for the public class that opened the wizard, and for the host's callback object.
struct Opener : core::Object
{
};

class NovoContrato : public policies::testing::PolicyWindowFixture<>
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   if (down) throw db::DbError(3709, "O servidor não responde (teste).");
                                   return std::unique_ptr<db::Session>(std::make_unique<LinkSession>(engine.Open(settings)));
                               }};
    std::shared_ptr<frmMainChilds> parent = std::make_shared<frmMainChilds>();
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<Opener> host = std::make_shared<Opener>();
    std::shared_ptr<frmApoliceNova> wizard = std::make_shared<frmApoliceNova>();

    void SetUp() override
    {
        down = false;
        card = CardScript();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        component.GrantCreate();
        Contacts({{11, "Ana Maria Silva"},
                  {12, "Ana Silva"},
                  {13, "Silva Ana"},
                  {14, "Pedro Costa"},
                  {15, "Rui Pires"},
                  {16, "Seán O''Neil"},
                  {17, "Boreal Seguros"},
                  {18, "Livraria Central"},
                  {19, "Loja_Norte"},
                  {20, "Oficina [Centro]"},
                  {21, "Ana Silva Mediadora"},
                  {101, "Atlântida Seguros"},
                  {1234, "Mário Lopes"}},
                 {17, 101});
        const struct
        {
            int id;
            const char* nif;
            const char* numero;
            const char* chave;
        } clientes[] = {
            {11, "'245 871 306'", "'C-11'", "'AMS'"}, {12, "'251334870'", "NULL", "NULL"},
            {13, "NULL", "NULL", "NULL"},             {14, "NULL", "NULL", "'ana silva'"},
            {15, "NULL", "NULL", "'anaXsilva'"},      {16, "'287004512'", "NULL", "NULL"},
            {18, "NULL", "'C-18'", "'DESC%10'"},      {19, "NULL", "NULL", "NULL"},
            {20, "NULL", "NULL", "NULL"},             {1234, "'199000111'", "NULL", "NULL"},
        };
        for (const auto& c : clientes) {
            component.Execute("UPDATE tbContactos SET nif = " + std::string(c.nif) + ", chave = " + c.chave +
                              " WHERE contacto_id = " + std::to_string(c.id));
            component.Execute("INSERT INTO tbClientes (contacto_id, no_cliente) VALUES (" + std::to_string(c.id) + ", " +
                              c.numero + ")");
        }
    }
    void TearDown() override
    {
        down = false;
        for (int i = 0; i < 10; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || !ui::Unload(*f)) break;
        }
        if (wizard->IsLoaded()) ui::Unload(*wizard);
        if (auto w = wizard->PolicyWindow(); w && w->IsLoaded()) ui::Unload(*w);
        tk::ProcessEvents(10);
        PolicyWindowFixture::TearDown();
    }
    frmApoliceNova& Open()
    {
        wizard->MainClass = Variant(std::static_pointer_cast<core::Object>(opener));
        wizard->CallbackClass = Variant(std::static_pointer_cast<core::Object>(host));
        wizard->clCurrentIndex = 2;
        wizard->clCurrentObject = 3;
        wizard->clLast_Related_ID = 4;
        wizard->frmParent = parent;
        wizard->Show(ui::vbModeless, parent.get());
        tk::ProcessEvents(10);
        return *wizard;
    }
    // Types the text into the search box and leaves it for the insurers, as a user tabs on.
    void Search(const std::string& text)
    {
        tk::FocusTo(wizard->FXCliente_ID);
        wizard->FXCliente_ID.SetText("");
        tk::Type(wizard->FXCliente_ID, text);
        tk::FocusTo(wizard->FXSeguradora_ID);
    }
    void Insurer(long id)
    {
        for (int i = 0; i < wizard->FXSeguradora_ID.ListCount(); ++i)
            if (wizard->FXSeguradora_ID.ItemData(i) == id) tk::ChooseItem(wizard->FXSeguradora_ID, i);
    }
    // The listed rows as "name|taxpayer number", the selected one marked.
    std::string Rows() const
    {
        std::string out;
        auto& items = wizard->ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            out += (i > 1 ? "; " : "") + items(i).Text() + "|" + items(i).SubItems(1) + (items(i).Selected() ? "*" : "");
        return out;
    }
    bool Question() const
    {
        return wizard->Label_Pergunta.Visible() && wizard->Label_SIM.Visible() && wizard->Label_Nao.Visible();
    }
};

TEST(PesquisaClientes, TheFourPatternsOfTheTextAsTyped)
{
    const struct
    {
        const char* typed;
        const char* nome;
        const char* resto;
    } cases[] = {
        {"ana silva", "ana%silva", "ana silva"},
        {" Ana ", "%Ana%", " Ana "},
        {"O'Neil", "O' + CHAR(39) + 'Neil", "O' + CHAR(39) + 'Neil"},
        {"d'a b", "d' + CHAR(39) + 'a%b", "d' + CHAR(39) + 'a b"},
        {"10%_x", "10[%][_]x", "10[%][_]x"},
        {"[a]", "[[]a]", "[[]a]"},
    };
    for (const auto& c : cases) {
        const std::string n = c.nome, r = c.resto;
        EXPECT_EQ(PesquisaClientesSQL(c.typed),
                  "SELECT * FROM vwClientes WHERE nome_union LIKE '%" + n + "%' OR no_contribuinte LIKE '%" + r +
                      "%' OR no_cliente LIKE '%" + r + "%' OR chave LIKE '%" + r + "%' ORDER by nome_union")
            << c.typed;
    }
}

TEST_F(NovoContrato, LoadsTheInsurersByNameWithNoneChosenAndEverythingElseEmpty)
{
    frmApoliceNova& w = Open();
    EXPECT_EQ(w.Caption(), "Novo Contrato de Apólice");
    ASSERT_EQ(w.FXSeguradora_ID.ListCount(), 2);
    EXPECT_EQ(w.FXSeguradora_ID.List(0), "Atlântida Seguros");
    EXPECT_EQ(w.FXSeguradora_ID.ItemData(0), 101);
    EXPECT_EQ(w.FXSeguradora_ID.List(1), "Boreal Seguros");
    EXPECT_EQ(w.FXSeguradora_ID.ListIndex(), -1);
    EXPECT_EQ(w.FXCliente_ID.Text(), "");
    EXPECT_EQ(w.FXCliente_ID.ToolTipText(), "Pode procurar por nome, nº cliente, nº contribuinte, chave, etc...");
    EXPECT_EQ(w.Label4.ToolTipText(), w.FXCliente_ID.ToolTipText());
    EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(Question());
    EXPECT_FALSE(w.Command5.Enabled());
    EXPECT_EQ(w.Command5.Caption(), "&Finalizar");
    EXPECT_EQ(w.Command4.Caption(), "&Cancelar");
}

TEST_F(NovoContrato, SearchesNamesByWordsAndTheOtherColumnsByTheTextAsTyped)
{
    Open();
    const struct
    {
        const char* typed;
        const char* rows;
    } cases[] = {
        {"ana silva", "Ana Maria Silva|245 871 306*; Ana Silva|251334870; Pedro Costa| "},
        {"245 871", "Ana Maria Silva|245 871 306*"},
        {"C-18", "Livraria Central| *"},
        {"O'Neil", "Seán O'Neil|287004512*"},
        {"%", "Livraria Central| *"},
        {"_", "Loja_Norte| *"},
        {"[Centro]", "Oficina [Centro]| *"},
    };
    for (const auto& c : cases) {
        Search(c.typed);
        EXPECT_EQ(Rows(), c.rows) << c.typed;
        EXPECT_FALSE(Question()) << c.typed;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, EnterSearchesWithoutLeavingTheBox)
{
    frmApoliceNova& w = Open();
    Insurer(101);
    tk::FocusTo(w.FXCliente_ID);
    tk::Type(w.FXCliente_ID, "O'Neil");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 0) << "typing alone reads nothing";
    tk::PressKey(w.FXCliente_ID, ui::vbKeyReturn);
    EXPECT_EQ(Rows(), "Seán O'Neil|287004512*");
    EXPECT_EQ(w.ActiveControl(), &w.FXCliente_ID);
    EXPECT_TRUE(w.Command5.Enabled());
    EXPECT_TRUE(w.IsLoaded()) << "Enter does not finish the wizard";
    w.FXCliente_ID.SetText("zzz");
    tk::PressKey(w.FXCliente_ID, ui::vbKeyReturn);
    EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
    EXPECT_TRUE(Question());
    EXPECT_FALSE(w.Command5.Enabled());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, AnEmptyTextReadsNothingAndATextFindingNothingAsksToCreateTheClient)
{
    frmApoliceNova& w = Open();
    Insurer(101);
    Search("ana silva");
    const std::string found = Rows();
    ASSERT_EQ(w.ListView1.ListItems().Count(), 3);
    EXPECT_TRUE(w.Command5.Enabled());

    Search("");
    EXPECT_EQ(Rows(), found) << "nothing is read: the list stays";
    EXPECT_TRUE(w.Command5.Enabled());

    Search("zzz");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(w.Command5.Enabled());
    EXPECT_TRUE(Question());

    // Any edit hides the question; leaving again with the same text shows it again.
    tk::FocusTo(w.FXCliente_ID);
    tk::Type(w.FXCliente_ID, "z");
    EXPECT_FALSE(Question());
    w.FXCliente_ID.SetText("zzz");
    EXPECT_FALSE(Question());
    tk::FocusTo(w.FXSeguradora_ID);
    EXPECT_TRUE(Question());

    // "Não" hides it and empties the text, leaving the list.
    Search("ana silva");
    Search("zzz");
    tk::Click(w.Label_Nao);
    EXPECT_FALSE(Question());
    EXPECT_EQ(w.FXCliente_ID.Text(), "");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, FinalizarNeedsAListedClientAndAChosenInsurerInEitherOrder)
{
    const struct
    {
        const char* what;
        bool insurerFirst;
        const char* search; // nullptr: no search
        bool insurer;
        bool enabled;
    } cases[] = {
        {"nothing", false, nullptr, false, false},
        {"an insurer before any client", true, nullptr, true, false},
        {"clients before an insurer", false, "ana", false, false},
        {"clients, then the insurer", false, "ana", true, true},
        {"the insurer, then clients", true, "ana", true, true},
        {"the insurer, then a search finding nothing", true, "zzz", true, false},
    };
    for (const auto& c : cases) {
        wizard = std::make_shared<frmApoliceNova>();
        frmApoliceNova& w = Open();
        if (c.insurer && c.insurerFirst) Insurer(17);
        if (c.search) Search(c.search);
        if (c.insurer && !c.insurerFirst) Insurer(17);
        EXPECT_EQ(w.Command5.Enabled(), c.enabled) << c.what;
        ui::Unload(w);
    }
}

TEST_F(NovoContrato, ASearchWhoseProbeFailsEndsWithoutRecomputingFinalizar)
{
    frmApoliceNova& w = Open();
    Insurer(101);
    Search("ana silva");
    tk::FocusTo(w.FXCliente_ID);
    w.FXCliente_ID.SetText("");
    tk::Type(w.FXCliente_ID, "zzz");
    // Disabled behind the wizard's back: only CanFinalize would enable it again.
    w.Command5.SetEnabled(false);
    down = true;
    tk::FocusTo(w.ListView1);
    down = false;
    EXPECT_EQ(w.ListView1.ListItems().Count(), 3) << "the list is left as it was";
    EXPECT_FALSE(Question());
    EXPECT_FALSE(w.Command5.Enabled());
    tk::FocusTo(w.FXCliente_ID);
    w.FXCliente_ID.SetText("");
    tk::FocusTo(w.ListView1);
    EXPECT_TRUE(w.Command5.Enabled()) << "an empty text recomputes it";
}

TEST_F(NovoContrato, SimAsksTheClientCardToCreateTheClientAndItsAnswerIsListed)
{
    com::ScopedClass fake("Teste.ClientCard", [] { return std::make_shared<FakeCard>(); },
                          frmApolice::ClientCardClassId);
    const struct
    {
        const char* what;
        long answer;
        long flag;
        const char* rows; // after the answer
        const char* text;
        bool question;
    } cases[] = {
        {"no answer yet", -1, 0, "", "Joana Ventura", true},
        {"0 only brings the wizard forward", 0, 0, "", "Joana Ventura", true},
        {"an unknown id", 999, 0, "", "", false},
        {"a known id", 1234, 0, "Mário Lopes|199000111*", "", false},
        {"any flag acts as 0", 1234, 7, "Mário Lopes|199000111*", "", false},
    };
    for (const auto& c : cases) {
        wizard = std::make_shared<frmApoliceNova>();
        frmApoliceNova& w = Open();
        card = CardScript();
        card.answer = c.answer;
        card.flag = c.flag;
        Search("Joana Ventura");
        ASSERT_TRUE(Question()) << c.what;
        tk::Click(w.Label_SIM);
        EXPECT_EQ(card.calls, (std::vector<std::string>{"Login " + component.user + " " + Data.strCurrentPassword,
                                                         "NovoRegisto Activos [Joana Ventura] - 0"}))
            << c.what;
        ASSERT_TRUE(card.caller.IsObject()) << c.what;
        EXPECT_EQ(card.caller.ObjectValue().get(), static_cast<core::Object*>(&w)) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_EQ(w.FXCliente_ID.Text(), c.text) << c.what;
        EXPECT_EQ(Question(), c.question) << c.what;
        Insurer(101);
        EXPECT_EQ(w.Command5.Enabled(), std::string(c.rows) != "") << c.what;
        card.caller = Variant();
        ui::Unload(w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, WithoutAClientCreatorTheStandInSaysSoAndCallsNothingBack)
{
    const auto saved = com::standins::ClientCardViewer::InstallClientCreator({});
    frmApoliceNova& w = Open();
    Search("zzz");
    prompts.AnswerMsgBox(ui::vbOK, com::standins::ClientCardViewer::NoCreatorText);
    tk::Click(w.Label_SIM);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(Question()) << "nothing was called back";
    EXPECT_EQ(w.FXCliente_ID.Text(), "zzz");
    com::standins::ClientCardViewer::InstallClientCreator(saved);
}

TEST_F(NovoContrato, FinalizarOpensAPolicyWindowOnANewTermOfTheClientWithTheInsurer)
{
    frmApoliceNova& w = Open();
    Search("Lopes");
    Insurer(17);
    ASSERT_EQ(w.ListView1.SelectedItem()->Key(), "#1234");
    const long before = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
    tk::Click(w.Command5);
    tk::ProcessEvents(20);

    const std::shared_ptr<frmApolice> policy = w.PolicyWindow();
    ASSERT_TRUE(policy);
    EXPECT_FALSE(w.IsLoaded()) << "the wizard unloads";
    EXPECT_TRUE(policy->Visible());
    EXPECT_EQ(policy->Owner(), parent.get());
    EXPECT_TRUE(policy->IsNew);
    EXPECT_FALSE(policy->OpenWithCliente);
    EXPECT_EQ(policy->Username, component.user);
    EXPECT_EQ(policy->Contacto_ID, 1234);
    EXPECT_EQ(policy->NovaApolice_Seguradora_ID, 17);
    EXPECT_FALSE(policy->Inactivos);
    EXPECT_EQ(policy->MainClass.ObjectValue().get(), opener.get());
    EXPECT_EQ(policy->CallbackClass.ObjectValue().get(), host.get());
    EXPECT_EQ(policy->clCurrentIndex, 2);
    EXPECT_EQ(policy->clCurrentObject, 3);
    EXPECT_EQ(policy->clLast_Related_ID, 4);
    // Fill made the term.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), before + 1);
    ASSERT_NE(policy->Apolice_ID, 0);
    const std::string term = std::to_string(policy->Apolice_ID);
    EXPECT_EQ(Count("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_id = " + term), 1234);
    EXPECT_EQ(Count("SELECT seguradora_id FROM tbClientes_Rarireze WHERE apolice_id = " + term), 17);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, ClosingThePolicyWindowUnsavedLeavesNoTermAndASecondFinalizarOpensASecondWindow)
{
    const long terms = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
    const long rights = Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions");
    frmApoliceNova& w = Open();
    Search("Lopes");
    Insurer(101);
    tk::Click(w.Command5);
    tk::ProcessEvents(20);
    const std::shared_ptr<frmApolice> first = wizard->PolicyWindow();
    ASSERT_TRUE(first && first->Visible());
    ASSERT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms + 1);

    // The wizard shown again, while the first window is open.
    Open();
    EXPECT_EQ(wizard->FXCliente_ID.Text(), "");
    EXPECT_EQ(wizard->ListView1.ListItems().Count(), 0);
    Search("Lopes");
    Insurer(17);
    tk::Click(wizard->Command5);
    tk::ProcessEvents(20);
    const std::shared_ptr<frmApolice> second = wizard->PolicyWindow();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->NovaApolice_Seguradora_ID, 101) << "the open window keeps its record";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms + 2);

    for (const auto& policy : {first, second}) {
        tk::CloseWindow(*policy);
        tk::ProcessEvents(20);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions"), rights);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(NovoContrato, AFailedProbeKeepsTheWizardAndCancelWritesNothingAndStartsTheNextShowingEmpty)
{
    frmApoliceNova& w = Open();
    Search("Lopes");
    Insurer(17);
    const long terms = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
    down = true;
    tk::Click(w.Command5);
    down = false;
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.PolicyWindow());
    EXPECT_EQ(prompts.MousePointer(), ui::vbDefault);

    for (const bool closeBox : {false, true}) {
        if (closeBox) {
            Open();
            Search("Lopes");
            tk::CloseWindow(*wizard);
        } else {
            tk::Click(w.Command4);
        }
        tk::ProcessEvents(10);
        EXPECT_FALSE(wizard->IsLoaded()) << closeBox;
        EXPECT_FALSE(wizard->PolicyWindow()) << closeBox;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms);

    // The next showing reads the insurers again.
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (30, 'Cabo Seguros')");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (30)");
    Open();
    EXPECT_EQ(wizard->FXSeguradora_ID.ListCount(), 3);
    EXPECT_EQ(wizard->FXSeguradora_ID.ListIndex(), -1);
    EXPECT_EQ(wizard->ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(wizard->Command5.Enabled());
}

} // namespace
