// The letters window over a policy window, driven as a user does, on the composer stand-in: the two
// modes, the letter command by toolbar index (printed through the print-to-file folder, opened,
// mailed, saved, filed), the e-mail command, the archive filing, the placement next to the pointer,
// and the closing with the policy window.
#include "policies/documents/frmImpressoes.h"

#include "common/ArchivedDocuments.h"
#include "common/modControls.h"
#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/MailingComposer.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Strings.h"
#include "platform/report/testing/PdfText.h"
#include "platform/report/testing/PrintFolders.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowSystem.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/testing/FailingFiles.h"
#include "policies/host/Data.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

using namespace policies;
using core::Variant;
namespace fs = std::filesystem;
namespace tk = ui::testkit;

namespace {

std::string S(long v) { return std::to_string(v); }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pointer where the test puts it.
class PointerAt : public ui::WindowSystem
{
public:
    PointerAt(int x, int y) : x_(x), y_(y) { previous_ = ui::SetWindowSystem(this); }
    ~PointerAt() override { ui::SetWindowSystem(previous_); }
    void BeginMoveOrSize(ui::Form&, int) override {}
    bool PointerPosition(int& x, int& y) override
    {
        x = x_;
        y = y_;
        return true;
    }

private:
    int x_, y_;
    ui::WindowSystem* previous_ = nullptr;
};

class Impressoes : public policies::testing::PolicyWindowFixture<>
{
protected:
    com::standins::CallCapture calls;
    long term = 0;
    const std::string home = winreg::LumenoHome();
    const std::string root = home + "/Arquivo";
    const std::string openedLog = home + "/opened.txt";
    const std::string mailLog = home + "/mail.txt";
    const std::string prints = home + "/prints";
    com::standins::MailingComposer::Database previousDatabase;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        modControls::State().Reset();
        previousDatabase = com::standins::MailingComposer::InstallDatabase(
            [this] { return component.database.ConnectionString(); });
        Contacts({{1, "Maria Santos"}, {101, "Atlântida"}}, {101});
        term = Term(", apolice_no, data_inicio", ", 'AU-7', '2024-01-01'");
        window->Apolice_Main_ID = term;
        window->Contacto_ID = 1;
        fs::create_directories(root);
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", root);
        const std::string opener = home + "/opener.sh", mailer = home + "/mailer.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLog << "'\n";
        // Each argument ends in a NUL, each call in a record separator.
        std::ofstream(mailer) << "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; printf '\\036'; } >> '"
                              << mailLog << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        fs::permissions(mailer, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        ::setenv("LUMENO_SHELL_MAIL", mailer.c_str(), 1);
        ::setenv("LUMENO_PRINT_TO", prints.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("LUMENO_SHELL_OPEN");
        ::unsetenv("LUMENO_SHELL_MAIL");
        ::unsetenv("LUMENO_PRINT_TO");
        com::standins::MailingComposer::InstallDatabase(previousDatabase);
        PolicyWindowFixture::TearDown();
    }
    // The window as the policy window's toolbar opens it.
    std::shared_ptr<frmImpressoes> Open(long contract = 0)
    {
        auto w = std::make_shared<frmImpressoes>();
        w->ObjMain = window;
        w->Related_ID = contract ? contract : term;
        w->Show(ui::vbModeless);
        tk::ProcessEvents(20);
        return w;
    }
    std::vector<std::string> Lines(const std::string& path, std::size_t count)
    {
        return tk::FileLinesWhen(path, count, 5000);
    }
    // The arguments of each recorded mail call.
    std::vector<std::vector<std::string>> Mails(std::size_t count)
    {
        std::vector<std::vector<std::string>> out;
        tk::ProcessEventsUntil(
            [&] {
                out.clear();
                std::stringstream calls(Read(mailLog));
                for (std::string call; std::getline(calls, call, '\036');) {
                    std::vector<std::string> args;
                    std::stringstream in(call);
                    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
                    out.push_back(args);
                }
                return out.size() >= count;
            },
            5000);
        return out;
    }
    std::string LastLetter() const
    {
        const auto composed = calls.CallsTo("ComposeLetter");
        return composed.empty() ? "" : home + "/Mailing/Carta_" + S(term) + "_" + S(long(composed.size())) + ".html";
    }
    std::vector<std::string> ReportedProcedures() const
    {
        std::vector<std::string> out;
        for (const auto& r : capture.Reports()) out.push_back(r.procedure);
        return out;
    }
};

TEST_F(Impressoes, ModesEnableTheirButtonsAndCancelEscapeOrALostDatabaseComposeNothing)
{
    auto w = Open();
    const auto enabled = [&] {
        std::string out;
        for (int i = 1; i <= w->Toolbar2.Buttons().Count(); ++i)
            out += w->Toolbar2.Buttons()(i).Enabled() ? "1" : "0";
        return out;
    };
    EXPECT_TRUE(w->Option1.Value());
    EXPECT_EQ(enabled(), "11111111");
    tk::Click(w->Option2);
    EXPECT_EQ(enabled(), "00010001");
    tk::Click(w->FXActaOpen);
    EXPECT_FALSE(w->FXActaOpen.Enabled());
    tk::Click(w->Option1);
    EXPECT_EQ(enabled(), "11111111");
    tk::PressKey(w->Option1, ui::vbKeyEscape);
    EXPECT_FALSE(w->IsLoaded());

    w = Open();
    tk::ClickButton(w->Toolbar2, "btCancelar");
    EXPECT_FALSE(w->IsLoaded());

    // Without the database a command leaves the window open and makes no composer.
    const std::string master = Data.strSQLMasterConnString, secondary = Data.strSQLSecondaryConnString;
    w = Open();
    Data.strSQLMasterConnString = Data.strSQLSecondaryConnString =
        core::Replace(component.database.ConnectionString(), "Data Source=Teste", "Data Source=Nenhures");
    Data.SqlServer().Close();
    tk::ClickButton(w->Toolbar2, "btVisualizar");
    EXPECT_TRUE(w->IsLoaded());
    Data.strSQLMasterConnString = master;
    Data.strSQLSecondaryConnString = secondary;
    Data.SqlServer().Open(component.database.ConnectionString());
    ui::Unload(*w);
    EXPECT_TRUE(calls.CallsTo("SQLConnect").empty());
    EXPECT_TRUE(calls.CallsTo("ComposeLetter").empty());
    EXPECT_TRUE(window->FrmMailings.IsEmpty());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Impressoes, TheLetterCommandByIndex)
{
    Data.strCurrentPassword = "segredo-utilizador";
    Data.strSQLPassword = "segredo-sql";
    component.Execute("UPDATE tbUsers SET contacto_id = 1 WHERE descrit = '" + component.user + "'");
    component.Execute("UPDATE tbContactos SET chave = 'MS-2024' WHERE contacto_id = 1");
    const std::string note = " \nExmos Senhores,\n\nJunto envio um ficheiro em anexo com a informação sobre os recibos "
                             "pretendidos.\n\nCom os nossos melhores cumprimentos.\n\n";
    const std::string saved = home + "/saved";
    fs::create_directories(saved);
    std::size_t opened = 0, mailed = 0;
    const struct
    {
        const char* what;
        const char* key;
        std::function<void()> before;
        std::function<void()> after;
        bool composes;
        std::size_t reported = 0;
    } cases[] = {
        {"print", "btImpressora",
         [&] {
             prompts.AnswerMsgBox(ui::vbOK,
                                  "A impressão foi guardada no ficheiro PDF:\r\n" + prints + "/print-0001.pdf");
         },
         [&] {
             const std::string pdf = prints + "/print-0001.pdf";
             EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
             ASSERT_TRUE(fs::exists(pdf));
             const std::string text = report::testkit::PdfText(pdf);
             EXPECT_NE(text.find("AU-7"), std::string::npos) << text;
             EXPECT_NE(text.find("Maria Santos"), std::string::npos) << text;
         },
         true},
        {"view", "btVisualizar", [] {}, [&] { EXPECT_EQ(Lines(openedLog, ++opened).back(), LastLetter()); }, true},
        {"mail", "btEmail", [] {},
         [&] {
             const auto mail = Mails(++mailed).back();
             EXPECT_EQ(mail, (std::vector<std::string>{"--subject", "Informação sobre Recibos", "--body",
                                                       note + "MS-2024", "--attach", LastLetter()}));
         },
         true},
        {"mail without a signature key", "btEmail",
         [&] { component.Execute("UPDATE tbContactos SET chave = NULL WHERE contacto_id = 1"); },
         [&] { EXPECT_EQ(Mails(++mailed).back().at(3), note); }, true},
        {"mail without a mail program", "btEmail",
         [&] { ::setenv("LUMENO_SHELL_MAIL", (home + "/nenhum").c_str(), 1); },
         [&] {
             const auto reports = capture.Reports();
             ASSERT_FALSE(reports.empty());
             EXPECT_EQ(reports.back().procedure, "Imprimir_Mailings");
             EXPECT_EQ(Mails(mailed).size(), mailed) << "nothing recorded";
         },
         true, 1},
        {"save cancelled", "btFicheiro", [&] { prompts.AnswerSaveFile(""); }, [] {}, false},
        {"save as x", "btFicheiro", [&] { prompts.AnswerSaveFile(saved + "/x"); },
         [&] {
             EXPECT_EQ(Read(saved + "/x.doc"), Read(LastLetter()));
             EXPECT_EQ(Lines(openedLog, ++opened).back(), LastLetter());
         },
         true},
        {"save as y.doc", "btFicheiro", [&] { prompts.AnswerSaveFile(saved + "/y.doc"); },
         [&] {
             EXPECT_TRUE(fs::exists(saved + "/y.doc"));
             EXPECT_FALSE(fs::exists(saved + "/y.doc.doc"));
             ++opened;
         },
         true},
        {"save as z.DOC", "btFicheiro", [&] { prompts.AnswerSaveFile(saved + "/z.DOC"); },
         [&] {
             EXPECT_TRUE(fs::exists(saved + "/z.DOC.doc"));
             EXPECT_FALSE(fs::exists(saved + "/z.DOC"));
             ++opened;
         },
         true},
        {"file", "btAnexar",
         [&] {
             prompts.AnswerMsgBox(ui::vbOK, "O documento foi guardado com sucesso no arquivo documental.\n\r\n\rPara "
                                            "ver os documentos anexados deste contacto abra o separador 'Arquivo "
                                            "Documental'.");
         },
         [&] {
             EXPECT_EQ(prompts.Shown().back().title, "Arquivo Documental");
             EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
             const std::string archived = root + "/1/" + fs::path(LastLetter()).filename().string();
             EXPECT_EQ(Read(archived), Read(LastLetter()));
             EXPECT_EQ(Lines(openedLog, ++opened).back(), archived);
         },
         true},
        {"file without an archive root", "btAnexar",
         [&] {
             modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", "");
             prompts.AnswerMsgBox(ui::vbOK, "Não pode anexar o ficheiro porque não foi possível determinar o "
                                            "directório de armazenamento.");
             prompts.AnswerMsgBox(ui::vbOK, "Não foi possível guardar o ficheiro no arquivo documental do contacto.");
         },
         [&] { EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical); }, true},
    };
    for (const auto& c : cases) {
        const std::size_t composed = calls.CallsTo("ComposeLetter").size();
        const std::size_t reports = capture.Reports().size();
        const Variant previous = window->FrmMailings;
        auto w = Open();
        c.before();
        tk::ClickButton(w->Toolbar2, c.key);
        EXPECT_FALSE(w->IsLoaded()) << c.what;
        EXPECT_EQ(calls.CallsTo("ComposeLetter").size(), composed + (c.composes ? 1 : 0)) << c.what;
        if (c.composes) {
            EXPECT_TRUE(window->FrmMailings.IsObject()) << c.what;
            EXPECT_NE(window->FrmMailings.ObjectValue(), previous.IsObject() ? previous.ObjectValue() : nullptr)
                << c.what << ": each command makes its own";
        }
        c.after();
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(capture.Reports().size(), reports + c.reported) << c.what;
    }
    EXPECT_EQ(calls.CallsTo("ComposeLetter").back().args,
              (std::vector<std::string>{S(term), "vwClientes_Rarireze_Completo", "Rarireze", "Lumeno", "frmApolice", "1",
                                        "0"}));
    EXPECT_EQ(calls.CallsTo("SQLConnect").back().args.back(), "1");
    EXPECT_EQ(Read(home + "/logs/MailingComposer.log").find("segredo"), std::string::npos);

