// The policy number, rejection reason and verification, the date boxes, the mediation transfer, the
// window's reset and the policy commands, driven as a user does on a fixture database.
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/agents/frmComissionistas.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/host/testing/DateLeaves.h"
#include "policies/lifecycle/frmAlterarSeguradora.h"
#include "policies/lifecycle/frmApoliceAnular.h"
#include "policies/lifecycle/frmApoliceDuplicar.h"
#include "policies/risks/frmRisco.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// Fails the statements that hold a fragment, as a server refusing them would.
std::string failing;
// Once, just before the first statement that holds the fragment, another user's write.
std::string meanwhileAt;
std::function<void()> meanwhile;

class FailingSession : public dbschema::RefusingSession
{
public:
    explicit FailingSession(std::unique_ptr<db::Session> inner) : RefusingSession(std::move(inner), failing) {}
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (!meanwhileAt.empty() && text.find(meanwhileAt) != std::string_view::npos &&
            (failing.empty() || text.find(failing) == std::string_view::npos)) {
            meanwhileAt.clear();
            std::exchange(meanwhile, nullptr)();
        }
        return RefusingSession::Execute(text, p, onRows, forUpdate);
    }
};

// The client 1, insurers 101 and 102, a commission agent 201.
class Commands : public policies::testing::PolicyWindowFixture<>
{
protected:
    void SetUp() override
    {
        failing.clear();
        meanwhileAt.clear();
        Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}, {102, "Lusa Previdente"}, {201, "Ana Ferreira"}},
                 {101, 102});
        component.Insert("INSERT INTO tbClientes_Rarireze_Motivos_Reprovacao (descrit) VALUES ('Risco agravado')");
        component.Insert(
            "INSERT INTO tbClientes_Rarireze_Motivos_Reprovacao (descrit) VALUES ('Documentação incompleta')");
    }
    std::string Column(long id, const std::string& column)
    {
        const Variant v =
            component.Scalar("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(id));
        return v.IsNull() ? "NULL" : core::CStr(v);
    }
    void TypeInto(ui::Control& box, const std::string& text)
    {
        tk::FocusTo(box);
        if (auto* t = dynamic_cast<ui::TextBox*>(&box)) t->SetText("");
        if (auto* c = dynamic_cast<ui::ComboBox*>(&box)) c->SetText("");
        tk::Type(box, text);
    }
    // The title of a message box given none.
    std::string DefaultTitle()
    {
        prompts.AnswerMsgBox(ui::vbOK, "(título)");
        ui::MsgBox("(título)");
        return prompts.Shown().back().title;
    }
    // Leaves the focused field for one without rules of its own.
    void Leave() { tk::FocusTo(window->FXProposta_No); }
    std::string LastPrompt() const { return prompts.Shown().empty() ? "" : prompts.Shown().back().text; }
    // The window a command has just shown, when it is the one named.
    static ui::Form* Opened(const std::string& name)
    {
        tk::ProcessEvents(20);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == name && f->Visible() ? f : nullptr;
    }
};

} // namespace

TEST_F(Commands, NumberAndRejectionReasonExcludeEachOther)
{
    // Another contract of the insurer holds AU-9: the refusal comes first and no duplicate warning follows.
    Term(", apolice_no", ", 'AU-9'");
    const long rejected = Term(", motivo_reprovacao", ", 'Risco agravado'");
    Show(rejected);
    TypeInto(window->FXapolice_no, "AU-9");
    prompts.AnswerMsgBox(ui::vbOK, "proposta está registada como reprovada");
    Leave();
    EXPECT_EQ(window->FXapolice_no.Text(), "");
    EXPECT_EQ(prompts.Shown().back().title, "Apólices de Seguros");
    EXPECT_EQ(prompts.Pending(), 0u);

    const long numbered = Term(", apolice_no", ", 'AU-10'");
    Show(numbered);
    TypeInto(window->FXMotivo_Reprovacao, "Cliente desistiu");
    prompts.AnswerMsgBox(ui::vbOK);
    Leave();
    EXPECT_EQ(LastPrompt(),
              "Não pode registar o motivo de reprovação porque a apólice já está registada com o número AU-10.");
    EXPECT_EQ(window->FXMotivo_Reprovacao.Text(), "");
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, DuplicateNumberIsWarnedPerInsurerAndKept)
{
    const long own = Term(", apolice_no, data_inicio", ", 'AU-5', '2024-01-01'");
    Term(", apolice_no, data_inicio", ", 'AU-5', '2025-01-01'", own); // a renewal of the same contract
    Term(", apolice_no", ", 'AU-101'");
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = 102 WHERE apolice_id = " +
                      std::to_string(Term(", apolice_no", ", 'LP-7'")));
    const struct
    {
        const char* number;
        bool insurerSelected;
        bool warned;
    } cases[] = {
        {"AU-101", true, true}, // another contract of the same insurer
        {"LP-7", true, false},  // another insurer's contract
        {"LP-7", false, true},  // no insurer chosen: any other contract
        {"AU-5", true, false},  // only the contract's own terms
        {"AU101", true, false}, // separators are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.insurerSelected ? " with insurer" : " without insurer"));
        Show(own);
        if (!c.insurerSelected) window->FXSeguradora_ID.SetListIndex(-1);
        TypeInto(window->FXapolice_no, c.number);
        const size_t before = prompts.Shown().size();
        if (c.warned) prompts.AnswerMsgBox(ui::vbOK, "já existe na base de dados");
        Leave();
        EXPECT_EQ(prompts.Shown().size() - before, c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(prompts.Shown().back().title, DefaultTitle());
        }
        EXPECT_EQ(window->FXapolice_no.Text(), c.number) << "the number stays";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, RejectionReasonListKeepsAStoredReasonOffTheList)
{
    const long id = Term(", motivo_reprovacao", ", 'Motivo antigo'");
    Show(id);
    EXPECT_EQ(window->FXMotivo_Reprovacao.Text(), "Motivo antigo");
    tk::FocusTo(window->FXMotivo_Reprovacao);
    EXPECT_EQ(window->FXMotivo_Reprovacao.ListCount(), 2);
    EXPECT_EQ(window->FXMotivo_Reprovacao.Tag(), "Listed");
    EXPECT_EQ(window->FXMotivo_Reprovacao.Text(), "Motivo antigo") << "entering the list drops no stored reason";

    const long listed = Term(", motivo_reprovacao", ", 'Risco agravado'");
    Show(listed);
    tk::FocusTo(window->FXMotivo_Reprovacao);
    EXPECT_EQ(window->FXMotivo_Reprovacao.Text(), "Risco agravado");
    EXPECT_EQ(window->FXMotivo_Reprovacao.ListIndex(), window->FXMotivo_Reprovacao.FindStringExact("Risco agravado"));
}

