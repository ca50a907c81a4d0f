// The renewal dialog over a policy window, driven as a user does: the right, the save first, the
// progress window, the reload on the new term, Cancel with a kept receipt, the silent road of the
// import, faults and a missing new row.
#include "policies/lifecycle/frmRenovacao.h"
#include "policies/lifecycle/tests/RenewalFixture.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/DrawnProgressScript.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// Refuses the statements holding a fragment; just before the new row's end is read, can take the
// row away as another user would.
std::string refused;
bool dropNewRow = false;

class RenewalSession : public dbschema::RefusingSession
{
public:
    explicit RenewalSession(std::unique_ptr<db::Session> inner) : RefusingSession(std::move(inner), refused) {}
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (dropNewRow && text.find("SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = ") == 0) {
            const std::string id(text.substr(text.rfind(' ') + 1));
            Inner().Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + id, {}, nullptr, false);
        }
        return RefusingSession::Execute(text, p, onRows, forUpdate);
    }
};

class Renovacao : public policies::testing::PolicyWindowFixture<>
{
protected:
    com::standins::CallCapture calls;
    tk::DrawnProgressScript progress;
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(std::make_unique<RenewalSession>(engine.Open(settings)));
                               }};
    policies::testing::RenewalTerm r;

    void SetUp() override
    {
        refused.clear();
        dropNewRow = false;
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}}, {101});
        r = policies::testing::MakeRenewalTerm(component);
    }
    void TearDown() override
    {
        refused.clear();
        dropNewRow = false;
        if (DialogOpen()) {
            dialog->OwnerForm.reset();
            ui::Unload(*dialog);
        }
        PolicyWindowFixture::TearDown();
    }
    // The renewal dialog in front, as the renew command opened it.
    static frmRenovacao* Dialog()
    {
        for (ui::Form* f = ui::Screen.ActiveForm(); f; f = nullptr)
            if (auto* d = dynamic_cast<frmRenovacao*>(f)) return d->IsLoaded() ? d : nullptr;
        return nullptr;
    }
    // The dialog last opened, kept to see whether it is still loaded.
    std::shared_ptr<frmRenovacao> dialog;
    frmRenovacao& OpenDialog()
    {
        window->mnRenovar_Click();
        tk::ProcessEvents(20);
        frmRenovacao* d = Dialog();
        EXPECT_TRUE(d) << "the renewal dialog is in front";
        EXPECT_FALSE(window->Enabled());
        dialog = std::static_pointer_cast<frmRenovacao>(d->shared_from_this());
        return *d;
    }
    bool DialogOpen() const { return dialog && dialog->IsLoaded(); }
    std::vector<std::string> State()
    {
        const std::string o = std::to_string(r.term);
        std::vector<std::string> rows;
        for (const std::string& sql : std::vector<std::string>{
                 "SELECT COUNT(*) FROM tbClientes_Rarireze", "SELECT nvigor FROM tbClientes_Rarireze WHERE apolice_id = " + o,
              "SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE apolice_id = " + o,
              "SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + o,
              std::string("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links"),
              std::string("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas"),
              std::string("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs")})
            rows.push_back(core::CStr(component.Scalar(sql)));
        return rows;
    }
    long NewestTerm() { return Count("SELECT MAX(apolice_id) FROM tbClientes_Rarireze"); }
};

