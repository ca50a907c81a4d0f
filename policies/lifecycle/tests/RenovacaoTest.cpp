// The renewal of an annual term on a fixture catalog: the dates, what is carried, moved and left,
// the statements sent, and a fault at any statement leaving the caller's transaction to its owner.
#include "policies/lifecycle/logic/Renovacao.h"
#include "policies/lifecycle/tests/RenewalFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/StatementLog.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace policies;
using core::Variant;

namespace {

class Renewal : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;

    std::string Text(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        if (v.IsNull()) return "NULL";
        if (v.IsEmpty()) return "(none)";
        if (v.VarType() == core::vbDate) return core::Format(v, "dd-mm-yyyy hh:nn:ss");
        if (v.VarType() == core::vbBoolean) return core::CBool(v) ? "1" : "0";
        return core::CStr(v);
    }
    std::string Of(long term, const std::string& column)
    {
        return Text("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar(sql)); }
    long Terms() { return Count("SELECT COUNT(*) FROM tbClientes_Rarireze"); }
};

TEST_F(Renewal, DatesFollowTheOldTermForTwelveMonths)
{
    const struct
    {
        const char* inicio;
        const char* termo;
        const char* novoInicio;
        const char* novoTermo;
    } cases[] = {
        {"2024-01-01", "2024-12-31", "01-01-2025 00:00:00", "31-12-2025 00:00:00"},
        {"2022-03-01", "2023-02-28", "01-03-2023 00:00:00", "28-02-2024 00:00:00"},
        {"2023-03-01", "2024-02-29", "01-03-2024 00:00:00", "28-02-2025 00:00:00"},
        {"2023-05-01", "2024-04-30", "01-05-2024 00:00:00", "30-04-2025 00:00:00"},
        {"2023-05-01", "2024-04-30 16:45:00", "01-05-2024 16:45:00", "30-04-2025 00:00:00"},
    };
    for (const auto& c : cases) {
        const long old = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, tipo_id, nvigor, data_inicio, "
                                          "data_termo) VALUES (1, 1, 0, '" +
                                          std::string(c.inicio) + "', '" + c.termo + "')");
        // Its own contract, as every term is once a window opened it.
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(old));
        const long renewed = RenovarAnuidade(old);
        ASSERT_NE(renewed, 0) << c.termo;
        EXPECT_NE(renewed, old);
        EXPECT_EQ(Of(renewed, "data_inicio"), c.novoInicio) << c.termo;
        EXPECT_EQ(Of(renewed, "data_termo"), c.novoTermo) << c.termo;
        EXPECT_EQ(Of(renewed, "tipo_id"), "2") << c.termo;
        EXPECT_EQ(Of(renewed, "nvigor"), "0") << c.termo;
        EXPECT_EQ(Of(old, "nvigor"), "1") << c.termo;
        EXPECT_EQ(Of(old, "tipo_id"), "1") << c.termo;
    }
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Renewal, AnyStateGivesAContinuedTermKeepingTheOldInForceFlag)
{
    // Cancelled, suspended, and a term no longer in force; then a term that already has a successor.
    for (const auto& [tipo, nvigor] : {std::pair{3, 0}, std::pair{6, 0}, std::pair{1, 1}}) {
        const long old = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, tipo_id, nvigor, data_inicio, data_termo) VALUES (1, " +
            std::to_string(tipo) + ", " + std::to_string(nvigor) + ", '2024-01-01', '2024-12-31')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(old));
        const long renewed = RenovarAnuidade(old);
        ASSERT_NE(renewed, 0) << tipo;
        EXPECT_EQ(Of(renewed, "tipo_id"), "2") << tipo;
        EXPECT_EQ(Of(renewed, "nvigor"), std::to_string(nvigor)) << tipo;
        EXPECT_EQ(Of(old, "tipo_id"), std::to_string(tipo)) << tipo;
        if (tipo == 1) {
            const long further = RenovarAnuidade(old);
            ASSERT_NE(further, 0) << "a term with a successor is renewed again";
            EXPECT_NE(further, renewed);
            EXPECT_EQ(Of(further, "data_inicio"), "01-01-2025 00:00:00");
        }
    }
}

