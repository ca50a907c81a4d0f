// New insured objects from the list's popup and the toolbar, and the rest of the toolbar, driven as a
// user does on a fixture database whose statements a test hook watches or refuses.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "db/testing/TestEngine.h"
#include "platform/com/standins/ClientCardViewer.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "policies/host/HostState.h"
#include "policies/policy_window/frmApolice.h"

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// What the window's connection sends, with a hook that may refuse a statement (by throwing).
struct Hook
{
    std::vector<std::string> statements;
    std::function<void(const std::string&)> before;
};
Hook* hook = nullptr;

class HookSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        const std::string s(text);
        if (hook) {
            hook->statements.push_back(s);
            if (hook->before) hook->before(s);
        }
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
};

constexpr const char* KindTables[] = {"",
                                      "tbClientes_Rarireze_Bem_Automovel",
                                      "tbClientes_Rarireze_Bem_Barco",
                                      "tbClientes_Rarireze_Bem_Imovel",
                                      "tbClientes_Rarireze_Bem_Pessoa",
                                      "tbClientes_Rarireze_Bem_Outro",
                                      "tbClientes_Rarireze_Bem_Moto",
                                      "tbClientes_Rarireze_Bem_ATVar"};

class RiskCreate : public policies::testing::RiskWindowFixture
{
protected:
    Hook h;
    std::unique_ptr<dbschema::BackendWrap> wrap;
    long term = 0;

    void SetUp() override
    {
        RiskWindowFixture::SetUp();
        wrap = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<HookSession>(engine.Open(settings)));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        hook = &h;
        HostState.Tabela.clear();
    }
    void TearDown() override
    {
        hook = nullptr;
        RiskWindowFixture::TearDown();
        HostState.Tabela.clear();
    }
    // A branch of the kind (or of none: "NULL"), given to the term.
    void Branch(long termId, const std::string& kind)
    {
        const long descrit = component.Insert("INSERT INTO tbRamos (descrit, tipo_bem_id) VALUES ('Ramo', " + kind + ")");
        const long ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                           S(descrit) + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET ramo_id = " + S(ramo) + " WHERE apolice_id = " + S(termId));
    }
    long Count(const std::string& table) { return core::CLng(component.Scalar("SELECT COUNT(*) FROM " + table)); }
    long Links() { return Count("tbClientes_Rarireze_Bem_Links"); }
    std::string LinkOf(long link, const char* column)
    {
        return Scalar(std::string("SELECT ") + column + " FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                      S(link));
    }
    long Shown() { return core::CLng(Variant(Selected().substr(1))); }
    // A right click on the selected row (on the list's empty space when none) and the popup's entry.
    void Popup(const char* item)
    {
        prompts.ChoosePopup("mnBem", item);
        if (ui::ListItem* selected = w->ListView4.SelectedItem())
            tk::ClickItem(w->ListView4, *selected, ui::vbRightButton);
        else
            w->ListView4.MouseUp(ui::vbRightButton, 0, 100, 5000);
        tk::ProcessEvents(10);
    }
    void Dropdown(const char* entry) { tk::ChooseButtonMenu(w->Toolbar1, "btNovoBem", entry); }
    // The statements from the first that starts with `from` up to, not including, the list's reload.
    std::vector<std::string> BeforeReload(const std::string& from) const
    {
        auto at = std::find_if(h.statements.begin(), h.statements.end(),
                               [&](const std::string& s) { return s.rfind(from, 0) == 0; });
        auto end = std::find_if(at, h.statements.end(), [](const std::string& s) {
            return s.rfind("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE predefinido", 0) == 0;
        });
        return {at, end};
    }
};

