// Two users acting on one term at once, each in a process of its own (renewal_peer) on the same
// catalog, one of them stopped after its read: a renewal and a delete of the term take turns, and
// so do two suspensions, an end and a correction of one suspension, a change of holder in place and
// a renewal or a delete, a cancellation and a renewal or another cancellation, putting a term in
// force and a renewal, the one who comes second acting on what the first left or told why it did
// nothing; two saves of a contract's terms add its automatic commission agent once.
#include "policies/lifecycle/tests/RenewalFixture.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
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

const char* const FirstTerm =
    "Não é possível apagar esta apólice porque é a primeira anuidade do contrato e o contrato "
    "tem outras anuidades registadas. Tem de remover todas as outras anuidades primeiro.";

using Peer = std::unique_ptr<core::testkit::PipedChild>;

class TermsTogether : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    Peer a, b;

    void SetUp() override
    {
        for (Peer* p : {&a, &b}) {
            *p = std::make_unique<core::testkit::PipedChild>(
                std::vector<std::string>{LUMENO_RENEWAL_PEER, component.database.ConnectionString(), component.user});
            ASSERT_EQ((*p)->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        }
    }
    std::string Ask(Peer& p, const std::string& line)
    {
        EXPECT_TRUE(p->WriteLine(line));
        return p->ReadLine(ReplyWaitMs).value_or("no answer");
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar("SELECT COUNT(*) " + sql)); }
    std::string Of(const std::string& term, const std::string& column)
    {
        const core::Variant v =
            component.Scalar("SELECT CAST(" + column + " AS int) FROM tbClientes_Rarireze WHERE apolice_id = " + term);
        return v.IsNull() ? "null" : std::to_string(core::CLng(v));
    }
    // The term renewed from this one, as a text; empty when there is none.
    std::string Successor(const std::string& term)
    {
        const core::Variant v =
            component.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_main_id = " + term +
                             " AND apolice_id <> " + term);
        return v.IsNull() ? std::string() : std::to_string(core::CLng(v));
    }
    // The first user is stopped under its lock after its read when the second acts: the second is
    // seen waiting for the first before the first goes on, and answers once the first ended. Nothing
    // when the second answered without waiting: the case then proved nothing.
    std::optional<std::pair<std::string, std::string>> Turns(const std::string& first, const std::string& second)
    {
        const core::testkit::Turns t = core::testkit::TakeTurns(*a, first + " hold", *b, second, ReplyWaitMs);
        EXPECT_EQ(t.held, "held");
        if (t.noRace) {
            ADD_FAILURE() << *t.noRace;
            return std::nullopt;
        }
        return std::pair{t.first, t.second};
    }
};

TEST_F(TermsTogether, ARenewalAndADeleteOfOneTermTakeTurnsAndLoseNothing)
{
    const struct
    {
        const char* name;
        bool renewFirst;
    } cases[] = {{"renewal first", true}, {"delete first", false}};
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const policies::testing::RenewalTerm r = policies::testing::MakeRenewalTerm(component);
            const std::string term = std::to_string(r.term);
            // Nothing that keeps a term from being deleted.
            component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + term);
            component.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + term);
            const long coverages = Count("FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + term);
            ASSERT_GT(coverages, 0);
            Peer& renewer = c.renewFirst ? a : b;
            Peer& deleter = c.renewFirst ? b : a;
            ASSERT_EQ(Ask(renewer, "open " + term), "opened");
            ASSERT_EQ(Ask(deleter, "term " + term), "opened");
            const auto turns = c.renewFirst ? Turns("renew", "delete") : Turns("delete", "renew");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            const std::string contract = "FROM tbClientes_Rarireze WHERE apolice_main_id = " + term;
            if (c.renewFirst) {
                EXPECT_EQ(first, "renewed");
                EXPECT_EQ(second, std::string("refused ") + FirstTerm);
                EXPECT_EQ(Count(contract), 2);
                // The new term with the coverages it was given, the contract with its agent and rights.
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Coberturas WHERE apolice_id IN (SELECT apolice_id " +
                                contract + " AND apolice_id <> " + term + ")"),
                          coverages);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + term), coverages);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + term), 1);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + term), 1);
            } else {
                EXPECT_EQ(first, "deleted");
                EXPECT_EQ(second, std::string("refused ") + policies::ChangedMeanwhileText);
                // Gone whole: no new term, nothing of the contract left behind.
                EXPECT_EQ(Count(contract), 0);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + term), 0);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + term), 0);
            }
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(TermsTogether, TwoSuspensionsOfOneTermTakeTurnsAndTheSecondIsTold)
{
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, seguradora_id, "
                                         "tipo_id, nvigor) VALUES ('SU-1', 1, 101, 1, 0)");
        const std::string term = std::to_string(id);
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + term);
        component.GrantContract(id);
        for (Peer* p : {&a, &b})
            ASSERT_EQ(Ask(*p, "suspend " + term), "opened");
        const auto turns = Turns("ok", "ok");
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first, "suspended");
        EXPECT_EQ(second, std::string("refused ") + policies::ChangedMeanwhileText);
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Suspensoes WHERE apolice_id = " + term), 1);
        // The state it goes back to is the one it had, not the suspension.
        EXPECT_EQ(core::CLng(component.Scalar("SELECT last_tipo_id FROM tbClientes_Rarireze_Suspensoes WHERE "
                                              "apolice_id = " +
                                              term)),
                  1);
        EXPECT_EQ(core::CLng(component.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + term)),
                  6);
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
}

