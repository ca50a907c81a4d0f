// The coverage model on values: the statements, the node and item of each kind of row, the saved
// rows, the reset, the save's decision and its INSERT text.
#include "policies/coverages/logic/CoverageModel.h"

#include "platform/core/Currency.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace policies::coverages;
using core::Variant;

namespace {

const Variant N = Variant::Null();

// A catalogue row with its flags; the four detail flags are 0 unless given.
CoverageRow Row(Variant id, Variant parent, Variant code, Variant descrit, Variant valor = 0L, Variant texto = 0L,
                Variant expand = 0L, Variant obrigatoria = 0L, Variant propriedade = 0L, Variant system = 1L)
{
    return {parent, id, code, descrit, valor, texto, expand, obrigatoria, propriedade, system, 0L, 1L, 0L, 0L};
}

std::string Subs(const ItemSpec& item)
{
    std::string out;
    for (const auto& s : item.subItems)
        out += "[" + s.text + (s.tag.empty() ? "" : "=" + s.tag) + "]";
    return out;
}

} // namespace

TEST(CoverageModel, StatementsAsTheServerReceivesThem)
{
    EXPECT_EQ(CoverageTreeSQL(12, 345),
              "SELECT tbCoberturas.depende_id, tbCoberturas.cobertura_id, tbCoberturas.code, tbCoberturas.descrit, "
              "tbCoberturas.valor, tbCoberturas.texto, tbCoberturas.expand, tbCoberturas.obrigatoria, "
              "tbCoberturas.propriedade, 1 as system, tbCoberturas.taxa, tbCoberturas.franquia, "
              "tbCoberturas.copagamento, tbCoberturas.premio_fixo FROM tbCoberturas LEFT JOIN tbSeguradoras_Ramos ON "
              "tbCoberturas.ramo_descrit_id = tbSeguradoras_Ramos.ramo_descrit_id WHERE "
              "tbSeguradoras_Ramos.ramo_id = 12 UNION SELECT depende_id, cobertura_user_id as cobertura_id, CASE "
              "WHEN depende_id is null THEN (CASE WHEN code is null THEN '' ELSE code END) ELSE (CASE WHEN code is "
              "null THEN 'CP' ELSE code END) END as code, descrit, valor, texto, 1 as expand, 0 as obrigatoria, 0 "
              "as propriedade, 0 as system, taxa, franquia, copagamento, premio_fixo FROM "
              "tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id = 345 ORDER BY depende_id, code, "
              "descrit");
    EXPECT_EQ(SavedCoveragesSQL(345), "SELECT * FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = 345");
    EXPECT_EQ(DeleteSavedSQL(345), "DELETE FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = 345");
    EXPECT_EQ(UserSpecificSQL(345),
              "SELECT * FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE apolice_id = 345");
    EXPECT_EQ(DeleteUserSpecificSQL(10000002),
              "DELETE FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE cobertura_user_id = 10000002");
    EXPECT_EQ(SaveErrorText("| apolice_id = 7", 5), "| apolice_id = 7| TabStrip2 = 5");
}