TEST_F(Renewal, ATermWithoutAnEndLeavesNothingAndReports)
{
    const long old = component.Insert(
        "INSERT INTO tbClientes_Rarireze (contacto_id, tipo_id, nvigor, data_inicio) VALUES (1, 1, 0, '2024-01-01')");
    const long terms = Terms();
    EXPECT_EQ(RenovarAnuidade(old), 0);
    EXPECT_EQ(Terms(), terms);
    EXPECT_EQ(Of(old, "nvigor"), "0");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "frmRenovacao");
    EXPECT_EQ(capture.Reports()[0].procedure, "Command1_Click");
    EXPECT_FALSE(modCode::InTransaction()) << "its own transaction is gone";
}

TEST_F(Renewal, CarriesMovesAndLeavesWhatTheTermHolds)
{
    const auto r = policies::testing::MakeRenewalTerm(component);
    const long atvars = Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar");
    dbschema::StatementLog log;
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    const long n = RenovarAnuidade(r.term);
    ASSERT_NE(n, 0);
    const std::string o = std::to_string(r.term), t = std::to_string(n);
    EXPECT_EQ(Of(n, "premio_total"), "312,45");
    EXPECT_EQ(Of(n, "apolice_no"), "AU-1");
    EXPECT_EQ(Of(n, "apolice_main_id"), o);

    // Links: every one but the variable-premium link without its object; the excluded one without
    // its date, none with its capital or inclusion date.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + t), "4");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE (capital IS NOT NULL OR data IS NOT NULL "
                   "OR excluido_data IS NOT NULL) AND apolice_id = " + t),
              "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE bem_id = 502 AND excluido = 1 AND "
                   "apolice_id = " + t),
              "1");
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Bem_Links WHERE bem_id = 501 AND apolice_id = " + t),
              "Moradia em Sintra");
    EXPECT_EQ(Text("SELECT predefinido FROM tbClientes_Rarireze_Bem_Links WHERE tipo_bem_id = 1 AND excluido = 0 AND "
                   "apolice_id = " + t),
              "1");
    // The variable-premium object is copied, with no effective capital, notes or sheets.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar"), atvars + 1);
    const std::string copy =
        Text("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE tipo_bem_id = 7 AND apolice_id = " + t);
    EXPECT_NE(copy, std::to_string(r.atvar));
    EXPECT_EQ(Text("SELECT capital_previsional FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + copy), "250000");
    EXPECT_EQ(Text("SELECT capital_efetivo FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + copy), "0");
    EXPECT_EQ(Text("SELECT taxa_comercial FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + copy), "0,0123");
    EXPECT_EQ(Text("SELECT fat FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + copy), "1,5");
    EXPECT_EQ(Text("SELECT obs FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + copy), "NULL");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id = " + copy), "0");
    EXPECT_EQ(Text("SELECT capital_efetivo FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + std::to_string(r.atvar)),
              "241000,5");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id = " +
                   std::to_string(r.atvar)),
              "2");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + o), "5");

    // Catalogue coverages: value and text only.
    EXPECT_EQ(Text("SELECT texto FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 11 AND apolice_id = " + t),
              "Franquia 10%");
    EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 11 AND apolice_id = " + t),
              "5000");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 11 AND apolice_id = " + t +
                   " AND taxa IS NULL AND franquia IS NULL AND copagamento IS NULL AND premio_fixo IS NULL AND obs IS NULL"),
              "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = 12 AND apolice_id = " + t), "1");
    // Own coverages: new ids, their coverage rows, parents re-pointed to the copies.
    const auto own = [&](const char* descrit, const char* column) {
        return Text("SELECT " + std::string(column) +
                    " FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE descrit = '" + descrit +
                    "' AND apolice_id = " + t);
    };
    const std::string grupo = own("Extras", "cobertura_user_id");
    EXPECT_GE(std::stol(grupo), 10000000);
    EXPECT_NE(grupo, std::to_string(r.grupo));
    EXPECT_EQ(own("Extras", "code"), "NULL");
    EXPECT_EQ(own("Vidros", "depende_id"), grupo);
    EXPECT_EQ(own("Vidros", "taxa"), "NULL");
    EXPECT_EQ(own("Extensão", "depende_id"), grupo) << "a parent copied after its child";
    EXPECT_EQ(own("Reboque", "depende_id"), "11") << "a catalogue parent as stored";
    EXPECT_EQ(Text("SELECT texto FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = " + own("Vidros", "cobertura_user_id")),
              "Sem franquia");
    EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = " + own("Vidros", "cobertura_user_id")),
              "750");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id = " + own("Reboque", "cobertura_user_id")),
              "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + t), "5");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + o), "5");

    // Notes as stored; amendments and advance receipts move; the rest stays.
    EXPECT_EQ(Text("SELECT descrit FROM tbClientes_Rarireze_Obs WHERE descrit IS NOT NULL AND apolice_id = " + t),
              "Revisão pedida pela D. Conceição; carro d'Ávila");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs WHERE descrit IS NULL AND apolice_id = " + t), "1");
    EXPECT_EQ(Text("SELECT apolice_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'A-1'"), t);
    EXPECT_EQ(Text("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'R-2'"), t);
    EXPECT_EQ(Text("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'R-1'"), o);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + o), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + o), "1");

    // The statements, text for text.
    for (const std::string& s : std::vector<std::string>{
             "SELECT * FROM tbClientes_Rarireze WHERE apolice_id=" + o,
             "SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = " + t,
             "UPDATE tbClientes_Rarireze SET tipo_id = 2, data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) , "
             "data_termo = CONVERT(DATETIME,'2025-12-31 00:00:00',102) WHERE apolice_id = " + t,
             "UPDATE tbClientes_Rarireze SET nvigor = 1 WHERE apolice_id = " + o,
             "SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + o,
             "SELECT capital_previsional, capital_efetivo, fat, inem, selo, taxa_comercial FROM "
             "tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + std::to_string(r.atvar),
             "INSERT INTO tbClientes_Rarireze_Bem_ATVar (tipo_bem_id, capital_previsional, capital_efetivo, fat, inem, "
             "selo, taxa_comercial) VALUES (7, 250000, 0, 1.5, 0.02, 0.05, 0.0123)",
             "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, excluido) "
             "VALUES (" + t + ", 501, 3, 0, 'Moradia em Sintra', 0)",
             "SELECT * FROM tbClientes_Rarireze_Coberturas WHERE cobertura_id < 10000000 AND apolice_id = " + o,
             "INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (" + t +
                 ", 11, 5000, 'Franquia 10%')",
             "SELECT tbClientes_Rarireze_Coberturas_UserSpecific.*, tbClientes_Rarireze_Coberturas.cobertura_id, "
             "tbClientes_Rarireze_Coberturas.valor as cobertura_valor, tbClientes_Rarireze_Coberturas.texto as "
             "cobertura_texto FROM tbClientes_Rarireze_Coberturas_UserSpecific LEFT JOIN tbClientes_Rarireze_Coberturas "
             "ON tbClientes_Rarireze_Coberturas.cobertura_id = tbClientes_Rarireze_Coberturas_UserSpecific.cobertura_user_id "
             "WHERE tbClientes_Rarireze_Coberturas_UserSpecific.apolice_id = " + o,
             "INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, descrit, depende_id, valor, texto) "
             "VALUES (" + t + ", 'Reboque', 11, 1, '0')",
             "UPDATE tbClientes_Rarireze_Actas SET apolice_id=" + t + " WHERE apolice_id = " + o,
             "UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + t + " WHERE tipo_id = 2 AND apolice_id=" + o,
             "SELECT * FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + o,
             "INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + t + ", null)",
         })
        EXPECT_EQ(log.Matching(s).size(), 1u) << s;
    EXPECT_EQ(log.Matching("SELECT @@Identity as last").size(), 5u) << "the object copy and four own coverages";
}

