// The change of insurer over a policy window, driven as a user does: the insurers offered, the
// checks in their order with the branch of the new insurer, the change in place and by copy, and
// faults at each statement of the copy.
#include "policies/lifecycle/frmAlterarSeguradora.h"
#include "policies/lifecycle/tests/TermChangeFixture.h"

#include "platform/ui/ProgressWindow.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/ReceiptCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace policies;
using namespace termchange;

namespace {

const std::string Caption = "Alteração da Companhia de Seguros da Apólice";
const std::string NoChoice = "Para alterar a seguradora desta apólice deve primeiro indicar a nova companhia de seguros.";
const std::string NotNew = "Não é possivel executar o comando.\n\rA opção 'Não anular a apolice actual' só é possivel "
                           "selecionar se a apólice for do tipo Nova.";
const std::string HasReceipts = "Não é possivel executar o comando.\n\rA opção 'Não anular a apolice actual' só é possivel "
                                "se a apólice não tiver recibos registados.";

class Seguradora : public TermChange
{
protected:
    frmAlterarSeguradora& Open(long id)
    {
        Show(id);
        window->mnAlterarSeguradora_Click();
        frmAlterarSeguradora* d = Dialog<frmAlterarSeguradora>();
        EXPECT_TRUE(d) << "the insurer dialog is in front";
        return *d;
    }
    // The user opens the list and chooses the insurer by its name.
    static void Choose(frmAlterarSeguradora& d, const std::string& name)
    {
        for (int i = 0; i < d.FXSeguradora_ID.ListCount(); ++i)
            if (d.FXSeguradora_ID.List(i) == name) d.FXSeguradora_ID.SetListIndex(i);
        ASSERT_EQ(d.FXSeguradora_ID.Text(), name);
    }
    std::vector<std::string> Offered(frmAlterarSeguradora& d)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < d.FXSeguradora_ID.ListCount(); ++i)
            rows.push_back(d.FXSeguradora_ID.List(i) + " " + std::to_string(d.FXSeguradora_ID.ItemData(i)));
        return rows;
    }
};

// Every insurer but the term's own, by name, those without a name left out, nothing chosen; with no
// insurer shown in the policy window none is offered and a confirmation asks for one.
TEST_F(Seguradora, TheInsurersOfferedAreTheOthersByName)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (104, NULL)");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (105, 'Boreal Seguros')");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (104)");
    component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (105)");
    frmAlterarSeguradora& d = Open(r.term);
    EXPECT_EQ(d.Caption(), Caption);
    EXPECT_EQ(d.Apolice_ID, r.term);
    EXPECT_EQ(d.Contacto_ID, 1);
    EXPECT_EQ(d.Label1.Caption(), "Nova Companhia de Seguros:");
    EXPECT_EQ(d.Command1.Caption(), "&Alterar Seguradora");
    EXPECT_EQ(d.FXSeguradora_ID.Style(), ui::vbComboDropdownList);
    EXPECT_EQ(Offered(d),
              (std::vector<std::string>{"Boreal Seguros 105", "Lusa Previdente 102", "Tágide Seguros 103"}));
    EXPECT_EQ(d.FXSeguradora_ID.ListIndex(), -1);
    Choose(d, "Lusa Previdente");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmAlterarSeguradora.png"));
    tk::Click(*d.FindControl("Cancelar"));

    window->FXSeguradora_ID.SetListIndex(-1);
    window->SetChanged(false);
    window->mnAlterarSeguradora_Click();
    frmAlterarSeguradora* none = Dialog<frmAlterarSeguradora>();
    ASSERT_TRUE(none);
    EXPECT_TRUE(Offered(*none).empty());
    prompts.AnswerMsgBox(ui::vbOK, NoChoice);
    tk::Click(none->Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, "Alteração da Seguradora");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation + ui::vbSystemModal);
    EXPECT_TRUE(none->IsLoaded());
    EXPECT_TRUE(capture.Reports().empty());
}

