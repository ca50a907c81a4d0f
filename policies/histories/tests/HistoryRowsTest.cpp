// The history windows' statements and rows, without a window.
#include "policies/histories/logic/HistoryRows.h"

#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using core::Variant;
using namespace policies::histories;

namespace {

RecordReader Reader(const std::map<std::string, Variant>& values)
{
    return [values](std::string_view column) {
        const auto found = values.find(std::string(column));
        return found == values.end() ? Variant::Null() : found->second;
    };
}

TEST(ReceiptHistorySql, TheStatementsOfTwoSettingsAndNothingWhenNoBoxIsTicked)
{
    const std::string base =
        "SELECT tbClientes_Rarireze.apolice_main_id, vwClientes_Recibos.* FROM vwClientes_Recibos LEFT JOIN "
        "tbClientes_Rarireze ON vwClientes_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
        "tbClientes_Rarireze.apolice_main_id =42";
    EXPECT_EQ(ReceiptHistorySql(42, {true, false, false}),
              base +
                  " AND (((vwClientes_Recibos.tipo_id=1 OR vwClientes_Recibos.tipo_id=9) AND "
                  "(vwClientes_Recibos.total_divida > 0 OR vwClientes_Recibos.total_divida IS NULL)  AND "
                  "(vwClientes_Recibos.p_directo_efectuado=0 OR vwClientes_Recibos.p_directo_efectuado is null)) OR ( "
                  "(vwClientes_Recibos.tipo_id=3 OR vwClientes_Recibos.tipo_id=5) AND ((vwClientes_Recibos.pp_valor=0 "
                  "OR vwClientes_Recibos.pp_valor is null) AND (vwClientes_Recibos.p_directo_efectuado=0 OR "
                  "vwClientes_Recibos.p_directo_efectuado is null)))) AND (ISNULL(vwClientes_Recibos.pcontas, 0) = 0 "
                  "AND data_pre_liquidacao is null)  ORDER BY data_emissao DESC");
    EXPECT_EQ(ReceiptHistorySql(42, {false, true, true}),
              base +
                  " AND ( ( (vwClientes_Recibos.tipo_id=1 OR vwClientes_Recibos.tipo_id=9) AND "
                  "((vwClientes_Recibos.total_divida <= 0 AND vwClientes_Recibos.total_divida IS NOT NULL) OR "
                  "vwClientes_Recibos.p_directo_efectuado<>0) ) OR ( (vwClientes_Recibos.tipo_id=3 OR "
                  "vwClientes_Recibos.tipo_id=5) AND (vwClientes_Recibos.pp_valor<>0 OR "
                  "vwClientes_Recibos.p_directo_efectuado<>0) ) ) AND (ISNULL(vwClientes_Recibos.pcontas, 0) <> 0 OR "
                  "data_pre_liquidacao is not null)  ORDER BY data_emissao DESC");
    // Both collection boxes alike: no collection condition.
    EXPECT_EQ(ReceiptHistorySql(42, {true, true, false}),
              base + " AND (ISNULL(vwClientes_Recibos.pcontas, 0) = 0 AND data_pre_liquidacao is null)  ORDER BY "
                     "data_emissao DESC");
    EXPECT_EQ(ReceiptHistorySql(42, {false, false, false}), "");
}

TEST(ReceiptHistoryRow, ThePictureOfEachStateCode)
{
    const char* const codes[] = {"P0", "P0L", "P1", "P1L", "P2", "P2L", "P3", "P3L", "PD", "PA", "E0", "E0L", "E1",
                                 "E1L", "ED", "I0", "I0L", "I1", "I1L", "ID", "R0", "R0L", "R1", "R1L", "RD"};
    int expected = 1;
    for (const char* code : codes) {
        EXPECT_EQ(ReceiptHistoryRow(Reader({{"recibo_id", Variant(1L)}, {"icon", Variant(code)}})).smallIcon,
                  expected)
            << code;
        ++expected;
    }
    // Exact comparison; anything else shows no picture.
    for (const Variant& other : {Variant("p0"), Variant("P4"), Variant(""), Variant("P0 "), Variant::Null()})
        EXPECT_EQ(ReceiptHistoryRow(Reader({{"recibo_id", Variant(1L)}, {"icon", other}})).smallIcon, 0)
            << other.ToDebugString();
}

TEST(ReceiptHistoryRow, ColumnsInOrderAndTheTextsOfUnknownValues)
{
    const ListRow full = ReceiptHistoryRow(Reader({
        {"recibo_id", Variant(7L)},
        {"data_emissao", Variant(core::DateSerial(2024, 3, 5))},
        {"recibo_no", Variant("2024/0001")},
        {"tipo", Variant("Estorno")},
        {"data_vencimento", Variant(core::DateSerial(2024, 4, 1))},
        {"data_inicio", Variant(core::DateSerial(2024, 1, 1))},
        {"data_fim", Variant(core::DateSerial(2024, 12, 31))},
        {"comissao", Variant(core::Currency::FromDouble(12.5))},
        {"premio_comercial", Variant(core::Currency::FromDouble(1234.5))},
        {"premio_total", Variant(core::Currency::FromDouble(1300))},
        {"total_divida", Variant(core::Currency::FromDouble(-20))},
    }));
    EXPECT_EQ(full.key, "#7");
    EXPECT_EQ(full.text, "05-03-2024");
    EXPECT_EQ(full.subItems, (std::vector<std::string>{"2024/0001", "Estorno", "01-04-2024", "01-01-2024", "31-12-2024",
                                                       "€ 12,50", "€ 1.234,50", "€ 1.300,00", "-€ 20,00"}));
    // One section for every sign: the minus goes before the symbol.
    const ListRow empty = ReceiptHistoryRow(Reader({{"recibo_id", Variant(8L)}}));
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.subItems, std::vector<std::string>(9, " "));
    // The list keeps only the listed columns of each record: the row reads no other.
    std::set<std::string> read;
    ReceiptHistoryRow([&](std::string_view column) {
        read.emplace(column);
        return column == "recibo_id" ? Variant(9L) : Variant::Null();
    });
    const std::vector<std::string>& kept = ReceiptHistoryColumns();
    EXPECT_EQ(read, std::set<std::string>(kept.begin(), kept.end()));
}

