// From the demo desktop's import window: files an insurer should not have sent, each bad line
// refused with its message and nothing of it stored while the lines after it are imported; texts in
// the insurers' other encodings read as they were written; returns and collections left in the
// batch by their lines, committed before they are reported done; a stop in the middle of a file.
#include "host/frmImportarRecibos.h"
#include "host/tests/DemoDesktop.h"
#include "db/testing/ForwardingSession.h"
#include "platform/core/Utf8.h"
#include "platform/ui/App.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

const std::string Header = "Tipo;Seguradora_ID;Apolice_No;Recibo_No;Data_Emissao;Data_Vencimento;Data_Inicio;Data_Fim;"
                           "Premio_Simples;Premio_comercial;Premio_total;P_Directo;Motivo\n";

// A premium receipt of the demo's contract AU-2025-0004410; motivo as it is written in the file.
std::string Line(const std::string& numero, const std::string& motivo)
{
    return "1;101;AU-2025-0004410;" + numero + ";15-11-2026;01-12-2026;01-12-2026;31-12-2026;90,20;96,50;103,40;0;" +
           motivo + "\n";
}

std::string Utf16LE(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char32_t cp : core::utf8::Decode(text)) {
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
    }
    return out;
}

// The script of the prompts, which also lets a test act while the window lets events through
// between two lines of the file.
class Script : public tk::PromptScript
{
public:
    void DoEvents() override
    {
        PromptScript::DoEvents();
        if (between && !acting) {
            acting = true;
            between();
            acting = false;
        }
    }
    std::function<void()> between;

private:
    bool acting = false;
};

struct Row
{
    std::string line, result;
};

class ImportFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.desktop);
        demo.Window().CommandMenu("mnImportarRecibos")->Click();
        window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        script.between = nullptr;
        if (window) tk::CloseWindow(*window);
        tk::ProcessEvents(50);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(reports.Reports().size(), reportsExpected);
    }

    // Imports the file from the window; the rows it lists.
    std::vector<Row> Import(const std::string& path)
    {
        script.AnswerOpenFile(path);
        tk::Click(window->cmdProcurar);
        tk::Click(window->cmdImportar);
        tk::ProcessEvents(50);
        return Rows();
    }
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        for (int i = 1; i <= window->ListView1.ListItems().Count(); ++i) {
            const ui::ListItem& item = window->ListView1.ListItems()(i);
            rows.push_back({item.Text(), item.SubItems(2)});
        }
        return rows;
    }
    std::string Summary() { return window->StatusBar1.Panels("resumo").Text(); }
    std::string Path(const std::string& name) { return demo.home.Path() + "/" + name; }
    std::string Receipts(const std::string& numero)
    {
        return demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'");
    }

    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    Script script;
    frmImportarRecibos* window = nullptr;
    std::size_t reportsExpected = 0; // error reports the test causes on purpose
};

// Fails, as a full disk does, the commit of a transaction that wrote a statement holding marker.
class FailingCommit : public dbschema::ForwardingSession
{
public:
    FailingCommit(std::unique_ptr<db::Session> inner, const std::string& marker)
        : ForwardingSession(std::move(inner)), marker_(marker)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (!marker_.empty() && text.find(marker_) != std::string_view::npos) marked_ = true;
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void CommitTrans() override
    {
        if (marked_) {
            marked_ = false;
            ForwardingSession::RollbackTrans(); // a failed commit leaves no transaction open
            throw db::DbError(50000, "O disco está cheio (teste)", 50000, "COMMIT");
        }
        ForwardingSession::CommitTrans();
    }
    void RollbackTrans() override
    {
        marked_ = false;
        ForwardingSession::RollbackTrans();
    }

private:
    const std::string& marker_;
    bool marked_ = false;
};

