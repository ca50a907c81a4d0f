// The policy window at the sizes people use, on the demo data: every command of the two toolbars
// reachable (on screen or behind the chevron), no caption or button cut or covered, the bottom
// strip inside the window; and a cancelled term's "Outros" page. Screenshots of each.
#include "policies/policy_window/frmApolice.h"

#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

using namespace policies;
namespace tk = ui::testkit;

namespace {

// The offscreen screen is made large enough for the biggest size, before the application starts.
const bool screenSet = [] {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "offscreen") return false;
    // Tests run side by side read this file: each writes its own copy and renames it into place,
    // so that no reader ever meets a half-written one.
    const std::string file = std::filesystem::temp_directory_path() / "lumeno-screen-1920x1080.json";
    const std::string own = file + "." + std::to_string(::getpid());
    std::ofstream(own) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                          R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    std::filesystem::rename(own, file);
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1) == 0;
}();

class Sizes : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    core::DateTime today = core::DateSerial(2025, 6, 15);

    void SetUp() override
    {
        core::SetClockForTests(&today);
        for (const char* name :
             {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
              "0100_cinco_anuidades"}) {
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
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
        core::SetClockForTests(nullptr);
    }
    // The latest term of that contract.
    long Term(const std::string& number)
    {
        return core::CLng(component.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" +
                                           number + "' ORDER BY data_inicio DESC"));
    }
    void Open(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        ASSERT_TRUE(window->Fill());
        window->Show();
        tk::ProcessEvents(50);
    }
    static std::string Artifact(const std::string& name)
    {
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        return std::string(LUMENO_ARTIFACTS_DIR) + "/" + name;
    }
};

// A control's rectangle in the window's client area, in twips.
struct Area
{
    double left, top, width, height;
};

Area InWindow(const ui::Control& c)
{
    Area a{c.Left(), c.Top(), c.Width(), c.Height()};
    for (const ui::Control* p = c.Container(); p; p = p->Container()) a.left += p->Left(), a.top += p->Top();
    return a;
}

bool Shown(const ui::Control& c)
{
    for (const ui::Control* p = &c; p; p = p->Container())
        if (!p->Visible()) return false;
    return true;
}

bool Overlap(const Area& a, const Area& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The size a text takes on one line in a control's own font.
std::pair<double, double> TextSize(const ui::Control& control, const std::string& text)
{
    ui::Form host("frmMedida", "", ui::Rect{0, 0, 6000, 1000});
    ui::Label probe(host, "probe", ui::Rect{0, 0, 100, 100}, "");
    probe.SetFontName(control.FontName());
    probe.SetFontSize(control.FontSize());
    probe.SetFontBold(control.FontBold());
    probe.SetWordWrap(false);
    probe.SetAutoSize(true);
    probe.SetCaption(text);
    return {probe.Width(), probe.Height()};
}

std::pair<double, double> CaptionSize(const ui::Label& label) { return TextSize(label, label.Caption()); }

// Whole inside the client area.
void ExpectInside(const ui::Form& w, const ui::Control& c, const std::string& what)
{
    const Area a = InWindow(c);
    EXPECT_GE(a.left, 0) << what << ": " << c.Name();
    EXPECT_GE(a.top, 0) << what << ": " << c.Name();
    EXPECT_LE(a.left + a.width, w.ScaleWidth()) << what << ": " << c.Name() << " past the right edge";
    EXPECT_LE(a.top + a.height, w.ScaleHeight()) << what << ": " << c.Name() << " past the bottom";
}

} // namespace

