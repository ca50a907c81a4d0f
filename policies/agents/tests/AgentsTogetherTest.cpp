// Two users acting on one contract's commission agents at once, each in a process of its own
// (agents_peer; renewal_peer for the policy window's save) on the same catalog, one of them stopped
// after its read under its lock: two users adding one agent, changing one agent's terms, or one
// removing the agent another changes, take turns, the one who comes second told why it did nothing;
// a removal and a save that replaces the agent with the new sales person's take turns too.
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

const char* const Duplicate = "Não pode adicionar este comissionista porque já existe neste contrato de apólice.";

using Peer = std::unique_ptr<core::testkit::PipedChild>;

class AgentsTogether : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    Peer a, b;

    void SetUp() override
    {
        for (const char* sql : {
                 "SET IDENTITY_INSERT tbContactos ON",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (1, 'Cliente')",
                 "INSERT INTO tbContactos (contacto_id, nome_union) VALUES (201, 'Ana Ferreira')",
                 "SET IDENTITY_INSERT tbContactos OFF",
                 "INSERT INTO tbComissionistas (contacto_id) VALUES (201)",
                 "INSERT INTO tbComissionistas_Bases (descrit, predef) VALUES ('Prémio simples', 1)",
                 "INSERT INTO tbComissionistas_Comissoes_Tipos (descrit) VALUES ('Angariação')",
             })
            component.Execute(sql);
        // Terms of no configuration, a new agent and a changed one.
        for (const char* right : {"#0019", "#0040", "#0041", "#0042"})
            component.Execute(std::string("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('") +
                              right + "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
        for (Peer* p : {&a, &b}) {
            *p = std::make_unique<core::testkit::PipedChild>(
                std::vector<std::string>{LUMENO_AGENTS_PEER, component.database.ConnectionString(), component.user});
            ASSERT_EQ((*p)->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        }
    }
    long Contract()
    {
        const long id =
            component.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id) VALUES ('AG-1', 1)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        component.GrantContract(id);
        return id;
    }
    std::string Ask(Peer& p, const std::string& line)
    {
        EXPECT_TRUE(p->WriteLine(line));
        return p->ReadLine(ReplyWaitMs).value_or("no answer");
    }
    // The first user is stopped under its lock after its read when the second acts: the second is
    // seen waiting for the first before the first goes on, and answers once the first ended. Nothing
    // when the second answered without waiting: the case then proved nothing.
    static std::optional<std::pair<std::string, std::string>> Turns(Peer& a, const std::string& first, Peer& b,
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
    std::optional<std::pair<std::string, std::string>> Turns(const std::string& first, const std::string& second)
    {
        return Turns(a, first, b, second);
    }
    // The contract's agents: agent and rate of each row.
    std::string Agents(long contract)
    {
        std::string out;
        db::Recordset rs(
            component.database.Connection(),
            "SELECT comissionista_id, comissao FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                std::to_string(contract) + " ORDER BY comissao_id");
        for (; !rs.EOF(); rs.MoveNext())
            out += (out.empty() ? "" : " ") + core::CStr(rs["comissionista_id"].Value()) + "@" +
                   core::CStr(rs["comissao"].Value());
        return out;
    }
};

TEST_F(AgentsTogether, TwoUsersAddingOneAgentToAContractAddItOnce)
{
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string contract = std::to_string(Contract());
        ASSERT_EQ(Ask(a, "new " + contract), "opened");
        ASSERT_EQ(Ask(b, "new " + contract), "opened");
        const auto turns = Turns("save 0.1", "save 0.2");
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first, "saved");
        EXPECT_EQ(second, std::string("refused ") + Duplicate);
        EXPECT_EQ(Agents(std::stol(contract)), "201@0,1");
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
}

TEST_F(AgentsTogether, AChangeAndAChangeOrARemovalOfOneAgentTakeTurnsAndTheSecondIsTold)
{
    const std::string changed = std::string("refused ") + policies::ChangedMeanwhileText;
    const struct
    {
        const char* name;
        const char* first;  // what the first user does to the agent's row ("remove" or "save <rate>")
        const char* second; // and the second, who opened the row before the first acted
        const char* firstSaid;
        const char* agents; // what the contract is left with
    } cases[] = {
        {"two changes", "save 0.2", "save 0.3", "saved", "201@0,2"},
        {"removal, then change", "remove", "save 0.3", "removed", ""},
        {"change, then removal", "save 0.2", "remove", "saved", "201@0,2"},
    };
    for (const auto& c : cases) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const long contract = Contract();
            const long row = component.Insert("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, "
                                              "comissionista_id, base_id, comissao) VALUES (" +
                                              std::to_string(contract) + ", 201, 1, 0.1)");
            const std::string main = std::to_string(contract), id = std::to_string(row);
            // Each opens what it acts on: the agents list for a removal, the agent's row for a change.
            const auto open = [&](Peer& p, const std::string& act) {
                return Ask(p, act == "remove" ? "list " + main : "open " + main + " " + id);
            };
            ASSERT_EQ(open(a, c.first), "opened");
            ASSERT_EQ(open(b, c.second), "opened");
            const auto step = [&](const std::string& act) { return act == "remove" ? "remove " + id : act; };
            const auto turns = Turns(step(c.first), step(c.second));
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            EXPECT_EQ(first, c.firstSaid);
            EXPECT_EQ(second, changed);
            EXPECT_EQ(Agents(contract), c.agents);
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

TEST_F(AgentsTogether, ARemovalAndASaveReplacingTheAgentWithTheNewSalesPersonsTakeTurns)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    for (const char* contact : {"101, 'Atlântida Seguros'", "202, 'Bruno Costa'"})
        component.Execute(std::string("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (") + contact + ")");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
    for (const char* person : {"201", "202"})
        component.Execute(std::string("INSERT INTO tbColaboradores (contacto_id) VALUES (") + person + ")");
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
        "INSERT INTO tbComissionistas_Comissoes (contacto_id, tipo_id, base_id, comissao) VALUES (202, 1, "
        "1, 0.125)");
    Peer saver = std::make_unique<core::testkit::PipedChild>(
        std::vector<std::string>{LUMENO_RENEWAL_PEER, component.database.ConnectionString(), component.user});
    ASSERT_EQ(saver->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
    for (const bool removalFirst : {true, false}) {
        for (int round = 1; round <= Rounds; ++round) {
            SCOPED_TRACE(std::string(removalFirst ? "removal first" : "save first") + ", round " +
                         std::to_string(round));
            // Ana is the sales person and the agent; the save makes Bruno the sales person and answers
            // Yes to replacing her with his configuration.
            const long term = component.Insert(
                "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, ramo_id, forma_pagamento_id, "
                "local_pagamento_id, duracao_id, data_inicio, data_termo, apolice_no, tipo_id, nvigor, comercial_id) "
                "VALUES (1, 101, " +
                std::to_string(ramo) + ", " + lists + ", '2024-01-01', '2024-12-31', 'AG-2', 1, 0, 201)");
            const std::string main = std::to_string(term);
            component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + main);
            component.GrantContract(term);
            const std::string row = std::to_string(component.Insert(
                "INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, base_id, comissao) "
                "VALUES (" +
                main + ", 201, 1, 0.1)"));
            ASSERT_EQ(Ask(a, "list " + main), "opened");
            ASSERT_EQ(Ask(saver, "term " + main), "opened");
            const auto turns = removalFirst ? Turns(a, "remove " + row, saver, "save 202")
                                            : Turns(saver, "save 202", a, "remove " + row);
            ASSERT_TRUE(turns);
            const auto& [first, second] = *turns;
            // The removal comes first: the save finds the agents changed and leaves them. The save
            // comes first: Ana's row is gone when the removal reads it, and Bruno stays.
            EXPECT_EQ(first, removalFirst ? "removed" : "saved");
            EXPECT_EQ(second, removalFirst ? "saved" : "removed");
            EXPECT_EQ(Agents(term), removalFirst ? "" : "202@0,125");
            dbschema::ExpectBalancedBooks(component.database.Connection());
        }
    }
}

} // namespace