TEST_F(ImportFiles, ABadLineIsRefusedWithItsMessageAndTheNextLinesAreImported)
{
    const std::string fraccao = "Frac\xC3\xA7\xC3\xA3o";
    const struct
    {
        const char* what;
        std::string name, text;
        std::vector<Row> rows;
        const char* refused; // the bad line's receipt number, nothing of which may be stored
        const char* good;    // the good line's receipt number, and its motivo as stored
        std::string motivo;
        const char* summary;
    } cases[] = {
        {"a quote left open", "aspas.csv", Header + Line("HQ-1", "\"sem fecho") + Line("HQ-2", "seguinte"),
         {{"2", "As aspas abertas na linha 2 (campo 13) não foram fechadas."}, {"3", "Importado"}}, "HQ-1", "HQ-2",
         "seguinte", "Linhas importadas: 1; recusadas: 1; falhadas: 0."},
        {"a quote left open, then lines with quoted fields", "aspas-seguintes.csv",
         Header + Line("HQ-3", "\"sem fecho") + Line("HQ-4", "\"entre; aspas\"") + Line("HQ-5", "\"outra\""),
         {{"2", "As aspas abertas na linha 2 (campo 13) não foram fechadas."}, {"3", "Importado"}, {"4", "Importado"}},
         "HQ-3", "HQ-4", "entre; aspas", "Linhas importadas: 2; recusadas: 1; falhadas: 0."},
        {"Windows-1252", "cp1252.csv", Header + Line("HW-1", "Frac\xE7\xE3o"), {{"2", "Importado"}}, "", "HW-1",
         fraccao, "Linhas importadas: 1; recusadas: 0; falhadas: 0."},
        {"UTF-16 with its mark", "utf16.csv", Utf16LE(Header + Line("HU-1", fraccao)), {{"2", "Importado"}}, "", "HU-1",
         fraccao, "Linhas importadas: 1; recusadas: 0; falhadas: 0."},
        {"a line without a receipt number", "sem-numero.csv", Header + Line("", "sem número") + Line("HN-2", "seguinte"),
         {{"2", "A origem não tem número de recibo."}, {"3", "Importado"}}, "", "HN-2", "seguinte",
         "Linhas importadas: 1; recusadas: 1; falhadas: 0."},
    };
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.text;
        const std::vector<Row> rows = Import(Path(c.name));
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].line, c.rows[i].line) << c.what;
            EXPECT_EQ(rows[i].result, c.rows[i].result) << c.what;
        }
        EXPECT_EQ(Summary(), c.summary) << c.what;
        if (*c.refused) {
            EXPECT_EQ(Receipts(c.refused), "0") << c.what;
        }
        EXPECT_EQ(demo.Scalar(std::string("SELECT motivo FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '") +
                              c.good + "'"),
                  c.motivo)
            << c.what;
    }
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE motivo = 'sem número'"), "0");
    demo.ExpectBalancedBooks();
}

