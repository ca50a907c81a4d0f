#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
namespace tk = ui::testkit;
using core::Variant;
using policies::frmApolice;

namespace {

std::string refused;

// The prompt script that also takes a picture of the first popup raised while a path is set.
class PictureOfThePopup : public tk::PromptScript
{
public:
    std::string path;
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* def) override
    {
        if (!path.empty()) tk::SavePopupScreenshot(owner, menu, 8400, 5200, path);
        path.clear();
        return PromptScript::PopupMenu(owner, menu, flags, x, y, def);
    }
};

struct FreshHome
{
    winreg::TempHome home;
};

class ScanButtons : public FreshHome, public policies::testing::PolicyWindowFixture<PictureOfThePopup>
{
protected:
    std::string archive = home.Path() + "/Arquivo";
    std::unique_ptr<dbschema::BackendWrap> refusing;
    long term = 0, premium = 0, premium2 = 0, refund = 0, claim = 0, fresh = 0;

    void SetUp() override
    {
        refused.clear();
        fs::create_directories(archive);
        fs::create_directories(home.Path() + "/in");
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << home.Path() << "/opened.txt'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        Contacts({{1, "Ana Silva"}, {101, "Seguros Lusos"}}, {101});
    }
    void TearDown() override
    {
        PolicyWindowFixture::TearDown();
        ::unsetenv("LUMENO_SHELL_OPEN");
    }
    static std::string S(long v) { return std::to_string(v); }
    std::string Scalar(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        return v.IsNull() ? "NULL" : v.IsEmpty() ? "" : core::CStr(v);
    }
    long Receipt(const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, data_inicio, "
                                "sinistro_id) VALUES (" + S(term) + ", " + values + ")");
    }
    // A term with a premium receipt, a refund and a claim receipt, shown.
    void Open(const std::string& rights = "1111")
    {
        term = Term(", apolice_no, proposta_no", ", 'AU-2025-77', 'PR-9'", 0, false);
        component.GrantContract(term, rights);
        premium = Receipt("'2024/0031', 1, '2024-01-01', null");
        premium2 = Receipt("'2024/0032', 1, '2024-02-01', null");
        refund = Receipt("'E-12345', 3, '2024-02-01', null");
        claim = Receipt("'S-7', 9, '2024-02-01', 3");
        Show(term);
    }
    std::string Source(const std::string& name)
    {
        const std::string path = home.Path() + "/in/" + name;
        std::ofstream(path) << "scan";
        return path;
    }
    // The receipt shown in its pane, clicked in its list on its tab.
    void ShowReceipt(const char* tab, ui::ListView& list, long id)
    {
        window->TabStrip2.Tabs()(tab).SetSelected(true);
        tk::ProcessEvents(10);
        tk::ClickItem(list, list.ListItems()("#" + S(id)));
        tk::ProcessEvents(10);
    }
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
            });
        policies::Data.SqlServer().Close();
        policies::Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(ScanButtons, TheSevenButtonsAsOneTable)
{
    Open();
    struct Case
    {
        ui::Toolbar& bar;
        const char* tab; // the receipt's tab, or none
        ui::ListView* list;
        long* receipt;
        std::string name, filter, descrit, column, tip;
    };
    frmApolice& w = *window;
    const std::vector<Case> cases = {
        {w.Toolbar10, nullptr, nullptr, nullptr, "Proposta", "Todos os Ficheiros|*.*", "Proposta", "pro_doc_id",
         "Digitalização da Proposta"},
        {w.Toolbar11, nullptr, nullptr, nullptr, "Condições Particulares", "Ficheiros que contém *5-77*|*5-77*.*|*.*|*.*",
         "Condições Particulares nº AU-2025-77", "cond_doc_id", "Digitalização das Condições Particulares"},
        {w.Toolbar12, nullptr, nullptr, nullptr, "Condições Gerais", "Todos os Ficheiros|*.*", "Condições Gerais",
         "gerais_doc_id", "Digitalização das Condições Gerais"},
        {w.Toolbar13, nullptr, nullptr, nullptr, "Declaração de Seguro", "Todos os Ficheiros|*.*", "Declaração de Seguro",
         "declara_doc_id", "Digitalização da Declaração de Seguro"},
        {w.Toolbar7, "tabPremios", &w.ListView1, &premium, "Recibo de Prémio",
         "Ficheiros que contém *0031*|*0031*.*|*.*|*.*", "Recibo de Prémio nº 2024/0031", "doc_id",
         "Digitalização do Recibo"},
        {w.Toolbar8, "tabSinistros", &w.ListView5, &claim, "Recibo de Indemnização", "Ficheiros que contém *S-7|*S-7*.*|*.*|*.*",
         "Recibo de Indemnização nº S-7", "doc_id", ""},
        {w.Toolbar9, "tabEstornos", &w.ListView3, &refund, "Recibo de Estorno",
         "Ficheiros que contém *2345*|*2345*.*|*.*|*.*", "Recibo de Estorno nº E-12345", "doc_id", ""},
    };
    EXPECT_EQ(w.Toolbar9.ToolTipText(), "Digitalização de Recibo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bar.Buttons()(1).ToolTipText(), c.tip);
        if (c.list) ShowReceipt(c.tab, *c.list, *c.receipt);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
        prompts.AnswerOpenFile(Source("scan.pdf"));
        tk::ClickButton(c.bar, "btDocumento");
        tk::ProcessEvents(10);
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.FileDialogs().empty());
        EXPECT_EQ(prompts.FileDialogs().back().title, "Importar Digitalização de " + c.name);
        EXPECT_EQ(prompts.FileDialogs().back().filter, c.filter);
        const std::string id = c.bar.Tag();
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(c.bar.Buttons()(1).Image(), 2);
        EXPECT_EQ(Scalar("SELECT descrit FROM tbArquivo_Documental WHERE doc_id = " + id), c.descrit);
        EXPECT_EQ(Scalar("SELECT related_id FROM tbArquivo_Documental WHERE doc_id = " + id), S(term));
        if (c.list) {
            EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(*c.receipt)), id);
            EXPECT_EQ(c.list->SelectedItem()->SubItems(37), id) << "the list row knows its scan";
        } else {
            EXPECT_EQ(Scalar("SELECT " + c.column + " FROM tbClientes_Rarireze WHERE apolice_id = " + S(term)), id);
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ScanButtons, LeftClickGuardsAsOneTable)
{
    Open();
    frmApolice& w = *window;
    // No policy: nothing.
    w.Apolice_ID = 0;
    tk::ClickButton(w.Toolbar11, "btDocumento");
    EXPECT_TRUE(prompts.Shown().empty());
    // The holder and contract are read from the term when missing.
    w.Apolice_ID = term;
    w.Contacto_ID = 0;
    w.Apolice_Main_ID = 0;
    prompts.AnswerMsgBox(ui::vbNo, "Pretende importar");
    tk::ClickButton(w.Toolbar11, "btDocumento");
    EXPECT_EQ(w.Contacto_ID, 1);
    EXPECT_EQ(w.Apolice_Main_ID, term);
    EXPECT_EQ(prompts.Pending(), 0u);
    // A term that is gone: nothing.
    const long shown = prompts.Shown().size();
    w.Contacto_ID = 0;
    w.Apolice_ID = term + 1000;
    tk::ClickButton(w.Toolbar11, "btDocumento");
    EXPECT_EQ(long(prompts.Shown().size()), shown);
    w.Apolice_ID = term;
    w.Contacto_ID = 1;
    // An unsaved receipt selected: the message, nothing imported; for every pane.
    for (auto [bar, list, tab] : {std::tuple{&w.Toolbar7, &w.ListView1, "tabPremios"},
                                  std::tuple{&w.Toolbar8, &w.ListView5, "tabSinistros"},
                                  std::tuple{&w.Toolbar9, &w.ListView3, "tabEstornos"}}) {
        SCOPED_TRACE(bar->Name());
        w.TabStrip2.Tabs()(tab).SetSelected(true);
        ui::ListItem& row = list->ListItems().Add(-1, "", "novo");
        list->SetSelectedItem(&row);
        prompts.AnswerMsgBox(ui::vbOK, "Grave primeiro o recibo antes de guardar uma digitalização.");
        tk::ClickButton(*bar, "btDocumento");
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
        list->ListItems().Remove(row.Index());
    }
    // An empty premium list: nothing.
    w.ListView1.ListItems().Clear();
    const long before = prompts.Shown().size();
    tk::ClickButton(w.Toolbar7, "btDocumento");
    EXPECT_EQ(long(prompts.Shown().size()), before);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ScanButtons, RightClickReplacesThePanesOwnReceiptFromThePopup)
{
    Open();
    frmApolice& w = *window;
    // Left button: nothing.
    prompts.AnswerMsgBox(ui::vbNo, "Pretende importar");
    tk::ClickButton(w.Toolbar11, "btDocumento", ui::vbLeftButton);
    EXPECT_EQ(prompts.PopupEntries().size(), 0u);
    // Dismissed: nothing changes.
    prompts.ChoosePopup("mnImportarSubstituir", "");
    tk::ClickButton(w.Toolbar11, "btDocumento", ui::vbRightButton);
    tk::ProcessEvents(10);
    ASSERT_EQ(prompts.PopupEntries().size(), 1u);
    EXPECT_EQ(prompts.PopupEntries().back(), std::vector<std::string>{"Substituir Condições Particulares"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
    // Chosen: the file replaces, and the button that was clicked shows it.
    prompts.ChoosePopup("mnImportarSubstituir", "mnImportarSubstituirItem");
    prompts.AnswerOpenFile(Source("cond.pdf"));
    tk::ClickButton(w.Toolbar11, "btDocumento", ui::vbRightButton);
    tk::ProcessEvents(10);
    EXPECT_EQ(prompts.Pending(), 0u);
    const std::string cond = w.Toolbar11.Tag();
    ASSERT_FALSE(cond.empty());
    EXPECT_EQ(w.Toolbar11.Buttons()(1).Image(), 2);
    EXPECT_EQ(Scalar("SELECT cond_doc_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(term)), cond);

    // A refund shown after a premium: the premium button's popup still replaces the premium's scan.
    ShowReceipt("tabPremios", w.ListView1, premium);
    ShowReceipt("tabEstornos", w.ListView3, refund);
    EXPECT_EQ(w.CurrentRecibo_ID, refund);
    prompts.ChoosePopup("mnImportarSubstituir", "mnImportarSubstituirItem");
    prompts.AnswerOpenFile(Source("recibo.pdf"));
    w.TabStrip2.Tabs()("tabPremios").SetSelected(true);
    tk::ProcessEvents(10);
    tk::ClickButton(w.Toolbar7, "btDocumento", ui::vbRightButton);
    tk::ProcessEvents(10);
    EXPECT_EQ(prompts.Pending(), 0u);
    // The premium pane shows a premium receipt again (the tab's own choice), and that one is replaced.
    const std::string shown = w.rcSerie.Tag();
    EXPECT_TRUE(shown == S(premium) || shown == S(premium2)) << shown;
    EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + shown), w.Toolbar7.Tag());
    EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(refund)), "NULL");

    // The claim button's popup names its document whole; a pane with an unsaved receipt gets the message.
    ShowReceipt("tabSinistros", w.ListView5, claim);
    prompts.ChoosePopup("mnImportarSubstituir", "");
    tk::ClickButton(w.Toolbar8, "btDocumento", ui::vbRightButton);
    EXPECT_EQ(prompts.PopupEntries().back(),
              std::vector<std::string>{"Substituir Recibo de Indemnização / Franquia"});
    w.SnSerie.SetTag("0");
    const size_t popups = prompts.PopupEntries().size();
    prompts.AnswerMsgBox(ui::vbOK, "Grave primeiro o recibo antes de guardar uma digitalização.");
    tk::ClickButton(w.Toolbar8, "btDocumento", ui::vbRightButton);
    EXPECT_EQ(prompts.PopupEntries().size(), popups);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ScanButtons, WithoutTheRightOrAConnectionNoPopup)
{
    Open("1000");
    tk::ClickButton(window->Toolbar11, "btDocumento", ui::vbRightButton);
    tk::ProcessEvents(10);
    EXPECT_TRUE(prompts.Shown().empty()) << "no popup and no message";
}

