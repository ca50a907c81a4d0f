// The commands on a stored receipt, on values: the rows and legs each writes by kind, the refusals
// that stop it before anything is written, and the one transaction that leaves the receipt, its
// dependents and the ledger as they were when any write fails.
#include "ReceiptFixture.h"

#include "db/testing/InterleavedWriter.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/Strings.h"
#include "platform/db/Transaction.h"
#include "policies/host/modCode.h"
#include "policies/host/WriteLocks.h"
#include "policies/receipts/logic/ReceiptCommands.h"

#include <algorithm>

using namespace receiptstest;
using namespace policies::modRecibos;

namespace {

class ReceiptCommands : public ReceiptFixture
{
protected:
    std::vector<long> contractUpdates;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        for (const char* right : {"#0007", "#0013", "#0083"})
            Grant(right);
    }

    void Revoke(const std::string& right)
    {
        component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '" + right + "'");
        policies::Data.namedRights.clear();
    }

    // The window's side: the term, the selected row, and a contract update that writes, so that a
    // fault can hit it inside the command's transaction.
    CommandContext Ctx(long recibo_id, long tag = 1, const std::string& number = "R-1")
    {
        CommandContext c;
        c.Apolice_ID = term;
        c.Apolice_Main_ID = termMain;
        c.Contacto_ID = client;
        c.Seguradora_ID = insurer;
        c.Apolice_No = "AU-1";
        c.Caption = "Apólice AU-1";
        c.HasRows = true;
        c.RowKey = recibo_id ? "#" + S(recibo_id) : "";
        c.RowNumber = number;
        c.RowTag = tag;
        c.ContractUpdate = [this](long apolice_id) {
            contractUpdates.push_back(apolice_id);
            policies::Data.SqlServer().Execute(
                "UPDATE tbClientes_Rarireze SET premio_total = (SELECT SUM(premio_total) FROM "
                "tbClientes_Rarireze_Recibos WHERE tipo_id = 1 AND apolice_id = " +
                S(apolice_id) + ") WHERE apolice_id = " + S(apolice_id));
            return true;
        };
        return c;
    }

    long Receipt(long tipo, long p_directo = 0, const std::string& more_columns = "",
                 const std::string& more_values = "")
    {
        return StoredReceipt("tipo_id, recibo_no, premio_total, p_directo" + more_columns,
                             S(tipo) + ", 'R-1', 100, " + S(p_directo) + more_values);
    }

    std::string Col(long id, const std::string& column)
    {
        return Text("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
    }

    // Everything a command may touch.
    std::string Snapshot()
    {
        return Books() + " mailling=" + S(Count("FROM tbMailling_Details")) +
               " kinds=" + Text("SELECT SUM(tipo_id * recibo_id) FROM tbClientes_Rarireze_Recibos") +
               " terms=" + Text("SELECT SUM(apolice_id * recibo_id) FROM tbClientes_Rarireze_Recibos") +
               " flags=" + Text("SELECT SUM(tipo_premio_id) FROM tbClientes_Rarireze_Recibos") +
               " numbers=" + Text("SELECT MAX(recibo_no) FROM tbClientes_Rarireze_Recibos") +
               " premio=" + Text("SELECT SUM(premio_total) FROM tbClientes_Rarireze");
    }

    std::string LastPrompt()
    {
        return prompts.Shown().empty() ? std::string() : prompts.Shown().back().text;
    }

    long SecondTerm()
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                         "data_inicio, data_termo, apolice_main_id) VALUES (" +
                                         S(client) + ", " + S(insurer) + ", 'AU-1', '2026-01-01', '2026-12-31', " +
                                         S(termMain) + ")");
        return id;
    }
};

// ---------------------------------------------------------------- return

TEST_F(ReceiptCommands, ReturnMovesEachKindToItsReturnedKindWithItsLegs)
{
    const struct
    {
        ReceiptKind kind;
        long tipo, p_directo, tag;
        std::string kindAfter, legs;
    } cases[] = {
        {ReceiptKind::Premio, 1, 0, 1, "6", "18 client 0.00 100.00; 18 insurer 100.00 0.00"},
        {ReceiptKind::Premio, 1, 1, 2, "6", ""},
        {ReceiptKind::Premio, 6, 0, 8, "6", ""},
        {ReceiptKind::Estorno, 3, 0, 5, "7", "21 client 100.00 0.00; 21 insurer 0.00 100.00"},
        {ReceiptKind::Estorno, 3, 1, 5, "7", ""},
        {ReceiptKind::Sinistro, 5, 0, 9, "8", "27 client 100.00 0.00; 27 insurer 0.00 100.00"},
        {ReceiptKind::Sinistro, 9, 0, 10, "10", "39 client 0.00 100.00; 39 insurer 100.00 0.00"},
        // Collected at the insurer: returned as premiums and refunds are, without legs.
        {ReceiptKind::Sinistro, 5, 1, 9, "8", ""},
        {ReceiptKind::Sinistro, 9, 1, 10, "10", ""},
        {ReceiptKind::Sinistro, 8, 0, 8, "8", ""},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, c.p_directo);
        contractUpdates.clear();
        prompts.AnswerMsgBox(ui::vbYes, "Deseja devolver o recibo de");
        const CommandResult r = Devolver(c.kind, Ctx(id, c.tag));
        const std::string label = S(c.tipo) + "/" + S(c.p_directo);
        EXPECT_TRUE(r.Done) << label;
        EXPECT_EQ(r.Recibo_ID, id) << label;
        EXPECT_EQ(Col(id, "tipo_id"), c.kindAfter) << label;
        EXPECT_EQ(Legs(id), c.legs) << label;
        const bool stamped = c.tipo != 8;
        EXPECT_EQ(Col(id, "data_devolucao") != "Null", stamped) << label;
        EXPECT_EQ(Col(id, "devolucao_by"), c.kind == ReceiptKind::Premio ? "ana" : "Null") << label;
        EXPECT_EQ(contractUpdates, std::vector<long>{term}) << label;
        EXPECT_FALSE(policies::modCode::InTransaction());
    }
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 4);
    ExpectBalancedBooks();
}

