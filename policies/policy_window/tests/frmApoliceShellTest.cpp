// The policy window as a whole on the demo data: closing with its questions, the outer and inner
// tabs, the start-up step with the five-year premium figures, the chart, and screenshots.
#include "policies/policy_window/frmApolice.h"

#include "db/Migrations.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class Shell : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    core::DateTime today = core::DateSerial(2025, 6, 15);

    void SetUp() override
    {
        component.PinClock(&today);
        for (const char* name :
             {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice", "0100_cinco_anuidades"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.Execute(batch);
        }
    }
    void TearDown() override
    {
        // Closing in the tests' own time asks nothing.
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
        component.PinClock(nullptr);
    }
    long Scalar(const std::string& sql) { return core::CLng(component.Scalar(sql)); }
    // The 2025 term of the fleet contract, whose five terms run from 2021.
    long FleetTerm()
    {
        return Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_no = 'AT-2024-000377' AND "
                      "data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)");
    }
    void Open(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        ASSERT_TRUE(window->Fill());
        window->Show();
        tk::ProcessEvents(50);
    }
};

TEST(PremiumChart, AxisMaximumIsOnePointTwoTimesTheGreatestValueToTwoDigits)
{
    const struct
    {
        std::vector<double> values;
        double maximum;
    } cases[] = {{{1234.56}, 1500}, {{10287}, 12000}, {{87}, 100}, {{500}, 600},
                 {{0, 0}, 0},        {{0.41666}, 0},   {{900, 12, 3}, 1100}};
    for (const auto& c : cases)
        EXPECT_EQ(frmApolice::ChartAxisMaximum(c.values.data(), static_cast<long>(c.values.size())), c.maximum)
            << c.values[0];
}