TEST_F(ScanButtons, AFailingLookUpIsReportedWithTheWindowsText)
{
    Open();
    UseRefusingBackend();
    window->Contacto_ID = 0;
    refused = "SELECT contacto_id, apolice_main_id FROM tbClientes_Rarireze";
    tk::ClickButton(window->Toolbar12, "btDocumento");
    refused.clear();
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].application, "Ombrix Software");
    EXPECT_EQ(reports[0].project, "Rarireze_Lumn");
    EXPECT_EQ(reports[0].object, "frmApolice");
    EXPECT_EQ(reports[0].procedure, "Toolbar12_ButtonClick");
    EXPECT_NE(reports[0].text.find("| Apolice_no = AU-2025-77 | Recibo_no (premio) = "), std::string::npos)
        << reports[0].text;
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(ScanButtons, TheClaimPopupAtFullSize)
{
    Open();
    window->Move(0, 0, 1024 * 15, 768 * 15);
    ShowReceipt("tabSinistros", window->ListView5, claim);
    prompts.path = std::string(LUMENO_ARTIFACTS_DIR) + "/scan-popup.png";
    prompts.ChoosePopup("mnImportarSubstituir", "");
    tk::ClickButton(window->Toolbar8, "btDocumento", ui::vbRightButton);
    EXPECT_TRUE(prompts.path.empty());
    EXPECT_TRUE(fs::exists(std::string(LUMENO_ARTIFACTS_DIR) + "/scan-popup.png"));
}