TEST_F(ReceiptCommands, ReturnQuestionsNameTheReceipt)
{
    const long premium = Receipt(1), refund = Receipt(3), indemnity = Receipt(5), reimbursement = Receipt(9);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja devolver o recibo de prémio nº R-1?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja devolver o recibo de estorno nº R-1?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja devolver o recibo de sinistro nº R-1?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja devolver o recibo de reembolso nº R-1?");
    const std::string before = Snapshot();
    EXPECT_FALSE(Devolver(ReceiptKind::Premio, Ctx(premium, 1)).Done);
    EXPECT_FALSE(Devolver(ReceiptKind::Estorno, Ctx(refund, 5)).Done);
    EXPECT_FALSE(Devolver(ReceiptKind::Sinistro, Ctx(indemnity, 9)).Done);
    EXPECT_FALSE(Devolver(ReceiptKind::Sinistro, Ctx(reimbursement, 10)).Done);
    EXPECT_EQ(Snapshot(), before);
    for (const auto& p : prompts.Shown())
        EXPECT_EQ(p.title, "Apólice AU-1");
}

TEST_F(ReceiptCommands, ReturnRefusalsWriteNothing)
{
    const struct
    {
        std::string name;
        ReceiptKind kind;
        long tipo, p_directo;
        std::string columns, values;
        bool paid;
        std::string revoke;
        bool asked;
        std::string message;
    } cases[] = {
        // The kind is refused before the right is tested.
        {"advance", ReceiptKind::Premio, 2, 0, "", "", false, "#0031", false,
         "Os recibos antecipados não podem ser devolvidos ao Segurador."},
        {"provisional", ReceiptKind::Premio, 4, 0, "", "", false, "#0031", false,
         "Os recibos provisórios não podem ser devolvidos ao Segurador."},
        {"premium right", ReceiptKind::Premio, 1, 0, "", "", false, "#0031", false,
         "Não tem permissões para alterar recibos, contacte"},
        {"refund right", ReceiptKind::Estorno, 3, 0, "", "", false, "#0031", false,
         "Não tem permissões para alterar recibos, contacte"},
        {"claim right", ReceiptKind::Sinistro, 5, 0, "", "", false, "#0032", false,
         "Não tem permissões para alterar recibos de indemnização ou de reembolso"},
        {"premium paid", ReceiptKind::Premio, 1, 0, "", "", true, "", true,
         "Não é possível devolver este recibo porque o cliente já realizou pagamentos."},
        {"premium settled", ReceiptKind::Premio, 1, 0, ", pcontas", ", 1", false, "", true,
         "já foi incluído na prestação de contas com a seguradora."},
        {"refund settled", ReceiptKind::Estorno, 3, 0, ", pcontas", ", 1", false, "", true,
         "já foi incluído na prestação de contas com a seguradora."},
        {"refund paid out", ReceiptKind::Estorno, 3, 0, ", pp_valor", ", 100", false, "", true,
         "Não é possível eliminar este recibo porque já foi registado o pagamento ao cliente."},
        {"indemnity paid out", ReceiptKind::Sinistro, 5, 0, ", pp_valor", ", 100", false, "", true,
         "Não é possível eliminar este recibo porque já foi registado o pagamento ao cliente."},
        {"reimbursement paid", ReceiptKind::Sinistro, 9, 0, "", "", true, "", true,
         "Não é possível devolver este recibo porque o cliente já realizou pagamentos."},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, c.p_directo, c.columns, c.values);
        if (c.paid)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                              S(id) + ", 100, 10)");
        if (!c.revoke.empty()) Revoke(c.revoke);
        if (c.asked) prompts.AnswerMsgBox(ui::vbYes, "Deseja devolver");
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        const std::string before = Snapshot();
        EXPECT_FALSE(Devolver(c.kind, Ctx(id, c.kind == ReceiptKind::Sinistro && c.tipo == 9 ? 10 : 1)).Done)
            << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        if (!c.revoke.empty()) Grant(c.revoke);
    }
}

