#include "policies/host/modCode.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace policies;
using namespace policies::modCode;
using core::Variant;

namespace {

std::string Show(const Variant& v) { return v.IsNull() ? "Null" : core::CStr(v); }

class SharedHelpers : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;

    // A copy of a term as its callers make it: in their unit, holding the contract's terms.
    template <typename... Args> bool Copy(long contract, Args&&... args)
    {
        db::Transaction tx(Data.SqlServer(), db::Transaction::Begin, "copy");
        HoldUntilEnd(Data.SqlServer(), ContractTermsLock(contract));
        const bool copied = TransferirDados(std::forward<Args>(args)...);
        if (copied)
            tx.Commit();
        else
            tx.Rollback();
        return copied;
    }
};

TEST_F(SharedHelpers, InTransactionFollowsTheServersCount)
{
    EXPECT_FALSE(InTransaction());
    Data.SqlServer().BeginTrans("test");
    EXPECT_TRUE(InTransaction());
    Data.SqlServer().RollbackTrans();
    EXPECT_FALSE(InTransaction());
    Data.SqlServer().Close();
    EXPECT_FALSE(InTransaction()) << "a closed connection";
}

TEST_F(SharedHelpers, GetServerDateIsTheServersClockOrEmptyWhenClosed)
{
    const Variant now = GetServerDate();
    ASSERT_TRUE(now.IsDate()) << now.ToDebugString();
    EXPECT_LT(std::abs(now.DateValue().Serial() - core::Now().Serial()), 1.0 / 24);
    Data.SqlServer().Close();
    EXPECT_TRUE(GetServerDate().IsEmpty());
}

TEST(GetNextDate, StepsMonthsAndKeepsToTheTargetMonth)
{
    const struct
    {
        core::CivilDateTime from;
        long months;
        const char* to;
    } cases[] = {
        {{2023, 1, 31}, 1, "28-02-2023"},          {{2024, 1, 31}, 1, "29-02-2024"},
        {{2023, 11, 30}, 3, "29-02-2024"},         {{2023, 3, 31}, 1, "30-04-2023"},
        {{2023, 5, 15, 10, 30}, 12, "15-05-2024"}, {{2023, 12, 31}, 12, "31-12-2024"},
        {{2023, 12, 31}, 1, "31-01-2024"},         {{2023, 8, 17, 23, 59, 59}, 0, "17-08-2023"},
    };
    for (const auto& c : cases) {
        const core::DateTime next = GetNextDate(core::FromCivil(c.from), c.months);
        EXPECT_EQ(core::Format(Variant(next), "dd-mm-yyyy"), c.to)
            << c.from.day << "-" << c.from.month << " +" << c.months;
        EXPECT_EQ(next.Serial(), std::floor(next.Serial())) << "midnight";
    }
    // Outside 0 to 12 it still answers.
    EXPECT_EQ(core::Format(Variant(GetNextDate(core::FromCivil({2023, 1, 31}), 25)), "dd-mm-yyyy"), "28-02-2025");
}

TEST_F(SharedHelpers, TransferirDadosCopiesATermWithItsContractAndANewId)
{
    const long first = component.Insert(
        "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, proposta_no, tipo_id, nvigor, "
        "data_inicio, data_contrato, premio_total, updates_not_allowed, apolice_master_id, anulacao_motivo, aux_id) "
        "VALUES (12, 3, 'AP-1', '', 2, 1, '2023-01-01', '1900-01-01', 1234.5, 1, 9, NULL, '0042')");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");

    long newId = 0;
    ASSERT_TRUE(Copy(first, "SELECT * FROM tbClientes_Rarireze WHERE apolice_id=" + std::to_string(first),
                     "tbClientes_Rarireze", false, 1, &newId));
    EXPECT_EQ(newId, first + 1);
    const std::string copy = " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(newId);
    const struct
    {
        const char* column;
        std::string value;
    } expected[] = {
        {"apolice_main_id", std::to_string(first)},
        {"apolice_master_id", "9"},
        {"contacto_id", "12"},
        {"apolice_no", "AP-1"},
        {"proposta_no", "Null"},   // a blank text arrives as null
        {"data_contrato", "Null"}, // the "no date" as well
        {"data_inicio", "01-01-2023"},
        {"premio_total", "1234,5"},
        {"nvigor", "True"},
        {"updates_not_allowed", "True"},
        {"anulacao_motivo", "Null"},
        {"aux_id", "0042"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Show(component.Scalar(std::string("SELECT ") + e.column + copy)), e.value) << e.column;

    EXPECT_TRUE(
        TransferirDados("SELECT * FROM tbClientes_Rarireze WHERE apolice_id=999", "tbClientes_Rarireze", false, 1));
    EXPECT_EQ(Show(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze")), "2");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SharedHelpers, TransferirDadosFailsWithAReport)
{
    const long term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id) VALUES (1)");
    // With the identity column the insert is refused.
    EXPECT_FALSE(Copy(term, "SELECT * FROM tbClientes_Rarireze", "tbClientes_Rarireze", false, 0));
    // Asked for the new id, a copy that inserts nothing answers False rather than True with id 0.
    long newId = -1;
    EXPECT_FALSE(TransferirDados("SELECT * FROM tbClientes_Rarireze WHERE 1 = 0", "tbClientes_Rarireze", false, 1,
                                 &newId));
    EXPECT_EQ(newId, -1);
    // A table name that would close its brackets is refused before any SQL runs.
    const std::string before = Show(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze"));
    EXPECT_FALSE(TransferirDados("SELECT * FROM tbClientes_Rarireze", "tbClientes_Rarireze] (x) VALUES (1); --",
                                 false, 1));
    EXPECT_EQ(Show(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze")), before);
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].object, "modCode");
    EXPECT_EQ(reports[0].procedure, "TransferirDados");
    EXPECT_EQ(reports[0].text.rfind("Error Number = ", 0), 0u);
    EXPECT_NE(reports[1].text.find("Nome inválido"), std::string::npos) << reports[1].text;
}

} // namespace