// The window's own replace commands, which no menu pops up: called as members.
TEST_F(ScanButtons, TheReplaceCommandsFiltersAsOneTable)
{
    Open();
    frmApolice& w = *window;
    const struct
    {
        std::function<void()> run;
        ui::TextBox* box;
        std::string number, title, filter;
    } cases[] = {
        {[&] { w.DocRarirezEubstituir(); }, &w.FXapolice_no, "AP-2024-5678",
         "Importar Digitalização de Condições Particulares", "Apólice Nº ***5678|*5678*.*|*.*|*.*"},
        {[&] { w.DocRarirezEubstituir(); }, &w.FXapolice_no, "123", "Importar Digitalização de Condições Particulares",
         "Apólice Nº ***123|*123*.*|*.*|*.*"},
        {[&] { w.DocRarirezEubstituir(); }, &w.FXapolice_no, "  ", "Importar Digitalização de Condições Particulares",
         "Todos os Ficheiros|*.*"},
        {[&] { w.mnImportarPropostaSubstituir(); }, &w.FXProposta_No, "PR-2024-5678", "Importar Digitalização de Proposta",
         "Todos os Ficheiros|*.*"},
        {[&] { w.mnImportarReciboSubstituir(); }, &w.RcRecibo_No, "12", "Importar Digitalização de Recibo",
         "Recibo Nº ***12|*12*.*|*.*|*.*"},
        {[&] { w.mnImportarEstornoSubstituir(); }, &w.EsRecibo_No, "E-1234", "Importar Digitalização de Recibo",
         "Recibo Nº ***1234|*1234*.*|*.*|*.*"},
        {[&] { w.mnImportarSinistroSubstituir(); }, &w.SnRecibo_No, "1234 ", "Importar Digitalização de Recibo",
         "Recibo Nº ***234 |*234 *.*|*.*|*.*"},
    };
    ShowReceipt("tabPremios", w.ListView1, premium);
    ShowReceipt("tabEstornos", w.ListView3, refund);
    ShowReceipt("tabSinistros", w.ListView5, claim);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        c.box->SetText(c.number);
        prompts.AnswerOpenFile("");
        c.run();
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.FileDialogs().empty());
        EXPECT_EQ(prompts.FileDialogs().back().title, c.title);
        EXPECT_EQ(prompts.FileDialogs().back().filter, c.filter);
        EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ScanButtons, ReplacingTheConditionsReachesEveryTermAndKeepsTheOldDocuments)
{
    Open();
    frmApolice& w = *window;
    const long second = Term(", apolice_no", ", 'AU-2025-77'", term), third = Term(", apolice_no", ", 'AU-2025-77'", term);
    fs::create_directories(archive + "/1");
    for (const char* taken : {"scan.pdf", "Scan_1.PDF"}) std::ofstream(archive + "/1/" + taken) << "old";
    long old = 0;
    for (long t : {term, second, third}) {
        old = component.Insert("INSERT INTO tbArquivo_Documental (contacto_id, filename, path) VALUES (1, 'v" + S(t) +
                               ".pdf', '" + archive + "/1/')");
        component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + S(old) + " WHERE apolice_id = " + S(t));
    }
    w.FXapolice_no.SetText("AP-2024-5678");
    w.Username = "";
    prompts.AnswerOpenFile(Source("scan.pdf"));
    w.DocRarirezEubstituir();
    EXPECT_EQ(prompts.Pending(), 0u);
    const std::string id = Scalar("SELECT MAX(doc_id) FROM tbArquivo_Documental");
    ASSERT_NE(id, S(old));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE cond_doc_id = " + id), "3");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "4");
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + id), "scan_2.pdf");
    EXPECT_EQ(Scalar("SELECT descrit FROM tbArquivo_Documental WHERE doc_id = " + id),
              "Apólice nº AP-2024-5678 (Condições Particulares)");
    EXPECT_EQ(Scalar("SELECT created_by FROM tbArquivo_Documental WHERE doc_id = " + id), "NULL");
    EXPECT_EQ(Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + id), archive + "/1/");
    EXPECT_FALSE(fs::exists(home.Path() + "/in/scan.pdf"));
    EXPECT_TRUE(fs::exists(archive + "/1/scan.pdf"));
    // The proposal, by a named user, into a name without extension.
    w.Username = "ana";
    w.FXProposta_No.SetText("PR-9");
    std::ofstream(archive + "/1/LEIAME") << "old";
    prompts.AnswerOpenFile(Source("LEIAME"));
    w.mnImportarPropostaSubstituir();
    const std::string proposal = Scalar("SELECT MAX(doc_id) FROM tbArquivo_Documental");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE pro_doc_id = " + proposal), "3");
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + proposal), "LEIAME_1");
    EXPECT_EQ(Scalar("SELECT descrit FROM tbArquivo_Documental WHERE doc_id = " + proposal), "Proposta nº PR-9");
    EXPECT_EQ(Scalar("SELECT created_by FROM tbArquivo_Documental WHERE doc_id = " + proposal), "ana");
    EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ScanButtons, TheReceiptReplaceCommandsAsOneTable)
{
    Open();
    frmApolice& w = *window;
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET doc_id = 999 WHERE recibo_id = " + S(premium2));
    const struct
    {
        std::function<void()> run;
        const char* tab;
        ui::ListView& list;
        long receipt;
        ui::TextBox& box;
        std::string descrit;
    } cases[] = {
        {[&] { w.mnImportarEstornoSubstituir(); }, "tabEstornos", w.ListView3, refund, w.EsRecibo_No,
         "Recibo nº E-12345 (Estorno)"},
        {[&] { w.mnImportarSinistroSubstituir(); }, "tabSinistros", w.ListView5, claim, w.SnRecibo_No,
         "Recibo nº S-7 (Sinistro)"},
        // Last: the number as edited on screen, not saved.
        {[&] { w.mnImportarReciboSubstituir(); }, "tabPremios", w.ListView1, premium, w.RcRecibo_No,
         "Recibo nº 2024/0031 editado (Prémio)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descrit);
        ShowReceipt(c.tab, c.list, c.receipt);
        if (&c.box == &w.RcRecibo_No) c.box.SetText("2024/0031 editado");
        prompts.AnswerOpenFile(Source("O'Neil.pdf"));
        c.run();
        EXPECT_EQ(prompts.Pending(), 0u);
        const std::string id = Scalar("SELECT doc_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(c.receipt));
        ASSERT_NE(id, "NULL");
        EXPECT_EQ(Scalar("SELECT descrit FROM tbArquivo_Documental WHERE doc_id = " + id), c.descrit);
        EXPECT_EQ(Scalar("SELECT related_id FROM tbArquivo_Documental WHERE doc_id = " + id), S(term));
        EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    }
    EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(premium2)), "999");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE filename LIKE 'O''Neil%'"), "3");

    // An unsaved receipt shown in its pane, then rows but none highlighted, then an empty list.
    w.TabStrip2.Tabs()("tabPremios").SetSelected(true);
    ui::ListItem& fresh = w.ListView1.ListItems().Add(-1, "", "novo");
    w.ListView1.SetSelectedItem(&fresh);
    w.ShowRecibo(fresh.Index());
    prompts.AnswerMsgBox(ui::vbOK, "Tem de gravar a registo primeiro.");
    w.mnImportarReciboSubstituir();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, w.Caption());
    w.ListView1.SetSelectedItem(nullptr);
    prompts.AnswerMsgBox(ui::vbOK, "(recibo novo) não é o que está seleccionado na lista (nenhum)");
    w.mnImportarReciboSubstituir();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
    w.ListView1.ListItems().Clear();
    const size_t shown = prompts.Shown().size();
    w.mnImportarReciboSubstituir();
    EXPECT_EQ(prompts.Shown().size(), shown);
    EXPECT_EQ(w.MousePointer(), ui::vbDefault);
}