TEST_F(Sizes, AtEachSizeEveryCommandRunsAndNothingIsCutOrCovered)
{
    ASSERT_TRUE(screenSet);
    Open(Term("AT-2024-000377"));
    auto& w = *window;
    w.ShowRecibo(1);
    const struct
    {
        int width, height;
    } sizes[] = {{1024, 600}, {1024, 768}, {1366, 768}, {1920, 1080}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        w.Move(0, 0, s.width * 15.0, s.height * 15.0);
        tk::ProcessEvents(700);
        EXPECT_TRUE(tk::SaveScreenshot(w, Artifact("frmApolice_" + size + ".png"))) << size;

        // The bars and the bottom strip with the save button and the external-updates box.
        for (const ui::Control* c : std::initializer_list<const ui::Control*>{
                 &w.Frame15, &w.Frame14, &w.Frame6, &w.TabStrip1, &w.Frame_Bottom, &w.FXUpdates, &w.Label_Modificado})
            ExpectInside(w, *c, size);
        EXPECT_TRUE(Shown(w.Toolbar1) && Shown(w.Toolbar2) && Shown(w.FXUpdates)) << size;
        EXPECT_LE(InWindow(w.Frame15).top + InWindow(w.Frame15).height, InWindow(w.Frame14).top)
            << size << ": the menu bar stands above the main toolbar";
        EXPECT_LE(InWindow(w.Frame14).top + InWindow(w.Frame14).height, InWindow(w.Frame6).top) << size;
        EXPECT_LE(InWindow(w.Frame6).top + InWindow(w.Frame6).height, InWindow(w.TabStrip1).top) << size;
        EXPECT_LE(InWindow(w.TabStrip1).top + InWindow(w.TabStrip1).height, InWindow(w.Frame_Bottom).top) << size;

        // Every menu-bar button shows whole.
        for (int i = 1; i <= w.Toolbar2.Buttons().Count(); ++i) {
            const ui::ToolbarButton& b = w.Toolbar2.Buttons()(i);
            if (b.Visible()) {
                EXPECT_LE(b.Left() + b.Width(), w.Toolbar2.Width()) << size << ": " << b.Key();
            }
        }
        // Every shown button of the main toolbar is whole on screen or behind the chevron, and runs
        // from there: Sair, the last, asks nothing and closes nothing while the test holds the window.
        const ui::ToolbarButton& gravar = w.Toolbar1.Buttons()("btGravar");
        EXPECT_LE(gravar.Left() + gravar.Width(), w.Toolbar1.Width()) << size << ": the save button shows";
        std::set<std::string> behind;
        for (int i = 1; i <= w.Toolbar1.Buttons().Count(); ++i) {
            const ui::ToolbarButton& b = w.Toolbar1.Buttons()(i);
            if (!b.Visible() || b.Style() == ui::tbrSeparator) continue;
            if (b.Left() + b.Width() > w.Toolbar1.Width()) behind.insert(b.Key());
        }
        EXPECT_EQ(Shown(w.ToolbarMais), !behind.empty()) << size;
        if (!behind.empty()) {
            ExpectInside(w, w.ToolbarMais, size);
            EXPECT_LE(w.Toolbar1.Left() + w.Toolbar1.Width(), w.ToolbarMais.Left()) << size;
            // The chevron's menu lists exactly the buttons past the end; Histórico with its items.
            prompts.ChoosePopup("mnMais", "");
            w.ToolbarMais.PressButton(w.ToolbarMais.Buttons()("btMais"));
            std::set<std::string> listed;
            for (const ui::Menu* entry : w.mnMais.Items()) listed.insert(entry->Name().substr(7));
            EXPECT_EQ(listed, behind) << size;
            // A button and an item of a drop-down button run their commands from the chevron: the
            // letters and the receipt history open in front.
            const struct
            {
                const char* key;
                const char* message; // "" when a window opens
                const char* opens;
            } runs[] = {{"btCartas", "", "frmImpressoes"},
                        {"btmnRecibos", "", "frmHistoricoRecibos"}};
            for (const auto& [key, message, opens] : runs) {
                if (!behind.count(key) && !(std::string(key) == "btmnRecibos" && behind.count("btHistorico")))
                    continue;
                prompts.ChoosePopup("mnMais", std::string("mnMais_") + key);
                if (*message) prompts.AnswerMsgBox(ui::vbOK, message);
                w.ToolbarMais.PressButton(w.ToolbarMais.Buttons()("btMais"));
                tk::ProcessEvents(20);
                EXPECT_EQ(prompts.Pending(), 0u) << size << ": " << key;
                ui::Form* front = ui::Screen.ActiveForm();
                ASSERT_TRUE(front) << size << ": " << key;
                EXPECT_EQ(front->Name(), opens) << size << ": " << key;
                if (front != &w) ui::Unload(*front);
            }
        }
        EXPECT_EQ(prompts.Pending(), 0u) << size;

        // Captions whole, on one line, not covered by the control beside them.
        const std::pair<const ui::Label*, const ui::Control*> captions[] = {
            {&w.Label(6), &w.FXSeguradora_ID},  {&w.Label(7), &w.FXProposta_No},   {&w.Label(8), &w.FXapolice_no},
            {&w.Label(9), &w.FXRamo_id},        {&w.Label(10), &w.FXProduto_id},   {&w.Label(11), &w.FXComercial_id},
            {&w.Label(12), &w.FXExecutivo_Id},  {&w.Label(3), &w.FXDuracao_id},    {&w.Label(4), &w.FXData_Inicio},
            {&w.Label(5), &w.FXData_Termo},     {&w.Label(1), &w.FXPremio_Simples}, {&w.Label(0), &w.FXPremio},
            {&w.Label(2), &w.FXPremio_Total},   {&w.Label(13), &w.FXForma_Pagamento_id},
            {&w.Label(14), &w.FXLocal_Pagamento_id}, {&w.Label(15), &w.FXModo_Pag_id},
            {&w.Label(30), &w.RcPremio_Simples}, {&w.Label(69), &w.RcPremio_Comercial},
            {&w.Label(31), &w.RcPremio_Total},  {&w.Label(56), &w.RcRecibo_No},   {&w.Label(65), &w.RcComissao},
            {&w.Label31, &w.Label98}};
        for (const auto& [label, box] : captions) {
            const auto [needed, high] = CaptionSize(*label);
            EXPECT_LE(needed, label->Width()) << size << ": " << label->Caption() << " is cut";
            EXPECT_LE(label->Left() + needed, box->Left()) << size << ": " << label->Caption() << " runs under its box";
            EXPECT_LE(high, label->Height() + 15) << size << ": " << label->Caption();
        }
        // The header's combos show their entries whole beside the drop-down arrow.
        for (const ui::ComboBox* combo : {&w.FXSeguradora_ID, &w.FXRamo_id, &w.FXProduto_id, &w.FXComercial_id,
                                          &w.FXExecutivo_Id, &w.FXDuracao_id, &w.FXForma_Pagamento_id,
                                          &w.FXLocal_Pagamento_id, &w.FXModo_Pag_id}) {
            ASSERT_FALSE(combo->Text().empty()) << size << ": " << combo->Name();
            EXPECT_LE(TextSize(*combo, combo->Text()).first + 26 * 15, combo->Width())
                << size << ": " << combo->Text() << " is cut";
        }
        // The sales person and the executive stand clear of the boxes below them.
        for (const ui::Control* row : std::initializer_list<const ui::Control*>{&w.Label(11), &w.FXComercial_id,
                                                                                &w.Label(12), &w.FXExecutivo_Id})
            for (const ui::Control* box : std::initializer_list<const ui::Control*>{&w.Frame8, &w.Frame11, &w.Frame4})
                EXPECT_FALSE(Overlap(InWindow(*row), InWindow(*box))) << size << ": " << row->Name() << ", " << box->Name();
        // The rows of the header and of the premium pane stay apart, and the panes hold their rows.
        const ui::Control* header[] = {&w.FXSeguradora_ID, &w.FXProposta_No, &w.FXapolice_no, &w.FXRamo_id,
                                       &w.FXProduto_id};
        for (size_t i = 1; i < std::size(header); ++i)
            EXPECT_FALSE(Overlap(InWindow(*header[i - 1]), InWindow(*header[i]))) << size << ": " << header[i]->Name();
        const ui::Control* pane[] = {&w.RcRecibo_No,  &w.RcData_Emissao, &w.RcData_Vencimento, &w.RcData_Resolucao,
                                     &w.RcData_Inicio, &w.RcComissao_cr, &w.RcComissao_m,      &w.RcComissao_c,
                                     &w.RcComissao};
        for (size_t i = 1; i < std::size(pane); ++i)
            EXPECT_FALSE(Overlap(InWindow(*pane[i - 1]), InWindow(*pane[i]))) << size << ": " << pane[i]->Name();
        for (const ui::Control* c : std::initializer_list<const ui::Control*>{&w.RcPorLiquidar, &w.RcRecibo_Comercial_Verified})
            EXPECT_LE(c->Top() + c->Height(), w.Frame2.Height()) << size << ": " << c->Name();
        ExpectInside(w, w.Frame2, size);
        // The title band: the title, the client and the risk apart from one another.
        EXPECT_FALSE(Overlap(InWindow(w.Descrit2), InWindow(w.Descrit1))) << size;
        EXPECT_FALSE(Overlap(InWindow(w.Descrit1), InWindow(w.FXRisco_Label1))) << size;
        ExpectInside(w, w.FXRisco_Label2, size);

        // The amendments: the toolbar under the list, its buttons whole; the dates whole beside their
        // state picture.
        tk::ClickTab(w.TabStrip1, 2);
        tk::ProcessEvents(20);
        ASSERT_TRUE(Shown(w.Frame13)) << size;
        ASSERT_GE(w.ListView6.ListItems().Count(), 1) << size;
        if (s.width == 1024 && s.height == 768) {
            EXPECT_TRUE(tk::SaveScreenshot(w, Artifact("frmApolice_actas_" + size + ".png")));
        }
        ExpectInside(w, w.Toolbar3, size);
        EXPECT_FALSE(Overlap(InWindow(w.Toolbar3), InWindow(w.ListView6_Frame))) << size;
        EXPECT_LE(w.Toolbar3.Top() + w.Toolbar3.Height(), w.Frame13.Height()) << size;
        EXPECT_EQ(w.Label_Actas.Caption(), "Listagem de Actas:");
        EXPECT_LE(CaptionSize(w.Label_Actas).first, w.Label_Actas.Width()) << size;
        EXPECT_FALSE(Overlap(InWindow(w.Label_Actas), InWindow(w.Toolbar3))) << size;
        EXPECT_FALSE(Overlap(InWindow(w.Label_Actas), InWindow(w.ListView6_Frame))) << size;
        for (int i = 1; i <= w.Toolbar3.Buttons().Count(); ++i) {
            const ui::ToolbarButton& b = w.Toolbar3.Buttons()(i);
            EXPECT_LE(b.Left() + b.Width(), w.Toolbar3.Width()) << size << ": " << b.Key();
            EXPECT_LE(b.Top() + b.Height(), w.Toolbar3.Height()) << size << ": " << b.Key();
        }
        ui::Label date(w, "probeData", ui::Rect{0, 0, 100, 100}, "");
        date.SetCaption("28-08-2025");
        const double dateWidth = CaptionSize(date).first + 16 * 15 + 180;
        for (int column : {1, 2, 3})
            EXPECT_GE(w.ListView6.ColumnHeaders()(column).Width(), dateWidth) << size << ": column " << column;
        tk::ClickTab(w.TabStrip1, 1);
        tk::ProcessEvents(20);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Sizes, ACancelledTermsOtherPageShowsWhoCancelledAndEveryCaptionWhole)
{
    Open(Term("MR-2024-004512"));
    auto& w = *window;
    w.Move(0, 0, 1024 * 15, 768 * 15);
    tk::ProcessEvents(50);
    tk::ClickTab(w.TabStrip2, 5);
    tk::ProcessEvents(700);
    ASSERT_TRUE(Shown(w.Frame_Obs));
    EXPECT_TRUE(tk::SaveScreenshot(w, Artifact("frmApolice_anulada_outros.png")));
    EXPECT_EQ(w.Label_Anulado.Caption(), "Apólice anulada por: sa, 20-05-2025 10:42");
    EXPECT_EQ(w.FXAnulacao_Data.Text(), "14-06-2025");
    // Who cancelled reads whole, clear of the date and the reason.
    EXPECT_LE(CaptionSize(w.Label_Anulado).first, w.Label_Anulado.Width());
    EXPECT_LE(w.Label_Anulado.Left() + w.Label_Anulado.Width(), w.Frame7.Width());
    EXPECT_LE(w.Label_Anulado.Top() + w.Label_Anulado.Height(), w.Frame7.Height());
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{&w.FXAnulacao_Data, &w.FXAnulacao_Motivo})
        EXPECT_FALSE(Overlap(InWindow(w.Label_Anulado), InWindow(*c))) << c->Name();
    // Every caption of the page whole, on one line, before its field.
    const std::pair<const ui::Label*, const ui::Control*> captions[] = {
        {&w.Label(70), &w.FXOrigem_ID},   {&w.Label(36), &w.FXNIB},           {&w.Label(17), &w.FXData_Contrato},
        {&w.Label(16), &w.FXData_Envio_Cliente}, {&w.Label(18), &w.FXBalcao_ID}, {&w.Label(22), &w.FXAnulacao_Data},
        {&w.Label(23), &w.FXAnulacao_Motivo}, {&w.Label(71), &w.FXData_Reprovacao}, {&w.Label(19), &w.FXMotivo_Reprovacao},
        {&w.Label(21), &w.FXCredor_id},   {&w.Label(51), &w.FXTomador_id},    {&w.Label(75), &w.FXEnvio_Contacto_ID},
        {&w.Label(74), &w.FXEnvio_Morada_ID}};
    for (const auto& [label, box] : captions) {
        const auto [needed, high] = CaptionSize(*label);
        EXPECT_LE(needed, label->Width()) << label->Caption() << " is cut";
        EXPECT_LE(label->Left() + needed, box->Left()) << label->Caption() << " runs under its box";
        EXPECT_LE(high, label->Height() + 15) << label->Caption();
    }
    EXPECT_LE(w.Label(18).Left(), w.FXBalcao_ID.Left());
    EXPECT_LE(w.FXData_Contrato.Left() + w.FXData_Contrato.Width(), w.Label(18).Left());
    EXPECT_TRUE(capture.Reports().empty());
}
