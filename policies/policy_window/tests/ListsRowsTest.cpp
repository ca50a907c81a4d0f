#include "policies/policy_window/logic/ListsRows.h"

#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

#include <map>

using namespace policies::policy_window;
using core::Variant;

namespace {

// A record of named columns; a column not given is Null.
struct Record
{
    std::map<std::string, Variant> values;
    Variant operator()(std::string_view column) const
    {
        const auto it = values.find(std::string(column));
        return it == values.end() ? Variant::Null() : it->second;
    }
};

Variant Date(int y, int m, int d) { return Variant(core::DateSerial(y, m, d)); }
Variant Money(const char* text) { return Variant(core::CCur(Variant(std::string(text)))); }

ListRow Row(ReceiptList list, Record r)
{
    return ReceiptRow(list, [&](std::string_view c) { return r(c); });
}

} // namespace

TEST(ReceiptRows, KeyTextIconAndTagOfEachList)
{
    const struct
    {
        ReceiptList list;
        Record record;
        std::string key, text;
        int icon;
        std::string tag;
    } cases[] = {
        // Premiums: the due date; tag from the kind and the two collection markers, not the icon.
        {ReceiptList::Premios,
         {{{"recibo_id", 4711L}, {"tipo_id", 1L}, {"icon", "P0"}, {"data_vencimento", Date(2024, 3, 5)}}},
         "#4711",
         "05-03-2024",
         1,
         "1"},
        {ReceiptList::Premios,
         {{{"recibo_id", 1L}, {"tipo_id", 1L}, {"icon", "P3L"}, {"p_pagamentos", 1L}}},
         "#1",
         "  ",
         8,
         "2"},
        {ReceiptList::Premios,
         {{{"recibo_id", 2L}, {"tipo_id", 1L}, {"icon", "P2"}, {"p_directo", 1L}, {"p_pagamentos", 0L}}},
         "#2",
         "  ",
         5,
         "2"},
        {ReceiptList::Premios, {{{"recibo_id", 3L}, {"tipo_id", 2L}, {"icon", "PA"}}}, "#3", "  ", 10, "3"},
        {ReceiptList::Premios,
         {{{"recibo_id", 4L}, {"tipo_id", 2L}, {"icon", "PA"}, {"p_directo", 1L}}},
         "#4",
         "  ",
         10,
         "4"},
        {ReceiptList::Premios, {{{"recibo_id", 5L}, {"tipo_id", 4L}, {"icon", "PA"}}}, "#5", "  ", 10, "6"},
        {ReceiptList::Premios,
         {{{"recibo_id", 6L}, {"tipo_id", 4L}, {"icon", "PA"}, {"p_pagamentos", 1L}}},
         "#6",
         "  ",
         10,
         "7"},
        {ReceiptList::Premios,
         {{{"recibo_id", 7L}, {"tipo_id", 6L}, {"icon", "PD"}, {"p_pagamentos", 1L}}},
         "#7",
         "  ",
         9,
         "8"},
        {ReceiptList::Premios, {{{"recibo_id", 8L}, {"tipo_id", 6L}, {"icon", "PD"}}}, "#8", "  ", 9, "8"},
        // An icon code outside the list's table: a row of its own, without a picture.
        {ReceiptList::Premios,
         {{{"recibo_id", 9L}, {"tipo_id", 1L}, {"icon", "E0"}, {"recibo_no", "R-9"}}},
         "#9",
         "  ",
         0,
         "1"},
        {ReceiptList::Premios, {{{"recibo_id", 10L}, {"tipo_id", 1L}, {"icon", "p0"}}}, "#10", "  ", 0, "1"},
        // Refunds: the emission date; tag 8 for a returned refund, 5 otherwise.
        {ReceiptList::Estornos,
         {{{"recibo_id", 20L}, {"tipo_id", 3L}, {"icon", "E0"}, {"data_emissao", Date(2025, 1, 2)}}},
         "#20",
         "02-01-2025",
         11,
         "5"},
        {ReceiptList::Estornos, {{{"recibo_id", 21L}, {"tipo_id", 3L}, {"icon", "E1L"}}}, "#21", "  ", 14, "5"},
        {ReceiptList::Estornos, {{{"recibo_id", 22L}, {"tipo_id", 7L}, {"icon", "E0"}}}, "#22", "  ", 11, "8"},
        {ReceiptList::Estornos, {{{"recibo_id", 23L}, {"tipo_id", 7L}, {"icon", "ED"}}}, "#23", "  ", 15, "8"},
        // Claims: indemnities and reimbursements share the list.
        {ReceiptList::Sinistros, {{{"recibo_id", 30L}, {"tipo_id", 5L}, {"icon", "I0L"}}}, "#30", "  ", 17, "9"},
        {ReceiptList::Sinistros, {{{"recibo_id", 31L}, {"tipo_id", 8L}, {"icon", "ID"}}}, "#31", "  ", 20, "8"},
        {ReceiptList::Sinistros,
         {{{"recibo_id", 32L}, {"tipo_id", 9L}, {"icon", "R1"}, {"data_emissao", Date(2024, 12, 31)}}},
         "#32",
         "31-12-2024",
         23,
         "10"},
        {ReceiptList::Sinistros, {{{"recibo_id", 33L}, {"tipo_id", 10L}, {"icon", "RD"}}}, "#33", "  ", 25, "11"},
        {ReceiptList::Sinistros, {{{"recibo_id", 34L}, {"tipo_id", 5L}, {"icon", "P0"}}}, "#34", "  ", 0, "9"},
    };
    for (const auto& c : cases) {
        const ListRow row = Row(c.list, c.record);
        const std::string what = c.key;
        EXPECT_EQ(row.key, c.key) << what;
        EXPECT_EQ(row.text, c.text) << what;
        EXPECT_EQ(row.smallIcon, c.icon) << what;
        EXPECT_EQ(row.tag, c.tag) << what;
        ASSERT_EQ(row.subItems.size(), 38u) << what;
    }
    // The row of an unknown code keeps its own data.
    EXPECT_EQ(Row(ReceiptList::Premios, {{{"recibo_id", 9L}, {"tipo_id", 1L}, {"icon", "E0"}, {"recibo_no", "R-9"}}})
                  .subItems[0],
              "R-9");
}

