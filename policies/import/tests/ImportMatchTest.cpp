// Finding an imported receipt, its policy and its annual term on a fixture of insurers, contracts
// and terms; the silent renewal inside an import and what undoes it.
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportMatch.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;

namespace {

std::string S(long v) { return std::to_string(v); }

class Matching : public ::testing::Test, protected policies::testing::ImportFixture
{
protected:
    // One annual term; the contract is the term's own id unless given.
    long Term(long seguradora, const std::string& numero, const std::string& inicio, const std::string& termo,
              long contrato = 0, long nvigor = 0, const std::string& extra = {}, const std::string& extraValues = {})
    {
        const auto date = [](const std::string& d) { return d.empty() ? std::string("NULL") : "'" + d + "'"; };
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo" +
            extra + ") VALUES (1, " + S(seguradora) + ", '" + numero + "', '" + numero + "', 1, " + S(nvigor) + ", " +
            date(inicio) + ", " + date(termo) + extraValues + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(contrato ? contrato : id) +
                          " WHERE apolice_id = " + S(id));
        return id;
    }
    long Receipt(long term, const std::string& numero, long tipo = 1, const std::string& extra = {},
                 const std::string& extraValues = {})
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, recibo_no_converted, "
                                "tipo_id" +
                                extra + ") VALUES (" + (term ? S(term) : std::string("NULL")) + ", '" + numero + "', '" +
                                numero + "', " + S(tipo) + extraValues + ")");
    }
    long Terms(long contrato)
    {
        return core::CLng(Committed("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(contrato)));
    }

    struct Found
    {
        std::string result;
        ReciboData r;
        bool found = false;
    };
    // The matching alone, in a frame of its own that ends normally.
    Found Find(ReciboData r, const ImportOptions& o = {})
    {
        std::string warnings;
        ImportFrame frame("Importar", warnings);
        Found out;
        out.result = frame.Run([&](ImportFrame& f) { out.found = Encontrar(f, r, o); });
        out.r = r;
        return out;
    }
    static ReciboData Premium(long seguradora, const std::string& apolice, const std::string& recibo = "NOVO-1")
    {
        ReciboData r;
        r.Tipo = zbReciboPremio;
        r.Seguradora_ID = seguradora;
        r.Apolice_No = apolice;
        r.Recibo_No = recibo;
        r.Data_Vencimento = DateSerial(2025, 6, 1);
        r.Data_Inicio = DateSerial(2025, 6, 1);
        r.Data_Fim = DateSerial(2025, 8, 31);
        r.Premio_Simples = Currency(100);
        r.Premio_total = Currency(130);
        r.Comissao = Currency(12);
        return r;
    }
};

TEST_F(Matching, ReceiptAndPolicy)
{
    const long a = Term(3, "AB1234", "2025-01-01", "2025-12-31", 0, 1, ", aux_id", ", 'POL-A'");
    const long b = Term(3, "XY5678", "2025-01-01", "2025-12-31");
    const long c = Term(3, "1234", "2025-01-01", "2025-12-31");
    Term(3, "AA9999", "2025-01-01", "2025-12-31");
    Term(3, "BB9999", "2025-01-01", "2025-12-31");
    Term(3, "ZZ183", "2025-01-01", "2025-12-31");
    Term(3, "1E5", "2025-01-01", "2025-12-31");
    Term(3, "1234567890123456789", "2025-01-01", "2025-12-31");
    const long k = Term(7, "AB1234", "2025-01-01", "2025-12-31");
    const long old = Term(3, "QQ1", "2010-01-01", "2010-12-31", 0, 1, ", aux_id", ", 'POL-OLD'");
    const long oldLast = Term(3, "QQ1", "2011-01-01", "2011-12-31", old);

    const long byAux = Receipt(a, "R100", 1, ", aux_id", ", 77");
    const long orphan = Receipt(0, "R101", 1, ", aux_id", ", 79");
    const long refund = Receipt(a, "R200", 3);
    const long premium = Receipt(a, "R200", 1);
    Receipt(a, "R300", 1, ", p_directo_efectuado, pp_valor", ", 0, 500");
    const long direct = Receipt(a, "R300", 1, ", p_directo_efectuado, pp_valor", ", 1, 10");
    const long elsewhere = Receipt(b, "R400", 1);

    const struct
    {
        const char* what;
        std::function<void(ReciboData&, ImportOptions&)> change;
        std::string result;
        bool found;
        long recibo, apolice, contrato, seguradora;
    } cases[] = {
        {"unknown Aux_ID: new although its number is stored",
         [](ReciboData& r, ImportOptions&) { r.Aux_ID = "78", r.Recibo_No = "R100"; }, "", false, 0, a, a, 3},
        {"found by Aux_ID", [](ReciboData& r, ImportOptions&) { r.Aux_ID = "77", r.Apolice_No = ""; }, "", true,
         byAux, a, a, 3},
        {"found by Aux_ID without a term: the policy by number", [](ReciboData& r, ImportOptions&) { r.Aux_ID = "79"; },
         "", true, orphan, 0, a, 3},
        {"AB-123/4 is AB1234", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "ab-123/4"; }, "", false, 0, a, a, 3},
        {"a suffix of one contract", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "5678"; }, "", false, 0, b, b,
         3},
        {"a suffix of two contracts", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "9999"; },
         "Não foi possível encontrar a Apólice nº 9999.", false, 0, 0, 0, 3},
        {"a wildcard", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "%"; },
         "Não foi possível encontrar a Apólice nº %.", false, 0, 0, 0, 3},
        {"an underscore taken as itself", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "1_3"; },
         "Não foi possível encontrar a Apólice nº 1_3.", false, 0, 0, 0, 3},
        {"001234 is 1234 beside 1E5 and 19 digits", [](ReciboData& r, ImportOptions&) { r.Apolice_No = "001234"; },
         "", false, 0, c, c, 3},
        {"the policy's id of another insurer", [](ReciboData& r, ImportOptions&) {
             r.Seguradora_ID = 7, r.Apolice_Aux_ID = "POL-A", r.Apolice_No = "AB1234";
         }, "", false, 0, k, k, 7},
        {"no insurer", [](ReciboData& r, ImportOptions&) { r.Seguradora_ID = 0; },
         "Não foi possível encontrar a Apólice nº AB1234.", false, 0, 0, 0, 0},
        {"across insurers the term in force", [](ReciboData& r, ImportOptions& o) {
             r.Seguradora_ID = 0, o.AllowToFindApoliceInMultiSeguradora = true;
         }, "", false, 0, k, k, 7},
        {"no policy number", [](ReciboData& r, ImportOptions&) { r.Apolice_No = ""; },
         "A origem não tem número de apólice.", false, 0, 0, 0, 3},
        {"the lowest kind", [](ReciboData& r, ImportOptions&) { r.Recibo_No = "R200"; }, "", true, premium, a, a, 3},
        {"paid at the insurer before the larger plan", [](ReciboData& r, ImportOptions&) { r.Recibo_No = "R300"; },
         "", true, direct, a, a, 3},
        {"under another policy of the insurer", [](ReciboData& r, ImportOptions&) { r.Recibo_No = "R400"; }, "", true,
         elsewhere, b, a, 3},
        {"a receipt number behind a byte-order mark, with a no-break space",
         [](ReciboData& r, ImportOptions&) { r.Recibo_No = "\xEF\xBB\xBFr\xC2\xA0" "400"; }, "", true, elsewhere, b, a,
         3},
        {"a policy number with a no-break and a zero-width space",
         [](ReciboData& r, ImportOptions&) { r.Apolice_No = "ab\xC2\xA0" "12\xE2\x80\x8B" "34"; }, "", false, 0, a, a,
         3},
        {"a new claim: the highest term, the policy's id without a time limit", [&](ReciboData& r, ImportOptions&) {
             r.Tipo = zbReciboIndeminizacao, r.Apolice_Aux_ID = "POL-OLD", r.Apolice_No = "QQ1";
         }, "", false, 0, oldLast, old, 3},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium(3, "AB1234");
        ImportOptions o;
        c.change(r, o);
        const Found f = Find(r, o);
        EXPECT_EQ(f.result, c.result) << c.what;
        if (!c.result.empty()) continue;
        EXPECT_EQ(f.found, c.found) << c.what;
        EXPECT_EQ(f.r.Recibo_ID, c.recibo) << c.what;
        EXPECT_EQ(f.r.Apolice_ID, c.apolice) << c.what;
        EXPECT_EQ(f.r.Apolice_Main_ID, c.contrato) << c.what;
        EXPECT_EQ(f.r.Seguradora_ID, c.seguradora) << c.what;
    }
    (void)refund;
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Matching, TermAndRenewal)
{
    const long p1 = Term(5, "P1", "2024-04-01", "2025-03-31");
    const long q1 = Term(5, "Q1", "2023-01-01", "2023-12-31");
    const long q2 = Term(5, "Q1", "2025-01-01", "2025-12-31", q1);
    Term(5, "R1", "2025-01-01", "");
    Term(5, "S1", "", "2025-12-31");
    const long quarterly = component.Insert(
        "INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval) VALUES ('Trimestral', 3)");
    const long odd =
        component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval) VALUES ('?', 13)");
    const long g1 = Term(5, "G1", "2024-01-01", "2024-12-31", 0, 0, ", forma_pagamento_id", ", " + S(quarterly));
    Term(5, "G2", "2024-01-01", "2024-12-31", 0, 0, ", forma_pagamento_id", ", " + S(odd));
    const long loose = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                        "tipo_id, nvigor, data_inicio, data_termo) VALUES (1, 5, 'L1', 1, 0, "
                                        "'2024-01-01', '2024-12-31')");
    const core::DateTime far(core::CDate(modCode::GetServerDate()).Serial() + 1500);

    const auto period = [](int y1, int m1, int d1, int y2, int m2, int d2) {
        return [=](ReciboData& r, ImportOptions&) {
            r.Data_Inicio = DateSerial(y1, m1, d1), r.Data_Fim = DateSerial(y2, m2, d2);
        };
    };
    const struct
    {
        const char* what;
        const char* apolice;
        std::function<void(ReciboData&, ImportOptions&)> change;
        std::string result;
        long term; // -1: a renewed term
    } cases[] = {
        {"a period ending inside a term", "P1", period(2024, 6, 1, 2024, 9, 30), "", p1},
        {"the first term after the period", "Q1", period(2024, 3, 1, 2024, 6, 30), "", q2},
        {"30 days against 61 renews", "P1", period(2025, 3, 1, 2025, 5, 31), "", -1},
        {"30 days against 15 stays", "P1", period(2025, 3, 1, 2025, 4, 15), "", p1},
        {"an end too far ahead", "P1",
         [&](ReciboData& r, ImportOptions&) { r.Data_Inicio = DateSerial(2025, 3, 1), r.Data_Fim = far; },
         "A Data Fim do recibo é inválida: " + core::Format(core::Variant(far), "dd-mm-yyyy") + ".", 0},
        {"no renewal: the highest term", "Q1",
         [](ReciboData& r, ImportOptions& o) {
             r.Data_Inicio = DateSerial(2026, 3, 1), r.Data_Fim = DateSerial(2026, 5, 31), o.AutoRenew = false;
         },
         "", q2},
        {"no term end", "R1", period(2026, 3, 1, 2026, 5, 31), "Não foi possível determinar a Data Termo da Apólice nº R1.",
         0},
        {"no term start", "S1", period(2026, 3, 1, 2026, 5, 31),
         "Não foi possível determinar a Data Inicio da Apólice nº S1.", 0},
        {"a quarterly payment form", "G1",
         [](ReciboData& r, ImportOptions& o) {
             r.Data_Inicio = r.Data_Fim = {}, r.Data_Vencimento = DateSerial(2024, 5, 10);
             o.AllowAdivinhaDatasPeriodo = true;
         },
         "", g1},
        {"no term to guess from", "L1",
         [&](ReciboData& r, ImportOptions& o) {
             r.Apolice_ID = loose, r.Data_Inicio = r.Data_Fim = {}, o.AllowAdivinhaDatasPeriodo = true;
         },
         "Não foi possível determinar as Datas de Período do Recibo (L1).", 0},
        {"an interval of 13 months", "G2",
         [](ReciboData& r, ImportOptions& o) { r.Data_Inicio = r.Data_Fim = {}, o.AllowAdivinhaDatasPeriodo = true; },
         "Não foi possível determinar as Datas de Período do Recibo (G2).", 0},
    };
    // Each placement ends in a refusal of its own, which undoes a renewal made for it.
    const std::string placed = "colocado";
    for (const auto& c : cases) {
        ReciboData r = Premium(5, c.apolice);
        ImportOptions o;
        c.change(r, o);
        std::string warnings;
        ImportFrame frame("Importar", warnings);
        EXPECT_EQ(frame.Run([&](ImportFrame& f) {
            Encontrar(f, r, o);
            f.Refuse(placed);
        }),
                  c.result.empty() ? placed : c.result)
            << c.what;
        if (!c.result.empty()) continue;
        if (c.term == -1) {
            EXPECT_GT(r.Apolice_ID, loose) << c.what;
        } else {
            EXPECT_EQ(r.Apolice_ID, c.term) << c.what;
        }
        if (std::string(c.what) == "a quarterly payment form") {
            EXPECT_EQ(r.Data_Inicio, DateSerial(2024, 5, 10));
            EXPECT_EQ(r.Data_Fim, DateSerial(2024, 8, 10));
        }
    }
    EXPECT_EQ(Terms(p1), 1) << "every renewal undone";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Matching, SilentRenewalInsideTheImport)
{
    const long last = Term(5, "P1", "2023-04-01", "2024-03-31");
    ReciboData r = Premium(5, "P1");
    r.Data_Inicio = DateSerial(2025, 6, 1), r.Data_Fim = DateSerial(2025, 8, 31);

    // Two renewals in the call's own frame, seen only on the import's connection until it ends.
    std::string warnings;
    ImportFrame frame("Importar", warnings);
    long visibleBefore = -1;
    ASSERT_EQ(frame.Run([&](ImportFrame& f) {
        Encontrar(f, r, {});
        visibleBefore = Terms(last);
    }),
              "");
    EXPECT_EQ(visibleBefore, 1);
    EXPECT_EQ(Terms(last), 3);
    EXPECT_EQ(core::CDate(Committed("SELECT data_inicio FROM tbClientes_Rarireze WHERE apolice_id = " + S(r.Apolice_ID))),
              DateSerial(2025, 4, 1));
    EXPECT_EQ(core::CLng(Committed("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE data_inicio = '2024-04-01' AND "
                                   "apolice_main_id = " + S(last))),
              1);

    // A percentage refused after the renewal undoes it; the watch ends; Flags stay.
    const long other = Term(5, "P2", "2024-04-01", "2025-03-31");
    ReciboData refused = Premium(5, "P2");
    refused.Comissao_m_Perc = 100.5;
    std::string changeLog;
    long flags = 9;
    EXPECT_EQ(Importar(refused, {}, warnings, flags, changeLog),
              "O valor da percentagem de Comissão de Mediação é inválido, tem estar dentro do intervalo de [0 a 1].");
    EXPECT_GT(refused.Apolice_ID, other);
    EXPECT_EQ(Terms(other), 1);
    EXPECT_EQ(flags, 9);
    EXPECT_FALSE(Data.bSQLWatchTransaction);

    // A renewal refused by the server: nothing of the call is left.
    std::string fragment = "UPDATE tbClientes_Rarireze SET nvigor = 1";
    {
        dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
        });
        Cut(false); // the import's link is made again, through the refusing server
        ReciboData failing = Premium(5, "P2");
        EXPECT_EQ(Importar(failing, {}, warnings, flags, changeLog),
                  "Erro de processamento | Não foi possível renovar a apólice nº P2.");
    }
    EXPECT_EQ(Terms(other), 1);
    ASSERT_EQ(capture.Reports().size(), 1u) << "the renewal's own report";
    EXPECT_EQ(capture.Reports()[0].procedure, "Command1_Click");
}

