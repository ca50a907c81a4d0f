// Every window of the product opened on the demo data at 1024×768, in each state that changes what
// it shows, and looked at as a reader would: on the screen, nothing outside its window, nothing over
// another control, no caption, header, cell or combo entry cut. Each fault is printed with the
// window, the control and the sizes; each window's screenshot goes to artifacts/layout.
#include "host/DemoMail.h"
#include "host/tests/DemoDesktop.h"
#include "platform/report/HtmlPreview.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// LUMENO_LAYOUT_SCREEN=1920x1080 looks at the windows on a larger screen; 1024×768 otherwise.
const std::pair<int, int> screenSize = [] {
    int width = 1024, height = 768;
    if (const char* size = std::getenv("LUMENO_LAYOUT_SCREEN")) std::sscanf(size, "%dx%d", &width, &height);
    return std::pair{width, height};
}();

// The offscreen screen gets that size before the application starts.
const bool screenSet = [] {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "offscreen") return false;
    const std::string name =
        "lumeno-screen-" + std::to_string(screenSize.first) + "x" + std::to_string(screenSize.second) + ".json";
    const std::string file = std::filesystem::temp_directory_path() / name;
    // Tests run side by side read this file: each writes its own copy and renames it into place.
    const std::string own = file + "." + std::to_string(::getpid());
    std::ofstream(own) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << screenSize.first
                       << R"(, "height": )" << screenSize.second
                       << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    std::filesystem::rename(own, file);
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1) == 0;
}();

// Controls laid over each other on purpose, each with the reason.
const std::vector<tk::DesignedOverlap> designed = {
    {"*", "TabStrip", "*", "a tab strip holds no controls: its pages are the frames laid over it"},
    {"*", "%_Frame", "%", "a text box lying behind a list is the list's border"},
    {"*", "Image", "*", "a picture is drawn beneath the controls: header banners, the search window's painted skin"},
    {"frmPesquisar", "%_Fundo", "%", "a command's painted face beneath its caption"},
    {"frmApolice", "Frame_Devolucao", "Frame_*", "a returned receipt's details take the place of the pane's settlement row"},
    {"frmApolice", "Label3", "Frame12", "the hint stands inside the coverage details frame while no coverage is chosen"},
    {"frmEditarParametros", "Frame1", "Command*", "the commands stand on the frame's area, in front of it"},
    {"frmEditarParametros", "Frame1", "StatusBar1", "the frame's lower border lies under the status bar"},
    {"frmRisco", "FXCapitais", "Frame_*", "the capital-breakdown button stands on the panel beside the capital box"},
    // Header bands and borderless frames laid past the window's edges, so that their own borders
    // stay out of sight; nothing of theirs that a reader needs lies there.
    {"*", "Picture1", "(edge)", "the header band spans the window and runs past its right edge"},
    {"frmActas", "Frame1", "(edge)", "the header band spans the window and runs past its right edge"},
    {"frmActas_Email", "Frame1", "(edge)", "the header band spans the window and runs past its right edge"},
    {"frmActas_Email", "Image", "(edge)", "the header band's pictures run past the band"},
    {"frmActas_Email", "Frame2", "(edge)", "the frame's border lies outside the window"},
    {"frmActas_Email", "Frame1", "Frame2", "the header band's lower edge lies over the hidden top border"},
    {"frmImpressoes", "Frame1", "(edge)", "the header band spans the window and runs past its right edge"},
    {"frmEditarLista", "Band", "(edge)", "the header band spans the window and runs past its edges"},
    {"frmEditarLista", "Frame1", "(edge)", "the frame's border lies outside the window"},
    {"frmEditarLista", "Band", "Frame1", "the header band's lower edge lies over the frame's hidden top border"},
    {"frmEditarParametros", "Band", "(edge)", "the header band spans the window and runs past its edges"},
    {"frmEditarParametros", "Frame1", "(edge)", "the frame's border lies outside the window"},
    {"frmEditarParametros", "Band", "Frame1", "the header band's lower edge lies over the frame's hidden top border"},
    {"frmDetalhes", "Frame2", "(edge)", "the header band spans the window and runs past its edges"},
    {"frmDetalhes", "Frame1", "(edge)", "the borderless frame's sides lie outside the window"},
    {"frmDetalhes", "Frame2", "Frame1", "the header band's lower edge lies over the borderless frame's top"},
    {"frmPesquisar", "Border*", "(edge)", "the painted border grips run past the window's corners"},
    {"frmPesquisar", "Image*", "(edge)", "the painted skin's bars run past the window's edge"},
    {"frmPesquisar", "ColumnBar_Over", "(edge)", "a column divider's grip is taller than the header it sits on"},
    {"frmPesquisar", "ListView1_Texto*", "(edge)", "the captions of columns past the list's edge scroll into view with it"},
    {"frmPesquisar", "ColumnBar*", "(edge)", "the dividers of columns past the list's edge scroll into view with it"},
    {"frmPesquisar", "ListView1", "FlatScrollBar1", "the list's own horizontal scroll bar lies over its lower edge"},
    {"frmLegenda", "Frame1", "(edge)", "the borderless frame's lower edge runs past the window's, below the last row"},
};

