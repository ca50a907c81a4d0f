// Statements of the system, literals and all, on a file database: the rows and values the shared
// server returns for them.
#include "TestServer.h"

#include "platform/core/DateFunctions.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using dbtest::Show;

namespace {

class Statements : public ::testing::Test
{
protected:
    dbtest::TestServer s;
    db::Connection& cn = s.cn;

    void SetUp() override
    {
        const char* schema[] = {
            "CREATE TABLE tbClientes_Rarireze (apolice_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, apolice_main_id int "
            "NULL, contacto_id int NULL, seguradora_id int NULL, tipo_id int NULL, apolice_no varchar(30) NULL, "
            "apolice_no_converted varchar(30) NULL, nvigor int NULL, data_inicio datetime NULL, data_termo datetime "
            "NULL, anulacao_data datetime NULL, premio_total money NULL, transferencia bit NULL, created_by "
            "varchar(50) NULL, created_date datetime NULL)",
            "CREATE TABLE tbClientes_Rarireze_Recibos (recibo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, apolice_id "
            "int NULL, tipo_id int NULL, recibo_no varchar(30) NULL, premio_total money NULL, data_fim datetime NULL, "
            "data_devolucao datetime NULL, motivo varchar(255) NULL)",
            "CREATE TABLE tbClientes_Rarireze_Recibos_Pagamentos (p_pagamento_id int IDENTITY(1,1) NOT NULL PRIMARY "
            "KEY, recibo_id int NULL, valor money NULL, pago money NULL)",
            "CREATE TABLE tbPOC_Contadores (contador_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, nome varchar(20) NOT "
            "NULL, contador int NOT NULL)",
            "CREATE TABLE tbPOC_SubContas (sub_conta_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, conta_id int NOT NULL, "
            "subcodigo varchar(20) NULL, system int NULL, descrit varchar(100) NULL, obs varchar(100) NULL, "
            "contacto_id int NULL, created_date datetime NULL, created_by varchar(50) NULL)",
            "CREATE TABLE tbContactos (contacto_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, nome_union varchar(100) "
            "NULL, cidade varchar(50) NULL)",
            "CREATE TABLE tbEmpresas (empresa_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, contacto_id int NULL, descrit "
            "varchar(100) NULL, predef bit NULL)",
            "CREATE TABLE tbClientes_Creditos_Caixa (caixa_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, contacto_id int "
            "NULL, credito money NULL, debito money NULL)",
            "CREATE TABLE tbFechos (fecho_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, data datetime NULL, anulado bit "
            "NULL)",
            "CREATE VIEW vwColaboradores AS SELECT contacto_id, nome_union FROM tbContactos WHERE contacto_id < 3",
            "CREATE VIEW vwOutsourcing AS SELECT contacto_id, nome_union FROM tbContactos WHERE contacto_id >= 3",
        };
        for (const char* sql : schema) cn.Execute(sql);
    }

    void AddTerm(int main, int tipo, const char* start, const char* end, const char* premio, const char* cancelled)
    {
        cn.Execute(std::string("INSERT INTO tbClientes_Rarireze (apolice_main_id, contacto_id, seguradora_id, tipo_id, "
                               "apolice_no, data_inicio, data_termo, anulacao_data, premio_total) VALUES (") +
                   std::to_string(main) + ", 5, 3, " + std::to_string(tipo) + ", 'AP-" + start + "', CONVERT(DATETIME,'" +
                   start + " 00:00:00',102), CONVERT(DATETIME,'" + end + " 00:00:00',102), " + cancelled + ", " +
                   premio + ")");
    }
};

// The five-year premium query of the policy window's start-up step, built as the window builds it.
std::string FiveYearQuery(long mainId)
{
    const std::string id = std::to_string(mainId) + " ";
    std::string sql = "SELECT YEAR(GETDATE()) as ano, SUM(premio_total) as premio_total FROM tbClientes_Rarireze WHERE "
                      "tipo_id <> 4 AND tipo_id <> 5 AND data_inicio <= GETDATE() AND data_termo >= GETDATE() AND "
                      "(anulacao_data > GETDATE() OR anulacao_data is null) AND apolice_main_id = " +
                      id;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const std::string when = "(CONVERT(DATETIME, CAST(YEAR(GETDATE())-" + n +
                                 " as varchar) + '-' + CAST(MONTH(GETDATE()) as varchar) + '-' + DATENAME(dd,GETDATE()) "
                                 "+ ' 0:00:00',102))";
        sql += "UNION SELECT (YEAR(GETDATE()) - " + n +
               ")as ano, SUM(premio_total) as premio_total FROM tbClientes_Rarireze WHERE tipo_id <> 4 AND tipo_id <> 5 "
               "AND data_inicio <= " +
               when + " AND data_termo >= " + when + " AND (anulacao_data > " + when +
               " OR anulacao_data is null) AND apolice_main_id = " + id;
    }
    return sql + "ORDER BY ano";
}

} // namespace

