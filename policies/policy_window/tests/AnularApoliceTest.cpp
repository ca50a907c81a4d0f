#include "policies/policy_window/modCode_Window.h"

#include "db/testing/StatementLog.h"
#include "db/testing/WriteCheck.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice.h"

#include <gtest/gtest.h>

using namespace policies;
using core::Variant;

namespace {

constexpr long Contract = 1;

// A contract of three terms at insurer 3 (the second has an effective date already) and one at
// insurer 4, all with cancellation data of their own.
class Cancellation : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    long a1 = 0, a2 = 0, a3 = 0, b1 = 0;

    void SetUp() override
    {
        a1 = Term(3, 2, "NULL");
        a2 = Term(3, 2, "'2023-06-30'");
        a3 = Term(3, 3, "'2023-01-15'");
        b1 = Term(4, 2, "'2022-12-31'");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + std::to_string(a1) +
                          ", anulacao_motivo = 'antigo', anulacao_by = 'rui', anulacao_no = 'N-1', anulacao_date = "
                          "'2023-02-01 10:00:00', premio_total = 100");
        component.GrantContract(a1);
    }
    long Term(int seguradora, int tipo, const std::string& anulacaoData)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, nvigor, "
                                "apolice_no, anulacao_data) VALUES (12, " +
                                std::to_string(seguradora) + ", " + std::to_string(tipo) + ", " +
                                (tipo == 3 ? "1" : "0") + ", 'AP-" + std::to_string(seguradora) + "', " + anulacaoData +
                                ")");
    }
    std::string Column(long term, const std::string& column)
    {
        const Variant v = component.Scalar("SELECT " + column +
                                           " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
        if (v.IsNull()) return "Null";
        if (v.IsDate()) return core::Format(v, "yyyy-mm-dd Hh:Nn:Ss");
        if (v.IsBoolean()) return v.BoolValue() ? "1" : "0";
        return core::CStr(v);
    }
    std::string State(long term) { return Column(term, "tipo_id") + "/" + Column(term, "nvigor"); }
    bool Anular(long term, bool silent = true, const std::string& motivo = "Pedido do cliente",
                core::DateTime efeito = core::ZeroDate, frmApolice* window = nullptr, bool ignore = false)
    {
        return modCode::AnularApolice(term, a1, 12, window, silent, ignore, motivo, efeito);
    }
    bool Today(const std::string& dateTime)
    {
        return dateTime.substr(0, 10) == core::Format(Variant(core::Date()), "yyyy-mm-dd");
    }
};

TEST_F(Cancellation, TheContractStatementIsTheSystemsTextForEachCase)
{
    // a1 has no effective date, a2 has one; the given date is 01-03-2024 or none.
    const std::string where = " WHERE apolice_main_id = " + std::to_string(a1) + " AND seguradora_id = 3";
    const std::string tail = "anulacao_motivo = 'x', anulacao_by = 'ana', anulacao_date = GETDATE()";
    const std::string date = "CONVERT(DATETIME,'2024-03-01 00:00:00',102)";
    const struct { long term; bool dated; std::string head; } cases[] = {
        {0, false, "UPDATE tbClientes_Rarireze SET anulacao_data = GETDATE(), " + tail + " "},
        {0, true, "UPDATE tbClientes_Rarireze SET anulacao_data = " + date + ", " + tail + " "},
        {1, false, "UPDATE tbClientes_Rarireze SET " + tail + " "},
        {1, true, "UPDATE tbClientes_Rarireze SET " + tail + ", anulacao_data = " + date},
    };
    for (const auto& c : cases) {
        const long term = c.term == 0 ? a1 : a2;
        component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 2, anulacao_data = " +
                          std::string(c.term == 0 ? "NULL" : "'2023-06-30'") +
                          " WHERE apolice_id = " + std::to_string(term));
        dbschema::StatementLog log;
        Data.SqlServer().Close();
        Data.SqlServer().Open();
        ASSERT_TRUE(Anular(term, true, "x", c.dated ? core::DateSerial(2024, 3, 1) : core::ZeroDate));
        EXPECT_EQ(log.Matching("anulacao_by"), std::vector<std::string>{c.head + where}) << c.head;
    }
}

