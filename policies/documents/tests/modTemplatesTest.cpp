// Templates from the table and the folders, the placeholder merge, and the company and user blocks.
#include "policies/documents/logic/modTemplates.h"

#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace fs = std::filesystem;
using com::standins::testkit::ErrorCapture;
using com::standins::testkit::ErrorReport;
using core::Variant;
using policies::Data;
using policies::testing::ConnectedComponent;

namespace {

const char* const Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";

void File(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Templates : public ::testing::Test
{
protected:
    winreg::TempHome home;
    ErrorCapture capture;
    ConnectedComponent component;

    // A row of tbTemplates; group and user are SQL texts ("NULL", "''", "'$01011'").
    long Row(const std::string& name, const std::string& code, int predef, const std::string& group = "NULL",
             const std::string& user = "NULL")
    {
        return component.Insert("INSERT INTO tbTemplates (filename, code, predef, group_code, user_code) VALUES ('" +
                                name + "', '" + code + "', " + std::to_string(predef) + ", " + group + ", " + user +
                                ")");
    }
    // The logo row, written as the demo writes it: a literal cannot carry its NULs.
    void LogoRow(const std::string& bytes)
    {
        db::Recordset add(component.database.Connection(), "SELECT * FROM tbTemplates WHERE 1 = 0", db::adOpenKeyset,
                          db::adLockOptimistic);
        add.AddNew();
        add["filename"].SetValue(Variant(std::string("logo.jpg")));
        add["code"].SetValue(Variant(core::Cp1252ToUtf8(bytes)));
        add.Update();
    }
    void Company()
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif, telefone, email) VALUES (301, "
                          "'Velmor Mediação', '509000111', '220000000', 'geral@velmor.pt')");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, email, telefone) VALUES (12, 'Rui Costa', "
                          "'rui@velmor.pt', '910000000')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id, capital, certificado, pais, fax, "
                          "tipo_sociedade, nib) VALUES (301, 'Velmor', 1, 1234567.891, 'ISP-123', 'Portugal', "
                          "'220000001', 'Lda.', '0035')");
        component.Execute("INSERT INTO tbContactos_Moradas_Cpostais (codigo, localidade) VALUES ('4000-322', 'Porto')");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal_id) SELECT 301, "
                          "'Rua de Júlio Dinis, 240', cpostal_id FROM tbContactos_Moradas_Cpostais");
        component.Execute("UPDATE tbUsers SET contacto_id = 12");
    }
};

