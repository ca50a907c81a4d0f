// The cancellation dialog over a policy window, headless: its mode by the term's state, the
// refusals in order, what reaches the shared cancellation, the notice offered by the mail settings,
// and what follows a change written or not.
#include "policies/lifecycle/frmApoliceAnular.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/Data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// Statements holding the fragment are refused; no new link opens while refuseOpen is set.
std::string refused;
bool refuseOpen = false;

std::string S(long v) { return std::to_string(v); }

class Anulacao : public policies::testing::PolicyWindowFixture<>
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   if (refuseOpen) throw db::DbError(3709, "O servidor não responde (teste).");
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                               }};
    std::shared_ptr<frmApoliceAnular> dialog;
    int notices = 0;

    void SetUp() override
    {
        refused.clear();
        refuseOpen = false;
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}}, {101});
        Mail(true);
        frmApoliceAnular::Aviso() = [this](frmApoliceAnular& d) {
            ++notices;
            ui::Unload(d);
        };
    }
    void TearDown() override
    {
        refused.clear();
        refuseOpen = false;
        frmApoliceAnular::Aviso() = nullptr;
        if (dialog && dialog->IsLoaded()) ui::Unload(*dialog);
        PolicyWindowFixture::TearDown();
    }
    void Mail(bool complete)
    {
        component.Execute("DELETE FROM tbConfig WHERE module_id = 451");
        for (const auto& [name, value] : {std::pair{"FXServidor", "smtp.exemplo.pt"}, std::pair{"FXTCPPort", "25"},
                                          std::pair{"FXEmissor", "Mediação"}, std::pair{"FXEmissorEmail", "geral@exemplo.pt"},
                                          std::pair{"FXUsername", ""}, std::pair{"FXPassword", ""}})
            component.Execute(std::string("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, '") + name +
                              "', '" + (complete || std::string(name) != "FXTCPPort" ? value : " ") + "')");
    }
    frmApoliceAnular& Open(long term)
    {
        Show(term);
        window->mnAnular_Click();
        tk::ProcessEvents(20);
        auto* d = dynamic_cast<frmApoliceAnular*>(ui::Screen.ActiveForm());
        EXPECT_TRUE(d) << "the cancellation dialog is in front";
        dialog = std::static_pointer_cast<frmApoliceAnular>(d->shared_from_this());
        return *d;
    }
    std::string Column(long term, const std::string& column)
    {
        const Variant v = component.Scalar("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " + S(term));
        if (v.IsNull()) return "Null";
        if (v.IsDate()) return core::Format(v, "dd-mm-yyyy");
        if (v.IsBoolean()) return v.BoolValue() ? "1" : "0";
        return core::CStr(v);
    }
    std::string State(long term) { return Column(term, "tipo_id") + "/" + Column(term, "nvigor"); }
};

