// The amendment's scanned document, driven as a user does: the scan button, its right-click popup
// and "Substituir Acta", with the prompts scripted and the shell's opener recorded.
#include "policies/amendments/frmActas.h"

#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/db/DbError.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace tk = ui::testkit;
using core::Variant;
using policies::Data;
using policies::frmActas;

namespace {

// What the shared connection refuses: the statements holding the fragment, and the probes made
// while the file named (the archive's copy) exists.
struct Faults
{
    std::string fragment;
    std::string probeFailsWhile;
} faults;

class FaultySession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (text.find("@@TRANCOUNT") != std::string_view::npos && !faults.probeFailsWhile.empty() &&
            fs::exists(faults.probeFailsWhile))
            throw db::DbError(50000, "Ligação perdida (teste)", 50000, std::string(text));
        if (!faults.fragment.empty() && text.find(faults.fragment) != std::string_view::npos)
            throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

// Takes a picture of the first popup raised while a path is set.
class PictureOfThePopup : public tk::PromptScript
{
public:
    std::string path;
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* def) override
    {
        if (!path.empty()) tk::SavePopupScreenshot(owner, menu, 2700, 1300, path);
        path.clear();
        return PromptScript::PopupMenu(owner, menu, flags, x, y, def);
    }
};

struct FreshHome
{
    winreg::TempHome home;
};

class ActaScan : public FreshHome, public ::testing::Test
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<FaultySession>(engine.Open(settings)));
                               }};
    policies::testing::ConnectedComponent component;
    PictureOfThePopup prompts;
    com::standins::testkit::ErrorCapture capture;
    std::shared_ptr<frmActas> window;
    std::string archive = home.Path() + "/Arquivo";
    std::string opened = home.Path() + "/opened.txt";
    long contract = 0, term = 0;

    void SetUp() override
    {
        faults = {};
        fs::create_directories(archive);
        fs::create_directories(home.Path() + "/in");
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (1, 'Maria Santos')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        // The amendment lies on the contract's second term.
        contract = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no) VALUES (1, 'AB12345')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(contract));
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no, apolice_main_id) VALUES (1, "
                                "'AB12345', " + S(contract) + ")");
        component.GrantContract(contract);
    }
    void TearDown() override
    {
        if (window && window->IsLoaded()) ui::Unload(*window);
        tk::ProcessEvents(0);
        ::unsetenv("LUMENO_SHELL_OPEN");
    }
    static std::string S(long v) { return std::to_string(v); }
    std::string Scalar(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        return v.IsNull() ? "NULL" : v.IsEmpty() ? "" : core::CStr(v);
    }
    long Acta(const std::string& docId = "NULL", long apolice = 0)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Actas (contacto_id, apolice_id, tipo, estado_id, doc_id) "
                                "VALUES (1, " + S(apolice ? apolice : term) + ", 'Alteração de capital', 1, " + docId + ")");
    }
    // An archive row, with its file in the holder's folder unless told otherwise.
    long Archived(const std::string& name, bool withFile = true)
    {
        fs::create_directories(archive + "/1");
        if (withFile) std::ofstream(archive + "/1/" + name) << "old";
        return component.Insert("INSERT INTO tbArquivo_Documental (contacto_id, tipo_id, related_id, filename, path) "
                                "VALUES (1, 1, " + S(contract) + ", '" + core::Replace(name, "'", "''") + "', '" + archive +
                                "/1/')");
    }
    frmActas& Open(long acta)
    {
        window = std::make_shared<frmActas>();
        window->Acta_ID = acta;
        window->Contacto_ID = 1;
        window->Apolice_ID = term;
        window->Username = "O'Brien";
        window->Show();
        tk::ProcessEvents(10);
        return *window;
    }
    std::string Source(const std::string& name)
    {
        const std::string path = home.Path() + "/in/" + name;
        std::ofstream(path) << "scan";
        return path;
    }
    // "Substituir Acta" from the scan button's popup, the file chosen (none: cancelled), the messages
    // answered.
    void Replace(const std::string& chosen, const std::vector<std::string>& messages = {})
    {
        prompts.ChoosePopup("mnImportarActa", "mnImportarActaSubstituir");
        prompts.AnswerOpenFile(chosen);
        for (const auto& m : messages) prompts.AnswerMsgBox(ui::vbOK, m);
        tk::ClickButton(window->Toolbar7, "btDigitalizar", ui::vbRightButton);
        tk::ProcessEvents(10);
    }
    std::vector<std::string> Opened(size_t atLeast)
    {
        return tk::FileLinesWhen(opened, atLeast, atLeast ? 3000 : 200);
    }
};