    // A contract the composer does not know: no letter, nothing more, the window closes.
    auto w = Open(999999);
    tk::ClickButton(w->Toolbar2, "btVisualizar");
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Lines(openedLog, opened).size(), opened);
}

// "Impressora" into a print folder that takes no file: the user is told it failed and where, never
// that it was saved.
TEST_F(Impressoes, ThePrintThatWritesNoFileSaysItFailedAndWhere)
{
    for (const auto& folder : report::testkit::UnwritablePrintFolders(home + "/scratch")) {
        SCOPED_TRACE(folder.what);
        ::setenv("LUMENO_PRINT_TO", folder.folder.c_str(), 1);
        auto w = Open();
        prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + folder.folder);
        tk::ClickButton(w->Toolbar2, "btImpressora");
        EXPECT_FALSE(w->IsLoaded());
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
        for (const auto& shown : prompts.Shown())
            EXPECT_EQ(shown.text.find("guardada"), std::string::npos) << shown.text;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// "Ficheiro" onto a disk that fills, or into a folder that takes no file: the letter saved is
// whole or not there (an earlier copy under that name stays as it was), no temporary file is left,
// the user is told why, and the letter is not opened as if it had been saved.
TEST_F(Impressoes, ALetterSavedThatTheDiskDoesNotTakeLeavesNothingAndSaysWhy)
{
    const std::string saved = home + "/saved";
    fs::create_directories(saved);
    auto w = Open();
    prompts.AnswerSaveFile(saved + "/inteira.doc");
    tk::ClickButton(w->Toolbar2, "btFicheiro");
    const std::string letter = Read(LastLetter());
    ASSERT_EQ(Read(saved + "/inteira.doc"), letter);
    std::size_t opened = Lines(openedLog, 1).size();

    struct Case
    {
        std::string what;
        std::string target;
        std::optional<winreg::testkit::FailingWrite> failure;
        bool earlier = false; // a copy saved before under that name
        const char* reason;
    };
    std::vector<Case> cases;
    for (const auto& failure : winreg::testkit::FailingWrites(letter.size())) {
        cases.push_back({failure.what, saved + "/carta.doc", failure, false, "O disco está cheio."});
        cases.push_back({std::string(failure.what) + ", over an earlier copy", saved + "/carta.doc", failure, true,
                         "O disco está cheio."});
    }
    for (const auto& folder : report::testkit::UnwritablePrintFolders(home + "/scratch"))
        cases.push_back({folder.what, folder.folder + "/carta.doc", std::nullopt, false, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(saved);
        fs::create_directories(saved);
        if (c.earlier) std::ofstream(c.target) << "cópia anterior";
        const std::size_t reports = capture.Reports().size();
        std::optional<winreg::testkit::FailingOutputs> outputs;
        if (c.failure) outputs.emplace(*c.failure);
        auto letters = Open();
        prompts.AnswerSaveFile(c.target);
        prompts.AnswerMsgBox(ui::vbOK, "A gravação do ficheiro falhou: nada foi escrito em\r\n" + c.target +
                                           "\r\n\r\n" + c.reason);
        tk::ClickButton(letters->Toolbar2, "btFicheiro");
        outputs.reset();
        EXPECT_FALSE(letters->IsLoaded());
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbExclamation);
        EXPECT_EQ(winreg::testkit::Entries(saved),
                  c.earlier ? std::vector<std::string>{"carta.doc"} : std::vector<std::string>{});
        if (c.earlier) {
            EXPECT_EQ(Read(c.target), "cópia anterior");
        } else {
            EXPECT_FALSE(fs::exists(c.target));
        }
        EXPECT_EQ(Lines(openedLog, opened).size(), opened) << "a letter not saved is not opened";
        EXPECT_EQ(capture.Reports().size(), reports + 1);
    }
}

// "Ficheiro" onto an archived document's name, however the name comes to it: refused and told,
// the document byte for byte as it was, its row unchanged, nothing beside it, the letter not opened.
// A new name in the archive's folder is saved as any other.
TEST_F(Impressoes, ALetterSavedOntoAnArchivedDocumentIsRefusedAndANewNameThereIsSaved)
{
    const std::string in = home + "/in", scan = "proposta digitalizada\r\n\x01\x02";
    fs::create_directories(in);
    std::ofstream(in + "/proposta.doc", std::ios::binary) << scan;
    auto archiving = Open();
    ASSERT_EQ(archiving->ImportarFicheiro(in + "/proposta.doc", 1), root + "/1/proposta.doc");
    ui::Unload(*archiving);
    const std::string archived = root + "/1/proposta.doc";
    const auto rows = [&] {
        return core::CStr(component.Scalar(
            "SELECT CONVERT(varchar(10), COUNT(*)) + '|' + MAX(filename) + '|' + MAX(path) FROM tbArquivo_Documental"));
    };
    const std::string rowsBefore = rows();
    ASSERT_EQ(rowsBefore, "1|proposta.doc|" + root + "/1/");
    fs::create_directories(home + "/atalhos");
    fs::create_directory_symlink(root + "/1", home + "/atalhos/cliente");
    fs::create_directory_symlink(root, home + "/atalhos/arquivo");
    const std::size_t opened = Lines(openedLog, 0).size();

    const struct
    {
        const char* what;
        std::string answer; // typed in the save dialog
    } cases[] = {
        {"its own name", archived},
        {"its name without the extension the save adds", root + "/1/proposta"},
        {"through a linked folder", home + "/atalhos/cliente/proposta.doc"},
        {"through \"..\" and a linked archive root", in + "/../atalhos/arquivo/1/proposta.doc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = core::Right(c.answer, 3) == "doc" ? c.answer : c.answer + ".doc";
        const std::string told = "A gravação do ficheiro falhou: nada foi escrito em\r\n" + target + "\r\n\r\n" +
                                 common::ArchivedDocumentText;
        auto w = Open();
        prompts.AnswerSaveFile(c.answer);
        prompts.AnswerMsgBox(ui::vbOK, told);
        tk::ClickButton(w->Toolbar2, "btFicheiro");
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().text, told);
        EXPECT_EQ(Read(archived), scan);
        EXPECT_EQ(winreg::testkit::Entries(root + "/1"), std::vector<std::string>{"proposta.doc"});
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_EQ(Lines(openedLog, opened).size(), opened) << "a letter not saved is not opened";
    }

    auto w = Open();
    prompts.AnswerSaveFile(root + "/1/carta.doc");
    tk::ClickButton(w->Toolbar2, "btFicheiro");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Read(root + "/1/carta.doc"), Read(LastLetter()));
    EXPECT_EQ(Lines(openedLog, opened + 1).back(), LastLetter());
    EXPECT_EQ(Read(archived), scan);
    EXPECT_EQ(rows(), rowsBefore) << "a letter saved is not archived";
}