// Each refusal shows its message and leaves the database and the dialog as they were; the terms
// that pass every check are refused only by the change in place, after the save.
TEST_F(Seguradora, TheChecksInTheirOrder)
{
    const std::string motor = std::to_string(motor101);
    const std::string twice = "\n\r\n\r";
    const std::string head = "Não é possível alterar a Seguradora do contrato porque:" + twice;
    const std::string pending = head + "Existem recibos pendentes de liquidação e que a gestão é feita no mediador." +
                                twice +
                                "Deverá anular todas as cobranças efectuadas e todos os recibos lançandos antes de "
                                "proceder à alteração de tomador.";
    const std::string inCollection = head + "Existem recibos liquidados e à cobrança." + twice +
                                     "Deverá anular a prestação de contas associada e anular os respectivos recibos.";
    const std::string rights = "Não tem permissões para alterar este registo, contacte o administrador do sistema "
                               "para que este lhe estabeleça as permissões necessárias.";
    const std::string toLusa = "Não é possível alterar o contrato para a companhia de seguros 'Lusa Previdente' porque ";
    const struct
    {
        const char* name;
        const char* insurer; // chosen in the list; none when empty
        std::string columns, values;
        bool grant;
        std::function<void(long)> receipts;
        std::string text, title;
        int buttons;
        bool saved; // the policy window's pending edit was saved before the refusal
    } cases[] = {
        {"nothing chosen", "", ", tipo_id", ", 6", false, {}, NoChoice, "Alteração da Seguradora",
         ui::vbInformation + ui::vbSystemModal, false},
        {"multi-branch", "Lusa Previdente", ", tipo_id", ", 6", false, {},
         "Não pode utilizar esta ferramenta em Rarireze Multi-Ramo." + twice +
             "Obs: anule manualmente esta apolice e crie uma nova com a seguradora pretendida. Obrigado.",
         "", ui::vbInformation, false},
        {"suspended", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 6", false, {},
         toLusa + "a apólice está suspensa.", Caption, ui::vbInformation, false},
        {"cancelled", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 3", false, {},
         toLusa + "a apólice está anulada.", Caption, ui::vbInformation, false},
        {"no right", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 1", false,
         [&](long t) { Receipt(t, ", tipo_id", ", 1"); }, rights, "Sistema de Segurança",
         ui::vbCritical + ui::vbSystemModal, false},
        {"a returned premium at the brokerage", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, pcontas, p_directo", ", 6, 0, 0"); }, pending, Caption,
         ui::vbInformation, false},
        {"settled, in collection", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, pcontas", ", 1, 4"); }, inCollection, Caption, ui::vbInformation, false},
        {"no branch of the kind", "Tágide Seguros", ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, p_directo", ", 1, 1"); },
         "Não é possível alterar o contrato para a companhia de seguros 'Tágide Seguros' porque esta não trabalha com o "
         "ramo registado nesta apólice.",
         Caption, ui::vbInformation, false},
        {"collected by the insurer", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, p_directo", ", 1, 1"); }, HasReceipts, "", ui::vbInformation, true},
        {"settled and collected", "Lusa Previdente", ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) {
             const long id = Receipt(t, ", tipo_id, pcontas", ", 1, 4");
             component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, pago) VALUES (" +
                               std::to_string(id) + ", 100)");
         },
         HasReceipts, "", ui::vbInformation, true},
    };
    for (const auto& c : cases) {
        const long id = Term(c.columns + ", apolice_no", c.values + ", 'AU-8'", 0, c.grant);
        if (c.receipts) c.receipts(id);
        frmAlterarSeguradora& d = Open(id);
        if (*c.insurer) Choose(d, c.insurer);
        d.FXNaoAnular.SetValue(1);
        window->FXapolice_no.SetText("AU-8/B");
        const auto before = State();
        prompts.AnswerMsgBox(ui::vbOK, c.text);
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        ASSERT_FALSE(prompts.Shown().empty()) << c.name;
        EXPECT_EQ(prompts.Shown().back().text, c.text) << c.name;
        // The message box's own title when none is given.
        EXPECT_EQ(prompts.Shown().back().title, c.title.empty() ? ui::App.Title() : c.title) << c.name;
        EXPECT_EQ(prompts.Shown().back().buttons, c.buttons) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(Column(id, "apolice_no"), c.saved ? "AU-8/B" : "AU-8") << c.name;
        EXPECT_TRUE(d.IsLoaded()) << c.name;
        EXPECT_EQ(d.FXSeguradora_ID.Text(), c.insurer) << c.name;
        EXPECT_EQ(d.MousePointer(), ui::vbDefault) << c.name;
        window->SetChanged(false);
        tk::Click(*d.FindControl("Cancelar"));
    }
    EXPECT_TRUE(progress.Calls().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Seguradora, CopiesTheTermToTheNewInsurersBranchAndCancelsTheOldOne)
{
    // Another term of the contract with the old insurer, and one with the new insurer.
    const long sibling = Term(", ramo_id, tipo_id", ", " + std::to_string(motor101) + ", 2", r.term);
    const long other = Term(", ramo_id, tipo_id", ", " + std::to_string(motor101) + ", 2", r.term);
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = 102 WHERE apolice_id = " + std::to_string(other));
    const auto carried = Dependents(r.term);
    frmAlterarSeguradora& d = Open(r.term);
    auto keep = std::static_pointer_cast<frmAlterarSeguradora>(d.shared_from_this());
    Choose(d, "Lusa Previdente");
    tk::Click(d.Command1);
    tk::ProcessEvents(20);

    const long copy = NewestTerm();
    ASSERT_GT(copy, other);
    // The new term: the new insurer, its branch of the same kind, no product; the rest as stored.
    EXPECT_EQ(Column(copy, "seguradora_id"), "102");
    EXPECT_EQ(Column(copy, "ramo_id"), std::to_string(motor102));
    EXPECT_TRUE(IsNull(copy, "produto_id"));
    for (const char* column : {"apolice_main_id", "contacto_id", "apolice_no", "data_inicio", "data_termo", "premio_total"})
        EXPECT_EQ(Column(copy, column), Column(r.term, column)) << column;
    EXPECT_EQ(Column(copy, "tipo_id"), "1");
    EXPECT_EQ(Column(copy, "nvigor"), "False");
    for (const char* stamp : {"anulacao_data", "anulacao_motivo", "anulacao_no", "anulacao_by", "anulacao_date"})
        EXPECT_TRUE(IsNull(copy, stamp)) << stamp;
    EXPECT_EQ(Dependents(copy), carried);
    // The old term cancelled; the old insurer's terms of the contract stamped, the new insurer's not.
    EXPECT_EQ(Column(r.term, "seguradora_id"), "101");
    EXPECT_EQ(Column(r.term, "tipo_id"), "3");
    EXPECT_EQ(Column(r.term, "nvigor"), "True");
    for (const long t : {r.term, sibling})
        EXPECT_EQ(Column(t, "anulacao_motivo"), "Alteração de Companhia de Seguros") << t;
    EXPECT_TRUE(IsNull(other, "anulacao_motivo"));
    EXPECT_EQ(Column(sibling, "tipo_id"), "2");
    // The progress window.
    ASSERT_EQ(calls.CallsTo("Iniciar").size(), 1u);
    EXPECT_EQ(calls.CallsTo("Iniciar")[0].args,
              (std::vector<std::string>{"8", "Alteração da Companhia de Seguros. Aguarde alguns momentos . . .",
                                        "Alteração da Companhia de Seguros"}));
    EXPECT_EQ(calls.CallsTo("setvalor").size(), 7u);
    EXPECT_EQ(calls.CallsTo("terminar").size(), 1u);
    EXPECT_FALSE(ui::CurrentProgressWindow());
    // The policy window on the new term, with the new insurer.
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_EQ(window->Apolice_ID, copy);
    EXPECT_EQ(window->Contacto_ID, 1);
    EXPECT_EQ(window->FXSeguradora_ID.Text(), "Lusa Previdente");
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(window->Enabled());
    EXPECT_FALSE(modCode::InTransaction());
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Seguradora, InPlaceOnlyForANewTermWithoutReceipts)
{
    const std::string motor = std::to_string(motor101);
    const struct
    {
        const char* name;
        const char* tipo;
        bool receipt;
        std::string refusal;
    } cases[] = {
        {"continued", "2", false, NotNew},
        {"new, with a receipt", "1", true, HasReceipts},
        {"new", "1", false, ""},
    };
    for (const auto& c : cases) {
        const long id =
            Term(", ramo_id, produto_id, tipo_id, apolice_no", ", " + motor + ", " + std::to_string(produto) + ", " + c.tipo + ", 'AU-7'");
        if (c.receipt)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, p_directo) VALUES (" +
                              std::to_string(id) + ", 1, 1)");
        frmAlterarSeguradora& d = Open(id);
        auto keep = std::static_pointer_cast<frmAlterarSeguradora>(d.shared_from_this());
        Choose(d, "Lusa Previdente");
        d.FXNaoAnular.SetValue(1);
        window->FXapolice_no.SetText("AU-7/B");
        const long terms = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
        if (!c.refusal.empty()) prompts.AnswerMsgBox(ui::vbOK, c.refusal);
        tk::Click(d.Command1);
        tk::ProcessEvents(20);
        const bool changed = c.refusal.empty();
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(Column(id, "apolice_no"), "AU-7/B") << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms) << c.name;
        EXPECT_EQ(Column(id, "tipo_id"), c.tipo) << c.name;
        EXPECT_EQ(Column(id, "seguradora_id"), changed ? "102" : "101") << c.name;
        EXPECT_EQ(Column(id, "ramo_id"), std::to_string(changed ? motor102 : motor101)) << c.name;
        EXPECT_EQ(IsNull(id, "produto_id"), changed) << c.name;
        EXPECT_EQ(keep->IsLoaded(), !changed) << c.name;
        EXPECT_EQ(window->Apolice_ID, id) << c.name;
        EXPECT_EQ(window->Apolice_Main_ID, id) << c.name;
        EXPECT_EQ(window->Contacto_ID, 1) << c.name;
        EXPECT_EQ(window->FXSeguradora_ID.Text(), changed ? "Lusa Previdente" : "Atlântida Seguros") << c.name;
        if (keep->IsLoaded()) tk::Click(*keep->FindControl("Cancelar"));
    }
    EXPECT_TRUE(progress.Calls().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Seguradora, AFaultAtAnyStatementOfTheCopyLeavesNothingOfIt)
{
    frmAlterarSeguradora& d = Open(r.term);
    Choose(d, "Lusa Previdente");
    window->FXapolice_no.SetText("AU-1/B");
    const auto before = State();
    for (const char* fragment :
         {"INSERT INTO [tbClientes_Rarireze]", "UPDATE tbClientes_Rarireze SET seguradora_id",
          "INSERT INTO tbClientes_Rarireze_Bem_Links", "INSERT INTO tbClientes_Rarireze_Coberturas",
          "INSERT INTO tbClientes_Rarireze_Obs", "SET nvigor = 1, tipo_id = 3", "anulacao_date = GETDATE()",
          "SET anulacao_data = null, anulacao_motivo = null, anulacao_no = null, anulacao_by = null"}) {
        refused = fragment;
        tk::Click(d.Command1);
        refused.clear();
        EXPECT_EQ(State(), before) << fragment;
        EXPECT_TRUE(d.IsLoaded()) << fragment;
        EXPECT_EQ(window->Apolice_ID, r.term) << fragment;
        EXPECT_FALSE(modCode::InTransaction()) << fragment;
        ASSERT_FALSE(progress.Calls().empty()) << fragment;
        EXPECT_EQ(progress.Calls().back().kind, "Close") << fragment;
    }
    EXPECT_EQ(Column(r.term, "apolice_no"), "AU-1/B");
    EXPECT_EQ(capture.Reports().size(), 8u);
}