TEST_F(ScanButtons, TheReplaceCommandsEndsAsOneTable)
{
    Open();
    frmApolice& w = *window;
    UseRefusingBackend();
    const std::string source = home.Path() + "/in/scan.pdf";
    const struct
    {
        const char* name;
        std::string root, file, refused, message;
        bool report;
    } cases[] = {
        {"cancelled", archive, "", "", "", false},
        {"no archive root", "", source, "", "Não pode importar ficheiros porque não foi possível determinar", false},
        {"no such file", archive, home.Path() + "/in/outro.pdf", "",
         "Ocorreu um erro na importação do ficheiro.\n\r\n\rO ficheiro ou a pasta não existe.", true},
        {"insert refused", archive, source, "INSERT INTO tbArquivo_Documental", "", true},
        {"identity refused", archive, source, "@@Identity", "", true},
        {"link refused", archive, source, "UPDATE tbClientes_Rarireze SET cond_doc_id", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Source("scan.pdf");
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", c.root);
        prompts.AnswerOpenFile(c.file);
        if (!c.message.empty()) prompts.AnswerMsgBox(ui::vbOK, c.message);
        refused = c.refused;
        const size_t reports = capture.Reports().size();
        w.DocRarirezEubstituir();
        refused.clear();
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(capture.Reports().size(), reports + (c.report ? 1 : 0));
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE cond_doc_id IS NOT NULL"), "0");
        EXPECT_TRUE(fs::exists(source));
        EXPECT_FALSE(fs::exists(archive + "/1/scan.pdf"));
        EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    }
}

TEST_F(ScanButtons, WithoutTheRightTheReplaceCommandsDoNothing)
{
    Open("1000");
    window->DocRarirezEubstituir();
    window->mnImportarReciboSubstituir();
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
}

} // namespace