TEST_F(Commands, AHolderOfTheFixedListsRightGetsNoReasonList)
{
    Grant("#0065");
    Show(Term());
    tk::FocusTo(window->FXMotivo_Reprovacao);
    EXPECT_EQ(window->FXMotivo_Reprovacao.ListCount(), 0);
    tk::Type(window->FXMotivo_Reprovacao, "Recusado");
    EXPECT_EQ(window->FXMotivo_Reprovacao.Text(), "Recusado");
}

TEST_F(Commands, VerifyingAndUnverifyingTheContract)
{
    // A proposal cannot be verified; nothing is written.
    const long proposal = Term(", data_inicio", ", '2025-01-01'");
    Show(proposal);
    prompts.AnswerMsgBox(ui::vbOK, "sem converter esta proposta em apólice");
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(prompts.Shown().back().title, "Verificação de Contratos");
    EXPECT_EQ(window->FXApolice_Verified.Value(), 0);
    EXPECT_EQ(Column(proposal, "apolice_verified"), "False");
    EXPECT_FALSE(window->HasSaved);

    // The first term carries the contract's verification; a later term verifies it there.
    const long first = Term(", apolice_no, data_inicio", ", 'AU-1', '2024-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AU-1', '2025-01-01'", first);
    Show(second);
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(Column(first, "apolice_verified"), "True");
    EXPECT_EQ(Column(first, "apolice_verified_by"), component.user);
    EXPECT_EQ(Column(second, "apolice_verified"), "False");
    const std::string tip = window->FXApolice_Verified.ToolTipText();
    EXPECT_EQ(tip.rfind("Verificado por " + component.user + " (", 0), 0u) << tip;
    EXPECT_EQ(tip.substr(tip.size() - 2), ").");
    EXPECT_TRUE(window->HasSaved);
    EXPECT_FALSE(window->Changed());

    // Un-verifying: No keeps it, Yes clears it; checking again writes a new verification.
    prompts.AnswerMsgBox(ui::vbNo, "remover a verificação");
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(window->FXApolice_Verified.Value(), 1);
    EXPECT_EQ(Column(first, "apolice_verified"), "True");
    prompts.AnswerMsgBox(ui::vbYes, "remover a verificação");
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(prompts.Shown().back().title, "Verificação de Contrato");
    EXPECT_EQ(Column(first, "apolice_verified"), "False");
    EXPECT_EQ(Column(first, "apolice_verified_by"), "NULL");
    EXPECT_EQ(window->FXApolice_Verified.ToolTipText(), "");
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(Column(first, "apolice_verified"), "True");

    // Verified meanwhile by someone else: shown, not written again.
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_verified = 1, apolice_verified_by = 'sa', "
                      "apolice_verified_date = '2024-03-04 11:20:00' WHERE apolice_id = " +
                      std::to_string(first));
    Show(second); // the box shows the term's own columns, unverified here
    ASSERT_EQ(window->FXApolice_Verified.Value(), 0);
    window->HasSaved = false;
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(window->FXApolice_Verified.ToolTipText(), "Verificado por sa (04-03-2024 11:20).|");
    EXPECT_EQ(Column(first, "apolice_verified_by"), "sa");
    EXPECT_TRUE(window->HasSaved);
    EXPECT_TRUE(capture.Reports().empty());
}

// The verification is written on the contract's first term; a click that writes no row (the first
// term is not there) says so and leaves the box unticked.
TEST_F(Commands, AVerificationThatWritesNoRowSaysSo)
{
    const long first = Term(", apolice_no, data_inicio", ", 'AU-3', '2024-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AU-3', '2025-01-01'", first);
    component.Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(first));
    Show(second);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível gravar a verificação");
    tk::Click(window->FXApolice_Verified);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->FXApolice_Verified.Value(), 0);
    EXPECT_EQ(window->FXApolice_Verified.ToolTipText(), "");
    EXPECT_FALSE(window->HasSaved);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_verified = 1"), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, UnverifyingWithoutTheChangeRightIsRefused)
{
    const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                     "apolice_verified, apolice_verified_by) VALUES (1, 101, 'AU-3', 1, 'sa')");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                      std::to_string(id));
    component.GrantContract(id, "1000");
    Show(id);
    // Loading disables the box for such a user; a change from code still meets the refusal.
    EXPECT_FALSE(window->FXApolice_Verified.Enabled());
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    window->FXApolice_Verified.SetValue(0);
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(window->FXApolice_Verified.Value(), 1);
    EXPECT_EQ(Column(id, "apolice_verified"), "True");
}