TEST(ReceiptRows, SettlementMarkOfTheFiveCombinations)
{
    const struct
    {
        Variant pcontas, pre;
        std::string mark;
    } cases[] = {
        {Variant(12L), Variant::Null(), "12"},         {Variant::Null(), Variant::Null(), "  "},
        {Variant(0L), Variant::Null(), "0"},           {Variant::Null(), Date(2024, 3, 5), "05-03-2024"},
        {Variant(0L), Date(2024, 3, 5), "05-03-2024"}, {Variant(12L), Date(2024, 3, 5), "12"},
    };
    for (const auto& c : cases) {
        const Record r{{{"recibo_id", 1L}, {"tipo_id", 1L}, {"pcontas", c.pcontas}, {"data_pre_liquidacao", c.pre}}};
        EXPECT_EQ(Row(ReceiptList::Premios, r).subItems[14], c.mark) << c.mark;
        EXPECT_EQ(Row(ReceiptList::Estornos, r).subItems[7], c.mark) << c.mark;
        EXPECT_EQ(Row(ReceiptList::Sinistros, r).subItems[7], c.mark) << c.mark;
    }
}

TEST(ReceiptRows, PremiumTextsByPositionWithTheirPlaceholders)
{
    const Record full{{{"recibo_id", 4711L},
                       {"tipo_id", 1L},
                       {"recibo_no", "2025000003"},
                       {"premio_total", Money("1234,5")},
                       {"data_emissao", Date(2025, 1, 30)},
                       {"data_vencimento", Date(2025, 3, 1)},
                       {"comissao_m_perc", Variant(12.5)},
                       {"p_directo", 0L},
                       {"num_prestacoes", 3L},
                       {"total_divida", Money("80")},
                       {"recibo_verified", 1L},
                       {"recibo_verified_date", Variant(core::DateTime(core::DateSerial(2025, 2, 1).Serial() +
                                                                       core::TimeSerial(9, 5, 7).Serial()))},
                       {"doc_id", 77L},
                       {"data_liquidacao", Date(2025, 4, 1)}}};
    const ListRow row = Row(ReceiptList::Premios, full);
    const auto& s = row.subItems;
    EXPECT_EQ(s[0], "2025000003");
    EXPECT_EQ(s[1], "€ 1.234,50");
    EXPECT_EQ(s[12], core::CStr(Money("1234,5"))) << "the amount again, unformatted";
    EXPECT_EQ(s[13], core::CStr(Date(2025, 3, 1))) << "the due date again, unformatted";
    EXPECT_EQ(s[7], "12,5");
    EXPECT_EQ(s[15], "1") << "p_directo 0";
    EXPECT_EQ(s[16], "3");
    EXPECT_EQ(s[17], "80");
    EXPECT_EQ(s[29], "1");
    EXPECT_EQ(s[31], "01-02-2025 09:05:07");
    EXPECT_EQ(s[36], "77");
    EXPECT_EQ(s[37], "01-04-2025");
    // Raw texts of 1 to 28 are two blanks when Null, the list-helper texts of 29 to 38 one blank.
    for (int i : {3, 4, 5, 6, 8, 9, 10, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27})
        EXPECT_EQ(s[size_t(i)], "  ") << i + 1;
    for (int i : {28, 30, 32, 33, 34, 35})
        EXPECT_EQ(s[size_t(i)], " ") << i + 1;

    // Instalments: none gives -1 twice; a debt falls back to the total.
    const struct
    {
        Variant num, debt, pDirecto;
        std::string s16, s17, s18;
    } plans[] = {
        {Variant::Null(), Variant::Null(), Variant(1L), "2", "-1", "-1"},
        {Variant(3L), Variant::Null(), Variant::Null(), "2", "3", "1234,5"},
        {Variant(3L), Money("80"), Variant(0L), "1", "3", "80"},
    };
    for (const auto& p : plans) {
        Record r = full;
        r.values["num_prestacoes"] = p.num;
        r.values["total_divida"] = p.debt;
        r.values["p_directo"] = p.pDirecto;
        const ListRow plan = Row(ReceiptList::Premios, r);
        EXPECT_EQ(plan.subItems[15], p.s16);
        EXPECT_EQ(plan.subItems[16], p.s17);
        EXPECT_EQ(plan.subItems[17], p.s18);
    }
}

