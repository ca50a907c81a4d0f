// The frame of the import methods on a fixture catalog: its exits and what they answer, the batch
// that calls share on the import's own connection (committed, pending or undone as each call ends),
// a lost transaction, and the unattended prompts.
#include "policies/import/ImportFrame.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/import/ImportConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace policies;
using namespace policies::modImport;
using core::Currency;

namespace {

// A new receipt each time, so that no import finds one stored before.
ReciboData Accepted()
{
    static int numbers = 0;
    ReciboData r;
    r.Recibo_No = "R-" + std::to_string(++numbers);
    r.Tipo = zbReciboPremio;
    r.Seguradora_ID = 3;
    r.Apolice_No = "AU-1";
    r.Data_Vencimento = core::DateSerial(2025, 3, 1);
    r.Data_Inicio = core::DateSerial(2025, 3, 1);
    r.Data_Fim = core::DateSerial(2026, 2, 28);
    r.Premio_Simples = Currency(100);
    r.Premio_total = Currency(130);
    r.Comissao = Currency(12);
    r.P_Directo = 1; // collected by the insurer: no current-account legs to post
    return r;
}

class Frames : public ::testing::Test, protected policies::testing::ImportFixture
{
protected:
    void SetUp() override
    {
        component.Execute("CREATE TABLE tbTesteImport (marca varchar(20))");
        // The policy the accepted receipt belongs to.
        const long term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                           "apolice_no_converted, tipo_id, nvigor, data_inicio, data_termo) VALUES "
                                           "(1, 3, 'AU-1', 'AU1', 1, 0, '2025-01-01', '2026-12-31')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(term));
        shared = &Data.SqlServer();
    }

    long Committed(const std::string& mark)
    {
        return core::CLng(ImportFixture::Committed("SELECT COUNT(*) FROM tbTesteImport WHERE marca = '" + mark + "'"));
    }
    long Seen(const std::string& mark)
    {
        return core::CLng(OnImportConnection("SELECT COUNT(*) FROM tbTesteImport WHERE marca = '" + mark + "'"));
    }
    static void Write(ImportFrame& f, const std::string& mark)
    {
        f.WriteGuard();
        Data.SqlServer().Execute("INSERT INTO tbTesteImport (marca) VALUES ('" + mark + "')");
    }
    // The frame's exits put back what they borrowed.
    void ExpectRestored(const std::string& what)
    {
        EXPECT_FALSE(Data.bSQLWatchTransaction) << what;
        EXPECT_EQ(&ui::CurrentPrompts(), &prompts) << what;
        EXPECT_EQ(&Data.SqlServer(), shared) << what;
    }

    db::Connection* shared = nullptr;
};

TEST_F(Frames, ImportarExits)
{
    const struct
    {
        const char* what;
        void (*change)(ReciboData&);
        std::string result;
        std::string warnings;
        long flags;
    } cases[] = {
        {"accepted: stored", [](ReciboData&) {}, "", "Data de resolução já foi ultrapassada.", 2},
        {"two warnings", [](ReciboData& r) { r.Premio_Simples = {}, r.Comissao = {}; }, "",
         "O prémio comercial e o prémio simples são iguais a ZERO.\rNa origem não existe valor para a comissão.\rData de "
         "resolução já foi ultrapassada.\rO valor do prémio simples é nulo (zero).\rO valor do prémio comercial é nulo "
         "(zero).",
         2},
        {"refused", [](ReciboData& r) { r.Premio_total = {}; }, "Não existe valor para o Prémio Total na origem.",
         "", 77},
        // Nothing could find it again: each import of the line would book it once more.
        {"no receipt number", [](ReciboData& r) { r.Recibo_No = " -/ "; }, SemNumeroRecibo, "", 77},
        {"no number, found again by its external id", [](ReciboData& r) { r.Recibo_No.clear(), r.Aux_ID = "X-1"; },
         "", "Data de resolução já foi ultrapassada.", 2},
        {"a runtime error in a check",
         [](ReciboData& r) {
             r.Premio_Simples = Currency::FromRaw(INT64_MAX - 5);
             r.Premio_Simples_Agravamento = Currency(1);
         },
         "Erro de processamento | Overflow", "", 77},
    };
    for (const auto& c : cases) {
        ReciboData r = Accepted();
        c.change(r);
        std::string warnings = "de antes", changeLog = "de antes";
        long flags = 77;
        EXPECT_EQ(Importar(r, {}, warnings, flags, changeLog), c.result) << c.what;
        EXPECT_EQ(warnings, c.warnings) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_EQ(changeLog, "") << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE " +
                        (r.Aux_ID.empty() ? "recibo_no = '" + r.Recibo_No + "'" : "aux_id = '" + r.Aux_ID + "'")),
                  c.flags == 2 ? 1 : 0)
            << c.what;
        ExpectRestored(c.what);
    }
    using com::standins::testkit::ErrorReport;
    EXPECT_EQ(capture.Reports(), (std::vector<ErrorReport>{{"Ombrix Software", "Rarireze_Lumn", "Recibos", "Importar",
                                                            "Error Number = 6 | Description = Overflow"}}));
}