TEST_F(Renovacao, RenewsTheTermShownWithItsProgressAndReloadsTheWindowOnTheNewTerm)
{
    Show(r.term);
    frmRenovacao& d = OpenDialog();
    EXPECT_EQ(d.Caption(), "Renovação da Apólice");
    EXPECT_TRUE(d.Option1.Value());
    EXPECT_FALSE(d.Option2.Enabled());
    EXPECT_EQ(d.Apolice_ID, r.term);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/frmRenovacao.png"));
    // Midway the progress window shows over the dialog.
    bool pictured = false;
    progress.OnCall = [&](const tk::ProgressScript::Call& call) {
        if (call.kind == "Step" && call.value == 5 && ui::CurrentProgressWindow()) {
            tk::ProcessEvents(10);
            pictured = tk::SaveScreenshot(*ui::CurrentProgressWindow(),
                                          std::string(LUMENO_ARTIFACTS_DIR) + "/progresso_renovacao.png");
        }
    };
    tk::Click(d.Command1);
    tk::ProcessEvents(20);
    EXPECT_TRUE(pictured);

    const long renewed = NewestTerm();
    ASSERT_NE(renewed, r.term);
    // The progress window: shown with its count, eleven steps, closed.
    const auto& shown = progress.Calls();
    ASSERT_EQ(shown.size(), 13u);
    EXPECT_EQ(shown[0].title, "Renovação de Rarireze");
    EXPECT_EQ(shown[0].text, "A gerar nova anuidade para a apólice. Aguarde algum momento...");
    EXPECT_EQ(shown[0].value, 11);
    EXPECT_EQ(shown[11].value, 11);
    EXPECT_EQ(shown[12].kind, "Close");
    EXPECT_EQ(calls.CallsTo("setvalor").size(), 11u);
    ASSERT_EQ(calls.CallsTo("Iniciar").size(), 1u);
    EXPECT_EQ(calls.CallsTo("Iniciar")[0].args[0], "11");
    EXPECT_EQ(calls.CallsTo("terminar").size(), 1u);
    EXPECT_FALSE(ui::CurrentProgressWindow());
    // The window shows the new term, enabled again; the dialog is gone.
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(window->Apolice_ID, renewed);
    EXPECT_FALSE(window->IsNew);
    EXPECT_FALSE(window->Inactivos);
    EXPECT_EQ(window->Username, Data.strCurrentUser);
    EXPECT_EQ(window->Contacto_ID, 1);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->FXData_Inicio.Text(), "01-01-2025");
    EXPECT_EQ(window->FXData_Termo.Text(), "31-12-2025");
    EXPECT_TRUE(core::CBool(component.Scalar("SELECT nvigor FROM tbClientes_Rarireze WHERE apolice_id = " +
                                             std::to_string(r.term))));
    EXPECT_FALSE(modCode::InTransaction());
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Renovacao, AReceiptKeptByTheSaveIsEnteredInTheNewTerm)
{
    Grant("#0006");
    Show(r.term);
    frmRenovacao& d = OpenDialog();
    window->NewRec_InProgress = true;
    window->NewRec_Tipo = 1;
    tk::Click(d.Command1);
    ASSERT_TRUE(tk::ProcessEventsUntil([&] { return !window->NewRec_InProgress; }));
    EXPECT_EQ(window->Apolice_ID, NewestTerm());
    auto& rows = window->ListView1.ListItems();
    ASSERT_GE(rows.Count(), 1);
    EXPECT_EQ(rows(rows.Count()).Key(), "") << "the kept premium receipt, new in the pane";
    // The tab counts the new term's stored receipts (the advance one came with the renewal), not
    // the two of the term renewed.
    EXPECT_EQ(window->TabStrip2.Tabs()("tabPremios").Caption(), "Prémios (1)");
}

TEST_F(Renovacao, CancelReentersAKeptReceiptInTheCurrentTermOrOnlyClosesAndTheCloseBoxIsRefused)
{
    Grant("#0006");
    Show(r.term);
    for (const long kept : {0L, 1L}) {
        frmRenovacao& d = OpenDialog();
        window->NewRec_InProgress = kept != 0;
        window->NewRec_Tipo = kept;
        const int rows = window->ListView1.ListItems().Count();
        // The title bar's close would skip what Cancel does with a kept receipt.
        tk::CloseWindow(d);
        tk::ProcessEvents(20);
        EXPECT_TRUE(DialogOpen()) << kept;
        EXPECT_FALSE(window->Enabled()) << kept;
        EXPECT_EQ(window->NewRec_InProgress, kept != 0) << kept;
        EXPECT_EQ(window->ListView1.ListItems().Count(), rows) << kept;
        tk::Click(*d.FindControl("Cancelar"));
        tk::ProcessEvents(20);
        EXPECT_FALSE(DialogOpen()) << kept;
        EXPECT_TRUE(window->Enabled()) << kept;
        EXPECT_FALSE(window->NewRec_InProgress) << kept;
        EXPECT_EQ(window->Apolice_ID, r.term) << kept;
        EXPECT_EQ(window->ListView1.ListItems().Count(), rows + (kept ? 1 : 0)) << kept;
        window->SetChanged(false);
        window->DetalhesRecibo_Limpar();
    }
    EXPECT_EQ(NewestTerm(), r.term);
    EXPECT_TRUE(progress.Calls().empty());
}