// The receipts stay on the old term, which keeps its insurer: one returned after the change is
// reversed where it was posted, whatever the policy window's header shows by then.
TEST_F(Seguradora, AReceiptOfTheOldTermReturnedAfterTheChangeIsReversedAtTheOldInsurer)
{
    component.Execute("UPDATE tbSeguradoras SET seguradora_id = contacto_id");
    component.Execute("INSERT INTO tbClientes (contacto_id, cliente_id) VALUES (1, 1)");
    for (const char* right : {"#0007", "#0031"})
        Grant(right);
    frmAlterarSeguradora& d = Open(r.term);
    Choose(d, "Lusa Previdente");
    tk::Click(d.Command1);
    const long copy = NewestTerm();
    ASSERT_EQ(window->Apolice_ID, copy);

    const long recibo = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, "
                                         "premio_total, p_directo) VALUES (" + std::to_string(r.term) +
                                         ", 'R-5', 1, 100, 0)");
    const core::Currency cem = core::CCur(Variant(100L));
    ASSERT_TRUE(modCode::PostMovement(modCode::Movement{1, recibo, "Recibo nº R-5", {{1, cem, {}}, {101, {}, cem}}}));
    modRecibos::CommandContext c;
    c.Apolice_ID = r.term;
    c.Apolice_Main_ID = r.term;
    c.Contacto_ID = 1;
    c.Seguradora_ID = 102;
    c.Apolice_No = "AU-1";
    c.Caption = window->Caption();
    c.HasRows = true;
    c.RowKey = "#" + std::to_string(recibo);
    c.RowNumber = "R-5";
    c.RowTag = 1;
    Data.namedRights.clear();
    prompts.AnswerMsgBox(ui::vbYes, "Deseja devolver o recibo de");
    ASSERT_TRUE(modRecibos::Devolver(modRecibos::ReceiptKind::Premio, c).Done);
    EXPECT_EQ(prompts.Pending(), 0u);
    const auto net = [&](long contacto) {
        return core::CStr(component.Scalar("SELECT SUM(debito - credito) FROM tbContactos_ContasCorrentes WHERE "
                                           "related_id = " + std::to_string(recibo) + " AND contacto_id = " +
                                           std::to_string(contacto)));
    };
    EXPECT_EQ(net(1), "0");
    EXPECT_EQ(net(101), "0");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE contacto_id = 102"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE related_id = " + std::to_string(recibo)), 4);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