TEST_F(Impressoes, TheEmailCommandHandsTheContractToItsOwnComposer)
{
    auto w = Open();
    tk::Click(w->Option2);
    tk::ClickButton(w->Toolbar2, "btEmail");
    EXPECT_FALSE(w->IsLoaded());
    w.reset();
    tk::ProcessEvents(20);
    const auto emails = calls.CallsTo("ComposeEmails");
    ASSERT_EQ(emails.size(), 1u);
    EXPECT_EQ(emails[0].args,
              (std::vector<std::string>{S(term), "vwClientes_Rarireze_Completo", "Rarireze", "Lumeno", "frmApolice", "0"}));
    EXPECT_TRUE(calls.CallsTo("ComposeLetter").empty());
    EXPECT_TRUE(window->FrmEmails.IsObject()) << "the policy window holds it after the window has gone";
    EXPECT_TRUE(window->FrmMailings.IsEmpty());
}

TEST_F(Impressoes, ImportarFicheiroAsOneTable)
{
    const std::string in = home + "/in";
    fs::create_directories(in + "/sub");
    std::ofstream(in + "/carta.doc") << "carta";
    std::ofstream(in + "/carta") << "sem ponto";
    auto w = Open();
    const struct
    {
        const char* what;
        std::vector<std::string> present; // in contact 1's folder
        std::string source;
        std::string result; // below the contact folder; "" for none
    } cases[] = {
        {"two taken", {"carta.doc", "carta_1.doc"}, in + "/carta.doc", "carta_2.doc"},
        {"taken in capitals", {"CARTA.DOC"}, in + "/carta.doc", "carta_1.doc"},
        {"no dot", {"carta"}, in + "/carta", "carta_1"},
        {"a new folder", {}, in + "/carta.doc", "carta.doc"},
        {"a back-slashed name", {}, in + "/sub\\carta.doc", "carta.doc"},
    };
    std::ofstream(in + "/sub\\carta.doc") << "outra";
    for (const auto& c : cases) {
        fs::remove_all(root + "/1");
        if (!c.present.empty()) fs::create_directories(root + "/1");
        for (const std::string& name : c.present) std::ofstream(root + "/1/" + name) << "antigo";
        component.Execute("DELETE FROM tbArquivo_Documental");
        EXPECT_EQ(w->ImportarFicheiro(c.source, 1), root + "/1/" + c.result) << c.what;
        EXPECT_EQ(Read(root + "/1/" + c.result), Read(c.source)) << c.what;
        EXPECT_TRUE(fs::exists(c.source)) << c.what << ": the source stays";
        EXPECT_EQ(core::CStr(component.Scalar(
                      "SELECT CONVERT(varchar(10), contacto_id) + '|' + ISNULL(CONVERT(varchar(10), tipo_id), 'N') + '|' + "
                      "ISNULL(CONVERT(varchar(10), related_id), 'N') + '|' + filename + '|' + path + '|' + created_by "
                      "FROM tbArquivo_Documental")),
                  "1|N|N|" + c.result + "|" + root + "/1/|" + component.user)
            << c.what;
    }
    EXPECT_EQ(prompts.Shown().size(), 0u) << "an existing folder is used without a message";

    // No user name: created_by null. An empty source: nothing, silently.
    Data.strCurrentUser.clear();
    component.Execute("DELETE FROM tbArquivo_Documental");
    ASSERT_NE(w->ImportarFicheiro(in + "/carta.doc", 1), "");
    EXPECT_TRUE(component.Scalar("SELECT created_by FROM tbArquivo_Documental").IsNull());
    EXPECT_EQ(w->ImportarFicheiro("", 1), "");
    EXPECT_EQ(prompts.Shown().size(), 0u);

    // A source without a file's name is refused as a copy.
    for (const std::string& source : {in + "/sub/", in + "/sub/.."}) {
        prompts.AnswerMsgBox(ui::vbOK, "Ocorreu um erro na importação do ficheiro.\n\r\n\r");
        EXPECT_EQ(w->ImportarFicheiro(source, 1), "") << source;
        EXPECT_EQ(prompts.Shown().back().title, "Importar Ficheiro");
    }

    // A row that cannot be written leaves no copy behind and is reported.
    fs::remove_all(root + "/1");
    component.Execute("DELETE FROM tbArquivo_Documental");
    std::string refused = "INSERT INTO tbArquivo_Documental";
    {
        dbschema::BackendWrap wrap{dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
                                       return std::unique_ptr<db::Session>(
                                           std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                                   }};
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        w->SetMousePointer(ui::vbHourglass);
        EXPECT_EQ(w->ImportarFicheiro(in + "/carta.doc", 1), "");
        EXPECT_EQ(w->MousePointer(), ui::vbDefault);
        refused.clear();
    }
    EXPECT_FALSE(fs::exists(root + "/1/carta.doc"));
    EXPECT_EQ(core::CStr(component.Scalar("SELECT COUNT(*) FROM tbArquivo_Documental")), "0");
    // The two refused sources' system texts in the log, then the refused row.
    EXPECT_EQ(ReportedProcedures(), std::vector<std::string>(3, "ImportarFicheiro"));
    EXPECT_EQ(prompts.Pending(), 0u);
    ui::Unload(*w);
}

