// The templates of the demo: the logo kept whole in the catalog, the administrator's user block, the
// templates folder, and the cancellation notice merged with the company and user blocks.
#include "host/DemoSetup.h"
#include "host/ConnectionSettings.h"
#include "common/modDirectorios.h"
#include "common/modEncriptSerial.h"
#include "common/modRegistry.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/host/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace host;
using policies::Data;

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DemoTemplates : public ::testing::Test
{
protected:
    winreg::TempHome home;
    std::optional<ConnectionSettings> settings;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        const DemoReport report = PrepareDemo({});
        ASSERT_TRUE(report.ok) << report.message;
        settings = ConnectionSettings::Read();
        ASSERT_TRUE(settings);
    }
    void TearDown() override { Data.Reset(); }
    std::string Scalar(const std::string& sql)
    {
        db::Connection cn;
        cn.Open(settings->ConnectionString());
        db::Recordset rs(cn, sql);
        return rs.EOF() ? std::string("(none)") : core::CStr(rs.Fields(0L).Value());
    }
    // The policies component connected to the demo catalog as its administrator.
    void Connect()
    {
        Data.Reset();
        Data.strSQLMasterConnString = modEncriptSerial::EncriptSerial(settings->ConnectionString(), Data.texts);
        Data.SqlServer().Open(settings->ConnectionString());
        Data.strCurrentUser = DemoUser;
        Data.bSQLConnected = true;
    }
};

TEST_F(DemoTemplates, TheLogoTheUserBlockAndTheFolderAreInPlace)
{
    const auto shipped = std::find_if(DemoExtraFiles().begin(), DemoExtraFiles().end(),
                                      [](const DemoFile& f) { return f.name == "logo.jpg"; });
    ASSERT_NE(shipped, DemoExtraFiles().end());
    ASSERT_NE(shipped->sql.find('\0'), std::string::npos) << "a picture with NUL bytes";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbTemplates WHERE filename = 'logo.jpg'"), "1");
    EXPECT_EQ(core::Utf8ToCp1252(Scalar("SELECT code FROM tbTemplates WHERE filename = 'logo.jpg'")), shipped->sql);

    EXPECT_EQ(Scalar("SELECT nome_union + '|' + email + '|' + telefone FROM tbUsers INNER JOIN vwContactos ON "
                     "tbUsers.contacto_id = vwContactos.contacto_id WHERE descrit = 'sa'"),
              "Carlos Mendes|carlos.mendes@velmor.pt|222000302");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vwEmpresas_Completo WHERE empresa_id = 1 AND no_contribuinte IS NOT NULL "
                     "AND nome_union IS NOT NULL AND morada IS NOT NULL AND cod_postal IS NOT NULL AND localidade IS "
                     "NOT NULL AND pais IS NOT NULL AND telefone IS NOT NULL AND email IS NOT NULL AND fax IS NOT NULL "
                     "AND tipo_sociedade IS NOT NULL AND capital IS NOT NULL AND nib IS NOT NULL AND certificado IS "
                     "NOT NULL"),
              "1");
    EXPECT_EQ(Scalar("SELECT TOP 1 empresa_id FROM tbArmazens ORDER BY predef DESC"), "1");

    const std::string folder = core::CStr(modRegistry::ObterValorString(
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "Templates"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Acta.htm")) << folder;
    EXPECT_TRUE(std::filesystem::exists(folder + "/Emails/Acta.htm"));
    EXPECT_NE(Slurp(folder + "/Acta.htm"), Slurp(folder + "/Emails/Acta.htm"));
    EXPECT_EQ(Slurp(folder + "/Acta.htm").find("Equipa comercial"), std::string::npos)
        << "the sales group's own template stays in the catalog";
    EXPECT_FALSE(std::filesystem::exists(folder + "/logo.jpg"));

    ASSERT_TRUE(PrepareDemo({}).ok);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbTemplates WHERE filename = 'logo.jpg'"), "1") << "prepared again";
}

TEST_F(DemoTemplates, TheCancellationNoticeWithTheCompanyAndUserBlocks)
{
    Connect();
    std::string text = modTemplates::GetTemplate(Data, "Anulacao.htm", 1, true, 0);
    ASSERT_FALSE(text.empty());
    text = modTemplates::PrintEmpresa(Data, text, 1, true);
    text = modTemplates::PrintUserData(Data, text, 1);
    EXPECT_EQ(text.find("FX_owner"), std::string::npos) << text;
    EXPECT_EQ(text.find("print_"), std::string::npos) << text;
    EXPECT_NE(text.find("<b>Velmor Mediação de Seguros, Lda.</b> &ndash; Sociedade por quotas &ndash; capital social "
                        "50.000,00 &euro;<br>\nRua de Júlio Dinis, 240, 4000-322 Porto, Portugal<br>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Enviado por Carlos Mendes (carlos.mendes@velmor.pt, 222000302) em "), std::string::npos)
        << text;
    EXPECT_NE(text.find("<p><img border=0 width=535 height=118 id=\"_x0000_i1025\" src = \"file://" +
                        modTemplates::LogoPath() + "\" ></p>"),
              std::string::npos)
        << text;
    const auto shipped = std::find_if(DemoExtraFiles().begin(), DemoExtraFiles().end(),
                                      [](const DemoFile& f) { return f.name == "logo.jpg"; });
    ASSERT_NE(shipped, DemoExtraFiles().end());
    EXPECT_EQ(Slurp(modTemplates::LogoPath()), shipped->sql + "\r\n");

    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    std::ofstream(std::string(LUMENO_ARTIFACTS_DIR) + "/template-anulacao.html", std::ios::binary)
        << core::Utf8ToCp1252(text);
}

} // namespace