// One click on the verification box per case, on a contract of its own.
TEST_F(Commands, VerificationWritesAndToolTipsByCase)
{
    const std::string verified = ", apolice_verified, apolice_verified_by, apolice_verified_date";
    const std::string bySa = ", 1, 'sa', '2024-03-04 11:20:00'";
    const std::string own = "(own)"; // "Verificado por <user> (<server date>)."
    const std::string any = "(any)";
    const struct
    {
        const char* name;
        std::string columns, values;
        bool verifiedMeanwhile; // by sa, after the window loaded
        int answer;             // to the one prompt; 0 for none
        const char* prompt;
        const char* title;
        int box;
        const char *stored, *by;
        std::string tip;
        bool saved;
    } cases[] = {
        {"a proposal", "", "", false, ui::vbOK, "Não pode verificar o contrato sem converter esta proposta em apólice.",
         "Verificação de Contratos", 0, "False", "NULL", "", false},
        {"blanks for a number", ", apolice_no", ", '   '", false, ui::vbOK,
         "Não pode verificar o contrato sem converter esta proposta em apólice.", "Verificação de Contratos", 0,
         "False", "NULL", "", false},
        {"a numbered contract", ", apolice_no", ", 'AU-1'", false, 0, "", "", 1, "True", nullptr, own, true},
        {"verified meanwhile by another user", ", apolice_no", ", 'AU-1'", true, 0, "", "", 1, "True", "sa",
         "Verificado por sa (04-03-2024 11:20).|", true},
        {"un-verifying, No", ", apolice_no" + verified, ", 'AU-1'" + bySa, false, ui::vbNo,
         "Tem a certeza que pretende remover a verificação deste contrato?", "Verificação de Contrato", 1, "True", "sa",
         any, false},
        {"un-verifying, Yes", ", apolice_no" + verified, ", 'AU-1'" + bySa, false, ui::vbYes,
         "Tem a certeza que pretende remover a verificação deste contrato?", "Verificação de Contrato", 0, "False",
         "NULL", "", false},
        {"un-verifying a proposal", ", apolice_no" + verified, ", ' '" + bySa, false, ui::vbOK,
         "Não pode alterar as verificações deste contrato sem converter esta proposta em apólice.",
         "Sistema de Segurança", 1, "True", "sa", any, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = Term(c.columns, c.values);
        Show(id);
        if (c.verifiedMeanwhile)
            component.Execute("UPDATE tbClientes_Rarireze SET apolice_verified = 1, apolice_verified_by = 'sa', "
                              "apolice_verified_date = '2024-03-04 11:20:00' WHERE apolice_id = " +
                              std::to_string(id));
        window->HasSaved = false;
        const size_t before = prompts.Shown().size();
        if (c.answer) prompts.AnswerMsgBox(c.answer, c.prompt);
        tk::Click(window->FXApolice_Verified);
        ASSERT_EQ(prompts.Shown().size() - before, c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(prompts.Shown().back().text, c.prompt);
            EXPECT_EQ(prompts.Shown().back().title, c.title);
        }
        EXPECT_EQ(window->FXApolice_Verified.Value(), c.box);
        EXPECT_EQ(Column(id, "apolice_verified"), c.stored);
        EXPECT_EQ(Column(id, "apolice_verified_by"), c.by ? c.by : component.user);
        const std::string tip = window->FXApolice_Verified.ToolTipText();
        if (c.tip == own) {
            EXPECT_EQ(tip.rfind("Verificado por " + component.user + " (", 0), 0u) << tip;
            EXPECT_EQ(tip.substr(tip.size() - 2), ").") << tip;
        } else if (c.tip != any) {
            EXPECT_EQ(tip, c.tip);
        }
        EXPECT_EQ(window->HasSaved, c.saved);
        EXPECT_FALSE(window->Changed());
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, DateBoxesMarkClearAndRefuse)
{
    const long id =
        Term(", data_inicio, data_termo, data_contrato, data_envio_cliente, data_reprovacao, tipo_id, anulacao_data",
             ", '2025-01-01', '2025-12-31', '2025-01-02', '2025-01-03', '2025-01-04', 3, '2025-06-30'");
    Show(id);
    EXPECT_FALSE(window->Changed()) << "loading marks nothing";
    const struct
    {
        ui::MaskEdBox* box;
        int caret; // 10: after the last digit, so the key's own editing leaves a date a date
        int shift;
        bool locked;
        std::string after;
    } deletes[] = {
        // Cleared on key down, before the key's own editing, wherever the caret.
        {&window->FXData_Envio_Cliente, 0, 0, false, "__-__-____"},
        {&window->FXData_Reprovacao, 10, 0, false, "__-__-____"},
        // Shift held, or a locked box: nothing.
        {&window->FXData_Contrato, 10, ui::vbShiftMask, false, "02-01-2025"},
        {&window->FXData_Contrato, 10, 0, true, "02-01-2025"},
        // The cancellation date becomes the no-date date, once.
        {&window->FXAnulacao_Data, 10, 0, false, "01-01-1900"},
        {&window->FXAnulacao_Data, 10, 0, false, "01-01-1900"},
        // Cleared on key up, only when the text is still a date then.
        {&window->FXData_Inicio, 10, 0, false, "__-__-____"},
        {&window->FXData_Termo, 0, 0, false, "_1-12-2025"},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.box->Name() + " caret " + std::to_string(d.caret) + (d.shift ? " shift" : "") +
                     (d.locked ? " locked" : ""));
        tk::FocusTo(*d.box);
        d.box->SetLocked(d.locked);
        d.box->SetSelLength(0);
        d.box->SetSelStart(d.caret);
        tk::PressKey(*d.box, ui::vbKeyDelete, d.shift);
        EXPECT_EQ(d.box->Text(), d.after);
        d.box->SetLocked(false);
    }
    EXPECT_TRUE(window->Changed());
    window->FXData_Termo.SetText("31-12-2025"); // what the key's own editing took, before leaving

    // Leaving with text that is no date keeps the focus there, with the message; blank is accepted.
    policies::testing::CheckDateLeaves(*window, prompts,
                                       {{&window->FXData_Inicio, "31022020", true},
                                        {&window->FXData_Contrato, "12", true},
                                        {&window->FXData_Termo, "28022021", false},
                                        {&window->FXData_Reprovacao, "", false}},
                                       [&] { Leave(); });
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Commands, MediationTransferIsWrittenForTheWholeContract)
{
    const long first = Term(", apolice_no, data_inicio", ", 'AU-1', '2024-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AU-1', '2025-01-01'", first);
    Show(second);
    window->Fill_Transferencia();
    EXPECT_EQ(window->FXTransferencia.Value(), 0);
    EXPECT_EQ(window->FXTransferencia.ToolTipText(), "");

    window->FXTransferencia.SetValue(1);
    const std::string today = core::Format(Variant(core::Now()), "dd-mm-yyyy");
    for (long id : {first, second}) {
        EXPECT_EQ(Column(id, "transferencia"), "True");
        EXPECT_NE(Column(id, "transferencia_data_inicio"), "NULL");
    }
    EXPECT_EQ(window->FXTransferencia.Value(), 1);
    EXPECT_EQ(window->FXTransferencia.ToolTipText(), "Data Início: " + today);
    EXPECT_TRUE(window->HasSaved);
    EXPECT_FALSE(window->Changed());

    window->FXTransferencia.SetValue(0);
    EXPECT_EQ(Column(first, "transferencia"), "False");
    EXPECT_NE(Column(first, "transferencia_data_inicio"), "NULL") << "clearing keeps the start";
    EXPECT_EQ(window->FXTransferencia.ToolTipText(), "Data Início: " + today + ", Data Fim: " + today);

    // Only an older term carries the flag: shown checked, nothing written.
    component.Execute("UPDATE tbClientes_Rarireze SET transferencia = 1, transferencia_data_inicio = NULL, "
                      "transferencia_data_fim = '2026-11-30' WHERE apolice_id = " +
                      std::to_string(first));
    component.Execute("UPDATE tbClientes_Rarireze SET transferencia_data_inicio = NULL, transferencia_data_fim = "
                      "'2026-11-30' WHERE apolice_id = " +
                      std::to_string(second));
    Show(second);
    window->HasSaved = false;
    window->Fill_Transferencia();
    EXPECT_EQ(window->FXTransferencia.Value(), 1);
    EXPECT_EQ(window->FXTransferencia.ToolTipText(), "Data Fim: 30-11-2026");
    EXPECT_EQ(Column(second, "transferencia"), "False");
    EXPECT_FALSE(window->HasSaved);

    // The external-update flag is a header field: it marks the term changed and writes nothing.
    window->FXUpdates.SetValue(1);
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(Column(second, "updates_not_allowed"), "False");
    EXPECT_TRUE(capture.Reports().empty());
}

// Closed by its close box, the window asks about what is unsaved and then forgets the term, the
// per-term and per-pane state and the header's lists; it can be filled again on the same instance,
// its load step running a second time.
TEST_F(Commands, ClosingResetsTheWindowsState)
{
    // Both restricted tabs removed on the first load, so the second load finds them gone.
    Grant("#0064");
    Grant("#0059");
    const long id = Term(", apolice_no, tipo_id, nvigor", ", 'AU-1', 3, 1");
    Show(id);
    ASSERT_TRUE(window->PolicyCancelled());
    ASSERT_TRUE(window->NotInForce());
    ASSERT_GT(window->FXSeguradora_ID.ListCount(), 0);
    window->HasSaved = true;
    window->Inactivos = true;
    window->Force_Activate = true;
    window->OpenInRecibo = 9;
    window->RcNew = window->EsNew = window->SnNew = true;
    window->RcNew_Tipo = 2;
    window->CurrentRecibo_ID = 4;
    window->LastInnerTab = "tabEstornos";
    window->NovoRecibo_No = "R-1";
    window->NovoRecibo_Tipo_ID = 1;
    window->NovoRecibo_Premio_Total = 10;
    window->NovaApolice_Seguradora_ID = 101;
    window->SetCobert_Changed(true);
    for (ui::ComboBox* combo :
         {&window->EsMotivo_Estorno, &window->SnMotivo_Sinistro, &window->FXMotivo_Devolucao, &window->FXOrigem_ID})
        combo->AddItem("x");

    // Cancel at the question keeps everything; No lets the window go.
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações às coberturas desta apólice.");
    tk::CloseWindow(*window);
    tk::ProcessEvents(20);
    ASSERT_TRUE(window->IsLoaded());
    EXPECT_EQ(window->Apolice_ID, id);
    EXPECT_TRUE(window->Working);
    EXPECT_TRUE(window->RcNew);
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações às coberturas desta apólice.");
    tk::CloseWindow(*window);
    tk::ProcessEvents(20);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_FALSE(window->IsLoaded());

    const struct
    {
        const char* member;
        std::string value, reset;
    } members[] = {
        {"Apolice_ID", std::to_string(window->Apolice_ID), "0"},
        {"Contacto_ID", std::to_string(window->Contacto_ID), "0"},
        {"Inactivos", std::to_string(window->Inactivos), "0"},
        {"Username", window->Username, ""},
        {"Force_Activate", std::to_string(window->Force_Activate), "0"},
        {"OpenInRecibo", std::to_string(window->OpenInRecibo), "0"},
        {"TermCancelled", std::to_string(window->PolicyCancelled()), "0"},
        {"NotInForce", std::to_string(window->NotInForce()), "0"},
        {"NewPremiumPending", std::to_string(window->RcNew), "0"},
        {"NewPremiumKind", std::to_string(window->RcNew_Tipo), "0"},
        {"NewRefundPending", std::to_string(window->EsNew), "0"},
        {"NewClaimPending", std::to_string(window->SnNew), "0"},
        {"ShownReciboID", std::to_string(window->CurrentRecibo_ID), "0"},
        {"LastTabKey", window->LastInnerTab, "0"},
        {"Working", std::to_string(window->Working), "0"},
        {"NovoRecibo_No", window->NovoRecibo_No, ""},
        {"NovoRecibo_Tipo_ID", std::to_string(window->NovoRecibo_Tipo_ID), "0"},
        {"NovoRecibo_Premio_Total", std::to_string(window->NovoRecibo_Premio_Total == 0), "1"},
        {"NovaApolice_Seguradora_ID", std::to_string(window->NovaApolice_Seguradora_ID), "0"},
        // Also cleared by the answers (No) or never set by an existing term's load.
        {"IsNew", std::to_string(window->IsNew), "0"},
        {"Changed", std::to_string(window->Changed()), "0"},
        {"Recibo_Changed", std::to_string(window->Recibo_Changed()), "0"},
        {"Estorno_Changed", std::to_string(window->Estorno_Changed()), "0"},
        {"Sinistro_Changed", std::to_string(window->Sinistro_Changed()), "0"},
        {"Cobert_Changed", std::to_string(window->Cobert_Changed()), "0"},
        {"NewPolicyCreated", std::to_string(window->NewPolicyCreated()), "0"},
        // Left as they were.
        {"HasSaved", std::to_string(window->HasSaved), "1"},
        {"Apolice_Main_ID", std::to_string(window->Apolice_Main_ID), std::to_string(id)},
    };
    for (const auto& m : members)
        EXPECT_EQ(m.value, m.reset) << m.member;
    for (ui::ComboBox* combo :
         {&window->FXSeguradora_ID, &window->FXRamo_id, &window->FXProduto_id, &window->FXComercial_id,
          &window->FXExecutivo_Id, &window->FXForma_Pagamento_id, &window->FXLocal_Pagamento_id, &window->FXModo_Pag_id,
          &window->EsMotivo_Estorno, &window->SnMotivo_Sinistro, &window->FXMotivo_Devolucao})
        EXPECT_EQ(combo->ListCount(), 0) << combo->Name();
    EXPECT_EQ(window->FXOrigem_ID.ListCount(), 1) << "the other lists keep their entries";

    // Filled again on the same instance: its load step starts from the designed tabs, and the
    // rights remove the same two again.
    window->Apolice_ID = id;
    window->Username = component.user;
    ASSERT_TRUE(window->Fill());
    EXPECT_EQ(window->FXapolice_no.Text(), "AU-1");
    EXPECT_TRUE(window->PolicyCancelled());
    std::string keys;
    for (int i = 1; i <= window->TabStrip1.Tabs().Count(); ++i)
        keys += window->TabStrip1.Tabs()(i).Key() + " ";
    EXPECT_EQ(keys, "tabApolice tabActas tabAssuntos ");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, DeletingATermIsRefusedWhileAnythingHangsOnIt)
{
    const char* receipts = "recibos registados";
    const char* risks = "riscos registados";
    const struct
    {
        const char* name;
        std::vector<std::string> rows; // %d: the term's id
        const char* refusal;
    } cases[] = {
        {"premium receipt", {"INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id) VALUES (%d, 1)"}, receipts},
        {"refund only", {"INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id) VALUES (%d, 3)"}, receipts},
        {"insured object", {"INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id) VALUES (%d)"}, risks},
        {"receipt and insured object",
         {"INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id) VALUES (%d)",
          "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id) VALUES (%d, 1)"},
         receipts},
        {"claim file", {"INSERT INTO tbClientes_Sinistros (apolice_id) VALUES (%d)"}, "processos de sinistros"},
        {"first term with a later term",
         {"INSERT INTO tbClientes_Rarireze (contacto_id, apolice_main_id, data_inicio) VALUES (1, %d, '2026-01-01')"},
         "primeira anuidade do contrato"},
        {"master with a sub-policy",
         {"INSERT INTO tbClientes_Rarireze (contacto_id, apolice_main_id, apolice_master_id) VALUES (1, 999, %d)"},
         "sub-apólices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = Term(", apolice_no", ", 'AU-7'");
        for (std::string row : c.rows) {
            row.replace(row.find("%d"), 2, std::to_string(id));
            component.Execute(row);
        }
        Show(id);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-7");
        prompts.AnswerMsgBox(ui::vbOK, c.refusal);
        window->mnEliminarApolice_Click();
        EXPECT_EQ(prompts.Shown().back().title, window->Caption());
        EXPECT_EQ(Column(id, "apolice_no"), "AU-7");
        EXPECT_TRUE(window->IsLoaded());
    }

    // No at the question, and a user without the remove right: nothing is deleted.
    const long id = Term();
    Show(id);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar a apólice nº ");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(prompts.Shown().back().text, "Deseja apagar a apólice nº ");
    EXPECT_EQ(prompts.Shown().back().title, "Apólices de Clientes");
    const long kept = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id) VALUES (1)");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                      std::to_string(kept));
    component.GrantContract(kept, "1100");
    Show(kept);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover este registo");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id IN (" + std::to_string(id) + ", " +
                    std::to_string(kept) + ")"),
              2);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, DeletingATermTakesItsRowsAndTheContractsWhenItIsTheLast)
{
    const auto rows = [&](long id, long main) {
        const std::string i = std::to_string(id), m = std::to_string(main);
        return std::vector<long>{
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + m),
            Count("SELECT COUNT(*) FROM tbArquivo_Documental WHERE tipo_id = 1 AND related_id = " + m),
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + m),
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + i),
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + i),
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE apolice_id = " + i),
            Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + i),
        };
    };
    const auto hang = [&](long id, long main) {
        const std::string i = std::to_string(id), m = std::to_string(main);
        component.Execute("INSERT INTO tbArquivo_Documental (tipo_id, related_id) VALUES (1, " + m + ")");
        component.Execute("INSERT INTO tbArquivo_Documental (tipo_id, related_id) VALUES (2, " + m + ")");
        component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" + m +
                          ", 201)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id) VALUES (" + i + ")");
        component.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + i + ", 'nota')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Actas (apolice_id) VALUES (" + i + ")");
    };

    // A failure in the middle (the amendments) leaves every row, reports and keeps the window open.
    const long only = Term(", apolice_no", ", 'AU-8'");
    hang(only, only);
    const auto before = rows(only, only);
    EXPECT_EQ(before, (std::vector<long>{1, 1, 1, 1, 1, 1, 1}));
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<FailingSession>(engine.Open(settings)));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Show(only);
    failing = "DELETE FROM tbClientes_Rarireze_Actas";
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-8");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(rows(only, only), before);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "mnEliminarApolice_Click");
    EXPECT_TRUE(window->IsLoaded());

    // The contract's only term: its rows and the contract's go; other kinds of document stay.
    failing.clear();
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-8");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(rows(only, only), (std::vector<long>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbArquivo_Documental WHERE tipo_id = 2"), 1);
    EXPECT_FALSE(window->IsLoaded()) << "the window closes";

    // One term of three: only that term's rows go.
    window = std::make_shared<frmApolice>();
    const long first = Term(", apolice_no, data_inicio", ", 'AU-9', '2023-01-01'");
    const long middle = Term(", apolice_no, data_inicio", ", 'AU-9', '2024-01-01'", first);
    Term(", apolice_no, data_inicio", ", 'AU-9', '2025-01-01'", first);
    hang(middle, first);
    Show(middle);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-9");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(rows(middle, first), (std::vector<long>{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + std::to_string(first)), 2);

    // The last term left of a contract whose first term went before: the documents filed under the
    // contract go with it.
    window = std::make_shared<frmApolice>();
    const long head = Term(", apolice_no, data_inicio", ", 'AU-10', '2023-01-01'");
    const long last = Term(", apolice_no, data_inicio", ", 'AU-10', '2024-01-01'", head);
    component.Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(head));
    hang(last, head);
    Show(last);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-10");
    window->mnEliminarApolice_Click();
    EXPECT_EQ(rows(last, head), (std::vector<long>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Commands, DeletingCountsAgainInsideItsTransaction)
{
    const long id = Term(", apolice_no", ", 'AU-6'");
    component.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + std::to_string(id) +
                      ", 'nota')");
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<FailingSession>(engine.Open(settings)));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Show(id);
    // Another user enters a receipt on the term once the checks before the transaction passed it.
    meanwhileAt = "FROM tbClientes_Sinistros";
    meanwhile = [&] {
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id) VALUES (" +
                          std::to_string(id) + ", 1)");
    };
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a apólice nº AU-6");
    prompts.AnswerMsgBox(ui::vbOK, "recibos registados");
    window->mnEliminarApolice_Click();
    EXPECT_TRUE(meanwhileAt.empty()) << "the receipt was entered";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, window->Caption());
    EXPECT_EQ(Column(id, "apolice_no"), "AU-6");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + std::to_string(id)), 1);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(id)), 1);
    EXPECT_TRUE(window->IsLoaded());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, PuttingATermBackInForce)
{
    const char* latestOnly = "Só pode converter para apólice em vigor a última apólice do histórico de renovações.";
    const long older = Term(", apolice_no, tipo_id, nvigor, data_inicio", ", 'AU-1', 1, 1, '2023-01-01'");
    const long latest = Term(", apolice_no, tipo_id, nvigor, data_inicio", ", 'AU-1', 2, 1, '2024-01-01'", older);
    const struct
    {
        const char* name;
        long id;
        std::vector<std::string> prompts; // the texts shown, in order
        std::string title;                // of the last
    } cases[] = {
        {"cancelled", Term(", tipo_id, nvigor", ", 3, 1"), {"Esta função é reservada"}, "Converter Apólice"},
        {"rejected proposal", Term(", tipo_id, nvigor", ", 5, 1"), {"Deseja converter", latestOnly}, ""},
        {"suspended", Term(", tipo_id, nvigor", ", 6, 1"), {"Deseja converter", latestOnly}, ""},
        {"older term of a renewed contract", older, {"Deseja converter", latestOnly}, ""},
        // Loaded without a state, the term is not taken for a cancelled one; the view holds no row
        // for it, so it is refused all the same.
        {"no state", Term(", nvigor", ", 1"), {"Deseja converter", latestOnly}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.id);
        for (const auto& text : c.prompts)
            prompts.AnswerMsgBox(text == "Deseja converter" ? ui::vbYes : ui::vbOK, text);
        const size_t before = prompts.Shown().size();
        window->mnConverterVigor_Click();
        EXPECT_EQ(prompts.Shown().size() - before, c.prompts.size());
        EXPECT_EQ(prompts.Shown().back().title, c.title.empty() ? DefaultTitle() : c.title);
        EXPECT_EQ(Column(c.id, "nvigor"), "True");
        EXPECT_TRUE(window->IsLoaded());
    }
    EXPECT_EQ(prompts.Shown()[1].title, "Converter Apólices");
    EXPECT_EQ(prompts.Shown()[0].title, "Converter Apólice");

    // Without the change right: refused before any question.
    const long locked =
        component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, tipo_id, nvigor) VALUES (1, 1, 1)");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                      std::to_string(locked));
    component.GrantContract(locked, "1000");
    Show(locked);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    window->mnConverterVigor_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(Column(locked, "nvigor"), "True");

    // The latest term of the renewed contract goes back in force; the older one stays out.
    Show(latest);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter esta apólice para o estado em vigor?");
    window->mnConverterVigor_Click();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(latest, "nvigor"), "False");
    EXPECT_EQ(Column(older, "nvigor"), "True");
    EXPECT_EQ(window->Apolice_ID, latest);
    EXPECT_FALSE(window->NotInForce());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, PutInForceWritesOnlyOnceTheWindowLetsGoAndReloads)
{
    Grant("#0064");
    const long id = Term(", apolice_no, tipo_id, nvigor", ", 'AU-2', 2, 1");
    Show(id);
    EXPECT_NE(window->Descrit2.Caption().find("(Não está em vigor)"), std::string::npos);
    EXPECT_TRUE(window->Menus()->mnConverterVigor.Enabled());
    window->HasSaved = true;

    // A Cancel at the closing question keeps the window as it was and writes nothing.
    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter esta apólice para o estado em vigor?");
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações a esta apólice.");
    window->mnConverterVigor_Click();
    EXPECT_EQ(Column(id, "nvigor"), "True");
    EXPECT_TRUE(window->IsLoaded());
    EXPECT_TRUE(window->Changed());
    EXPECT_NE(window->Descrit2.Caption().find("(Não está em vigor)"), std::string::npos);

    // No lets the window go: the term is written in force and the same window loads it again,
    // through its load step.
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter esta apólice para o estado em vigor?");
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    window->mnConverterVigor_Click();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(id, "nvigor"), "False");
    EXPECT_EQ(Column(id, "tipo_id"), "2") << "only the force state changes";
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Apolice_ID, id);
    EXPECT_EQ(window->Username, component.user);
    EXPECT_FALSE(window->Changed());
    EXPECT_EQ(window->Descrit2.Caption().find("(Não está em vigor)"), std::string::npos) << window->Descrit2.Caption();
    EXPECT_FALSE(window->Menus()->mnConverterVigor.Enabled());
    EXPECT_TRUE(window->HasSaved) << "kept through the reload";
    EXPECT_EQ(window->TabStrip1.Tabs().Count(), 4) << "the rights tab removed once more";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, TheDialogCommands)
{
    const long id = Term(", apolice_no", ", 'AU-4'");
    component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" +
                      std::to_string(id) + ", 201)");
    Show(id);
    const auto open = [](const std::string& name) { return Opened(name); };

    // Duplication disables the window until the dialog closes.
    window->mnApoliceDuplicar_Click();
    auto* duplicar = dynamic_cast<frmApoliceDuplicar*>(open("frmApoliceDuplicar"));
    ASSERT_TRUE(duplicar);
    EXPECT_EQ(duplicar->OwnerForm.lock(), window);
    EXPECT_FALSE(window->Enabled());
    ui::Unload(*duplicar);
    EXPECT_TRUE(window->Enabled());

    // The insurer dialog lists the other insurers.
    window->mnAlterarSeguradora_Click();
    auto* seguradora = dynamic_cast<frmAlterarSeguradora*>(open("frmAlterarSeguradora"));
    ASSERT_TRUE(seguradora);
    EXPECT_EQ(seguradora->Apolice_ID, id);
    EXPECT_EQ(seguradora->Contacto_ID, 1);
    ASSERT_EQ(seguradora->FXSeguradora_ID.ListCount(), 1);
    EXPECT_EQ(seguradora->FXSeguradora_ID.List(0), "Lusa Previdente");
    EXPECT_EQ(seguradora->FXSeguradora_ID.ListIndex(), -1);
    ui::Unload(*seguradora);

    // Commission agents need "#0039".
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para visualizar estes registos");
    window->mnComissionistas_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_FALSE(open("frmComissionistas"));

    // The insured-risk window gets the term, and after a save there the window knows it saved.
    window->FXRisco_Label2_Click();
    auto* risco = dynamic_cast<frmRisco*>(open("frmRisco"));
    ASSERT_TRUE(risco);
    EXPECT_EQ(risco->Apolice_ID, id);
    EXPECT_EQ(risco->Apolice_Main_ID, id);
    EXPECT_EQ(risco->Contacto_ID, 1);
    EXPECT_EQ(risco->Username, window->Username);
    EXPECT_EQ(window->MousePointer(), ui::vbDefault);
    risco->HasSaved = true;
    window->HasSaved = false;
    ui::Unload(*risco);
    EXPECT_TRUE(window->HasSaved);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, EveryCommandWhoseWindowThisStationLacksSaysSoAndLeavesTheWindowUsable)
{
    com::standins::RegisterStandIns();
    const long id = Term(", apolice_no", ", 'AU-5'");
    Show(id);
    window->FXCredor_id.SetTag("201");
    const std::string caption = window->Caption();
    const struct
    {
        const char* command;
        std::function<void()> run;
        const char* popup; // the menu the command is chosen from, when it is
        const char* message;
        bool contacts;     // said by the outside contacts component
    } cases[] = {
        {"Ajuda", [&] { tk::ClickButton(window->Toolbar2, "mnAjuda"); }, "", "A ajuda não está disponível neste posto.",
         false},
        {"Novo contacto do Credor", [&] { tk::ClickButton(window->Toolbar5, "btNovo"); }, "",
         "Não é possível criar contactos neste posto", true},
        {"Novo contacto da Pessoa Segura", [&] { tk::ClickButton(window->Toolbar6, "btNovo"); }, "",
         "Não é possível criar contactos neste posto", true},
        {"Ficha do Credor", [&] { tk::ClickButton(window->Toolbar5, "btAbrir"); }, "",
         "A ficha do contacto nº 201 não pode ser mostrada neste posto", true},
    };
    for (const auto& c : cases) {
        if (*c.popup) prompts.ChoosePopup("mnFicheiro", c.popup);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        c.run();
        tk::ProcessEvents(20);
        EXPECT_EQ(prompts.Pending(), 0u) << c.command;
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().title, c.contacts ? "Contactos" : caption) << c.command;
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation + ui::vbOKOnly) << c.command;
        EXPECT_EQ(ui::Screen.ActiveForm(), window.get()) << c.command << ": no empty window opened";
        EXPECT_TRUE(window->Enabled()) << c.command;
        EXPECT_EQ(window->MousePointer(), ui::vbDefault) << c.command;
    }
    EXPECT_EQ(window->FXCredor_id.Tag(), "201");
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, TheCommissionAgentsOpenForAHolderOfTheRight)
{
    Grant("#0039");
    const long id = Term();
    component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" +
                      std::to_string(id) + ", 201)");
    Show(id);
    window->mnComissionistas_Click();
    auto* agents = dynamic_cast<frmComissionistas*>(Opened("frmComissionistas"));
    ASSERT_TRUE(agents);
    EXPECT_EQ(agents->Apolice_Main_ID, id);
    ASSERT_EQ(agents->ListView1.ListItems().Count(), 1);
    EXPECT_EQ(agents->ListView1.ListItems()(1).Text(), "Ana Ferreira");
    EXPECT_EQ(agents->OwnerForm.lock(), window);
    // Closing sends Reactivate(9), which only enables the policy window.
    window->SetEnabled(false);
    ui::Unload(*agents);
    EXPECT_TRUE(window->Enabled());
}

