// The policy number, verification, transfer and command rules on values.
#include "policies/policy_window/logic/PolicyCommands.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

using core::Variant;
using namespace policies::policy_window;

namespace {

Variant At(int y, int m, int d, int h = 0, int n = 0)
{
    return Variant(core::DateTime(core::DateSerial(y, m, d).Serial() + core::TimeSerial(h, n, 0).Serial()));
}

} // namespace

TEST(PolicyCommands, NumberAndReasonExcludeEachOther)
{
    const struct
    {
        std::string motivo, numero;
        bool numberRefused;
        std::string reasonRefusal; // "" for none
    } cases[] = {
        {"", "AU-1", false, ""},
        {"Risco agravado", "", true, ""},
        {"Risco agravado", "AU-1", true,
         "Não pode registar o motivo de reprovação porque a apólice já está registada com o número AU-1."},
        // Blanks are a number for the leaving test, no number for the reason's refusal.
        {"Risco agravado", "   ", true, ""},
        {" ", " AU-1 ", true,
         "Não pode registar o motivo de reprovação porque a apólice já está registada com o número  AU-1 ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("motivo '" + c.motivo + "' numero '" + c.numero + "'");
        const auto number = NumberRefusal(c.motivo);
        EXPECT_EQ(number.has_value(), c.numberRefused);
        if (number) {
            EXPECT_EQ(*number,
                      "Não pode registar o número de apólice porque a proposta está registada como reprovada.");
        }
        EXPECT_EQ(ReasonRefusal(c.motivo, c.numero).value_or(""), c.reasonRefusal);
    }
}

TEST(PolicyCommands, DuplicateNumberQueryPerInsurer)
{
    EXPECT_EQ(DuplicateNumberQuery(7, "'AU-1'", "101"),
              "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id <> 7 AND apolice_no = 'AU-1' AND "
              "seguradora_id = 101");
    EXPECT_EQ(DuplicateNumberQuery(7, "'O''Neil'", ""),
              "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id <> 7 AND apolice_no = 'O''Neil'");
}

TEST(PolicyCommands, VerificationStatementsAndToolTips)
{
    EXPECT_EQ(
        VerifyStatement(12, "'ana'"),
        "UPDATE tbClientes_Rarireze SET apolice_verified = 1, apolice_verified_by = 'ana', apolice_verified_date = "
        "GETDATE() WHERE apolice_main_id = apolice_id AND apolice_main_id = 12");
    EXPECT_EQ(
        UnverifyStatement(12),
        "UPDATE tbClientes_Rarireze SET apolice_verified = 0, apolice_verified_by = null, apolice_verified_date = "
        "null WHERE apolice_main_id = apolice_id AND apolice_main_id = 12");
    EXPECT_EQ(VerificationQuery(12), "SELECT apolice_verified, apolice_verified_by, apolice_verified_date FROM "
                                     "tbClientes_Rarireze WHERE apolice_main_id = apolice_id AND apolice_main_id = 12");
    const struct
    {
        std::string by;
        Variant when;
        bool read;
        std::string tip;
    } cases[] = {
        {"ana", At(2026, 3, 4, 9, 5), false, "Verificado por ana (04-03-2026 09:05)."},
        {"sa", At(2024, 12, 31, 23, 59), true, "Verificado por sa (31-12-2024 23:59).|"},
        {"sa", Variant::Null(), true, "Verificado por sa ().|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifiedToolTip(c.by, c.when, c.read), c.tip);
}

TEST(PolicyCommands, TransferToolTipAndStatements)
{
    const struct
    {
        Variant inicio, fim;
        std::string tip;
    } cases[] = {
        {Variant::Null(), Variant::Null(), ""},
        {At(2026, 3, 2, 10, 15), Variant::Null(), "Data Início: 02-03-2026"},
        {At(2026, 3, 2), At(2026, 11, 30, 8, 0), "Data Início: 02-03-2026, Data Fim: 30-11-2026"},
        {Variant::Null(), At(2026, 11, 30), "Data Fim: 30-11-2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransferToolTip(c.inicio, c.fim), c.tip);
    EXPECT_EQ(TransferStatement(5, true),
              "UPDATE tbClientes_Rarireze SET transferencia = 1, transferencia_data_inicio = GETDATE(), "
              "transferencia_data_fim = null WHERE apolice_main_id = 5");
    EXPECT_EQ(TransferStatement(5, false), "UPDATE tbClientes_Rarireze SET transferencia = 0, transferencia_data_fim = "
                                           "GETDATE() WHERE apolice_main_id = 5");
}

TEST(PolicyCommands, PutInForceTexts)
{
    EXPECT_EQ(std::string(NotCancelledOnlyMessage),
              "Esta função é reservada a apólices que não estejam anuladas.\n\r\n\rNota: Se pretende Revalidar uma "
              "apólice anulada clique em 'Revalidar Apólice'.");
    EXPECT_EQ(LatestTermQuery(33), "SELECT * FROM vwClientes_Rarireze_Historico_Simples WHERE tipo_id <> 3 AND tipo_id "
                                   "<> 5 AND tipo_id <> 6 AND apolice_id = 33");
    EXPECT_EQ(PutInForceStatement(33), "UPDATE tbClientes_Rarireze SET nvigor = 0 WHERE apolice_id = 33");
}

TEST(PolicyCommands, DeletionOrderAndQuestion)
{
    EXPECT_EQ(DeleteQuestion(""), "Deseja apagar a apólice nº ");
    EXPECT_EQ(DeleteQuestion("AU-1 "), "Deseja apagar a apólice nº AU-1 ");
    const std::vector<std::string> only = {
        "DELETE FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = 4",
        "DELETE FROM tbArquivo_Documental WHERE tipo_id = 1 AND related_id=4",
        "DELETE FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = 4",
        "DELETE FROM tbClientes_Rarireze_Coberturas WHERE apolice_id=9",
        "DELETE FROM tbClientes_Rarireze_Obs WHERE apolice_id=9",
        "DELETE FROM tbClientes_Rarireze_Actas WHERE apolice_id=9",
        "DELETE FROM tbClientes_Rarireze WHERE apolice_id=9",
    };
    EXPECT_EQ(DeleteStatements(9, 4, true), only);
    EXPECT_EQ(DeleteStatements(9, 4, false), std::vector<std::string>(only.begin() + 3, only.end()));
    const auto checks = DeleteChecks(9, 4);
    ASSERT_EQ(checks.size(), 5u);
    EXPECT_EQ(checks[0].query, "SELECT Count(*) as num FROM tbClientes_Rarireze_Recibos WHERE apolice_id = 9");
    EXPECT_EQ(checks[1].query, "SELECT Count(*) as num FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = 9");
    EXPECT_EQ(checks[2].query, "SELECT Count(*) as num FROM tbClientes_Sinistros WHERE apolice_id = 9");
    EXPECT_EQ(checks[3].query,
              "SELECT Count(*) as num FROM tbClientes_Rarireze WHERE apolice_main_id = 9 AND apolice_id <> 9");
}