TEST_F(Renovacao, ARefusedRightOrAFailedSaveWritesNothingAndKeepsTheDialog)
{
    Show(r.term);
    const auto before = State();
    // The right is taken away while the dialog is open.
    frmRenovacao& d = OpenDialog();
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = REPLACE(user_code, '1111', '1011')");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar este registo, contacte o administrador do sistema "
                                   "para que este lhe estabeleça as permissões necessárias.");
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical | ui::vbSystemModal);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(DialogOpen());

    // With the right back, a save the window refuses.
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = REPLACE(user_code, '1011', '1111')");
    component.Execute("UPDATE tbClientes_Rarireze SET forma_pagamento_id = NULL WHERE apolice_id = " +
                      std::to_string(r.term));
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível gravar a apólice sem indicar a forma de pagamento.");
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(d.MousePointer(), ui::vbDefault);
    EXPECT_TRUE(progress.Calls().empty());
}

TEST_F(Renovacao, ATermRenewedByAnotherUserSinceTheDialogOpenedIsToldAndNothingIsWritten)
{
    Show(r.term);
    frmRenovacao& d = OpenDialog();
    // Another user renews the term meanwhile.
    component.Execute("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, seguradora_id, tipo_id, nvigor, "
                      "data_inicio, data_termo, apolice_main_id) VALUES ('AU-1', 1, 101, 2, 0, '2025-01-01', "
                      "'2025-12-31', " +
                      std::to_string(r.term) + ")");
    const auto before = State();
    prompts.AnswerMsgBox(ui::vbOK, frmRenovacao::JaRenovada);
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(d.MousePointer(), ui::vbDefault);
    EXPECT_FALSE(modCode::InTransaction());

    // Opened again with the successor there, the user renews the term once more on purpose.
    d.Command2_Click();
    tk::ProcessEvents(20);
    frmRenovacao& again = OpenDialog();
    tk::Click(again.Command1);
    tk::ProcessEvents(20);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + std::to_string(r.term)), 3);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Renovacao, AFaultOrAMissingNewRowLeavesTheDatabaseAsBeforeAndTheDialogOpen)
{
    Show(r.term);
    const auto before = State();
    frmRenovacao& d = OpenDialog();
    for (const char* fragment : {"INSERT INTO [tbClientes_Rarireze]", "SET nvigor = 1", "INSERT INTO tbClientes_Rarireze_Bem_ATVar",
                                 "INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific", "UPDATE tbClientes_Rarireze_Actas",
                                 "UPDATE tbClientes_Rarireze_Recibos", "INSERT INTO tbClientes_Rarireze_Obs"}) {
        refused = fragment;
        tk::Click(d.Command1);
        refused.clear();
        EXPECT_EQ(State(), before) << fragment;
        EXPECT_TRUE(DialogOpen()) << fragment;
        EXPECT_EQ(d.Apolice_ID_New, 0) << fragment;
        EXPECT_FALSE(modCode::InTransaction()) << fragment;
        EXPECT_EQ(progress.Calls().back().kind, "Close") << fragment;
    }
    EXPECT_FALSE(capture.Reports().empty());

    dropNewRow = true;
    prompts.AnswerMsgBox(ui::vbOK, "Erro: não foi possível abrir o novo registo da apolice continuada.");
    tk::Click(d.Command1);
    dropNewRow = false;
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(window->Apolice_ID, r.term);
}

TEST_F(Renovacao, SilentlyInTheCallersTransactionWithoutRightSaveMessageOrProgress)
{
    // No right on the contract and a save that would fail: the silent road asks for neither.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    const auto before = State();
    {
        db::Transaction importing(Data.SqlServer(), db::Transaction::Begin, "import");
        // The import holds the contract's terms before it reads them.
        HoldUntilEnd(Data.SqlServer(), ContractTermsLock(r.term));
        auto silent = std::make_shared<frmRenovacao>();
        silent->Silent = true;
        silent->Apolice_ID = r.term;
        silent->Command1_Click();
        EXPECT_NE(silent->Apolice_ID_New, 0);
        EXPECT_TRUE(modCode::InTransaction()) << "nothing committed";
        // Renewed again on the term just made, as the import does.
        auto again = std::make_shared<frmRenovacao>();
        again->Silent = true;
        again->Apolice_ID = silent->Apolice_ID_New;
        again->Command1_Click();
        EXPECT_GT(again->Apolice_ID_New, silent->Apolice_ID_New);
        // A missing new row says nothing.
        dropNewRow = true;
        auto missing = std::make_shared<frmRenovacao>();
        missing->Silent = true;
        missing->Apolice_ID = r.term;
        missing->Command1_Click();
        dropNewRow = false;
        EXPECT_EQ(missing->Apolice_ID_New, 0);
        EXPECT_FALSE(silent->IsLoaded());
        importing.Rollback();
    }
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(progress.Calls().empty());
    EXPECT_TRUE(calls.CallsTo("Iniciar").empty());
}

} // namespace
