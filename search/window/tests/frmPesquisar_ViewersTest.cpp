// The search window's viewer pool, the refresh of one row a viewer reports, and picking and
// opening listed rows.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

// What every fake viewer was asked, in order: "new <class>", "RegistryServer <value>",
// "SQLConnect <8 values>", "Registo <key> <table> <open> <caller is window>", "NovoRegisto ...".
std::vector<std::string> Log;

std::string Text(const Variant& v)
{
    if (v.IsEmpty()) return "<empty>";
    if (v.IsObject()) return "<object>";
    return core::CStr(v);
}

class FakeViewer : public com::Class<FakeViewer>
{
public:
    static const com::DispatchTable<FakeViewer>& Members()
    {
        static const com::DispatchTable<FakeViewer> table{
            com::Property("RegistryServer", nullptr, &FakeViewer::SetRegistryServer),
            com::Method("SQLConnect", &FakeViewer::SQLConnect),
            com::Method("Registo", &FakeViewer::Registo),
            com::Method("NovoRegisto", &FakeViewer::NovoRegisto),
        };
        return table;
    }
    void SetRegistryServer(const Variant& value) { Log.push_back("RegistryServer " + Text(value)); }
    bool SQLConnect(Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f, Variant& g, Variant& h)
    {
        Log.push_back("SQLConnect " + Text(a) + " " + Text(b) + " " + Text(c) + " " + Text(d) + " " + Text(e) + " " +
                      Text(f) + " " + Text(g) + " " + Text(h));
        return true;
    }
    void Registo(Variant& tRs, Variant& PKey, Variant& Tabela, Variant& StrWhere, Variant& Caller)
    {
        auto rs = tRs.ObjectAs<db::RecordsetObject>();
        lastRs = rs;
        Log.push_back("Registo " + Text(PKey) + " " + Text(Tabela) + " " + (rs && rs->Get().State() == 1 ? "open" : "closed") +
                      " " + (StrWhere.IsEmpty() ? "" : "sql") + " " + (Caller.ObjectAs<frmPesquisar>() ? "window" : "?"));
    }
    void NovoRegisto(Variant& Table, Variant& PKey, com::Optional Contacto, Variant& Caller)
    {
        Log.push_back("NovoRegisto " + Text(Table) + " " + Text(PKey) + " " + (Contacto.IsMissing() ? "missing" : "given") +
                      " " + (Caller.ObjectAs<frmPesquisar>() ? "window" : "?"));
    }
    static inline std::shared_ptr<db::RecordsetObject> lastRs;
};

// Without RegistryServer, like the policies component's classes.
class BareViewer : public com::Class<BareViewer>
{
public:
    static const com::DispatchTable<BareViewer>& Members()
    {
        static const com::DispatchTable<BareViewer> table{
            com::Method("SQLConnect", &BareViewer::SQLConnect),
        };
        return table;
    }
    void SQLConnect(com::Args&) { Log.push_back("SQLConnect bare"); }
};

long Count(const std::string& prefix)
{
    long n = 0;
    for (const auto& line : Log)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

class SearchViewers : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    com::ScopedClass fake{"Fake.Viewer", [] {
                              Log.push_back("new Fake.Viewer");
                              return std::make_shared<FakeViewer>();
                          }};
    com::ScopedClass other{"Fake.Other", [] {
                               Log.push_back("new Fake.Other");
                               return std::make_shared<FakeViewer>();
                           }};
    com::ScopedClass bare{"Fake.Bare", [] {
                              Log.push_back("new Fake.Bare");
                              return std::make_shared<BareViewer>();
                          }};

    SearchViewers() { Log.clear(); }

    std::shared_ptr<frmPesquisar> Loaded(const Variant& mode = Variant(true))
    {
        catalog.ConnectAs("carla");
        Data.strCurrentPassword = "pw*";
        Data.strSQLUser = "svc";
        Data.strSQLPassword = "svc*";
        Data.strSQLInitialCatalog = "Cat";
        Data.strSQLDataSource = "Srv";
        Data.gRegistryServer = "Lumeno";
        auto w = std::make_shared<frmPesquisar>();
        w->OnClick_Action = mode;
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        return w;
    }
    static void Callback(frmPesquisar& w, Variant id)
    {
        Variant flag = 20140928L;
        com::CallByName(w.AsCaller(), "RemoteKey", com::vbMethod, id, flag);
    }
    std::vector<std::string> ReportProcedures() const
    {
        std::vector<std::string> out;
        for (const auto& r : capture.Reports())
            out.push_back(r.procedure);
        return out;
    }
};