TEST_F(Statements, FiveYearPremiumQueryGivesOneRowPerYear)
{
    AddTerm(1, 1, "2020-01-01", "2020-12-31", "100", "null");
    AddTerm(1, 2, "2021-01-01", "2021-12-31", "110", "null");
    AddTerm(1, 2, "2022-01-01", "2022-12-31", "120", "CONVERT(DATETIME,'2022-02-01 00:00:00',102)");
    AddTerm(1, 2, "2023-01-01", "2023-12-31", "130.25", "null");
    AddTerm(1, 2, "2024-01-01", "2024-12-31", "140", "CONVERT(DATETIME,'2024-06-01 00:00:00',102)");
    AddTerm(1, 4, "2024-01-01", "2024-12-31", "999", "null");
    AddTerm(2, 1, "2024-01-01", "2024-12-31", "50", "null");
    const core::DateTime today = core::FromCivil({2024, 3, 7, 16, 45, 0});
    s.PinServerClock(&today);
    std::string rows;
    {
        db::Recordset rs(cn, FiveYearQuery(1));
        EXPECT_EQ(rs.RecordCount(), 5);
        EXPECT_EQ(rs["ano"].Type(), db::adInteger);
        EXPECT_EQ(rs["premio_total"].Type(), db::adCurrency);
        for (; !rs.EOF(); rs.MoveNext())
            rows += Show(rs["ano"].Value()) + " " + Show(rs["premio_total"].Value()) + "\n";
    }
    s.PinServerClock(nullptr);
    EXPECT_EQ(rows, "Long(2020) Currency(100)\nLong(2021) Currency(110)\nLong(2022) Null\n"
                    "Long(2023) Currency(130.25)\nLong(2024) Currency(140)\n");
}

TEST_F(Statements, LiteralsOfTheFormatterRoundTrip)
{
    // What FormatSQLValue writes for a date, a text with an apostrophe, a negative number and a blank text.
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, premio_total, data_fim, motivo) VALUES ('D' + "
               "CHAR(39) + 'Ávila', -12.5, CONVERT(DATETIME,'2015-12-31 00:00:00',102), null)");
    db::Recordset rs(cn, "SELECT recibo_no, premio_total, data_fim, motivo FROM tbClientes_Rarireze_Recibos");
    EXPECT_EQ(Show(rs["recibo_no"].Value()), "String(\"D'Ávila\")");
    EXPECT_EQ(Show(rs["premio_total"].Value()), "Currency(-12.5)");
    EXPECT_EQ(Show(rs["data_fim"].Value()), "Date(2015-12-31 00:00:00)");
    EXPECT_TRUE(rs["motivo"].IsNull());
    EXPECT_EQ(rs["motivo"].ValueOr("sem motivo").StringRef(), "sem motivo");
    cn.Execute("INSERT INTO tbContactos (nome_union, cidade) VALUES ('João da Silva', 'Porto')");
    EXPECT_EQ(s.Rows("SELECT nome_union FROM tbContactos WHERE nome_union LIKE '%joão%silva%'"), "João da Silva");
}