// A receipt number typed or imported with an apostrophe reaches the ledger as text, not as SQL.
TEST_F(ReceiptCommands, PostingDescriptionKeepsAQuotedNumberAsText)
{
    const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo", "1, 'O''Neil''); --', 100, 0");
    prompts.AnswerMsgBox(ui::vbYes, "Deseja devolver");
    ASSERT_TRUE(Devolver(ReceiptKind::Premio, Ctx(id)).Done);
    EXPECT_EQ(Text("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id)),
              "Recibo nº O'Neil'); --, Apólice nº AU-1");
    ExpectBalancedBooks();
}

// ---------------------------------------------------------------- delete

TEST_F(ReceiptCommands, DeleteRemovesTheReceiptWithEveryDependentRowAndReversesItsLegs)
{
    const struct
    {
        ReceiptKind kind;
        long tipo, p_directo, tag;
        std::string legs;
    } cases[] = {
        {ReceiptKind::Premio, 1, 0, 1, "3 client 0.00 100.00; 3 insurer 100.00 0.00"},
        {ReceiptKind::Premio, 1, 1, 2, ""},
        {ReceiptKind::Premio, 2, 0, 3, ""},
        {ReceiptKind::Premio, 4, 0, 6, ""},
        {ReceiptKind::Premio, 6, 0, 8, ""},
        {ReceiptKind::Estorno, 3, 0, 5, "22 client 100.00 0.00; 22 insurer 0.00 100.00"},
        {ReceiptKind::Estorno, 3, 1, 5, ""},
        {ReceiptKind::Estorno, 7, 0, 8, ""},
        {ReceiptKind::Sinistro, 5, 0, 9, "23 client 100.00 0.00; 23 insurer 0.00 100.00"},
        {ReceiptKind::Sinistro, 9, 0, 10, "40 client 0.00 100.00; 40 insurer 100.00 0.00"},
        {ReceiptKind::Sinistro, 9, 1, 10, ""},
        {ReceiptKind::Sinistro, 8, 0, 8, ""},
        {ReceiptKind::Sinistro, 10, 0, 11, ""},
    };
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    // The notice kinds 2 and 6 name an instalment: a line about another receipt's instalment stays.
    const long otherInstalment =
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (0, 1, 0)");
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, c.p_directo);
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                          S(id) + ", 100, 0)");
        component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (1, " + S(id) + ")");
        const long kept = component.Insert("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (2, " +
                                           S(otherInstalment) + ")");
        const long line = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" +
                                           S(guia) + ", 'R-1', " + S(id) + ")");
        contractUpdates.clear();
        prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar o");
        const std::string label = S(c.tipo) + "/" + S(c.p_directo);
        ASSERT_TRUE(Eliminar(c.kind, Ctx(id, c.tag)).Done) << label;
        // The legs stay as the record of the reversal; the receipt and what hangs on it are gone.
        EXPECT_EQ(Legs(id), c.legs) << label;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), 0) << label;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), 0) << label;
        EXPECT_EQ(Count("FROM tbMailling_Details WHERE tipo_id = 1 AND related_id = " + S(id)), 0) << label;
        EXPECT_EQ(Count("FROM tbMailling_Details WHERE mailling_id = " + S(kept)), 1) << label;
        EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(line)), "Null") << label;
        EXPECT_EQ(contractUpdates, std::vector<long>{term}) << label;
        EXPECT_FALSE(policies::modCode::InTransaction()) << label;
    }
    ExpectBalancedBooks();
}

TEST_F(ReceiptCommands, DeleteQuestionsAndRightsByKind)
{
    const long premium = Receipt(1), provisional = Receipt(4), refund = Receipt(3), claim = Receipt(9);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar o Prémio com número de série: " + S(premium) + "?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar o recibo de estorno nº R-1?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar o recibo de reembolso nº R-1?");
    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar o recibo de sinistro nº R-1?");
    const std::string before = Snapshot();
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, Ctx(premium, 1)).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Estorno, Ctx(refund, 5)).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Sinistro, Ctx(claim, 11)).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Sinistro, Ctx(claim, 8)).Done);
    // A provisional receipt needs its own right: the right to remove receipts is not enough.
    Revoke("#0083");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover recibos provisórios");
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, Ctx(provisional, 6)).Done);
    Revoke("#0007");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover recibos, contacte");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover recibos, contacte");
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, Ctx(premium, 1)).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Estorno, Ctx(refund, 5)).Done);
    // A receipt gone since the list was filled is not a way around the right.
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover recibos, contacte");
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, Ctx(99999, 1)).Done);
    Revoke("#0013");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para remover recibos de indemnização ou de reembolso");
    EXPECT_FALSE(Eliminar(ReceiptKind::Sinistro, Ctx(claim, 10)).Done);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ReceiptCommands, DeleteRefusals)
{
    const struct
    {
        std::string name;
        ReceiptKind kind;
        long tipo;
        std::string columns, values;
        bool paid;
        std::string message;
    } cases[] = {
        {"premium paid", ReceiptKind::Premio, 1, "", "", true,
         "Não é possível apagar este registo porque o cliente já realizou pagamentos a este recibo."},
        {"premium settled", ReceiptKind::Premio, 1, ", pcontas", ", 3", false,
         "Não é possível eliminar este registo porque já foi incluído na prestação de contas com a seguradora."},
        {"refund settled", ReceiptKind::Estorno, 3, ", pcontas", ", 3", false, "prestação de contas"},
        {"refund paid out", ReceiptKind::Estorno, 3, ", pp_valor", ", 1", false,
         "Não é possível eliminar este recibo de estorno porque já foi registado o pagamento ao cliente."},
        {"indemnity paid out", ReceiptKind::Sinistro, 5, ", pp_valor", ", 1", false,
         "Não é possível eliminar este recibo de sinistro porque já foi registado o pagamento ao cliente."},
        // A reimbursement's pp_valor is its plan: returned or not, it is held by what the client paid.
        {"returned reimbursement paid", ReceiptKind::Sinistro, 10, ", pp_valor", ", 1", true,
         "Não é possível devolver este recibo porque o cliente já realizou pagamentos."},
        {"reimbursement paid", ReceiptKind::Sinistro, 9, "", "", true,
         "Não é possível devolver este recibo porque o cliente já realizou pagamentos."},
        // No kind keeps a paid instalment of a receipt that is gone.
        {"refund paid", ReceiptKind::Estorno, 3, "", "", true,
         "Não é possível apagar este registo porque o cliente já realizou pagamentos."},
        {"indemnity paid", ReceiptKind::Sinistro, 5, "", "", true,
         "Não é possível apagar este registo porque o cliente já realizou pagamentos."},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, 0, c.columns, c.values);
        if (c.paid)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                              S(id) + ", 100, 10)");
        prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar");
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        const std::string before = Snapshot();
        EXPECT_FALSE(Eliminar(c.kind, Ctx(id)).Done) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
    }
}

