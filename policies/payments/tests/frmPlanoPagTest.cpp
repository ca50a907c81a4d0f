// The collection window of a receipt, headless, on a fixture catalog with the accounting product's
// catalog beside it: what it shows on opening, its cash boxes, what closing writes and how it hands
// back to its opener.
#include "policies/payments/frmPlanoPag.h"

#include "policies/accounting/tests/TivaneFixture.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"

#include "platform/com/Args.h"
#include "platform/com/CallByName.h"
#include "platform/com/DispatchTable.h"
#include "platform/core/Errors.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using core::Variant;
using policies::frmPlanoPag;
using tivanetest::S;
namespace tk = ui::testkit;

namespace {

// A window that stands for the policy window: it answers Reactivate by name and notes the codes.
class OwnerStandIn : public ui::Form, public com::Dispatch
{
public:
    OwnerStandIn() : ui::Form("frmApolice", "Apólice", ui::Rect{0, 0, 12000, 9000}) {}
    std::vector<long> codes;
    core::Variant Invoke(std::string_view name, com::VbCallType, com::Args& args) override
    {
        if (com::FoldAscii(name) != "REACTIVATE") core::Raise(core::errObjectDoesntSupport);
        codes.push_back(core::CLng(args[0]));
        SetEnabled(true);
        return Variant();
    }
};

const char* const M1Text = "Este registo foi bloqueado porque a data de pagamento é inferior à data de fecho";
const char* const M2Text = "Não pode definir a data de pagamento inferior à data de fecho do período de laboração.";

class CollectionWindow : public tivanetest::TivaneFixture
{
protected:
    tk::PromptScript prompts;

    void SetUp() override
    {
        TivaneFixture::SetUp();
        for (const char* mode : {"Numerário", "Cheque", "Transferência"})
            component.Execute(std::string("INSERT INTO tbModos_Pagamento (descrit) VALUES ('") + mode + "')");
        component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES (NULL)");
    }
    void TearDown() override
    {
        for (auto& w : opened)
            if (w->IsLoaded()) {
                w->OwnerForm = Variant();
                ui::Unload(*w);
                if (w->IsLoaded()) ui::Unload(*w);
            }
        opened.clear();
        TivaneFixture::TearDown();
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right + "', '', '" +
                          policies::testing::ConnectedComponent::GroupCode + "1')");
    }
    // A receipt; columns and values as SQL texts after tipo_id and recibo_no.
    long Receipt(const std::string& tipo, const std::string& numero, const std::string& columns = "",
                 const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no, contacto_id, premio_total" +
                                columns + ") VALUES (" + tipo + ", " + numero + ", 7, 120" + values + ")");
    }
    std::shared_ptr<frmPlanoPag> Open(long recibo, const std::shared_ptr<OwnerStandIn>& owner = nullptr)
    {
        auto w = std::make_shared<frmPlanoPag>();
        w->Contacto_ID = 7;
        w->Recibo_ID = recibo;
        w->Username = "ana";
        w->Seguradora_ID = 101;
        if (owner) w->OwnerForm = Variant(std::static_pointer_cast<core::Object>(owner));
        opened.push_back(w);
        w->Show(ui::vbModeless, owner.get());
        tk::ProcessEvents(5);
        return w;
    }
    // The host's way out: the window hides itself, then its class unloads it.
    static void CloseForHost(frmPlanoPag& w)
    {
        tk::CloseWindow(w);
        if (!w.Visible()) ui::Unload(w);
    }
    std::string Column(long recibo, const std::string& column)
    {
        return Shared("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo));
    }

    std::vector<std::shared_ptr<frmPlanoPag>> opened;
};