TEST_F(Commands, EachWindowHasOneCancellationDialogReadAfresh)
{
    const long a = Term(", apolice_no, tipo_id, nvigor", ", 'AU-A', 1, 0");
    const long b = Term(", apolice_no, tipo_id, nvigor", ", 'AU-B', 3, 1");
    Show(a);
    window->mnAnular_Click();
    auto* dialog = dynamic_cast<frmApoliceAnular*>(Opened("frmApoliceAnular"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->FXApolice_No.Caption(), "AU-A");
    EXPECT_FALSE(dialog->Cancelled());

    // Still open while the window moves to another term: the next opening reads that term.
    Show(b);
    window->mnAnular_Click();
    EXPECT_EQ(dialog->Apolice_ID, b);
    EXPECT_EQ(dialog->FXApolice_No.Caption(), "AU-B");
    EXPECT_TRUE(dialog->Cancelled());
    EXPECT_EQ(dialog->Caption(), "Revalidar Apólice");

    // Another window has a dialog of its own.
    auto other = std::make_shared<frmApolice>();
    other->Apolice_ID = a;
    ASSERT_TRUE(other->Fill());
    other->Show();
    other->mnAnular_Click();
    auto* second = Opened("frmApoliceAnular");
    ASSERT_TRUE(second);
    EXPECT_NE(second, dialog) << "a dialog of its own";
    EXPECT_EQ(dialog->FXApolice_No.Caption(), "AU-B") << "the first window's dialog keeps its term";
    other->AbortExit = true;
    ui::Unload(*other);
}