// Refuses, as a server would, the statements holding a fragment.
std::string refused;

class RenewalFaults : public Renewal
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                               }};
    void SetUp() override
    {
        refused.clear();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    void TearDown() override { refused.clear(); }
};

TEST_F(RenewalFaults, AFaultAtAnyStatementLeavesTheCallersTransactionToItsOwner)
{
    const auto r = policies::testing::MakeRenewalTerm(component);
    const std::string o = std::to_string(r.term);
    const auto state = [&] {
        return std::vector<std::string>{
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze"),
            Of(r.term, "nvigor"),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE apolice_id = " + o),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + o),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links"),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar"),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas"),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas_UserSpecific"),
            Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs"),
        };
    };
    const auto before = state();
    for (const char* fragment :
         {"SELECT * FROM tbClientes_Rarireze WHERE", "INSERT INTO [tbClientes_Rarireze]", "SELECT data_termo",
          "UPDATE tbClientes_Rarireze SET tipo_id", "SET nvigor = 1", "SELECT * FROM tbClientes_Rarireze_Bem_Links",
          "FROM tbClientes_Rarireze_Bem_ATVar WHERE", "INSERT INTO tbClientes_Rarireze_Bem_ATVar",
          "INSERT INTO tbClientes_Rarireze_Bem_Links", "SELECT * FROM tbClientes_Rarireze_Coberturas WHERE",
          "INSERT INTO tbClientes_Rarireze_Coberturas (", "SELECT tbClientes_Rarireze_Coberturas_UserSpecific",
          "INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific", "SELECT @@Identity",
          "UPDATE tbClientes_Rarireze_Coberturas_UserSpecific", "UPDATE tbClientes_Rarireze_Actas",
          "UPDATE tbClientes_Rarireze_Recibos", "SELECT * FROM tbClientes_Rarireze_Obs",
          "INSERT INTO tbClientes_Rarireze_Obs"}) {
        {
            // The import's transaction, on the shared connection.
            db::Transaction importing(Data.SqlServer(), db::Transaction::Begin, "import");
            // The import holds the contract's terms before it reads them.
            HoldUntilEnd(Data.SqlServer(), ContractTermsLock(r.term));
            refused = fragment;
            EXPECT_EQ(RenovarAnuidade(r.term), 0) << fragment;
            refused.clear();
            EXPECT_TRUE(modCode::InTransaction()) << fragment << ": the owner's to end";
            importing.Rollback();
        }
        EXPECT_EQ(state(), before) << fragment;
    }
    EXPECT_TRUE(prompts.Shown().empty());
    // Without a caller's transaction the renewal is one of its own: nothing is left by halves.
    refused = "INSERT INTO tbClientes_Rarireze_Obs";
    EXPECT_EQ(RenovarAnuidade(r.term), 0);
    refused.clear();
    EXPECT_FALSE(modCode::InTransaction());
    EXPECT_EQ(state(), before);
}

TEST_F(Renewal, InsideACallersTransactionNothingIsCommitted)
{
    const auto r = policies::testing::MakeRenewalTerm(component);
    const long terms = Terms();
    {
        db::Transaction importing(Data.SqlServer(), db::Transaction::Begin, "import");
        // The import holds the contract's terms before it reads them.
        HoldUntilEnd(Data.SqlServer(), ContractTermsLock(r.term));
        EXPECT_NE(RenovarAnuidade(r.term), 0);
        EXPECT_TRUE(modCode::InTransaction());
        importing.Rollback();
    }
    EXPECT_EQ(Terms(), terms);
    EXPECT_EQ(Of(r.term, "nvigor"), "0");
}

} // namespace