TEST_F(ActaScan, TheButtonsReleaseAsOneTable)
{
    const long acta = Acta();
    const long lost = Acta("NULL", 999999);
    // A left click also runs the button's own click after the release: on a saved amendment the
    // archive service asks to import, or refuses an amendment without a contract.
    const std::string refusal = "Por favor, solicite esta informação directamente ao seu corretor.";
    const struct
    {
        const char* what;
        long acta; // the window's Acta_ID once loaded
        int button;
        std::string rights, message, service;
        bool popup;
    } cases[] = {
        {"unsaved, left", 0, ui::vbLeftButton, "1111", "Tem de gravar a acta antes de poder incluir um documento.", "",
         false},
        {"unsaved, right", 0, ui::vbRightButton, "1111", "Tem de gravar a acta antes de poder incluir um documento.", "",
         false},
        {"no contract, left", lost, ui::vbLeftButton, "1111",
         "Não foi possivel determinar a apolice principal desta acta.", refusal, false},
        {"no contract, right", lost, ui::vbRightButton, "1111",
         "Não foi possivel determinar a apolice principal desta acta.", "", false},
        {"left", acta, ui::vbLeftButton, "1111", "", "Pretende importar", false},
        {"right without the right", acta, ui::vbRightButton, "1011", "", "", false},
        {"right", acta, ui::vbRightButton, "1111", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                          std::string(policies::testing::ConnectedComponent::UserCode) + c.rights + "'");
        Open(c.acta ? c.acta : acta);
        window->Acta_ID = c.acta;
        window->Apolice_ID = 0;
        const size_t shown = prompts.Shown().size();
        if (!c.message.empty()) prompts.AnswerMsgBox(ui::vbOK, c.message);
        if (!c.service.empty()) prompts.AnswerMsgBox(ui::vbNo, c.service);
        if (c.popup) prompts.ChoosePopup("mnImportarActa", "");
        tk::ClickButton(window->Toolbar7, "btDigitalizar", c.button);
        tk::ProcessEvents(10);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().size(),
                  shown + (c.message.empty() ? 0 : 1) + (c.service.empty() ? 0 : 1) + (c.popup ? 1 : 0));
        if (!c.message.empty()) {
            EXPECT_EQ(prompts.Shown()[shown].buttons, c.acta ? int(ui::vbCritical) : int(ui::vbInformation));
        }
        if (c.popup) {
            EXPECT_EQ(prompts.PopupEntries().back(), std::vector<std::string>{"Substituir Acta"});
        }
        // Once the amendment row was read, the window works on its term.
        EXPECT_EQ(window->Apolice_ID, c.acta == 0 ? 0 : c.acta == lost ? 999999 : term);
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaScan, TheDialogsFilterFollowsThePolicyNumber)
{
    Open(Acta());
    const struct
    {
        std::string number, filter;
    } cases[] = {
        {"AB12345", "Apólice Nº ***2345|*2345*.*|*.*|*.*"},
        {"12", "Apólice Nº ***12|*12*.*|*.*|*.*"},
        {"   ", "Todos os Ficheiros|*.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        window->FXApolice.SetTag(c.number);
        Replace("");
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.FileDialogs().empty());
        EXPECT_EQ(prompts.FileDialogs().back().title, "Importar Digitalização de Acta");
        EXPECT_EQ(prompts.FileDialogs().back().filter, c.filter);
        EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
}

TEST_F(ActaScan, ReplacingMovesTheFileInRecordsItAndOpensIt)
{
    const long old = Archived("O'Neil.pdf");
    const long acta = Acta(S(old));
    std::ofstream(archive + "/1/o'neil_1.PDF") << "taken";
    Open(acta);
    EXPECT_EQ(window->Toolbar7.Tag(), S(old));
    const std::string source = Source("O'Neil.pdf");
    Replace(source);
    EXPECT_EQ(prompts.Pending(), 0u);
    const std::string id = Scalar("SELECT doc_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + S(acta));
    ASSERT_NE(id, S(old));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + id), "O'Neil_2.pdf");
    EXPECT_EQ(Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + id), archive + "/1/");
    EXPECT_EQ(Scalar("SELECT tipo_id FROM tbArquivo_Documental WHERE doc_id = " + id), "1");
    EXPECT_EQ(Scalar("SELECT related_id FROM tbArquivo_Documental WHERE doc_id = " + id), S(contract));
    EXPECT_EQ(Scalar("SELECT contacto_id FROM tbArquivo_Documental WHERE doc_id = " + id), "1");
    EXPECT_EQ(Scalar("SELECT created_by FROM tbArquivo_Documental WHERE doc_id = " + id), "O'Brien");
    EXPECT_EQ(Scalar("SELECT descrit FROM tbArquivo_Documental WHERE doc_id = " + id),
              "Acta nº:       " + S(acta) + " (Alteração de capital)");
    EXPECT_EQ(Opened(1), std::vector<std::string>{archive + "/1/O'Neil_2.pdf"});
    // The previous document stays, row and file; the button keeps what the window loaded.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE doc_id = " + S(old)), "1");
    EXPECT_TRUE(fs::exists(archive + "/1/O'Neil.pdf"));
    EXPECT_EQ(window->Toolbar7.Tag(), S(old));
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaScan, WhatEndsTheReplacementAsOneTable)
{
    const long filed = Archived("acta.pdf");
    const long fileless = Archived("perdida.pdf", false);
    const struct
    {
        const char* what;
        std::string docId, root, chosen;
        std::vector<std::string> messages;
        std::string opened, docAfter;
    } cases[] = {
        {"cancelled", S(filed), archive, "", {}, archive + "/1/acta.pdf", S(filed)},
        {"cancelled, no document", "NULL", archive, "", {}, "", "NULL"},
        {"no archive root", S(filed), "", "scan.pdf",
         {"Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento."},
         archive + "/1/acta.pdf", S(filed)},
        {"a missing archive row", "999", archive, "", {}, "", "NULL"},
        {"a missing file", S(fileless), archive, "",
         {"O ficheiro 'perdida.pdf' não existe ou não tem acesso ao caminho indicado.\n\r\n\r\n\rFicheiro: perdida.pdf"
          "\n\r\n\rCaminho: " + archive + "/1/"},
         "", S(fileless)},
        {"a chosen file that is gone", S(filed), archive, "sumida.pdf",
         {"Ocorreu um erro na importação do ficheiro.\n\r\n\rO ficheiro ou a pasta não existe."}, archive + "/1/acta.pdf",
         S(filed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(opened);
        const long acta = Acta(c.docId);
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", c.root);
        Open(acta);
        const size_t shown = prompts.Shown().size();
        if (c.chosen == "scan.pdf") Source(c.chosen);
        Replace(c.chosen.empty() ? "" : home.Path() + "/in/" + c.chosen, c.messages);
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_EQ(prompts.Shown().size(), shown + 2 + c.messages.size()) << "popup, dialog and the messages";
        for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(prompts.Shown()[shown + 2 + i].text, c.messages[i]);
        EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + S(acta)), c.docAfter);
        EXPECT_EQ(Opened(c.opened.empty() ? 0 : 1),
                  c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "2");
        EXPECT_EQ(window->MousePointer(), ui::vbDefault);
        ui::Unload(*window);
    }
    EXPECT_TRUE(fs::exists(home.Path() + "/in/scan.pdf"));
    // The system's own words only in the error log.
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].text, "No such file or directory: " + home.Path() + "/in/sumida.pdf");
}