TEST_F(ReceiptCommands, DeleteInAClosedPeriodNeedsTheRightOnlyForDatedKinds)
{
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2025-03-31', 0)");
    const struct
    {
        ReceiptKind kind;
        long tipo;
        bool held;
    } cases[] = {
        {ReceiptKind::Premio, 1, true},    {ReceiptKind::Premio, 6, true},    {ReceiptKind::Premio, 2, false},
        {ReceiptKind::Premio, 4, false},   {ReceiptKind::Estorno, 3, true},   {ReceiptKind::Estorno, 7, true},
        {ReceiptKind::Sinistro, 5, true},  {ReceiptKind::Sinistro, 10, true},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, 1); // created 01-02-2025, before the closing
        prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar");
        if (c.held) prompts.AnswerMsgBox(ui::vbOK, "Não é possivel realizar o comando! Este registo foi bloqueado.");
        EXPECT_EQ(Eliminar(c.kind, Ctx(id)).Done, !c.held) << c.tipo;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), c.held ? 1 : 0) << c.tipo;
    }
    Grant("#0024");
    const long id = Receipt(1, 0);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar");
    EXPECT_TRUE(Eliminar(ReceiptKind::Premio, Ctx(id)).Done);
    EXPECT_EQ(prompts.Pending(), 0u);
}

// ---------------------------------------------------------------- convert

TEST_F(ReceiptCommands, ConvertMakesTheReceiptNormalUnderTheTypedNumberAndPostsTheStoredTotal)
{
    const struct
    {
        long tipo, p_directo;
        std::string legs;
    } cases[] = {
        {2, 0, "1 client 100.00 0.00; 1 insurer 0.00 100.00"},
        {4, 0, "1 client 100.00 0.00; 1 insurer 0.00 100.00"},
        {4, 1, ""},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.tipo, c.p_directo);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja converter este recibo para recibo normal?");
        prompts.AnswerInputBox("n.º 7/O'B", "Digite o nº do Recibo:");
        ASSERT_TRUE(Converter(Ctx(id)).Done) << c.tipo;
        EXPECT_EQ(Col(id, "tipo_id"), "1");
        EXPECT_EQ(Col(id, "recibo_no"), "n.º 7/O'B");
        EXPECT_EQ(Col(id, "recibo_no_converted"), "Nº7O'B");
        // The creation date is the receipt's, not the conversion's: the closed period still holds it.
        EXPECT_EQ(Col(id, "created_date").substr(0, 10), "01-02-2025");
        EXPECT_EQ(Legs(id), c.legs);
        if (!c.legs.empty()) {
            EXPECT_EQ(Text("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id)),
                      "Recibo nº n.º 7/O'B, Apólice nº AU-1");
        }
    }
    ExpectBalancedBooks();
}

TEST_F(ReceiptCommands, ConvertRefusesAnEmptyNumberAKindNotProvisionalOrAdvanceAndTheRight)
{
    const long advance = Receipt(2), normal = Receipt(1);
    const std::string before = Snapshot();
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter");
    prompts.AnswerInputBox("  ");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível converter o recibo sem indicar o número do recibo.");
    EXPECT_FALSE(Converter(Ctx(advance)).Done);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter");
    prompts.AnswerMsgBox(ui::vbOK, "Só os recibos provisórios ou antecipados podem ser convertidos");
    EXPECT_FALSE(Converter(Ctx(normal)).Done);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja converter");
    EXPECT_FALSE(Converter(Ctx(advance)).Done);
    Revoke("#0006");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar recibos de prémios");
    EXPECT_FALSE(Converter(Ctx(advance)).Done);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(prompts.Pending(), 0u);
}

// Another user converts the receipt, or changes its total, while the user types the number: the
// conversion reads the receipt again under its lock, posts nothing and says so.
TEST_F(ReceiptCommands, AConversionFindsTheReceiptAsAnotherUserLeftItWhileTheNumberWasTyped)
{
    for (const std::string change : {"tipo_id = 1, recibo_no = 'C-9'", "premio_total = 150"}) {
        SCOPED_TRACE(change);
        const long id = Receipt(2);
        db::Connection otherConnection;
        dbschema::InterleavedWriter interleaving("SELECT * FROM tbClientes_Rarireze_Recibos WHERE", [&] {
            dbschema::FixtureWrites theirs;
            otherConnection.Execute("UPDATE tbClientes_Rarireze_Recibos SET " + change + " WHERE recibo_id = " + S(id));
        });
        otherConnection.Open(component.database.ConnectionString());
        policies::Data.SqlServer().Close();
        interleaving.WatchNextConnection();
        policies::Data.SqlServer().Open(component.database.ConnectionString());
        const std::string before = Legs(id);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja converter");
        prompts.AnswerInputBox("C-1");
        prompts.AnswerMsgBox(ui::vbOK, "Este registo foi alterado por outro utilizador");
        EXPECT_FALSE(Converter(Ctx(id)).Done);
        interleaving.Finish();
        EXPECT_TRUE(interleaving.Ran());
        EXPECT_EQ(Legs(id), before);
        EXPECT_NE(Col(id, "recibo_no"), "C-1");
        EXPECT_EQ(prompts.Pending(), 0u);
        policies::Data.SqlServer().Close();
        policies::Data.SqlServer().Open(component.database.ConnectionString());
    }
    ExpectBalancedBooks();
}

