// Whole imports of a host's receipts: a corrected total applied or told, no placeholder dates in the
// books, and the insurer of a policy found by its external id.
#include "policies/import/ImportFrame.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;

namespace {

using policies::testing::S;
using policies::testing::Show;

class Importing : public ::testing::Test, protected policies::testing::ReceiptBook
{
protected:
    // The policy's number kept converted, as the policy window stores it.
    void SetUp() override
    {
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_no_converted = 'AU1' WHERE apolice_id = " + S(term));
    }
    static ReciboData Record(const std::string& numero, long tipo = zbReciboPremio)
    {
        ReciboData r;
        r.Tipo = tipo;
        r.Recibo_No = numero;
        r.Apolice_No = "AU-1";
        r.Data_Vencimento = DateSerial(2025, 3, 20);
        r.Data_Inicio = DateSerial(2025, 3, 1);
        r.Data_Fim = DateSerial(2025, 5, 31);
        r.Premio_comercial = Currency(90);
        r.Premio_total = Currency(100);
        r.Comissao = Currency(12);
        return r;
    }
    struct Outcome
    {
        std::string result, warnings;
        long flags = 0;
    };
    static Outcome Import(ReciboData& r, bool guessPeriod = false)
    {
        ImportOptions options;
        options.AllowUpdate = true;
        options.AllowAdivinhaDatasPeriodo = guessPeriod;
        Outcome o;
        std::string changeLog;
        o.result = Importar(r, options, o.warnings, o.flags, changeLog);
        return o;
    }
    long Stored(const std::string& numero)
    {
        return core::CLng(Committed("SELECT ISNULL(MAX(recibo_id), 0) FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                                    numero + "'"));
    }
    std::string Instalment(long recibo)
    {
        return Show(Committed("SELECT SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                              S(recibo))) +
               "/" + Show(Column("pp_valor", recibo)) + "/" + Show(Column("pp_prestacao_min", recibo));
    }
    long TermOf(const std::string& numero, const std::string& seguradora, const std::string& auxId)
    {
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id, aux_id) VALUES (" +
            S(client) + ", " + seguradora + ", '" + numero + "', '" + numero + "', 1, 0, '2025-01-01', '2025-12-31', 1, 3, '" +
            auxId + "')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        return id;
    }
};

TEST_F(Importing, ACorrectedTotalFollowsAnUnpaidReceiptAndIsToldWhereItCannot)
{
    const std::string told = "O prémio total do recibo nº ";
    const struct
    {
        const char* numero;
        std::function<void(long)> setup; // on the stored receipt
        std::string total, instalment, clientLegs;
        std::string reason; // of the warning when the total stays; "" when it changed
    } cases[] = {
        {"P-1", {}, "120", "120/120/120", "120/100", ""},
        {"P-2",
         [&](long id) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE recibo_id = " + S(id));
         },
         "100", "100/100/100", "", "o recibo tem pagamentos registados"},
        {"P-3",
         [&](long id) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET data_pag = '2025-03-10' WHERE recibo_id = " +
                               S(id));
         },
         "100", "100/100/100", "", "o recibo tem pagamentos registados"},
        {"P-4",
         [&](long id) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET doc_no = 'MB-4' WHERE recibo_id = " + S(id));
         },
         "100", "100/100/100", "", "o recibo tem pagamentos registados"},
        {"P-5", [&](long id) { Set(id, "p_directo = 1, p_directo_efectuado = 1"); }, "100", "100/100/100", "",
         "o recibo já foi pago na seguradora"},
        {"P-6", [&](long id) { Set(id, "p_directo = 1"); }, "100", "100/100/100", "", "o recibo é cobrado pela seguradora"},
        {"P-7", [&](long id) { Set(id, "pcontas = 1"); }, "100", "100/100/100", "",
         "o recibo já foi incluído numa liquidação"},
    };
    for (const auto& c : cases) {
        ReciboData first = Record(c.numero);
        first.Seguradora_ID = insurer;
        ASSERT_EQ(Import(first).result, "") << c.numero;
        const long id = Stored(c.numero);
        if (c.setup) c.setup(id);

        ReciboData again = Record(c.numero);
        again.Seguradora_ID = insurer;
        again.Premio_total = Currency(120);
        const Outcome o = Import(again);
        EXPECT_EQ(o.result, "") << c.numero;
        EXPECT_EQ(o.flags, 1) << c.numero;
        EXPECT_EQ(again.Recibo_ID, id) << c.numero;
        EXPECT_EQ(Show(Column("premio_total", id)), c.total) << c.numero;
        EXPECT_EQ(Instalment(id), c.instalment) << c.numero;
        EXPECT_EQ(Legs(client, id, 2), c.clientLegs) << c.numero;
        if (c.reason.empty()) {
            EXPECT_NE(o.warnings.find("\nPrémio Total: 100 -> 120"), std::string::npos) << o.warnings;
            EXPECT_EQ(o.warnings.find(told), std::string::npos) << o.warnings;
        } else {
            EXPECT_NE(o.warnings.find(told + c.numero + " não foi alterado de 100,00 para 120,00: " + c.reason + "."),
                      std::string::npos)
                << c.numero << ": " << o.warnings;
        }
    }
    // The new total's legs balance the client and the insurer as the old ones did.
    EXPECT_EQ(Net(client, Stored("P-1")), "120");
    EXPECT_EQ(Net(insurer, Stored("P-1")), "-120");
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Importing, NoDateBefore1900IsStoredAndARequiredOneRefusesTheLine)
{
    const std::string noDue = "Não foi definida uma Data de Emissão ou Data de Vencimento para o recibo nº ";
    const struct
    {
        const char* numero;
        long tipo;
        long pDirecto;
        bool withPeriod, guessPeriod;
        std::string result;
        std::string dates; // issue/due of the stored receipt
    } cases[] = {
        {"E-1", zbReciboEstorno, 0, true, false, "", "Null/Null"},
        {"E-2", zbReciboEstorno, 0, false, true, "Não foi possível determinar as Datas de Período do Recibo (AU-1).", ""},
        {"S-1", zbReciboIndeminizacao, 0, false, false, "", "Null/Null"},
        {"RB-1", zbReciboReembolso, 1, false, false, "", "Null/Null"},
        {"RB-2", zbReciboReembolso, 0, false, false, noDue + "RB-2.", ""},
    };
    for (const auto& c : cases) {
        ReciboData r = Record(c.numero, c.tipo);
        r.Seguradora_ID = insurer;
        r.Data_Vencimento = core::DateTime();
        if (!c.withPeriod) r.Data_Inicio = r.Data_Fim = core::DateTime();
        r.P_Directo = c.pDirecto;
        EXPECT_EQ(Import(r, c.guessPeriod).result, c.result) << c.numero;
        const long id = Stored(c.numero);
        if (!c.result.empty()) {
            EXPECT_EQ(id, 0) << c.numero;
            continue;
        }
        EXPECT_EQ(Show(Column("data_emissao", id)) + "/" + Show(Column("data_vencimento", id)), c.dates) << c.numero;
    }
    const std::string early = " < CONVERT(DATETIME,'1900-01-02 00:00:00',102)";
    std::string any;
    for (const char* column : {"data_emissao", "data_vencimento", "data_resolucao", "data_inicio", "data_fim",
                               "data_liquidacao", "pp_data_inicio", "created_date", "modified_date"})
        any += std::string(any.empty() ? "" : " OR ") + column + early;
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE " + any), 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE data" + early), 0);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Importing, APolicyFoundByItsExternalIdGivesItsInsurerOrRefusesWithoutOne)
{
    TermOf("EXT-1", S(insurer), "APL-EXT-1");
    TermOf("EXT-2", "NULL", "APL-EXT-2");

    ReciboData r = Record("X-1");
    r.Apolice_No = "EXT-1";
    r.Apolice_Aux_ID = "APL-EXT-1";
    EXPECT_EQ(Import(r).result, "");
    EXPECT_EQ(r.Seguradora_ID, insurer);
    EXPECT_EQ(Legs(insurer, r.Recibo_ID, 1), "0/100");
    EXPECT_EQ(Legs(client, r.Recibo_ID, 1), "100/0");

    ReciboData none = Record("X-2");
    none.Apolice_No = "EXT-2";
    none.Apolice_Aux_ID = "APL-EXT-2";
    EXPECT_EQ(Import(none).result, "Não foi possível determinar a seguradora da apólice nº EXT-2.");
    EXPECT_EQ(Stored("X-2"), 0);
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
