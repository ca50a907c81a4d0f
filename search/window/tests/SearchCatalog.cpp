#include "db/testing/WriteCheck.h"
#include "search/window/tests/SearchCatalog.h"

#include "db/Migrations.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "search/component/Data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace search::testing {

namespace {

// Users: ana holds the total commission (#0063), bea the search by manager (#0056), rui the
// manager fields (#0065), carla none of the restrictions; ze belongs to no group.
const char* const Rights = R"sql(
INSERT INTO tbGroups (descrit, code) VALUES ('Comerciais', '$0012')
INSERT INTO tbGroups (descrit, code) VALUES ('Gestores', '$0013')
INSERT INTO tbGroups (descrit, code) VALUES ('Origem', '$0014')
INSERT INTO tbGroups (descrit, code) VALUES ('Contabilidade', '$0015')
INSERT INTO tbUsers (descrit, code) VALUES ('ana', '$0112')
INSERT INTO tbUsers (descrit, code) VALUES ('bea', '$0113')
INSERT INTO tbUsers (descrit, code) VALUES ('rui', '$0114')
INSERT INTO tbUsers (descrit, code) VALUES ('carla', '$0115')
INSERT INTO tbUsers (descrit, code) VALUES ('ze', '$0116')
GO
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT u.user_id, g.group_id, 1 FROM tbUsers u, tbGroups g WHERE u.descrit = 'ana' AND g.code = '$0012'
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT u.user_id, g.group_id, 1 FROM tbUsers u, tbGroups g WHERE u.descrit = 'bea' AND g.code = '$0013'
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT u.user_id, g.group_id, 1 FROM tbUsers u, tbGroups g WHERE u.descrit = 'rui' AND g.code = '$0014'
INSERT INTO tbGroups_Users_Links (user_id, group_id, predef)
SELECT u.user_id, g.group_id, 1 FROM tbUsers u, tbGroups g WHERE u.descrit = 'carla' AND g.code = '$0015'
GO
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0063', 'Total das comissões', '$00121')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0056', 'Pesquisar por gestor', '$00131')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0065', 'Gestor, comercial e origem', '$00141')
INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('#0006', 'Recibos', '$00121$00131$00141$00151')
GO
)sql";

// Own tables, and a receipts search over them with every guarded field and column.
const char* const Tables = R"sql(
CREATE TABLE tbTeste_Contactos (contacto_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, nome varchar(100) NULL, nif varchar(20) NULL)
GO
CREATE TABLE tbTeste_Apolices (apolice_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, apolice_no varchar(30) NULL,
    contacto_id int NULL, premio_total money NULL, tipo_bem_id int NULL, data_inicio datetime NULL)
GO
CREATE TABLE tbTeste_Recibos (recibo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, recibo_no varchar(20) NULL,
    contacto_id int NULL, estado_id int NULL, premio_total money NULL, comissao money NULL, comissao_perc decimal(9,4) NULL,
    comissao_m money NULL, comissao_m_perc decimal(9,4) NULL, comissao_c money NULL, comissao_c_perc decimal(9,4) NULL,
    comissao_cr money NULL, comissao_cr_perc decimal(9,4) NULL, executivo_id int NULL, comercial_id int NULL,
    origem_id int NULL, data_emissao datetime NULL)
GO
INSERT INTO tbTeste_Contactos (nome, nif) VALUES ('Ana Maria Sousa', '123456789')
INSERT INTO tbTeste_Contactos (nome, nif) VALUES ('Oficina Bragança, Lda.', '501234567')
INSERT INTO tbTeste_Contactos (nome, nif) VALUES ('Rui d''Ávila', '234567890')
GO
INSERT INTO tbTeste_Apolices (apolice_no, contacto_id, premio_total, tipo_bem_id, data_inicio) VALUES ('AU-1', 1, 312.40, 1, CONVERT(DATETIME,'2024-03-01 00:00:00',102))
INSERT INTO tbTeste_Apolices (apolice_no, contacto_id, premio_total, tipo_bem_id, data_inicio) VALUES ('MR-2', 2, NULL, 7, CONVERT(DATETIME,'2024-06-15 00:00:00',102))
INSERT INTO tbTeste_Apolices (apolice_no, contacto_id, premio_total, tipo_bem_id, data_inicio) VALUES ('AT-3', 3, 1200.05, 3, CONVERT(DATETIME,'2025-01-01 00:00:00',102))
GO
INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_perc, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, executivo_id, comercial_id, origem_id)
VALUES ('R-0001', 1, 1, 189.48, 18.95, 0.1, 15.16, 0.08, 2.84, 0.015, 0.95, 0.005, 1, 2, 3)
INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_perc, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, executivo_id, comercial_id, origem_id)
VALUES ('R-0002', 2, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 2, 3)
INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_perc, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, executivo_id, comercial_id, origem_id)
VALUES ('R-0003', 3, 3, 1200.05, 120.01, 0.1, 96.00, 0.08, 18.00, 0.015, 6.01, 0.005, 1, 2, 3)
INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_perc, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, executivo_id, comercial_id, origem_id)
VALUES ('R-0004', 1, 5, -45.10, -4.51, 0.1, -3.61, 0.08, -0.68, 0.015, -0.22, 0.005, 1, 2, 3)
GO
INSERT INTO tbPesquisas (chave, primary_key, title, print_caption, dsum1, dsum1_field, dsum1_format, dsum2, dsum2_field, dsum2_format, dsum3, dsum3_field, dsum3_format, AutoSize, use_defaults)
VALUES ('TESTE_REC', 'recibo_id', 'Recibos de teste', 'Recibos', 'Prémios', 'premio_total', '€ #,##0.00;€ -#,##0.00', 'Comissões', 'comissao', '€ #,##0.00;€ -#,##0.00', 'Mediação', 'comissao_m', '€ #,##0.00;€ -#,##0.00', '0', 0)
GO
)sql";