TEST_F(RiskCreate, EachKindWritesAnEmptyRowAndItsLinkAndShowsIt)
{
    term = Term();
    Open(term);
    const struct
    {
        long kind;
        const char* entry;
        const char* item;
        const char* tail;
    } kinds[] = {
        {1, "btInserirAutomovel", "mnInserirAutomovel", ",1, GETDATE())"},
        {6, "btInserirMoto", "mnInserirMoto", ",6,GETDATE())"},
        {2, "btInserirBarco", "mnInserirBarco", ",2, GETDATE())"},
        {3, "btInserirImovel", "mnInserirImovel", ",3, GETDATE())"},
        {4, "btInserirPessoa", "mnInserirPessoa", ",4, GETDATE())"},
        {5, "btInserirOutro", "mnInserirOutro", ",5, GETDATE())"},
        {7, "btInserirATVar", "mnInserirATVar", ",7, GETDATE(), 'AT Variável (Folha de Férias)')"},
    };
    for (bool dropdown : {false, true}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.entry) + (dropdown ? " dropdown" : " popup"));
            h.statements.clear();
            if (dropdown) Dropdown(k.entry);
            else Popup(k.item);
            const long link = Shown();
            ASSERT_GT(link, 0);
            const long bem = core::CLng(Variant(LinkOf(link, "bem_id")));
            const std::string table = KindTables[k.kind];
            const std::string head = k.kind == 7 ? "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, "
                                                   "tipo_bem_id, data, descrit) VALUES ("
                                                 : "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, "
                                                   "tipo_bem_id, data) VALUES (";
            const std::vector<std::string> expected{
                "INSERT INTO " + table + " (tipo_bem_id) VALUES (" + S(k.kind) + ")", "SELECT @@Identity as last",
                head + S(term) + ", " + S(bem) + k.tail, "SELECT @@Identity as last"};
            ASSERT_GE(h.statements.size(), expected.size());
            // The save's statements come first; the command's four follow it at once.
            const auto at = std::find(h.statements.begin(), h.statements.end(), expected[0]);
            ASSERT_NE(at, h.statements.end());
            EXPECT_EQ(std::vector<std::string>(at, at + 4), expected);
            EXPECT_EQ(Scalar("SELECT tipo_bem_id FROM " + table + " WHERE bem_id = " + S(bem)), S(k.kind));
            EXPECT_EQ(Scalar("SELECT descrit FROM " + table + " WHERE bem_id = " + S(bem)), "NULL");
            EXPECT_EQ(LinkOf(link, "apolice_id"), S(term));
            EXPECT_EQ(LinkOf(link, "tipo_bem_id"), S(k.kind));
            EXPECT_NE(LinkOf(link, "data"), "NULL");
            EXPECT_EQ(LinkOf(link, "descrit"), k.kind == 7 ? "AT Variável (Folha de Férias)" : "NULL");
            EXPECT_EQ(w->CurrentKind, k.kind);
            EXPECT_EQ(w->CurrentBem_ID, bem);
            EXPECT_TRUE(w->KindFrame(k.kind).Visible());
            EXPECT_FALSE(w->Changed());
        }
    }
    EXPECT_EQ(Links(), 14);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskCreate, RightsPendingEditsAndARefusedSave)
{
    term = Term();
    const long other = Link(term, 5, "Piano", "0", "1");
    Open(term, other);
    // Pending edits are saved first, without a question.
    tk::FocusTo(*w->PanelControl("FX5Nome"));
    tk::Type(*w->PanelControl("FX5Nome"), "Steinway");
    Dropdown("btInserirBarco");
    EXPECT_EQ(Scalar("SELECT nome FROM tbClientes_Rarireze_Bem_Outro"), "Steinway");
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Barco"), 1);
    EXPECT_EQ(w->CurrentKind, 2);

    // A save that fails: nothing created.
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(other)));
    tk::FocusTo(*w->PanelControl("FX5Nome"));
    tk::Type(*w->PanelControl("FX5Nome"), " B");
    h.before = [](const std::string& s) {
        if (s.find("UPDATE tbClientes_Rarireze_Bem_Outro") != std::string::npos)
            throw db::DbError(50000, "Instrução recusada (teste)", 50000, s);
    };
    prompts.AnswerMsgBox(ui::vbOK, "Erro: ");
    Dropdown("btInserirBarco");
    h.before = nullptr;
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Barco"), 1);
    EXPECT_EQ(Links(), 2);
    EXPECT_TRUE(w->KindChanged(5));
    w->SetChanged(false);

    // Without the change right: the message, nothing saved or written.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    tk::FocusTo(*w->PanelControl("FX5Nome"));
    tk::Type(*w->PanelControl("FX5Nome"), " C");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador");
    Dropdown("btInserirBarco");
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Barco"), 1);
    EXPECT_EQ(Scalar("SELECT nome FROM tbClientes_Rarireze_Bem_Outro"), "Steinway");
    w->SetChanged(false);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(RiskCreate, AFailedStatementLeavesNothingAndAJoinedTransactionIsTheCallers)
{
    term = Term();
    const long piano = Link(term, 5, "Piano", "0", "1");
    Open(term, piano);
    // Each of the four statements refused in turn (the two identity reads told apart by their turn).
    const struct
    {
        const char* fragment;
        int occurrence;
    } refusals[] = {
        {"INSERT INTO tbClientes_Rarireze_Bem_Barco", 1},
        {"SELECT @@Identity", 1},
        {"INSERT INTO tbClientes_Rarireze_Bem_Links", 1},
        {"SELECT @@Identity", 2},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.fragment) + " " + S(r.occurrence));
        int seen = 0;
        h.before = [&](const std::string& s) {
            if (s.find(r.fragment) != std::string::npos && ++seen == r.occurrence)
                throw db::DbError(50000, "Instrução recusada (teste)", 50000, s);
        };
        const size_t reports = capture.Reports().size();
        h.statements.clear();
        Dropdown("btInserirBarco");
        h.before = nullptr;
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Barco"), 0);
        EXPECT_EQ(Links(), 1);
        ASSERT_EQ(capture.Reports().size(), reports + 1);
        EXPECT_EQ(capture.Reports().back().procedure, "mnInserirBarco_Click");
        EXPECT_NE(capture.Reports().back().text.find("| apolice_id = " + S(term) + "| contacto_id = 1"), std::string::npos);
        // Not reloaded: the list was not read again after the save that comes first.
        auto from = std::find_if(h.statements.begin(), h.statements.end(), [](const std::string& s) {
            return s.rfind("INSERT INTO tbClientes_Rarireze_Bem_Barco", 0) == 0;
        });
        ASSERT_NE(from, h.statements.end());
        for (auto it = from; it != h.statements.end(); ++it)
            EXPECT_NE(it->rfind("SELECT apolice_link_id, descrit", 0), 0u) << *it;
        EXPECT_EQ(Shown(), piano);
    }

    // Inside a caller's transaction: joined, nothing committed, the caller's rollback removes both rows.
    Data.SqlServer().BeginTrans();
    Dropdown("btInserirBarco");
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Barco"), 0);
    EXPECT_EQ(Links(), 1);

    // A vehicle is written to the link table whatever the host's last table name.
    HostState.Tabela = "Inactivos";
    Dropdown("btInserirAutomovel");
    EXPECT_EQ(w->CurrentKind, 1);
    EXPECT_EQ(LinkOf(Shown(), "tipo_bem_id"), "1");
    EXPECT_EQ(w->ListView4.ListItems().Count(), 2);
}

