// The end of an import: the warnings about a receipt that needs attention, the return or
// collection the same record carries, the collection notices queued once under their own number,
// and one unit of work for all of it.
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportCompletion.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/StatementLog.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;

namespace {

using policies::testing::S;
using policies::testing::Show;

const std::set<std::string> completionTexts = {AvisoResolucaoProxima, AvisoResolucaoPassada, AvisoPeriodo,
                                               AvisoForaDeVigor,      AvisoTotalInvalido,    AvisoSimplesNulo,
                                               AvisoComercialNulo,    AvisoComercialSuperior};

class Completing : public ::testing::Test, protected policies::testing::ReceiptBook
{
protected:
    ReciboData Record(const std::string& numero, long tipo = 1)
    {
        ReciboData r;
        r.Tipo = tipo;
        r.Apolice_ID = term;
        r.Seguradora_ID = insurer;
        r.Recibo_No = numero;
        r.Apolice_No = "AU-1";
        r.Data_Emissao = DateSerial(2025, 3, 1);
        r.Data_Vencimento = DateSerial(2025, 3, 20);
        r.Data_Resolucao = core::DateTime(Today() + 10);
        r.Data_Inicio = DateSerial(2025, 3, 1);
        r.Data_Fim = DateSerial(2025, 5, 31);
        r.Premio_Simples = Currency(80);
        r.Premio_comercial = Currency(90);
        r.Premio_total = Currency(100);
        r.Comissao = Currency(12);
        return r;
    }
    static double Today() { return static_cast<double>(static_cast<long>(core::Now().Serial())); }
    struct Outcome
    {
        std::string result, warnings;
    };
    Outcome Import(ReciboData& r)
    {
        ImportOptions options;
        options.AllowUpdate = true;
        Outcome o;
        std::string changeLog;
        long flags = 0;
        o.result = Importar(r, options, o.warnings, flags, changeLog);
        return o;
    }
    // The completion's own warnings, in order.
    static std::string Ours(const std::string& warnings)
    {
        std::string out;
        std::size_t start = 0;
        while (start <= warnings.size()) {
            const std::size_t end = std::min(warnings.find('\r', start), warnings.size());
            const std::string line = warnings.substr(start, end - start);
            if (completionTexts.count(line)) out += (out.empty() ? "" : " | ") + line;
            start = end + 1;
        }
        return out;
    }
    long Id(const std::string& numero)
    {
        return core::CLng(Committed("SELECT ISNULL(MAX(recibo_id), 0) FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                                    numero + "'"));
    }
    // The receipt's notice lines: "kind/number/client" each, in order.
    std::string Notices(long id)
    {
        std::string out;
        db::Connection cn;
        cn.Open(component.database.ConnectionString());
        for (db::Recordset rs(cn, "SELECT tipo_id, mailling_no, contacto_id, lote_id FROM tbMailling_Details WHERE "
                                  "related_id = " +
                                      S(id) + " ORDER BY mailling_id");
             !rs.EOF(); rs.MoveNext())
            out += (out.empty() ? "" : " ") + Show(rs["tipo_id"].Value()) + "/" + Show(rs["mailling_no"].Value()) + "/" +
                   (core::CLng(rs["contacto_id"].Value()) == client ? "client" : Show(rs["contacto_id"].Value()));
        return out;
    }
};

TEST_F(Completing, TheWarningsNameWhatNeedsAttention)
{
    const double today = Today();
    const struct
    {
        const char* what;
        long tipo;
        std::function<void(ReciboData&)> change;
        std::string warnings;
        bool twice = false; // imported a second time: the stored receipt's path
    } cases[] = {
        {"resolving in three days", 1, [&](ReciboData& r) { r.Data_Resolucao = core::DateTime(today + 3); },
         AvisoResolucaoProxima},
        {"resolving in ten days", 1, {}, ""},
        {"resolved yesterday", 1, [&](ReciboData& r) { r.Data_Resolucao = core::DateTime(today - 1); },
         AvisoResolucaoPassada},
        {"stored already, resolved yesterday", 1, [&](ReciboData& r) { r.Data_Resolucao = core::DateTime(today - 1); },
         "", true},
        {"a new refund resolved yesterday", 3, [&](ReciboData& r) { r.Data_Resolucao = core::DateTime(today - 1); }, ""},
        {"commercial equal to the total", 1, [](ReciboData& r) { r.Premio_comercial = r.Premio_total; },
         AvisoComercialSuperior},
        {"a period starting on the 15th", 1,
         [](ReciboData& r) {
             r.Data_Inicio = DateSerial(2025, 4, 15);
             r.Data_Fim = DateSerial(2025, 5, 14);
         },
         AvisoPeriodo},
        {"a refund whose commercial premium is above its total", 3,
         [](ReciboData& r) { r.Premio_comercial = Currency(120); }, AvisoComercialSuperior},
    };
    int n = 0;
    for (const auto& c : cases) {
        ReciboData r = Record("W-" + S(++n), c.tipo);
        if (c.change) c.change(r);
        if (c.twice) {
            ReciboData first = r;
            ASSERT_EQ(Import(first).result, "") << c.what;
        }
        const Outcome o = Import(r);
        EXPECT_EQ(o.result, "") << c.what << ": " << o.warnings;
        EXPECT_EQ(Ours(o.warnings), c.warnings) << c.what;
    }
    // A term no longer in force.
    component.Execute("UPDATE tbClientes_Rarireze SET nvigor = 1 WHERE apolice_id = " + S(term));
    ReciboData r = Record("W-V");
    const Outcome o = Import(r);
    EXPECT_EQ(Ours(o.warnings), AvisoForaDeVigor) << o.result;
}

TEST_F(Completing, TheRecordsReturnOrCollectionIsCarriedOutInTheSameWork)
{
    const core::DateTime none;
    const struct
    {
        const char* what;
        std::function<void(ReciboData&)> change;
        std::string result;
        std::string lastWarning;
        const char* state; // tipo_id, then the instalment "valor/pago"; "" = nothing stored
    } cases[] = {
        {"a return and a collection date", [](ReciboData& r) {
             r.Data_Devolucao = DateSerial(2025, 4, 9);
             r.Data_Cobranca = DateSerial(2025, 4, 2);
             r.PP_Valor = Currency(100);
         },
         "", "", "6 100/0"},
        {"paid at the insurer, no collection date", [](ReciboData& r) { r.P_Directo = 1; }, "", "", "1 "},
        {"collected at the brokerage", [](ReciboData& r) {
             r.Data_Cobranca = DateSerial(2025, 4, 2);
             r.PP_Valor = Currency::FromDouble(99.999);
         },
         "", "", "1 100/100"},
        {"a collection of nothing", [](ReciboData& r) { r.Data_Cobranca = DateSerial(2025, 4, 2); }, "",
         CobrancaValorZero, "1 100/0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        ReciboData r = Record("S-" + S(++n));
        c.change(r);
        const Outcome o = Import(r);
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(o.warnings.substr(o.warnings.rfind('\r') == std::string::npos ? 0 : o.warnings.rfind('\r') + 1),
                  c.lastWarning)
            << c.what;
        const long id = Id(r.Recibo_No);
        const std::string payments =
            Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)) == 0
                ? std::string()
                : Show(Committed("SELECT MAX(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id))) +
                      "/" +
                      Show(Committed("SELECT MAX(pago) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                     S(id)));
        EXPECT_EQ(Show(Column("tipo_id", id)) + " " + payments, c.state) << c.what;
    }
    EXPECT_EQ(Balance(), "0");

    // A stored receipt whose term is collected at the brokerage, imported again with the host's -1
    // ("the term's own place") and a collection date: collected at the brokerage.
    ReciboData stored = Record("S-P");
    ASSERT_EQ(Import(stored).result, "");
    ReciboData again = Record("S-P");
    again.P_Directo = -1;
    again.Data_Cobranca = DateSerial(2025, 4, 2);
    again.PP_Valor = Currency(100);
    EXPECT_EQ(Import(again).result, "");
    const long id = Id("S-P");
    EXPECT_EQ(Show(Column("ISNULL(p_directo, 0)", id)) + " " + Show(Column("p_directo_efectuado", id)), "0 Null");
    EXPECT_EQ(Legs(client, id, 7), "0/100");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 17 AND related_id = " + S(id)), 0);

    // A sub-import that fails takes the whole record with it, with no report of the import's own.
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    ReciboData failing = Record("S-F");
    failing.Data_Cobranca = DateSerial(2025, 4, 2);
    failing.PP_Valor = Currency(100);
    fragment = "data_pag =";
    const Outcome o = Import(failing);
    fragment.clear();
    EXPECT_TRUE(o.result.starts_with(ErroCobrancas)) << o.result;
    EXPECT_TRUE(o.result.ends_with(std::string("\r") + ErroProcessamento)) << o.result;
    EXPECT_EQ(Id("S-F"), 0);
    EXPECT_FALSE(BatchOpen());
    for (const auto& report : capture.Reports()) EXPECT_NE(report.procedure, "Importar") << report;
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Completing, EachNoticeIsQueuedOnceUnderItsOwnNumber)
{
    component.Execute("DELETE FROM tbContadores");
    ReciboData first = Record("N-1");
    first.Aviso_Cobranca = true;
    ASSERT_EQ(Import(first).result, "");
    const long a = Id("N-1");
    EXPECT_EQ(Notices(a), "1/1/client");
    EXPECT_EQ(Show(Committed("SELECT COUNT(*) FROM tbContadores")) + " " + Show(Committed("SELECT MAX(mailling_no) FROM tbContadores")),
              "1 1");
    EXPECT_EQ(Show(Committed("SELECT created_date FROM tbMailling WHERE lote_id = (SELECT lote_id FROM "
                             "tbMailling_Details WHERE related_id = " +
                             S(a) + ")")),
              "Null");

    // Again, with the host's client unknown: nothing more queued, the counter unchanged.
    ReciboData again = Record("N-1");
    again.Aviso_Cobranca = true;
    again.Aviso_Cobranca_Segundo_Data = DateSerial(2025, 4, 20);
    ASSERT_EQ(Import(again).result, "");
    EXPECT_EQ(Notices(a), "1/1/client 3/2/client") << "the second notice goes to the stored receipt's client";

    ReciboData both = Record("N-2");
    both.Aviso_Cobranca_Data = DateSerial(2025, 4, 1);
    both.Aviso_Cobranca_Segundo = true;
    both.Aviso_Cobranca_Segundo_Data = DateSerial(2025, 4, 21);
    ASSERT_EQ(Import(both).result, "");
    const long b = Id("N-2");
    EXPECT_EQ(Notices(b), "1/3/client 3/4/client");
    EXPECT_EQ(Show(Committed("SELECT MIN(m.created_date) FROM tbMailling m, tbMailling_Details d WHERE m.lote_id = "
                             "d.lote_id AND d.related_id = " +
                             S(b))) +
                  " " +
                  Show(Committed("SELECT MAX(m.created_date) FROM tbMailling m, tbMailling_Details d WHERE m.lote_id = "
                                 "d.lote_id AND d.related_id = " +
                                 S(b))),
              "2025-04-01 2025-04-21");

    ReciboData refund = Record("N-3", 3);
    refund.Aviso_Cobranca = true;
    ASSERT_EQ(Import(refund).result, "");
    EXPECT_EQ(Notices(Id("N-3")), "4/5/client");
    EXPECT_EQ(Show(Committed("SELECT MAX(mailling_no) FROM tbContadores")), "5");
    EXPECT_EQ(Show(Committed("SELECT MAX(created_by) FROM tbMailling")), Data.strCurrentUser.empty() ? "Null" : Data.strCurrentUser);

    // A failure at the last notice statement leaves nothing of the import, the counter included.
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    for (const char* f : {"INSERT INTO tbMailling_Details", "UPDATE tbContadores", "INSERT INTO tbMailling ("}) {
        ReciboData failing = Record("N-F");
        failing.Aviso_Cobranca = true;
        fragment = f;
        const Outcome o = Import(failing);
        fragment.clear();
        EXPECT_TRUE(o.result.starts_with(ErroProcessamento)) << f << ": " << o.result;
        EXPECT_EQ(Id("N-F"), 0) << f;
        EXPECT_EQ(Show(Committed("SELECT MAX(mailling_no) FROM tbContadores")), "5") << f;
    }
    EXPECT_EQ(Balance(), "0");
}

// What an import may leave behind, read on one link of the test's own: rows, amounts and counters.
std::string Footprint(db::Connection& cn)
{
    std::string out;
    for (const char* sql :
         {"SELECT COUNT(*), SUM(premio_total), SUM(tipo_id), SUM(ISNULL(pp_valor, 0)) FROM tbClientes_Rarireze_Recibos",
          "SELECT COUNT(*), SUM(ISNULL(pago, 0)) FROM tbClientes_Rarireze_Recibos_Pagamentos",
          "SELECT COUNT(*), SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes",
          "SELECT COUNT(*) FROM tbPOC_Lancamentos", "SELECT COUNT(*) FROM tbPOC_Lancamentos_Details",
          "SELECT SUM(contador) FROM tbPOC_Contadores", "SELECT COUNT(*) FROM tbMailling",
          "SELECT COUNT(*) FROM tbMailling_Details", "SELECT SUM(ISNULL(mailling_no, 0)) FROM tbContadores"}) {
        db::Recordset rs(cn, sql);
        for (long i = 0; i < rs.Fields().Count(); ++i) out += Show(rs.Fields(i).Value()) + " ";
    }
    return out;
}

// A statement without its numbers: the same step of another record.
std::string Shape(std::string text)
{
    std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
    return text;
}

// Fails the statement numbered at among those it sees while armed (the probes aside: a lost link is
// another case), or the commit.
struct Faults
{
    bool armed = false;
    long at = -1;
    bool commit = false;
    std::vector<std::string> seen;
};

class FaultySession : public dbschema::ForwardingSession
{
public:
    FaultySession(std::unique_ptr<db::Session> inner, Faults& faults) : ForwardingSession(std::move(inner)), faults_(faults)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (faults_.armed && text.find("@@TRANCOUNT") == std::string_view::npos) {
            faults_.seen.emplace_back(text);
            if (long(faults_.seen.size()) - 1 == faults_.at)
                throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        }
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void CommitTrans() override
    {
        if (faults_.armed && faults_.commit) {
            // As a server does, a commit that fails leaves no transaction open.
            ForwardingSession::RollbackTrans();
            throw db::DbError(50000, "Confirmação recusada (teste)", 50000, "COMMIT");
        }
        ForwardingSession::CommitTrans();
    }

private:
    Faults& faults_;
};

TEST_F(Completing, AFaultAtAnyStatementOfTheRecordOrAtItsCommitLeavesNothingOfIt)
{
    Faults faults;
    dbschema::BackendWrap faulty("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<FaultySession>(engine.Open(s), faults));
    });
    Cut(false);
    db::Connection checker;
    checker.Open(component.database.ConnectionString());
    const struct
    {
        const char* what;
        bool stored; // each attempt finds the same stored receipt, which a failed attempt leaves as it was
        std::function<void(ReciboData&)> change;
    } cases[] = {
        {"a return in the record", false, [](ReciboData& r) {
             r.Data_Devolucao = DateSerial(2025, 4, 9);
             r.Motivo_Devolucao = "Falta de pagamento";
         }},
        {"collected at the brokerage, with both notices", false, [](ReciboData& r) {
             r.Data_Cobranca = DateSerial(2025, 4, 2);
             r.PP_Valor = Currency(100);
             r.Aviso_Cobranca = true;
             r.Aviso_Cobranca_Segundo = true;
         }},
        {"paid at the insurer", false, [](ReciboData& r) {
             r.P_Directo = 1;
             r.Data_Cobranca = DateSerial(2025, 4, 2);
             r.P_Directo_Num = "T-1";
         }},
        {"a stored receipt with a new total, collected at the brokerage", true, [](ReciboData& r) {
             r.Premio_total = Currency(110);
             r.Data_Cobranca = DateSerial(2025, 4, 2);
             r.PP_Valor = Currency(110);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto Attempt = [&](const std::string& numero, long at, bool commit) {
            ReciboData r = Record(numero);
            c.change(r);
            faults = Faults{true, at, commit, {}};
            const Outcome o = Import(r);
            faults.armed = false;
            return o;
        };
        // A first run makes what later ones find (a contact's sub-account, its totals row); the
        // second gives the statements each attempt sends.
        const std::string first = "U-" + S(++n), good = "U-" + S(++n), failing = "U-" + S(++n);
        if (c.stored)
            for (const std::string& numero : {first, good, failing}) {
                ReciboData r = Record(numero);
                ASSERT_EQ(Import(r).result, "") << c.what;
            }
        ASSERT_EQ(Attempt(first, -1, false).result, "") << c.what;
        ASSERT_EQ(Attempt(good, -1, false).result, "") << c.what;
        const std::vector<std::string> statements = faults.seen;
        ASSERT_GT(statements.size(), 10u) << c.what;
        const std::string before = Footprint(checker);
        for (long at = 0; at <= long(statements.size()); ++at) {
            const bool commit = at == long(statements.size());
            const std::string where = commit ? std::string("the commit") : statements[at];
            const Outcome o = Attempt(c.stored ? failing : "U-" + S(++n), commit ? -1 : at, commit);
            ASSERT_TRUE(commit || (faults.seen.size() > std::size_t(at) && Shape(faults.seen[at]) == Shape(where)))
                << c.what << ": the attempt did not reach " << where;
            EXPECT_NE(o.result, "") << c.what << ", failing at " << where;
            EXPECT_EQ(Footprint(checker), before) << c.what << ", failing at " << where;
            EXPECT_FALSE(BatchOpen()) << c.what << ", failing at " << where;
        }
    }
}

TEST_F(Completing, TheNoticeNumberIsTakenOnTheCountersFirstRowByItsIncrement)
{
    component.Execute("DELETE FROM tbContadores");
    const long first = component.Insert("INSERT INTO tbContadores (mailling_no) VALUES (null)");
    const long second = component.Insert("INSERT INTO tbContadores (mailling_no) VALUES (7)");
    dbschema::StatementLog log;
    Cut(false);
    ReciboData a = Record("C-1");
    a.Aviso_Cobranca = true;
    ASSERT_EQ(Import(a).result, "");
    EXPECT_EQ(log.Matching("tbContadores"),
              (std::vector<std::string>{
                  "SELECT TOP 1 contador_id FROM tbContadores ORDER BY contador_id",
                  "UPDATE tbContadores SET mailling_no = ISNULL(mailling_no, 0) + 1 WHERE contador_id = " + S(first),
                  "SELECT mailling_no FROM tbContadores WHERE contador_id = " + S(first)}));

    // Another importer on a link of its own takes the next number; a second import on a new link
    // takes the one after.
    {
        db::Connection other;
        other.Open(component.database.ConnectionString());
        other.Execute("UPDATE tbContadores SET mailling_no = ISNULL(mailling_no, 0) + 1 WHERE contador_id = " + S(first));
    }
    Cut(false);
    ReciboData b = Record("C-2");
    b.Aviso_Cobranca = true;
    ASSERT_EQ(Import(b).result, "");
    EXPECT_EQ(Notices(Id("C-1")) + " " + Notices(Id("C-2")), "1/1/client 1/3/client");
    EXPECT_EQ(Show(Committed("SELECT mailling_no FROM tbContadores WHERE contador_id = " + S(second))), "7");
}

// Drops every link at the first probe after a statement that holds the fragment has run.
class DroppingSession : public dbschema::ForwardingSession
{
public:
    DroppingSession(std::unique_ptr<db::Session> inner, std::string& fragment, std::function<void()> drop)
        : ForwardingSession(std::move(inner)), fragment_(fragment), drop_(std::move(drop))
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (due_ && text.find("@@TRANCOUNT") != std::string_view::npos) {
            due_ = false;
            fragment_.clear();
            drop_();
        }
        const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
        if (!fragment_.empty() && text.find(fragment_) != std::string_view::npos) due_ = true;
        return n;
    }

private:
    std::string& fragment_;
    std::function<void()> drop_;
    bool due_ = false;
};

TEST_F(Completing, ALinkLostAfterTheFirstWriteLosesTheWholeRecordAndSaysSo)
{
    std::string fragment;
    dbschema::BackendWrap dropping("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(
            std::make_unique<DroppingSession>(engine.Open(s), fragment, [this] { Cut(false); }));
    });
    Cut(false);
    const struct
    {
        const char* what;
        const char* after;
        bool again; // the same plain record imported before: the import has nothing to write
        std::string result;
        long stored;
    } cases[] = {
        {"after the receipt's insert", "INSERT INTO tbClientes_Rarireze_Recibos (", false, TransaccaoPerdida, 0},
        // The collection's own failure first, as the host is told of any failed collection.
        {"inside the collection", "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos", false,
         std::string(ErroCobrancas) + "\r" + TransaccaoPerdida, 0},
        {"before the first write: no write is made on the new link", "SELECT max(apolice_id)", false,
         TransaccaoPerdida, 0},
        // The import looks up under its receipt's lock: a link lost there takes the lock with it.
        {"a record with nothing to write", "SELECT TOP 2", true, TransaccaoPerdida, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string numero = "L-" + S(++n);
        ReciboData r = Record(numero);
        if (c.again) {
            ReciboData before = Record(numero);
            ASSERT_EQ(Import(before).result, "") << c.what;
        } else {
            r.Data_Cobranca = DateSerial(2025, 4, 2);
            r.PP_Valor = Currency(100);
            r.Aviso_Cobranca = true;
        }
        fragment = c.after;
        const Outcome o = Import(r);
        EXPECT_TRUE(fragment.empty()) << c.what << ": the link was not dropped";
        fragment.clear();
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'"), c.stored) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos p, tbClientes_Rarireze_Recibos r WHERE "
                        "p.recibo_id = r.recibo_id AND r.recibo_no = '" +
                        numero + "'"),
                  c.again ? 1 : 0)
            << c.what;
        EXPECT_EQ(Count("FROM tbMailling_Details"), 0) << c.what;
        EXPECT_FALSE(BatchOpen()) << c.what;
    }
    EXPECT_EQ(Balance(), "0");
}

} // namespace
