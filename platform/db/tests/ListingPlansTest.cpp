#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

// 12,500 receipts over 625 terms (20 each) and 20 receipts of no term. Terms 1 to 600 are of
// insurer 1 (12,000 receipts: more than the engine counts before it walks the listed order), the rest
// of insurer 2; the terms of client 5 are 5, 205, 405 and 605, and term 5 is there twice.
constexpr int kTerms = 625;
constexpr int kReceipts = kTerms * 20 + 20;

int TermOf(int receipt) { return receipt <= kTerms * 20 ? (receipt - 1) / 20 + 1 : 0; }
std::string DateOf(int receipt)
{
    char text[32];
    const int day = receipt * 37 % 400;
    std::snprintf(text, sizeof text, "20%02d-%02d-%02d 00:00:00", 15 + day / 336, 1 + day % 336 / 28, 1 + day % 28);
    return text;
}
std::string NumberOf(int receipt) { return "R" + std::to_string(receipt % 7) + "-" + std::to_string(receipt); }

class ListingPlans : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s = new dbtest::TestServer;
        db::Connection& cn = s->cn;
        cn.Execute("CREATE TABLE tbTermos (apolice_id int NOT NULL, seguradora_id int NOT NULL, contacto_id int NOT NULL)");
        cn.Execute("CREATE INDEX IX_tbTermos_seguradora ON tbTermos (seguradora_id)");
        cn.Execute("CREATE INDEX IX_tbTermos_contacto ON tbTermos (contacto_id)");
        cn.Execute("CREATE TABLE tbRecibos (recibo_id int NOT NULL PRIMARY KEY, apolice_id int NULL, "
                   "data_inicio datetime NOT NULL, recibo_no varchar(20) NOT NULL)");
        cn.Execute("CREATE INDEX IX_tbRecibos_apolice ON tbRecibos (apolice_id)");
        cn.Execute("CREATE INDEX IX_tbRecibos_inicio ON tbRecibos (data_inicio, recibo_no)");
        cn.BeginTrans();
        for (int t = 1; t <= kTerms; ++t)
            cn.Execute("INSERT INTO tbTermos VALUES (" + std::to_string(t) + ", " + (t <= 600 ? "1" : "2") + ", " +
                       std::to_string(t % 200) + ")");
        cn.Execute("INSERT INTO tbTermos VALUES (5, 2, 5)");
        for (int r = 1; r <= kReceipts; ++r)
            cn.Execute("INSERT INTO tbRecibos VALUES (" + std::to_string(r) + ", " +
                       (TermOf(r) ? std::to_string(TermOf(r)) : std::string("NULL")) + ", CONVERT(DATETIME,'" +
                       DateOf(r) + "',102), '" + NumberOf(r) + "')");
        cn.CommitTrans();
    }
    static void TearDownTestSuite()
    {
        delete s;
        s = nullptr;
    }

    // The receipts a listing gives, in its order.
    static std::vector<int> Listed(const std::string& where)
    {
        db::Recordset rs(s->cn, "SELECT r.recibo_id FROM tbRecibos r WHERE " + where + " ORDER BY data_inicio, recibo_no");
        std::vector<int> ids;
        for (; !rs.EOF(); rs.MoveNext())
            ids.push_back(int(rs.Fields(0L).Value().NumberValue()));
        return ids;
    }

    // The receipts whose term passes keep, in the listing's order.
    template <class Keep>
    static std::vector<int> Expected(Keep keep)
    {
        std::vector<std::tuple<std::string, std::string, int>> rows;
        for (int r = 1; r <= kReceipts; ++r)
            if (keep(TermOf(r))) rows.emplace_back(DateOf(r), NumberOf(r), r);
        std::sort(rows.begin(), rows.end());
        std::vector<int> ids;
        for (const auto& row : rows)
            ids.push_back(std::get<2>(row));
        return ids;
    }

    static dbtest::TestServer* s;
};
dbtest::TestServer* ListingPlans::s = nullptr;

} // namespace

// A criterion on the receipt's term gives the same rows in the same order whichever way it is
// written (a list of keys, a test on each row) and however many rows it keeps.
TEST_F(ListingPlans, ACriterionListsTheSameRowsWrittenEitherWayWideOrNarrow)
{
    const auto insurer1 = Expected([](int t) { return t >= 1 && t <= 600; });
    const auto client5 = Expected([](int t) { return t > 0 && t % 200 == 5; });
    const auto noTermOfClient5 = Expected([](int t) { return t == 0 || t % 200 != 5; });
    ASSERT_EQ(insurer1.size(), 12000u);
    ASSERT_EQ(client5.size(), 80u);
    const struct {
        std::string where;
        const std::vector<int>& rows;
    } cases[] = {
        {"(r.apolice_id IN (SELECT apolice_id FROM tbTermos WHERE seguradora_id = 1))", insurer1},
        {"(EXISTS (SELECT 1 FROM tbTermos t WHERE t.apolice_id = r.apolice_id AND t.seguradora_id = 1))", insurer1},
        {"EXISTS (SELECT 1 FROM tbTermos t WHERE t.seguradora_id = 1 AND r.apolice_id = t.apolice_id) AND "
         "r.recibo_id > 0",
         insurer1},
        {"(r.apolice_id IN (SELECT apolice_id FROM tbTermos WHERE contacto_id = 5))", client5},
        {"(EXISTS (SELECT 1 FROM tbTermos t WHERE t.apolice_id = r.apolice_id AND t.contacto_id = 5))", client5},
        {"(EXISTS (SELECT * FROM tbTermos WHERE tbTermos.apolice_id = r.apolice_id AND tbTermos.contacto_id = 5))",
         client5},
        // Rows of no term are kept by NOT EXISTS and by neither form of the positive test.
        {"(NOT EXISTS (SELECT 1 FROM tbTermos t WHERE t.apolice_id = r.apolice_id AND t.contacto_id = 5))",
         noTermOfClient5},
    };
    for (const auto& c : cases) EXPECT_EQ(Listed(c.where), c.rows) << c.where;

    // A second listing of the same text with another value reads its own rows.
    EXPECT_EQ(Listed("(r.apolice_id IN (SELECT apolice_id FROM tbTermos WHERE contacto_id = 6))"),
              Expected([](int t) { return t > 0 && t % 200 == 6; }));
}
