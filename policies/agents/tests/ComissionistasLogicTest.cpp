// The agents list's texts, the configuration match and the write of an agent's terms, on values.
#include "policies/agents/logic/Comissionistas.h"

#include "db/testing/TestDatabase.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using core::Variant;
using namespace policies::agents;

namespace {

TEST(AgentsList, HeaderAndRowTexts)
{
    EXPECT_EQ(HeaderText(Variant("123"), Variant("Cliente")), "Apólice Nº 123 (Cliente)");
    EXPECT_EQ(HeaderText(Variant("123"), Variant::Null()), "Apólice Nº 123");
    EXPECT_EQ(HeaderText(Variant::Null(), Variant("Cliente")), "Apólice Nº ");

    const Variant N = Variant::Null();
    const Variant rate(core::Currency::FromRaw(1250)); // 0.125, as the decimal column reads
    const struct
    {
        const char* what;
        AgentRow row;
        std::vector<std::string> texts;
    } cases[] = {
        {"all set",
         {Variant("Ana"), Variant("Prémio simples"), rate, Variant("Mediação"), Variant(core::Currency::FromRaw(200)),
          Variant(core::Currency(1234)), Variant(core::Currency(500)), Variant(core::Currency(5))},
         {"Ana", "Prémio simples", "12,50 %", "Mediação", "2,00 %", "1.234,00", "500,00", "5,00"}},
        {"nothing set", {N, N, N, N, N, N, N, N},
         {" ", " ", " ", " - - - ", " - - - ", " - - - ", " - - - ", " - - - "}},
    };
    for (const auto& c : cases) EXPECT_EQ(RowTexts(c.row), c.texts) << c.what;
}

TEST(AgentTerms, TypePreselectedByTheCountOfAgents)
{
    const struct
    {
        long n, highest;
        int position;
    } cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {3, 3, 2}, {7, 3, 2}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(TypePosition(c.n, c.highest), c.position) << c.n << " of " << c.highest;
}

TEST(AgentTerms, RatesKeepTheColumnsFourDecimalsAsStored)
{
    const struct
    {
        const char* raw;
        const char* kept;
    } cases[] = {{"0,05", "0,05"}, {"0,12345", "0,1235"}, {"0,12344", "0,1234"}, {"0,00005", "0,0001"},
                 {"0", "0"},       {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(RoundRate(c.raw), c.kept) << c.raw;
}

TEST(AgentTerms, MatchComparesEmptyLimitsAndReductionWithIsNull)
{
    Terms t;
    t.agent = "201";
    t.base = "2";
    t.comissao = "0.05";
    t.franquia = "0";
    EXPECT_EQ(MatchQuery(t), "SELECT * FROM tbComissionistas_Comissoes WHERE contacto_id = 201 AND base_id = 2 AND "
                             "reducao_base_id is null  AND comissao = 0.05 AND reducao_comissao is null  AND franquia  "
                             "= 0 AND maximo  is null  AND minimo  is null ");
    t.reducaoBase = "3";
    t.reducaoComissao = "0.01";
    EXPECT_NE(MatchQuery(t).find("reducao_base_id = 3 AND comissao = 0.05 AND reducao_comissao = 0.01"),
              std::string::npos);
}

TEST(AgentTerms, SaveRefusalsInTheirOrder)
{
    SaveFacts all;
    all.contractRight = all.agentSelected = all.typeSelected = all.mayUseOtherTerms = true;
    all.mayCreate = all.mayChange = true;
    all.rawRate = "0,05";
    const struct
    {
        const char* what;
        std::function<void(SaveFacts&)> change;
        Refusal refusal;
    } cases[] = {
        {"everything held", [](SaveFacts&) {}, Refusal::None},
        {"no contract right (before all else)",
         [](SaveFacts& f) { f.contractRight = f.agentSelected = f.mayCreate = false; }, Refusal::ContractRight},
        {"no agent", [](SaveFacts& f) { f.agentSelected = false, f.rawRate = "0"; }, Refusal::NoAgent},
        {"rate 0", [](SaveFacts& f) { f.rawRate = "0", f.typeSelected = f.mayUseOtherTerms = false; },
         Refusal::ZeroRate},
        {"no type, no #0019", [](SaveFacts& f) { f.typeSelected = f.mayUseOtherTerms = false, f.isNew = true; },
         Refusal::OtherTerms},
        {"no type, #0019", [](SaveFacts& f) { f.typeSelected = false; }, Refusal::None},
        {"new without #0040", [](SaveFacts& f) { f.isNew = true, f.mayCreate = false; }, Refusal::CreateRight},
        {"existing without #0041", [](SaveFacts& f) { f.mayChange = false; }, Refusal::ChangeRight},
        {"new without #0041", [](SaveFacts& f) { f.isNew = true, f.mayChange = false; }, Refusal::None},
    };
    for (const auto& c : cases) {
        SaveFacts f = all;
        c.change(f);
        EXPECT_EQ(CheckSave(f), c.refusal) << c.what;
    }
    EXPECT_TRUE(IsSecurityRefusal(Refusal::OtherTerms));
    EXPECT_FALSE(IsSecurityRefusal(Refusal::DuplicateAgent));
    EXPECT_EQ(RefusalMessage(Refusal::ZeroRate), "Não pode definir a comissão com o valor zero (0).");
}

TEST(AgentTerms, TheWriteRefusesAnAgentAlreadyOnTheContractOnBothPaths)
{
    dbschema::TestDatabase database;
    db::Connection& cn = database.Connection();
    const auto rows = [&] {
        std::string out;
        for (db::Recordset rs(cn, "SELECT comissao_id, comissionista_id, comissao, franquia FROM "
                                  "tbClientes_Rarireze_Comissoes WHERE apolice_main_id = 7 ORDER BY comissao_id");
             !rs.EOF(); rs.MoveNext())
            out += core::CStr(rs["comissao_id"].Value()) + ":" + core::CStr(rs["comissionista_id"].Value()) + ":" +
                   core::CStr(rs["comissao"].Value()) + ":" + core::CStr(rs["franquia"].ValueOr("Null")) + " ";
        return out;
    };
    Terms t;
    t.agent = "201";
    t.base = "1";
    t.comissao = "0.1235";
    long first = 0;
    EXPECT_EQ(SaveTerms(cn, 7, first, t, std::nullopt), Refusal::None);
    EXPECT_GT(first, 0);
    long again = 0;
    EXPECT_EQ(SaveTerms(cn, 7, again, t, std::nullopt), Refusal::DuplicateAgent) << "a new row";
    EXPECT_EQ(again, 0);
    t.agent = "202";
    long second = 0;
    ASSERT_EQ(SaveTerms(cn, 7, second, t, std::nullopt), Refusal::None);
    const std::string before = rows();
    EXPECT_EQ(before, std::to_string(first) + ":201:0,1235:Null " + std::to_string(second) + ":202:0,1235:Null ");

    t.agent = "201";
    EXPECT_EQ(SaveTerms(cn, 7, second, t, StoredTerms(cn, second)), Refusal::DuplicateAgent)
        << "an existing row changed to another's agent";
    EXPECT_EQ(rows(), before);
    t.agent = "202";
    t.franquia = "0";
    EXPECT_EQ(SaveTerms(cn, 7, second, t, StoredTerms(cn, second)), Refusal::None) << "the row itself is excluded";
    EXPECT_EQ(rows(), std::to_string(first) + ":201:0,1235:Null " + std::to_string(second) + ":202:0,1235:0 ");
    EXPECT_EQ(cn.TransactionCount(), 0);
}

TEST(AgentTerms, AChangeOrRemovalOfARowAnotherUserChangedSinceItWasReadWritesNothing)
{
    dbschema::TestDatabase database;
    db::Connection& cn = database.Connection();
    Terms t;
    t.agent = "201";
    t.base = "1";
    t.comissao = "0.1";
    const auto stored = [&](long id) { return StoredTerms(cn, id).value_or("gone"); };
    // What the agents list shows of the row.
    const auto shown = [&](long id) {
        db::Recordset rs(cn, std::string(AgentsQuery) +
                                 "WHERE tbClientes_Rarireze_Comissoes.comissao_id =" + std::to_string(id));
        return RowTexts({rs["nome_union"].Value(), rs["base"].Value(), rs["comissao"].Value(),
                         rs["reducao_base"].Value(), rs["reducao_comissao"].Value(), rs["franquia"].Value(),
                         rs["maximo"].Value(), rs["minimo"].Value()});
    };
    const struct
    {
        const char* meanwhile; // what another user did after the row was read ("" nothing)
        Refusal change;
        Removal removal;
    } cases[] = {
        {"", Refusal::None, Removal::Removed},
        {"UPDATE tbClientes_Rarireze_Comissoes SET comissao = 0.2 WHERE comissao_id = ", Refusal::ChangedMeanwhile,
         Removal::ChangedMeanwhile},
        {"DELETE FROM tbClientes_Rarireze_Comissoes WHERE comissao_id = ", Refusal::ChangedMeanwhile, Removal::Gone},
    };
    long next = 301; // one agent per row: no row is refused as a duplicate
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        const auto fresh = [&] {
            long id = 0;
            t.agent = std::to_string(next++);
            EXPECT_EQ(SaveTerms(cn, 7, id, t, std::nullopt), Refusal::None);
            return id;
        };
        const auto otherUser = [&](long id) {
            if (!*c.meanwhile) return;
            dbschema::FixtureWrites other;
            cn.Execute(c.meanwhile + std::to_string(id));
        };
        long id = fresh();
        const std::optional<std::string> loaded = StoredTerms(cn, id);
        otherUser(id);
        std::string before = stored(id);
        Terms changed = t;
        changed.franquia = "5";
        EXPECT_EQ(SaveTerms(cn, 7, id, changed, loaded), c.change);
        EXPECT_EQ(stored(id) == before, c.change != Refusal::None) << stored(id);

        id = fresh();
        const std::vector<std::string> listed = shown(id);
        otherUser(id);
        before = stored(id);
        EXPECT_EQ(RemoveAgent(cn, 7, id, listed), c.removal);
        EXPECT_EQ(stored(id), c.removal == Removal::ChangedMeanwhile ? before : "gone");
        EXPECT_EQ(cn.TransactionCount(), 0);
    }
}

} // namespace
