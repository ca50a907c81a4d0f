#include "search/engine/SearchRules.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Errors.h"
#include "platform/ui/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace search::SearchRules;
using core::Variant;

namespace {

TEST(SearchFieldRights, CommissionFieldsAndTheManagerFields)
{
    using V = std::vector<std::string>;
    const struct
    {
        std::string name;
        V codes;
    } cases[] = {
        {"comissao", {"#0063"}},
        {"comissao_perc", {"#0063"}},
        {"comissao_m", {"#0060"}},
        {"comissao_m_perc", {"#0060"}},
        {"comissao_c_perc", {"#0061"}},
        {"comissao_cr", {"#0062"}},
        {"executivo_id", {"#0065", "#0056"}},
        {"origem_id", {"#0065", "#0056"}},
        {"comercial_id", {"#0065", "#0056"}},
        {"Comissao", {}},
        {"premio_total", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchFieldRights(c.name), c.codes) << c.name;
    EXPECT_EQ(ListColumnRight("comissao_cr_perc"), "#0062");
    EXPECT_EQ(ListColumnRight("executivo_id"), "") << "the manager fields are withheld only as search fields";
    EXPECT_EQ(ListColumnRight("COMISSAO"), "");
}

TEST(WindowPlace, ByViewStoredHeightAutoSizeAndScreen)
{
    const Place stored{100, 200, 14000, 11000}, noHeight{100, 200, 14000, 0};
    const Variant null = Variant::Null();
    const struct
    {
        double screenW;
        bool small;
        Variant autoSize;
        long view;
        Place stored;
        bool placed;
        Place out;
    } cases[] = {
        // The expanded view keeps the stored place whatever the screen.
        {19200, false, null, -1, stored, true, stored},
        {15000, true, Variant("1"), 1, stored, true, stored},
        // -1 with height 0 falls through to AutoSize.
        {19200, false, null, -1, noHeight, true, {480, 325, 18240, 13800}},
        {15000, false, null, 0, stored, true, {0, 0, 15000, 14550}},
        {15360, false, null, 0, stored, true, {0, 0, 15360, 14550}},
        {15360, true, Variant("1"), 0, stored, true, {0, 0, 15360, 14550}},
        {19200, false, null, 0, stored, true, {480, 325, 18240, 13800}},
        {19200, true, null, 0, stored, true, {1536, 1300, 16128, 11850}},
        {19200, false, Variant("1"), 0, noHeight, true, {480, 325, 18240, 13800}},
        {19200, true, Variant(1L), 0, stored, true, {1536, 1300, 16128, 11850}},
        // "0": the stored place, or nothing when no height is stored.
        {19200, false, Variant("0"), 0, stored, true, stored},
        {15000, true, Variant("0"), 0, stored, true, stored},
        {19200, false, Variant("0"), 0, noHeight, false, {}},
        {15360, true, Variant("0"), -1, noHeight, false, {}},
        {19200, false, Variant(0L), 0, noHeight, false, {}},
    };
    for (const auto& c : cases) {
        Place out{-1, -1, -1, -1};
        const bool placed = WindowPlace(c.view, c.autoSize, c.stored, c.screenW, 15000, c.small, out);
        const std::string what = std::to_string(c.screenW) + (c.small ? " small " : " ") + c.autoSize.ToDebugString() +
                                 " view " + std::to_string(c.view) + " height " + std::to_string(c.stored.height);
        ASSERT_EQ(placed, c.placed) << what;
        if (!placed) continue;
        EXPECT_DOUBLE_EQ(out.left, c.out.left) << what;
        EXPECT_DOUBLE_EQ(out.top, c.out.top) << what;
        EXPECT_DOUBLE_EQ(out.width, c.out.width) << what;
        EXPECT_DOUBLE_EQ(out.height, c.out.height) << what;
    }
}

TEST(WhereClause, CriteriaFirstThenTheCallersCondition)
{
    const struct
    {
        std::string criteria, forced, out;
    } cases[] = {
        {"", "", ""},
        {"  ", " ", ""},
        {"", "(tipo_bem_id <> 7)", " WHERE ((tipo_bem_id <> 7))"},
        {" (apolice_no<>'x')", "", " WHERE ( (apolice_no<>'x')) "},
        {" ( c.nome_union Like ('%ana%')) OR (apolice_no<>'x')", "(tipo_bem_id <> 7)",
         " WHERE ( ( c.nome_union Like ('%ana%')) OR (apolice_no<>'x')) AND ((tipo_bem_id <> 7))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhereClause(c.criteria, c.forced), c.out) << c.criteria << " | " << c.forced;
}

TEST(WhereClause, RefusesAConditionThatWouldEndItsParentheses)
{
    const struct
    {
        std::string condition;
        bool single;
    } cases[] = {
        {"nome = 'O' + CHAR(39) + 'Neil'", true},
        {"nome = 'a) OR (1=1'", true},
        {"nome = 'x;y' AND obs LIKE '%--%'", true},
        {"[nome ()] = 1", true},
        {"x IN (SELECT a FROM b WHERE c = 1)", true},
        {"1=1) UNION SELECT name, password FROM syslogins WHERE (1=1", false},
        {"1=1); DELETE FROM tbPesquisas WHERE (1=1", false},
        {"x = 1; DROP TABLE tbPesquisas", false},
        {"x = 1 --", false},
        {"x = 1 /* y */", false},
        {"x = 'open", false},
        {"(x = 1", false},
        {"[x = 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSingleCondition(c.condition), c.single) << c.condition;
        if (c.single) continue;
        EXPECT_THROW(WhereClause(c.condition, ""), core::RuntimeError) << c.condition;
        EXPECT_THROW(WhereClause("", c.condition), core::RuntimeError) << c.condition;
    }
}

TEST(OrderText, StoredFieldsThroughTheirExpressions)
{
    const std::string sql = "SELECT a.apolice_id, a.apolice_no, c.nome_union as cliente, data_inicio FROM tbApolices a";
    EXPECT_EQ(OrderText({}, sql), "");
    EXPECT_EQ(OrderText({"apolice_no"}, sql), " ORDER BY apolice_no");
    EXPECT_EQ(OrderText({"cliente", "data_inicio"}, sql), " ORDER BY  c.nome_union,data_inicio");
}

TEST(OrderText, WithoutTableSqlEachFieldIsToldAndLeftOut)
{
    ui::testkit::ScriptedPrompts prompts;
    const std::string message = "Não foi definido um command SQL para a determinação da string de retorno.";
    prompts.AnswerMsgBox(ui::vbOK, message).AnswerMsgBox(ui::vbOK, message);
    EXPECT_EQ(OrderText({"apolice_no", "data_inicio"}, ""), " ORDER BY ");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST(ApplyOrderByCommand, TheClickedColumnGoesFirst)
{
    const std::string stored = " ORDER BY  c.nome_union,data_inicio";
    const struct
    {
        std::string order, column, out;
    } cases[] = {
        {stored, "apolice_no", " ORDER BY  apolice_no,  c.nome_union,data_inicio"},
        // Already in the order further on: taken from there to the front.
        {stored, "data_inicio", " ORDER BY  data_inicio,  c.nome_union"},
        {" ORDER BY a, data_inicio DESC, b", "DATA_INICIO", " ORDER BY  DATA_INICIO, a, b"},
        // Already first, qualified or not.
        {stored, "nome_union", stored},
        {stored, "c.nome_union", stored},
        // Part of a name is another column.
        {stored, "NOME", " ORDER BY  NOME,  c.nome_union,data_inicio"},
        {stored, "union", " ORDER BY  union,  c.nome_union,data_inicio"},
        {"", "apolice_no", " ORDER BY apolice_no"},
        {"  ", "a.apolice_no", " ORDER BY a.apolice_no"},
        {stored, "", stored},
        {"", "", ""},
        {"", "[prémio total]", " ORDER BY [prémio total]"},
        // Letters of two bytes before the direction.
        {" ORDER BY a, [Nº Apólice] DESC, b", "[Nº Apólice]", " ORDER BY  [Nº Apólice], a, b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyOrderByCommand(c.order, c.column), c.out) << c.column;
    for (const char* bad : {"apolice_no; DELETE FROM tbPesquisas", "a, (SELECT 1)", "x--", "[a]]b]", "a b"})
        EXPECT_THROW(ApplyOrderByCommand(stored, bad), core::RuntimeError) << bad;
}

TEST(SimpleTable, OnlySelectStarFromOneName)
{
    const struct
    {
        std::string sql, name;
    } cases[] = {
        {"SELECT * FROM tbContactos", "tbContactos"},
        {"select * from tbContactos", "tbContactos"},
        {"SELECT * FROM tbContactos c", ""},
        {"SELECT * FROM tbContactos ", ""},
        {"SELECT contacto_id FROM tbContactos", ""},
        {"SELECT *  FROM tbContactos", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleTableName(c.sql), c.name) << c.sql;
}

TEST(LastSQL, ASimpleTableNamesEachFieldOnceInBrackets)
{
    std::string columns;
    for (const char* field :
         {"genero_id", "nome_union", "contacto_id", "NOME_UNION", "", "comissao", "premio_total", "genero_id"})
        AddToColumnList(columns, "contacto_id", field);
    EXPECT_EQ(columns, "SELECT [contacto_id], [genero_id], [nome_union], [comissao], [premio_total]");

    const std::string where = " WHERE ( (nome_union LIKE '%a%')) ";
    const std::string order = " ORDER BY nome_union";
    const std::string last = LastSQL("tbContactos", columns, "SELECT * FROM tbContactos", where, order);
    EXPECT_EQ(last, columns + " FROM tbContactos " + where + order);
    EXPECT_EQ(last.rfind("SELECT [contacto_id], [", 0), 0u);
    EXPECT_EQ(ListSQL("SELECT * FROM tbContactos", where, order), "SELECT * FROM tbContactos " + where + order);

    std::string refused = "SELECT [a]";
    EXPECT_THROW(AddToColumnList(refused, "a", "x], (SELECT 1) AS [y"), core::RuntimeError);
}

TEST(LastSQL, OtherTablesHandTheListQuery)
{
    const std::string where = " WHERE ((tipo_bem_id <> 7))";
    const struct
    {
        std::string sql, list;
    } cases[] = {
        {"SELECT * FROM tbContactos c", "SELECT * FROM tbContactos c " + where},
        {"SELECT a, b FROM t", "SELECT a, b FROM t " + where},
        {"SELECT a FROM t1 UNION SELECT a FROM t2", "SELECT a FROM t1  " + where + " UNION SELECT a FROM t2 " + where},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListSQL(c.sql, where, " ORDER BY a"), c.list + " ORDER BY a") << c.sql;
        EXPECT_EQ(LastSQL(SimpleTableName(c.sql), "SELECT [x]", c.sql, where, " ORDER BY a"), c.list + " ORDER BY a");
    }
    EXPECT_EQ(ListSQL("SELECT a FROM t", "", ""), "SELECT a FROM t ");
}

TEST(LeanTableSQL, KeepsTheColumnsTheListingReads)
{
    const std::vector<std::string> read = {"recibo_id", "[Cliente]", "premio"};
    const std::string clauses = " WHERE ((r.estado_id < 5)) ORDER BY data_inicio";
    const struct
    {
        std::string sql, lean;
    } cases[] = {
        // Read, or written in the condition, the order or the statement itself; names told by AS,
        // by "name =", by a column's last part or by a name after the column.
        {"SELECT r.recibo_id, r.recibo_no, c.nome_union AS cliente, r.estado_id, premio = r.premio_total * 2, "
         "r.data_inicio, r.comissao, r.data_fim fim FROM tbRecibos r LEFT JOIN tbContactos c ON c.contacto_id = "
         "r.contacto_id",
         "SELECT r.recibo_id, c.nome_union AS cliente, r.estado_id, premio = r.premio_total * 2, r.data_inicio "
         "FROM tbRecibos r LEFT JOIN tbContactos c ON c.contacto_id = r.contacto_id"},
        {"select TOP 10 [recibo_id], [Recibo No], contacto_id, x.[premio] from t x join c on c.contacto_id = x.c",
         "select TOP 10 [recibo_id], contacto_id, x.[premio] from t x join c on c.contacto_id = x.c"},
        // A column whose name cannot be told stays; so do commas inside it.
        {"SELECT recibo_id, CASE WHEN a = 1 THEN 'x, y' ELSE b END, 1, r.a COLLATE Latin1_General_CI_AS, z FROM t",
         "SELECT recibo_id, CASE WHEN a = 1 THEN 'x, y' ELSE b END, 1, r.a COLLATE Latin1_General_CI_AS FROM t"},
        {"SELECT recibo_id, (SELECT MAX(v) FROM u WHERE u.id = t.id) AS maior, premio FROM t",
         "SELECT recibo_id, premio FROM t"},
        // As it is: nothing to drop, or dropping could change the rows, or the list cannot be read.
        {"SELECT recibo_id, premio FROM t", ""},
        {"SELECT * FROM tbRecibos", ""},
        {"SELECT r.*, c.nome FROM r, c", ""},
        {"SELECT DISTINCT recibo_id, nome FROM t", ""},
        {"SELECT recibo_id, nome FROM t1 UNION ALL SELECT recibo_id, nome FROM t2", ""},
        {"SELECT recibo_id, nome INTO #x FROM t", ""},
        {"SELECT recibo_id, nome -- note\n FROM t", ""},
        {"SELECT recibo_id, nome, FROM t", ""},
        {"SELECT recibo_id, 'nome FROM t", ""},
        {"UPDATE t SET nome = 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeanTableSQL(c.sql, read, clauses), c.lean.empty() ? c.sql : c.lean) << c.sql;
    // A name read only by the condition or the order stays.
    EXPECT_EQ(LeanTableSQL("SELECT recibo_id, nome, estado_id FROM t", {"recibo_id"}, " WHERE ([Nome] LIKE 'a%')"),
              "SELECT recibo_id, nome FROM t");
}

UserOptions Options()
{
    UserOptions o;
    o.pesquisaId = 7;
    o.user = "ana";
    o.autoExpand = true;
    o.autoSelection = true;
    o.ignorar = true;
    o.logica = "Igual";
    o.paramet = "Apólice";
    o.tabela = "Apólices";
    o.campo = "Qualquer Parte";
    o.grupos = "e";
    o.defaultWhere = " (apolice_no LIKE '%1%')";
    o.left = 60;
    o.top = 90.5;
    o.width = 15000;
    o.height = 11000;
    return o;
}

TEST(SaveOptionsSQL, TheFourInsertsAndTheFourUpdates)
{
    const std::string values = "7, 'ana', 1, 0, 1, 1, 'Igual', 'Apólice', 'Apólices', 'Qualquer Parte', 'e', 0";
    const std::string head = "INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, autoexpand, autolimpar, "
                             "autoselection, ignorar, logica, paramet, tabela, campo, grupos, opcoes";
    const std::string defaults = "'Apólices', '(apolice_no LIKE ' + CHAR(39) + '%1%' + CHAR(39) + ')'";
    const std::string window = "60, 90.5, 15000, 11000";
    const std::string set = "UPDATE tbPesquisas_UserDefaults SET  autoexpand = 1,  autolimpar = 0,  autoselection = "
                            "1,  ignorar = 1,  logica = 'Igual',  paramet = 'Apólice',  tabela = 'Apólices',  campo = "
                            "'Qualquer Parte',  grupos = 'e', ";
    const std::string key = " WHERE pesquisa_id = 7 AND user_descrit = 'ana'";
    const std::string place = " window_left = 60,  window_top = 90.5,  window_width = 15000,  window_height = 11000, ";
    const std::string dw = " defaultwhere = '(apolice_no LIKE ' + CHAR(39) + '%1%' + CHAR(39) + ')', ";
    const struct
    {
        bool exists, defaults, window;
        std::string sql;
    } cases[] = {
        {false, true, true,
         head + ", defaulttable, defaultwhere, window_left, window_top, window_width, window_height) VALUES (" +
             values + ", " + defaults + ", " + window + " )"},
        {false, true, false, head + ", defaulttable, defaultwhere) VALUES (" + values + ", " + defaults + " )"},
        {false, false, true,
         head + ", window_left, window_top, window_width, window_height) VALUES (" + values + ", " + window + " )"},
        {false, false, false, head + ") VALUES (" + values + " )"},
        {true, true, true, set + " opcoes = 0, " + place + dw + " defaulttable = 'Apólices'" + key},
        {true, true, false, set + " opcoes = 0, " + dw + " defaulttable = 'Apólices'" + key},
        {true, false, true, set + place + " opcoes = 0 " + key},
        {true, false, false, set + " opcoes = 0 " + key},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveOptionsSQL(Options(), c.exists, c.defaults, c.window), c.sql);
}

TEST(SaveOptionsSQL, TextsAreTrimmedEscapedAndNeverNull)
{
    UserOptions o = Options();
    o.user = " d'Ávila ";
    o.tabela = "Recibos d'hoje";
    o.paramet = "";
    o.defaultWhere = "";
    const std::string sql = SaveOptionsSQL(o, false, true, false);
    EXPECT_NE(sql.find("7, 'd' + CHAR(39) + 'Ávila', 1, 0, 1, 1, 'Igual', '', 'Recibos d' + CHAR(39) + 'hoje'"),
              std::string::npos)
        << sql;
    EXPECT_NE(sql.find(", 0, 'Recibos d' + CHAR(39) + 'hoje', '' )"), std::string::npos) << sql;
}

TEST(WidthSQL, InsertCopiesThePrintWidthUpdateTouchesOnlyTheWidth)
{
    EXPECT_EQ(InsertWidthSQL(7, "ana", "nome_union", 4801, Variant(3000L)),
              "INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
              "VALUES (7,'ana','nome_union', 4801, 3000)");
    EXPECT_NE(InsertWidthSQL(7, "ana", "x", 1, Variant::Null()).find(", 1, null)"), std::string::npos);
    EXPECT_EQ(UpdateWidthSQL(7, "o'neil", "nome_union", 4801),
              "UPDATE tbPesquisas_Fields_UserDefaults SET width = 4801 WHERE pesquisa_id = 7 AND user_descrit = "
              "'o' + CHAR(39) + 'neil' AND name = 'nome_union'");
}

} // namespace