TEST_F(TermsTogether, AnEndAndACorrectionOfOneSuspensionTakeTurnsAndTheSecondIsTold)
{
    const struct
    {
        const char* first;
        const char* second;
    } cases[] = {{"end", "correct"}, {"correct", "end"}};
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(c.first) + " first, round " + std::to_string(round));
            const long id = component.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, seguradora_id, "
                                             "tipo_id, nvigor) VALUES ('SU-2', 1, 101, 6, 0)");
            const std::string term = std::to_string(id);
            component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + term);
            component.GrantContract(id);
            const std::string suspension = std::to_string(
                component.Insert("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, data_inicio, motivo, "
                                 "last_tipo_id, created_by) VALUES (" +
                                 term + ", '2025-03-01', 'Viatura parada', 1, 'ana')"));
            // Each opens the suspension as it was before either wrote.
            const std::string open = "suspension " + term + " " + suspension + " ";
            ASSERT_EQ(Ask(a, open + c.first), "opened open Viatura parada");
            ASSERT_EQ(Ask(b, open + c.second), "opened open Viatura parada");
            const auto turns = Turns("ok", "ok");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, "done");
            EXPECT_EQ(second, std::string("refused ") + policies::ChangedMeanwhileText);
            // What the first left: an ended suspension stays ended, a corrected one open.
            const bool ended = std::string(c.first) == "end";
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Suspensoes WHERE data_fim IS NOT NULL AND suspensao_id = " +
                            suspension),
                      ended ? 1 : 0);
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Suspensoes WHERE motivo = 'Corrigido' AND suspensao_id = " +
                            suspension),
                      ended ? 0 : 1);
            EXPECT_EQ(Of(term, "tipo_id"), ended ? "1" : "6");
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(TermsTogether, AHoldersChangeInPlaceTakesTurnsWithARenewalOrADeleteOfTheTerm)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (2, 'Rui Costa')");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    const struct
    {
        const char* name;
        const char* other; // what the second user does: "renew" or "delete"
        bool changeFirst;
    } cases[] = {{"change first, then a renewal", "renew", true}, {"delete first, then a change", "delete", false}};
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const policies::testing::RenewalTerm r = policies::testing::MakeRenewalTerm(component);
            const std::string term = std::to_string(r.term);
            // A new term of one branch with nothing that keeps it from being changed in place or deleted.
            component.Execute("UPDATE tbClientes_Rarireze SET ramo_id = 1 WHERE apolice_id = " + term);
            component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + term);
            component.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + term);
            Peer& changer = c.changeFirst ? a : b;
            Peer& other = c.changeFirst ? b : a;
            ASSERT_EQ(Ask(changer, "term " + term), "opened");
            ASSERT_EQ(Ask(other, (std::string(c.other) == "renew" ? "open " : "term ") + term), "opened");
            const auto turns = c.changeFirst ? Turns("inplace 2", c.other) : Turns(c.other, "inplace 2");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            if (c.changeFirst) {
                EXPECT_EQ(first, "changed");
                EXPECT_EQ(second, "renewed");
                // The renewal copied the term as the change left it.
                const std::string next = Successor(term);
                ASSERT_FALSE(next.empty());
                EXPECT_EQ(Of(term, "contacto_id"), "2");
                EXPECT_EQ(Of(next, "contacto_id"), "2");
            } else {
                EXPECT_EQ(first, "deleted");
                EXPECT_EQ(second, std::string("refused ") + policies::ChangedMeanwhileText);
                EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + term), 0);
            }
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(TermsTogether, ACancellationTakesTurnsWithARenewalOrAnotherCancellation)
{
    const std::string changed = std::string("refused ") + policies::ChangedMeanwhileText;
    const struct
    {
        const char* first;
        const char* second;
        std::string said;    // the second's answer
        const char* renewed; // the new term's state and force, empty for none
    } cases[] = {
        // The new term is a copy of the term the other left: out of force when renewed from the
        // cancelled term, in force when renewed before the cancellation.
        {"cancel", "renew", "renewed", "2/1"},
        {"renew", "cancel", "cancelled", "2/0"},
        // The second finds the term cancelled since it was shown, and writes nothing.
        {"cancel", "cancel", changed, ""},
    };
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(c.first) + " then " + c.second + ", round " + std::to_string(round));
            const policies::testing::RenewalTerm r = policies::testing::MakeRenewalTerm(component);
            const std::string term = std::to_string(r.term);
            const auto opens = [&](const char* step) { return std::string(step) == "renew" ? "open " : "term "; };
            ASSERT_EQ(Ask(a, opens(c.first) + term), "opened");
            ASSERT_EQ(Ask(b, opens(c.second) + term), "opened");
            const auto turns = Turns(c.first, c.second);
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, std::string(c.first) == "renew" ? "renewed" : "cancelled");
            EXPECT_EQ(second, c.said);
            EXPECT_EQ(Of(term, "tipo_id") + "/" + Of(term, "nvigor"), "3/1");
            const std::string next = Successor(term);
            EXPECT_EQ(next.empty() ? "" : Of(next, "tipo_id") + "/" + Of(next, "nvigor"), c.renewed);
            // Every term of the contract carries the cancellation, written on each or copied.
            EXPECT_EQ(
                Count("FROM tbClientes_Rarireze WHERE anulacao_motivo = 'Pedido do cliente' AND apolice_main_id = " +
                      term),
                next.empty() ? 1 : 2);
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(TermsTogether, PuttingATermInForceAndRenewingItTakeTurns)
{
    for (const bool inForceFirst : {true, false}) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(inForceFirst ? "in force first" : "renewal first") + ", round " +
                         std::to_string(round));
            const policies::testing::RenewalTerm r = policies::testing::MakeRenewalTerm(component);
            const std::string term = std::to_string(r.term);
            // The contract's only term, out of force.
            component.Execute("UPDATE tbClientes_Rarireze SET nvigor = 1 WHERE apolice_id = " + term);
            Peer& putter = inForceFirst ? a : b;
            Peer& renewer = inForceFirst ? b : a;
            ASSERT_EQ(Ask(putter, "term " + term), "opened");
            ASSERT_EQ(Ask(renewer, "open " + term), "opened");
            const auto turns = inForceFirst ? Turns("inforce", "renew") : Turns("renew", "inforce");
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, inForceFirst ? "done" : "renewed");
            EXPECT_EQ(second,
                      inForceFirst ? std::string("renewed") : std::string("refused ") + policies::ChangedMeanwhileText);
            // Only the latest term of the contract is ever in force: the new one when the renewal
            // copied the term put in force, none when the renewal came first.
            const std::string next = Successor(term);
            ASSERT_FALSE(next.empty());
            EXPECT_EQ(Of(term, "nvigor"), "1");
            EXPECT_EQ(Of(next, "nvigor"), inForceFirst ? "0" : "1");
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(TermsTogether, TwoSavesOfAContractsTermsAddItsAutomaticAgentOnce)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    for (const char* contact : {"1, 'Maria Santos'", "101, 'Atlântida Seguros'", "201, 'Ana Ferreira'"})
        component.Execute(std::string("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (") + contact + ")");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
    component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (201)");
    const long ramo =
        component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                         std::to_string(component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')")) + ")");
    const std::string lists =
        std::to_string(
            component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit) VALUES ('Anual')")) +
        ", " +
        std::to_string(
            component.Insert("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')")) +
        ", " +
        std::to_string(component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')"));
    component.Execute(
        "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao) VALUES (201, 1, "
        "3, 12.5)");
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Two terms of one contract without an agent, each saved by one user with the same sales person.
        std::vector<long> terms;
        for (const char* inicio : {"'2024-01-01', '2024-12-31'", "'2025-01-01', '2025-12-31'"})
            terms.push_back(component.Insert(
                "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, ramo_id, forma_pagamento_id, "
                "local_pagamento_id, duracao_id, data_inicio, data_termo, apolice_no, tipo_id, nvigor) VALUES (1, "
                "101, " +
                std::to_string(ramo) + ", " + lists + ", " + inicio + ", 'AG-1', 1, 0)"));
        const std::string main = std::to_string(terms[0]);
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + main + " WHERE apolice_id IN (" + main +
                          ", " + std::to_string(terms[1]) + ")");
        component.GrantContract(terms[0]);
        ASSERT_EQ(Ask(a, "term " + main), "opened");
        ASSERT_EQ(Ask(b, "term " + std::to_string(terms[1])), "opened");
        const auto turns = Turns("save 201", "save 201");
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first, "saved");
        EXPECT_EQ(second, "saved");
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + main), 1);
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
}

} // namespace