class DemoLayout : public ::testing::Test
{
protected:
    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    std::string folder = std::string(LUMENO_ARTIFACTS_DIR) + "/layout";
    tk::LayoutWatch watch{designed, folder};
    // Faults of the printed pages, as the print preview lays them out.
    std::vector<std::string> pageFaults;

    void SetUp() override
    {
        ASSERT_TRUE(screenSet);
        ASSERT_TRUE(demo.desktop);
        const ui::Rect screen{0, 0, screenSize.first * 15.0, screenSize.second * 15.0};
        script.SetScreen(screen, screen);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    std::string Scalar(const std::string& sql) { return demo.Scalar(sql); }

    // Runs a command that brings up the named window (a modal one waits inside the command), lets
    // look act on it, and closes it.
    void Visit(const std::string& name, const std::function<void()>& command,
               const std::function<void(ui::Form&)>& look = {})
    {
        bool seen = false, returned = false;
        const auto visit = [&] {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || f->Name() != name || !f->Visible()) return false;
            seen = true;
            tk::ProcessEvents(100);
            watch.Check(*f);
            if (look) look(*f);
            if (f->Visible()) tk::CloseWindow(*f);
            return true;
        };
        // A window that waits inside the command is visited from a timer. One the command left open is
        // visited from the loop below only: a timer also fires inside the window's own opening steps,
        // which let events run before the window shows what it was opened on.
        Soon soon;
        soon.Until(40, [&] { return returned || visit(); });
        command();
        returned = true;
        tk::ProcessEventsUntil([&] { return seen || visit(); }, 8000);
        EXPECT_TRUE(seen) << name << " did not come up";
        tk::ProcessEvents(50);
    }
    // A desktop command that asks for a record's id.
    std::function<void()> Desktop(const std::string& command, const std::string& id = {})
    {
        return [this, command, id] {
            if (!id.empty()) script.AnswerInputBox(id);
            demo.Window().CommandMenu(command)->Click();
        };
    }
    // Each tab of a strip, looked at.
    void EachTab(ui::Form& f, const std::string& strip, const std::string& prefix = "tab")
    {
        auto& tabs = Control<ui::TabStrip>(f, strip);
        for (int i = 1; i <= tabs.Tabs().Count(); ++i) {
            tk::ClickTab(tabs, i);
            tk::ProcessEvents(50);
            watch.Check(f, prefix + std::to_string(i));
        }
        tk::ClickTab(tabs, 1);
    }
    // The policy window's commands from its menu-bar toolbar and main toolbar.
    std::function<void()> PolicyMenu(ui::Form& policy, const std::string& entry)
    {
        return [this, &policy, entry] {
            script.ChoosePopup("mnFicheiro", entry);
            Press(policy, "Toolbar2", "mnRarireze");
        };
    }
    std::function<void()> History(ui::Form& policy, const std::string& entry)
    {
        return [&policy, entry] {
            auto& bar = Control<ui::Toolbar>(policy, "Toolbar1");
            if (entry.empty())
                bar.ButtonClick(bar.Buttons()("btHistorico"));
            else
                tk::ChooseButtonMenu(bar, "btHistorico", entry);
        };
    }
    // A toolbar button pressed, also one that a narrow window keeps behind its "»".
    static void Press(ui::Form& f, const std::string& toolbar, const std::string& key)
    {
        auto& bar = Control<ui::Toolbar>(f, toolbar);
        bar.ButtonClick(bar.Buttons()(key));
    }
    // A search's list in the print preview: its picture, and no number, date or amount broken over
    // two lines (the euro sign apart from its amount neither).
    void Preview(ui::Form& search, const std::string& name)
    {
        auto& list = Control<ui::ListView>(search, "ListView1");
        ASSERT_GT(list.ListItems().Count(), 0) << name << ": nothing listed to preview";
        bool seen = false;
        Soon soon;
        soon.Until(40, [&] {
            if (!report::HtmlPreviewOpen()) return false;
            seen = true;
            tk::ProcessEvents(100);
            report::GrabHtmlPreview(folder + "/" + name + ".png");
            int broken = 0;
            std::string first;
            for (const auto& lines : report::HtmlPreviewLines())
                for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                    const std::string& line = lines[i];
                    const std::string& next = lines[i + 1];
                    const bool amount = line.ends_with("€") || line.ends_with("€\u00A0");
                    const bool joined = !line.empty() && !next.empty() && line.back() != ' ' && next.front() != ' ';
                    const bool figure = joined && (std::isdigit(static_cast<unsigned char>(line.back())) ||
                                                   std::isdigit(static_cast<unsigned char>(next.front())));
                    // A word cut in two: letters on both sides of the break, with no space.
                    const auto letter = [](char c) {
                        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
                    };
                    const bool word = joined && letter(line.back()) &&
                                      (std::islower(static_cast<unsigned char>(next.front())) ||
                                       static_cast<unsigned char>(next.front()) >= 0x80);
                    if (!amount && !figure && !word) continue;
                    if (broken++ == 0) first = "\"" + line + "\" / \"" + lines[i + 1] + "\"";
                }
            if (broken)
                pageFaults.push_back(name + ": " + std::to_string(broken) + " figures or words broken over two lines, " +
                                     "the first " + first);
            report::CloseHtmlPreview();
            return true;
        });
        script.ChoosePopup("mnFicheiro", "mnVisualizar");
        tk::ClickItem(list, list.ListItems()(1), ui::vbRightButton);
        tk::ProcessEventsUntil([&] { return seen; }, 8000);
        EXPECT_TRUE(seen) << name << ": no preview";
        tk::ProcessEvents(50);
    }
    std::string Term(const std::string& where)
    {
        return Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE " + where + " ORDER BY data_inicio DESC");
    }
};