const char* const FieldNames[][4] = {
    // name, caption, type, format
    {"recibo_no", "Recibo", "Text", ""},
    {"nome", "Cliente", "Text", ""},
    {"estado_id", "Estado", "Number", "0"},
    {"premio_total", "Prémio", "Number", "€ #,##0.00;€ -#,##0.00"},
    {"comissao", "Comissão", "Number", "€ #,##0.00;€ -#,##0.00"},
    {"comissao_perc", "% Comissão", "Number", "0.00 %"},
    {"comissao_m", "Mediação", "Number", "€ #,##0.00;€ -#,##0.00"},
    {"comissao_m_perc", "% Mediação", "Number", "0.00 %"},
    {"comissao_c", "Cobrança", "Number", "€ #,##0.00;€ -#,##0.00"},
    {"comissao_c_perc", "% Cobrança", "Number", "0.00 %"},
    {"comissao_cr", "Corretagem", "Number", "€ #,##0.00;€ -#,##0.00"},
    {"comissao_cr_perc", "% Corretagem", "Number", "0.00 %"},
    {"executivo_id", "Gestor", "Number", "0"},
    {"comercial_id", "Comercial", "Number", "0"},
    {"origem_id", "Origem", "Number", "0"},
};

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

SearchCatalog::SearchCatalog()
{
    db::Connection& cn = database.Connection();
    std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/0060_pesquisas.sql");
    if (!in) throw std::runtime_error("demo searches missing");
    std::stringstream demo;
    demo << in.rdbuf();
    for (const std::string& script : {std::string(Rights), std::string(Tables), demo.str()})
        for (const auto& batch : dbschema::SplitBatches(script))
            cn.Execute(batch);

    const std::string id = std::to_string(SearchId("TESTE_REC"));
    int n = 0;
    for (const auto& f : FieldNames) {
        cn.Execute("INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, width_print, "
                   "format) VALUES (" +
                   std::to_string(n) + ", " + id + ", " + Quoted(f[0]) + ", " + Quoted(f[1]) + ", " + Quoted(f[2]) +
                   ", " + (n < 2 ? "0" : "1") + ", " + (n == 1 ? "3000" : "1200") + ", 1000, " +
                   (*f[3] ? Quoted(f[3]) : std::string("NULL")) + ")");
        ++n;
    }
    cn.Execute("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (0, " + id +
               ", 'Recibos', 'SELECT r.recibo_id, r.recibo_no, c.nome, r.estado_id, r.premio_total, r.comissao, "
               "r.comissao_perc, r.comissao_m, r.comissao_m_perc, r.comissao_c, r.comissao_c_perc, r.comissao_cr, "
               "r.comissao_cr_perc, r.executivo_id, r.comercial_id, r.origem_id FROM tbTeste_Recibos r LEFT JOIN "
               "tbTeste_Contactos c ON c.contacto_id = r.contacto_id')");
    cn.Execute("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (1, " + id +
               ", 'Todos os recibos', 'SELECT * FROM tbTeste_Recibos')");
    n = 0;
    for (const char* field : {"recibo_no", "nome", "comissao", "comissao_perc", "comissao_m", "executivo_id",
                              "comercial_id", "origem_id", "premio_total"})
        cn.Execute("INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) VALUES (" + std::to_string(n++) +
                   ", " + id + ", " + Quoted(field) + ")");
    n = 0;
    for (const char* field :
         {"recibo_no", "nome", "estado_id", "premio_total", "comissao", "comissao_perc", "comissao_m",
          "comissao_m_perc", "comissao_c", "comissao_c_perc", "comissao_cr", "comissao_cr_perc"})
        cn.Execute("INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) VALUES (" + std::to_string(n++) + ", " +
                   id + ", " + Quoted(field) + ")");
    cn.Execute("INSERT INTO tbPesquisas_List_Order (id, pesquisa_id, descrit) VALUES (0, " + id + ", 'recibo_no')");
    n = 0;
    for (const char* image : {"recibo_normal.png", "recibo_antecipado.png", "estorno.png"}) {
        cn.Execute("INSERT INTO tbPesquisas_Images (id, pesquisa_id, descrit) VALUES (" + std::to_string(n) + ", " +
                   id + ", " + Quoted(image) + ")");
        cn.Execute("INSERT INTO tbPesquisas_Conditions (pesquisa_id, field, type, valor, image_id) VALUES (" + id +
                   ", 'estado_id', 'Long', '" + std::to_string(n + 1) + "', " + std::to_string(n + 1) + ")");
        ++n;
    }
}

SearchCatalog::~SearchCatalog() { Data.Reset(); }

void SearchCatalog::ConnectAs(const std::string& user)
{
    Data.Reset();
    Data.SqlServer().Open(database.ConnectionString());
    Data.gExtUser = user;
    Data.strCurrentUser = user;
}

void SearchCatalog::Execute(const std::string& sql)
{
    dbschema::FixtureWrites fixture;
    database.Connection().Execute(sql);
}

core::Variant SearchCatalog::Scalar(const std::string& sql)
{
    db::Recordset rs(database.Connection(), sql);
    return rs.EOF() ? core::Variant() : rs.Fields(0L).Value();
}

long SearchCatalog::SearchId(const std::string& key)
{
    db::Recordset rs(database.Connection(), "SELECT pesquisa_id FROM tbPesquisas WHERE chave = " + Quoted(key));
    if (rs.EOF()) throw std::runtime_error("no search " + key);
    return core::CLng(rs.Fields(0L).Value());
}

} // namespace search::testing