TEST(CoverageModel, EachKindOfRowMakesItsNodeAndItem)
{
    const long shadow = NotSavedColour;
    const struct
    {
        const char* what;
        CoverageRow row;
        NodeSpec node;
        std::string key, text, tag, subs;
    } cases[] = {
        {"group", Row(1L, N, "RC", "Responsabilidade Civil", 0L, 0L, 1L),
         {Kind::Group, "#1", "RC - Responsabilidade Civil", "#EXPAND", "", 3, false, true, true, -1},
         "#1", "Responsabilidade Civil", "RC", "[#RC][0][0][1][0][0][  ][][0][1][0][0][1]"},
        {"mandatory", Row(2L, 1L, "RC1", "Danos a terceiros", 1L, 0L, 0L, 1L),
         {Kind::Mandatory, "#2", "RC1 - Danos a terceiros ", "#OBRIGATORIA", "#1", 0, true, false, false, shadow},
         "#2", "Danos a terceiros", "RC1", "[#RC1][1][0][0][1][0][1][0,00=0][0][1][0][0][1]"},
        {"property also mandatory", Row(3L, 1L, "P", "Edifício", 1L, 0L, 0L, 1L, 1L),
         {Kind::Property, "#3", "P - Edifício ", "", "#1", 4, false, false, false, -1},
         "#3", "Edifício", "P", "[#P][1][0][0][1][1][1][0,00=0][0][1][0][0][1]"},
        {"own coverage without a code", Row(10000001L, 1L, "CP", "Extra", 0L, 1L, 1L, 0L, 0L, 0L),
         {Kind::Optional, "#10000001", "CP - Extra ", "#EXPAND#USERDEF", "#1", 0, false, false, true, shadow},
         "#10000001", "Extra", "CP", "[#CP][0][1][1][0][0][1][][0][1][0][0][1]"},
        {"own group without a code", Row(10000002L, N, "", "Os meus", N, N, 1L, 0L, 0L, 0L),
         {Kind::Group, "#10000002", " - Os meus", "#EXPAND#USERDEF", "", 3, false, true, true, -1},
         "#10000002", "Os meus", "", "[#][  ][  ][1][0][0][  ][][0][1][0][0][1]"},
        {"catalogue coverage with a NULL code and NULL value flag", Row(4L, 1L, N, "Vidros", N, 0L),
         {Kind::Optional, "#4", " - Vidros ", "", "#1", 0, false, false, false, shadow},
         "#4", "Vidros", "", "[  ][  ][0][0][0][0][1][][0][1][0][0][1]"},
        {"NULL description", Row(5L, 1L, "X", N),
         {Kind::Optional, "#5", "X -  ", "", "#1", 0, false, false, false, shadow},
         "#5", " ", "X", "[#X][0][0][0][0][0][1][][0][1][0][0][1]"},
    };
    for (const auto& c : cases) {
        const NodeSpec n = NodeFromRow(c.row);
        EXPECT_EQ(n.kind, c.node.kind) << c.what;
        EXPECT_EQ(n.key, c.node.key) << c.what;
        EXPECT_EQ(n.label, c.node.label) << c.what;
        EXPECT_EQ(n.tag, c.node.tag) << c.what;
        EXPECT_EQ(n.parentKey, c.node.parentKey) << c.what;
        EXPECT_EQ(n.image, c.node.image) << c.what;
        EXPECT_EQ(n.checked, c.node.checked) << c.what;
        EXPECT_EQ(n.bold, c.node.bold) << c.what;
        EXPECT_EQ(n.expanded, c.node.expanded) << c.what;
        EXPECT_EQ(n.foreColor, c.node.foreColor) << c.what;
        const ItemSpec item = ItemFromRow(c.row);
        EXPECT_EQ(item.key, c.key) << c.what;
        EXPECT_EQ(item.text, c.text) << c.what;
        EXPECT_EQ(item.tag, c.tag) << c.what;
        EXPECT_EQ(Subs(item), c.subs) << c.what;
    }
    // A NULL value flag still makes a value coverage; a text flag alone a text coverage.
    EXPECT_TRUE(IsValueCoverage("  "));
    EXPECT_FALSE(IsTextCoverage("  ", "1"));
    EXPECT_TRUE(IsTextCoverage("0", "1"));
    EXPECT_FALSE(IsTextCoverage("0", "0"));
}

TEST(CoverageModel, TheOrphanGroupAndItsItem)
{
    const NodeSpec n = OrphanNode();
    EXPECT_EQ(n.key, "#ORFAO");
    EXPECT_EQ(n.label, "99 - (Coberturas sem Grupo)");
    EXPECT_EQ(n.image, 3);
    EXPECT_TRUE(n.bold);
    EXPECT_FALSE(n.checked);
    const ItemSpec item = OrphanItem();
    EXPECT_EQ(item.key, "#0");
    EXPECT_EQ(item.text, " ");
    EXPECT_EQ(item.tag, "");
    EXPECT_EQ(Subs(item), "[][][][0][0][0][ ][0,00]");
}

