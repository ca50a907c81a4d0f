// The change of holder over a policy window, driven as a user does: the pick through the contact
// search, the checks in their order, the change in place and by copy, faults at each statement of
// the copy, and Cancel.
#include "policies/lifecycle/frmAlterarTomador.h"
#include "policies/lifecycle/tests/TermChangeFixture.h"

#include "platform/ui/ProgressWindow.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>

using namespace policies;
using namespace termchange;

namespace {

const std::string Caption = "Alteração do Tomador da Apólice";
const std::string NoPick = "Para alterar o tomador desta apólice deve primeiro indicar o novo tomador. Clique em procurar.";
const std::string NotNew = "Não é possivel executar o comando.\n\rA opção 'Não anular a apolice actual' só é possivel se a "
                           "apólice 'Nova'.";
const std::string HasReceipts = "Não é possivel executar o comando.\n\rA opção 'Não anular a apolice actual' só é possivel "
                                "se a apólice não tiver recibos registados.";

class Tomador : public TermChange
{
protected:
    frmAlterarTomador& Open(long id)
    {
        Show(id);
        window->mnAlterarTomador_Click();
        frmAlterarTomador* d = Dialog<frmAlterarTomador>();
        EXPECT_TRUE(d) << "the holder dialog is in front";
        return *d;
    }
    void Pick(frmAlterarTomador& d, const Variant& answer)
    {
        search.picked = answer;
        tk::ClickButton(d.Toolbar2, "btProcurar");
    }
};

TEST_F(Tomador, TheDialogOpensWithNoHolderPicked)
{
    frmAlterarTomador& d = Open(r.term);
    EXPECT_EQ(d.Caption(), Caption);
    EXPECT_EQ(d.Apolice_ID, r.term);
    EXPECT_EQ(d.OwnerForm.lock(), window);
    EXPECT_EQ(d.Label4.Caption(), "Novo Tomador:");
    EXPECT_EQ(d.FXNovoTomador.Caption(), "(novo tomador ainda não definido)");
    EXPECT_EQ(d.FXNovoTomador.Tag(), "");
    EXPECT_EQ(d.FXNaoAnular.Value(), 0);
    EXPECT_EQ(d.FXNaoAnular.Caption(), "Não anular a apolice actual (não recomendado)");
    EXPECT_EQ(d.Command1.Caption(), "&Alterar Tomador");
    EXPECT_EQ(d.Toolbar2.Buttons()(1).Caption(), "Procurar");
    EXPECT_TRUE(window->Enabled()) << "the policy window stays usable";
    Pick(d, Variant("6"));
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmAlterarTomador.png"));
}

TEST_F(Tomador, ThePickComesFromTheContactSearchInSelectionMode)
{
    component.Execute("SET IDENTITY_INSERT tbContactos ON");
    component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (8, NULL)");
    component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    frmAlterarTomador& d = Open(r.term);
    const struct
    {
        Variant answer;
        const char* tag;
        const char* shown;
    } cases[] = {
        {Variant("6"), "6", "Ana Sofia Oliveira"},
        {Variant(""), "6", "Ana Sofia Oliveira"},     // closed without a pick, or not connected
        {Variant(), "6", "Ana Sofia Oliveira"},
        {Variant("8"), "8", "(nome não definido)"},   // a contact without a name
        {Variant("999"), "999", "(nome não definido)"}, // no such contact: the id is used, the name stays
        {Variant("abc"), "999", "(nome não definido)"}, // not a number: the pick stays
        {Variant(7L), "7", "Caixa Agrícola"},
    };
    for (const auto& c : cases) {
        Pick(d, c.answer);
        EXPECT_EQ(d.FXNovoTomador.Tag(), c.tag) << c.answer.ToDebugString();
        EXPECT_EQ(d.FXNovoTomador.Caption(), c.shown) << c.answer.ToDebugString();
    }
    EXPECT_EQ(capture.Reports().size(), 1u) << "the answer that is not a number";
    // Connected each time with the component's own values, both passwords as held; never shut down.
    ASSERT_EQ(search.connectArgs.size(), 8u);
    EXPECT_EQ(search.connectArgs,
              (std::vector<std::string>{Data.strCurrentUser, Data.strCurrentPassword, Data.strSQLUser,
                                        Data.strSQLPassword, Data.strSQLInitialCatalog, Data.strSQLDataSource,
                                        Data.strSQLDataSourceSecondary, "0"}));
    EXPECT_EQ(std::count(search.calls.begin(), search.calls.end(), "OpenSearch LUMENO_CLT False"), 7);
    EXPECT_EQ(std::count(search.calls.begin(), search.calls.end(), "ShutDown"), 0);
}

// Each refusal shows its message and leaves the database and the dialog as they were; the terms
// that pass every check are refused only by the change in place, after the save.
TEST_F(Tomador, TheChecksInTheirOrder)
{
    const std::string motor = std::to_string(motor101);
    const std::string twice = "\n\r\n\r";
    const std::string pending = "Não é possível alterar o tomador do contrato porque:" + twice +
                                "Existem recibos pendentes de liquidação e que a gestão é feita no mediador." + twice +
                                "Deverá anular todas as cobranças efectuadas e todos os recibos lançandos antes de "
                                "proceder à alteração de tomador.";
    const std::string inCollection = "Não é possível alterar o tomador do contrato porque:" + twice +
                                     "Existem recibos liquidados e à cobrança." + twice +
                                     "Deverá anular a prestação de contas associada e anular os respectivos recibos.";
    const std::string rights = "Não tem permissões para alterar este registo, contacte o administrador do sistema "
                               "para que este lhe estabeleça as permissões necessárias.";
    const struct
    {
        const char* name;
        bool pick;
        std::string columns, values;
        bool grant;
        std::function<void(long)> receipts;
        std::string text, title;
        int buttons;
    } cases[] = {
        {"no pick", false, ", tipo_id", ", 6", false, {}, NoPick, "Alteração de Tomador",
         ui::vbInformation + ui::vbSystemModal},
        {"multi-branch", true, ", tipo_id", ", 6", false, {},
         "Não pode utilizar esta ferramenta em Rarireze Multi-Ramo." + twice +
             "Obs: anule manualmente esta Apolice e crie uma nova com o novo tomador. Obrigado.",
         "", ui::vbInformation},
        {"suspended", true, ", ramo_id, tipo_id", ", " + motor + ", 6", false, {},
         "Não é possível alterar o tomador do contrato porque a apólice está suspensa.", Caption, ui::vbInformation},
        {"cancelled", true, ", ramo_id, tipo_id", ", " + motor + ", 3", false, {},
         "Não é possível alterar o tomador do contrato porque a apólice está anulada.", Caption, ui::vbInformation},
        {"no right", true, ", ramo_id, tipo_id", ", " + motor + ", 1", false,
         [&](long t) { Receipt(t, ", tipo_id", ", 1"); }, rights, "Sistema de Segurança",
         ui::vbCritical + ui::vbSystemModal},
        {"a premium at the brokerage", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, pcontas, p_directo", ", 1, 0, 0"); }, pending, Caption, ui::vbInformation},
        {"a refund at the brokerage", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id", ", 3"); }, pending, Caption, ui::vbInformation},
        {"settled, in collection", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, pcontas, p_directo", ", 1, 4, 0"); }, inCollection, Caption,
         ui::vbInformation},
        {"returned kinds", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) {
             for (const char* kind : {"6", "7", "8", "10"})
                 Receipt(t, ", tipo_id", std::string(", ") + kind);
         },
         HasReceipts, "", ui::vbInformation},
        {"collected by the insurer", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) { Receipt(t, ", tipo_id, p_directo", ", 1, 1"); }, HasReceipts, "", ui::vbInformation},
        {"settled and collected", true, ", ramo_id, tipo_id", ", " + motor + ", 1", true,
         [&](long t) {
             const long id = Receipt(t, ", tipo_id, pcontas", ", 1, 4");
             component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, pago) VALUES (" +
                               std::to_string(id) + ", 100)");
         },
         HasReceipts, "", ui::vbInformation},
    };
    for (const auto& c : cases) {
        const long id = Term(c.columns, c.values, 0, c.grant);
        if (c.receipts) c.receipts(id);
        frmAlterarTomador& d = Open(id);
        if (c.pick) Pick(d, Variant("6"));
        d.FXNaoAnular.SetValue(1);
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
        EXPECT_TRUE(d.IsLoaded()) << c.name;
        EXPECT_EQ(d.FXNovoTomador.Tag(), c.pick ? "6" : "") << c.name;
        EXPECT_EQ(d.FXNaoAnular.Value(), 1) << c.name;
        EXPECT_EQ(d.MousePointer(), ui::vbDefault) << c.name;
        tk::Click(*d.FindControl("Cancelar"));
    }
    EXPECT_TRUE(progress.Calls().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Tomador, CopiesTheTermToTheNewHolderAndCancelsTheOldOne)
{
    // A stamp the old term kept from an earlier cancellation is not the new term's either.
    component.Execute("UPDATE tbClientes_Rarireze SET anulacao_no = 'A-7', anulacao_by = 'ana' WHERE apolice_id = " +
                      std::to_string(r.term));
    const auto carried = Dependents(r.term);
    frmAlterarTomador& d = Open(r.term);
    auto keep = std::static_pointer_cast<frmAlterarTomador>(d.shared_from_this());
    Pick(d, Variant("6"));
    tk::Click(d.Command1);
    tk::ProcessEvents(20);

    const long copy = NewestTerm();
    ASSERT_NE(copy, r.term);
    // The new term: the new holder, everything else as stored, in force and not stamped.
    EXPECT_EQ(Column(copy, "contacto_id"), "6");
    for (const char* column : {"apolice_main_id", "seguradora_id", "ramo_id", "produto_id", "apolice_no",
                               "data_inicio", "data_termo", "premio_total"})
        EXPECT_EQ(Column(copy, column), Column(r.term, column)) << column;
    EXPECT_EQ(Column(copy, "tipo_id"), "1");
    EXPECT_EQ(Column(copy, "nvigor"), "False");
    for (const char* stamp : {"anulacao_data", "anulacao_motivo", "anulacao_no", "anulacao_by", "anulacao_date"})
        EXPECT_TRUE(IsNull(copy, stamp)) << stamp;
    EXPECT_EQ(Dependents(copy), carried) << "links with their exclusion and shared objects, coverages, notes";
    EXPECT_EQ(Dependents(r.term), carried);
    // The old term: cancelled with the reason, its receipts left with it.
    EXPECT_EQ(Column(r.term, "contacto_id"), "1");
    EXPECT_EQ(Column(r.term, "tipo_id"), "3");
    EXPECT_EQ(Column(r.term, "nvigor"), "True");
    EXPECT_EQ(Column(r.term, "anulacao_motivo"), "Alteração de Tomador de Seguro");
    EXPECT_EQ(Column(r.term, "anulacao_by"), Data.strCurrentUser);
    EXPECT_NE(Column(r.term, "anulacao_data"), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + std::to_string(r.term)), 2);
    // The progress window: started with eight steps, seven of them made, closed.
    ASSERT_EQ(calls.CallsTo("Iniciar").size(), 1u);
    EXPECT_EQ(calls.CallsTo("Iniciar")[0].args,
              (std::vector<std::string>{"8", "Alteração do Tomador da Apólice. Aguarde alguns momentos . . .",
                                        "Alteração do Tomador da Apólice"}));
    EXPECT_EQ(calls.CallsTo("setvalor").size(), 7u);
    EXPECT_EQ(calls.CallsTo("terminar").size(), 1u);
    EXPECT_FALSE(ui::CurrentProgressWindow());
    // The policy window on the new term with the new holder; the dialog gone.
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_EQ(window->Apolice_ID, copy);
    EXPECT_EQ(window->Contacto_ID, 6);
    EXPECT_FALSE(window->IsNew);
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(window->Enabled());
    EXPECT_FALSE(modCode::InTransaction());
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Tomador, ATermWithoutDependentsIsCopiedAloneInSevenSteps)
{
    const long id = Term(", ramo_id, tipo_id", ", " + std::to_string(motor101) + ", 2");
    frmAlterarTomador& d = Open(id);
    Pick(d, Variant("6"));
    tk::Click(d.Command1);
    const long copy = NewestTerm();
    ASSERT_NE(copy, id);
    EXPECT_TRUE(Dependents(copy).empty());
    EXPECT_EQ(Column(copy, "contacto_id"), "6");
    EXPECT_EQ(Column(id, "tipo_id"), "3");
    EXPECT_EQ(calls.CallsTo("setvalor").size(), 7u);
    EXPECT_EQ(window->Apolice_ID, copy);
}