TEST_F(Statements, NewIdentitiesAndCountersOfThePosting)
{
    cn.Execute("INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, "
               "created_by) VALUES (12, '0000000001', 1, 'Subconta do Sistema', null, 5, GETDATE(), 'sa')");
    cn.Execute("INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, "
               "created_by) VALUES (12, '00007', 1, 'Maria', 'Segurado', 7, GETDATE(), 'sa')");
    EXPECT_EQ(Show(s.Scalar("SELECT @@Identity as last")), "Currency(2)");
    EXPECT_EQ(s.Rows("SELECT * FROM tbPOC_Contadores WHERE nome = 'reg_no'"), "");
    cn.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('reg_no', 1)");
    EXPECT_EQ(Show(s.Scalar("SELECT @@Identity as last")), "Currency(1)");
    cn.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('ano', 2024)");
    cn.Execute("UPDATE tbPOC_Contadores SET contador = contador + 2 WHERE nome = 'reg_no'");
    EXPECT_EQ(s.Rows("SELECT nome, contador FROM tbPOC_Contadores ORDER BY contador_id"), "reg_no|3\nano|2024");
    EXPECT_EQ(s.Rows("SELECT max(sub_conta_id) as num FROM tbPOC_SubContas"), "2");
}

TEST_F(Statements, TransactionTestAndServerClock)
{
    EXPECT_EQ(Show(s.Scalar("SELECT @@TRANCOUNT as valor")), "Long(0)");
    {
        db::Transaction tx(cn, "Gravar");
        EXPECT_EQ(Show(s.Scalar("SELECT @@TRANCOUNT as valor")), "Long(1)");
        EXPECT_EQ(cn.TransactionOwner(), "Gravar");
    }
    EXPECT_EQ(cn.TransactionCount(), 0);
    db::Recordset rs(cn, "SELECT GETDATE() AS DATE");
    EXPECT_EQ(rs["date"].Type(), db::adDBTimeStamp);
    EXPECT_TRUE(rs["date"].Value().IsDate());
}

