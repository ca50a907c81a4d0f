// Two users acting on one term's coverages at once, each in a process of its own on the same catalog
// (coverage_peer for the coverages tab, renewal_peer for the term's delete and renewal), one of them
// stopped after its read: two saves of the coverages, a save and the term's delete, a save and the
// term's renewal take turns; the one who comes second finds what the first left or is told why it
// did nothing.
#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
#include "platform/db/Recordset.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Long enough for a loaded machine; a peer that takes longer has hung.
constexpr int ReplyWaitMs = 300000;
constexpr int Rounds = 3;

using Peer = std::unique_ptr<core::testkit::PipedChild>;

class CoveragesTogether : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    long ramo = 0;
    std::string lists;

    void SetUp() override
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const char* contact : {"1, 'Maria Santos'", "101, 'Atlântida Seguros'"})
            component.Execute(std::string("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (") + contact +
                              ")");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
        const long automovel = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                std::to_string(automovel) + ")");
        lists = std::to_string(
                    component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit) VALUES ('Anual')")) +
                ", " +
                std::to_string(component.Insert(
                    "INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')")) +
                ", " +
                std::to_string(
                    component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')"));
        // A group with three plain coverages under it.
        for (const char* coverage : {"1, NULL, 'A', 'Responsabilidade', 0", "2, 1, 'RC', 'Danos a terceiros', 1",
                                     "3, 1, 'V', 'Vidros', 1", "4, 1, 'QI', 'Quebra isolada', 1"})
            component.Execute("INSERT INTO tbCoberturas (cobertura_id, depende_id, code, descrit, valor, texto, "
                              "expand, obrigatoria, propriedade, taxa, franquia, copagamento, premio_fixo, "
                              "ramo_descrit_id) VALUES (" +
                              std::string(coverage) + ", 0, 1, 0, 0, 1, 0, 0, 0, " + std::to_string(automovel) + ")");
    }
    // A term in force of a contract of its own, coverage 2 chosen.
    long Term()
    {
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, ramo_id, forma_pagamento_id, "
            "local_pagamento_id, duracao_id, data_inicio, data_termo, apolice_no, tipo_id, nvigor, premio_total) "
            "VALUES (1, 101, " +
            std::to_string(ramo) + ", " + lists + ", '2024-01-01', '2024-12-31', 'CV-1', 1, 0, 312.45)");
        const std::string term = std::to_string(id);
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + term);
        component.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor) VALUES (" +
                          term + ", 2, 1000)");
        component.GrantContract(id);
        return id;
    }
    Peer Start(const char* program)
    {
        Peer p = std::make_unique<core::testkit::PipedChild>(
            std::vector<std::string>{program, component.database.ConnectionString(), component.user});
        EXPECT_EQ(p->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        return p;
    }
    std::string Ask(Peer& p, const std::string& line)
    {
        EXPECT_TRUE(p->WriteLine(line));
        return p->ReadLine(ReplyWaitMs).value_or("no answer");
    }
    // The first user is stopped under its lock after its read when the second acts: the second is
    // seen waiting for the first before the first goes on, and answers once the first ended. Nothing
    // when the second answered without waiting: the case then proved nothing.
    std::optional<std::pair<std::string, std::string>> Turns(Peer& a, const std::string& first, Peer& b,
                                                             const std::string& second)
    {
        const core::testkit::Turns t = core::testkit::TakeTurns(*a, first + " hold", *b, second, ReplyWaitMs);
        EXPECT_EQ(t.held, "held");
        if (t.noRace) {
            ADD_FAILURE() << *t.noRace;
            return std::nullopt;
        }
        return std::pair{t.first, t.second};
    }
    // The term's chosen coverages, by id.
    std::string Chosen(long term)
    {
        std::string out;
        db::Recordset rs(component.database.Connection(),
                         "SELECT cobertura_id FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " +
                             std::to_string(term) + " ORDER BY cobertura_id");
        for (; !rs.EOF(); rs.MoveNext())
            out += (out.empty() ? "" : ",") + core::CStr(rs["cobertura_id"].Value());
        return out;
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar("SELECT COUNT(*) " + sql)); }
};

TEST_F(CoveragesTogether, TwoSavesOfOneTermsCoveragesTakeTurnsAndTheSecondIsTold)
{
    Peer a = Start(LUMENO_COVERAGE_PEER), b = Start(LUMENO_COVERAGE_PEER);
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const long term = Term();
        // Both opened the term before either saved: each adds another coverage to what it loaded.
        ASSERT_EQ(Ask(a, "term " + std::to_string(term)), "opened");
        ASSERT_EQ(Ask(b, "term " + std::to_string(term)), "opened");
        ASSERT_EQ(Ask(a, "check 3"), "checked");
        ASSERT_EQ(Ask(b, "check 4"), "checked");
        const auto turns = Turns(a, "save", b, "save");
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first, "saved");
        EXPECT_EQ(second, std::string("refused ") + policies::ChangedMeanwhileText);
        EXPECT_EQ(Chosen(term), "2,3");
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
}

TEST_F(CoveragesTogether, ACoverageSaveAndTheTermsDeleteTakeTurnsAndLeaveNoCoverageOfADeletedTerm)
{
    Peer saver = Start(LUMENO_COVERAGE_PEER), deleter = Start(LUMENO_RENEWAL_PEER);
    for (const bool saveFirst : {true, false}) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(saveFirst ? "save first" : "delete first") + ", round " + std::to_string(round));
            const long term = Term();
            ASSERT_EQ(Ask(saver, "term " + std::to_string(term)), "opened");
            ASSERT_EQ(Ask(deleter, "term " + std::to_string(term)), "opened");
            ASSERT_EQ(Ask(saver, "check 3"), "checked");
            const auto turns = saveFirst ? Turns(saver, "save", deleter, "delete") : Turns(deleter, "delete", saver, "save");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, saveFirst ? "saved" : "deleted");
            EXPECT_EQ(second,
                      saveFirst ? std::string("deleted") : std::string("refused ") + policies::ChangedMeanwhileText);
            EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term)), 0);
            EXPECT_EQ(Chosen(term), "");
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(CoveragesTogether, ACoverageSaveAndTheTermsRenewalTakeTurnsAndTheNewTermGetsWhatWasThere)
{
    Peer saver = Start(LUMENO_COVERAGE_PEER), renewer = Start(LUMENO_RENEWAL_PEER);
    for (const bool saveFirst : {true, false}) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(saveFirst ? "save first" : "renewal first") + ", round " + std::to_string(round));
            const long term = Term();
            ASSERT_EQ(Ask(saver, "term " + std::to_string(term)), "opened");
            ASSERT_EQ(Ask(renewer, "open " + std::to_string(term)), "opened");
            ASSERT_EQ(Ask(saver, "check 3"), "checked");
            const auto turns = saveFirst ? Turns(saver, "save", renewer, "renew") : Turns(renewer, "renew", saver, "save");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, saveFirst ? "saved" : "renewed");
            EXPECT_EQ(second, saveFirst ? "renewed" : "saved");
            EXPECT_EQ(Chosen(term), "2,3");
            const long next = core::CLng(component.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE "
                                                          "apolice_main_id = " +
                                                          std::to_string(term)));
            ASSERT_NE(next, term);
            // The new term has the coverages the old one had when the renewal copied them.
            EXPECT_EQ(Chosen(next), saveFirst ? "2,3" : "2");
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

} // namespace