TEST_F(Impressoes, OpenedAtThePointerItStaysOnTheScreen)
{
    // A 1024 x 768 screen.
    prompts.SetScreen(ui::Rect{0, 0, 15360, 11520}, ui::Rect{0, 0, 15360, 11520});
    const struct
    {
        const char* what;
        int x, y;
        double left, top;
    } cases[] = {
        {"in the middle", 300, 200, 4053, 3300},
        {"halves to even", 300, 6, 4053, 632},
        {"near the right edge", 1000, 200, 15360 - 6330, 3300},
        {"near the bottom edge", 300, 700, 4053, 11520 - 4230 - 500},
    };
    for (const auto& c : cases) {
        PointerAt pointer(c.x, c.y);
        auto w = std::make_shared<frmImpressoes>();
        w->ObjMain = window;
        w->OpenInCurLocation = true;
        w->Show(ui::vbModeless);
        EXPECT_EQ(w->Left(), c.left) << c.what;
        EXPECT_EQ(w->Top(), c.top) << c.what;
        ui::Unload(*w);
    }
}

TEST_F(Impressoes, StringRTFIsTheRichTextBody)
{
    auto w = Open();
    EXPECT_EQ(w->StringRTF("a{b}\\c"), "a\\{b\\}\\\\c");
    EXPECT_EQ(w->StringRTF(""), "");
    ui::Unload(*w);
}

TEST_F(Impressoes, ClosingThePolicyWindowClosesTheLettersItOpened)
{
    Show(term);
    tk::ClickButton(window->Toolbar1, "btCartas");
    tk::ProcessEvents(20);
    auto* cartas = dynamic_cast<frmImpressoes*>(ui::Screen.ActiveForm());
    ASSERT_NE(cartas, nullptr);
    const auto held = std::dynamic_pointer_cast<frmImpressoes>(cartas->shared_from_this());
    EXPECT_EQ(held->Related_ID, term);
    ui::Unload(*window);
    tk::ProcessEvents(20);
    EXPECT_FALSE(held->IsLoaded());
    EXPECT_TRUE(calls.CallsTo("SQLConnect").empty());
}

TEST_F(Impressoes, Screenshot)
{
    auto w = Open();
    fs::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/impressoes.png"));
    ui::Unload(*w);
}

} // namespace