TEST_F(Statements, SearchCriteriaOfTheSearchWindow)
{
    const char* contacts[] = {"('Ana Maria', 'Porto')", "('Mariana', 'Lisboa')", "('D' + CHAR(39) + 'Ávila', 'Porto')",
                              "('João', 'Faro')"};
    for (const char* c : contacts) cn.Execute(std::string("INSERT INTO tbContactos (nome_union, cidade) VALUES ") + c);
    AddTerm(1, 1, "2024-03-01", "2025-02-28", "10", "null");
    AddTerm(1, 7, "2024-03-07", "2025-03-06", "20.5", "null");
    AddTerm(2, 2, "2024-03-08", "2025-03-07", "30", "null");
    cn.Execute("UPDATE tbClientes_Rarireze SET transferencia = 1 WHERE apolice_id = 2");
    const struct {
        const char* table;
        const char* where;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM tbContactos", " WHERE ( (nome_union Like ('%ana%')) AND (cidade='Porto')) ", "1"},
        {"SELECT * FROM tbContactos", " WHERE ( (nome_union Like ('%ana%')) OR (nome_union<>'ana maria')) ", "1\n2\n3\n4"},
        {"SELECT * FROM tbContactos", " WHERE ( (nome_union Not Like ('%ana%'))) ", "3\n4"},
        {"SELECT * FROM tbContactos", " WHERE ( (nome_union='D' + CHAR(39) + 'Ávila')) ", "3"},
        {"SELECT * FROM tbContactos", " WHERE ( (nome_union Like ('ana%maria%'))) ", "1"},
        {"SELECT * FROM tbClientes_Rarireze",
         " WHERE ( ((data_inicio >= CONVERT(DATETIME,'2024-03-01 00:00:00', 102)) AND (data_inicio <= "
         "CONVERT(DATETIME,'2024-03-07 00:00:00', 102)))) ",
         "1\n2"},
        {"SELECT * FROM tbClientes_Rarireze",
         " WHERE ( ((data_inicio < CONVERT(DATETIME,'2024-03-01 00:00:00', 102)) OR (data_inicio > "
         "CONVERT(DATETIME,'2024-03-07 00:00:00', 102)))) ",
         "3"},
        {"SELECT * FROM tbClientes_Rarireze", " WHERE ( (((premio_total) >= 10.5 ) AND ((premio_total) <= 30 ))) ",
         "2\n3"},
        {"SELECT * FROM tbClientes_Rarireze", " WHERE ( (transferencia <> 0)) ", "2"},
        {"SELECT * FROM tbClientes_Rarireze", " WHERE ( (tipo_id = 7)) AND (apolice_main_id = 1)", "2"},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string(c.table) + c.where + " ORDER BY 1";
        std::string ids;
        db::Recordset rs(cn, sql);
        for (; !rs.EOF(); rs.MoveNext()) ids += (ids.empty() ? "" : "\n") + dbtest::Plain(rs.Fields(0L).Value());
        EXPECT_EQ(ids, c.expected) << sql;
    }
    // Time criteria compare times of day put on 1 January 1900.
    cn.Execute("INSERT INTO tbFechos (data) VALUES (CONVERT(DATETIME,' 1900-01-01 10:30:00 ',103))");
    EXPECT_EQ(s.Rows("SELECT fecho_id FROM tbFechos WHERE ( ((data >= CONVERT(DATETIME,' 1900-01-01 10:00:00 ', 103)) "
                     "AND (data <= CONVERT(DATETIME,' 1900-01-01 11:00:00 ',103)))) "),
              "1");
    // The list of a simple table and a union ordered by its alias.
    EXPECT_EQ(s.Rows("SELECT [contacto_id], [nome_union] FROM tbContactos WHERE ( (cidade='porto')) ORDER BY "
                     "nome_union"),
              "1|Ana Maria\n3|D'Ávila");
    cn.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, predef) VALUES (9, 'Ombrix', 1)");
    EXPECT_EQ(s.Rows("SELECT contacto_id, nome_union FROM vwColaboradores UNION SELECT contacto_id, nome_union FROM "
                     "vwOutsourcing UNION SELECT contacto_id, descrit as nome_union FROM tbEmpresas ORDER BY nome_union"),
              "1|Ana Maria\n3|D'Ávila\n4|João\n2|Mariana\n9|Ombrix");
}