// In place: refused after the save for a term that is not new or has any receipt; otherwise one
// update of the same term, which the window shows again.
TEST_F(Tomador, InPlaceOnlyForANewTermWithoutReceipts)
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
        const long id = Term(", ramo_id, tipo_id, apolice_no", ", " + motor + ", " + c.tipo + ", 'AU-7'");
        if (c.receipt)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, p_directo) VALUES (" +
                              std::to_string(id) + ", 1, 1)");
        frmAlterarTomador& d = Open(id);
        auto keep = std::static_pointer_cast<frmAlterarTomador>(d.shared_from_this());
        Pick(d, Variant("6"));
        d.FXNaoAnular.SetValue(1);
        // An edit pending in the policy window is saved first, whatever follows.
        window->FXapolice_no.SetText("AU-7/B");
        const long terms = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
        if (!c.refusal.empty()) prompts.AnswerMsgBox(ui::vbOK, c.refusal);
        tk::Click(d.Command1);
        tk::ProcessEvents(20);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(Column(id, "apolice_no"), "AU-7/B") << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms) << c.name;
        EXPECT_EQ(Column(id, "tipo_id"), c.tipo) << c.name;
        EXPECT_EQ(Column(id, "contacto_id"), c.refusal.empty() ? "6" : "1") << c.name;
        EXPECT_EQ(keep->IsLoaded(), !c.refusal.empty()) << c.name;
        EXPECT_EQ(window->Apolice_ID, id) << c.name;
        EXPECT_EQ(window->Contacto_ID, c.refusal.empty() ? 6 : 1) << c.name;
        if (keep->IsLoaded()) tk::Click(*keep->FindControl("Cancelar"));
    }
    EXPECT_TRUE(progress.Calls().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

// The change in place reads the state and the receipts and changes the term in one unit under the
// contract's lock, with what it read carried in its statement: a receipt another user stores without
// that lock just before the change, or a deletion of the term, leaves the term as it was, and the
// user is told.
TEST_F(Tomador, InPlaceAgainstAReceiptOrADeletionMeanwhileChangesNothing)
{
    const std::string motor = std::to_string(motor101);
    const std::string changed = std::string(ChangedMeanwhileText);
    const struct
    {
        const char* name;
        bool drop;
    } cases[] = {{"a receipt stored meanwhile", false}, {"the term deleted meanwhile", true}};
    for (const auto& c : cases) {
        const long id = Term(", ramo_id, tipo_id, apolice_no", ", " + motor + ", 1, 'AU-8'");
        const std::string term = std::to_string(id);
        frmAlterarTomador& d = Open(id);
        auto keep = std::static_pointer_cast<frmAlterarTomador>(d.shared_from_this());
        Pick(d, Variant("6"));
        d.FXNaoAnular.SetValue(1);
        meanwhileAt = "UPDATE tbClientes_Rarireze SET contacto_id";
        meanwhileSql = c.drop ? "DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + term
                              : "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, p_directo) VALUES (" +
                                    term + ", 1, 1)";
        prompts.AnswerMsgBox(ui::vbOK, changed);
        tk::Click(d.Command1);
        tk::ProcessEvents(20);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE contacto_id = 6 AND apolice_id = " + term), 0)
            << c.name;
        EXPECT_TRUE(keep->IsLoaded()) << c.name;
        if (keep->IsLoaded()) tk::Click(*keep->FindControl("Cancelar"));
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// The copy makes its checks again under the contract's lock: a term another user suspended, or a
// receipt that blocks the change stored meanwhile, leaves no copy and the term as it was, and the
// user is told.
TEST_F(Tomador, ACopyOverATermSuspendedOrABlockingReceiptStoredMeanwhileWritesNothing)
{
    const std::string motor = std::to_string(motor101);
    const struct
    {
        const char* name;
        const char* meanwhile; // the other user's statement on the term
    } cases[] = {
        {"suspended meanwhile", "UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = "},
        {"a receipt stored meanwhile",
         "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, p_directo) SELECT apolice_id, 1, 0 FROM "
         "tbClientes_Rarireze WHERE apolice_id = "},
    };
    for (const auto& c : cases) {
        const long id = Term(", ramo_id, tipo_id, apolice_no", ", " + motor + ", 2, 'AU-9'");
        const std::string term = std::to_string(id);
        frmAlterarTomador& d = Open(id);
        auto keep = std::static_pointer_cast<frmAlterarTomador>(d.shared_from_this());
        Pick(d, Variant("6"));
        const long terms = Count("SELECT COUNT(*) FROM tbClientes_Rarireze");
        meanwhileAt = "SELECT tipo_id, ramo_id FROM tbClientes_Rarireze WHERE apolice_id";
        meanwhileSql = std::string(c.meanwhile) + term;
        prompts.AnswerMsgBox(ui::vbOK, std::string(ChangedMeanwhileText));
        tk::Click(d.Command1);
        tk::ProcessEvents(20);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze"), terms) << c.name;
        // Nothing of the copy or the cancellation (the other statement, sent on this connection, went
        // with the rollback).
        EXPECT_EQ(Column(id, "tipo_id"), "2") << c.name;
        EXPECT_EQ(Column(id, "contacto_id"), "1") << c.name;
        EXPECT_TRUE(keep->IsLoaded()) << c.name;
        EXPECT_EQ(window->Apolice_ID, id) << c.name;
        if (keep->IsLoaded()) tk::Click(*keep->FindControl("Cancelar"));
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// A fault at any statement of the copy leaves no new term and the old one as it was; the policy
// window's own save stands, the dialog stays open and the window stays on the old term.
TEST_F(Tomador, AFaultAtAnyStatementOfTheCopyLeavesNothingOfIt)
{
    frmAlterarTomador& d = Open(r.term);
    Pick(d, Variant("6"));
    window->FXapolice_no.SetText("AU-1/B");
    const auto before = State();
    for (const char* fragment :
         {"INSERT INTO [tbClientes_Rarireze]", "UPDATE tbClientes_Rarireze SET contacto_id",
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
        EXPECT_EQ(d.MousePointer(), ui::vbDefault) << fragment;
    }
    EXPECT_EQ(Column(r.term, "apolice_no"), "AU-1/B");
    EXPECT_EQ(capture.Reports().size(), 8u);
}

TEST_F(Tomador, CancelWritesNothingAndSavesNothing)
{
    frmAlterarTomador& d = Open(r.term);
    auto keep = std::static_pointer_cast<frmAlterarTomador>(d.shared_from_this());
    Pick(d, Variant("6"));
    window->FXapolice_no.SetText("AU-1/B");
    const auto before = State();
    tk::Click(*d.FindControl("Cancelar"));
    tk::ProcessEvents(20);
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Column(r.term, "apolice_no"), "AU-1");
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(window->Enabled());
    EXPECT_TRUE(prompts.Shown().empty());
}

} // namespace
