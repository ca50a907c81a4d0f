// The insured-risk window's rules on values, without a window.
#include "policies/risks/logic/RiskLogic.h"
#include "policies/risks/logic/PayrollLogic.h"

#include "platform/core/Conversions.h"

#include <gtest/gtest.h>

#include <optional>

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

namespace {

TEST(RiskSave, DescriptionsByKind)
{
    const struct
    {
        long kind;
        std::vector<std::string> parts;
        std::string out;
    } cases[] = {
        {1, {"Renault", "Clio", "00-AA-00"}, "Renault Clio (00-AA-00)"},
        {1, {"", "", "00-AA-00"}, "00-AA-00"},
        {1, {"", "", ""}, ""},
        {6, {"Honda", "", "88-ZP-05"}, "Honda (88-ZP-05)"},
        {3, {"Moradia", "Casa da Praia", "Rua do Sol 1"}, "Moradia: Casa da Praia: Rua do Sol 1"},
        {3, {"", "Casa da Praia", ""}, "Casa da Praia"},
        {2, {"", "", "", "LX-1234-AL"}, "LX-1234-AL"},
        {2, {"Quicksilver", "Activ", "Maré", "LX-1"}, "Quicksilver Activ Maré (LX-1)"},
        {5, {"Joia", "Anel"}, "Joia: Anel"},
        {5, {"", "Anel"}, "Anel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Description(c.kind, c.parts), c.out) << c.out;
}

TEST(RiskSave, APropertysCapitalIsItsTwoValuesExactly)
{
    EXPECT_EQ(PropertyCapital("99999,99", "0,02"), core::CCur(Variant("100000,01")));
    EXPECT_EQ(PropertyCapital("", ""), core::Currency());
    EXPECT_EQ(PropertyCapital("abc", "12,5"), core::CCur(Variant("12,5")));
    EXPECT_EQ(PropertyCapital("1481481,36", Null), core::CCur(Variant("1481481,36")));
}

TEST(RiskSave, StatementTexts)
{
    EXPECT_EQ(NotesStatement("tbClientes_Rarireze_Bem_Automovel", "null", 5),
              "UPDATE tbClientes_Rarireze_Bem_Automovel SET obs = null WHERE bem_id = 5");
    EXPECT_EQ(DescriptionStatements(7, "tbClientes_Rarireze_Bem_ATVar", "'AT'", 9),
              (std::vector<std::string>{"UPDATE tbClientes_Rarireze_Bem_Links SET descrit = 'AT' WHERE tipo_bem_id = 7 "
                                        "AND bem_id=9"}));
    EXPECT_EQ(DescriptionStatements(3, "tbClientes_Rarireze_Bem_Imovel", "null", 4),
              (std::vector<std::string>{
                  "UPDATE tbClientes_Rarireze_Bem_Imovel SET descrit = null WHERE bem_id = 4",
                  "UPDATE tbClientes_Rarireze_Bem_Links SET descrit = null WHERE tipo_bem_id = 3 AND bem_id = 4"}));
    EXPECT_EQ(LinkRowStatement("1", "null", "CONVERT(DATETIME,'2025-01-01 00:00:00',102)", "12.5", 8),
              "UPDATE tbClientes_Rarireze_Bem_Links SET excluido = 1, excluido_data = null, data = "
              "CONVERT(DATETIME,'2025-01-01 00:00:00',102), capital = 12.5 WHERE apolice_link_id = 8");
    EXPECT_EQ(DefaultRiskQuery(3), "SELECT TOP 1 apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = "
                                   "3 ORDER BY excluido, apolice_link_id DESC");
    EXPECT_EQ(DefaultRiskStatements(3, 11),
              (std::vector<std::string>{"UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 0 WHERE apolice_id = 3",
                                        "UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 1 WHERE apolice_link_id = 11"}));
}

} // namespace

namespace {

using namespace policies::risks;

TEST(Payroll, TheTwelveMonthsOfATerm)
{
    const auto months = TermMonths(2023, 11);
    ASSERT_EQ(months.size(), 12u);
    const struct
    {
        size_t at;
        const char* key;
        long year, month;
        const char* name;
    } cases[] = {{0, "#0", 2023, 11, "Novembro"}, {1, "#1", 2023, 12, "Dezembro"}, {2, "#2", 2024, 1, "Janeiro"},
                 {4, "#4", 2024, 3, "Março"},     {11, "#11", 2024, 10, "Outubro"}};
    for (const auto& c : cases) {
        EXPECT_EQ(months[c.at].key, c.key);
        EXPECT_EQ(months[c.at].year, c.year);
        EXPECT_EQ(months[c.at].month, c.month);
        EXPECT_EQ(months[c.at].name, c.name);
    }
    EXPECT_EQ(TermMonths(2025, 1).back().month, 12);
}

TEST(Payroll, TotalsAndTheAdjustmentAreExact)
{
    SheetTotals twelve;
    for (int i = 0; i < 12; ++i)
        twelve.Add(core::Variant(core::Currency::FromRaw(1234567800)));
    EXPECT_EQ(twelve.total, core::Currency::FromRaw(14814813600)) << "1 481 481,36";
    EXPECT_EQ(twelve.count, 12);

    SheetTotals withNull;
    withNull.Add(core::Variant(core::Currency(10)));
    withNull.Add(core::Variant::Null());
    EXPECT_EQ(withNull.count, 2);
    EXPECT_EQ(withNull.total, core::Currency(10));

    EXPECT_EQ(Adjustment(core::Currency(30), core::Currency(120), 3), core::Currency(0));
    EXPECT_EQ(Adjustment(core::Currency(0), core::Currency(120), 0), core::Currency(0));
    EXPECT_EQ(Adjustment(core::Currency(100), core::Currency(1000), 1), core::Currency::FromRaw(166667)) << "16,6667";
}

TEST(Payroll, ATypedAmountIsReadOnceAndTheCapitalRoundsHalvesToEven)
{
    const struct
    {
        const char* typed;
        std::optional<double> amount;
    } cases[] = {{"1,567", 1.567}, {"1.567", 1.567}, {" 1.234,5 ", 1234.5}, {"", std::nullopt}, {"abc", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TypedPayroll(c.typed), c.amount) << c.typed;
    EXPECT_EQ(PayrollCapital(1.567), core::Currency::FromRaw(15700));
    EXPECT_EQ(PayrollCapital(0.125), core::Currency::FromRaw(1200));
    EXPECT_EQ(PayrollCapital(0.135), core::Currency::FromRaw(1400));
}

} // namespace