TEST_F(Statements, ReceiptQueriesWithDerivedTablesAndAggregates)
{
    AddTerm(1, 1, "2024-01-01", "2024-12-31", "100", "null");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, premio_total, data_fim) VALUES "
               "(1, 1, 'R1', 60, CONVERT(DATETIME,'2024-06-30 00:00:00',102))");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, premio_total, data_fim) VALUES "
               "(1, 2, 'R2', 40, CONVERT(DATETIME,'2024-12-31 00:00:00',102))");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (1, 30, 30)");
    cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (1, 30, 0)");
    EXPECT_EQ(s.Rows("SELECT tbClientes_Rarireze_Recibos.recibo_id, PAGOS.total_pago FROM tbClientes_Rarireze_Recibos "
                     "LEFT JOIN tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id = "
                     "tbClientes_Rarireze.apolice_id LEFT JOIN (SELECT recibo_id, CASE WHEN SUM(pago) IS null THEN 0 "
                     "ELSE SUM(pago)END AS total_pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago <> 0 GROUP "
                     "BY recibo_id) as PAGOS ON tbClientes_Rarireze_Recibos.recibo_id = PAGOS.recibo_id WHERE "
                     "tbClientes_Rarireze.apolice_main_id = 1 ORDER BY 1"),
              "1|30\n2|NULL");
    EXPECT_EQ(Show(s.Scalar("SELECT Max(data_fim) as maxdate FROM tbClientes_Rarireze_Recibos WHERE (tipo_id=1 or "
                            "tipo_id=2 or tipo_id=4) AND apolice_id=1")),
              "Date(2024-12-31 00:00:00)");
    EXPECT_EQ(Show(s.Scalar("SELECT SUM(valor) as pagamentos, MIN(p_pagamento_id) as p_pagamento_id FROM "
                            "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = 1")),
              "Currency(60)");
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_id=8, data_devolucao=GETDATE() WHERE recibo_id = 2");
    EXPECT_EQ(s.Rows("SELECT COUNT(recibo_id) as num FROM tbClientes_Rarireze_Recibos WHERE (tipo_id = 5 or tipo_id=8 "
                     "or tipo_id = 9 or tipo_id=10) AND apolice_id =1"),
              "1");
    cn.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, credito, debito) VALUES (5, 1500, 265.5)");
    EXPECT_EQ(Show(s.Scalar("SELECT SUM(credito) - SUM(debito) as saldo FROM tbClientes_Creditos_Caixa WHERE "
                            "contacto_id = 5")),
              "Currency(1234.5)");
    cn.Execute("INSERT INTO tbFechos (data, anulado) VALUES (CONVERT(DATETIME,'2023-12-31 00:00:00',102), 0)");
    cn.Execute("INSERT INTO tbFechos (data, anulado) VALUES (CONVERT(DATETIME,'2024-01-31 00:00:00',102), 1)");
    EXPECT_EQ(Show(s.Scalar("SELECT MAX(data) as max_data FROM tbFechos WHERE (anulado is null OR anulado = 0)")),
              "Date(2023-12-31 00:00:00)");
}

TEST_F(Statements, NumericPolicyNumbersAndTermCopy)
{
    cn.Execute("INSERT INTO tbClientes_Rarireze (apolice_main_id, seguradora_id, apolice_no_converted, nvigor, tipo_id)"
               " VALUES (1, 3, '000123', 0, 1)");
    cn.Execute("INSERT INTO tbClientes_Rarireze (apolice_main_id, seguradora_id, apolice_no_converted, nvigor, tipo_id)"
               " VALUES (2, 3, 'AB-9', 0, 1)");
    EXPECT_EQ(s.Rows("SELECT TOP 1 * FROM (SELECT apolice_main_id, seguradora_id, CAST(CAST(apolice_no_converted as "
                     "numeric) as varchar) as apolice_no_converted, nvigor, data_inicio, tipo_id FROM tbClientes_Rarireze "
                     "WHERE ISNUMERIC(apolice_no_converted) = 1) AS SOURCE WHERE seguradora_id = 3 AND "
                     "apolice_no_converted = '123'"),
              "1|3|123|0|NULL|1");

    // The row copy of a renewal: the source row read updatable, written back with a generated INSERT.
    db::Recordset src(cn, "SELECT * FROM tbClientes_Rarireze WHERE apolice_id=1", db::adOpenDynamic,
                      db::adLockOptimistic, db::adCmdUnknown);
    std::string cols, vals;
    for (long i = 1; i < src.Fields().Count(); ++i) {
        cols += std::string(i > 1 ? ", " : "") + src.Fields(i).Name();
        const core::Variant v = src.Fields(i).Value();
        vals += std::string(i > 1 ? ", " : "") + (v.IsNull() ? "null" : v.IsString() ? "'" + v.StringRef() + "'" : dbtest::Plain(v));
    }
    cn.Execute("INSERT INTO tbClientes_Rarireze (" + cols + ") VALUES (" + vals + ") ");
    EXPECT_EQ(s.Rows("SELECT max(apolice_id) as num FROM tbClientes_Rarireze"), "3");
    EXPECT_EQ(s.Rows("SELECT apolice_main_id, apolice_no_converted FROM tbClientes_Rarireze WHERE apolice_id = 3"),
              "1|000123");
}
