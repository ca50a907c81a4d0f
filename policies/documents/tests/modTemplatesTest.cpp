// Templates by file name from the table and the folders, and the company and user blocks.
#include "policies/documents/logic/modTemplates.h"

#include "common/modDirectorios.h"
#include "common/modRegistry.h"
#include "platform/core/DateFunctions.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using policies::Data;
using policies::testing::ConnectedComponent;

namespace {

const char* const Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";

class Templates : public ::testing::Test
{
protected:
    winreg::TempHome home;
    ConnectedComponent component;
    const std::string folder = home.Path() + "/Modelos";
    const std::string beside = modTemplates::ComponentFolder() + "/Templates";

    void TearDown() override { fs::remove_all(beside); }
    void Row(const std::string& code, const std::string& predef, const std::string& group, const std::string& user)
    {
        component.Execute("INSERT INTO tbTemplates (filename, code, predef, group_code, user_code) VALUES ('Acta.doc', '" +
                          code + "', " + predef + ", " + group + ", " + user + ")");
    }
    static void File(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Get(const std::string& name = "Acta.doc", bool flag = true)
    {
        return modTemplates::GetTemplate(Data, name, 1, flag);
    }
};

TEST_F(Templates, TheTableFirstThenTheSettingsFolderThenBesideTheComponent)
{
    const std::string group = std::string("'") + ConnectedComponent::GroupCode + "1'";
    const std::string other = "'$0999" + std::string("1'");
    const struct
    {
        const char* what;
        std::function<void()> setup;
        std::string expected;
    } cases[] = {
        {"nothing anywhere", [] {}, ""},
        {"beside the component", [&] { File(beside + "/Acta.doc", "junto"); }, "junto"},
        {"the settings folder", [&] { File(folder + "/Acta.doc", "pasta"); }, "pasta"},
        {"a row of another user only", [&] { Row("alheio", "9", "NULL", other); }, "pasta"},
        {"a public row", [&] { Row("publico", "0", "NULL", "NULL"); }, "publico"},
        {"the group's row with a higher predef", [&] { Row("grupo", "1", group, "''"); }, "grupo"},
    };
    modRegistry::DefinirValorString(Key, "Templates", folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        EXPECT_EQ(Get(), c.expected);
    }
    File(folder + "/Acta.htm", "pasta");
    File(folder + "/Emails/Acta.htm", "emails");
    File(folder + "/Outro.HTM", "maiusculas");
    File(folder + "/Emails/Outro.HTM", "nunca");
    EXPECT_EQ(Get("Acta.htm"), "emails");
    EXPECT_EQ(Get("Outro.HTM"), "maiusculas");
}

TEST_F(Templates, TheFlagRemovesLineBreakPairsOnly)
{
    modRegistry::DefinirValorString(Key, "Templates", folder);
    File(folder + "/Quebras.doc", "a\r\nb\nc\rd\r\n");
    EXPECT_EQ(Get("Quebras.doc"), "ab\nc\rd");
    EXPECT_EQ(Get("Quebras.doc", false), "a\r\nb\nc\rd\r\n");
}

TEST_F(Templates, TheCompanyAndUserBlocks)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif, telefone, email) VALUES (301, "
                      "'Velmor Mediação', '509000111', '220000000', 'geral@velmor.pt')");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, email, telefone) VALUES (12, 'Rui Costa', "
                      "'rui@velmor.pt', '910000000')");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit, empresa_id, capital, certificado) VALUES (301, "
                      "'Velmor', 1, 125000.5, 'ISP-123')");
    component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit) VALUES "
                      "(301, 'Rua de Júlio Dinis, 240', '4050-318', 'Porto')");
    component.Execute("UPDATE tbUsers SET contacto_id = 12");

    const std::string company = modTemplates::PrintEmpresa(
        Data, "FX_Owner_Nome_FX|FX_owner_morada_FX|FX_owner_codigo_postal_FX|FX_owner_localidade_FX|"
              "FX_owner_contribuinte_FX|FX_owner_capital_FX|FX_owner_certificado_FX|FX_owner_fax_FX|<<owner_nome>>|"
              "FX_owner_nome_FX|FX_owner_logo_FX",
        1, false);
    EXPECT_EQ(company, "Velmor Mediação|Rua de Júlio Dinis, 240|4050-318|Porto|509000111|125.000,50|ISP-123| |"
                       "<<owner_nome>>|FX_owner_nome_FX|")
        << "only the FX_ form, the first occurrence; no logo file, no logo";

    const std::string logo =
        modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA) + "/Velmor Software/logo.jpg";
    File(logo, "jpg");
    const std::string field = modTemplates::PrintEmpresa(Data, "FX_owner_logo_FX", 1, false);
    EXPECT_TRUE(field.starts_with("{\\field{\\*\\fldinst {")) << field;
    EXPECT_NE(field.find("INCLUDEPICTURE"), std::string::npos);
    EXPECT_NE(field.find("\\\\\\\\Velmor Software\\\\\\\\logo.jpg\" \\\\* MERGEFORMAT"), std::string::npos) << field;
    EXPECT_EQ(modTemplates::PrintEmpresa(Data, "FX_owner_logo_FX", 1, true),
              "<img border=0 width=535 height=118 id=\"_x0000_i1025\" src = \"file:///" +
                  modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA) +
                  "/Velmor Software/logo.jpg\" >");

    const core::DateTime now = core::FromCivil({2025, 6, 3, 10, 20, 30});
    core::SetClockForTests(&now);
    EXPECT_EQ(modTemplates::PrintUserData(Data, "FX_print_user_FX <<print_user>> <print_user> ##print_user## "
                                                "&lt;&lt;print_user&gt;&gt; <<print_user_nome>> <<print_user_email>> "
                                                "##print_user_telefone## FX_print_date_extended_FX",
                                          1),
              "ana <<print_user>> <print_user> ##print_user## &lt;&lt;print_user&gt;&gt; Rui Costa rui@velmor.pt "
              "910000000 03 de junho de 2025");
    for (const std::string form : {"<<print_user>>", "<print_user>", "##print_user##", "&lt;&lt;print_user&gt;&gt;"})
        EXPECT_EQ(modTemplates::PrintUserData(Data, "(" + form + ")", 1), "(ana)") << form;
    core::SetClockForTests(nullptr);
}

} // namespace