TEST(CoverageModel, SavedRowsSetTheValueTagsAndLabel)
{
    const auto money = [](double v) { return Variant(core::Currency::FromDouble(v)); };
    const struct
    {
        const char* what;
        std::string sub2, sub3;
        Variant valor, texto;
        bool changed;
        std::string sub8Text, sub8Tag;
        std::optional<std::string> label;
    } cases[] = {
        {"1234.5", "1", "0", money(1234.5), N, true, "1.234,50", "1234,5", "RC1 - Danos (1.234,50)"},
        {"-5", "1", "0", money(-5), N, true, "- 5,00", "-5", "RC1 - Danos (-5,00)"},
        {"0", "1", "0", money(0), N, true, "0,00", "0", "RC1 - Danos"},
        {"NULL value", "1", "0", N, N, true, "0,00", "0", "Danos"},
        {"blank value flag", "  ", "0", money(7), N, true, "7,00", "7", "RC1 - Danos (7,00)"},
        {"text abc", "0", "1", N, "abc", true, "abc", "", "RC1 - Danos (abc)"},
        {"NULL text", "0", "1", N, N, true, "", "", "RC1 - Danos"},
        {"neither", "0", "0", money(3), "x", false, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SavedRow row{2L, c.valor, c.texto, Variant(0.015), N, money(25), N, "nota"};
        const SavedApplication a = ApplySavedRow("Danos", "RC1", c.sub2, c.sub3, row);
        EXPECT_EQ(a.sub8Changed, c.changed) << c.what;
        if (c.changed) {
            EXPECT_EQ(a.sub8Text, c.sub8Text) << c.what;
            EXPECT_EQ(a.sub8Tag, c.sub8Tag) << c.what;
        }
        EXPECT_EQ(a.label, c.label) << c.what;
        EXPECT_EQ(a.amountTags[0], "0,015") << c.what;
        EXPECT_EQ(a.amountTags[1], "0") << c.what;
        EXPECT_EQ(a.amountTags[2], "25") << c.what;
        EXPECT_EQ(a.amountTags[3], "0") << c.what;
        EXPECT_EQ(a.obsTag, "nota") << c.what;
    }
    EXPECT_EQ(ApplySavedRow("D", "C", "1", "0", SavedRow{2L, N, N, N, N, N, N, N}).obsTag, "");
}

TEST(CoverageModel, TheResetOfAnItemsValue)
{
    const ResetValue value = ResetItemValue("RC1", "1");
    EXPECT_EQ(value.text, "€ 0,00");
    EXPECT_EQ(value.tag, std::optional<std::string>("0"));
    const ResetValue text = ResetItemValue("RC1", "0");
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(text.tag, std::optional<std::string>(""));
    const ResetValue zeroTag = ResetItemValue("0", "1");
    EXPECT_EQ(zeroTag.text, "");
    EXPECT_FALSE(zeroTag.tag.has_value());
}

TEST(CoverageModel, WhichNodesTheSaveWrites)
{
    const struct
    {
        bool checked;
        int image;
        std::optional<int> parent;
        bool saved;
    } cases[] = {
        {true, 0, 3, true},               // a checked coverage
        {true, 3, std::nullopt, true},    // a checked node of any kind
        {false, 0, 3, false},             // an unchecked coverage
        {false, 4, 4, true},              // a property coverage under a property coverage
        {false, 4, 3, false},             // ... under a group
        {false, 4, 0, false},             // ... under an ordinary coverage
        {false, 4, std::nullopt, false},  // ... under a parent missing from the tree
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavesNode(c.checked, c.image, c.parent), c.saved)
            << c.checked << " " << c.image << " " << c.parent.value_or(-1);
}

TEST(CoverageModel, TheInsertOfEachKind)
{
    const std::string head = "INSERT INTO tbClientes_Rarireze_Coberturas (cobertura_id, valor, texto, apolice_id, taxa, "
                             "franquia, copagamento, premio_fixo, obs) VALUES ( ";
    const struct
    {
        const char* what;
        SaveItem item;
        std::string tail;
    } cases[] = {
        {"value", {"#2", "1", "0", "1.234,50", "1234,5", {"0,015", "0", "", "12,5"}, " o'Neil  "},
         "2, 1234.5, null,77, 0.015, 0, null, 12.5, 'o' + CHAR(39) + 'Neil')"},
        {"text", {"#3", "0", "1", "  abc ", "", {"", "", "", ""}, ""}, "3, null, 'abc', 77, null, null, null, null, null)"},
        {"neither", {"#4", "0", "0", "x", "9", {"1", "", "", ""}, "n"}, "4, null, null, 77, 1, null, null, null, 'n')"},
        {"both flags: a value", {"#5", "1", "1", "t", "0", {"", "", "", ""}, ""},
         "5, 0, null,77, null, null, null, null, null)"},
        {"blank value flag counts", {"#6", "  ", "0", "", "3", {"", "", "", ""}, ""},
         "6, 3, null,77, null, null, null, null, null)"},
        {"unset value tag", {"#7", "1", "0", "", "", {"", "", "", ""}, ""},
         "7, null, null,77, null, null, null, null, null)"},
        {"non-numeric value tag", {"#8", "1", "0", "", "abc", {"", "", "", ""}, ""},
         "8, null, null,77, null, null, null, null, null)"},
        {"blank text", {"#10000001", "0", "1", "   ", "", {"", "", "", ""}, "  "},
         "10000001, null, null, 77, null, null, null, null, null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertSQL(77, c.item), head + c.tail) << c.what;
}

TEST(CoverageModel, AKeyThatIsNoCoverageIdIsRefused)
{
    EXPECT_EQ(CoverageId("#0"), 0);
    EXPECT_EQ(CoverageId("#10000001"), 10000001);
    for (const char* key : {"", "#", "ORFAO", "#ORFAO", "#1;DROP", "#-1", "#123456789012"}) {
        try {
            CoverageId(key);
            ADD_FAILURE() << key;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), core::errTypeMismatch) << key;
        }
    }
}