TEST_F(Frames, AFailingFirstProbeWritesAndReportsNothing)
{
    ReciboData r = Accepted();
    std::string warnings, changeLog;
    long flags = 0;
    ASSERT_EQ(Importar(r, {}, warnings, flags, changeLog), "") << "the import's link is made";
    Cut(true);
    r = Accepted();
    warnings = "x";
    flags = 5;
    EXPECT_EQ(Importar(r, {}, warnings, flags, changeLog), "Erro de processamento");
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(flags, 5);
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_TRUE(prompts.Shown().empty());
    ExpectRestored("failed probe");
}

TEST_F(Frames, ALostTransactionCommitsNothing)
{
    std::string warnings;
    ImportFrame dropped("Importar", warnings);
    EXPECT_EQ(dropped.Run([&](ImportFrame& f) {
        f.StartWatch();
        Write(f, "perdida");
        Cut(true);
        f.Probe();
        Write(f, "depois");
    }),
              TransaccaoPerdida);
    EXPECT_EQ(Committed("perdida") + Committed("depois"), 0);
    ExpectRestored("dropped");

    // A reconnection seen by the watch before a write: the write never happens.
    Cut(false);
    ImportFrame flagged("Importar", warnings);
    EXPECT_EQ(flagged.Run([&](ImportFrame& f) {
        f.StartWatch();
        Data.bSQLTransactionLost = true;
        Write(f, "marcada");
    }),
              TransaccaoPerdida);
    EXPECT_EQ(Committed("marcada"), 0);
    ExpectRestored("flagged");
    EXPECT_TRUE(capture.Reports().empty());
}

// A link lost between calls takes the pending batch with it: the next call is told so, commits
// nothing, and no later commit can pass the lost work off as done.
TEST_F(Frames, ABatchLostBetweenCallsIsNeverReportedDone)
{
    for (const std::string method : {"Importar", "ImportarCobranca"}) {
        SCOPED_TRACE(method);
        std::string warnings;
        ImportFrame pending("ImportarDevolucao", warnings);
        // Every call probes its link first, as the methods do; only Importar watches it.
        EXPECT_EQ(pending.Run(
                      [&](ImportFrame& f) {
                          f.Probe();
                          Write(f, "pendente-" + method.substr(8, 3));
                      },
                      0),
                  "");
        ASSERT_EQ(Seen("pendente-" + method.substr(8, 3)), 1);
        Cut(false);
        ImportFrame next(method, warnings);
        const std::string result = next.Run(
            [&](ImportFrame& f) {
                if (method == "Importar") f.StartWatch();
                f.Probe();
                Write(f, "seguinte-" + method.substr(8, 3));
            },
            1023);
        // A return or collection says it with its bare error text: an exit taken without an error.
        EXPECT_EQ(result, method == "Importar" ? std::string(TransaccaoPerdida) : std::string(ErroCobrancas));
        EXPECT_EQ(Committed("pendente-" + method.substr(8, 3)) + Committed("seguinte-" + method.substr(8, 3)), 0);
        EXPECT_FALSE(BatchOpen()) << "the lost batch is dropped: the next call begins afresh";
        ExpectRestored(method);
    }
}

enum class End { Normal, Refused, Failed, NestedFails };
enum State { Gone, Pending, Done };