TEST_F(ImportFiles, AHundredMegabyteFieldRefusesItsLineOnly)
{
    {
        std::ofstream out(Path("campo.csv"), std::ios::binary);
        out << Header << "1;101;AU-2025-0004410;HB-1;15-11-2026;01-12-2026;01-12-2026;31-12-2026;90,20;96,50;103,40;0;";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            out << block;
        out << "\n" << Line("HB-2", "seguinte");
    }
    const std::vector<Row> rows = Import(Path("campo.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, "O campo 13 da linha 2 tem mais de 4.000 caracteres.");
    EXPECT_EQ(rows[1].line + " " + rows[1].result, "3 Importado");
    EXPECT_EQ(Receipts("HB-1"), "0");
    EXPECT_EQ(Receipts("HB-2"), "1");
}

// Flags 0 leaves a return's or a collection's work in the batch: the row says so until the window
// commits the batch at the end of the file, and then nothing stays open.
TEST_F(ImportFiles, ReturnsAndCollectionsLeftInTheBatchAreCommittedBeforeTheyAreReportedDone)
{
    std::ofstream(Path("lote.csv"), std::ios::binary)
        << "Metodo;Recibo_No;Data_Devolucao;Motivo_Devolucao;Data_Cobranca;Documento_No;Valor;Modo_Pagamento_ID;Flags\n"
           "ImportarDevolucao;2026000404;20-04-2026;Falta de pagamento;;;;;0\n"
           "ImportarCobranca;2026000405;;;08-05-2026;MB-2026-0405;103,40;2;0\n"
           "ImportarCobranca;2026999999;;;08-05-2026;MB-2026-9999;103,40;2;0\n";
    // What the rows said while the file was imported: the window lets events through after the first line.
    std::vector<Row> during;
    script.between = [&] {
        if (during.empty()) during = Rows();
    };
    const std::vector<Row> rows = Import(Path("lote.csv"));
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during[0].result, frmImportarRecibos::ReturnPending);
    if (during.size() > 1) {
        EXPECT_EQ(during[1].result, frmImportarRecibos::CollectionPending);
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].result, "Devolução registada");
    EXPECT_EQ(rows[1].result, "Cobrança registada");
    EXPECT_EQ(rows[2].result, "Cobranças: O recibo não existe na base de dados.");
    EXPECT_EQ(Summary(), "Linhas importadas: 2; recusadas: 1; falhadas: 0. As devoluções e cobranças das 2 linhas que "
                         "ficaram no lote foram gravadas no fim do ficheiro.");
    // Another desktop finds them stored and writes at once: no transaction is left open.
    db::Connection other;
    other.Open(demo.desktop->Session().Settings()->ConnectionString());
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026000404'"), "6");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos p INNER JOIN "
                          "tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id WHERE r.recibo_no = "
                          "'2026000405' AND p.pago > 0"),
              "1");
    other.SetCommandTimeout(1);
    long changed = 0;
    other.Execute("UPDATE tbClientes_Rarireze_Recibos SET motivo = 'outro posto' WHERE recibo_no = '2026000404'",
                  &changed);
    EXPECT_EQ(changed, 1);
    demo.ExpectBalancedBooks();
}

// A return or collection waits in the batch; a later line's commit fails and takes the batch with
// it; a line after that commits a batch of its own: the waiting row is not stored and says so.
TEST_F(ImportFiles, WorkLeftInABatchWhoseCommitFailedIsNeverReportedDone)
{
    std::string marker;
    dbschema::BackendWrap failing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<FailingCommit>(engine.Open(s), marker));
    });
    const std::string header = "Metodo;Tipo;Seguradora_ID;Apolice_No;Recibo_No;Data_Emissao;Data_Vencimento;"
                               "Data_Inicio;Data_Fim;Premio_Simples;Premio_comercial;Premio_total;P_Directo;Motivo;"
                               "Data_Devolucao;Motivo_Devolucao;Data_Cobranca;Documento_No;Valor;Modo_Pagamento_ID;"
                               "Flags\n";
    const auto receipt = [](const std::string& numero) {
        return ";1;101;AU-2025-0004410;" + numero +
               ";15-11-2026;01-12-2026;01-12-2026;31-12-2026;90,20;96,50;103,40;0;lote;;;;;;;\n";
    };
    const std::string devolucao = "ImportarDevolucao;;;;2026000404;;;;;;;;;;20-04-2026;Falta de pagamento;;;;;0\n";
    const std::string cobranca = "ImportarCobranca;;;;2026000405;;;;;;;;;;;;08-05-2026;MB-2026-0405;103,40;2;0\n";
    const std::string paid = "SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos p INNER JOIN "
                             "tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id WHERE r.recibo_no = "
                             "'2026000405' AND p.pago > 0";
    const struct
    {
        const char* what;
        std::string text, failing; // the file, and the receipt whose commit fails
        const char* waiting;       // the row left in the batch
        const char* committing;    // the receipt a later line commits
    } cases[] = {
        {"a return, then a receipt", header + devolucao + receipt("HL-1") + receipt("HL-2"), "HL-1",
         frmImportarRecibos::BatchLost, "HL-2"},
        {"a collection, then a receipt", header + cobranca + receipt("HL-3") + receipt("HL-4"), "HL-3",
         frmImportarRecibos::BatchLost, "HL-4"},
        {"a return, then a collection that commits", header + devolucao +
         "ImportarCobranca;;;;2026000405;;;;;;;;;;;;08-05-2026;MB-2026-0405;103,40;2;1023\n" + receipt("HL-5"),
         "MB-2026-0405", frmImportarRecibos::BatchLost, "HL-5"},
    };
    const std::string returned = "SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026000404'";
    const std::string kind = demo.Scalar(returned);
    ASSERT_NE(kind, "6");
    int n = 0;
    for (const auto& c : cases) {
        marker = c.failing;
        const std::string name = "lote-falhado-" + std::to_string(++n) + ".csv";
        std::ofstream(Path(name), std::ios::binary) << c.text;
        const std::vector<Row> rows = Import(Path(name));
        marker.clear();
        ASSERT_EQ(rows.size(), 3u) << c.what;
        EXPECT_EQ(rows[0].result, c.waiting) << c.what;
        EXPECT_TRUE(rows[1].result.find("O disco está cheio (teste)") != std::string::npos) << c.what << ": " << rows[1].result;
        EXPECT_EQ(rows[2].result, "Importado") << c.what;
        EXPECT_EQ(Summary(), "Linhas importadas: 1; recusadas: 0; falhadas: 2.") << c.what;
        EXPECT_EQ(demo.Scalar(returned), kind) << c.what;
        EXPECT_EQ(demo.Scalar(paid), "0") << c.what;
        EXPECT_EQ(Receipts(c.failing), "0") << c.what;
        EXPECT_EQ(Receipts(c.committing), "1") << c.what;
    }
    reportsExpected = std::size(cases);
    demo.ExpectBalancedBooks();
}