TEST(PremiumChart, TheFiveYearQueryGoesBackFromA29FebruaryToThe28th)
{
    const std::string sql = frmApolice::FiveYearPremiumSQL(7, core::DateSerial(2028, 2, 29));
    EXPECT_NE(sql.find("CONVERT(DATETIME,'2027-02-28 00:00:00',102)"), std::string::npos) << sql;
    EXPECT_NE(sql.find("CONVERT(DATETIME,'2024-02-29 00:00:00',102)"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("2027-02-29"), std::string::npos);
    EXPECT_NE(sql.find("ORDER BY ano"), std::string::npos);
}

TEST_F(Shell, TheStartUpStepGathersFiveYearsOfPremiumAndTheChartIsDrawn)
{
    Open(FleetTerm());
    EXPECT_EQ(window->ChartCount, 5);
    EXPECT_EQ(window->ChartLabels, "2021*2022*2023*2024*2025");
    EXPECT_DOUBLE_EQ(window->ChartValues[0], 1588.30);
    EXPECT_DOUBLE_EQ(window->ChartValues[4], 1902.40);
    window->Move(0, 0, 1024 * 15, 768 * 15);
    tk::ProcessEvents(700);
    EXPECT_FALSE(window->FXGrafico.Picture().IsNothing()) << "drawn 500 ms after the resize";
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string dir = std::string(LUMENO_ARTIFACTS_DIR) + "/";
    EXPECT_TRUE(tk::SaveScreenshot(*window, dir + "frmApolice_1024x768.png"));
    window->SetWindowState(ui::vbMaximized);
    tk::ProcessEvents(700);
    EXPECT_TRUE(tk::SaveScreenshot(*window, dir + "frmApolice_maximizada.png"));
    // The chart alone, drawn at a size that reads well.
    window->SetWindowState(ui::vbNormal);
    window->FXGrafico.Move(0, 0, 6000, 4200);
    window->DrawChartBars();
    ui::Form frame("frmGrafico", "Evolução do Prémio total", ui::Rect{0, 0, 6300, 4900});
    ui::PictureBox picture(frame, "Grafico", ui::Rect{60, 60, 6000, 4200});
    picture.SetPicture(window->FXGrafico.Picture());
    frame.Show();
    tk::ProcessEvents(50);
    EXPECT_TRUE(tk::SaveScreenshot(frame, dir + "frmApolice_grafico_premios.png"));
    ui::Unload(frame);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Shell, ResizingTwiceToTheSameSizeGivesTheSameLayout)
{
    Open(FleetTerm());
    window->Move(0, 0, 15360, 11520);
    const double left = window->Frame3.Left(), width = window->ListView1.ColumnHeaders()(2).Width();
    window->Move(0, 0, 20000, 9000);
    EXPECT_TRUE(window->Frame14.Visible()) << "a short window keeps its toolbar";
    EXPECT_LE(window->Frame_Bottom.Top() + window->Frame_Bottom.Height(), window->ScaleHeight())
        << "and its bottom strip";
    window->Move(0, 0, 15360, 11520);
    EXPECT_EQ(window->Frame3.Left(), left);
    EXPECT_EQ(window->ListView1.ColumnHeaders()(2).Width(), width);
    window->Move(0, 0, 3000, 2000);
    EXPECT_GE(window->Frame2.Width(), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

namespace {

// The size a caption takes on one line in the label's own font.
std::pair<double, double> CaptionSize(const ui::Label& label)
{
    ui::Form host("frmMedida", "", ui::Rect{0, 0, 6000, 1000});
    ui::Label probe(host, "probe", ui::Rect{0, 0, 100, 100}, "");
    probe.SetFontName(label.FontName());
    probe.SetFontSize(label.FontSize());
    probe.SetFontBold(label.FontBold());
    probe.SetWordWrap(false);
    probe.SetAutoSize(true);
    probe.SetCaption(label.Caption());
    return {probe.Width(), probe.Height()};
}

double CaptionWidth(const ui::Label& label) { return CaptionSize(label).first; }

bool Overlap(const ui::Control& a, const ui::Control& b)
{
    return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() && a.Top() < b.Top() + b.Height() &&
           b.Top() < a.Top() + a.Height();
}

} // namespace

TEST_F(Shell, AtTheNarrowSizesCaptionsShowWholeAndButtonsStandClear)
{
    Open(FleetTerm());
    window->ShowRecibo(1);
    auto& w = *window;
    w.Frame_Devolucao.SetVisible(true);
    for (const bool maximised : {false, true}) {
        if (maximised)
            w.SetWindowState(ui::vbMaximized);
        else
            w.Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        const std::string size = maximised ? "maximised" : "1024x768";
        // Each caption fits its label on one line and ends before the box beside it.
        const std::pair<ui::Label*, ui::Control*> captions[] = {
            {&w.Label(30), &w.RcPremio_Simples},   {&w.Label(69), &w.RcPremio_Comercial},
            {&w.Label(31), &w.RcPremio_Total},     {&w.Label(37), &w.EsPremio_Simples},
            {&w.Label(38), &w.EsPremio_Comercial}, {&w.Label(0), &w.FXPremio},
            {&w.Label(1), &w.FXPremio_Simples},    {&w.Label(7), &w.FXProposta_No},
            {&w.Label(10), &w.FXProduto_id},       {&w.Label(11), &w.FXComercial_id},
            {&w.Label31, &w.Label98},              {&w.EsLabel_Devolucao, &w.Label6},
            {&w.SnLabel_Devolucao, &w.Label1},     {&w.Label6, &w.EsRecibo_Comercial_Verified},
            {&w.Label(57), &w.RcData_Emissao},     {&w.Label(58), &w.RcData_Vencimento},
            {&w.Label(59), &w.RcData_Resolucao},   {&w.Label(60), &w.RcData_Inicio},
            {&w.Label(61), &w.RcData_Fim},         {&w.Label(33), &w.EsData_Emissao},
            {&w.Label(20), &w.EsData_Inicio},      {&w.Label(77), &w.EsData_Fim},
            {&w.Label_Valor, &w.SnValor},          {&w.Label(73), &w.SnProcessoNo}};
        for (const auto& [label, box] : captions) {
            const double needed = CaptionWidth(*label);
            EXPECT_LE(needed, label->Width()) << size << ": " << label->Caption() << " wraps";
            EXPECT_LE(label->Left() + needed, box->Left()) << size << ": " << label->Caption() << " runs under its box";
        }
        // The document buttons stand between their fields and the term box.
        for (ui::Toolbar* button : {&w.Toolbar10, &w.Toolbar11, &w.Toolbar12, &w.Toolbar13})
            EXPECT_LE(button->Left() + button->Width(), w.Frame8.Left()) << size << ": " << button->Name();
        // The scan buttons stand on the receipt number's row, clear of the boxes and captions.
        for (const auto& [button, number, caption, amount, below] :
             {std::tuple<ui::Toolbar*, ui::Control*, ui::Control*, ui::Control*, ui::Control*>{
                  &w.Toolbar7, &w.RcRecibo_No, &w.Label(30), &w.RcPremio_Simples, &w.RcData_Emissao},
              {&w.Toolbar9, &w.EsRecibo_No, &w.Label(37), &w.EsPremio_Simples, &w.EsData_Emissao}}) {
            EXPECT_EQ(button->Top(), number->Top()) << size << ": " << button->Name();
            EXPECT_GE(button->Left(), number->Left() + number->Width()) << size << ": " << button->Name();
            EXPECT_LE(button->Left() + button->Width(), caption->Left()) << size << ": " << button->Name();
            EXPECT_FALSE(Overlap(*button, *amount)) << size << ": " << button->Name();
            EXPECT_FALSE(Overlap(*button, *below)) << size << ": " << button->Name();
        }
        // The claim pane's number is its second row, under the emission date.
        EXPECT_EQ(w.Toolbar8.Top(), w.SnRecibo_No.Top()) << size;
        EXPECT_GE(w.Toolbar8.Left(), w.SnRecibo_No.Left() + w.SnRecibo_No.Width()) << size;
        EXPECT_LE(w.Toolbar8.Height(), 300) << size;
        for (const ui::Control* row : std::initializer_list<const ui::Control*>{&w.SnData_Emissao, &w.SnGuia_No})
            EXPECT_FALSE(Overlap(w.Toolbar8, *row)) << size << ": " << row->Name();
        // A returned receipt's details stand whole in front of the pane, below its collection caption
        // and inside the page.
        const double caption = w.Frame_Estornos.Top() + w.Frame3.Top() + w.EsLabel_Devolucao.Top();
        EXPECT_GE(w.Frame_Devolucao.Top(), caption + CaptionSize(w.EsLabel_Devolucao).second) << size;
        EXPECT_LE(w.Frame_Devolucao.Top() + w.Frame_Devolucao.Height(),
                  w.Frame_Estornos.Top() + w.Frame_Estornos.Height())
            << size;
        for (ui::Control* field : std::initializer_list<ui::Control*>{&w.FXData_Devolucao, &w.FXMotivo_Devolucao}) {
            tk::ClickAt(*field, field->Width() / 2, field->Height() / 2);
            EXPECT_EQ(w.ActiveControl(), field) << size << ": a click on " << field->Name() << " lands behind it";
        }
        // No main toolbar button is cut by the toolbar's end, whichever outer tab shows its buttons,
        // every button that fits shows and the chevron offers the rest; the toolbar ends inside its frame.
        for (const char* tab : {"tabActas", "tabApolice"}) {
            w.TabStrip1.Tabs()(tab).SetSelected(true);
            tk::ProcessEvents(20);
            const double end = w.Toolbar1.Width();
            const double room =
                w.Frame14.Width() - w.Toolbar1.Left() - (w.ToolbarMais.Visible() ? w.ToolbarMais.Width() : 0);
            int whole = 0;
            bool firstHidden = true;
            for (int i = 1; i <= w.Toolbar1.Buttons().Count(); ++i) {
                const ui::ToolbarButton& b = w.Toolbar1.Buttons()(i);
                if (!b.Visible() || b.Style() == ui::tbrSeparator) continue;
                EXPECT_FALSE(b.Left() < end && b.Left() + b.Width() > end)
                    << size << ", " << tab << ": " << b.Key() << " is cut";
                if (b.Left() + b.Width() <= end) {
                    ++whole;
                } else if (firstHidden) {
                    firstHidden = false;
                    EXPECT_GT(b.Left() + b.Width(), room) << size << ", " << tab << ": " << b.Key() << " would fit";
                }
            }
            EXPECT_EQ(w.ToolbarMais.Visible(), !firstHidden) << size << ", " << tab << ": the rest behind the chevron";
            EXPECT_LE(end, room) << size << ", " << tab;
        }
        // The receipt's series label shows its caption whole above the first row, inside the pane.
        EXPECT_EQ(w.rcSerie.Caption(), "Nº de Série:");
        EXPECT_LE(CaptionWidth(w.rcSerie), w.rcSerie.Width()) << size;
        EXPECT_LE(w.rcSerie.Left() + w.rcSerie.Width(), w.Frame2.Width()) << size;
        EXPECT_LE(w.rcSerie.Top() + w.rcSerie.Height(), w.RcPremio_Simples.Top()) << size;
        EXPECT_LE(w.rcSerie.Top() + w.rcSerie.Height(), w.Label(30).Top()) << size;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Shell, ClosingAsksEveryQuestionFirstAndCancelKeepsEverything)
{
    Open(FleetTerm());
    window->SetChanged(true);
    window->SetCobert_Changed(true);
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações às coberturas desta apólice.");
    EXPECT_FALSE(ui::Unload(*window));
    EXPECT_TRUE(window->IsLoaded());
    EXPECT_TRUE(window->Changed()) << "the No given before the Cancel is not acted on";
    EXPECT_TRUE(window->Cobert_Changed());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Shell, ANewTermNeverSavedGoesWithItsRightsOnlyWhenTheCloseIsFinal)
{
    component.GrantCreate();
    window->Working = false;
    window->IsNew = true;
    window->Apolice_ID = 0;
    window->Contacto_ID = 3;
    window->Username = component.user;
    ASSERT_TRUE(window->Fill());
    const long term = window->Apolice_ID, contract = window->Apolice_Main_ID;
    ASSERT_NE(term, 0);
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações a esta apólice.");
    EXPECT_FALSE(ui::Unload(*window));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)), 1);
    // A No gives the new term up once the user confirms it; Cancel there keeps the window as it was.
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    prompts.AnswerMsgBox(ui::vbCancel, frmApolice::NewTermGivenUpMessage);
    EXPECT_FALSE(ui::Unload(*window));
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)), 1);
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    prompts.AnswerMsgBox(ui::vbOK, frmApolice::NewTermGivenUpMessage);
    EXPECT_TRUE(ui::Unload(*window));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                     std::to_string(contract)),
              0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Shell, TheRightsTabWritesNothingAndClearsWithoutARow)
{
    const long term = FleetTerm();
    const long contract = Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET group_code = '', user_code = NULL WHERE "
                      "apolice_main_id = " + std::to_string(contract));
    Open(term);
    window->TabStrip1.Tabs()("permissoes").SetSelected(true);
    EXPECT_TRUE(window->Frame_Permissoes.Visible());
    EXPECT_EQ(window->ucVxPermitions1.GroupCodes, "$00011111");
    EXPECT_EQ(window->ucVxPermitions1.UserCodes, "");
    EXPECT_EQ(core::CStr(component.Scalar("SELECT group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                                          std::to_string(contract))),
              "") << "showing the tab writes nothing";
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(contract));
    window->TabStrip1.Tabs()("tabApolice").SetSelected(true);
    window->TabStrip1.Tabs()("permissoes").SetSelected(true);
    EXPECT_EQ(window->ucVxPermitions1.GroupCodes, "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                     std::to_string(contract)),
              0);
}

