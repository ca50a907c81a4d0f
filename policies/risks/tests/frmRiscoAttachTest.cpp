// Attaching an object another term insures: chosen through the list's popup in a scripted search,
// on a fixture database whose statements a test may watch, interleave or refuse.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "db/testing/StatementLog.h"
#include "db/testing/TestEngine.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "platform/core/Conversions.h"
#include "platform/ui/TextBox.h"
#include "policies/policy_window/frmApolice.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// What the search component was asked, and the row the user picks in it.
struct SearchScript
{
    Variant picked;
    std::vector<std::string> connectArgs;
    std::vector<std::string> openArgs;
    int opened = 0;
    int released = 0;
    std::function<void()> whileOpen;
};
SearchScript* search = nullptr;

std::string Arg(com::Args& a, std::size_t i)
{
    if (a.IsMissing(i)) return "(missing)";
    if (a[i].IsNothing()) return "(nothing)";
    return core::CStr(a[i]);
}

class FakeSearch : public com::Class<FakeSearch>
{
public:
    ~FakeSearch() override
    {
        if (search) ++search->released;
    }
    static const com::DispatchTable<FakeSearch>& Members()
    {
        static const com::DispatchTable<FakeSearch> table{com::Method("SQLConnect", &FakeSearch::SQLConnect),
                                                          com::Method("OpenSearch", &FakeSearch::OpenSearch)};
        return table;
    }
    bool SQLConnect(com::Args& a)
    {
        search->connectArgs.clear();
        for (std::size_t i = 0; i < a.Count(); ++i)
            search->connectArgs.push_back(Arg(a, i));
        return true;
    }
    Variant OpenSearch(com::Args& a)
    {
        ++search->opened;
        search->openArgs.clear();
        for (std::size_t i = 0; i < a.Count(); ++i)
            search->openArgs.push_back(Arg(a, i));
        if (search->whileOpen) search->whileOpen();
        return search->picked;
    }
};

// Statements of the window's connection, with a hook that runs before each is sent.
std::function<void(const std::string&)> beforeStatement;

class HookSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (beforeStatement) beforeStatement(std::string(text));
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
};

// The host's end of the closing notice.
std::vector<std::string> told;

class Host : public com::Class<Host>
{
public:
    static const com::DispatchTable<Host>& Members()
    {
        static const com::DispatchTable<Host> table{com::Method("RemoteKey", &Host::RemoteKey)};
        return table;
    }
    void RemoteKey(com::Args& a)
    {
        std::string call = "RemoteKey";
        for (std::size_t i = 0; i < a.Count(); ++i)
            call += " " + Arg(a, i);
        told.push_back(call);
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

constexpr const char* Duplicate = "Não é possível associar o bem pretendido porque ele já existe nesta apólice.";

class RiskAttach : public policies::testing::RiskWindowFixture
{
protected:
    SearchScript script;
    com::ScopedClass searchClass{"ZB_Search.General", [] { return std::make_shared<FakeSearch>(); },
                                 frmApolice::SearchClassId};

    void SetUp() override
    {
        RiskWindowFixture::SetUp();
        search = &script;
        beforeStatement = nullptr;
    }
    void TearDown() override
    {
        beforeStatement = nullptr;
        RiskWindowFixture::TearDown();
        search = nullptr;
    }
    // A holder's term (holder 2 for another client's policy).
    long TermOf(long holder, const std::string& number, const std::string& start)
    {
        const long id = Term(number);
        component.Execute("UPDATE tbClientes_Rarireze SET contacto_id = " + S(holder) +
                          ", data_inicio = CONVERT(DATETIME,'" + start + " 00:00:00',102) WHERE apolice_id = " + S(id));
        return id;
    }
    // The view's key of a link's object.
    std::string KeyOf(long link)
    {
        return Scalar("SELECT v.id FROM vwBensSegurados v INNER JOIN tbClientes_Rarireze_Bem_Links l ON l.bem_id = "
                      "v.bem_id AND l.tipo_bem_id = v.tipo_bem_id WHERE l.apolice_link_id = " +
                      S(link));
    }
    long LinksOf(long term)
    {
        return core::CLng(
            component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + S(term)));
    }
    // The popup's entry, from a right click on the list's empty space (a click on a row would
    // first ask about the edits of the object left).
    // message: the text of the message the command is expected to show.
    void Attach(const Variant& picked, const char* message = nullptr)
    {
        script.picked = picked;
        prompts.ChoosePopup("mnBem", "mnRiscoImputar");
        if (message) prompts.AnswerMsgBox(ui::vbOK, message);
        w->ListView4.MouseUp(ui::vbRightButton, 0, 100, 7000);
        tk::ProcessEvents(10);
    }
    long Shown() { return Selected().empty() ? 0 : core::CLng(Variant(Selected().substr(1))); }
    // The shared connection reopened through the hook.
    std::unique_ptr<dbschema::BackendWrap> UseHook()
    {
        auto wrap = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<HookSession>(engine.Open(settings)));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        return wrap;
    }
};