TEST_F(SearchViewers, PoolSequences)
{
    // Steps: 'c' sets the viewer class, 'C' the other class, 'o' opens (LoadClass 0), 'k' answers.
    const struct {
        const char* what;
        std::string steps;
        long index, count, created, connected;
    } cases[] = {
        {"naming the class creates and connects slot 0, uncounted", "c", 0, 0, 1, 1},
        {"the first open reuses it", "co", 0, 1, 1, 1},
        {"two opens use slots 0 and 1", "coo", 1, 2, 2, 2},
        {"after both callbacks the next open uses slot 0", "cookko", 0, 1, 2, 2},
        {"the 66th of 66 outstanding reuses slot 0", "c" + std::string(66, 'o'), 0, 65, 65, 65},
        {"a class set on a filled slot counts a request", "cC", 0, 1, 1, 1},
        {"and the next open takes slot 1 of the new class", "cCo", 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        Log.clear();
        auto w = Loaded();
        w->Show();
        for (char step : c.steps) {
            if (step == 'c') w->SetPVerClass("Fake.Viewer");
            if (step == 'C') w->SetPVerClass("Fake.Other");
            if (step == 'o') w->LoadClass(0);
            if (step == 'k') Callback(*w, Variant(0L));
        }
        EXPECT_EQ(w->VerIndex, c.index) << c.what;
        EXPECT_EQ(w->VerCount, c.count) << c.what;
        EXPECT_EQ(Count("new "), c.created) << c.what;
        EXPECT_EQ(Count("SQLConnect"), c.connected) << c.what;
        w->ShutDownAll();
    }
    // The slot created after the switch holds the new class.
    EXPECT_EQ(Count("new Fake.Other"), 1);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchViewers, ViewersAreConnectedWithTheComponentsValues)
{
    auto w = Loaded();
    w->SetPVerClass("Fake.Viewer");
    EXPECT_EQ(Log, (std::vector<std::string>{"new Fake.Viewer", "RegistryServer Lumeno",
                                             "SQLConnect carla pw* svc svc* Cat Srv  0"}));
    Log.clear();
    auto b = Loaded();
    b->SetPVerClass("Fake.Bare");
    EXPECT_EQ(Log, (std::vector<std::string>{"new Fake.Bare", "SQLConnect bare"}));
    EXPECT_EQ(b->VerCount, 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchViewers, AClassNotRegisteredLeavesTheSlotEmpty)
{
    auto w = Loaded();
    w->SetPVerClass("Nao.Existe");
    EXPECT_EQ(w->VerCount, 0);
    EXPECT_TRUE(w->VerObjects[0].IsEmpty());
    EXPECT_EQ(ReportProcedures(), std::vector<std::string>{"LoadClass"});
}

TEST_F(SearchViewers, PickingAndOpeningRows)
{
    enum Act { DblClick, Menu, CtrlA };
    const struct {
        const char* what;
        Variant mode;
        bool listed;
        bool select;
        Act act;
        std::string viewerLog; // what the viewer received
        std::string selected;  // gSelectedKey afterwards
        bool closed;
        std::vector<std::string> reports;
    } cases[] = {
        {"empty list, selection, double click", Variant(false), false, true, DblClick, "", "", false, {}},
        {"empty list, browse, menu", Variant(true), false, true, Menu, "", "", false, {}},
        {"empty list, browse, Ctrl+A", Variant(true), false, true, CtrlA, "", "", false, {}},
        {"selection, double click", Variant(false), true, true, DblClick, "", "3", true, {}},
        {"selection, Ctrl+A", Variant(false), true, true, CtrlA, "", "3", true, {}},
        {"browse, double click opens at once", Variant(true), true, true, DblClick,
         "Registo 3 Recibos open sql window", "", false, {}},
        {"OnClick_Action 1 does nothing", Variant(1L), true, true, DblClick, "", "", false, {}},
        {"rows but none selected", Variant(true), true, false, DblClick, "", "", false, {"AbrirRegisto"}},
        {"rows but none selected, selection", Variant(false), true, false, Menu, "", "", false,
         {"mnRegisto_Click"}},
    };
    for (const auto& c : cases) {
        Log.clear();
        Data.gSelectedKey = Variant();
        auto w = Loaded(c.mode);
        w->SetPVerClass("Fake.Viewer");
        w->Show();
        if (c.listed) w->Listar(false, 0, "");
        if (c.select && c.listed) w->ListView1.SetSelectedItem(&w->ListView1.ListItems()("3#"));
        if (!c.select) w->ListView1.SetSelectedItem(nullptr);
        Log.clear();
        const size_t reportsBefore = capture.Reports().size();
        if (c.act == DblClick) w->ListView1_DblClick();
        if (c.act == Menu) w->mnRegisto_Click();
        if (c.act == CtrlA) {
            int ctrl = 17, a = 'A';
            w->KeyEvents(ctrl, 2);
            w->KeyEvents(a, 2);
        }
        ui::testkit::ProcessEvents(20);
        EXPECT_EQ(Log.empty() ? "" : Log.back(), c.viewerLog) << c.what;
        EXPECT_EQ(Text(Data.gSelectedKey) == "<empty>" ? "" : Text(Data.gSelectedKey), c.selected) << c.what;
        EXPECT_EQ(!w->IsLoaded(), c.closed) << c.what;
        if (c.closed) {
            auto rs = Data.gSelectedRecordset.ObjectAs<db::RecordsetObject>();
            EXPECT_EQ(static_cast<std::shared_ptr<core::Object>>(rs), w->rsListObject) << c.what;
        }
        std::vector<std::string> procedures;
        const auto all = capture.Reports();
        for (size_t i = reportsBefore; i < all.size(); ++i)
            procedures.push_back(all[i].procedure);
        EXPECT_EQ(procedures, c.reports) << c.what;
        if (w->IsLoaded()) w->ShutDownAll();
    }
}

TEST_F(SearchViewers, TheMenuOpensOnlyAfterItHasReturned)
{
    auto w = Loaded(Variant(true));
    w->SetPVerClass("Fake.Viewer");
    w->Show();
    w->Listar(false, 0, "");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()("2#"));
    Log.clear();
    w->mnRegisto_Click();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(w->Timer1.Interval(), 1);
    ui::testkit::ProcessEvents(30);
    EXPECT_EQ(Log, std::vector<std::string>{"Registo 2 Recibos open sql window"});
    EXPECT_EQ(w->Timer1.Interval(), 0);
    EXPECT_EQ(w->VerCount, 1);
}

TEST_F(SearchViewers, AClosedListRecordsetIsListedAgainBeforeTheViewerGetsIt)
{
    auto w = Loaded(Variant(true));
    w->SetPVerClass("Fake.Viewer");
    w->Show();
    w->Listar(false, 0, "");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()("4#"));
    w->rsList->Close();
    Log.clear();
    w->ListView1_DblClick();
    EXPECT_EQ(Log, std::vector<std::string>{"Registo 4 Recibos open sql window"});
    EXPECT_EQ(FakeViewer::lastRs, w->rsListObject);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchViewers, TheViewerAndThePickGetEveryColumnOfTheTable)
{
    // Browse mode lists only the columns the list reads; the viewer still gets the list's own
    // recordset with every column, and the list keeps its rows and its selection.
    auto w = Loaded(Variant(true));
    w->SetPVerClass("Fake.Viewer");
    w->Show();
    w->Listar(false, 0, "");
    EXPECT_EQ(w->rsList->Fields().IndexOf("origem_id"), -1);
    EXPECT_NE(w->rsList->Fields().IndexOf("estado_id"), -1) << "the icons read it";
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()("3#"));
    w->ListView1_DblClick();
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.back(), "Registo 3 Recibos open sql window");
    ASSERT_EQ(FakeViewer::lastRs, w->rsListObject);
    db::Recordset& handed = FakeViewer::lastRs->Get();
    EXPECT_EQ(handed.Fields().Count(), 16);
    handed.MoveFirst();
    handed.Find("recibo_id = 3");
    ASSERT_FALSE(handed.EOF());
    EXPECT_EQ(core::CStr(handed["origem_id"].Value()), "3");
    EXPECT_EQ(core::CStr(handed["recibo_no"].Value()), "R-0003");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4);
    ASSERT_TRUE(w->ListView1.SelectedItem());
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), "3#");
    EXPECT_EQ(w->ListView1.ListItems()(3).Text(), w->ListView1.ListItems()("3#").Text());
    EXPECT_EQ(w->ListView1.ListItems()(1).Text(), "R-0001");
    EXPECT_TRUE(capture.Reports().empty());
    w->ShutDownAll();

    // Selection mode lists every column from the start.
    auto pick = Loaded(Variant(false));
    pick->Listar(false, 0, "");
    EXPECT_EQ(pick->rsList->Fields().Count(), 16);
}