// ---------------------------------------------------------------- move and flag

TEST_F(ReceiptCommands, MoveChangesOnlyTheTermAndRecomputesBothTerms)
{
    const long other = SecondTerm();
    const long id = Receipt(1);
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" + S(id) +
                      ", 100, 0)");
    const struct
    {
        ReceiptKind kind;
        std::string title;
    } cases[] = {{ReceiptKind::Premio, "Anuidade"}, {ReceiptKind::Estorno, "Anuidade?"}, {ReceiptKind::Sinistro, "Anuidade?"}};
    long from = term, to = other;
    for (const auto& c : cases) {
        CommandContext ctx = Ctx(id);
        ctx.Apolice_ID = from;
        contractUpdates.clear();
        int settled = 0;
        prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir o recibo selecionado para a anuidade de 01-01-2026 - "
                                        "31-12-2026?");
        const CommandResult r = Transferir(c.kind, ctx, S(to), "01-01-2026 - 31-12-2026", [&] { return ++settled, true; });
        ASSERT_TRUE(r.Done);
        EXPECT_EQ(r.Value, to);
        EXPECT_EQ(prompts.Shown().back().title, c.title);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(Col(id, "apolice_id"), S(to));
        EXPECT_EQ(contractUpdates, (std::vector<long>{from, to}));
        std::swap(from, to);
    }
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), 1);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0);
    EXPECT_EQ(Text("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " + S(other)), "100");
}

TEST_F(ReceiptCommands, AMoveOfAReceiptAnotherUserMovedOrDeletedSinceWritesNothing)
{
    const long other = SecondTerm(), third = SecondTerm();
    for (const bool deleted : {false, true}) {
        const long id = Receipt(1);
        // The window still shows the receipt in its term.
        if (deleted)
            component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
        else
            component.Execute("UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + S(other) +
                              " WHERE recibo_id = " + S(id));
        prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir");
        prompts.AnswerMsgBox(ui::vbOK, "Este registo foi alterado por outro utilizador depois de ter aberto esta "
                                       "janela. Nada foi gravado.");
        const std::string before = Snapshot();
        contractUpdates.clear();
        EXPECT_FALSE(Transferir(ReceiptKind::Premio, Ctx(id), S(third), "x", [] { return true; }).Done) << deleted;
        EXPECT_EQ(Snapshot(), before) << deleted;
        EXPECT_TRUE(contractUpdates.empty()) << deleted;
        EXPECT_EQ(prompts.Pending(), 0u) << deleted;
    }
}

TEST_F(ReceiptCommands, MoveAndFlagNeedTheRightToChangeTheContract)
{
    const long other = SecondTerm();
    const long id = Receipt(1);
    const std::string before = Snapshot();
    // Unsaved changes the user will not give up call the move off.
    prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir");
    EXPECT_FALSE(Transferir(ReceiptKind::Premio, Ctx(id), S(other), "x", [] { return false; }).Done);
    prompts.AnswerMsgBox(ui::vbNo, "Deseja transferir");
    EXPECT_FALSE(Transferir(ReceiptKind::Premio, Ctx(id), S(other), "x", [] { return true; }).Done);
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                      std::string(policies::testing::ConnectedComponent::UserCode) + "1011'");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar este registo");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar este registo");
    EXPECT_FALSE(Transferir(ReceiptKind::Premio, Ctx(id), S(other), "x", [] { return true; }).Done);
    EXPECT_FALSE(AlternarAdicional(Ctx(id)).Done);
    // No rows, or the row of a receipt never saved: nothing is asked.
    CommandContext empty = Ctx(id);
    empty.HasRows = false;
    EXPECT_FALSE(Transferir(ReceiptKind::Premio, empty, S(other), "x", {}).Done);
    EXPECT_FALSE(AlternarAdicional(empty).Done);
    EXPECT_FALSE(Devolver(ReceiptKind::Premio, empty).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, empty).Done);
    EXPECT_FALSE(Devolver(ReceiptKind::Estorno, Ctx(0)).Done);
    EXPECT_FALSE(Eliminar(ReceiptKind::Sinistro, Ctx(0)).Done);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ReceiptCommands, FlagTogglesBetweenNormalAndAdditional)
{
    const struct
    {
        std::string stored;
        long written;
    } cases[] = {{"null", 2}, {"0", 2}, {"1", 2}, {"2", 1}, {"5", 1}};
    for (const auto& c : cases) {
        const long id = Receipt(1, 0, ", tipo_premio_id", ", " + c.stored);
        contractUpdates.clear();
        const CommandResult r = AlternarAdicional(Ctx(id));
        ASSERT_TRUE(r.Done) << c.stored;
        EXPECT_EQ(r.Value, c.written) << c.stored;
        EXPECT_EQ(Col(id, "tipo_premio_id"), S(c.written)) << c.stored;
        EXPECT_EQ(contractUpdates, std::vector<long>{term}) << c.stored;
    }
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_EQ(ToggledPremio(core::Variant::Null()), 2);
}