TEST_F(ActaScan, AFaultBeforeTheCommitLeavesNoCopyAndTheSourceInPlace)
{
    const long old = Archived("acta.pdf");
    const long acta = Acta(S(old));
    // A lost connection cannot be found again.
    Data.strSQLMasterConnString = Data.strSQLSecondaryConnString = modEncriptSerial::EncriptSerial(
        "Provider=SQLOLEDB;Data Source=/nenhum/servidor;Initial Catalog=Lumeno", Data.texts);
    const struct
    {
        const char* what;
        std::string fragment;
        bool probe; // the probe between the copy and the record
        bool report;
    } cases[] = {
        {"the probe before the record", "", true, false},
        {"the insert", "INSERT INTO tbArquivo_Documental", false, true},
        {"the link", "UPDATE tbClientes_Rarireze_Actas SET doc_id", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Open(acta);
        const std::string source = Source("nova.pdf");
        prompts.ChoosePopup("mnImportarActa", "mnImportarActaSubstituir");
        prompts.AnswerOpenFile(source);
        faults.fragment = c.fragment;
        if (c.probe) faults.probeFailsWhile = archive + "/1/nova.pdf";
        const size_t reports = capture.Reports().size();
        tk::ClickButton(window->Toolbar7, "btDigitalizar", ui::vbRightButton);
        tk::ProcessEvents(10);
        faults = {};
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(capture.Reports().size(), reports + (c.report ? 1 : 0));
        if (c.report) {
            EXPECT_EQ(capture.Reports().back().procedure, "mnImportarActaSubstituir_Click");
        }
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "1");
        EXPECT_EQ(Scalar("SELECT doc_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + S(acta)), S(old));
        EXPECT_TRUE(fs::exists(source));
        EXPECT_FALSE(fs::exists(archive + "/1/nova.pdf"));
        EXPECT_EQ(Opened(0), std::vector<std::string>{});
        if (window->IsLoaded()) ui::Unload(*window);
    }
}

TEST_F(ActaScan, TheScanPopupRendered)
{
    Open(Acta());
    prompts.path = std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_menu_digitalizacao.png";
    prompts.ChoosePopup("mnImportarActa", "");
    tk::ClickButton(window->Toolbar7, "btDigitalizar", ui::vbRightButton);
    EXPECT_TRUE(prompts.path.empty());
    EXPECT_TRUE(fs::exists(std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_menu_digitalizacao.png"));
}

} // namespace