TEST_F(Cancellation, CancelsTheTermAndWritesTheContractAtItsInsurer)
{
    EXPECT_TRUE(Anular(a1));
    EXPECT_EQ(State(a1), "3/1");
    EXPECT_EQ(State(a2), "2/0") << "only the cancelled term changes state";
    for (long term : {a1, a2, a3}) {
        EXPECT_TRUE(Today(Column(term, "anulacao_data"))) << term << ": the server's date, none being given";
        EXPECT_TRUE(Today(Column(term, "anulacao_date"))) << term;
        EXPECT_EQ(Column(term, "anulacao_motivo"), "Pedido do cliente");
        EXPECT_EQ(Column(term, "anulacao_by"), "ana");
    }
    EXPECT_EQ(Column(b1, "anulacao_data"), "2022-12-31 00:00:00") << "another insurer's term";
    EXPECT_EQ(Column(b1, "anulacao_motivo"), "antigo");
    EXPECT_EQ(Column(b1, "anulacao_by"), "rui");
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0) << "committed";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Cancellation, EffectiveDateByWhatTheTermHoldsAndWhatIsGiven)
{
    const core::DateTime given = core::DateSerial(2023, 9, 1);
    const struct
    {
        const char* name;
        bool useA2;
        core::DateTime efeito;
        std::string motivo;
        const char* a1Date;
        const char* a2Date;
        const char* motivoWritten;
    } cases[] = {
        {"date given", false, given, "Venda", "2023-09-01 00:00:00", "2023-09-01 00:00:00", "Venda"},
        {"term dated, none given: dates stay", true, core::ZeroDate, "", "Null", "2023-06-30 00:00:00", "Null"},
        {"term dated, date given", true, given, "x", "2023-09-01 00:00:00", "2023-09-01 00:00:00", "x"},
        {"01-01-1900 is a date given, written as null", false, core::NoDate, "x", "Null", "Null", "x"},
    };
    for (const auto& c : cases) {
        component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 2, anulacao_data = NULL WHERE apolice_id = " +
                          std::to_string(a1));
        component.Execute(
            "UPDATE tbClientes_Rarireze SET tipo_id = 2, anulacao_data = '2023-06-30' WHERE apolice_id = " +
            std::to_string(a2));
        EXPECT_TRUE(Anular(c.useA2 ? a2 : a1, true, c.motivo, c.efeito)) << c.name;
        EXPECT_EQ(Column(a1, "anulacao_data"), c.a1Date) << c.name;
        EXPECT_EQ(Column(a2, "anulacao_data"), c.a2Date) << c.name;
        EXPECT_EQ(Column(a3, "anulacao_motivo"), c.motivoWritten) << c.name << ": an empty reason is null";
        EXPECT_TRUE(Today(Column(a3, "anulacao_date"))) << c.name;
    }
}

TEST_F(Cancellation, ReinstatesACancelledTermForTheWholeContractAtItsInsurer)
{
    EXPECT_TRUE(Anular(a3));
    EXPECT_EQ(State(a3), "2/0");
    for (long term : {a1, a2, a3}) {
        EXPECT_EQ(Column(term, "tipo_id"), "2");
        EXPECT_EQ(Column(term, "anulacao_data"), "Null");
        EXPECT_EQ(Column(term, "anulacao_motivo"), "Null");
        EXPECT_EQ(Column(term, "anulacao_no"), "Null");
        EXPECT_EQ(Column(term, "anulacao_by"), "rui") << "who and when stay";
        EXPECT_EQ(Column(term, "anulacao_date"), "2023-02-01 10:00:00");
    }
    EXPECT_EQ(Column(b1, "anulacao_no"), "N-1");
}

TEST_F(Cancellation, NothingWrittenAnswersFalse)
{
    const std::string before = State(a1) + Column(a2, "anulacao_motivo");

    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + std::to_string(a2));
    EXPECT_FALSE(Anular(a2, false)) << "suspended: no question either";
    EXPECT_FALSE(Anular(0));
    EXPECT_FALSE(Anular(999)) << "a term that is not there";

    prompts.AnswerMsgBox(ui::vbNo, "Deseja processar a anulação desta apólice?");
    EXPECT_FALSE(Anular(a1, false)) << "declined";
    prompts.AnswerMsgBox(ui::vbNo, "Pretende revalidar esta apólice?");
    EXPECT_FALSE(Anular(a3, false)) << "declined";

    EXPECT_EQ(State(a1) + Column(a2, "anulacao_motivo"), before);
    EXPECT_EQ(Column(a3, "tipo_id"), "3");
    EXPECT_EQ(prompts.Shown().at(0).title, "Anulação de Apólices");
    EXPECT_EQ(
        prompts.Shown().at(1).text,
        "Pretende revalidar esta apólice?\n\r\n\rDepois de recuperada a apólice voltará a ficar de novo em vigor.");
}