TEST_F(DemoLayout, EveryWindowFitsItsScreenAndShowsEveryCaptionWhole)
{
    watch.Check(demo.Window());
    // The note of where the demo's mail goes: the folder shows on the status line.
    demo.Window().ShowStatus(host::DemoMailNote(host::DemoMailPort));
    watch.Check(demo.Window(), "correio");
    auto& status = Control<ui::StatusBar>(demo.Window(), "StatusBar1");
    EXPECT_NE(status.Panels("estado").ShownText().find(host::DemoMailFolder()), std::string::npos)
        << status.Panels("estado").ShownText();

    // The policy window on terms that show different pages, each page and sub-page looked at.
    const std::string everyKind = Term("apolice_no = 'AT-2024-000377'");
    for (const std::string& term :
         {everyKind, Term("apolice_no = 'AU-2025-0004410'"), Term("proposta_no = 'PR-25-0120'"),
          Term("apolice_id IN (SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_main_id <> apolice_id)")}) {
        if (term == "(none)") continue;
        Visit("frmApolice", Desktop("mnAbrirApolice", term), [&](ui::Form& policy) {
            EachTab(policy, "TabStrip1", "term" + term + "_tab");
            EachTab(policy, "TabStrip2", "term" + term + "_riscos");
        });
    }

    // Its histories and commands.
    script.AnswerInputBox(everyKind);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    Visit("frmHistoricoRecibos", History(*policy, ""));
    Visit("frmHistoricoRenovacoes", History(*policy, "btmnRenovacoes"));
    Visit("frmHistoricoActas", History(*policy, "btmnActas"));
    Visit("frmHistoricoSuspensoes", History(*policy, "btmnSuspensoes"));
    Visit("frmRenovacao", PolicyMenu(*policy, "mnRenovar"));
    Visit("frmApoliceAnular", PolicyMenu(*policy, "mnAnular"));
    Visit("frmRarirezEuspensa", PolicyMenu(*policy, "mnSuspender"));
    Visit("frmAlterarTomador", PolicyMenu(*policy, "mnAlterarTomador"));
    Visit("frmAlterarSeguradora", PolicyMenu(*policy, "mnAlterarSeguradora"));
    Visit("frmApoliceDuplicar", PolicyMenu(*policy, "mnApoliceDuplicar"));
    Visit("frmComissionistas", PolicyMenu(*policy, "mnComissionistas"), [&](ui::Form& agents) {
        Visit("frmComissionistasDetalhe",
              [&] { tk::ClickButton(Control<ui::Toolbar>(agents, "Toolbar2"), "btNovo"); });
    });
    Visit("frmApoliceAvisos", [&] { Press(*policy, "Toolbar1", "btImprimir"); });
    Visit("frmImpressoes", [&] { Press(*policy, "Toolbar1", "btCartas"); });
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);

    // The bank accounts of a holder, from the policy's account button.
    Visit("frmApolice", Desktop("mnAbrirApolice", Term("apolice_no = 'AU-2025-0003050'")), [&](ui::Form& f) {
        auto& tabs = Control<ui::TabStrip>(f, "TabStrip2");
        tk::ClickTab(tabs, tabs.Tabs()("tabOutros").Index());
        Visit("frmNIBs", [&] { tk::Click(*f.FindControl("FXNIB_Abrir")); }, [&](ui::Form& accounts) {
            Visit("frmNIBs_Details",
                  [&] { tk::ClickButton(Control<ui::Toolbar>(accounts, "Toolbar3"), "adicionar"); });
        });
    });

    // Receipts in the policy window: a stored one and one of each kind returned to the insurer.
    Visit("frmApolice", Desktop("mnAbrirRecibo", Scalar("SELECT TOP 1 recibo_id FROM tbClientes_Rarireze_Recibos "
                                                        "WHERE data_devolucao IS NULL ORDER BY recibo_id")),
          [&](ui::Form& f) { watch.Check(f, "recibo"); });
    for (const char* kind : {"tipo_id < 7", "tipo_id = 7", "tipo_id > 7"}) {
        const std::string receipt = Scalar("SELECT TOP 1 recibo_id FROM tbClientes_Rarireze_Recibos WHERE "
                                           "data_devolucao IS NOT NULL AND " + std::string(kind) + " ORDER BY recibo_id");
        if (receipt == "(none)") continue;
        Visit("frmApolice", Desktop("mnAbrirRecibo", receipt),
              [&](ui::Form& f) { watch.Check(f, "devolvido" + receipt); });
    }
    Visit("frmReciboNovo", Desktop("mnNovoRecibo"));

    // The legend of the receipt pictures, from the premium list's menu.
    Visit("frmApolice", Desktop("mnAbrirApolice", everyKind), [&](ui::Form& f) {
        auto& premiums = Control<ui::ListView>(f, "ListView1");
        ASSERT_GT(premiums.ListItems().Count(), 0);
        Visit("frmLegenda", [&] {
            script.ChoosePopup("mnRecibos", "mnLegenda");
            tk::ClickItem(premiums, premiums.ListItems()(1), ui::vbRightButton);
        });
    });
    // The guide-line chooser, from the system verification of a premium receipt whose number
    // several free guide lines hold; its dates recent, so that no date warning comes first.
    demo.Execute("UPDATE tbClientes_Rarireze_Recibos SET data_emissao = GETDATE(), data_vencimento = GETDATE(), "
                 "data_resolucao = GETDATE() WHERE recibo_no = '2026000406'");
    Visit("frmApolice", Desktop("mnAbrirRecibo", Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE "
                                                        "recibo_no = '2026000406'")),
          [&](ui::Form& f) {
              // The window has shown the receipt it was opened on: the click verifies that one.
              ASSERT_EQ(Control<ui::TextBox>(f, "RcRecibo_No").Text(), "2026000406");
              bool shown = false;
              script.OnModal("frmApoliceVerificacoes", [&](ui::Form& chooser) {
                  shown = true;
                  tk::ProcessEvents(100);
                  watch.Check(chooser);
                  tk::Click(Control<ui::CommandButton>(chooser, "Command1"));
              });
              tk::Click(Control<ui::CheckBox>(f, "RcRecibo_Verified"));
              tk::ProcessEvents(50);
              EXPECT_TRUE(shown) << "the guide-line chooser did not come up";
          });

    // The insured objects of every kind.
    for (const std::string kind : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        const std::string link = Scalar("SELECT TOP 1 apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE "
                                        "tipo_bem_id = " + kind + " ORDER BY apolice_link_id");
        if (link == "(none)") continue;
        Visit("frmRisco", Desktop("mnAbrirBem", link), [&](ui::Form& f) { watch.Check(f, "tipo" + kind); });
    }
    // Each object of a fleet, shown in turn: their lists' entries differ.
    Visit("frmRisco", Desktop("mnAbrirBem", Scalar("SELECT TOP 1 l.apolice_link_id FROM tbClientes_Rarireze_Bem_Links l "
                                                   "INNER JOIN tbClientes_Rarireze a ON a.apolice_id = l.apolice_id "
                                                   "WHERE a.apolice_no = 'AU-2025-0003050' ORDER BY 1")),
          [&](ui::Form& f) {
              auto& objects = Control<ui::ListView>(f, "ListView4");
              for (int i = 1; i <= objects.ListItems().Count(); ++i) {
                  tk::ClickItem(objects, objects.ListItems()(i));
                  tk::ProcessEvents(50);
                  watch.Check(f, "frota" + std::to_string(i));
              }
          });

    Visit("frmActas", Desktop("mnAbrirActa", Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = "
                                                    "'ACT-2025-0107'")),
          [&](ui::Form& acta) {
              Visit("frmActas_Email", [&] { tk::Click(Control<ui::CommandButton>(acta, "Command3")); });
          });
    Visit("frmRisco", Desktop("mnAbrirBem", Scalar("SELECT MAX(apolice_link_id) FROM tbClientes_Rarireze_Bem_Links "
                                                   "WHERE descrit LIKE 'Habitação — Rua das Flores%'")),
          [&](ui::Form& risk) {
              Visit("frmRisco_Capitais",
                    [&] { tk::ClickButton(Control<ui::Toolbar>(risk, "FXCapitais"), "btCapitais"); });
          });

    // The searches, with their editors.
    Visit("frmPesquisar", Desktop("mnPesquisaApolices"), [&](ui::Form& search) {
        watch.Check(search, "apolices");
        Preview(search, "preview_apolices");
        for (const char* entry : {"mnCampos_Listagem", "mnParametros"})
            Visit(entry == std::string("mnParametros") ? "frmEditarParametros" : "frmEditarLista", [&] {
                script.ChoosePopup("mnO", entry);
                tk::Click(Control<ui::Control>(search, "FXOpcoes"));
            });
        Visit("frmDefinirCampos", [&] {
            script.ChoosePopup("mnO", "mnDefinir_Campos");
            tk::Click(Control<ui::Control>(search, "FXOpcoes"));
        }, [&](ui::Form& editor) {
            script.AnswerInputBox("qz7wk3mv9p", "Acesso protegido por password:");
            tk::DoubleClickWindow(editor, 8100, 3500);
            tk::ProcessEventsUntil([&] { return script.Pending() == 0; }, 3000);
            EachTab(editor, "TabStrip1");
        });
    });
    Visit("frmPesquisar", Desktop("mnPesquisaRecibos"), [&](ui::Form& f) {
        auto& list = Control<ui::ListView>(f, "ListView1");
        if (list.ListItems().Count() == 0) tk::PressKey(Control<ui::Control>(f, "Text1"), 'S', ui::vbCtrlMask);
        tk::ProcessEventsUntil([&] { return list.ListItems().Count() > 0; });
        // The commission rates read as percentages, as the policy window shows them.
        int rates = 0;
        for (int col = 1; col <= list.ColumnHeaders().Count(); ++col) {
            if (!list.ColumnHeaders()(col).Text().starts_with("% ")) continue;
            ++rates;
            for (int row = 1; row <= std::min(list.ListItems().Count(), 20); ++row) {
                ui::ListItem& item = list.ListItems()(row);
                const std::string text = col == 1 ? item.Text() : item.SubItems(col - 1);
                if (text.find_first_not_of(' ') == std::string::npos) continue;
                EXPECT_TRUE(text.ends_with(" %")) << list.ColumnHeaders()(col).Text() << ": " << text;
            }
        }
        EXPECT_GT(rates, 0);
        watch.Check(f, "recibos");
        Preview(f, "preview_recibos");
    });
    Visit("frmPesquisar", Desktop("mnPesquisar", "CCC01"), [&](ui::Form& f) { watch.Check(f, "contactos"); });
    Visit("frmPlanoPag", Desktop("mnPlanoPagamentos", Scalar("SELECT TOP 1 recibo_id FROM "
                                                             "tbClientes_Rarireze_Recibos_Pagamentos ORDER BY recibo_id")));
    // The payment window opens centred over the desktop that asked for it.
    Visit("frmDetalhes",
          Desktop("mnAbrirPagamento", Scalar("SELECT TOP 1 p_pagamento_id FROM "
                                             "tbClientes_Rarireze_Recibos_Pagamentos ORDER BY 1")),
          [&](ui::Form& f) {
              const ui::Form& desk = demo.Window();
              EXPECT_NEAR(f.Left() + f.Width() / 2, desk.Left() + desk.Width() / 2, 15);
              EXPECT_NEAR(f.Top() + f.Height() / 2, desk.Top() + desk.Height() / 2, 15);
          });
    // A payment being entered: its details and the cash account.
    Visit("frmDetalhes",
          Desktop("mnAbrirPagamento", Scalar("SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                             "WHERE ISNULL(pago, 0) < valor ORDER BY 1")),
          [&](ui::Form& f) {
              script.AnswerInputBox("10", "Indique o valor a cobrar");
              tk::Click(Control<ui::CommandButton>(f, "Command3"));
              tk::ProcessEvents(100);
              watch.Check(f, "pagar");
          });
    Visit("frmApoliceNova", Desktop("mnNovaApolice"));
    Visit("frmEmailTeste", Desktop("mnEmailTeste"));
    Visit("frmDadosBancarios", Desktop("mnDadosBancarios"));
    Visit("frmImportarRecibos", Desktop("mnImportarRecibos"));

    std::vector<std::string> faults = watch.Faults();
    faults.insert(faults.end(), pageFaults.begin(), pageFaults.end());
    for (const std::string& line : faults) std::cout << "LAYOUT " << line << "\n";
    std::cout << "LAYOUT " << faults.size() << " faults in " << watch.Windows().size() << " windows\n";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace
