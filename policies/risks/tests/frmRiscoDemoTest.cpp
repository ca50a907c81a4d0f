// The demo term that insures one object of every kind, opened as a user does, with screenshots;
// clicking through its objects, making another one the default, excluding and deleting objects.
#include "policies/risks/frmRisco.h"

#include "common/modRegistry.h"
#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>

using namespace policies;
namespace tk = ui::testkit;

namespace {

// The demo files given, run on the component's database.
void LoadDemo(policies::testing::ConnectedComponent& component, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& batch : dbschema::SplitBatches(text.str()))
            component.Execute(batch);
    }
}

TEST(RiskDemo, TheTermOfEveryKindShowsEachObject)
{
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades"});
    const long term = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                                  "'AT-2024-000377' AND data_inicio = '2025-01-01'"));
    component.GrantContract(core::CLng(component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE "
                                                        "apolice_id = " +
                                                        std::to_string(term))));
    auto w = std::make_shared<frmRisco>();
    w->Apolice_ID = term;
    w->Apolice_Main_ID = core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    w->Contacto_ID =
        core::CLng(component.Scalar("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    w->Show(ui::vbModeless);
    w->Move(0, 0, 1024 * 15, 768 * 15);
    tk::ProcessEvents(50);
    auto& items = w->ListView4.ListItems();
    ASSERT_EQ(items.Count(), 7);
    EXPECT_EQ(w->CurrentKind, 1) << "the vehicle is the default";
    EXPECT_FALSE(w->HasSaved);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/frmRisco.png"));

    // Every object shows in its kind's panel.
    for (int i = 1; i <= items.Count(); ++i) {
        tk::ClickItem(w->ListView4, items(i));
        const long kind = items(i).SmallIcon();
        EXPECT_EQ(w->CurrentKind, kind);
        EXPECT_TRUE(w->KindFrame(kind).Visible()) << kind;
        EXPECT_EQ(w->FXExcluido.Value() != 0, items(i).Text().find("Excluído") != std::string::npos) << kind;
        EXPECT_FALSE(w->Changed());
    }
    // Another object becomes the default.
    ui::ListItem* person = nullptr;
    for (int i = 1; i <= items.Count(); ++i)
        if (items(i).SmallIcon() == 4) person = &items(i);
    ASSERT_TRUE(person);
    const std::string key = person->Key();
    tk::ClickItem(w->ListView4, *person);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja definir Joaquim Manuel Pereira");
    w->mnDefinido_Click();
    EXPECT_EQ(w->ListView4.SelectedItem()->Key(), key);
    EXPECT_EQ(w->ListView4.SelectedItem()->Text(), "Joaquim Manuel Pereira [Predefinido]");
    EXPECT_TRUE(w->HasSaved);
    EXPECT_TRUE(capture.Reports().empty());
    tk::CloseWindow(*w);

    // The Clio insured in both terms of its contract: a new model and plate show in both.
    const long later = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                                   "'AU-2024-0001873' AND data_inicio = '2025-03-01'"));
    component.GrantContract(core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(later))));
    auto car = std::make_shared<frmRisco>();
    car->Apolice_ID = later;
    car->Apolice_Main_ID = core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(later)));
    car->Show(ui::vbModeless);
    tk::ProcessEvents(20);
    for (const auto& [box, text] : {std::pair{"FX1Modelo", "Clio 1.0 TCe"}, std::pair{"FX1Matricula", "77-XY-01"}}) {
        auto& c = dynamic_cast<ui::TextBox&>(*car->PanelControl(box));
        tk::FocusTo(c);
        c.SetSelStart(0);
        c.SetSelLength(static_cast<long>(c.Text().size()));
        tk::PressKey(c, ui::vbKeyDelete);
        tk::Type(c, text);
    }
    tk::ClickButton(car->Toolbar1, "btGravar");
    EXPECT_EQ(car->ListView4.SelectedItem()->Text(), "Clio 1.0 TCe (77-XY-01) [Predefinido]");
    EXPECT_EQ(core::CStr(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze t "
                                          "WHERE l.apolice_id = t.apolice_id AND t.apolice_no = 'AU-2024-0001873' AND "
                                          "l.descrit = 'Clio 1.0 TCe (77-XY-01)'")),
              "2");
    tk::CloseWindow(*car);
    EXPECT_TRUE(capture.Reports().empty());
}