TEST_F(Cancellation, WithoutTheChangeRightNothingIsWritten)
{
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '$00071011'");
    EXPECT_FALSE(Anular(a1, true));
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    EXPECT_FALSE(Anular(a1, false));
    EXPECT_EQ(prompts.Shown().at(0).title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().at(0).buttons, ui::vbSystemModal + ui::vbCritical);
    EXPECT_EQ(State(a1), "2/0");
}

TEST_F(Cancellation, TheCallersTransactionIsLeftToTheCaller)
{
    Data.SqlServer().BeginTrans("frmAlterarTomador");
    EXPECT_TRUE(Anular(a1, true, "Alteração de Tomador de Seguro", core::ZeroDate, nullptr, true));
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1) << "not committed here";
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(State(a1), "2/0");

    // Not told of it, it still commits only a transaction it began itself.
    Data.SqlServer().BeginTrans("frmApolice");
    EXPECT_TRUE(Anular(a1));
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1) << "the caller's, not committed here";
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(State(a1), "2/0");

    // An error fails the cancellation and is reported with the term; the caller's transaction stays
    // open for its owner to roll back.
    // A term table without the cancellation columns: the cancellation fails after its first write.
    component.Execute("DROP TABLE tbClientes_Rarireze");
    component.Execute("CREATE TABLE tbClientes_Rarireze (apolice_id int IDENTITY(1,1) PRIMARY KEY, apolice_main_id "
                      "int, contacto_id int, seguradora_id int, tipo_id int, nvigor bit, apolice_no varchar(50))");
    ASSERT_EQ(component.Insert("INSERT INTO tbClientes_Rarireze (apolice_main_id, contacto_id, seguradora_id, tipo_id, "
                               "nvigor, apolice_no) VALUES (1, 12, 3, 2, 0, 'AP-3')"),
              a1);
    Data.SqlServer().BeginTrans("frmAlterarTomador");
    {
        // The caller's own write before it, as the holder's change makes one.
        dbschema::FixtureWrites caller;
        Data.SqlServer().Execute("UPDATE tbClientes_Rarireze SET contacto_id = 13");
    }
    EXPECT_FALSE(Anular(a1, true, "x", core::ZeroDate, nullptr, true));
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    EXPECT_EQ(Data.SqlServer().TransactionOwner(), "frmAlterarTomador");
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Column(a1, "contacto_id"), "12");
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].object, "ModCode");
    EXPECT_EQ(reports[0].procedure, "AnularApolice");
    EXPECT_NE(
        reports[0].text.find("| apolice_id = " + std::to_string(a1) + "| contacto_id = 12 | Apolice_no = AP-3"),
        std::string::npos)
        << reports[0].text;
}

TEST_F(Cancellation, TheWindowIsSavedFirstAndReloadedAfter)
{
    auto window = std::make_shared<frmApolice>();
    window->Working = true;
    window->IsNew = true;
    window->Inactivos = true;
    // Nothing pending: the save before the change runs and succeeds without a term to write.
    EXPECT_TRUE(Anular(a1, true, "x", core::ZeroDate, window.get()));
    EXPECT_TRUE(window->HasSaved) << "saved before the change";
    EXPECT_FALSE(window->Changed());
    EXPECT_FALSE(window->IsNew);
    EXPECT_FALSE(window->Inactivos);
    EXPECT_TRUE(window->Working) << "filled again";
    EXPECT_EQ(window->Username, "ana");
    EXPECT_EQ(window->Apolice_ID, a1);
    EXPECT_EQ(window->Apolice_Main_ID, a1);
    EXPECT_EQ(window->Contacto_ID, 12);
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 100,00");

    // Declined: nothing written, the window is reloaded all the same.
    window->FXPremio_Total.SetText("");
    prompts.AnswerMsgBox(ui::vbNo);
    EXPECT_FALSE(Anular(a2, false, "x", core::ZeroDate, window.get()));
    EXPECT_EQ(window->Apolice_ID, a2);
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 100,00");
    ui::Unload(*window);
}

} // namespace
