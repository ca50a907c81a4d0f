// The coverages of the policy window, headless: the tree built from a fixture catalogue, the term's
// own entries and its saved rows; the reset; the save chain's writer, its refusals and failures.
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "policies/coverages/tests/CoverageFixture.h"
#include "policies/host/WriteLocks.h"

#include <gtest/gtest.h>

using namespace policies;
using namespace coverage_testing;
using core::Variant;

namespace {

TEST_F(Coverages, EachRowBecomesItsNodeAndItem)
{
    Load();
    const std::string own = "#" + std::to_string(ownCoverage), group = "#" + std::to_string(ownGroup),
                      renew = "#" + std::to_string(renewed);
    const struct
    {
        std::string key, label;
        int image;
        std::string tag;
        bool checked;
        long colour;
        std::string parent, subs;
        bool checkBox;
    } cases[] = {
        {"#1", "A - Responsabilidade", 3, "#EXPAND", false, -1, "", "#A|0|0|1|0|0|  |", false},
        {"#2", "RC - Danos a terceiros ", 0, "#OBRIGATORIA", true, Shadow, "#1", "#RC|1|0|0|1|0|1|0,00", true},
        {"#3", "P - Edifício ", 4, "", false, -1, "#1", "#P|1|0|0|1|1|1|0,00", false},
        {"#4", " - Vidros ", 0, "", false, Shadow, "#1", "  |  |0|0|0|0|1|", true},
        {own, "CP - Som ", 0, "#EXPAND#USERDEF", false, Shadow, "#1", "#CP|1|0|1|0|0|1|0,00", true},
        {group, " - Extras", 3, "#EXPAND#USERDEF", false, -1, "", "#|0|0|1|0|0|  |", false},
        {renew, "CP - Renovada ", 0, "#EXPAND#USERDEF", false, Shadow, group, "#CP|0|0|1|0|0|" + group.substr(1) + "|",
         true},
        {"#8", "F - Filho ", 0, "", false, Shadow, "#ORFAO", "#F|1|0|0|0|0|9|0,00", true},
        {"#9", "PA - Pai ", 0, "", false, Shadow, "#10", "#PA|1|0|0|0|0|10|0,00", true},
        {"#5", "O - Órfã ", 0, "", false, Shadow, "#ORFAO", "#O|1|0|0|0|0|90|0,00", true},
        {"#ORFAO", "99 - (Coberturas sem Grupo)", 3, "", false, -1, "", "|||0|0|0| |0,00", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(window->TreeView1.Nodes().Exists(c.key)) << c.key;
        ui::Node& n = Node(c.key);
        EXPECT_EQ(n.Text(), c.label) << c.key;
        EXPECT_EQ(n.Image(), c.image) << c.key;
        EXPECT_EQ(n.Tag(), c.tag) << c.key;
        EXPECT_EQ(n.Checked(), c.checked) << c.key;
        if (c.colour != -1) {
            EXPECT_EQ(long(n.ForeColor()), c.colour) << c.key;
        }
        EXPECT_EQ(n.Parent() ? n.Parent()->Key() : "", c.parent) << c.key;
        EXPECT_EQ(n.CheckBoxVisible(), c.checkBox) << c.key;
        EXPECT_EQ(n.Bold(), c.image == 3) << c.key;
        const ui::ListItem& item = Item(c.key);
        EXPECT_EQ(item.Key(), c.key == "#ORFAO" ? "#0" : c.key) << c.key;
        std::string subs;
        for (int i = 1; i <= 8; ++i)
            subs += (i > 1 ? "|" : "") + item.SubItems(i);
        EXPECT_EQ(subs, c.subs) << c.key;
        EXPECT_EQ(item.SubItemTag(8), c.subs.substr(c.subs.rfind('|') + 1) == "0,00" && c.key != "#ORFAO" ? "0" : "")
            << c.key;
    }
    // Own entries expand; item texts and tags are the description and the code.
    EXPECT_TRUE(Node(own).Expanded());
    EXPECT_EQ(Item("#4").Text(), "Vidros");
    EXPECT_EQ(Item("#4").Tag(), "");
    EXPECT_EQ(Item("#2").Tag(), "RC");
    EXPECT_EQ(Item("#2").SubItems(13), "1");
    // The orphan group is made once, after every group, and its item sits at the same position.
    const int orphan = Node("#ORFAO").Index();
    EXPECT_GT(orphan, Node("#10").Index());
    EXPECT_GT(orphan, Node(group).Index());
    EXPECT_EQ(window->ListView2.ListItems()(orphan).Key(), "#0");
    EXPECT_EQ(Node("#ORFAO").Children(), 2);
    EXPECT_EQ(window->TreeView1.Nodes().Count(), window->ListView2.ListItems().Count());
    // Node 1 is selected and shown; the other branch's group is not in the tree.
    EXPECT_EQ(window->TreeView1.SelectedItem(), &window->TreeView1.Nodes()(1));
    EXPECT_EQ(window->CoberturaIndex, 1);
    EXPECT_FALSE(window->TreeView1.Nodes().Exists("#90"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, SavedRowsCheckTheirNodesWithTheirValues)
{
    Saved("2, 1234.5, NULL, 0.015, NULL, 25, 10, 'nota'");
    Saved("9, -5, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("5, 0, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("8, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("6, NULL, 'abc', NULL, NULL, NULL, NULL, NULL");
    Saved("3, 100, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("777, 1, NULL, NULL, NULL, NULL, NULL, NULL");
    Load();
    const struct
    {
        std::string key, sub8, tag, label;
    } cases[] = {
        {"#2", "1.234,50", "1234,5", "RC - Danos a terceiros (1.234,50)"},
        {"#9", "- 5,00", "-5", "PA - Pai (-5,00)"},
        {"#5", "0,00", "0", "O - Órfã"},
        {"#8", "0,00", "0", "Filho"},
        {"#6", "abc", "", "T - Território (abc)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Node(c.key).Checked()) << c.key;
        EXPECT_EQ(long(Node(c.key).ForeColor()), ButtonText) << c.key;
        EXPECT_EQ(Item(c.key).SubItems(8), c.sub8) << c.key;
        EXPECT_EQ(Item(c.key).SubItemTag(8), c.tag) << c.key;
        EXPECT_EQ(Node(c.key).Text(), c.label) << c.key;
    }
    EXPECT_EQ(Item("#2").SubItemTag(9), "0,015");
    EXPECT_EQ(Item("#2").SubItemTag(10), "0");
    EXPECT_EQ(Item("#2").SubItemTag(11), "25");
    EXPECT_EQ(Item("#2").SubItemTag(12), "10");
    EXPECT_EQ(Item("#2").SubItemTag(13), "nota");
    EXPECT_EQ(Item("#9").SubItemTag(13), "");
    // A property coverage with a saved row is checked, its check box hidden before the rows applied.
    EXPECT_TRUE(Node("#3").Checked());
    EXPECT_FALSE(Node("#3").CheckBoxVisible());
    EXPECT_TRUE(Node("#10").Expanded());
    // An unsaved mandatory coverage stays checked in its first colour; the row without a node is ignored.
    EXPECT_EQ(long(Node("#4").ForeColor()), Shadow);
    EXPECT_FALSE(window->TreeView1.Nodes().Exists("#777"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, SelectionFlagAndReset)
{
    Load(9);
    EXPECT_EQ(window->TreeView1.SelectedItem(), &Node("#9"));
    EXPECT_EQ(window->CoberturaIndex, Node("#9").Index());
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_FALSE(window->Recibos.ShowInProgress);
    EXPECT_FALSE(window->Cobert_Changed());

    // An id that matches no node selects nothing and leaves the pane as it was; the flag ends False
    // also when the load runs while a pane is being filled (the let ignores it then).
    window->CoberturaIndex = 4;
    window->SetCobert_Changed(true);
    ASSERT_TRUE(window->Cobert_Changed());
    window->Recibos.ShowInProgress = true;
    window->Fill_Coberturas(424242);
    window->Recibos.ShowInProgress = false;
    EXPECT_EQ(window->TreeView1.SelectedItem(), nullptr);
    EXPECT_EQ(window->CoberturaIndex, 4);
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_FALSE(window->Cobert_Changed());

    // Reset: a value coverage gets € 0,00 and tag 0, an item whose code is "0" loses its shown value.
    Item("#2").SetChecked(true);
    Item("#2").SetSubItemTag(8, "12");
    Item("#7").SetTag("0");
    Item("#7").SetSubItems(8, "x");
    Item("#7").SetSubItemTag(8, "keep");
    window->Limpar_Coberturas();
    EXPECT_FALSE(Item("#2").Checked());
    EXPECT_EQ(Item("#2").SubItems(8), "€ 0,00");
    EXPECT_EQ(Item("#2").SubItemTag(8), "0");
    EXPECT_EQ(Item("#6").SubItems(8), "");
    EXPECT_EQ(Item("#7").SubItems(8), "");
    EXPECT_EQ(Item("#7").SubItemTag(8), "keep");
    EXPECT_TRUE(Node("#2").Checked()) << "the tree is not touched";
    EXPECT_FALSE(window->ShowCoberturas(2));

    // A branch without catalogue and a term without own entries: empty tree, pane hidden.
    component.Execute("DELETE FROM tbClientes_Rarireze_Coberturas_UserSpecific");
    Choose(ramoCasa);
    component.Execute("DELETE FROM tbCoberturas");
    window->Fill_Coberturas(0);
    EXPECT_EQ(window->TreeView1.Nodes().Count(), 0);
    EXPECT_EQ(window->ListView2.ListItems().Count(), 0);
    EXPECT_FALSE(window->Frame12.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, TheBranchChoiceAndTheTabReloadTheTree)
{
    Choose(ramoAuto);
    // The wiring of the window itself: a new window loads through its own loader.
    auto fresh = std::make_shared<frmApolice>();
    fresh->Apolice_ID = term;
    fresh->Apolice_Main_ID = term;
    fresh->FXRamo_id.AddItem("Multirriscos Habitação");
    fresh->FXRamo_id.SetItemData(0, ramoCasa);
    fresh->FXRamo_id.SetListIndex(0);
    fresh->CoverageLoader(0);
    EXPECT_TRUE(fresh->TreeView1.Nodes().Exists("#90"));
    EXPECT_TRUE(fresh->TreeView1.Nodes().Exists("#91"));
    EXPECT_FALSE(fresh->TreeView1.Nodes().Exists("#2"));
    fresh->AbortExit = true;
}

TEST_F(Coverages, TheSaveRefusesOrSkipsBeforeAnyStatement)
{
    Load();
    {
        dbschema::StatementLog log;
        Reconnect();
        EXPECT_TRUE(window->Gravar_Coberturas()) << "nothing changed";
        EXPECT_TRUE(log.Statements().empty());

        window->SetCobert_Changed(true);
        component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
        prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
        EXPECT_FALSE(window->Gravar_Coberturas());
        ASSERT_EQ(prompts.Shown().size(), 1u);
        EXPECT_EQ(prompts.Shown()[0].title, "Sistema de Segurança");
        EXPECT_TRUE(window->Cobert_Changed());
        for (const auto& s : log.Statements())
            EXPECT_EQ(s.find("tbClientes_Rarireze_Coberturas"), std::string::npos) << s;

        component.GrantContract(term);
        window->Apolice_ID = 0;
        const size_t before = log.Statements().size();
        EXPECT_TRUE(window->Gravar_Coberturas());
        EXPECT_TRUE(window->Cobert_Changed());
        for (size_t i = before; i < log.Statements().size(); ++i)
            EXPECT_EQ(log.Statements()[i].find("Coberturas"), std::string::npos) << log.Statements()[i];
    }
    Reconnect();
}

TEST_F(Coverages, TheSaveWritesTheChosenNodesAndDropsRemovedOwnEntries)
{
    Saved("2, 1, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("777, 1, NULL, NULL, NULL, NULL, NULL, NULL");
    Load();
    // Property 11 under property 3 is saved unchecked; property 3 under group 1 is not.
    Node("#6").SetChecked(true);
    Item("#6").SetSubItems(8, "  Portugal d'Aquém ");
    Node("#7").SetChecked(true);
    Item("#7").SetSubItemTag(9, "0,015");
    Item("#7").SetSubItemTag(13, "  obs ");
    const std::string renew = "#" + std::to_string(renewed);
    // The renewed own entry leaves the tree with its item; the own coverage stays, unchecked.
    const int at = Node(renew).Index();
    window->TreeView1.Nodes().Remove(at);
    window->ListView2.ListItems().Remove(at);
    window->SetCobert_Changed(true);
    EXPECT_TRUE(window->Gravar_Coberturas());
    EXPECT_FALSE(window->Cobert_Changed());
    EXPECT_EQ(Rows(), "2,1,~,0,0,0,0,~,\n"
                      "6,~,Portugal d'Aquém,~,~,~,~,~,\n"
                      "7,~,~,0,015,~,~,~,obs,\n"
                      "11,0,~,~,~,~,~,~,\n"
                      "own " + std::to_string(ownGroup) + "\nown " + std::to_string(ownCoverage) + "\n");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, ASavedModelReloadsAsTheSameTree)
{
    Saved("2, 1234.5, NULL, 0.015, NULL, 25, 10, 'nota'");
    Saved("6, NULL, 'abc', NULL, NULL, NULL, NULL, NULL");
    Load();
    Node("#6").SetChecked(false);
    Node("#9").SetChecked(true);
    Item("#9").SetSubItemTag(8, "77,25");
    Node("#" + std::to_string(ownCoverage)).SetChecked(true);
    Item("#" + std::to_string(ownCoverage)).SetSubItemTag(13, "só isto");
    window->SetCobert_Changed(true);
    ASSERT_TRUE(window->Gravar_Coberturas());
    EXPECT_NE(Rows().find("9,77,25,~,"), std::string::npos) << Rows();
    window->Fill_Coberturas(0);
    const std::string first = Model();
    EXPECT_NE(first.find("#9|PA - Pai (77,25)|1|"), std::string::npos) << first;
    EXPECT_EQ(first.find("#6|T - Território (abc)"), std::string::npos) << first;
    EXPECT_NE(first.find("só isto"), std::string::npos) << first;
    window->SetCobert_Changed(true);
    ASSERT_TRUE(window->Gravar_Coberturas());
    window->Fill_Coberturas(0);
    EXPECT_EQ(Model(), first);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, AFailureAtAnyStatementOfTheSaveLeavesTheRowsAsTheyWere)
{
    Saved("2, 5, NULL, NULL, NULL, NULL, NULL, NULL");
    Saved("5, 7, NULL, NULL, NULL, NULL, NULL, NULL");
    Load();
    const std::string renew = "#" + std::to_string(renewed);
    Node("#6").SetChecked(true);
    const int at = Node(renew).Index();
    window->TreeView1.Nodes().Remove(at);
    window->ListView2.ListItems().Remove(at);
    const std::string before = Rows();
    std::string fragment;
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [&fragment](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), fragment));
    });
    Reconnect();
    const int tab = window->TabStrip2.SelectedItem() ? window->TabStrip2.SelectedItem()->Index() : 0;
    for (const std::string& f : {std::string("DELETE FROM tbClientes_Rarireze_Coberturas WHERE"),
                                 std::string("VALUES ( 2,"), std::string("VALUES ( 5,"), std::string("VALUES ( 6,"),
                                 "cobertura_user_id = " + std::to_string(renewed)}) {
        const size_t reported = capture.Reports().size();
        fragment = f;
        window->SetCobert_Changed(true);
        EXPECT_FALSE(window->Gravar_Coberturas()) << f;
        EXPECT_TRUE(window->Cobert_Changed()) << f;
        fragment.clear();
        EXPECT_EQ(Rows(), before) << f;
        const auto reports = capture.Reports();
        ASSERT_EQ(reports.size(), reported + 1) << f;
        EXPECT_EQ(reports.back().procedure, "Gravar_Coberturas");
        const std::string tail = "| TabStrip2 = " + std::to_string(tab);
        ASSERT_GE(reports.back().text.size(), tail.size());
        EXPECT_EQ(reports.back().text.substr(reports.back().text.size() - tail.size()), tail) << reports.back().text;
    }
    // Inside a caller's transaction the failure leaves the rollback to the caller.
    fragment = "VALUES ( 6,";
    Data.SqlServer().BeginTrans();
    EXPECT_FALSE(window->Gravar_Coberturas());
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    fragment.clear();
    EXPECT_EQ(Rows(), before);
    // And succeeds inside it without committing it.
    Data.SqlServer().BeginTrans();
    EXPECT_TRUE(window->Gravar_Coberturas());
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    Reconnect();
}

TEST_F(Coverages, ASaveOverRowsAnotherUserChangedSinceTheTreeLoadedWritesNothingAndSaysSo)
{
    Saved("2, 5, NULL, NULL, NULL, NULL, NULL, NULL");
    Load();
    // The window's own saves do not count as another user's: it saves again without a reload.
    for (const char* key : {"#6", "#7"}) {
        Node(key).SetChecked(true);
        window->SetCobert_Changed(true);
        ASSERT_TRUE(window->Gravar_Coberturas()) << key;
    }
    ASSERT_NE(Rows().find("\n6,~,~,~,~,~,~,~,\n7,~,~,~,~,~,~,~,\n"), std::string::npos) << Rows();
    const struct
    {
        const char* name;
        const char* meanwhile; // what another user did after the tree loaded, term id appended
    } cases[] = {
        {"a coverage added", "INSERT INTO tbClientes_Rarireze_Coberturas (cobertura_id, apolice_id) VALUES (4, "},
        {"a value changed",
         "UPDATE tbClientes_Rarireze_Coberturas SET valor = 6 WHERE cobertura_id = 2 AND apolice_id = ("},
        {"the term deleted", "DELETE FROM tbClientes_Rarireze WHERE apolice_id = ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        component.Execute("DELETE FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 4");
        component.Execute("UPDATE tbClientes_Rarireze_Coberturas SET valor = 5 WHERE cobertura_id = 2");
        window->Fill_Coberturas(0);
        component.Execute(c.meanwhile + std::to_string(term) + ")");
        const std::string before = Rows();
        Node("#7").SetChecked(false);
        window->SetCobert_Changed(true);
        const size_t shown = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbOK, "Este registo foi alterado por outro utilizador");
        EXPECT_FALSE(window->Gravar_Coberturas());
        ASSERT_EQ(prompts.Shown().size(), shown + 1);
        EXPECT_EQ(prompts.Shown().back().text, policies::ChangedMeanwhileText);
        EXPECT_TRUE(window->Cobert_Changed());
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Coverages, ALoadThatFailsLeavesNoModelForASave)
{
    Saved("2, 5, NULL, NULL, NULL, NULL, NULL, NULL");
    // An own entry that carries a catalogue id: its key is added twice.
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Coberturas_UserSpecific ON");
    component.Execute("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (cobertura_user_id, apolice_id, "
                      "depende_id, code, descrit, valor, texto) VALUES (9, " +
                      std::to_string(term) + ", 10, 'ZZ', 'Outra', 1, 0)");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Coberturas_UserSpecific OFF");
    Choose(ramoAuto);
    window->SetCobert_Changed(true);
    window->Frame12.SetVisible(true);
    window->Fill_Coberturas(0);
    EXPECT_EQ(window->TreeView1.Nodes().Count(), 0);
    EXPECT_EQ(window->ListView2.ListItems().Count(), 0);
    EXPECT_FALSE(window->Frame12.Visible());
    EXPECT_FALSE(window->Cobert_Changed());
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Fill_Coberturas");
    const std::string before = Rows();
    window->SetCobert_Changed(true);
    dbschema::StatementLog log;
    Reconnect();
    EXPECT_TRUE(window->Gravar_Coberturas());
    EXPECT_TRUE(log.Matching("tbClientes_Rarireze_Coberturas").empty());
    EXPECT_EQ(Rows(), before);
    Reconnect();
}

TEST(CoverageSchema, TheChosenCoveragesKeepTheirRowsAndTakeLongNotes)
{
    // A catalog as it was before the coverage file, holding rows of the landed table.
    dbschema::TestDatabase database;
    dbschema::FixtureWrites fixture;
    db::Connection& cn = database.Connection();
    for (const char* sql :
         {"DROP TABLE tbCoberturas", "DROP TABLE tbClientes_Rarireze_Coberturas_UserSpecific",
          "DROP TABLE tbClientes_Rarireze_Coberturas",
          "CREATE TABLE tbClientes_Rarireze_Coberturas (apolice_cobertura_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
          "apolice_id int NULL, cobertura_id int NULL, valor money NULL, obs varchar(255) NULL)",
          "INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, obs) VALUES (1, 2, 10.5, 'x')",
          "INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, obs) VALUES (1, 4, NULL, NULL)",
          "DELETE FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 2",
          "INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, obs) VALUES (1, 2, 10.5, 'x')",
          "DELETE FROM tbSchema_Versoes WHERE versao = 270"})
        cn.Execute(sql);
    std::vector<dbschema::Migration> coverages;
    for (const auto& m : dbschema::SchemaMigrations())
        if (m.version == 270) coverages.push_back(m);
    ASSERT_EQ(coverages.size(), 1u);
    ASSERT_EQ(dbschema::ApplyMigrations(cn, coverages), 1);
    const auto rows = [&] {
        std::string out;
        db::Recordset rs(cn, "SELECT apolice_cobertura_id, apolice_id, cobertura_id, valor, obs, texto FROM "
                             "tbClientes_Rarireze_Coberturas ORDER BY apolice_cobertura_id");
        for (; !rs.EOF(); rs.MoveNext())
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                out += (v.IsNull() ? std::string("~") : core::CStr(v)) + (i + 1 < rs.Fields().Count() ? "," : "\n");
            }
        return out;
    };
    EXPECT_EQ(rows(), "2,1,4,~,~,~\n3,1,2,10,5,x,~\n");
    // The key goes on after the kept rows; a note of 511 characters is stored whole, a longer one refused.
    const std::string note(511, 'n');
    cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, texto, taxa, obs) VALUES (1, 3, "
               "'abc', 0.01234567, '" + note + "')");
    db::Recordset rs(cn, "SELECT apolice_cobertura_id, obs, taxa FROM tbClientes_Rarireze_Coberturas WHERE "
                         "cobertura_id = 3");
    EXPECT_EQ(core::CLng(rs.Fields(0).Value()), 4);
    EXPECT_EQ(core::CStr(rs.Fields(1).Value()), note);
    EXPECT_EQ(core::CDbl(rs.Fields(2).Value()), 0.01234567);
    rs.Close();
    EXPECT_ANY_THROW(cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, obs) VALUES (1, '" +
                                std::string(512, 'n') + "')"));
    // The term's own ids never meet a catalogue id.
    cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id) VALUES (1)");
    db::Recordset own(cn, "SELECT MAX(cobertura_user_id) FROM tbClientes_Rarireze_Coberturas_UserSpecific");
    EXPECT_EQ(core::CLng(own.Fields(0).Value()), 10000000);
}

} // namespace