// What is not a regular file is refused before anything is read, and a FIFO never holds the window
// waiting for a writer; a file that grows while it is read is read up to the first bytes that fail
// the checks it passed when opened, and says so: nothing stored is text the file did not hold then.
TEST_F(ImportFiles, OnlyARegularFileIsReadAndOnlyAsItWasChecked)
{
    ::mkdir(Path("pasta.csv").c_str(), 0700);
    ::mkfifo(Path("canal.csv").c_str(), 0600);
    {
        std::ofstream out(Path("cresce.csv"), std::ios::binary);
        out << Header << Line("HG-1", "antes") << std::string(70000, '\n');
    }
    // A writer that comes and goes, so that a reader waiting on the FIFO would read it empty.
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            const int fd = ::open(Path("canal.csv").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto notAFile = [&](const char* name) {
        return "O ficheiro não foi importado.\r\n\r\n«" + Path(name) +
               "» não é um ficheiro: só se importa um ficheiro comum, nunca uma pasta, um canal (FIFO) ou um dispositivo.";
    };
    const struct
    {
        const char* what;
        const char* name;
        std::string message;
        std::vector<Row> rows;
    } cases[] = {
        {"a folder", "pasta.csv", notAFile("pasta.csv"), {}},
        {"a FIFO", "canal.csv", notAFile("canal.csv"), {}},
        {"a file that grows while it is read", "cresce.csv",
         "A leitura do ficheiro parou depois da linha 2; o que foi lido antes ficou importado.\r\n\r\nO ficheiro "
         "mudou enquanto era lido: a linha 70003 tem caracteres nulos ou que não estão em UTF-8, o que não havia "
         "quando foi aberto.",
         {{"2", "Importado"}}},
    };
    for (const auto& c : cases) {
        script.between = [&] {
            script.between = nullptr;
            std::ofstream(Path("cresce.csv"), std::ios::binary | std::ios::app)
                << Line("HG-2", "inv\xC3(") << Line("HG-3", std::string("nul\0", 4)) << Line("HG-4", "depois");
        };
        const std::size_t shown = script.Shown().size();
        script.AnswerOpenFile(Path(c.name));
        tk::Click(window->cmdProcurar);
        script.AnswerMsgBox(ui::vbOK, "não");
        tk::Click(window->cmdImportar);
        tk::ProcessEvents(50);
        const std::vector<Row> rows = Rows();
        std::vector<std::string> messages;
        for (std::size_t i = shown; i < script.Shown().size(); ++i)
            if (script.Shown()[i].kind == "MsgBox") messages.push_back(script.Shown()[i].text);
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < rows.size() && i < c.rows.size(); ++i)
            EXPECT_EQ(rows[i].line + " " + rows[i].result, c.rows[i].line + " " + c.rows[i].result) << c.what;
    }
    done = true;
    writer.join();
    EXPECT_EQ(Receipts("HG-1"), "1");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE recibo_no IN ('HG-2', 'HG-3', 'HG-4')"),
              "0");
    EXPECT_EQ(Summary(), "Linhas importadas: 1; recusadas: 0; falhadas: 0.");
}