TEST_F(RiskAttach, WhatTheChoiceLeadsTo)
{
    const long term = TermOf(1, "123", "2025-01-01");
    const long earlier = TermOf(1, "123", "2024-01-01");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(term) + " WHERE apolice_id = " +
                      S(earlier));
    const long other = TermOf(2, "900", "2025-03-01");
    const long here = Link(term, 5, "Piano", "0", "1");
    const long sameContract = Link(earlier, 1, "Renault Clio");
    const long otherClient = Link(other, 2, "Maré Viva");
    const long noName = Link(other, 6, "");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET descrit = NULL WHERE apolice_link_id = " + S(noName));
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Moto SET descrit = NULL");
    const long apostrophe = Link(other, 3, "Casa d''Ouro");
    const long atvar = Link(other, 7, "Folhas");
    Open(term, here);
    w->HasSaved = false;

    const struct
    {
        const char* name;
        std::string rights; // "" keeps the change right
        Variant picked;
        const char* message; // expected message, nullptr none
        const char* listed;  // the new row's text, nullptr when nothing is attached
    } cases[] = {
        {"no change right", "0000", Variant(KeyOf(sameContract)), "Não tem permissões para alterar (ou gravar)", nullptr},
        {"closed without a choice", "", Variant(), nullptr, nullptr},
        {"empty text", "", Variant(""), nullptr, nullptr},
        {"not in the view", "", Variant("999999"), nullptr, nullptr},
        {"already on this term", "", Variant(KeyOf(here)), Duplicate, nullptr},
        {"another term of the contract", "", Variant(KeyOf(sameContract)), nullptr, "Renault Clio"},
        {"another client's policy", "", Variant(core::CLng(Variant(KeyOf(otherClient)))), nullptr, "Maré Viva"},
        {"no description", "", Variant(KeyOf(noName)), nullptr, "Moto"},
        {"an apostrophe", "", Variant(KeyOf(apostrophe)), nullptr, "Casa d'Ouro"},
        {"the same object again", "", Variant(KeyOf(otherClient)), Duplicate, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.rights.empty()) {
            component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
            component.GrantContract(term, c.rights);
        }
        const long before = LinksOf(term);
        const int opened = script.opened;
        const size_t shown = prompts.Shown().size();
        const long was = Shown();
        Attach(c.picked, c.message);
        if (!c.rights.empty()) {
            EXPECT_EQ(script.opened, opened) << "no search";
            EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
            component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
            component.GrantContract(term, "1111");
        } else {
            EXPECT_EQ(script.opened, opened + 1);
            EXPECT_EQ(script.openArgs,
                      (std::vector<std::string>{"LUMENO_RISCO", "False", "(missing)", "(missing)", "(tipo_bem_id <> 7)",
                                                "(missing)", "(missing)", "(nothing)", "0", "0", "0"}));
        }
        if (c.message == Duplicate) {
            EXPECT_EQ(prompts.Shown().back().title, "Apólices de Seguros");
        }
        // The popup, plus the message when one is expected.
        EXPECT_EQ(prompts.Shown().size(), shown + 1 + (c.message ? 1 : 0));
        EXPECT_EQ(script.released, script.opened);
        if (!c.listed) {
            EXPECT_EQ(LinksOf(term), before);
            EXPECT_EQ(Shown(), was);
            EXPECT_FALSE(w->HasSaved);
            continue;
        }
        ASSERT_EQ(LinksOf(term), before + 1);
        const long link = Shown();
        ASSERT_NE(link, was) << "the new link is selected";
        EXPECT_EQ(w->ListView4.SelectedItem()->Text().rfind(c.listed, 0), 0u) << w->ListView4.SelectedItem()->Text();
        const auto linkColumn = [&](const char* column) {
            return Scalar("SELECT " + std::string(column) + " FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                          S(link));
        };
        EXPECT_EQ(linkColumn("apolice_id"), S(term));
        EXPECT_EQ(linkColumn("data"), "NULL");
        EXPECT_NE(linkColumn("excluido"), "1");
        EXPECT_NE(linkColumn("predefinido"), "1");
        const std::string key = core::CStr(c.picked);
        EXPECT_EQ(S(core::CLng(Variant(linkColumn("bem_id"))) * 10 + core::CLng(Variant(linkColumn("tipo_bem_id")))), key);
        EXPECT_EQ(linkColumn("descrit"), std::string(c.listed) == "Moto" ? "NULL" : std::string(c.listed));
        EXPECT_TRUE(w->HasSaved);
        EXPECT_FALSE(w->Changed());
        w->HasSaved = false;
    }
    // The view lists the payroll object; the condition keeps it out.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vwBensSegurados WHERE id = " + KeyOf(atvar)), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vwBensSegurados WHERE (tipo_bem_id <> 7) AND id = " + KeyOf(atvar)), "0");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskAttach, TheSharedObjectIsShownAndPendingEditsAreSavedFirst)
{
    const long term = Term("123");
    const long other = Term("900");
    const long piano = Link(term, 5, "Piano", "0", "1");
    const long house = Link(other, 3, "Moradia");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Imovel SET nome_reduzido = 'Casa do Lago', morada = 'Rua do "
                      "Lago, 3'");
    Open(term);

    // A save that fails: nothing attached, no search, the edits kept.
    tk::FocusTo(*w->PanelControl("FX5Nome"));
    tk::Type(*w->PanelControl("FX5Nome"), "Steinway");
    refusedFragment = "UPDATE tbClientes_Rarireze_Bem_Outro";
    UseRefusingBackend();
    Attach(Variant(S(core::CLng(Variant(Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Imovel"))) * 10 + 3)), "Erro: ");
    EXPECT_EQ(script.opened, 0);
    EXPECT_EQ(LinksOf(term), 1);
    EXPECT_TRUE(w->KindChanged(5));

    // Saved without a question, then attached: the kind row the other term shows.
    refusedFragment.clear();
    Attach(script.picked);
    EXPECT_EQ(Scalar("SELECT nome FROM tbClientes_Rarireze_Bem_Outro"), "Steinway");
    ASSERT_EQ(LinksOf(term), 2);
    EXPECT_NE(Shown(), piano);
    EXPECT_EQ(w->CurrentKind, 3);
    EXPECT_TRUE(w->Frame_Imovel.Visible());
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(w->PanelControl("FX3Nome_Reduzido"))->Text(), "Casa do Lago");
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(w->PanelControl("FX3Morada"))->Text(), "Rua do Lago, 3");
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Imovel"), "1") << "shared, not copied";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(house)), "1");

    // Closing tells the host a save was made.
    told.clear();
    w->CallbackClass = Variant(std::make_shared<Host>());
    ui::Unload(*w);
    EXPECT_EQ(told, std::vector<std::string>{"RemoteKey " + S(term)});
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskAttach, TheStatementsTheConnectionAndTheSearchInstance)
{
    // Term 512 and property 87, as numbered on a server that has been in use.
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze ON");
    component.Execute("INSERT INTO tbClientes_Rarireze (apolice_id, apolice_main_id, contacto_id, seguradora_id, tipo_id, "
                      "nvigor, apolice_no) VALUES (512, 512, 1, 101, 1, 0, '512')");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze OFF");
    component.GrantContract(512);
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Bem_Imovel ON");
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Imovel (bem_id, descrit) VALUES (87, 'Moradia')");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Bem_Imovel OFF");
    Open(512);
    dbschema::StatementLog log;
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Data.strCurrentPassword = "p1";
    Data.strSQLPassword = "p2";
    Data.strSQLDataSourceSecondary = "reserva";
    Attach(Variant("873"));

    EXPECT_EQ(script.connectArgs,
              (std::vector<std::string>{Data.strCurrentUser, "p1", Data.strSQLUser, "p2", Data.strSQLInitialCatalog,
                                        Data.strSQLDataSource, "reserva", "0"}));
    EXPECT_EQ(script.released, 1) << "released when the command ended";
    const std::vector<std::string> all = log.Statements();
    const auto at = std::find(all.begin(), all.end(), "SELECT * FROM vwBensSegurados WHERE id = 873");
    ASSERT_NE(at, all.end());
    ASSERT_GE(all.end() - at, 3);
    EXPECT_EQ(at[1], "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id,bem_id,tipo_bem_id, descrit) SELECT 512, "
                     "87,3,'Moradia' WHERE NOT EXISTS (SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = "
                     "512 AND bem_id = 87 AND tipo_bem_id = 3)");
    EXPECT_EQ(at[2], "SELECT @@Identity as last");
    EXPECT_EQ(Shown(), core::CLng(Variant(Scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links"))));

    // One row per object of each kind, with keys that never meet.
    for (long kind = 1; kind <= 7; ++kind)
        for (int i = 0; i < 2; ++i)
            component.Execute(std::string("INSERT INTO ") + KindTables[kind] + " (descrit) VALUES ('k" + S(kind) + "')");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vwBensSegurados"), "15");
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT id) FROM vwBensSegurados"), "15");
    for (long kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vwBensSegurados WHERE tipo_bem_id = " + S(kind) + " AND descrit = 'k" +
                         S(kind) + "' AND id = bem_id * 10 + " + S(kind)),
                  "2");
    // The pick list's holder and number come from the latest term that links the object.
    EXPECT_EQ(Scalar("SELECT apolice_no FROM vwBensSegurados WHERE id = 873"), "512");
    EXPECT_EQ(Scalar("SELECT cliente FROM vwBensSegurados WHERE id = 873"), "Ana Silva");
    EXPECT_EQ(Scalar("SELECT tipo_bem FROM vwBensSegurados WHERE id = 873"), "Imóvel");
    EXPECT_EQ(Scalar("SELECT apolice_no FROM vwBensSegurados WHERE descrit = 'k1' AND bem_id = 1"), "NULL");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskAttach, OneLinkForTwoUsersRefusalsAndAFailedReload)
{
    const long term = Term("123");
    const long other = Term("900");
    Link(term, 5, "Piano", "0", "1");
    const long boat = Link(other, 2, "Maré Viva");
    const std::string key = KeyOf(boat);
    const std::string bem = Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(boat));
    Open(term);

    {
        // Another user attaches the same object while this one's insert is on its way.
        const auto wrap = UseHook();
        bool done = false;
        beforeStatement = [&](const std::string& s) {
            if (done || s.rfind("INSERT INTO tbClientes_Rarireze_Bem_Links", 0) != 0) return;
            done = true;
            component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, descrit) "
                              "VALUES (" +
                              S(term) + ", " + bem + ", 2, 'Maré Viva')");
        };
        w->HasSaved = false;
        Attach(Variant(key), Duplicate);
        EXPECT_EQ(LinksOf(term), 2);
        EXPECT_FALSE(w->HasSaved);
        beforeStatement = nullptr;
        component.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + S(term) +
                          " AND tipo_bem_id = 2");
    }

    // The insert refused: no link, no saved mark, reported with both ids.
    refusedFragment = "INSERT INTO tbClientes_Rarireze_Bem_Links";
    UseRefusingBackend();
    Attach(Variant(key));
    EXPECT_EQ(LinksOf(term), 1);
    EXPECT_FALSE(w->HasSaved);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports().back().procedure, "mnRiscoImputar_Click");
    EXPECT_NE(capture.Reports().back().text.find("| apolice_id = " + S(term) + "| contacto_id = 1"), std::string::npos);

    // Written, then the reload fails: the saved mark is set all the same.
    refusedFragment = "SELECT apolice_link_id, descrit";
    Attach(Variant(key));
    EXPECT_EQ(LinksOf(term), 2);
    EXPECT_TRUE(w->HasSaved);
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports().back().procedure, "Fill_Bens");
    refusedFragment.clear();
    EXPECT_EQ(script.released, script.opened);
    EXPECT_EQ(prompts.Pending(), 0u);
}

} // namespace