TEST(ReceiptRows, RefundAndClaimTextsWithTheirPlaceholders)
{
    const Record bare{{{"recibo_id", 5L}, {"tipo_id", 3L}}};
    const ListRow refund = Row(ReceiptList::Estornos, bare);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(refund.subItems[size_t(i)], "  ") << i + 1;
    for (int i = 17; i < 24; ++i)
        EXPECT_EQ(refund.subItems[size_t(i)], "0") << i + 1;
    for (int i = 24; i < 29; ++i)
        EXPECT_EQ(refund.subItems[size_t(i)], "  ") << i + 1;
    for (int i = 29; i < 38; ++i)
        EXPECT_EQ(refund.subItems[size_t(i)], " ") << i + 1;

    const ListRow claim = Row(ReceiptList::Sinistros, {{{"recibo_id", 6L}, {"tipo_id", 5L}}});
    EXPECT_EQ(claim.subItems[17], "-1");
    EXPECT_EQ(claim.subItems[18], "-1");
    EXPECT_EQ(claim.subItems[19], "") << "no claim";
    EXPECT_EQ(claim.subItems[20], "") << "no creation date";
    EXPECT_EQ(claim.subItems[21], "  ");
    for (int i = 24; i < 29; ++i)
        EXPECT_EQ(claim.subItems[size_t(i)], " ") << i + 1;

    const struct
    {
        Variant num, debt;
        std::string s18, s19;
    } plans[] = {{Variant(2L), Variant::Null(), "2", "0"}, {Variant(2L), Money("150"), "2", "150"}};
    for (const auto& p : plans) {
        const ListRow row = Row(ReceiptList::Sinistros, {{{"recibo_id", 7L},
                                                          {"tipo_id", 9L},
                                                          {"num_prestacoes", p.num},
                                                          {"total_divida", p.debt},
                                                          {"sinistro_id", 44L},
                                                          {"comissao_perc", Variant(3.5)},
                                                          {"premio_total", Money("99")}}});
        EXPECT_EQ(row.subItems[17], p.s18);
        EXPECT_EQ(row.subItems[18], p.s19);
        EXPECT_EQ(row.subItems[19], "44");
        EXPECT_EQ(row.subItems[5], "3,5");
        EXPECT_EQ(row.subItems[1], "€ 99,00");
        EXPECT_EQ(row.subItems[6], "99");
    }
}