TEST_F(Templates, FoundInTheTableThroughTheRightsAsOneTable)
{
    const std::string granted = "'" + std::string(ConnectedComponent::UserCode) + "1'";
    const std::string groupGranted = "'" + std::string(ConnectedComponent::GroupCode) + "1'";
    const std::string groupRefused = "'" + std::string(ConnectedComponent::GroupCode) + "2'";
    const std::string userRefused = "'" + std::string(ConnectedComponent::UserCode) + "2'";
    const struct
    {
        const char* what;
        bool inGroup;
        std::function<long()> rows; // the id asked for, 0 for the name
        std::string expected;
    } cases[] = {
        {"a public row by name", true, [&] { return Row("Acta.doc", "publico", 0), 0L; }, "publico"},
        {"the user's code with 1", true, [&] { return Row("Acta.doc", "meu", 0, "''", granted), 0L; }, "meu"},
        {"the group's code with 1", true, [&] { return Row("Acta.doc", "grupo", 0, groupGranted, "''"), 0L; }, "grupo"},
        {"granted to the user, refused to the group", true,
         [&] { return Row("Acta.doc", "recusado", 0, groupRefused, granted), 0L; }, ""},
        {"granted to the group, refused to the user", true,
         [&] { return Row("Acta.doc", "recusado", 0, groupGranted, userRefused), 0L; }, ""},
        {"a granted row with the other code null", true,
         [&] { return Row("Acta.doc", "nulo", 0, "NULL", granted), 0L; }, ""},
        {"a public row by id", true, [&] { return Row("Acta.doc", "publico", 0); }, ""},
        {"a granted row by id", true, [&] { return Row("Outro.doc", "por id", 0, "''", granted); }, "por id"},
        {"the higher predef", true,
         [&] { return Row("Acta.doc", "um", 1), Row("Acta.doc", "tres", 3), Row("Acta.doc", "dois", 2), 0L; }, "tres"},
        {"no group: a public row by name", false, [&] { return Row("Acta.doc", "publico", 0), 0L; }, "publico"},
        {"no group: the user's code by name", false, [&] { return Row("Acta.doc", "meu", 0, "''", granted), 0L; }, ""},
        {"no group: the user's code by id", false, [&] { return Row("Acta.doc", "meu", 0, "''", granted); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("DELETE FROM tbTemplates");
        component.Execute(c.inGroup ? "UPDATE tbGroups_Users_Links SET user_id = (SELECT user_id FROM tbUsers WHERE descrit = 'ana')"
                                    : "UPDATE tbGroups_Users_Links SET user_id = 0");
        const long id = c.rows();
        EXPECT_EQ(modTemplates::GetTemplate(Data, "Acta.doc", 1, false, id), c.expected);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, TheFoldersAsOneTable)
{
    // Names of this test's own, as the component's folder is the test program's, shared with others.
    const std::string own = modTemplates::ComponentFolder() + "/Templates/";
    const struct
    {
        const char* what;
        std::map<std::string, std::string> files; // "@" stands for the component's folder
        std::string setting;                        // relative to the case's folder, "-" for none
        std::string name;
        std::string expected;
    } cases[] = {
        {"the templates folder", {{"m/Acta.doc", "pasta"}}, "m", "Acta.doc", "pasta"},
        {"a setting with a closing separator", {{"m/Acta.doc", "pasta"}}, "m/", "Acta.doc", "pasta"},
        {"Emails before the folder", {{"m/Acta109.htm", "pasta"}, {"m/Emails/Acta109.htm", "emails"}}, "m",
         "Acta109.htm", "emails"},
        {"html too", {{"m/Acta109.html", "pasta"}, {"m/Emails/Acta109.html", "emails"}}, "m", "Acta109.html",
         "emails"},
        {"HTM never looks in Emails", {{"m/Acta109.HTM", "pasta"}, {"m/Emails/Acta109.HTM", "emails"}}, "m",
         "Acta109.HTM", "pasta"},
        {"Emails without the file keeps the folder's", {{"m/Acta109.htm", "pasta"}, {"m/Emails/Outro.htm", "x"}}, "m",
         "Acta109.htm", "pasta"},
        {"no Emails: the component's copy before the folder's",
         {{"m/Modelo109a.htm", "pasta"}, {"@Modelo109a.htm", "componente"}}, "m", "Modelo109a.htm", "componente"},
        {"Emails holding it: the component's copy is not read",
         {{"m/Emails/Modelo109b.htm", "emails"}, {"@Modelo109b.htm", "componente"}}, "m", "Modelo109b.htm", "emails"},
        {"the folder holding it: the component's copy is not read",
         {{"m/Modelo109c.doc", "pasta"}, {"@Modelo109c.doc", "componente"}}, "m", "Modelo109c.doc", "pasta"},
        {"a missing folder: the component's copy", {{"@Modelo109d.doc", "componente"}}, "falta", "Modelo109d.doc",
         "componente"},
        {"no setting: the component's copy", {{"@Modelo109e.doc", "componente"}}, "-", "Modelo109e.doc", "componente"},
        {"nothing anywhere", {{"m/Outro.doc", "x"}}, "m", "Nada109.doc", ""},
        // Only a name: a path leading up or down reads no file.
        {"a name leading up", {{"segredo.txt", "segredo"}, {"m/Outro.doc", "x"}}, "m", "../segredo.txt", ""},
        {"a name leading down", {{"m/sub/Acta.doc", "sub"}}, "m", "sub/Acta.doc", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = home.Path() + "/caso" + std::to_string(++n) + "/";
        for (const auto& [name, text] : c.files)
            File(name[0] == '@' ? own + name.substr(1) : base + name, text);
        modRegistry::DefinirValorString(Key, "Templates", c.setting == "-" ? "" : base + c.setting);
        EXPECT_EQ(modTemplates::GetTemplate(Data, c.name, 1, false), c.expected);
        for (const auto& [name, text] : c.files)
            if (name[0] == '@') fs::remove(own + name.substr(1));
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, AFailingLookUpIsReportedAndReadsNoFolder)
{
    std::string refused;
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    File(home.Path() + "/m/Acta.doc", "pasta");
    modRegistry::DefinirValorString(Key, "Templates", home.Path() + "/m");
    refused = "FROM tbTemplates";
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Acta.doc", 1, true), "");
    EXPECT_EQ(capture.Reports(), (std::vector<ErrorReport>{{"Velmor Software", "Velmor Software", "modTemplates",
                                                            "GetTemplate", "Instrução recusada (teste)"}}));
    Data.SqlServer().Close();
}

TEST_F(Templates, TheFlagTheCodePageAndTheMissingSetting)
{
    // No shadow store: a missing setting is recorded nowhere, and none is made.
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Acta.doc", 1, false), "");
    EXPECT_FALSE(fs::exists(modRegistry::ShadowFolder() + "/RegShadow.db"));
    ASSERT_TRUE(modRegistry::EnsureShadowStore());
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Acta.doc", 1, false), "");
    EXPECT_NE(Slurp(modRegistry::ShadowFolder() + "/RegShadow.db").find(std::string(Key) + ":Templates=\r\n"),
              std::string::npos)
        << "recorded empty";

    modRegistry::DefinirValorString(Key, "Templates", home.Path() + "/m");
    File(home.Path() + "/m/Quebras.doc", "a\r\nb\nc\rd\r\r\n\n");
    File(home.Path() + "/m/Letras.doc", "Cora\xe7\xe3o \x80 5");
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Quebras.doc", 1, true), "ab\nc\rd\r\n");
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Quebras.doc", 1, false), "a\r\nb\nc\rd\r\r\n\n");
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Letras.doc", 1, true), "Coração € 5");
    Row("Linhas.doc", "x' + CHAR(13) + CHAR(10) + 'y", 0);
    EXPECT_EQ(modTemplates::GetTemplate(Data, "Linhas.doc", 1, true), "xy") << "a row's text too";
}

TEST_F(Templates, PlaceholdersAsOneTable)
{
    component.Execute("CREATE TABLE tbCampos (valor varchar(50) NULL, vazio varchar(50) NULL, data datetime NULL, "
                      "montante money NULL)");
    component.Execute("INSERT INTO tbCampos (valor, data, montante) VALUES ('v', '2024-03-05', 1234567.891)");
    db::Recordset row(component.database.Connection(), "SELECT * FROM tbCampos");
    db::Recordset end(component.database.Connection(), "SELECT * FROM tbCampos WHERE 1 = 0");
    db::Recordset closed;
    const Variant date = Variant(core::FromCivil({2024, 3, 5, 0, 0, 0}));
    const auto field = [](db::Recordset* rs, const char* tag, const char* name, const char* format = "",
                          const char* prefix = "", const char* suffix = "") {
        return [=](std::string& s) { return modTemplates::PublishFieldN(s, rs, tag, name, format, prefix, suffix); };
    };
    const auto value = [](const char* tag, Variant v, const char* format = "", const char* prefix = "",
                          const char* suffix = "") {
        return [=](std::string& s) { return modTemplates::PublishValueN(s, tag, v, format, prefix, suffix); };
    };
    const struct
    {
        const char* source;
        std::function<bool(std::string&)> merge;
        const char* expected;
        bool found;
    } cases[] = {
        {"a FX_tag_FX b", field(&row, "tag", "valor"), "a v b", true},
        {"a <<tag>> b", field(&row, "tag", "valor"), "a v b", true},
        {"a <tag> b", field(&row, "tag", "valor"), "a v b", true},
        {"a ##tag## b", field(&row, "tag", "valor"), "a v b", true},
        {"a &lt;&lt;tag&gt;&gt; b", field(&row, "tag", "valor"), "a v b", true},
        {"fX_TaG_Fx", field(&row, "tag", "valor"), "v", true},
        {"<<tag>> <<tag>>", field(&row, "tag", "valor"), "v <<tag>>", true},
        {"<<tag>> FX_tag_FX", field(&row, "tag", "valor", "", "FX_"), "<<tag>> v", true},
        {"ção ##tag## é", field(&row, "tag", "valor"), "ção v é", true},
        {"<<print_user_nome>> FX_print_date_extended_FX", field(&row, "print_user", "valor"),
         "<<print_user_nome>> FX_print_date_extended_FX", false},
        {"FX_print_date_extended_FX", field(&row, "print_date", "valor"), "FX_print_date_extended_FX", false},
        {"<<tag>> [tag]", field(&row, "tag", "valor", "", "[", "]"), "<<tag>> v", true},
        {"<<tag>>", field(&row, "tag", "valor", "", "[", "]"), "<<tag>>", false},
        {"x FX_tag_FX fx_TAG_fx <<tag>>", field(&row, "tag", ""), "x     <<tag>>", false},
        {"x FX_tag_FX <<tag>> FX_tag_FX", field(nullptr, "tag", "valor"), "x   <<tag>>  ", true},
        {"<<tag>>", field(nullptr, "tag", "valor"), "<<tag>>", true},
        {"<<tag>>", field(&row, "tag", "vazio"), " ", true},
        {"<<tag>>", field(&row, "tag", "falta"), " ", true},
        {"<<tag>>", field(&end, "tag", "valor"), " ", true},
        {"<<tag>>", field(&closed, "tag", "valor"), " ", true},
        {"<<tag>>", field(&row, "tag", "montante", "#,##0.00"), "1.234.567,89", true},
        {"<<tag>>/<<mes>>/<<ano>>", field(&row, "tag", "data", "dd"), "05/<<mes>>/<<ano>>", true},
        {"<<mes>>", field(&row, "mes", "data", "mmmm"), "março", true},
        {"<<ano>>", field(&row, "ano", "data", "yyyy"), "2024", true},
        {"a <<tag>> b", value("tag", Variant(std::string("v"))), "a v b", true},
        {"a <<tag>> b", value("tag", core::Null), "a   b", true},
        {"a ##tag## b", value("tag", Variant(1234567.891), "#,##0.00"), "a 1.234.567,89 b",
         true},
        {"FX_tag_FX", value("tag", date, "mmmm", "FX_", "_FX"), "março", true},
        {"<<tag>>", value("tag", Variant(std::string("v")), "", "FX_", "_FX"), "<<tag>>", false},
        {"a FX__FX b", value("", Variant(std::string("v"))), "a   b", false},
    };
    for (const auto& c : cases) {
        std::string text = c.source;
        EXPECT_EQ(c.merge(text), c.found) << c.source;
        EXPECT_EQ(text, c.expected) << c.source;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, PublishValueNReportsUnderItsOwnLabels)
{
    std::string text = "<<tag>>";
    EXPECT_FALSE(modTemplates::PublishValueN(text, "tag", Variant(core::VariantArray{Variant(1)}), "#,##0.00"));
    EXPECT_EQ(text, "<<tag>>");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].application, "Ombrix Software");
    EXPECT_EQ(capture.Reports()[0].project, "Admin_Lumn");
    EXPECT_EQ(capture.Reports()[0].procedure, "PublishValueN");
    EXPECT_EQ(capture.Reports()[0].text.find("Error Number"), std::string::npos) << "the bare description";
}

TEST_F(Templates, FindEmpresaIDAsOneTable)
{
    component.Execute("DELETE FROM tbEmpresas");
    const auto company = [&](long contacto, long id, int predef) {
        component.Execute("INSERT INTO tbEmpresas (contacto_id, empresa_id, predef) VALUES (" + std::to_string(contacto) +
                          ", " + std::to_string(id) + ", " + std::to_string(predef) + ")");
    };
    const auto warehouse = [&](long company, int predef) {
        return component.Insert("INSERT INTO tbArmazens (empresa_id, predef) VALUES (" + std::to_string(company) +
                                ", " + std::to_string(predef) + ")");
    };
    const struct
    {
        const char* what;
        std::function<void()> setup;
        long product;
        long expected;
    } cases[] = {
        {"an empty table", [] {}, 1, 0},
        {"an empty table, product 0", [] {}, 0, 0},
        {"product 1: the lowest id", [&] { company(401, 7, 9), company(402, 3, 0), company(403, 5, 1); }, 1, 3},
        {"any other product: the lowest id", [] {}, 2, 3},
        {"product 0, no warehouse", [] {}, 0, 0},
        {"product 0: the top warehouse's company", [&] { warehouse(5, 1), warehouse(7, 0); }, 0, 5},
        {"product 0: the user's warehouse's company",
         [&] { component.Execute("UPDATE tbUsers SET armazem_id = " + std::to_string(warehouse(7, 0))); }, 0, 7},
        {"product 0: the warehouse's company gone, the top company",
         [&] { component.Execute("UPDATE tbArmazens SET empresa_id = 99"); }, 0, 7},
        {"product 0: a warehouse without a company, the top company",
         [&] { component.Execute("UPDATE tbArmazens SET empresa_id = NULL"); }, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        std::string user;
        EXPECT_EQ(modTemplates::FindEmpresaID(Data, user, c.product), c.expected);
        EXPECT_EQ(user, "ana");
    }
    std::string other = "rui";
    EXPECT_EQ(modTemplates::FindEmpresaID(Data, other, 0), 7) << "a user without a row: the top warehouse";
    EXPECT_EQ(other, "rui");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, TheCompanyBlock)
{
    Company();
    const std::string all = "FX_owner_contribuinte_FX|FX_Owner_Nome_FX|fx_OWNER_MORADA_fx|FX_owner_codigo_postal_FX|"
                            "FX_owner_localidade_FX|FX_owner_pais_FX|FX_owner_telefone_FX|FX_owner_email_FX|"
                            "FX_owner_fax_FX|FX_owner_tipo_sociedade_FX|FX_owner_capital_FX|FX_owner_nib_FX|"
                            "FX_owner_certificado_FX|<<owner_nome>>|FX_owner_nome_FX";
    const std::string source = all;
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, source, 1, true),
              "509000111|Velmor Mediação|Rua de Júlio Dinis, 240|4000-322|Porto|Portugal|220000000|geral@velmor.pt|"
              "220000001|Lda.|1.234.567,89|0035|ISP-123|<<owner_nome>>|FX_owner_nome_FX");
    EXPECT_EQ(source, all);
    EXPECT_TRUE(modTemplates::PrintEmpresa(Data, all, 2, true).ends_with("|0035|FX_owner_certificado_FX|<<owner_nome>>|"
                                                                         "FX_owner_nome_FX"))
        << "the licence for this product only";
    EXPECT_FALSE(fs::exists(modTemplates::LogoPath())) << "no logo asked for, none written";

    component.Execute("DELETE FROM tbEmpresas");
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "[FX_owner_nome_FX][FX_owner_capital_FX][<<owner_nome>>]", 1, false),
              "[ ][ ][<<owner_nome>>]")
        << "a company without its row";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, TheLogo)
{
    Company();
    const std::string logo = modTemplates::LogoPath();
    const std::string html = "<img border=0 width=535 height=118 id=\"_x0000_i1025\" src = \"file://" + logo + "\" >";
    const std::string rtf =
        "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0\\afs20 \\ltrch\\fcs0 "
        "\\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 \\hich\\af31506\\dbch\\af11\\loch\\f31506  "
        "\\hich\\af31506\\dbch\\af11\\loch\\f31506 INCLUDEPICTURE \\hich\\af31506\\dbch\\af11\\loch\\f31506 \"" +
        logo +
        "\" \\\\* MERGEFORMAT \\\\d\\hich\\af31506\\dbch\\af11\\loch\\f31506  }}{\\fldrslt {\\rtlch\\fcs1 \\af0\\afs20 "
        "\\ltrch\\fcs0 \\fs20\\loch\\af31506\\hich\\af31506\\dbch\\af11\\insrsid86822 }}}";
    ASSERT_EQ(logo.front(), '/');

    // No logo row and no copy: the placeholder goes.
    ASSERT_TRUE(modRegistry::EnsureShadowStore());
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "(FX_owner_logo_FX)", 1, true), "()");
    EXPECT_FALSE(modTemplates::GetLogo(Data, 1));

    const std::string bytes("\xff\xd8\xff\xe0\0\x10JFIF\0\x81\x8d\x80\xff\xd9", 16);
    LogoRow(bytes);
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "(FX_owner_logo_FX)", 1, true), "(" + html + ")");
    EXPECT_EQ(Slurp(logo), bytes + "\r\n");
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "(Fx_Owner_Logo_fX|FX_owner_nome_FX)", 1, false),
              "(" + rtf + "|Velmor Mediação)");

    // A logo the user may not read leaves the earlier copy in use.
    component.Execute("UPDATE tbTemplates SET code = 'outro', group_code = '', user_code = '$00072'");
    EXPECT_FALSE(modTemplates::GetLogo(Data, 1));
    EXPECT_EQ(Slurp(logo), bytes + "\r\n");
    component.Execute("DELETE FROM tbEmpresas");
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "FX_owner_nome_FX FX_owner_logo_FX", 1, true), "  " + html)
        << "the logo without the company's row";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, TheLogoNeedsTheSettingsFolder)
{
    LogoRow("jpg");
    EXPECT_FALSE(fs::exists(modRegistry::ShadowFolder()));
    EXPECT_FALSE(modTemplates::GetLogo(Data, 1));
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "(FX_owner_logo_FX)", 1, true), "()");
    ASSERT_TRUE(modRegistry::EnsureShadowStore());
    EXPECT_TRUE(modTemplates::GetLogo(Data, 1));
    EXPECT_EQ(Slurp(modTemplates::LogoPath()), "jpg\r\n");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Templates, TheUserBlock)
{
    Company();
    const core::DateTime now = core::FromCivil({2024, 3, 5, 10, 20, 30});
    component.PinClock(&now);
    const struct
    {
        const char* source;
        const char* expected;
    } cases[] = {
        {"FX_print_user_FX", "ana"},
        {"<<print_user>>", "ana"},
        {"<print_user>", "ana"},
        {"##print_user##", "ana"},
        {"&lt;&lt;print_user&gt;&gt;", "ana"},
        {"FX_print_user_FX <<print_user>>", "ana <<print_user>>"},
        {"<<print_user_nome>>|##print_user_email##|FX_print_user_telefone_FX|<print_user>",
         "Rui Costa|rui@velmor.pt|910000000|ana"},
        {"FX_print_date_extended_FX", "05 de março de 2024"},
        {"<<print_date_extended>>", "<<print_date_extended>>"},
        {"FX_print_date_FX", "05-03-2024 10:20:30"},
        {"FX_print_date_extended_FX <<print_date>>", "05 de março de 2024 05-03-2024 10:20:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modTemplates::PrintUserData(Data, c.source, 1), c.expected) << c.source;

    component.Execute("UPDATE tbUsers SET contacto_id = 999");
    EXPECT_EQ(modTemplates::PrintUserData(Data, "<<print_user_nome>>|<<print_user>>", 1), " |ana");
    EXPECT_TRUE(capture.Reports().empty());

    Data.strCurrentUser = "ninguem";
    EXPECT_EQ(modTemplates::PrintUserData(Data, "<<print_user>> FX_print_date_extended_FX", 1),
              "<<print_user>> FX_print_date_extended_FX");
    component.PinClock(nullptr);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "PrintUserData");
    EXPECT_EQ(capture.Reports()[0].application, "Velmor Software");
    EXPECT_TRUE(capture.Reports()[0].text.starts_with("Error Number = 3021 | Description = ")) << capture.Reports()[0];
}

} // namespace