TEST_F(SearchViewers, NewRecords)
{
    // No viewer class: nothing, no message.
    auto w = Loaded(Variant(true));
    w->mnNovoRegisto_Click();
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(capture.Reports().empty());

    w->SetPVerClass("Fake.Viewer");
    Log.clear();
    w->mnNovoRegisto_Click();
    EXPECT_EQ(Log, std::vector<std::string>{"NovoRegisto Recibos <empty> missing window"});

    // A class that cannot be created: LoadClass reports, NovoRegisto's failure passes.
    auto x = Loaded(Variant(true));
    x->SetPVerClass("Nao.Existe");
    x->mnNovoRegisto_Click();
    EXPECT_EQ(ReportProcedures(), (std::vector<std::string>{"LoadClass", "LoadClass"}));
    // And opening a row on it: LoadClass and AbrirRegisto report, nothing opens.
    x->Show();
    x->Listar(false, 0, "");
    x->ListView1.SetSelectedItem(&x->ListView1.ListItems()("1#"));
    Log.clear();
    x->ListView1_DblClick();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(ReportProcedures(), (std::vector<std::string>{"LoadClass", "LoadClass", "LoadClass", "AbrirRegisto"}));
}

TEST_F(SearchViewers, RemoteKeyRefreshesTheRowItNames)
{
    auto w = Loaded();
    w->SetPVerClass("Fake.Viewer");
    // Hidden: nothing changes, the count included.
    w->LoadClass(0);
    Callback(*w, Variant(1L));
    EXPECT_EQ(w->VerCount, 1);

    w->Show();
    w->Listar(false, 0, "");
    ASSERT_EQ(w->ListView1.ListItems().Count(), 4);
    // A listed row changed by its viewer: rewritten in place, totals again, selected.
    catalog.Execute("UPDATE tbTeste_Recibos SET premio_total = 200 WHERE recibo_id = 1");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()("3#"));
    Callback(*w, Variant(1L));
    EXPECT_EQ(w->VerCount, 0);
    EXPECT_EQ(w->ListView1.ListItems()("1#").SubItems(3), "€ 200,00");
    EXPECT_EQ(w->DSUM1_Label.Caption(), "Prémios:  € 1.354,95");
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), "1#");
    // A deleted row goes.
    catalog.Execute("DELETE FROM tbTeste_Recibos WHERE recibo_id = 2");
    Callback(*w, Variant(2L));
    EXPECT_FALSE(w->ListView1.ListItems().Exists("2#"));
    EXPECT_EQ(w->ListView1.ListItems().Count(), 3);
    // A viewer that saved nothing: criteria and list stay, the request is answered.
    w->strWhere = " (recibo_no LIKE '%R%')";
    const long count = w->VerCount;
    Callback(*w, Variant(0L));
    EXPECT_EQ(w->strWhere, " (recibo_no LIKE '%R%')");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 3);
    EXPECT_EQ(w->VerCount, count - 1);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchViewers, RemoteKeyListsANewRecordAlone)
{
    auto w = Loaded();
    w->Show();
    catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total) VALUES ('R-0005', 1, 1, 10)");
    Callback(*w, Variant(5L));
    EXPECT_EQ(w->strWhere, "recibo_id=5");
    ASSERT_EQ(w->ListView1.ListItems().Count(), 1);
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), "5#");
    EXPECT_TRUE(w->Command8.Enabled());
    EXPECT_TRUE(w->Command3.Enabled());
    // A text id reaches SQL as a literal.
    Variant text = "5 OR 1=1";
    Callback(*w, text);
    EXPECT_EQ(w->strWhere, "recibo_id='5 OR 1=1'");
}