TEST_F(ReceiptCommands, FlagFlipsWhatTheListShowedOrNothingWhenAnotherUserFlippedItSince)
{
    const struct
    {
        core::Variant shown;
        std::string stored, after;
        bool done;
    } cases[] = {
        {core::Variant::Null(), "null", "2", true},
        {core::Variant(2L), "2", "1", true},
        {core::Variant::Null(), "2", "2", false},
        {core::Variant(5L), "1", "1", false},
    };
    for (const auto& c : cases) {
        const long id = Receipt(1, 0, ", tipo_premio_id", ", " + c.stored);
        CommandContext ctx = Ctx(id);
        ctx.PremioShown = c.shown;
        if (!c.done)
            prompts.AnswerMsgBox(ui::vbOK, "Este registo foi alterado por outro utilizador depois de ter aberto esta "
                                           "janela. Nada foi gravado.");
        const std::string before = Snapshot();
        EXPECT_EQ(AlternarAdicional(ctx).Done, c.done) << c.stored;
        EXPECT_EQ(Col(id, "tipo_premio_id"), c.after) << c.stored;
        if (!c.done) {
            EXPECT_EQ(Snapshot(), before) << c.stored;
        }
        EXPECT_EQ(prompts.Pending(), 0u) << c.stored;
    }
}

// ---------------------------------------------------------------- one unit of work

// Every write of every command, failed in turn, leaves the receipt, its dependents, the contract's
// premiums and the ledger as they were; the ledger balances after every command.
TEST_F(ReceiptCommands, AFailedWriteLeavesEverythingAsItWas)
{
    const long other = SecondTerm();
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    struct Command
    {
        std::string name;
        long tipo;
        std::function<CommandResult(long id)> run;
        std::function<void()> answer;
    };
    const auto yes = [this] { prompts.AnswerMsgBox(ui::vbYes); };
    const std::vector<Command> commands = {
        {"return premium", 1, [&](long id) { return Devolver(ReceiptKind::Premio, Ctx(id, 1)); }, yes},
        {"return refund", 3, [&](long id) { return Devolver(ReceiptKind::Estorno, Ctx(id, 5)); }, yes},
        {"return indemnity", 5, [&](long id) { return Devolver(ReceiptKind::Sinistro, Ctx(id, 9)); }, yes},
        {"return reimbursement", 9, [&](long id) { return Devolver(ReceiptKind::Sinistro, Ctx(id, 10)); }, yes},
        {"delete premium", 1, [&](long id) { return Eliminar(ReceiptKind::Premio, Ctx(id, 1)); }, yes},
        {"delete refund", 3, [&](long id) { return Eliminar(ReceiptKind::Estorno, Ctx(id, 5)); }, yes},
        {"delete indemnity", 5, [&](long id) { return Eliminar(ReceiptKind::Sinistro, Ctx(id, 9)); }, yes},
        {"delete reimbursement", 9, [&](long id) { return Eliminar(ReceiptKind::Sinistro, Ctx(id, 10)); }, yes},
        {"convert", 2, [&](long id) { return Converter(Ctx(id)); },
         [this] {
             prompts.AnswerMsgBox(ui::vbYes);
             prompts.AnswerInputBox("C-1");
         }},
        {"move", 1,
         [&](long id) { return Transferir(ReceiptKind::Premio, Ctx(id), S(other), "x", [] { return true; }); }, yes},
        {"flag", 1, [&](long id) { return AlternarAdicional(Ctx(id)); }, [] {}},
    };
    for (const Command& c : commands) {
        const long id = Receipt(c.tipo);
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                          S(id) + ", 100, 0)");
        component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (1, " + S(id) + ")");
        component.Execute("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" + S(guia) +
                          ", 'R-1', " + S(id) + ")");
        const std::string before = Snapshot();
        {
            // A run inside a transaction of its own counts the writes and leaves nothing.
            db::Transaction count(policies::Data.SqlServer(), db::Transaction::Begin, "count");
            // The caller's unit holds the terms' locks, which come first in any unit the commands run.
            for (const long t : {std::min(term, other), std::max(term, other)})
                policies::HoldUntilEnd(policies::Data.SqlServer(), policies::TermPremiumsLock(t));
            faults.Arm(1000000);
            c.answer();
            ASSERT_TRUE(c.run(id).Done) << c.name;
            count.Rollback();
        }
        const int writes = faults.Writes();
        ASSERT_GE(writes, 2) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        for (int at = 1; at <= writes; ++at) {
            faults.Arm(at);
            c.answer();
            EXPECT_FALSE(c.run(id).Done) << c.name << ", write " << at;
            faults.Arm(0);
            EXPECT_EQ(Snapshot(), before) << c.name << ", write " << at;
            EXPECT_FALSE(policies::modCode::InTransaction()) << c.name << ", write " << at;
            EXPECT_FALSE(policies::modCode::PendingPosting.InProgress) << c.name << ", write " << at;
        }
        c.answer();
        EXPECT_TRUE(c.run(id).Done) << c.name;
        ExpectBalancedBooks();
    }
}

// A link lost inside a command's transaction fails the command; nothing is reopened behind its back.
TEST_F(ReceiptCommands, ALostConnectionFailsTheCommandWithoutReconnecting)
{
    const long id = Receipt(1);
    const std::string before = Snapshot();
    faults.DropAfter(1);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar");
    EXPECT_FALSE(Eliminar(ReceiptKind::Premio, Ctx(id)).Done);
    faults.Arm(0);
    EXPECT_TRUE(capture.ReconnectCalls().empty());
    EXPECT_EQ(Snapshot(), before);
}

// ---------------------------------------------------------------- duplicate rows

