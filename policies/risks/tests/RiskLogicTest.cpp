// The insured-risk window's rules on values, without a window.
#include "policies/risks/logic/RiskLogic.h"

#include "platform/core/Conversions.h"

#include <gtest/gtest.h>

using core::Variant;
using namespace policies::risks;

namespace {

const Variant Null = Variant::Null();

TEST(RiskPlacement, TakesTheStoredHeightOnTheScreensWidth)
{
    const struct
    {
        double sw, sh;
        Variant height;
        long workPx;
        Rect out;
    } cases[] = {
        {28800, 16200, 9000L, -1, {1008, 722, 26784, 14580}},
        {38400, 21600, 12000L, -1, {5700, 2700, 27000, 12000}},
        {19200, 15360, 12000L, 1000, {0, 0, 19200, 12000}},
        // A stored height above the screen's gives the screen's.
        {19200, 10800, 12000L, 700, {0, 0, 19200, 10800}},
    };
    for (const auto& c : cases) {
        const auto p = RiskPlacement(100L, 100L, 100L, c.height, c.sw, c.sh, c.workPx);
        ASSERT_TRUE(p) << c.sw;
        EXPECT_DOUBLE_EQ(p->left, c.out.left) << c.sw;
        EXPECT_DOUBLE_EQ(p->top, c.out.top) << c.sw;
        EXPECT_DOUBLE_EQ(p->width, c.out.width) << c.sw;
        EXPECT_DOUBLE_EQ(p->height, c.out.height) << c.sw;
    }
    // Any of the four missing: the designed place.
    for (int missing = 0; missing < 4; ++missing) {
        Variant v[4] = {100L, 100L, 100L, 12000L};
        v[missing] = Null;
        EXPECT_FALSE(RiskPlacement(v[0], v[1], v[2], v[3], 28800, 16200, -1)) << missing;
    }
}

TEST(RiskCaptions, StateOfTheTermAndHolder)
{
    const struct
    {
        Variant tipo, nvigor, number, motivo;
        std::string out;
    } states[] = {
        {1L, true, "123", Null, "Apólice Nova (Não está em vigor), 123"},
        {2L, false, "5", Null, "Apólice Continuada, 5"},
        {3L, Null, "6", Null, "Apólice Anulada, 6"},
        {1L, false, Null, "Risco agravado", "Proposta de Apólice Reprovada (Não está em vigor)"},
        {1L, true, "", Null, "Proposta de Apólice (Não está em vigor)"},
        {4L, false, "77", Null, "Nova, 77"},
        {6L, true, "9", Null, "Apólice Suspensa (Não está em vigor), 9"},
    };
    for (const auto& s : states)
        EXPECT_EQ(StateCaption("Nova", s.tipo, s.nvigor, s.number, s.motivo), s.out) << s.out;

    EXPECT_EQ(PersonHolderCaption("Dr.", "Silva", "Ana Maria"), "Dr. Silva, Ana Maria");
    EXPECT_EQ(PersonHolderCaption("Dr.", Null, "Ana Maria"), "Dr.");
    EXPECT_EQ(PersonHolderCaption(Null, "Silva", "Ana"), " Silva, Ana");
    EXPECT_EQ(CompanyCaption("Construções Lusas, Lda."), "Construções Lusas, Lda.");
    EXPECT_EQ(CompanyCaption(Null), "");
}

TEST(RiskList, RowsOfTheLinks)
{
    const struct
    {
        Variant link, descrit, bem, excluido, kind, predefinido, capital;
        bool listed;
        std::string text, tag, capitalText;
        int icon;
        bool grey;
    } rows[] = {
        {7L, "Renault Clio", 3L, Null, 1L, 1L, Variant(core::CCur(Variant("14500,5"))), true,
         "Renault Clio [Predefinido]", "3", "€ 14.500,50", 1, false},
        {8L, "Barco", 4L, true, 2L, 1L, 100L, true, "Barco [Predefinido] => Excluído.", "4", "€ 100,00", 2, true},
        {9L, Null, 5L, false, 6L, 0L, 0L, true, "Moto", "5", "€ 0,00", 6, false},
        {10L, Null, Null, Null, 7L, Null, 0L, true, "Folha de Férias", "0", "€ 0,00", 7, false},
        {11L, "Outra coisa", 6L, Null, 8L, Null, 50L, false, "Outra coisa", "6", "€ 50,00", 0, false},
    };
    for (const auto& r : rows) {
        const LinkRow row = MakeLinkRow(r.link, r.descrit, r.bem, r.excluido, r.kind, r.predefinido, r.capital);
        EXPECT_EQ(row.listed, r.listed) << r.text;
        EXPECT_EQ(row.key, "#" + core::CStr(r.link));
        EXPECT_EQ(row.text, r.text);
        EXPECT_EQ(row.tag, r.tag) << r.text;
        EXPECT_EQ(row.capitalText, r.capitalText) << r.text;
        EXPECT_EQ(row.icon, r.icon) << r.text;
        EXPECT_EQ(row.grey, r.grey) << r.text;
    }
}

TEST(RiskList, TotalsCountEveryLinkAndSumTheIncludedOnesExactly)
{
    LinkTotals totals;
    totals.Add(MakeLinkRow(1L, "a", 1L, Null, 1L, 1L, Variant(core::CCur(Variant("1000000,33")))));
    totals.Add(MakeLinkRow(2L, "b", 2L, false, 3L, 0L, Variant(core::CCur(Variant("250000,32")))));
    totals.Add(MakeLinkRow(3L, "c", 3L, true, 2L, 0L, Variant(core::CCur(Variant("999,99")))));
    totals.Add(MakeLinkRow(4L, "d", 4L, Null, 8L, 0L, Variant(core::CCur(Variant("0,01")))));
    EXPECT_EQ(totals.count, 4);
    EXPECT_EQ(totals.total, core::CCur(Variant("1250000,66")));
}

TEST(RiskQuestions, AskedInTheOrderOfTheKindsWithTheirLines)
{
    std::vector<long> order;
    for (const auto& q : SaveQuestions())
        order.push_back(q.kind);
    EXPECT_EQ(order, (std::vector<long>{1, 6, 3, 2, 4, 5, 7}));
    EXPECT_EQ(SaveQuestions()[2].closingLine, "Foram feitas alterações aos detalhes do bem segurado Imovel.");
    EXPECT_EQ(SaveQuestions()[2].clickLine, "Foram feitas alterações aos detalhes do bem segurado Imóvel.");
    EXPECT_EQ(SaveQuestions()[4].closingLine, "Foram feitas alterações aos detalhes desta Pessoa.");
    EXPECT_EQ(SaveQuestionText("X"), "X\n\r\n\rDeseja gravar as alterações efectuadas?");
}

} // namespace