// The rights tab edits and removes the entry the list highlights, however it came to be highlighted:
// a key or a right click moves the highlight as a left click does; a press slid over another row or
// a middle click moves nothing. An entry chosen that the list does not highlight is refused, naming
// both.
TEST_F(Shell, TheRightsTabActsOnTheHighlightedEntry)
{
    const long term = FleetTerm();
    const std::string contract = std::to_string(
        Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    const auto entries = [&] {
        ui::ListView& list = window->ucVxPermitions1_List;
        std::vector<std::string> rows;
        for (int i = 1; i <= list.ListItems().Count(); ++i) {
            const ui::ListItem& row = list.ListItems()(i);
            rows.push_back(row.SubItems(1) + " " + row.SubItems(3) + row.SubItems(4) + row.SubItems(5) +
                           row.SubItems(6));
        }
        return rows;
    };
    const auto boxes = [&] {
        std::string shown;
        for (int i = 0; i < 4; ++i)
            shown += window->cbDireito(i).Text();
        return shown;
    };
    enum Move { Down, RightClick, Slide, Middle, FromCode };
    enum Act { EditLastRight, Remove };
    const std::vector<std::string> untouched = {"Administradores SimSimSimSim", "Comerciais SimSimSimIndefinido",
                                                "sa SimIndefinidoIndefinidoIndefinido"};
    const struct
    {
        const char* what;
        Move move;
        int to;            // the row the gesture goes to
        int highlighted;   // the row highlighted after it
        std::string shown; // the boxes after the move
        Act act;
        std::vector<std::string> after;
        const char* refusal = nullptr;
    } cases[] = {
        {"Down, then a box",
         Down,
         2,
         2,
         "SimSimSimIndefinido",
         EditLastRight,
         {"Administradores SimSimSimSim", "Comerciais SimSimSimNão", "sa SimIndefinidoIndefinidoIndefinido"}},
        {"Down twice, then Remover",
         Down,
         3,
         3,
         "SimIndefinidoIndefinidoIndefinido",
         Remove,
         {"Administradores SimSimSimSim", "Comerciais SimSimSimIndefinido"}},
        {"a right click, then a box",
         RightClick,
         2,
         2,
         "SimSimSimIndefinido",
         EditLastRight,
         {"Administradores SimSimSimSim", "Comerciais SimSimSimNão", "sa SimIndefinidoIndefinidoIndefinido"}},
        {"a right click, then Remover",
         RightClick,
         3,
         3,
         "SimIndefinidoIndefinidoIndefinido",
         Remove,
         {"Administradores SimSimSimSim", "Comerciais SimSimSimIndefinido"}},
        {"a press slid over row 3, then Remover",
         Slide,
         3,
         1,
         "SimSimSimSim",
         Remove,
         {"Comerciais SimSimSimIndefinido", "sa SimIndefinidoIndefinidoIndefinido"}},
        {"a middle click on row 2, then a box",
         Middle,
         2,
         1,
         "SimSimSimSim",
         EditLastRight,
         {"Administradores SimSimSimNão", "Comerciais SimSimSimIndefinido", "sa SimIndefinidoIndefinidoIndefinido"}},
        {"row 3 highlighted from code, then Remover",
         FromCode,
         3,
         3,
         "SimSimSimSim",
         Remove,
         untouched,
         "(grupo Administradores) não é o que está seleccionado na lista (utilizador sa)"},
        {"row 2 highlighted from code, then a box",
         FromCode,
         2,
         2,
         "SimSimSimSim",
         EditLastRight,
         untouched,
         "(grupo Administradores) não é o que está seleccionado na lista (grupo Comerciais)"},
    };
    for (const auto& c : cases) {
        component.Execute("UPDATE tbClientes_Rarireze_Permitions SET group_code = '$00011111$00021110', user_code = "
                          "'$01011000' WHERE apolice_main_id = " +
                          contract);
        Open(term);
        window->TabStrip1.Tabs()("permissoes").SetSelected(true);
        tk::ProcessEvents(10);
        ui::ListView& list = window->ucVxPermitions1_List;
        ASSERT_EQ(list.ListItems().Count(), 3) << c.what;
        ui::ListItem& target = list.ListItems()(c.to);
        if (c.move == Slide) {
            tk::SlideItem(list, list.ListItems()(1), target);
        } else {
            tk::ClickItem(list, list.ListItems()(1));
            ASSERT_EQ(boxes(), "SimSimSimSim") << c.what;
            if (c.move == Down) {
                for (int i = 1; i < c.to; ++i)
                    tk::PressKey(list, ui::vbKeyDown);
            } else if (c.move == RightClick) {
                tk::ClickItem(list, target, ui::vbRightButton);
            } else if (c.move == Middle) {
                tk::ClickItem(list, target, ui::vbMiddleButton);
            } else {
                list.SetSelectedItem(&target);
            }
        }
        ASSERT_EQ(list.SelectedItem(), &list.ListItems()(c.highlighted)) << c.what;
        EXPECT_EQ(boxes(), c.shown) << c.what << ": the boxes show the entry chosen";
        if (c.refusal) prompts.AnswerMsgBox(ui::vbOK, c.refusal);
        if (c.act == EditLastRight)
            tk::ChooseItem(window->cbDireito(3), 1);
        else
            tk::Click(window->Command11);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(entries(), c.after) << c.what;
        if (c.refusal) {
            EXPECT_EQ(boxes(), "SimSimSimSim") << c.what << ": the boxes show the entry chosen again";
        }
        window->AbortExit = true;
        ui::Unload(*window);
        window = std::make_shared<frmApolice>();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Shell, OuterTabsAskAboutPendingEditsAndHandThePanesTheirValues)
{
    Open(FleetTerm());
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbNo, "Alterações pendentes.");
    window->TabStrip1.Tabs()("tabActas").SetSelected(true);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(window->Frame13.Visible());
    EXPECT_FALSE(window->Frame5.Visible());
    EXPECT_TRUE(window->Changed()) << "No saves nothing";
    EXPECT_FALSE(window->Toolbar1.Buttons()("btNovo").Visible());
    // The pending matters get the connection values with the passwords as they are kept: scrambled.
    com::standins::CallCapture calls;
    prompts.AnswerMsgBox(ui::vbNo, "Alterações pendentes.");
    window->TabStrip1.Tabs()("tabAssuntos").SetSelected(true);
    EXPECT_TRUE(window->Frame_Pendentes.Visible());
    EXPECT_EQ(window->ucVxComm1.SessionPassword(), Data.strCurrentPassword);
    EXPECT_EQ(window->ucVxComm1.SessionSQLPassword(), Data.strSQLPassword);
    EXPECT_EQ(window->ucVxComm1.Contacto_ID(), window->Contacto_ID);
    for (const auto& call : calls.Calls())
        for (const auto& arg : call.args) {
            if (!Data.strCurrentPassword.empty()) {
                EXPECT_EQ(arg.find(Data.strCurrentPassword), std::string::npos);
            }
            if (!Data.strSQLPassword.empty()) {
                EXPECT_EQ(arg.find(Data.strSQLPassword), std::string::npos);
            }
        }
    prompts.AnswerMsgBox(ui::vbNo, "Alterações pendentes.");
    window->TabStrip1.Tabs()("tabDocumentos").SetSelected(true);
    EXPECT_EQ(window->ucVxArqDoc1.Tipo(), 1);
    EXPECT_EQ(window->ucVxArqDoc1.Related_ID(), window->Apolice_Main_ID);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Shell, LeavingAReceiptPageWithEditsAsksFirst)
{
    Open(FleetTerm());
    window->TabStrip2.Tabs()("tabEstornos").SetSelected(true);
    window->SetEstorno_Changed(true);
    ASSERT_TRUE(window->Estorno_Changed());
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações ao recibo de estorno.");
    window->TabStrip2.Tabs()("tabOutros").SetSelected(true);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->LastInnerTab, "tabEstornos");
    EXPECT_EQ(window->TabStrip2.SelectedItem()->Key(), "tabEstornos");
    EXPECT_TRUE(window->Estorno_Changed());
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações ao recibo de estorno.");
    window->TabStrip2.Tabs()("tabOutros").SetSelected(true);
    EXPECT_EQ(window->LastInnerTab, "tabOutros");
    EXPECT_TRUE(window->Frame_Obs.Visible());
    EXPECT_FALSE(window->Estorno_Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