// Parar in the middle of a file: the line under way ends, what was imported stays whole with its
// count, the lines after it are not read.
TEST_F(ImportFiles, PararStopsAfterTheLineUnderWayAndKeepsWhatWasImported)
{
    {
        std::ofstream out(Path("parar.csv"), std::ios::binary);
        out << Header;
        // More than the reader takes in one piece, so that the part read shows.
        for (int i = 1; i <= 1500; ++i)
            out << Line(std::to_string(2026950000 + i), "parar");
    }
    // Parar once a few lines are imported; the window hears it after the line under way.
    std::string progress;
    double value = -1;
    int listed = 0;
    script.between = [&] {
        if (listed > 0 || window->ListView1.ListItems().Count() < 5) return;
        listed = window->ListView1.ListItems().Count();
        progress = Summary();
        value = window->ProgressBar1.Value();
        EXPECT_TRUE(window->cmdParar.Enabled());
        EXPECT_FALSE(window->cmdImportar.Enabled());
        EXPECT_FALSE(window->cmdFechar.Enabled());
        tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/import-progress.png");
        tk::Click(window->cmdParar);
    };
    const std::vector<Row> rows = Import(Path("parar.csv"));
    ASSERT_GE(listed, 5);
    ASSERT_LT(listed, 1500);
    const std::string last = std::to_string(listed + 1); // the header is line 1
    EXPECT_EQ(progress.substr(0, progress.find('(')),
              "A importar: linha " + last + " do ficheiro, " + std::to_string(static_cast<int>(value)) + " % lido ");
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 100);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(listed));
    for (const Row& row : rows)
        EXPECT_EQ(row.result, "Importado") << row.line;
    EXPECT_EQ(Summary(), "Importação parada depois da linha " + last + ". Linhas importadas: " +
                             std::to_string(listed) + "; recusadas: 0; falhadas: 0.");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE motivo = 'parar'"),
              std::to_string(listed));
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                          std::to_string(2026950000 + listed + 1) + "'"),
              "0");
    // Each one whole: its two legs.
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes c INNER JOIN tbClientes_Rarireze_Recibos r "
                          "ON r.recibo_id = c.related_id WHERE c.tipo_id = 1 AND r.motivo = 'parar'"),
              std::to_string(2 * listed));
    demo.ExpectBalancedBooks();
    EXPECT_FALSE(window->cmdParar.Enabled());
    EXPECT_TRUE(window->cmdImportar.Enabled());
    EXPECT_TRUE(window->cmdFechar.Enabled());
    tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/import-stopped.png");
}

// Closing the window while a file is imported stops it as Parar does; the window closes once the
// line under way is done.
TEST_F(ImportFiles, ClosingTheWindowMidFileStopsTheImportFirst)
{
    {
        std::ofstream out(Path("fechar.csv"), std::ios::binary);
        out << Header;
        for (int i = 1; i <= 1500; ++i)
            out << Line(std::to_string(2026960000 + i), "fechar");
    }
    int listed = 0;
    script.between = [&] {
        if (listed > 0 || window->ListView1.ListItems().Count() < 3) return;
        listed = window->ListView1.ListItems().Count();
        tk::CloseWindow(*window);
    };
    script.AnswerOpenFile(Path("fechar.csv"));
    tk::Click(window->cmdProcurar);
    tk::Click(window->cmdImportar);
    script.between = nullptr;
    window = nullptr;
    tk::ProcessEvents(50);
    ASSERT_GE(listed, 3);
    EXPECT_FALSE(Active("frmImportarRecibos"));
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE motivo = 'fechar'"),
              std::to_string(listed));
    demo.ExpectBalancedBooks();
}

} // namespace