TEST_F(CollectionWindow, OpensOnTheFrameOfItsKindAndTheRouteOfItsReceipt)
{
    const struct
    {
        const char* tipo;
        const char* directo;
        bool plano;
        bool seguradora;
    } cases[] = {
        {"1", "NULL", true, true},  {"2", "1", true, false},  {"4", "0", true, false},  {"6", "NULL", true, true},
        {"9", "0", true, false},    {"10", "1", true, true},  {"3", "NULL", false, true}, {"5", "0", false, false},
        {"7", "1", false, true},    {"8", "NULL", false, true}, {"NULL", "0", false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("kind ") + c.tipo + ", p_directo " + c.directo;
        const long id = Receipt(c.tipo, "'R-" + std::string(c.tipo) + "'", ", p_directo", std::string(", ") + c.directo);
        // An advance receipt is never collected through the insurer: it falls back to the brokerage.
        if (c.tipo == std::string("2")) prompts.AnswerMsgBox(ui::vbOK, "porque é um recibo antecipado.");
        auto w = Open(id);
        EXPECT_EQ(w->Caption(), "Cobrança de Recibos") << what;
        EXPECT_EQ(w->Label10.Caption(), "Cobrança do Recibo: R-" + std::string(c.tipo)) << what;
        EXPECT_EQ(w->Frame_Recebimentos.Visible(), c.plano) << what;
        EXPECT_EQ(w->Frame_Pagamentos.Visible(), !c.plano) << what;
        EXPECT_EQ(w->Option1.Value(), c.seguradora) << what;
        EXPECT_EQ(w->Option2.Value(), !c.seguradora) << what;
        // The payment modes, the one without a name left out, in both lists.
        ASSERT_EQ(w->FXModo_Pagamento.ListCount(), 3) << what;
        ASSERT_EQ(w->FXEModo_Pagamento.ListCount(), 3) << what;
        EXPECT_EQ(w->FXModo_Pagamento.List(0), "Cheque") << what;
        EXPECT_EQ(w->FXEModo_Pagamento.List(2), "Transferência") << what;
        EXPECT_TRUE(w->FXLiquidar.Locked()) << what;
        EXPECT_EQ(w->FXEntrada.Text(), "€ 0,00") << what;
        w->OwnerForm = Variant();
        CloseForHost(*w);
    }
    // A receipt without a number keeps the header's own caption.
    auto w = Open(Receipt("1", "NULL"));
    EXPECT_EQ(w->Label10.Caption(), "Cobrança do Recibo: ");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectionWindow, OnePaidCentLocksThePlanFields)
{
    const struct
    {
        const char* pagos;
        bool locked;
    } cases[] = {{"0,0,0", false}, {"0,0.01,0", true}};
    for (const auto& c : cases) {
        const long id = Receipt("1", "'P-1'", ", p_directo", ", 0");
        std::string pagos = c.pagos;
        for (size_t start = 0; start <= pagos.size();) {
            const size_t end = std::min(pagos.find(',', start), pagos.size());
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago) "
                              "VALUES (" +
                              S(id) + ", 7, 40, " + pagos.substr(start, end - start) + ")");
            start = end + 1;
        }
        auto w = Open(id);
        for (ui::TextBox* box : {&w->FXEntrada, &w->FXNum, &w->FXPrestacao_min})
            EXPECT_EQ(box->Locked(), c.locked) << c.pagos << " " << box->Name();
        EXPECT_EQ(w->FXModo_Pagamento.Locked(), c.locked) << c.pagos;
        EXPECT_EQ(w->FXEntrada.BackColor(), c.locked ? ui::vbButtonFace : ui::vbWindowBackground) << c.pagos;
        EXPECT_EQ(w->FXData_Inicio.Enabled(), !c.locked) << c.pagos;
        EXPECT_EQ(w->Command2.Enabled(), !c.locked) << c.pagos;
        EXPECT_EQ(w->mnProcessar.Enabled(), !c.locked) << c.pagos;
        EXPECT_EQ(w->mnApagar.Enabled(), !c.locked) << c.pagos;
        EXPECT_TRUE(w->FXLiquidar.Locked()) << c.pagos << ": never unlocked";
        CloseForHost(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectionWindow, CashBoxesOfAPaymentToTheClient)
{
    const long banco = Account("Banco Alfa"), caixa = Account("Caixa Sede"), zeta = Account("Zeta Banco");
    (void)caixa;
    Account("Ombrix");
    const long other = AccInsert("INSERT INTO tbContas_Bancarias (descrit) VALUES (NULL)");
    const long trf = AccInsert("INSERT INTO tbContas_Bancarias_Transferencias (origem_id, destino_id, valor, system) "
                               "VALUES (" + S(zeta) + ", " + S(Brokerage()) + ", 10, 1)");
    // The same transfer, its related_id another document's: what a payment after the accounting
    // catalog was put back from a copy may hold under the receipt's number.
    const long foreign = AccInsert("INSERT INTO tbContas_Bancarias_Transferencias (origem_id, destino_id, valor, "
                                   "system, related_id) VALUES (" + S(zeta) + ", " + S(Brokerage()) + ", 10, 1, 0)");
    const long listed = AccLong("SELECT COUNT(*) FROM tbContas_Bancarias WHERE descrit <> 'Ombrix'");
    ASSERT_GE(listed, 3);
    const long trfNull = AccInsert("INSERT INTO tbContas_Bancarias_Transferencias (origem_id, valor) VALUES (NULL, 10)");
    const struct
    {
        const char* what;
        std::string userAccount; // tbUsers.conta_id; "-" removes the user's row
        bool registered;
        long trfId;
        std::string shown; // the selected entry, "" none
        bool locked;
    } cases[] = {
        {"the user's account, first in the list", S(banco), false, 0, "Banco Alfa", true},
        {"the user's account, last in the list", S(zeta), false, 0, "Zeta Banco", true},
        {"an account the list lacks", S(other + 50), false, 0, "", false},
        {"a user without an account", "NULL", false, 0, "", false},
        {"no row for the user", "-", false, 0, "", false},
        {"a registered payment: its transfer's account", S(banco), true, trf, "Zeta Banco", false},
        {"a registered payment whose transfer is another document's", S(banco), true, foreign, "", false},
        {"a transfer without an origin", S(banco), true, trfNull, "", false},
        {"no transfer", S(banco), true, 0, "", false},
    };
    for (const auto& c : cases) {
        if (c.userAccount == "-")
            component.Execute("UPDATE tbUsers SET descrit = 'outro' WHERE descrit = 'ana'");
        else
            component.Execute("UPDATE tbUsers SET conta_id = " + c.userAccount + " WHERE descrit = 'ana'");
        // A registered payment is ticked by the brokerage state's loading, which runs before the cash boxes.
        const long id = Receipt("3", "'E-1'", ", p_directo, trf_id, pp_valor",
                                ", 0, " + S(c.trfId) + (c.registered ? ", 1" : ", 0"));
        // The receipt's own transfer names it, as the link writes it.
        if (c.trfId == trf)
            accounting.Execute("UPDATE tbContas_Bancarias_Transferencias SET related_id = " + S(id) +
                               ", obs = 'Cliente: Estorno nº E-1' WHERE trf_id = " + S(trf));
        auto w = std::make_shared<frmPlanoPag>();
        opened.push_back(w);
        w->Recibo_ID = id;
        w->Contacto_ID = 7;
        wire.Clear();
        w->Show(ui::vbModeless);
        EXPECT_EQ(w->FXCaixa_ID.ListCount(), listed) << c.what << ": every named account but the brokerage's";
        EXPECT_EQ(w->FXCaixa_ID.ListIndex() >= 0 ? w->FXCaixa_ID.Text() : std::string(), c.shown) << c.what;
        EXPECT_EQ(w->FXCaixa_ID.Locked(), c.locked) << c.what;
        EXPECT_EQ(w->FXCaixa_ID.Enabled(), !c.registered) << c.what;
        // The account read, then, for one to show, the transfer judged the receipt's.
        EXPECT_EQ(wire.Count(catalog, "FROM tbContas_Bancarias_Transferencias"),
                  c.trfId == 0 ? 0 : c.trfId == trfNull ? 1 : 2)
            << c.what;
        EXPECT_EQ(policies::modSegurosTivaneAccess::Tivane.cnTivane.State(), db::adStateClosed) << c.what;
        CloseForHost(*w);
        component.Execute("UPDATE tbUsers SET descrit = 'ana' WHERE descrit = 'outro'");
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectionWindow, ALinkWithoutItsLocationSaysWhyAndStopsLoading)
{
    component.Execute("DELETE FROM tbConfig WHERE module_id = 354");
    policies::modSegurosTivaneAccess::Tivane.Reset();
    const long id = Receipt("5", "'I-1'", ", p_directo", ", 0");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel comunicar com a base de dados do 'Tivane'.");
    auto w = Open(id);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_FALSE(prompts.Shown().empty());
    const std::string& text = prompts.Shown().back().text;
    EXPECT_NE(text.find("\n\r\n\rContacte o Administrador do sistema e indique a informação abaixo.\n\r\n\rObs: "
                        "O Ombrix não tem informação sobre a localização da base de dados do Tivane."),
              std::string::npos)
        << text;
    EXPECT_EQ(w->FXCaixa_ID.ListCount(), 0);
    CloseForHost(*w);
}

// Closing on the insurer option by a user without "#0024" against a closing on 31-12-2020, and by
// one who holds it.
TEST_F(CollectionWindow, ClosingOnTheInsurerOptionKeepsTheClosedPeriod)
{
    component.Execute("INSERT INTO tbFechos (data) VALUES ('2020-12-31')");
    const struct
    {
        const char* what;
        bool right;
        const char* stored; // p_directo_data as SQL
        const char* typed;  // into "Data Pagamento:"
        bool tick;
        const char* message; // nullptr: none
        const char* date;    // p_directo_data afterwards, dd-mm-yyyy or "Null"
        bool stays;
    } cases[] = {
        {"no stored date, the closing day", false, "NULL", "31122020", true, nullptr, "31-12-2020", false},
        {"no stored date, a day before, ticked", false, "NULL", "30122020", true, M2Text, "Null", true},
        {"no stored date, a day before, unticked", false, "NULL", "30122020", false, nullptr, "30-12-2020", false},
        {"stored outside, a day before, ticked", false, "'2021-02-01'", "30122020", true, M2Text, "01-02-2021", true},
        {"stored inside, a new date", false, "'2020-12-28'", "05012021", false, M1Text, "28-12-2020", false},
        {"the right, inside the period", true, "'2020-12-28'", "29122020", true, nullptr, "29-12-2020", false},
    };
    bool granted = false;
    for (const auto& c : cases) {
        if (c.right && !granted) Grant("#0024"), granted = true;
        const long id = Receipt("1", "'S-1'", ", p_directo, p_directo_data", std::string(", 1, ") + c.stored);
        auto owner = std::make_shared<OwnerStandIn>();
        owner->Show();
        owner->SetEnabled(false);
        auto w = Open(id, owner);
        tk::Click(w->FXdata_pre_liquidacao);
        if (c.tick) tk::Click(w->FXP_Directo_Efectuado);
        tk::FocusTo(w->FXData_Pag);
        w->FXData_Pag.SetSelStart(0);
        w->FXData_Pag.SetSelLength(10);
        tk::Type(w->FXData_Pag, c.typed);
        tk::FocusTo(w->FXRecibo_No);
        tk::Type(w->FXRecibo_No, "DOC-9");
        if (c.message) prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(w->Command1);
        tk::ProcessEvents(5);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        if (c.message) {
            ASSERT_FALSE(prompts.Shown().empty());
            EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança") << c.what;
            EXPECT_EQ(prompts.Shown().back().buttons, ui::vbSystemModal | ui::vbCritical) << c.what;
        }
        const std::string date = Column(id, "p_directo_data");
        EXPECT_EQ(date == "Null" ? date : core::Format(core::CDate(date), "dd-mm-yyyy"), c.date) << c.what;
        EXPECT_EQ(w->IsLoaded(), c.stays) << c.what;
        // Ticking stored the pre-settlement at once; a refused closing wrote nothing more.
        EXPECT_NE(Column(id, "data_pre_liquidacao"), "Null") << c.what;
        EXPECT_EQ(Column(id, "p_directo_num"), c.date == std::string("Null") || c.stays || c.message ? "Null" : "DOC-9")
            << c.what;
        EXPECT_EQ(owner->codes, c.stays ? std::vector<long>{} : std::vector<long>{6}) << c.what;
        EXPECT_EQ(owner->Enabled(), !c.stays) << c.what;
        if (!c.stays) {
            EXPECT_EQ(ui::Screen.ActiveForm(), owner.get()) << c.what << ": the focus back to the owner";
        }
        if (w->IsLoaded()) {
            // Unticked, the date may stand.
            tk::Click(w->FXP_Directo_Efectuado);
            tk::Click(w->Command1);
            EXPECT_FALSE(w->IsLoaded()) << c.what;
            EXPECT_EQ(owner->codes, std::vector<long>{6}) << c.what;
        }
        ui::Unload(*owner);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectionWindow, ARefusedDateKeepsTheHostsWindowOpenToCorrectIt)
{
    component.Execute("INSERT INTO tbFechos (data) VALUES ('2020-12-31')");
    const long id = Receipt("1", "'H-1'", ", p_directo", ", 1");
    auto w = Open(id);
    tk::Click(w->FXP_Directo_Efectuado);
    tk::FocusTo(w->FXData_Pag);
    tk::Type(w->FXData_Pag, "30122020");
    prompts.AnswerMsgBox(ui::vbOK, M2Text);
    tk::CloseWindow(*w);
    EXPECT_TRUE(w->Visible()) << "the host's class keeps waiting";
    EXPECT_EQ(Column(id, "p_directo_data"), "Null");
    // Corrected, the closing writes and hides the window for its class.
    tk::FocusTo(w->FXData_Pag);
    w->FXData_Pag.SetSelStart(0);
    w->FXData_Pag.SetSelLength(10);
    tk::Type(w->FXData_Pag, "04012021");
    tk::CloseWindow(*w);
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(core::Format(core::CDate(Column(id, "p_directo_data")), "dd-mm-yyyy"), "04-01-2021");
    EXPECT_EQ(Column(id, "p_directo_efectuado"), "1");
    ui::Unload(*w);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(CollectionWindow, PreSettlementAndTheBrokerageRouteOnClosing)
{
    const struct
    {
        const char* tipo;
        const char* directo;
        const char* stored; // data_pre_liquidacao as SQL
        bool untick;
        const char* meanwhile; // the route another user stores while the window is open; nullptr: none
        const char* afterDirecto;
        const char* preAfter; // "kept", "Null"
        bool told;            // the closing finds the receipt moved, says so and writes nothing
    } cases[] = {
        {"1", "0", "'2024-05-06 10:11:12'", false, nullptr, "0", "kept", false},
        {"1", "1", "'2024-05-06 10:11:12'", false, "5", "1", "kept", false},
        {"1", "0", "'2024-05-06 10:11:12'", true, nullptr, "0", "Null", false},
        {"1", "1", "'2024-05-06 10:11:12'", true, "5", "1", "Null", false},
        {"3", "0", "NULL", false, nullptr, "0", "Null", false},
        // A route the window never moves is left as stored on the brokerage option.
        {"NULL", "0", "NULL", false, "5", "5", "Null", false},
        // Moved to the insurer by another user: the route and the unticked pre-settlement stay.
        {"1", "0", "'2024-05-06 10:11:12'", true, "1", "1", "kept", true},
        {"3", "0", "NULL", false, "1", "1", "Null", true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.tipo) + "/" + c.directo + (c.untick ? " unticked" : "") +
                                 (c.meanwhile ? std::string(" then ") + c.meanwhile : "");
        const long id =
            Receipt(c.tipo, "'L-1'", ", p_directo, data_pre_liquidacao", std::string(", ") + c.directo + ", " + c.stored);
        auto w = Open(id);
        if (std::string(c.stored) != "NULL") {
            EXPECT_TRUE(w->FXdata_pre_liquidacao_Label.Visible()) << what;
            EXPECT_EQ(w->FXdata_pre_liquidacao_Label.Caption(), "Pré-liquidação registada a 06-05-2024") << what;
        }
        if (c.untick) tk::Click(w->FXdata_pre_liquidacao);
        if (c.meanwhile)
            component.Execute(std::string("UPDATE tbClientes_Rarireze_Recibos SET p_directo = ") + c.meanwhile +
                              " WHERE recibo_id = " + S(id));
        if (c.told) prompts.AnswerMsgBox(ui::vbOK, policies::ChangedMeanwhileText);
        CloseForHost(*w);
        EXPECT_EQ(prompts.Pending(), 0u) << what;
        const std::string pre = Column(id, "data_pre_liquidacao");
        EXPECT_EQ(pre == "Null" ? pre : std::string("kept"), c.preAfter) << what;
        if (std::string(c.preAfter) == "kept") {
            EXPECT_EQ(core::Format(core::CDate(pre), "dd-mm-yyyy Hh:Nn:Ss"), "06-05-2024 10:11:12") << what;
        }
        EXPECT_EQ(Column(id, "p_directo"), c.afterDirecto) << what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// The insurer's collection mark as the window read it is held when the window writes it: another
// user's mark (or route) stored since is not written over by the box or by the closing.
TEST_F(CollectionWindow, AMarkStoredByAnotherUserSinceTheWindowReadItIsNotWrittenOver)
{
    const struct
    {
        const char* what;
        const char* stored;    // p_directo_efectuado, p_directo_data, p_directo_num as SQL
        const char* meanwhile; // what the other user stores while the window is open
        bool box;              // the user clicks "Pagamento efectuado:" before closing
        const char* done;      // p_directo_efectuado afterwards
        const char* num;       // p_directo_num afterwards
        const char* pre;       // data_pre_liquidacao afterwards, dd-mm-yyyy or "Null"
    } cases[] = {
        {"collected meanwhile, then closed", "0, NULL, NULL",
         "p_directo_efectuado = 1, p_directo_data = '2025-02-03', p_directo_num = 'X-1'", false, "1", "X-1", "Null"},
        {"undone meanwhile, then closed", "1, '2025-01-10', 'A-1'",
         "p_directo_efectuado = 0, p_directo_data = NULL, p_directo_num = NULL", false, "0", "Null", "Null"},
        {"collected meanwhile, then ticked", "0, NULL, NULL",
         "p_directo_efectuado = 1, p_directo_data = '2025-02-03', p_directo_num = 'X-1', data_pre_liquidacao = "
         "'2025-02-03'",
         true, "1", "X-1", "03-02-2025"},
        {"moved to the brokerage meanwhile, then ticked", "0, NULL, NULL", "p_directo = 0", true, "0", "Null", "Null"},
    };
    for (const auto& c : cases) {
        const long id = Receipt("1", "'E-1'", ", p_directo, p_directo_efectuado, p_directo_data, p_directo_num",
                                std::string(", 1, ") + c.stored);
        auto w = Open(id);
        const int shown = w->FXP_Directo_Efectuado.Value();
        component.Execute(std::string("UPDATE tbClientes_Rarireze_Recibos SET ") + c.meanwhile +
                          " WHERE recibo_id = " + S(id));
        if (c.box) {
            prompts.AnswerMsgBox(ui::vbOK, policies::ChangedMeanwhileText);
            tk::Click(w->FXP_Directo_Efectuado);
            EXPECT_EQ(w->FXP_Directo_Efectuado.Value(), shown) << c.what << ": the box back as it was";
        }
        prompts.AnswerMsgBox(ui::vbOK, policies::ChangedMeanwhileText);
        CloseForHost(*w);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(Column(id, "p_directo_efectuado"), c.done) << c.what;
        EXPECT_EQ(Column(id, "p_directo_num"), c.num) << c.what;
        const std::string pre = Column(id, "data_pre_liquidacao");
        EXPECT_EQ(pre == "Null" ? pre : core::Format(core::CDate(pre), "dd-mm-yyyy"), c.pre) << c.what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectionWindow, AnswersByNameAsThePaymentWindowAndTheCreditDialogsCallIt)
{
    auto w = Open(Receipt("1", "'N-1'", ", p_directo", ", 0"));
    const Variant window(std::static_pointer_cast<core::Object>(w));
    EXPECT_EQ(core::CLng(com::CallByName(window, "Contacto_ID", com::vbGet)), 7);
    w->SetEnabled(false);
    com::CallByName(window, "Reactivate", com::vbMethod, Variant());
    EXPECT_TRUE(w->Enabled());
    com::CallByName(window, "Fill_Refresh", com::vbMethod);
    CloseForHost(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace

namespace {

// The component on a catalog whose statements holding `refuse` are refused, as a server would.
class ClosingFaults : public ::testing::Test
{
protected:
    std::string refuse;
    dbschema::BackendWrap wrap{"SQLOLEDB", [this](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refuse));
                               }};
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;

    std::string Row(long id)
    {
        std::string row;
        for (const char* column :
             {"p_directo", "p_directo_efectuado", "p_directo_data", "p_directo_num", "data_pre_liquidacao", "pp_valor"}) {
            const Variant v = component.Scalar(std::string("SELECT ") + column +
                                               " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
            row += std::string(column) + "=" + (v.IsNull() ? std::string("Null") : core::CStr(v)) + " ";
        }
        return row;
    }
};

TEST_F(ClosingFaults, EachClosingStatementRefusedWritesNothingAndStillHandsBack)
{
    const struct
    {
        bool insurer;
        const char* fragment;
    } cases[] = {
        {true, "WITH (UPDLOCK)"},
        {true, "SELECT p_directo_data, data_pre_liquidacao, tipo_id"},
        {true, "SELECT p_directo_data, p_directo_num, p_directo_efectuado FROM"},
        {true, "SET data_pre_liquidacao = GETDATE()"},
        {true, "SET p_directo=1"},
        {false, "WITH (UPDLOCK)"},
        {false, "SELECT * FROM tbClientes_Rarireze_Recibos WHERE"},
        {false, "SET data_pre_liquidacao = null"},
        {false, "SET p_directo = 0"},
    };
    for (const bool host : {false, true})
        for (const auto& c : cases) {
            const std::string what = std::string(c.fragment) + (host ? " (host)" : " (owner)");
            // On the insurer option the pre-settlement is set and the collection written; on the
            // brokerage option a stored pre-settlement is cleared and the route written.
            const long id = component.Insert(
                std::string("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, recibo_no, p_directo, "
                            "data_pre_liquidacao) VALUES (1, 'F-1', ") +
                (c.insurer ? "1, NULL)" : "0, '2024-05-06')"));
            auto owner = std::make_shared<OwnerStandIn>();
            auto w = std::make_shared<frmPlanoPag>();
            w->Recibo_ID = id;
            w->Contacto_ID = 7;
            if (!host) {
                w->OwnerForm = Variant(std::static_pointer_cast<core::Object>(owner));
                owner->Show();
                owner->SetEnabled(false);
            }
            w->Show(ui::vbModeless);
            tk::Click(w->FXdata_pre_liquidacao);
            const std::string before = Row(id);
            const size_t reports = capture.Reports().size();
            refuse = c.fragment;
            tk::CloseWindow(*w);
            refuse.clear();
            EXPECT_EQ(Row(id), before) << what;
            ASSERT_GT(capture.Reports().size(), reports) << what;
            const auto report = capture.Reports().back();
            EXPECT_EQ(report.procedure, "Form_Unload") << what;
            EXPECT_NE(report.text.find("| Recibo_id = " + S(id) + " | contacto_id = 7"), std::string::npos)
                << what << ": " << report.text;
            if (host) {
                EXPECT_FALSE(w->Visible()) << what << ": hidden for the host's class";
                ui::Unload(*w);
            } else {
                EXPECT_EQ(owner->codes, std::vector<long>{6}) << what;
                EXPECT_TRUE(owner->Enabled()) << what;
                ui::Unload(*owner);
            }
            EXPECT_FALSE(w->IsLoaded()) << what;
            EXPECT_FALSE(policies::modCode::InTransaction()) << what;
        }
    EXPECT_EQ(prompts.Pending(), 0u);
}

} // namespace
