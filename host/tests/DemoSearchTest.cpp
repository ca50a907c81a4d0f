// From the demo desktop, a user browses the policies search, opens a row from it, sees a saved
// change in the listed row, and picks a contact in a selection-mode search.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/core/Format.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <functional>
#include <set>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
using core::Variant;

namespace {
// The user's answers: the policy window's question whether to save is answered No whenever it comes.
class DesktopScript : public ui::testkit::PromptScript
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        if (prompt.find("Deseja gravar") != std::string::npos) return ui::vbNo;
        return PromptScript::MsgBox(prompt, buttons, title);
    }
};

TEST(DemoSearch, BrowseOpenRefreshAndPick)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    com::standins::testkit::ErrorCapture reports;
    DesktopScript script;

    // The policies search lists the terms in force at once, each marked "Sim".
    ASSERT_TRUE(form.CommandMenu("mnPesquisaApolices"));
    form.CommandMenu("mnPesquisaApolices")->Click();
    EXPECT_TRUE(form.StatusText().ends_with("Pesquisa de apólices aberta.")) << form.StatusText();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search);
    ASSERT_EQ(search->Name(), "frmPesquisar");
    EXPECT_EQ(List(*search).ListItems().Count(), core::CLng(Variant(scalar("SELECT COUNT(*) FROM tbClientes_Rarireze "
                                                                           "WHERE nvigor = 0"))));
    EXPECT_EQ(search->Caption(), "Apólices — abre nas anuidades em vigor");
    for (int c = 1; c <= List(*search).ColumnHeaders().Count(); ++c) {
        if (List(*search).ColumnHeaders()(c).Text() != "Em vigor") continue;
        for (int i = 1; i <= List(*search).ListItems().Count(); ++i)
            EXPECT_EQ(List(*search).ListItems()(i).SubItems(c - 1), "Sim") << i;
    }
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*search, std::string(LUMENO_ARTIFACTS_DIR) + "/search-browse.png"));

    // A double click hands the row to the viewer class, a request of the pool.
    const std::string first = List(*search).ListItems()(1).Key();
    const std::string id = first.substr(0, first.size() - 1);
    DoubleClickRow(*search);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(core::CLng(com::CallByName(Variant(search->shared_from_this()), "VerCount", com::vbGet)), 1);
    // The policy opens in its window; closed, it answers the search.
    ui::Form* policy = ui::Screen.ActiveForm();
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->Name(), "frmApolice");
    ui::testkit::CloseWindow(*policy);
    ui::testkit::ProcessEvents(50);
    Soon soon;

    // A saved premium shows in the listed row once the viewer reports it.
    demo.Execute("UPDATE tbClientes_Rarireze SET premio_total = 4321.5 WHERE apolice_id = " + id);
    Variant key = core::CLng(Variant(id)), flag = 0L;
    com::CallByName(Variant(search->shared_from_this()), "RemoteKey", com::vbMethod, key, flag);
    bool shown = false;
    for (int i = 1; i <= List(*search).ColumnHeaders().Count() - 1; ++i)
        shown = shown || List(*search).ListItems()(id + "#").SubItems(i) == "€ 4.321,50";
    EXPECT_TRUE(shown);

    // "Abrir pesquisa" in selection mode returns the chosen contact.
    script.AnswerInputBox("CCC01");
    std::string chosen;
    soon.Until(50, [&] { return PickFirst(chosen, search); });
    form.CommandMenu("mnPesquisar")->Click();
    ASSERT_FALSE(chosen.empty());
    EXPECT_TRUE(form.StatusText().ends_with("escolhido o registo " + chosen.substr(0, chosen.size() - 1) + "."))
        << form.StatusText();

    // The holder button of a policy window logs the search component in again and opens the contact
    // search for a pick; the chosen contact becomes the holder.
    const std::string term = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                    "'AU-2024-0001873' ORDER BY data_inicio DESC");
    script.AnswerInputBox(term);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    policy = ui::Screen.ActiveForm();
    ASSERT_TRUE(policy && policy->Name() == "frmApolice");
    auto* holderBar = dynamic_cast<ui::Toolbar*>(policy->FindControl("Toolbar6"));
    auto* holder = policy->FindControl("FXTomador_id");
    ASSERT_TRUE(holderBar && holder);
    std::string holderPick;
    soon.Until(50, [&] { return PickFirst(holderPick, search); });
    ui::testkit::ClickButton(*holderBar, "btProcurar");
    ASSERT_FALSE(holderPick.empty());
    EXPECT_EQ(holder->Tag(), holderPick.substr(0, holderPick.size() - 1));
    ui::testkit::CloseWindow(*policy);
    ui::testkit::ProcessEvents(50);

    // The desktop's browse searches are still connected.
    form.CommandMenu("mnPesquisaRecibos")->Click();
    EXPECT_TRUE(form.StatusText().ends_with("Pesquisa de recibos aberta.")) << form.StatusText();
    demo.desktop->Session().ShutDown();
}