TEST_F(RiskCreate, TheDefaultStepMarksTheNewLinkWhenTheBranchInsuresItsKind)
{
    const struct
    {
        const char* branch; // the branch's kind; "" no branch
        bool marked;
    } cases[] = {{"2", true}, {"1", false}, {"NULL", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.branch);
        term = Term();
        if (*c.branch) Branch(term, c.branch);
        Open(term);
        h.statements.clear();
        Dropdown("btInserirBarco");
        const long mine = Shown();
        const std::string update = "UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 1 WHERE apolice_link_id = " + S(mine);
        const std::vector<std::string> step = BeforeReload("INSERT INTO tbClientes_Rarireze_Bem_Links");
        EXPECT_EQ(std::count(step.begin(), step.end(), update), c.marked ? 1 : 0);
        // Marked by the step or by the reload, the term's only link is its default.
        EXPECT_EQ(LinkOf(mine, "predefinido"), "1");
        if (c.marked) {
            // A second boat: the term has its default already.
            h.statements.clear();
            Dropdown("btInserirBarco");
            const std::vector<std::string> again = BeforeReload("INSERT INTO tbClientes_Rarireze_Bem_Links");
            EXPECT_EQ(std::count_if(again.begin(), again.end(),
                                    [](const std::string& s) { return s.rfind("UPDATE", 0) == 0; }),
                      0);
            EXPECT_NE(LinkOf(Shown(), "predefinido"), "1");
            EXPECT_EQ(LinkOf(mine, "predefinido"), "1");
        }
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskCreate, TheToolbar)
{
    // The new-risk button creates the branch's kind, 1 to 6; kind 7, none or no branch nothing.
    const struct
    {
        const char* branch;
        long created; // 0: nothing
    } buttons[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 0}, {"NULL", 0}, {"", 0}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.branch);
        term = Term();
        if (*b.branch) Branch(term, b.branch);
        Open(term);
        const size_t shown = prompts.Shown().size();
        tk::ClickButton(w->Toolbar1, "btNovoBem");
        EXPECT_EQ(w->ListView4.ListItems().Count(), b.created ? 1 : 0);
        if (b.created) {
            EXPECT_EQ(w->CurrentKind, b.created);
        }
        EXPECT_EQ(prompts.Shown().size(), shown) << "nothing said";
        EXPECT_EQ(w->MousePointer(), ui::vbDefault);
        ui::Unload(*w);
    }

    // The client card: the viewer connects with the user's values and opens the holder.
    term = Term();
    Link(term, 5, "Piano", "0", "1");
    Open(term);
    com::standins::CallCapture calls;
    Data.strCurrentPassword = "segredo-1";
    Data.strSQLPassword = "segredo-2";
    prompts.AnswerMsgBox(ui::vbOK, com::standins::ClientCardViewer::MessageText("1"));
    tk::ClickButton(w->Toolbar1, "btCliente");
    const auto all = calls.Calls();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].progId, "ClientCardViewer");
    EXPECT_EQ(all[0].member, "SQLConnect");
    EXPECT_EQ(all[0].args, (std::vector<std::string>{Data.strCurrentUser, Data.strSQLUser, Data.strSQLInitialCatalog,
                                                     Data.strSQLDataSource, Data.strSQLDataSourceSecondary, "0"}));
    EXPECT_EQ(all[1].member, "ObjectOpen");
    ASSERT_EQ(all[1].args.size(), 8u);
    EXPECT_EQ(all[1].args[1], "1");
    EXPECT_EQ(std::vector<std::string>(all[1].args.begin() + 5, all[1].args.end()),
              (std::vector<std::string>{"0", "0", "0"}));
    for (const auto& c : all)
        for (const std::string& a : c.args)
            EXPECT_EQ(a.find("segredo"), std::string::npos) << a;
    EXPECT_EQ(w->MousePointer(), ui::vbDefault);

    // The policy: a further window at each click, with the three ids, the user and brought forward.
    std::vector<frmApolice*> opened;
    for (int i = 0; i < 2; ++i) {
        tk::ClickButton(w->Toolbar1, "btApolice");
        tk::ProcessEvents(20);
        if (auto* a = dynamic_cast<frmApolice*>(ui::Screen.ActiveForm());
            a && std::find(opened.begin(), opened.end(), a) == opened.end())
            opened.push_back(a);
    }
    ASSERT_EQ(opened.size(), 2u);
    for (frmApolice* a : opened) {
        EXPECT_EQ(a->Apolice_ID, term);
        EXPECT_EQ(a->Apolice_Main_ID, term);
        EXPECT_EQ(a->Contacto_ID, 1);
        EXPECT_EQ(a->Username, component.user);
        EXPECT_TRUE(a->Force_Activate);
        ui::Unload(*a);
    }

    // Print does nothing; exit with unsaved edits asks through the unload.
    const size_t shown = prompts.Shown().size();
    tk::ClickButton(w->Toolbar1, "btImprimir");
    EXPECT_EQ(prompts.Shown().size(), shown);
    w->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbCancel, "Deseja gravar as alterações efectuadas?");
    tk::ClickButton(w->Toolbar1, "btSair");
    EXPECT_TRUE(w->IsLoaded()) << "cancelled";
    EXPECT_EQ(w->MousePointer(), ui::vbDefault);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