TEST(ActaRows, IconsColoursAndBoldByState)
{
    const struct
    {
        Variant estado;
        int icon;
        bool open;
    } cases[] = {
        {Variant(1L), 12, true},      {Variant(2L), 13, true}, {Variant(3L), 14, false}, {Variant(4L), 18, false},
        {Variant::Null(), 13, false}, {Variant(0L), 13, true}, {Variant(7L), 13, false},
    };
    for (const auto& c : cases) {
        const ListRow row = ActaRow([&](std::string_view column) -> Variant {
            if (column == "acta_id") return Variant(31L);
            if (column == "estado_id") return c.estado;
            if (column == "data") return Date(2025, 4, 2);
            if (column == "estado") return Variant("Pendente");
            return Variant::Null();
        });
        EXPECT_EQ(row.key, "#31");
        EXPECT_EQ(row.text, "02-04-2025");
        EXPECT_EQ(row.smallIcon, c.icon);
        EXPECT_EQ(row.highlight, c.open);
        EXPECT_EQ(row.bold, c.open);
        EXPECT_EQ(row.boldSubItems, std::vector<int>{3}) << "the number is always bold";
        EXPECT_EQ(row.subItems, (std::vector<std::string>{"  ", "  ", "31", "Pendente", "  "}));
    }
}

TEST(ListCommands, AnEmptyListEnablesItsNewCommandsAndDisablesTheRest)
{
    const struct
    {
        ReceiptList list;
        size_t count;
        std::vector<std::string> enabled;
    } cases[] = {
        {ReceiptList::Premios, 15, {"mnCriarPremio", "mnPremioAntecipado", "mnProvisorios", "btNovo"}},
        {ReceiptList::Estornos, 11, {"mnEstorno", "btNovo"}},
        {ReceiptList::Sinistros, 10, {"mnRegistarSinistro", "btNovo"}},
    };
    for (const auto& c : cases) {
        const auto& commands = EmptyListCommands(c.list);
        EXPECT_EQ(commands.size(), c.count);
        std::vector<std::string> enabled;
        for (const auto& command : commands)
            if (command.enabled) enabled.push_back(command.name);
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST(TabCaptions, CountsInTheCaptions)
{
    EXPECT_EQ(ReceiptTabCaptions(0, 0, 0), (std::vector<std::string>{"Prémios (0)", "Estornos (0)", "Indemin. (0)"}));
    EXPECT_EQ(ReceiptTabCaptions(12, 1, 3), (std::vector<std::string>{"Prémios (12)", "Estornos (1)", "Indemin. (3)"}));
    EXPECT_EQ(ActasCaption(Variant(0L)), "Actas (0)");
    EXPECT_EQ(ActasCaption(Variant()), "Actas");
    EXPECT_EQ(AssuntosCaption(Variant(2L)), "Assuntos Pendentes (2)");
    EXPECT_EQ(AssuntosCaption(Variant()), "Assuntos Pendentes");
    EXPECT_EQ(RiscoCaption(Variant("AA-12-BB")), "Risco: AA-12-BB ");
    EXPECT_EQ(RiscoCaption(Variant::Null()), "Risco: ... ");
}