TEST_F(ReceiptCommands, DuplicateRowsCarryTheCopyAsANewUnpaidReceipt)
{
    EXPECT_EQ(CopyColumns(ReceiptKind::Premio).size(), 17u);
    EXPECT_EQ(CopyColumns(ReceiptKind::Estorno).size(), 16u);
    CopyPane p;
    p.Recibo_No = "12345/2024";
    p.Guia_No = "G-77";
    p.Motivo = "Redução";
    p.Premio_Total_Text = "€ 125,00";
    p.Premio_Total = "125";
    p.Comissao_c = "2,5";
    p.Comissao_c_Perc = "0,02";
    p.User = "ana";
    p.Data_Vencimento = D(2024, 2, 1);
    p.Data_Emissao = D(2024, 1, 15);
    p.Directo = true;
    const CopyRow premium = DuplicateRow(ReceiptKind::Premio, p);
    ASSERT_EQ(premium.SubItems.size(), 38u);
    EXPECT_EQ(premium.Text, "01-02-2024");
    EXPECT_EQ(premium.Tag, "1");
    EXPECT_EQ(premium.SmallIcon, 7);
    const auto sub = [](const CopyRow& r, int i) { return r.SubItems[i - 1]; };
    EXPECT_EQ(sub(premium, 1), "12345/2024 (Cópia)");
    EXPECT_EQ(sub(premium, 2), "€ 125,00");
    EXPECT_EQ(sub(premium, 4), "01-01-1900");
    EXPECT_EQ(sub(premium, 9), "2,5");
    EXPECT_EQ(sub(premium, 13), "125");
    EXPECT_EQ(sub(premium, 15), "0");
    EXPECT_EQ(sub(premium, 16), "1");
    EXPECT_EQ(sub(premium, 17), "-1");
    EXPECT_EQ(sub(premium, 21), "01-01-1900");
    EXPECT_EQ(sub(premium, 29), "ana");
    for (int i = 30; i <= 38; ++i)
        EXPECT_EQ(sub(premium, i), " ") << i;

    p.Recibo_No = "";
    const CopyRow refund = DuplicateRow(ReceiptKind::Estorno, p);
    ASSERT_EQ(refund.SubItems.size(), 38u);
    EXPECT_EQ(refund.Text, "15-01-2024");
    EXPECT_EQ(refund.Tag, "5");
    EXPECT_EQ(refund.SmallIcon, 13);
    EXPECT_EQ(sub(refund, 1), " (Cópia)");
    EXPECT_EQ(sub(refund, 4), "G-77");
    EXPECT_EQ(sub(refund, 7), "125");
    EXPECT_EQ(sub(refund, 9), "Redução");
    EXPECT_EQ(sub(refund, 10), "0");
    EXPECT_EQ(sub(refund, 22), "2,5");
    EXPECT_EQ(sub(refund, 36), "ana");
    EXPECT_EQ(sub(refund, 37), " ");
}

} // namespace

// ---------------------------------------------------------------- reversals from the posted legs

namespace {

class PostedReceipts : public ReceiptCommands
{
protected:
    long other = 0; // a second insurer

    void SetUp() override
    {
        ReceiptCommands::SetUp();
        other = Contact("tbSeguradoras", "seguradora_id", 8, "'Boreal Seguros'");
    }

    // A receipt of the term saved as the pane saves it, posted against the term's insurer.
    long Saved(ReceiptKind kind, long claimTag = 9)
    {
        ReceiptValues v = kind == ReceiptKind::Premio    ? NewPremium()
                          : kind == ReceiptKind::Estorno ? NewRefund()
                                                         : NewClaim(claimTag);
        const WriteResult r = Write(kind, v);
        EXPECT_TRUE(r.Saved);
        return r.Recibo_ID;
    }

    // The contacts whose legs for the receipt do not cancel out, with their balance.
    std::string Open(long id)
    {
        std::string out;
        db::Recordset rs(policies::Data.SqlServer(),
                         "SELECT contacto_id, SUM(debito) - SUM(credito) AS saldo FROM tbContactos_ContasCorrentes "
                         "WHERE related_id = " +
                             S(id) + " GROUP BY contacto_id ORDER BY contacto_id");
        for (; !rs.EOF(); rs.MoveNext())
            if (core::CCur(rs["saldo"].Value()) != Currency())
                out += (out.empty() ? "" : " ") + S(core::CLng(rs["contacto_id"].Value())) + ":" +
                       core::CStr(rs["saldo"].Value());
        return out;
    }

    // The term's insurer becomes the other one, and so does the window's header.
    CommandContext InsurerChanged(long id, long tag)
    {
        component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(other) + " WHERE apolice_id = " +
                          S(term));
        CommandContext c = Ctx(id, tag);
        c.Seguradora_ID = other;
        return c;
    }
};

} // namespace

// A receipt posted against one insurer is returned or deleted after its term's insurer changed: the
// reversal goes to the insurer that holds the legs, and nothing is left open for anyone.
TEST_F(PostedReceipts, ReturnAndDeleteReverseThePostedLegsWhateverTheTermsInsurerIsNow)
{
    const struct
    {
        ReceiptKind kind;
        long claimTag, rowTag;
        long returnCode, deleteCode;
    } cases[] = {
        {ReceiptKind::Premio, 0, 1, 18, 3},
        {ReceiptKind::Estorno, 0, 5, 21, 22},
        {ReceiptKind::Sinistro, 9, 9, 27, 23},
        {ReceiptKind::Sinistro, 10, 10, 39, 40},
    };
    for (const auto& c : cases)
        for (const bool remove : {false, true}) {
            component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(insurer) + " WHERE apolice_id = " +
                              S(term));
            const long id = Saved(c.kind, c.claimTag);
            const std::string label = S(c.rowTag) + (remove ? " delete" : " return");
            ASSERT_NE(Open(id), "") << label;
            const CommandContext ctx = InsurerChanged(id, c.rowTag);
            prompts.AnswerMsgBox(ui::vbYes, remove ? "Deseja apagar" : "Deseja devolver");
            ASSERT_TRUE((remove ? Eliminar(c.kind, ctx) : Devolver(c.kind, ctx)).Done) << label;
            EXPECT_EQ(Open(id), "") << label;
            EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE contacto_id = " + S(other)), 0) << label;
            EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id) + " AND tipo_id = " +
                            S(remove ? c.deleteCode : c.returnCode) + " AND contacto_id = " + S(insurer)),
                      1)
                << label;
        }
    ExpectBalancedBooks();
}