TEST_F(Matching, TheWatch)
{
    const long last = Term(5, "P1", "2024-04-01", "2025-03-31");
    // The connection lost after a renewal: the renewal is gone with it.
    ReciboData r = Premium(5, "P1");
    std::string warnings;
    ImportFrame lost("Importar", warnings);
    EXPECT_EQ(lost.Run([&](ImportFrame& f) {
        Encontrar(f, r, {});
        Cut(true);
        f.Probe();
    }),
              TransaccaoPerdida);
    EXPECT_GT(r.Apolice_ID, last);
    EXPECT_EQ(Terms(last), 1);

    // A reconnection between the two starts of the watch, before anything is written, does not
    // stop the import: the second start forgets it.
    Cut(false);
    ReciboData quiet = Premium(5, "P1");
    ImportFrame reconnected("Importar", warnings);
    EXPECT_EQ(reconnected.Run([&](ImportFrame& f) {
        f.StartWatch();
        Cut(false);
        f.Probe();
        EXPECT_TRUE(Data.bSQLTransactionLost);
        f.StartWatch();
        Encontrar(f, quiet, {});
    }),
              "");
    EXPECT_EQ(Terms(last), 2) << "renewed and committed";
    EXPECT_FALSE(Data.bSQLWatchTransaction);
}

} // namespace