TEST(TermHistoryRow, ColumnsInOrderAndTheTextsOfUnknownValues)
{
    const ListRow full = TermHistoryRow(Reader({
        {"apolice_id", Variant(3L)},
        {"data_inicio", Variant(core::DateSerial(2023, 1, 1))},
        {"data_termo", Variant(core::DateSerial(2023, 12, 31))},
        {"apolice_no_descrit", Variant("AT-1 (01-01-2023)")},
        {"tipo", Variant("Continuada")},
        {"nvigor_descrit", Variant("Em vigor")},
        {"premio_simples", Variant(core::Currency::FromDouble(100))},
        {"premio", Variant(core::Currency::FromDouble(110.25))},
        {"premio_total", Variant(core::Currency::FromDouble(1120))},
    }));
    EXPECT_EQ(full.key, "#3");
    EXPECT_EQ(full.smallIcon, 1);
    EXPECT_EQ(full.text, "01-01-2023");
    EXPECT_EQ(full.subItems, (std::vector<std::string>{"31-12-2023", "AT-1 (01-01-2023)", "Continuada", "Em vigor",
                                                       "€ 100,00", "€ 110,25", "€ 1.120,00"}));
    const ListRow empty = TermHistoryRow(Reader({{"apolice_id", Variant(4L)}}));
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.subItems, std::vector<std::string>(7, " "));
}

TEST(TermHistorySql, OrderedByStartThenTerm)
{
    EXPECT_EQ(TermHistorySql(9),
              "SELECT apolice_id, data_inicio, data_termo, apolice_no_descrit, tipo, nvigor_descrit, premio_simples, "
              "premio, premio_total FROM vwClientes_Rarireze_Completo WHERE apolice_main_id =9 ORDER BY data_inicio, "
              "apolice_id");
}

} // namespace