// Moving a posted receipt to a term of another insurer reposts it there in the move's transaction;
// a return from the new term then squares both insurers.
TEST_F(PostedReceipts, MoveToATermOfAnotherInsurerRepostsTheLegsThere)
{
    const long target = SecondTerm();
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(other) + " WHERE apolice_id = " + S(target));
    const long premium = Saved(ReceiptKind::Premio), refund = Saved(ReceiptKind::Estorno);
    const long reimbursement = Saved(ReceiptKind::Sinistro, 10);
    const struct
    {
        ReceiptKind kind;
        long id, tag;
        std::string legs; // after the first posting
    } cases[] = {
        {ReceiptKind::Premio, premium, 1,
         "3 client 0.00 100.00; 3 insurer 100.00 0.00; 1 client 100.00 0.00; 1 " + S(other) + " 0.00 100.00"},
        {ReceiptKind::Estorno, refund, 5,
         "22 client 100.00 0.00; 22 insurer 0.00 100.00; 11 client 0.00 100.00; 11 " + S(other) + " 100.00 0.00"},
        {ReceiptKind::Sinistro, reimbursement, 10,
         "40 client 0.00 100.00; 40 insurer 100.00 0.00; 37 client 100.00 0.00; 37 " + S(other) + " 0.00 100.00"},
    };
    for (const auto& c : cases) {
        const std::string posted = Legs(c.id);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir");
        ASSERT_TRUE(Transferir(c.kind, Ctx(c.id, c.tag), S(target), "2026", {}).Done) << c.tag;
        EXPECT_EQ(Legs(c.id), posted + "; " + c.legs) << c.tag;
        EXPECT_EQ(Open(c.id).find(S(insurer) + ":"), std::string::npos) << c.tag;

        CommandContext back = Ctx(c.id, c.tag);
        back.Apolice_ID = target;
        prompts.AnswerMsgBox(ui::vbYes, "Deseja devolver");
        ASSERT_TRUE(Devolver(c.kind, back).Done) << c.tag;
        EXPECT_EQ(Open(c.id), "") << c.tag;
    }
    ExpectBalancedBooks();

    // A term with no insurer cannot take a receipt that holds legs; one of the same insurer takes it
    // as it is.
    const long fresh = Saved(ReceiptKind::Premio);
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = NULL WHERE apolice_id = " + S(target));
    const std::string before = Snapshot();
    prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível transferir este recibo para uma anuidade sem seguradora.");
    EXPECT_FALSE(Transferir(ReceiptKind::Premio, Ctx(fresh), S(target), "2026", {}).Done);
    EXPECT_EQ(Snapshot(), before);
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(insurer) + " WHERE apolice_id = " +
                      S(target));
    const std::string legs = Legs(fresh);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja transferir");
    ASSERT_TRUE(Transferir(ReceiptKind::Premio, Ctx(fresh), S(target), "2026", {}).Done);
    EXPECT_EQ(Legs(fresh), legs);
    EXPECT_EQ(prompts.Pending(), 0u);
}

// A conversion posts the receipt's first legs against the insurer of its own term, whatever the
// header shows.
TEST_F(PostedReceipts, ConvertPostsAgainstTheInsurerOfTheReceiptsOwnTerm)
{
    const long id = Receipt(4);
    CommandContext c = Ctx(id);
    c.Seguradora_ID = other;
    prompts.AnswerMsgBox(ui::vbYes, "Deseja converter");
    prompts.AnswerInputBox("R-9", "Digite o nº do Recibo:");
    ASSERT_TRUE(Converter(c).Done);
    EXPECT_EQ(Legs(id), "1 client 100.00 0.00; 1 insurer 0.00 100.00");
}

// Deleting a receipt unlinks its guide lines and removes its mailing lines, those about its
// instalments included; other receipts' lines stay.
TEST_F(PostedReceipts, DeleteLeavesNothingPointingAtTheReceipt)
{
    const long id = Saved(ReceiptKind::Premio), kept = Saved(ReceiptKind::Premio);
    const long instalment = core::CLng(
        component.Scalar("SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)));
    const long keptInstalment = core::CLng(component.Scalar(
        "SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(kept)));
    component.Execute("INSERT INTO tbGuias_Details (recibo_no, recibo_id) VALUES ('ab-12/3 (x)', " + S(id) + ")");
    for (const auto& [tipo, related] : std::vector<std::pair<long, long>>{
             {1, id}, {2, instalment}, {6, instalment}, {1, kept}, {2, keptInstalment}})
        component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (" + S(tipo) + ", " +
                          S(related) + ")");
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar");
    ASSERT_TRUE(Eliminar(ReceiptKind::Premio, Ctx(id)).Done);
    EXPECT_EQ(Count("FROM tbGuias_Details WHERE recibo_id IS NULL"), 1);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbMailling_Details WHERE (tipo_id = 1 AND related_id = " + S(kept) +
                   ") OR (tipo_id = 2 AND related_id = " + S(keptInstalment) + ")"),
              "2");
    EXPECT_EQ(Count("FROM tbMailling_Details"), 2);
}