// "Abrir pesquisa…" twice on one instance, the receipts then the policies and back: each time the
// window shows the search asked for and nothing of the one before, and its totals are the listed
// rows' own, to the cent.
TEST(DemoSearch, EachSearchOfOneInstanceStartsAfreshWithItsOwnTotals)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    struct Search
    {
        const char* key;
        const char* table;
        const char* id;
        std::vector<const char*> totals; // the footer's visible labels
    };
    const Search rec{"LUMENO_REC", "tbClientes_Rarireze_Recibos", "recibo_id",
                     {"Prémio Total", "Prémio Comercial", "Prémio Simples"}};
    const Search apl{"LUMENO_APL", "tbClientes_Rarireze", "apolice_id", {"Prémio Total"}};

    struct AtTheSearch : DesktopScript
    {
        std::function<void(ui::Form&)> act;
        void DoEvents() override
        {
            DesktopScript::DoEvents();
            ui::Form* search = ui::Screen.ActiveForm();
            if (!act || !search || search->Name() != "frmPesquisar" || !search->Visible()) return;
            auto action = std::move(act);
            act = nullptr;
            try {
                action(*search);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            ui::testkit::CloseWindow(*search);
        }
    } script;

    for (const Search* s : {&rec, &apl, &rec}) {
        SCOPED_TRACE(s->key);
        bool visited = false;
        script.act = [&](ui::Form& search) {
            visited = true;
            auto& list = List(search);
            auto& criteria = Control<ui::ListBox>(search, "List2");
            // As loaded: no criterion, and only this search's columns and row count.
            EXPECT_EQ(criteria.ListCount(), 0);
            std::set<std::string> captions;
            {
                db::Connection cn;
                cn.Open(demo.desktop->Session().Settings()->ConnectionString());
                db::Recordset rs(cn, std::string("SELECT f.caption FROM tbPesquisas_Fields f INNER JOIN tbPesquisas p"
                                                 " ON p.pesquisa_id = f.pesquisa_id WHERE p.chave = '") +
                                         s->key + "'");
                for (; !rs.EOF(); rs.MoveNext())
                    captions.insert(core::CStr(rs["caption"].Value()));
            }
            const auto ownColumns = [&] {
                for (int i = 1; i <= list.ColumnHeaders().Count(); ++i)
                    EXPECT_TRUE(captions.count(list.ColumnHeaders()(i).Text())) << list.ColumnHeaders()(i).Text();
            };
            ownColumns();
            const auto count = [&] {
                const int rows = list.ListItems().Count();
                return rows == 0 && list.ColumnHeaders().Count() == 0
                           ? std::string()
                           : "Estão listados " + std::to_string(rows) + " registos.";
            };
            EXPECT_EQ(list.ToolTipText(), count());

            // The user looks for "1" in the first field and searches.
            auto& text = Control<ui::TextBox>(search, "Text1");
            ui::testkit::FocusTo(text);
            ui::testkit::Type(text, "1");
            ui::testkit::Click(Control<ui::Control>(search, "FXProcurar"));
            ui::testkit::ProcessEvents(20);
            EXPECT_EQ(criteria.ListCount(), 1);
            const int rows = list.ListItems().Count();
            EXPECT_GT(rows, 0);
            EXPECT_EQ(list.ToolTipText(), count());
            ownColumns();

            core::Currency total;
            for (int i = 1; i <= rows; ++i) {
                const std::string key = list.ListItems()(i).Key();
                total = total + core::CCur(Variant(demo.Scalar(std::string("SELECT ISNULL(premio_total, 0) FROM ") + s->table +
                                                                " WHERE " + s->id + " = " +
                                                                key.substr(0, key.size() - 1))));
            }
            const std::string labels[] = {"DSUM1_Label", "DSUM2_Label", "DSUM3_Label"};
            for (size_t n = 0; n < 3; ++n) {
                auto& label = Control<ui::Label>(search, labels[n]);
                EXPECT_EQ(label.Visible(), n < s->totals.size()) << labels[n];
                if (n < s->totals.size()) {
                    EXPECT_TRUE(label.Caption().starts_with(s->totals[n])) << label.Caption();
                }
            }
            const std::string footer = Control<ui::Label>(search, "DSUM1_Label").Caption();
            EXPECT_TRUE(footer.ends_with(" " + core::Format(Variant(total), "€ #,##0.00;€ -#,##0.00"))) << footer;
        };
        script.AnswerInputBox(s->key, "Chave da pesquisa");
        form.CommandMenu("mnPesquisar")->Click();
        EXPECT_TRUE(visited);
    }
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    demo.desktop->Session().ShutDown();
}

} // namespace

namespace {

// Every demo search, listed as the administrator sees it: each column caption fits its column (a
// caption that did not would end in "…" with its whole text as the tooltip).
TEST(DemoSearch, EveryColumnCaptionOfTheDemoSearchesFits)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    struct AtTheSearch : DesktopScript
    {
        std::function<void(ui::Form&)> act;
        void DoEvents() override
        {
            DesktopScript::DoEvents();
            ui::Form* search = ui::Screen.ActiveForm();
            if (!act || !search || search->Name() != "frmPesquisar" || !search->Visible()) return;
            auto action = std::move(act);
            act = nullptr;
            action(*search);
            ui::testkit::CloseWindow(*search);
        }
    } script;
    std::vector<std::string> keys;
    {
        db::Connection cn;
        cn.Open(demo.desktop->Session().Settings()->ConnectionString());
        for (db::Recordset rs(cn, "SELECT chave FROM tbPesquisas ORDER BY chave"); !rs.EOF(); rs.MoveNext())
            keys.push_back(core::CStr(rs["chave"].Value()));
    }
    ASSERT_GE(keys.size(), 4u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        int columns = 0;
        script.act = [&](ui::Form& search) {
            ui::testkit::Click(Control<ui::Control>(search, "FXProcurar"));
            ui::testkit::ProcessEvents(20);
            auto& list = List(search);
            columns = list.ColumnHeaders().Count();
            for (int c = 1; c <= columns; ++c) {
                auto& caption = dynamic_cast<ui::Label&>(*search.FindControl("ListView1_Texto", c - 1));
                EXPECT_EQ(caption.ShownText(), list.ColumnHeaders()(c).Text());
                EXPECT_EQ(caption.ToolTipText(), "") << list.ColumnHeaders()(c).Text() << " in "
                                                     << list.ColumnHeaders()(c).Width() << " twips";
            }
        };
        script.AnswerInputBox(key, "Chave da pesquisa");
        form.CommandMenu("mnPesquisar")->Click();
        EXPECT_GT(columns, 0);
    }
    demo.desktop->Session().ShutDown();
}

} // namespace