TEST_F(SearchViewers, RemoteKeyOnAUnionTableWithAnApostrophe)
{
    const std::string id = std::to_string(catalog.SearchId("TESTE_REC"));
    // Both parts give every row: only a key condition on each part finds the one row.
    const std::string part = "SELECT r.recibo_id, r.recibo_no, c.nome, r.estado_id, r.premio_total, r.comissao, "
                             "r.comissao_perc, r.comissao_m, r.comissao_m_perc, r.comissao_c, r.comissao_c_perc, "
                             "r.comissao_cr, r.comissao_cr_perc FROM tbTeste_Recibos r ";
    catalog.Execute("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (2, " + id +
                    ", 'Recibos d''Ana', '" + part + "LEFT JOIN tbTeste_Contactos c ON c.contacto_id = r.contacto_id "
                    "UNION " + part + "INNER JOIN tbTeste_Contactos c ON c.contacto_id = r.contacto_id')");
    auto w = Loaded();
    w->Combo5.SetText("Recibos d'Ana");
    w->Show();
    w->Listar(false, 0, "");
    ASSERT_EQ(w->ListView1.ListItems().Count(), 4);
    catalog.Execute("UPDATE tbTeste_Recibos SET recibo_no = 'R-0003b' WHERE recibo_id = 3");
    Callback(*w, Variant(3L));
    EXPECT_EQ(w->ListView1.ListItems()("3#").Text(), "R-0003b");
    EXPECT_EQ(w->ListView1.ListItems()("1#").Text(), "R-0001");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