// A user excludes an object and saves, then deletes an object linked once and one linked in three
// terms from this term only; a screenshot of the excluded boat.
TEST(RiskDemo, ExcludingAndDeletingObjects)
{
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades",
                         "0342_bens_anuidades_capitais"});
    const auto scalar = [&](const std::string& sql) { return core::CStr(component.Scalar(sql)); };
    const auto termOf = [&](const char* year) {
        return core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                           "'AT-2024-000377' AND data_inicio = '" +
                                           std::string(year) + "-01-01'"));
    };
    const long term = termOf("2025");
    const long main = core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    component.GrantContract(main);
    const auto open = [&](long id) {
        auto w = std::make_shared<frmRisco>();
        w->Apolice_ID = id;
        w->Apolice_Main_ID = main;
        w->Contacto_ID = 3;
        w->Show(ui::vbModeless);
        w->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        return w;
    };
    const auto row = [](frmRisco& w, const std::string& start) -> ui::ListItem& {
        auto& items = w.ListView4.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).Text().rfind(start, 0) == 0) return items(i);
        ADD_FAILURE() << start;
        return items(1);
    };
    auto w = open(term);
    tk::ClickItem(w->ListView4, row(*w, "Quicksilver"));
    EXPECT_EQ(w->FXExcluido_Data.Text(), "30-06-2025");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/frmRisco_excluded.png"));

    // The person is excluded from today and saved: grey, out of the total.
    const std::string before = w->FXTotal.Text();
    tk::ClickItem(w->ListView4, row(*w, "Joaquim"));
    tk::Click(w->FXExcluido);
    EXPECT_EQ(w->FXExcluido_Data.Text(), core::Format(core::Variant(core::Now()), "dd-mm-yyyy"));
    tk::ClickButton(w->Toolbar1, "btGravar");
    EXPECT_EQ(row(*w, "Joaquim").Text(), "Joaquim Manuel Pereira => Excluído.");
    EXPECT_EQ(row(*w, "Joaquim").ForeColor(), ui::vbGrayText);
    EXPECT_NE(w->FXTotal.Text(), before);
    EXPECT_EQ(w->FXContar.Text(), "7");

    // The motorcycle, linked once, goes with its object.
    tk::ClickItem(w->ListView4, row(*w, "Moto"));
    prompts.AnswerMsgBox(ui::vbYes, "Deseja eliminar o risco selecionado?");
    tk::ClickButton(w->Toolbar1, "btEliminarBem");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Moto WHERE matricula = '88-ZP-05'"), "0");
    // The crane of three terms leaves this term only.
    tk::ClickItem(w->ListView4, row(*w, "Equipamento: Grua"));
    prompts.AnswerMsgBox(ui::vbYes, "Deseja eliminar o risco selecionado?");
    prompts.AnswerMsgBox(ui::vbNo, "Este risco existe em 3 anuidades diferentes.");
    tk::ClickButton(w->Toolbar1, "btEliminarBem");
    EXPECT_EQ(w->ListView4.ListItems().Count(), 5);
    EXPECT_EQ(w->ListView4.SelectedItem()->Text(), "Ford Transit Custom (31-TR-77) [Predefinido]");
    tk::CloseWindow(*w);

    auto earlier = open(termOf("2024"));
    EXPECT_EQ(row(*earlier, "Equipamento: Grua").Tag(), scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Outro WHERE nome = 'Grua torre Liebherr 71 K'"));
    tk::CloseWindow(*earlier);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// The demo's workers' compensation object: its four sheets, a sheet registered for May by choosing
// a file, its payroll amount, and the capitals that follow; reopened, May is there and opens.
TEST(RiskDemo, RegisteringAPayrollSheet)
{
    winreg::TempHome home;
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades",
                         "0342_bens_anuidades_capitais", "0343_folhas_ferias"});
    // The archive as the demo set-up leaves it.
    const std::string archive = home.Path() + "/Arquivo";
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
    std::filesystem::create_directories(archive + "/3");
    component.Execute("UPDATE tbArquivo_Documental SET path = '" + archive + "/3' WHERE path IS NULL AND filename IS NOT NULL");
    const std::string opened = home.Path() + "/opened.txt";
    const std::string opener = home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

    const long term = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                                  "'AT-2024-000377' AND data_inicio = '2025-01-01'"));
    const long main = core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    component.GrantContract(main);
    const auto open = [&] {
        auto w = std::make_shared<frmRisco>();
        w->Apolice_ID = term;
        w->Apolice_Main_ID = main;
        w->Contacto_ID = 3;
        w->Show(ui::vbModeless);
        w->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        auto& items = w->ListView4.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).SmallIcon() == 7) tk::ClickItem(w->ListView4, items(i));
        return w;
    };
    auto w = open();
    ASSERT_EQ(w->CurrentKind, 7);
    auto& months = w->ListView1.ListItems();
    ASSERT_EQ(months.Count(), 12);
    long sheets = 0;
    for (int i = 1; i <= months.Count(); ++i)
        sheets += months(i).Checked() ? 1 : 0;
    EXPECT_EQ(sheets, 4) << "January to April; May's placeholder and December 2024 are not shown";
    const auto efetivo = [&] { return dynamic_cast<ui::TextBox&>(*w->PanelControl("FX7capital_efetivo")).Text(); };
    EXPECT_EQ(efetivo(), "€ 82.336,00");
    EXPECT_EQ(w->FXAcerto.Text(), "€ 2.336,00") << "82 336 − 240 000 × 4 ÷ 12";
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/frmRisco_payroll.png"));

    // May: a scanned file chosen, then its amount.
    const std::string scan = home.Path() + "/maio.pdf";
    std::ofstream(scan) << "folha de maio";
    prompts.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
    prompts.AnswerOpenFile(scan);
    prompts.AnswerInputBox("20500", "Digite a Massa Salarial para Maio de 2025:");
    months(5).SetSelected(true);
    tk::FocusTo(w->ListView1);
    tk::PressKey(w->ListView1, ui::vbKeySpace);
    tk::ProcessEvents(10);
    EXPECT_TRUE(months(5).Checked());
    EXPECT_EQ(efetivo(), "€ 102.836,00");
    EXPECT_EQ(w->FXAcerto.Text(), "€ 2.836,00") << "102 836 − 240 000 × 5 ÷ 12";
    tk::CloseWindow(*w);

    w = open();
    ASSERT_TRUE(w->ListView1.ListItems()(5).Checked());
    EXPECT_EQ(w->ListView1.ListItems()(5).SubItems(2), "maio.pdf");
    w->ListView1.ListItems()(5).SetSelected(true);
    tk::DoubleClick(w->ListView1);
    for (int i = 0; i < 300 && !std::filesystem::exists(opened); ++i)
        tk::ProcessEvents(10);
    tk::ProcessEvents(50);
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, archive + "/3/maio.pdf");
    tk::CloseWindow(*w);
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Every kind of the demo term shown with its lookups, then the Corolla whose type has no subtypes;
// screenshots of the vehicle and of the workers' compensation object.
TEST(RiskDemo, EachKindWithItsLookups)
{
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades",
                         "0342_bens_anuidades_capitais", "0343_folhas_ferias", "0344_riscos_listas"});
    const auto open = [&](const std::string& where) {
        const long term =
            core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE " + where));
        const long main = core::CLng(
            component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
        component.GrantContract(main);
        auto w = std::make_shared<frmRisco>();
        w->Apolice_ID = term;
        w->Apolice_Main_ID = main;
        w->Contacto_ID =
            core::CLng(component.Scalar("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
        w->Show(ui::vbModeless);
        w->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        return w;
    };
    const auto combo = [](frmRisco& w, const char* name) {
        return dynamic_cast<ui::ComboBox&>(*w.PanelControl(name)).Text();
    };
    auto w = open("apolice_no = 'AT-2024-000377' AND data_inicio = '2025-01-01'");
    auto& items = w->ListView4.ListItems();
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    for (int i = 1; i <= items.Count(); ++i) {
        tk::ClickItem(w->ListView4, items(i));
        const long kind = items(i).SmallIcon();
        EXPECT_TRUE(w->KindFrame(kind).Visible()) << kind;
        EXPECT_FALSE(w->Changed()) << kind;
        if (kind == 1) {
            EXPECT_EQ(combo(*w, "FX1Marca_id"), "Ford");
            EXPECT_EQ(combo(*w, "FX1Tipo_id"), "Ligeiro de mercadorias");
            EXPECT_EQ(combo(*w, "FX1Subtipo_id"), "Furgão");
            EXPECT_EQ(combo(*w, "FX1Combustivel_id"), "Gasóleo");
            EXPECT_EQ(combo(*w, "FX1Mes_id"), "Março");
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_veiculo.png"));
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_automovel.png"));
        } else if (kind == 2) {
            EXPECT_EQ(combo(*w, "FX2utilizacao_id"), "Recreio");
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_barco.png"));
        } else if (kind == 3) {
            EXPECT_EQ(combo(*w, "FX3Tipo_id"), "Armazém");
            EXPECT_EQ(w->FXObs.Text(), "Vistoria de segurança contra incêndios feita em Março de 2025.");
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_imovel.png"));
        } else if (kind == 4) {
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_pessoa.png"));
        } else if (kind == 6) {
            EXPECT_EQ(combo(*w, "FX6Marca_id"), "Honda");
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_moto.png"));
        } else if (kind == 7) {
            EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_atvar.png"));
        }
    }
    tk::CloseWindow(*w);

    // The Corolla: its type has no subtypes, so none are offered.
    auto fleet = open("apolice_no = 'AU-2025-0003050'");
    auto& cars = fleet->ListView4.ListItems();
    for (int i = 1; i <= cars.Count(); ++i)
        if (cars(i).Text().rfind("Toyota Corolla", 0) == 0) tk::ClickItem(fleet->ListView4, cars(i));
    EXPECT_EQ(combo(*fleet, "FX1Tipo_id"), "Veículo especial");
    EXPECT_EQ(dynamic_cast<ui::ComboBox&>(*fleet->PanelControl("FX1Subtipo_id")).ListCount(), 0);
    tk::CloseWindow(*fleet);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST(RiskDemo, TheVanScansAndTheOtherObject)
{
    winreg::TempHome home;
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades",
                         "0342_bens_anuidades_capitais", "0343_folhas_ferias", "0344_riscos_listas",
                         "0345_riscos_digitalizacoes"});
    // The archive as the demo set-up leaves it.
    const std::string archive = home.Path() + "/Arquivo";
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
    std::filesystem::create_directories(archive + "/3");
    std::ofstream(archive + "/3/Registo Automovel 31-TR-77.svg") << "<svg/>";
    component.Execute("UPDATE tbArquivo_Documental SET path = '" + archive + "/3' WHERE path IS NULL AND filename IS NOT NULL");
    const std::string opened = home.Path() + "/opened.txt";
    const std::string opener = home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

    const long term = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                                  "'AT-2024-000377' AND data_inicio = '2025-01-01'"));
    const long main = core::CLng(
        component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
    component.GrantContract(main);
    auto w = std::make_shared<frmRisco>();
    w->Apolice_ID = term;
    w->Apolice_Main_ID = main;
    w->Contacto_ID = 3;
    w->Show(ui::vbModeless);
    w->Move(0, 0, 1024 * 15, 768 * 15);
    tk::ProcessEvents(50);
    auto& items = w->ListView4.ListItems();
    const auto choose = [&](long kind) {
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).SmallIcon() == kind) tk::ClickItem(w->ListView4, items(i));
    };
    choose(1);
    ASSERT_EQ(w->CurrentKind, 1);
    auto& dua = dynamic_cast<ui::Toolbar&>(*w->PanelControl("FX1doc_dua_id"));
    auto& insp = dynamic_cast<ui::Toolbar&>(*w->PanelControl("FX1doc_insp_id"));
    EXPECT_EQ(dua.Buttons()(1).Image(), 2);
    EXPECT_EQ(insp.Buttons()(1).Image(), 1);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_documentos.png"));

    // The registration opens; an inspection scan is attached.
    tk::ClickButton(dua, "btDocumento");
    std::string seen;
    tk::ProcessEventsUntil([&] {
        std::ifstream in(opened);
        std::getline(in, seen);
        return !seen.empty();
    });
    EXPECT_EQ(seen, archive + "/3/Registo Automovel 31-TR-77.svg");
    const std::string scan = home.Path() + "/inspecao.pdf";
    std::ofstream(scan) << "inspecao";
    prompts.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
    prompts.AnswerOpenFile(scan);
    tk::ClickButton(insp, "btDocumento");
    EXPECT_EQ(insp.Buttons()(1).Image(), 2);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + insp.Tag())),
              "inspecao.pdf");
    EXPECT_TRUE(std::filesystem::exists(archive + "/3/inspecao.pdf"));

    choose(5);
    ASSERT_EQ(w->CurrentKind, 5);
    auto& capital = dynamic_cast<ui::TextBox&>(*w->PanelControl("FX5Valor_Seguro"));
    tk::FocusTo(capital);
    tk::FocusTo(*w->PanelControl("FX5Nome"));
    EXPECT_EQ(capital.Text(), "€ 95.000,00");
    EXPECT_FALSE(w->Changed());
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_outro.png"));
    tk::CloseWindow(*w);
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST(RiskDemo, NewObjectsOfEveryKindAndTheBranchsOwn)
{
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    LoadDemo(component, {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas", "0020_janela_apolice",
                         "0090_listas_recibos", "0100_cinco_anuidades", "0340_bens_seguros", "0341_bem_duas_anuidades",
                         "0342_bens_anuidades_capitais", "0343_folhas_ferias", "0344_riscos_listas", "0346_riscos_ramos"});
    const auto open = [&](const std::string& where) {
        const long term = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE " + where));
        const long main = core::CLng(
            component.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
        component.GrantContract(main);
        auto w = std::make_shared<frmRisco>();
        w->Apolice_ID = term;
        w->Apolice_Main_ID = main;
        w->Contacto_ID =
            core::CLng(component.Scalar("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)));
        w->Show(ui::vbModeless);
        w->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        return w;
    };
    // The motor policy's new-risk button creates a vehicle.
    auto motor = open("apolice_no = 'AU-2024-0001873' AND data_inicio = '2025-03-01'");
    const int before = motor->ListView4.ListItems().Count();
    tk::ClickButton(motor->Toolbar1, "btNovoBem");
    EXPECT_EQ(motor->ListView4.ListItems().Count(), before + 1);
    EXPECT_EQ(motor->CurrentKind, 1);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveDropdownScreenshot(*motor, motor->Toolbar1, "btNovoBem",
                                           std::string(LUMENO_ARTIFACTS_DIR) + "/risco_toolbar.png"));
    tk::CloseWindow(*motor);

    // Every kind from the list's popup and from the dropdown, each shown in its empty panel.
    auto w = open("apolice_no = 'AT-2024-000377' AND data_inicio = '2025-01-01'");
    const struct
    {
        long kind;
        const char* item;
        const char* entry;
    } kinds[] = {{1, "mnInserirAutomovel", "btInserirAutomovel"}, {6, "mnInserirMoto", "btInserirMoto"},
                 {2, "mnInserirBarco", "btInserirBarco"},         {3, "mnInserirImovel", "btInserirImovel"},
                 {4, "mnInserirPessoa", "btInserirPessoa"},       {5, "mnInserirOutro", "btInserirOutro"},
                 {7, "mnInserirATVar", "btInserirATVar"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.item);
        const int count = w->ListView4.ListItems().Count();
        prompts.ChoosePopup("mnBem", k.item);
        tk::ClickItem(w->ListView4, w->ListView4.ListItems()(1), ui::vbRightButton);
        tk::ProcessEvents(10);
        EXPECT_EQ(w->ListView4.ListItems().Count(), count + 1);
        EXPECT_EQ(w->CurrentKind, k.kind);
        EXPECT_TRUE(w->KindFrame(k.kind).Visible());
        tk::ChooseButtonMenu(w->Toolbar1, "btNovoBem", k.entry);
        EXPECT_EQ(w->ListView4.ListItems().Count(), count + 2);
        EXPECT_EQ(w->CurrentKind, k.kind);
        EXPECT_FALSE(w->Changed());
    }
    tk::CloseWindow(*w);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
