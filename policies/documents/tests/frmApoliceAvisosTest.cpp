// The notices window on a fixture of two contracts, driven as a user does: what it lists and in which
// order, the marking of the selected receipt's notices and the box that filters to them, the opening
// of a notice's letter through the composer stand-in, and its closing with the policy window.
#include "policies/documents/frmApoliceAvisos.h"

#include "common/modControls.h"
#include "common/modEncriptSerial.h"
#include "common/modSQLConnection.h"
#include "platform/com/standins/StandIns.h"
#include "platform/ui/Screen.h"
#include "platform/winreg/LumenoHome.h"
#include "policies/host/Data.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace policies;
namespace fs = std::filesystem;
namespace tk = ui::testkit;

namespace {

std::string S(long v) { return std::to_string(v); }

// Contract A (two terms) and contract B, with notices of receipts, of an instalment and of a kind
// the window does not list.
class Avisos : public policies::testing::PolicyWindowFixture<>
{
protected:
    policies::testing::InstalledWindows installed{"frmApoliceAvisos"};
    com::standins::CallCapture calls;
    long termA = 0, termA2 = 0, termB = 0;
    long r1 = 0, r2 = 0, r3 = 0, quiet = 0, rB = 0, instalment = 0;
    long d1 = 0, d2 = 0, d3 = 0, d5 = 0, d6 = 0, d7 = 0, loteNull = 0;
    std::string openedLog = winreg::LumenoHome() + "/opened.txt";

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        modControls::State().Reset();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {101, "Atlântida"}}, {101});
        termA = Term(", apolice_no", ", 'AP-1'");
        termA2 = Term(", apolice_no", ", 'AP-1'", termA);
        termB = Term(", apolice_no", ", 'AP-2'");
        r1 = Receipt(termA, "R-1", "100");
        r2 = Receipt(termA, "R-2", "1000");
        r3 = Receipt(termA2, "R-3", "50.5");
        quiet = Receipt(termA, "R-4", "10");
        rB = Receipt(termB, "R-9", "9");
        instalment = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) "
                                      "VALUES (" + S(r2) + ", 500, 0)");
        component.Execute("INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (7, 'Aviso de sinistro', "
                          "'sinistro_id')");
        const long jan = Batch(1, "'2025-01-10'"), feb = Batch(2, "'2025-02-01'"), other = Batch(7, "'2025-01-05'"),
                   dec = Batch(3, "'2024-12-20'");
        loteNull = Batch(1, "NULL");
        d1 = Line(jan, 1, r1, "1001");
        d2 = Line(jan, 1, r2, "1002");
        d3 = Line(feb, 2, instalment, "1003");
        Line(other, 7, r1, "1004");
        d5 = Line(jan, 1, rB, "1005");
        d6 = Line(dec, 3, r3, "1006");
        d7 = Line(loteNull, 1, r1, "NULL");
        const std::string opener = winreg::LumenoHome() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLog << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("LUMENO_SHELL_OPEN");
        for (int i = 0; i < 5; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || f == window.get() || !ui::Unload(*f)) break;
        }
        PolicyWindowFixture::TearDown();
    }
    long Receipt(long term, const std::string& number, const std::string& total)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                                "premio_total) VALUES (" + S(term) + ", 1, '" + number + "', 1, " + total + ")");
    }
    long Batch(int tipo, const std::string& date)
    {
        return component.Insert("INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (" + S(tipo) + ", " +
                                date + ", 'ana')");
    }
    long Line(long lote, int tipo, long related, const std::string& number)
    {
        return component.Insert("INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, "
                                "contacto_id) VALUES (" + S(lote) + ", " + S(tipo) + ", " + S(related) + ", " + number +
                                ", 1)");
    }
    // The window as the toolbar would open it, on contract A.
    std::shared_ptr<frmApoliceAvisos> Open(long recibo, long contract = 0)
    {
        auto w = std::make_shared<frmApoliceAvisos>();
        w->Apolice_Main_ID = contract ? contract : termA;
        w->Recibo_ID = recibo;
        w->Show(ui::vbModeless);
        tk::ProcessEvents(20);
        return w;
    }
    static std::string Row(const ui::ListItem& item)
    {
        std::string out = item.Text();
        for (int i = 1; i <= 5; ++i) out += "|" + item.SubItems(i);
        return out;
    }
    static std::string Keys(ui::ListView& list)
    {
        std::string out;
        for (int i = 1; i <= list.ListItems().Count(); ++i) out += list.ListItems()(i).Key() + " ";
        return out;
    }
    std::string Marked(ui::ListView& list, bool bold)
    {
        std::string out;
        for (int i = 1; i <= list.ListItems().Count(); ++i) {
            const ui::ListItem& item = list.ListItems()(i);
            bool allBold = item.Bold();
            for (int c = 1; c <= 5; ++c) allBold = allBold && item.SubItemBold(c);
            if (item.Selected() && allBold == bold) out += item.Key() + " ";
            if (!item.Selected() && (item.Bold() || item.SubItemBold(5))) out += "bold-unselected" + item.Key() + " ";
        }
        return out;
    }
    std::vector<std::string> Opened(std::size_t count)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            lines.clear();
            std::ifstream in(openedLog);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
    std::string K(long id) { return "#" + S(id); }
};

} // namespace

TEST_F(Avisos, ListsTheContractsNoticesByBatchDateThenLine)
{
    auto w = Open(0);
    ui::ListView& list = w->ListView1;
    EXPECT_EQ(Keys(list), K(d7) + " " + K(d6) + " " + K(d1) + " " + K(d2) + " " + K(d3) + " ");
    ASSERT_EQ(list.ListItems().Count(), 5);
    EXPECT_EQ(Row(list.ListItems()(1)), "Aviso de cobrança| |" + S(loteNull) + "| |R-1|€ 100,00");
    EXPECT_EQ(Row(list.ListItems()(2)), "Segundo aviso de cobrança|2024-12-20|4|1.006|R-3|€ 50,50");
    EXPECT_EQ(Row(list.ListItems()(4)), "Aviso de cobrança|2025-01-10|1|1.002|R-2|€ 1.000,00");
    // An instalment's notice carries its receipt.
    EXPECT_EQ(Row(list.ListItems()(5)), "Aviso de prestação|2025-02-01|2|1.003|R-2|€ 1.000,00");
    EXPECT_EQ(list.ListItems()(1).SmallIcon(), 2);
    EXPECT_FALSE(w->Check1.Visible());
    EXPECT_FALSE(w->Label1.Visible());
    EXPECT_EQ(modControls::State().fontName, "MS Sans Serif");

    auto other = Open(0, termB);
    EXPECT_EQ(Keys(other->ListView1), K(d5) + " ");
    auto none = Open(0, 999999);
    EXPECT_EQ(none->ListView1.ListItems().Count(), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Avisos, TheSelectedReceiptsNoticesAreMarkedAndTheBoxFiltersToThem)
{
    const struct
    {
        const char* what;
        long recibo;
        std::string marked;
    } cases[] = {
        {"no receipt", 0, ""},
        {"a receipt with two notices", r1, K(d7) + " " + K(d1) + " "},
        {"a receipt and its instalment's notice", r2, K(d2) + " " + K(d3) + " "},
        {"a receipt without notices", quiet, ""},
    };
    for (const auto& c : cases) {
        auto w = Open(c.recibo);
        ui::ListView& list = w->ListView1;
        EXPECT_EQ(list.ListItems().Count(), 5) << c.what;
        EXPECT_EQ(Marked(list, true), c.marked) << c.what;
        const bool some = !c.marked.empty();
        EXPECT_EQ(w->Check1.Visible(), some) << c.what;
        EXPECT_EQ(w->Label1.Visible(), some) << c.what;
        EXPECT_EQ(list.HideSelection(), !some) << c.what;
        EXPECT_EQ(list.MultiSelect(), some) << c.what;
        ui::Unload(*w);
    }

    auto w = Open(r1);
    ui::ListView& list = w->ListView1;
    tk::Click(w->Check1);
    EXPECT_EQ(w->Check1.Value(), ui::vbChecked);
    EXPECT_EQ(Keys(list), K(d7) + " " + K(d1) + " ");
    EXPECT_EQ(Marked(list, false), K(d7) + " " + K(d1) + " ");
    EXPECT_TRUE(w->Check1.Visible());
    // The label turns the box over as a click on it does.
    tk::Click(w->Label1);
    EXPECT_EQ(w->Check1.Value(), ui::vbUnchecked);
    EXPECT_EQ(list.ListItems().Count(), 5);
    EXPECT_EQ(Marked(list, true), K(d7) + " " + K(d1) + " ");
    tk::Click(w->Label1);
    EXPECT_EQ(Keys(list), K(d7) + " " + K(d1) + " ");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Avisos, OpeningALetterGoesThroughTheComposerAndTheShell)
{
    Data.strCurrentUser = "ana";
    Data.strCurrentPassword = "segredo-utilizador";
    Data.strSQLPassword = "segredo-sql";
    auto empty = Open(0, 999999);
    tk::Click(empty->Command1);
    EXPECT_TRUE(calls.CallsTo("SQLConnect").empty()) << "no rows";

    auto w = Open(0);
    ui::ListView& list = w->ListView1;
    const std::string mailing = winreg::LumenoHome() + "/Mailing";
    const struct
    {
        const char* what;
        std::function<void()> prepare;
        bool composed;
    } cases[] = {
        {"a key below 1", [&] { list.ListItems().Add(-1, "#0", "x").SetSelected(true); }, false},
        {"a vanished line",
         [&] {
             list.ListItems()(K(d1)).SetSelected(true);
             component.Execute("DELETE FROM tbMailling_Details WHERE mailling_id = " + S(d1));
         },
         false},
        // The composer cannot write its letter: it answers an empty path and nothing opens.
        {"an empty path",
         [&] {
             list.ListItems()(K(d2)).SetSelected(true);
             std::ofstream(mailing) << "x";
         },
         true},
        {"a line's letter",
         [&] {
             fs::remove(mailing);
             list.ListItems()(K(d3)).SetSelected(true);
         },
         true},
    };
    for (const auto& c : cases) {
        const std::size_t before = calls.CallsTo("GetMailingFile").size();
        c.prepare();
        tk::Click(w->Command1);
        EXPECT_EQ(calls.CallsTo("GetMailingFile").size(), before + (c.composed ? 1 : 0)) << c.what;
    }
    // The server is gone and cannot be reached again: the probe fails, nothing is composed or opened.
    {
        list.ListItems()(K(d2)).SetSelected(true);
        const std::string master = Data.strSQLMasterConnString, secondary = Data.strSQLSecondaryConnString;
        const std::string nowhere = modEncriptSerial::EncriptSerial(
            "Provider=SQLOLEDB;Data Source=" + winreg::LumenoHome() + "/sem-servidor;Initial Catalog=Lumeno;User "
            "ID=ninguem;Password=x",
            Data.texts);
        Data.strSQLMasterConnString = Data.strSQLSecondaryConnString = nowhere;
        Data.SqlServer().Close();
        const std::size_t before = calls.CallsTo("SQLConnect").size();
        tk::Click(w->Command1);
        EXPECT_EQ(calls.CallsTo("SQLConnect").size(), before) << "a failed probe";
        Data.strSQLMasterConnString = master;
        Data.strSQLSecondaryConnString = secondary;
        ASSERT_EQ(modSQLConnection::SQLCheckConnection(Data, nullptr), "");
    }
    const auto lines = Opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], mailing + "/Aviso_2_" + S(d3) + ".html");
    EXPECT_EQ(calls.CallsTo("GetMailingFile").back().args, (std::vector<std::string>{"2", "True", S(d3)}));
    const auto connect = calls.CallsTo("SQLConnect");
    ASSERT_EQ(connect.size(), 2u);
    EXPECT_EQ(connect.back().args.front(), "ana");
    EXPECT_EQ(connect.back().args.back(), "0");
    for (const auto& call : calls.Calls())
        for (const auto& arg : call.args) EXPECT_EQ(arg.find("segredo"), std::string::npos) << call.member;

    // A double click does the same.
    tk::DoubleClickItem(list, list.ListItems()(K(d6)));
    EXPECT_EQ(calls.CallsTo("GetMailingFile").back().args, (std::vector<std::string>{"4", "True", S(d6)}));
    EXPECT_EQ(Opened(2).size(), 2u);
    // A label edit is refused.
    int cancel = 0;
    list.BeforeLabelEdit(cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Avisos, AColumnClickSortsAscendingByTheCellsText)
{
    auto w = Open(0);
    ui::ListView& list = w->ListView1;
    tk::ClickColumnHeader(list, 6);
    EXPECT_EQ(list.SortKey(), 5);
    EXPECT_TRUE(list.Sorted());
    // Amounts compare as text: "€ 1.000,00" before "€ 100,00" before "€ 50,50".
    EXPECT_EQ(list.ListItems()(1).SubItems(5), "€ 1.000,00");
    EXPECT_EQ(list.ListItems()(5).SubItems(5), "€ 50,50");
    const auto dates = [&] {
        std::string out;
        for (int i = 1; i <= list.ListItems().Count(); ++i) out += list.ListItems()(i).SubItems(1) + "|";
        return out;
    };
    const std::string byDate = " |2024-12-20|2025-01-10|2025-01-10|2025-02-01|";
    tk::ClickColumnHeader(list, 2);
    EXPECT_EQ(dates(), byDate);
    // Again: still ascending.
    tk::ClickColumnHeader(list, 2);
    EXPECT_EQ(dates(), byDate);
}

TEST_F(Avisos, ClosingThePolicyWindowClosesTheNoticesItOpened)
{
    Show(termA);
    window->TabStrip2.Tabs()(1).SetSelected(true);
    tk::ClickButton(window->Toolbar1, "btImprimir");
    tk::ProcessEvents(20);
    auto* avisos = dynamic_cast<frmApoliceAvisos*>(ui::Screen.ActiveForm());
    ASSERT_NE(avisos, nullptr);
    const auto held = std::dynamic_pointer_cast<frmApoliceAvisos>(avisos->shared_from_this());
    EXPECT_EQ(held->Apolice_Main_ID, termA);
    EXPECT_EQ(held->ListView1.ListItems().Count(), 5);
    ui::Unload(*window);
    tk::ProcessEvents(20);
    EXPECT_FALSE(held->IsLoaded());
}

TEST_F(Avisos, Screenshot)
{
    auto w = Open(r1);
    fs::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/avisos.png"));
}
