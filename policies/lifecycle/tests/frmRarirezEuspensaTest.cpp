// The suspension dialog over a policy window, headless: its four openings, the term's state through
// a suspension and its end, the right, the reason, the refusals, the owner told on every unload, and
// refused statements that leave everything as it was.
#include "policies/lifecycle/frmRarirezEuspensa.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

std::string refused;

std::string S(long v) { return std::to_string(v); }

class Suspensao : public policies::testing::PolicyWindowFixture<>
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                               }};
    std::shared_ptr<frmRarirezEuspensa> dialog;
    long term = 0;

    void SetUp() override
    {
        refused.clear();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}}, {101});
        term = Term(", apolice_no, tipo_id, nvigor", ", 'AU-1', 2, 0");
    }
    void TearDown() override
    {
        refused.clear();
        if (dialog && dialog->IsLoaded()) ui::Unload(*dialog);
        PolicyWindowFixture::TearDown();
    }
    // The dialog as the policy window's command opens it (the hook the window installs).
    frmRarirezEuspensa& FromWindow()
    {
        window->mnSuspender_Click();
        tk::ProcessEvents(20);
        auto* d = dynamic_cast<frmRarirezEuspensa*>(ui::Screen.ActiveForm());
        EXPECT_TRUE(d) << "the suspension dialog is in front";
        dialog = std::static_pointer_cast<frmRarirezEuspensa>(d->shared_from_this());
        return *d;
    }
    // The dialog as the suspensions history opens it: no owner.
    frmRarirezEuspensa& FromHistory(long suspensao)
    {
        dialog = std::make_shared<frmRarirezEuspensa>();
        dialog->Apolice_ID = term;
        dialog->Contacto_ID = 1;
        dialog->Suspensao_ID = suspensao;
        dialog->Show(ui::vbModeless, nullptr);
        tk::ProcessEvents(10);
        return *dialog;
    }
    long Suspension(const std::string& inicio, const std::string& fim, const std::string& last)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, data_inicio, data_fim, motivo, "
                                "last_tipo_id, created_by) VALUES (" +
                                S(term) + ", " + inicio + ", " + fim + ", 'Viatura parada', " + last + ", 'rui')");
    }
    std::string Text(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        if (v.IsNull()) return "Null";
        if (v.IsDate()) return core::Format(v, "dd-mm-yyyy Hh:Nn");
        return core::CStr(v);
    }
    std::string Tipo() { return Text("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(term)); }
    std::string Row(long s, const std::string& columns)
    {
        return Text("SELECT " + columns + " FROM tbClientes_Rarireze_Suspensoes WHERE suspensao_id = " + S(s));
    }
    static std::string Shown(ui::DTPicker& d) { return core::Format(d.Value(), "dd-mm-yyyy Hh:Nn"); }
    static bool Now(ui::DTPicker& d) { return core::Format(d.Value(), "dd-mm-yyyy") == core::Format(Variant(core::Date()), "dd-mm-yyyy"); }
};

TEST_F(Suspensao, TheFourOpenings)
{
    Show(term);
    {
        frmRarirezEuspensa& d = FromWindow();
        EXPECT_EQ(d.Caption(), "Suspensão de Apólice");
        EXPECT_EQ(d.Label3.Caption(), "Suspensão de Apólice");
        EXPECT_TRUE(Now(d.FXData_Inicio)) << "a new one starts at the server's time";
        EXPECT_EQ(Shown(d.FXData_Fim), "01-01-1900 00:00");
        EXPECT_FALSE(d.FXData_Fim.Enabled());
        EXPECT_FALSE(d.Label2.Enabled());
        EXPECT_EQ(d.FXMotivo.Text(), "");
        EXPECT_FALSE(window->Enabled());
        ui::Unload(d);
        EXPECT_TRUE(window->Enabled()) << "Reactivate(8) gives the window back";
    }
    // A closed suspension corrected from the history: its end may change.
    const long closed = Suspension("'2024-02-01 09:00:00'", "'2024-03-01 18:00:00'", "2");
    {
        frmRarirezEuspensa& d = FromHistory(closed);
        EXPECT_EQ(Shown(d.FXData_Inicio), "01-02-2024 09:00");
        EXPECT_EQ(Shown(d.FXData_Fim), "01-03-2024 18:00");
        EXPECT_TRUE(d.FXData_Fim.Enabled());
        EXPECT_EQ(d.FXMotivo.Text(), "Viatura parada");
        EXPECT_EQ(d.Caption(), "Suspensão de Apólice");
        ui::Unload(d);
    }
    // The open one: ended from the window, corrected from the history.
    const long open = Suspension("'2024-05-01 09:00:00'", "NULL", "2");
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    Show(term);
    {
        frmRarirezEuspensa& d = FromWindow();
        EXPECT_EQ(d.Suspensao_ID, open);
        EXPECT_TRUE(d.WantToFinalize);
        EXPECT_EQ(d.Caption(), "Reactivação da Apólice");
        EXPECT_EQ(d.Label3.Caption(), "Reactivação da Apólice");
        EXPECT_TRUE(Now(d.FXData_Fim)) << "ends at the server's time";
        EXPECT_TRUE(d.FXData_Fim.Enabled());
        ui::Unload(d);
    }
    {
        frmRarirezEuspensa& d = FromHistory(open);
        EXPECT_EQ(Shown(d.FXData_Fim), "01-01-1900 00:00");
        EXPECT_FALSE(d.FXData_Fim.Enabled());
        EXPECT_EQ(d.Caption(), "Suspensão de Apólice");
        window->SetEnabled(false);
        ui::Unload(d);
        EXPECT_FALSE(window->Enabled()) << "without an owner nobody is told";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Suspensao, TheTermsStateThroughASuspensionAndItsEnd)
{
    const struct
    {
        const char* what;
        const char* tipo;  // the term's state before
        const char* last;  // last_tipo_id of the ended row
        const char* after; // the term's state after the end
    } cases[] = {
        {"a term in force", "2", "2", "2"},
        {"a term without a state", "NULL", "1", "1"},
    };
    for (const auto& c : cases) {
        component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = " + std::string(c.tipo) + " WHERE apolice_id = " + S(term));
        Show(term);
        frmRarirezEuspensa& d = FromWindow();
        tk::FocusTo(d.FXMotivo);
        tk::Type(d.FXMotivo, "Loja fechada d'obras");
        tk::Click(d.Command1);
        EXPECT_FALSE(d.IsLoaded()) << c.what;
        EXPECT_EQ(Tipo(), "6") << c.what;
        const long s = core::CLng(component.Scalar("SELECT MAX(suspensao_id) FROM tbClientes_Rarireze_Suspensoes"));
        EXPECT_EQ(Row(s, "last_tipo_id"), c.last) << c.what;
        EXPECT_EQ(Row(s, "data_fim"), "Null") << c.what;
        EXPECT_EQ(Row(s, "motivo"), "Loja fechada d'obras") << c.what;
        EXPECT_EQ(Row(s, "created_by"), component.user) << c.what;
        EXPECT_EQ(window->Menus()->mnSuspender.Caption(), "&Reactivar Apólice") << "reloaded: " << c.what;
        EXPECT_TRUE(window->Enabled()) << c.what;

        frmRarirezEuspensa& e = FromWindow();
        tk::Click(e.Command1);
        EXPECT_FALSE(e.IsLoaded()) << c.what;
        EXPECT_EQ(Tipo(), c.after) << c.what;
        EXPECT_NE(Row(s, "data_fim"), "Null") << c.what;
        EXPECT_EQ(Row(s, "finalized_by"), component.user) << c.what;
        EXPECT_EQ(window->Menus()->mnSuspender.Caption(), "&Suspender Apólice") << c.what;
    }
    // An ended row without a stored state gives the term 1.
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    const long noState = Suspension("'2024-05-01 09:00:00'", "NULL", "NULL");
    Show(term);
    tk::Click(FromWindow().Command1);
    EXPECT_EQ(Tipo(), "1");
    EXPECT_EQ(Row(noState, "finalized_by"), component.user);

    // The newest already ended: its end is shown and kept, and the term still gets its state back.
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    const long ended = Suspension("'2024-06-01 09:00:00'", "'2024-06-30 18:00:00'", "2");
    Show(term);
    frmRarirezEuspensa& d = FromWindow();
    EXPECT_EQ(d.Caption(), "Suspensão de Apólice");
    EXPECT_EQ(Shown(d.FXData_Fim), "30-06-2024 18:00");
    EXPECT_TRUE(d.FXData_Fim.Enabled());
    tk::Click(d.Command1);
    EXPECT_EQ(Tipo(), "2");
    EXPECT_EQ(Row(ended, "data_fim"), "30-06-2024 18:00");
    EXPECT_EQ(Row(ended, "finalized_by"), component.user);

    // Corrected from the history, an open suspension leaves the term suspended.
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    const long open = Suspension("'2024-07-01 09:00:00'", "NULL", "2");
    frmRarirezEuspensa& h = FromHistory(open);
    h.FXMotivo.SetText("   ");
    tk::Click(h.Command1);
    EXPECT_FALSE(h.IsLoaded());
    EXPECT_EQ(Tipo(), "6");
    EXPECT_EQ(Row(open, "data_fim"), "Null");
    EXPECT_EQ(Row(open, "motivo"), "Null") << "a blank reason is stored as null";
    EXPECT_EQ(Row(open, "finalized_by"), "Null");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Suspensao, RefusalsWriteNothing)
{
    const std::string rows = "SELECT COUNT(*) FROM tbClientes_Rarireze_Suspensoes";
    Show(term);
    // No right to change the contract: the dialog stays.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    frmRarirezEuspensa& d = FromWindow();
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar este registo");
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(Count(rows), 0);
    EXPECT_EQ(Tipo(), "2");
    component.GrantContract(term);

    // An end before the start.
    const long closed = Suspension("'2024-02-01 09:00:00'", "'2024-03-01 18:00:00'", "2");
    frmRarirezEuspensa& h = FromHistory(closed);
    h.FXData_Fim.SetValue(Variant(core::DateSerial(2024, 1, 15)));
    prompts.AnswerMsgBox(ui::vbOK, "A data de fim da suspensão não pode ser anterior à data de inicio.");
    tk::Click(h.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(h.IsLoaded());
    EXPECT_EQ(Row(closed, "data_fim"), "01-03-2024 18:00");
    ui::Unload(h);

    // A suspension that could not be read is never overwritten.
    refused = "SELECT * FROM tbClientes_Rarireze_Suspensoes WHERE suspensao_id";
    frmRarirezEuspensa& u = FromHistory(closed);
    refused.clear();
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível ler a suspensão; nada foi gravado.");
    tk::Click(u.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(u.IsLoaded());
    EXPECT_EQ(Row(closed, "data_inicio"), "01-02-2024 09:00");
    EXPECT_EQ(Row(closed, "motivo"), "Viatura parada");

    // Cancel writes nothing and gives the window back.
    tk::Click(*dynamic_cast<ui::CommandButton*>(d.FindControl("Cancelar")));
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(Count(rows), 1);
}

TEST_F(Suspensao, WithoutTheServersDateTheStartIsWrittenAsNull)
{
    Show(term);
    refused = "GETDATE() AS DATE";
    frmRarirezEuspensa& d = FromWindow();
    refused.clear();
    EXPECT_EQ(Shown(d.FXData_Inicio), "01-01-1900 00:00");
    tk::Click(d.Command1);
    EXPECT_EQ(Tipo(), "6");
    EXPECT_EQ(Text("SELECT data_inicio FROM tbClientes_Rarireze_Suspensoes"), "Null");
}

TEST_F(Suspensao, ARefusedStatementLeavesTheSuspensionsAndTheStateAsTheyWere)
{
    const std::string rows = "SELECT COUNT(*) FROM tbClientes_Rarireze_Suspensoes";
    for (const char* statement : {"INSERT INTO tbClientes_Rarireze_Suspensoes", "SET tipo_id = 6"}) {
        Show(term);
        frmRarirezEuspensa& d = FromWindow();
        const std::size_t seen = capture.Reports().size();
        refused = statement;
        tk::Click(d.Command1);
        refused.clear();
        EXPECT_TRUE(d.IsLoaded()) << statement;
        EXPECT_EQ(Count(rows), 0) << statement;
        EXPECT_EQ(Tipo(), "2") << statement;
        ASSERT_EQ(capture.Reports().size(), seen + 1) << statement;
        EXPECT_EQ(capture.Reports().back().procedure, "Command1_Click");
        ui::Unload(d);
    }
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    const long open = Suspension("'2024-05-01 09:00:00'", "NULL", "2");
    for (const char* statement : {"SET data_inicio", "SELECT last_tipo_id", "UPDATE tbClientes_Rarireze SET tipo_id",
                                  "SET finalized_by"}) {
        Show(term);
        frmRarirezEuspensa& d = FromWindow();
        const std::size_t seen = capture.Reports().size();
        refused = statement;
        tk::Click(d.Command1);
        refused.clear();
        EXPECT_TRUE(d.IsLoaded()) << statement;
        EXPECT_EQ(Tipo(), "6") << statement;
        EXPECT_EQ(Row(open, "data_fim"), "Null") << statement;
        EXPECT_EQ(Row(open, "finalized_by"), "Null") << statement;
        EXPECT_EQ(capture.Reports().size(), seen + 1) << statement;
        ui::Unload(d);
    }
}

} // namespace