TEST_F(Anulacao, TheModeFollowsTheStateAlone)
{
    const struct
    {
        const char* tipo;
        const char* nvigor;
        bool reinstate;
    } cases[] = {{"NULL", "0", false}, {"2", "0", false}, {"3", "1", true}, {"3", "0", true}};
    for (const auto& c : cases) {
        const long term = Term(", apolice_no, tipo_id, nvigor", ", 'AU-7', " + std::string(c.tipo) + ", " + c.nvigor);
        frmApoliceAnular& d = Open(term);
        const std::string what = std::string(c.tipo) + "/" + c.nvigor;
        EXPECT_EQ(d.Cancelled(), c.reinstate) << what;
        EXPECT_EQ(d.Caption(), c.reinstate ? "Revalidar Apólice" : "Anular Apólice") << what;
        EXPECT_EQ(d.Label1.Caption(), c.reinstate ? "Revalidar Apólice nº AU-7" : "Anular Apólice nº AU-7") << what;
        EXPECT_EQ(d.Label2.Caption(), c.reinstate ? "Opções de Revalidação:" : "Opções de Anulação:") << what;
        EXPECT_EQ(d.Command1.Caption(), c.reinstate ? "&Revalidar" : "&Anular") << what;
        EXPECT_EQ(d.FXApolice_No.Caption(), "AU-7") << what;
        EXPECT_EQ(d.FXSeguradora.Caption(), "Atlântida Seguros") << what;
        EXPECT_EQ(d.FXCliente.Caption(), "Maria Santos") << what;
        EXPECT_EQ(d.FXData.Text(), core::Format(Variant(core::Date()), "dd-mm-yyyy")) << what;
        EXPECT_EQ(d.FXData.Enabled(), !c.reinstate) << what;
        EXPECT_EQ(d.FXMotivo.Visible(), !c.reinstate) << what;
        EXPECT_EQ(d.Label4.Visible(), !c.reinstate) << what;
        EXPECT_EQ(d.FXAvisar.Top(), c.reinstate ? 3080 : 4080) << what;
        EXPECT_EQ(d.FXMim.Top(), c.reinstate ? 3380 : 4380) << what;
        if (c.reinstate && std::string(c.nvigor) == "1") {
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApoliceAnular_revalidar.png");
        }
        if (!c.reinstate && std::string(c.tipo) == "2") {
            tk::FocusTo(d.FXMotivo);
            tk::Type(d.FXMotivo, "Venda da viatura");
            tk::ProcessEvents(10);
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApoliceAnular.png");
        }
        ui::Unload(d);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Anulacao, TheRefusalsInTheirOrderWriteNothing)
{
    const long term = Term(", apolice_no, tipo_id, nvigor", ", 'AU-8', 2, 0");
    const long missing = term + 100;
    const struct
    {
        const char* what;
        long id;
        const char* motivo;
        bool clearDate;
        const char* message;
        const char* focus;
    } cases[] = {
        {"a term missing from the view", missing, "Pedido", false,
         "Não foi indicado um dos parametros: CONTACTO_ID, APOLICE_ID ou APOLICE_MAIN_ID.", ""},
        {"a reason of blanks", term, "   ", false, "Tem de indicar um motivo de anulação.", "FXMotivo"},
        {"a cleared date", term, "Pedido", true, "Tem de indicar uma data efeito para a anulação.", "FXData"},
    };
    for (const auto& c : cases) {
        frmApoliceAnular& d = Open(term);
        if (c.id != term) {
            d.Apolice_ID = c.id;
            d.Carregar();
            EXPECT_EQ(d.FXApolice_No.Caption(), "(...)") << c.what;
        }
        d.FXMotivo.SetText(c.motivo);
        if (c.clearDate) d.FXData.SetText("");
        tk::FocusTo(d.FXAvisar);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(prompts.Shown().back().text, c.message) << c.what;
        EXPECT_TRUE(d.IsLoaded()) << c.what;
        if (*c.focus) {
            ASSERT_TRUE(d.ActiveControl()) << c.what;
            EXPECT_EQ(d.ActiveControl()->Name(), c.focus) << c.what;
        }
        EXPECT_EQ(State(term), "2/0") << c.what;
        ui::Unload(d);
    }
}

TEST_F(Anulacao, TheMailSettingsDecideWhetherTheNoticeIsOffered)
{
    const long term = Term(", apolice_no, tipo_id, nvigor", ", 'AU-9', 2, 0");
    const struct
    {
        const char* what;
        bool complete;
        bool probeFails;
        bool enabled;
        int ticked;
    } cases[] = {
        {"complete", true, false, true, ui::vbChecked},
        {"incomplete", false, false, false, ui::vbUnchecked},
        {"probe failed", false, true, true, ui::vbChecked},
    };
    for (const auto& c : cases) {
        Mail(c.complete);
        Show(term);
        // The link lost after the term was read: the probe cannot restore it.
        if (c.probeFails) {
            refused = "@@TRANCOUNT";
            refuseOpen = true;
        }
        window->mnAnular_Click();
        refused.clear();
        refuseOpen = false;
        auto* d = dynamic_cast<frmApoliceAnular*>(ui::Screen.ActiveForm());
        ASSERT_TRUE(d) << c.what;
        dialog = std::static_pointer_cast<frmApoliceAnular>(d->shared_from_this());
        for (ui::CheckBox* box : {&d->FXAvisar, &d->FXMim}) {
            EXPECT_EQ(box->Enabled(), c.enabled) << c.what;
            EXPECT_EQ(box->Value(), c.ticked) << c.what;
        }
        ui::Unload(*d);
    }
}

TEST_F(Anulacao, OnlyAWrittenChangeWithAvisarTickedReachesTheNotice)
{
    const long term = Term(", apolice_no, tipo_id, nvigor", ", 'AU-10', 2, 0");
    // Declined: nothing written, no notice, the dialog unloads.
    {
        frmApoliceAnular& d = Open(term);
        d.FXMotivo.SetText("Venda");
        prompts.AnswerMsgBox(ui::vbNo, "Deseja processar a anulação desta apólice?");
        tk::Click(d.Command1);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(State(term), "2/0");
        EXPECT_EQ(notices, 0);
    }
    // No window to save and reload: nothing written.
    {
        frmApoliceAnular& d = Open(term);
        d.FrmA.reset();
        d.FXMotivo.SetText("Venda");
        tk::Click(d.Command1);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(State(term), "2/0");
    }
    // Written without the notice ticked: it unloads.
    {
        frmApoliceAnular& d = Open(term);
        d.FXMotivo.SetText("  Venda do veículo ");
        d.FXData.SetText("15-03-2025");
        d.FXAvisar.SetValue(ui::vbUnchecked);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(State(term), "3/1");
        EXPECT_EQ(Column(term, "anulacao_data"), "15-03-2025");
        EXPECT_NE(Column(term, "anulacao_motivo").find("Venda do veículo"), std::string::npos);
        EXPECT_EQ(notices, 0);
    }
    // Reinstated with the notice ticked: it is handed over, with no reason.
    {
        frmApoliceAnular& d = Open(term);
        ASSERT_TRUE(d.Cancelled());
        prompts.AnswerMsgBox(ui::vbYes, "Pretende revalidar esta apólice?");
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(State(term), "2/0");
        EXPECT_EQ(Column(term, "anulacao_motivo"), "Null");
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(d.IsLoaded());
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