TEST_F(Frames, BatchProtocol)
{
    const struct
    {
        const char* method;
        const char* mark;
        long flags;
        End end;
        std::string result;
        std::vector<std::pair<const char*, State>> after;
    } steps[] = {
        {"ImportarCobranca", "a", 0, End::Normal, "", {{"a", Pending}}},
        {"Importar", "b", 0, End::Normal, "", {{"a", Done}, {"b", Done}}},
        {"ImportarDevolucao", "c", 0, End::Normal, "", {{"c", Pending}}},
        {"ImportarCobranca", "d", 1023, End::Normal, "", {{"c", Done}, {"d", Done}}},
        {"ImportarCobranca", "e", 0, End::Normal, "", {{"e", Pending}}},
        {"ImportarCobranca", "f", 0, End::Failed, "Cobranças: Erro de processamento - Falhou.", {{"e", Pending}, {"f", Gone}}},
        {"Importar", "g", 0, End::Refused, "Recusado.", {{"e", Pending}, {"g", Gone}}},
        {"Importar", "h", 0, End::Normal, "", {{"e", Done}, {"f", Gone}, {"g", Gone}, {"h", Done}}},
        {"Importar", "i", 0, End::NestedFails,
         "Cobranças: Erro de processamento - Falhou dentro.\rErro de processamento", {{"i", Gone}, {"i-dentro", Gone}}},
    };
    for (const auto& s : steps) {
        std::string warnings;
        ImportFrame frame(s.method, warnings);
        const std::string result = frame.Run(
            [&](ImportFrame& f) {
                Write(f, s.mark);
                switch (s.end) {
                case End::Normal: break;
                case End::Refused: f.Refuse("Recusado.");
                case End::Failed: core::Raise(5, "Falhou.");
                case End::NestedFails: {
                    std::string nestedWarnings;
                    ImportFrame nested("ImportarCobranca", nestedWarnings);
                    const std::string r = nested.Run([&](ImportFrame& n) {
                        Write(n, std::string(s.mark) + "-dentro");
                        core::Raise(5, "Falhou dentro.");
                    });
                    EXPECT_EQ(Seen(std::string(s.mark) + "-dentro"), 0) << "undone back to its own savepoint";
                    EXPECT_EQ(Seen(s.mark), 1) << "the caller's work stays until its own exit";
                    f.Result() = r;
                    f.Fail();
                }
                }
            },
            s.flags);
        EXPECT_EQ(result, s.result) << s.method << " " << s.mark;
        if (s.end == End::Refused) {
            EXPECT_EQ(warnings, "") << s.mark;
        }
        for (const auto& [mark, state] : s.after) {
            EXPECT_EQ(Committed(mark), state == Done ? 1 : 0) << "after " << s.mark << ": " << mark;
            EXPECT_EQ(Seen(mark), state == Gone ? 0 : 1) << "after " << s.mark << ": " << mark;
        }
        ExpectRestored(s.mark);
    }
    // A refused return or collection puts its refusal in WarningResult and answers nothing.
    std::string warnings = "antes";
    ImportFrame refused("ImportarDevolucao", warnings);
    EXPECT_EQ(refused.Run([&](ImportFrame& f) { f.Refuse("Cobranças: O recibo não existe na base de dados."); }), "");
    EXPECT_EQ(warnings, "Cobranças: O recibo não existe na base de dados.");
}

TEST_F(Frames, AWindowWriterNeitherJoinsNorCommitsThePendingBatch)
{
    component.Execute("CREATE UNIQUE INDEX UX_tbTesteImport_marca ON tbTesteImport (marca)");
    std::string warnings;
    db::Connection* inside = nullptr;
    ImportFrame pending("ImportarCobranca", warnings);
    ASSERT_EQ(pending.Run([&](ImportFrame& f) {
        inside = &Data.SqlServer();
        Write(f, "lote");
    }),
              "");
    EXPECT_EQ(inside, &ImportConnection());
    EXPECT_NE(inside, shared);

    // A policy window saves the row the batch holds while the batch is pending: it waits for the
    // batch's lock and fails with a lock timeout (joined to the batch, it would meet a duplicate).
    Data.SqlServer().SetCommandTimeout(1);
    long native = 0;
    try {
        Data.SqlServer().Execute("INSERT INTO tbTesteImport (marca) VALUES ('lote')");
    } catch (const db::DbError& e) {
        native = e.NativeError();
    }
    EXPECT_EQ(native, 1222);
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    EXPECT_EQ(Seen("lote"), 1);
    EXPECT_EQ(Committed("lote"), 0);

    ImportFrame commit("ImportarCobranca", warnings);
    ASSERT_EQ(commit.Run([&](ImportFrame&) {}, FlagsCommit), "");
    EXPECT_EQ(Committed("lote"), 1);
}

TEST_F(Frames, MessageBoxesOfAnImportAreNeverShown)
{
    std::string warnings = "";
    int answer = 0;
    ImportFrame warned("Importar", warnings);
    EXPECT_EQ(warned.Run([&](ImportFrame& f) {
        f.Warn("Primeiro aviso.");
        answer = ui::MsgBox("Não existe a conta POC da seguradora.", ui::vbYesNo);
    }),
              "");
    EXPECT_EQ(answer, ui::vbNo);
    EXPECT_EQ(warnings, "Primeiro aviso.\rNão existe a conta POC da seguradora.");

    ImportFrame failed("Importar", warnings);
    EXPECT_EQ(failed.Run([&](ImportFrame& f) {
        Write(f, "poc");
        ui::MsgBox("Não existe a conta POC da seguradora.");
        core::Raise(5, "Falhou.");
    }),
              "Erro de processamento | Não existe a conta POC da seguradora.");
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(Committed("poc"), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].text, "Error Number = 5 | Description = Não existe a conta POC da seguradora.");
    EXPECT_TRUE(prompts.Shown().empty());
    ExpectRestored("after an error");
}

} // namespace
