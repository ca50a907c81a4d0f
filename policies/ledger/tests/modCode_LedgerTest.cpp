#include "policies/ledger/modCode_Ledger.h"

#include "LedgerFixture.h"
#include "db/testing/InterleavedWriter.h"
#include "db/testing/StatementLog.h"
#include "common/modSQLConnection.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Types.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"

#include <functional>
#include <map>
#include <vector>

using namespace policies;
using namespace policies::modCode;
using namespace ledgertest;
using core::Currency;

namespace {

const std::string Tail = "\n\r\n\rInforme a Zerband sobre este problema indicado o conteúdo desta mensagem.";
const std::string TailComma = "\n\r\n\rInforme a Zerband sobre este problema, indicado o conteúdo desta mensagem.";

class Postings : public LedgerFixture
{
protected:
    Movement Premium(long related, Currency amount, long tipo = 1)
    {
        return Movement{tipo, related, "Recibo nº R" + S(related) + ", Apólice nº 9",
                        {{client, amount, Currency()}, {insurer, Currency(), amount}}};
    }
    std::string Year() { return S(core::Year(core::Date())); }
};

TEST_F(Postings, TwoLegMovementWritesItsRowsTotalsAndOneBalancedEntry)
{
    dbschema::StatementLog log;
    Data.SqlServer().Close();
    Data.SqlServer().Open();

    ASSERT_TRUE(PostMovement(Movement{1, 42, "Recibo nº 10/A, Apólice nº O'Neil-1",
                                      {{client, Cents(15025), Currency()}, {insurer, Currency(), Cents(15025)}}}));

    // The movement rows, with the description made a literal here.
    EXPECT_EQ(log.Matching("INSERT INTO tbContactos_ContasCorrentes"),
              (std::vector<std::string>{
                  "INSERT INTO tbContactos_ContasCorrentes (contacto_id,tipo_id,related_id, data, debito, credito, "
                  "descrit, created_by) VALUES ( " +
                      S(client) + ",1,42,GETDATE(),150.25,0,'Recibo nº 10/A, Apólice nº O' + CHAR(39) + 'Neil-1','ana')",
                  "INSERT INTO tbContactos_ContasCorrentes (contacto_id,tipo_id,related_id, data, debito, credito, "
                  "descrit, created_by) VALUES ( " +
                      S(insurer) + ",1,42,GETDATE(),0,150.25,'Recibo nº 10/A, Apólice nº O' + CHAR(39) + 'Neil-1','ana')",
              }));
    const std::string rows = " FROM tbContactos_ContasCorrentes WHERE contacto_id = ";
    EXPECT_EQ(Text("SELECT descrit" + rows + S(client)), "Recibo nº 10/A, Apólice nº O'Neil-1");
    EXPECT_EQ(Text("SELECT created_by" + rows + S(insurer)), "ana");
    EXPECT_EQ(Money("SELECT debito" + rows + S(client)), Cents(15025));
    EXPECT_EQ(Money("SELECT credito" + rows + S(insurer)), Cents(15025));

    // Totals: created by the contact's first leg, then added to.
    ASSERT_TRUE(PostMovement(Premium(43, Cents(1))));
    const std::string totals = " FROM tbContactos_Totais_Acumulados WHERE contacto_id = ";
    EXPECT_EQ(Money("SELECT tdebitos" + totals + S(client)), Cents(15026));
    EXPECT_EQ(Money("SELECT tcreditos" + totals + S(client)), Cents(0));
    EXPECT_EQ(Money("SELECT tcreditos" + totals + S(insurer)), Cents(15026));

    // One header per movement, two lines each; the first movement's entry in full.
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 2);
    EXPECT_EQ(log.Matching("INSERT INTO tbPOC_Lancamentos (").front(),
              "INSERT INTO tbPOC_Lancamentos (data, tipo_diario_id, created_by, obs, valor, finalizado, sistema, "
              "tipo_id) VALUES (GETDATE(),1, 'ana','Emissão de recibo de prémio: ' + CHAR(39) + 'Recibo nº 10/A, "
              "Apólice nº O' + CHAR(39) + 'Neil-1' + CHAR(39) + '',150.25,1,1, 1)");
    const std::string header = " FROM tbPOC_Lancamentos WHERE lancamento_id = 1";
    EXPECT_EQ(Text("SELECT obs" + header), "Emissão de recibo de prémio: 'Recibo nº 10/A, Apólice nº O'Neil-1'");
    EXPECT_EQ(Text("SELECT finalizado" + header) + Text("SELECT sistema" + header) + Text("SELECT tipo_id" + header),
              "111");
    EXPECT_EQ(Money("SELECT valor" + header), Cents(15025));

    EXPECT_EQ(log.Matching("INSERT INTO tbPOC_Lancamentos_Details").front(),
              "INSERT INTO tbPOC_Lancamentos_Details (lancamento_id, reg_no, ano, conta_id, conta, conta_descrit, "
              "sub_conta_id, sub_conta, sub_conta_descrit, data, descrit, ref, debito, credito, tipo_id, related_id) "
              "VALUES (1,1," +
                  Year() +
                  ",2,'2111','Clientes c/c - Segurados',1,'0000123','Maria O' + CHAR(39) + 'Neil', GETDATE(), "
                  "'Emissão de recibo de prémio','' + CHAR(39) + 'Recibo nº 10/A, Apólice nº O' + CHAR(39) + "
                  "'Neil-1' + CHAR(39) + '', 150.25, 0,1, 42)");
    EXPECT_EQ(Line(1), "2111 0000123 150,25 0");
    EXPECT_EQ(Line(2), "2211 0000007 0 150,25");
    EXPECT_EQ(Line(3), "2111 0000123 0,01 0") << "the second movement's lines follow";
    const std::string line1 = " FROM tbPOC_Lancamentos_Details WHERE reg_no = 1";
    EXPECT_EQ(Text("SELECT ref" + line1), "'Recibo nº 10/A, Apólice nº O'Neil-1'");
    EXPECT_EQ(Text("SELECT ano" + line1), Year());
    EXPECT_EQ(Text("SELECT related_id" + line1), "42");
    EXPECT_EQ(Text("SELECT sub_conta_descrit" + line1), "Maria O'Neil");

    // Sub-accounts created once per contact and account, with their kind's texts.
    EXPECT_EQ(Count("FROM tbPOC_SubContas"), 2);
    EXPECT_EQ(Text("SELECT obs FROM tbPOC_SubContas WHERE contacto_id = " + S(insurer)), "Companhia de Seguros");
    EXPECT_EQ(Text("SELECT obs FROM tbPOC_SubContas WHERE contacto_id = " + S(client)), "Segurado");
    EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no'"), "5");
    EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'ano'"), Year());
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0) << "committed by the event that began it";
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Postings, LegsAreCountedByTheirTypeAndTheLastOnePosts)
{
    // A two-leg type: the first call waits, the second posts.
    EXPECT_TRUE(Leg(client, 3, 5, Currency(), Cents(1000), "Recibo nº 5"));
    EXPECT_TRUE(PendingPosting.InProgress);
    EXPECT_EQ(PendingPosting.LegsExpected, 2);
    EXPECT_EQ(PendingPosting.Valor1, Cents(1000)) << "a leg without debit counts by its credit";
    EXPECT_EQ(PendingPosting.Descrit, "'Recibo nº 5'");
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0);
    EXPECT_TRUE(Leg(insurer, 3, 5, Cents(1000), Currency(), "Recibo nº 5"));
    EXPECT_FALSE(PendingPosting.InProgress);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 1);
    EXPECT_EQ(Line(1), "2111 0000123 0 10") << "code 3: the client's line is a credit";
    EXPECT_EQ(Line(2), "2211 0000007 10 0");

    // A four-leg type (a changed receipt): one entry of the stored amount and then the new one.
    ASSERT_TRUE(PostMovement(Movement{2, 6, "Recibo nº 6",
                                      {{client, Currency(), Cents(10000)},
                                       {insurer, Cents(10000), Currency()},
                                       {client, Cents(12050), Currency()},
                                       {insurer, Currency(), Cents(12050)}}}));
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 2);
    EXPECT_EQ(Money("SELECT valor FROM tbPOC_Lancamentos WHERE tipo_id = 2"), Cents(10000)) << "the first pair only";
    EXPECT_EQ(Line(3), "2111 0000123 0 100");
    EXPECT_EQ(Line(4), "2211 0000007 100 0");
    EXPECT_EQ(Line(5), "2111 0000123 120,5 0");
    EXPECT_EQ(Line(6), "2211 0000007 0 120,5");
    EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no'"), "7");
    EXPECT_EQ(Count("FROM tbPOC_SubContas"), 2) << "lines 3 and 4 reuse the sub-accounts of lines 1 and 2";
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 2"), 4);

    // Four legs of a two-leg type make two entries.
    ASSERT_TRUE(PostMovement(Movement{3, 7, "Recibo nº 7",
                                      {{client, Currency(), Cents(500)},
                                       {insurer, Cents(500), Currency()},
                                       {client, Currency(), Cents(700)},
                                       {insurer, Cents(700), Currency()}}}));
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos WHERE tipo_id = 3"), 3);

    // Legs that do not complete their type fail the event and leave nothing.
    EXPECT_FALSE(PostMovement(Movement{2, 8, "Recibo nº 8",
                                       {{client, Currency(), Cents(100)}, {insurer, Cents(100), Currency()}}}));
    EXPECT_FALSE(PendingPosting.InProgress);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = 8"), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "PostMovement");
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Postings, LegsInEitherOrderEndOnTheirKindsAccounts)
{
    // Code 7: the client on account 1, the company on account 2, whichever leg came first.
    ASSERT_TRUE(PostMovement(
        Movement{7, 9, "Recibo nº 9", {{company, Cents(2500), Currency()}, {client, Currency(), Cents(2500)}}}));
    EXPECT_EQ(Line(1), "2111 0000123 0 25");
    EXPECT_EQ(Line(2), "1111 0000001 25 0");
    EXPECT_EQ(Text("SELECT descrit FROM tbPOC_SubContas WHERE contacto_id = " + S(company)), "Subconta do Sistema");
    EXPECT_EQ(Text("SELECT obs FROM tbPOC_SubContas WHERE contacto_id = " + S(company)), "Null");

    // Sides come from the type, never from the sign; amounts keep their sign and decimals.
    ASSERT_TRUE(PostMovement(Premium(10, Currency::FromRaw(-12345678))));
    EXPECT_EQ(Line(3), "2111 0000123 -1234,5678 0");
    EXPECT_EQ(Line(4), "2211 0000007 0 -1234,5678");
    ASSERT_TRUE(PostMovement(Premium(11, Currency())));
    EXPECT_EQ(Line(5), "2111 0000123 0 0") << "a movement of 0 still posts";
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Postings, SubCodesArePaddedToTheAccountAndCreatedOnce)
{
    const long big = Contact("tbClientes", "cliente_id", 12345678, "'Grande'");
    const long nameless = Contact("tbClientes", "cliente_id", 55, "NULL");
    const struct
    {
        std::string code;
        long contacto;
        std::string sub;
    } cases[] = {
        {"21", client, "000000123"},  {"2111", client, "0000123"},       {"2111", company, "0000001"},
        {"2111", big, "12345678"},    {"2111000000", company, "1"},      {"21110000001", company, "1"},
        {"211100", nameless, "00055"},
    };
    long regNo = 1;
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbPOC_SubContas");
        component.Execute("INSERT INTO tbPOC_Contas (codigo, descrit) VALUES ('" + c.code + "', 'conta " + c.code + "')");
        const bool isCompany = c.contacto == company;
        component.Execute("INSERT INTO tbContactos_ContasCorrentes_Tipos (tipo_id, descrit, conta1_tipo, conta2_tipo, "
                          "contacto1_debito, contacto2_credito) VALUES (900, 'teste', " +
                          std::string(isCompany ? "1" : "2") + ", 3, '" + c.code + "', '2211')");
        ASSERT_TRUE(PostMovement(
            Movement{900, 1, "x", {{c.contacto, Cents(100), Currency()}, {insurer, Currency(), Cents(100)}}}))
            << c.code;
        EXPECT_EQ(Line(regNo), c.code + " " + c.sub + " 1 0") << c.code << " " << c.contacto;
        regNo += 2;
        component.Execute("DELETE FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id = 900");
    }
    // A client without a name: no description on the sub-account nor on its lines, also when reused.
    EXPECT_EQ(Text("SELECT descrit FROM tbPOC_SubContas WHERE contacto_id = " + S(nameless)), "Null");
    component.Execute("INSERT INTO tbContactos_ContasCorrentes_Tipos (tipo_id, descrit, conta1_tipo, conta2_tipo, "
                      "contacto1_debito, contacto2_credito) VALUES (900, 'teste', 2, 3, '211100', '2211')");
    ASSERT_TRUE(
        PostMovement(Movement{900, 1, "x", {{nameless, Cents(100), Currency()}, {insurer, Currency(), Cents(100)}}}));
    EXPECT_EQ(Count("FROM tbPOC_SubContas WHERE contacto_id = " + S(nameless)), 1);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details WHERE sub_conta = '00055' AND sub_conta_descrit IS NULL"), 2);
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Postings, ConfigurationFaultsStopTheEventWithTheirMessage)
{
    const long stranger = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Ninguém')");
    const long keyless = Contact("tbSeguradoras", "seguradora_id", 0, "'Sem chave'");
    const std::string type = "INSERT INTO tbContactos_ContasCorrentes_Tipos (tipo_id, descrit, conta1_tipo, "
                             "conta2_tipo, contacto1_debito, contacto1_credito, contacto2_debito, contacto2_credito, "
                             "contacto1_debito_2, contacto2_credito_2) VALUES (900, 'teste', ";
    const struct
    {
        std::string setup; // the type row 900, or nothing
        long tipo, first, second;
        int legs;
        std::string message;
    } cases[] = {
        {"", 901, client, insurer, 2, "ERRO 001: não foi possível abrir o tipo do lançamento na conta POC." + Tail},
        {type + "NULL, 3, '2111', NULL, NULL, '2211', NULL, NULL)", 900, client, insurer, 2,
         "ERRO 020: não foi possível determinar o tipo de conta 1." + Tail},
        {type + "2, NULL, '2111', NULL, NULL, '2211', NULL, NULL)", 900, client, insurer, 2,
         "ERRO 021: não foi possível determinar o tipo de conta 2." + Tail},
        {type + "2, 3, '2111', NULL, NULL, '2211', NULL, NULL)", 900, stranger, insurer, 2,
         "ERRO 002: não foi possível determinar a Key (nº da conta POC) do Contacto1." + Tail},
        {type + "4, 3, '2111', NULL, NULL, '2211', NULL, NULL)", 900, client, insurer, 2,
         "ERRO 002: não foi possível determinar a Key (nº da conta POC) do Contacto1." + Tail},
        {type + "2, 3, '2111', NULL, NULL, '2211', NULL, NULL)", 900, client, keyless, 2,
         "ERRO 003: não foi possível determinar a Key (nº da conta POC) do Contacto2." + Tail},
        {type + "2, 3, '9999', NULL, NULL, '2211', NULL, NULL)", 900, client, insurer, 2,
         "ERRO 005: não foi possível abrir a conta do POC indicado '9999'" + Tail},
        {type + "2, 3, ' ', '  ', NULL, '2211', NULL, NULL)", 900, client, insurer, 2,
         "ERRO 005: não foi possível abrir a conta do POC indicado ''" + Tail},
        {type + "2, 3, '2111', NULL, '8888', NULL, NULL, NULL)", 900, client, insurer, 2,
         "ERRO 006: não foi possível abrir a conta do POC indicado '8888'" + Tail},
        {type + "2, 3, '2111', NULL, NULL, '2211', '7777', '2211')", 900, client, insurer, 4,
         "ERRO 007: não foi possível abrir a conta do POC indicado '7777'" + Tail},
        {type + "2, 3, '2111', NULL, NULL, '2211', '2111', '6666')", 900, client, insurer, 4,
         "ERRO 008: não foi possível abrir a conta do POC indicado '6666'" + Tail},
    };
    long related = 100;
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id = 900");
        if (!c.setup.empty()) component.Execute(c.setup);
        Movement m{c.tipo, ++related, "Recibo", {{c.first, Cents(100), Currency()}, {c.second, Currency(), Cents(100)}}};
        if (c.legs == 4) {
            m.Legs.push_back({c.first, Cents(200), Currency()});
            m.Legs.push_back({c.second, Currency(), Cents(200)});
        }
        prompts.AnswerMsgBox(ui::vbOK, c.message.substr(0, 8));
        EXPECT_FALSE(PostMovement(m)) << c.message;
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().text, c.message);
        EXPECT_EQ(prompts.Shown().back().title, "POC");
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical);
        EXPECT_FALSE(PendingPosting.InProgress) << c.message;
        // The event's own transaction took back the legs already written.
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(related)), 0) << c.message;
        EXPECT_EQ(Count("FROM tbContactos_Totais_Acumulados"), 0) << c.message;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0) << c.message;
        EXPECT_EQ(Count("FROM tbPOC_SubContas"), 0) << c.message;
    }
    EXPECT_EQ(prompts.Shown().size(), std::size(cases));
    EXPECT_TRUE(capture.Reports().empty());

    // The type row gone between the legs: the posting's own message.
    ASSERT_TRUE(Leg(client, 1, 1, Cents(100), Currency(), "x"));
    component.Execute("DELETE FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id = 1");
    prompts.AnswerMsgBox(ui::vbOK, "ERRO 004");
    EXPECT_FALSE(Leg(insurer, 1, 1, Currency(), Cents(100), "x"));
    EXPECT_EQ(prompts.Shown().back().text, "ERRO 004: não foi possível abrir o tipo do lançamento na conta POC.." + Tail);
}

TEST_F(Postings, AFailedOrAbandonedLegNeverPairsWithTheNextMovement)
{
    // A first leg whose type is missing leaves no movement in progress.
    prompts.AnswerMsgBox(ui::vbOK, "ERRO 001");
    EXPECT_FALSE(Leg(client, 901, 1, Cents(100), Currency(), "x"));
    EXPECT_FALSE(PendingPosting.InProgress);

    // A movement abandoned after its first leg: the next event starts afresh.
    ASSERT_TRUE(Leg(client, 1, 2, Cents(300), Currency(), "abandonado"));
    ASSERT_TRUE(PostMovement(Premium(3, Cents(400))));
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 1);
    EXPECT_EQ(Money("SELECT valor FROM tbPOC_Lancamentos"), Cents(400));
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details WHERE related_id = 3"), 2);

    // A database error on a leg (the totals table gone) fails the leg and drops the movement.
    ASSERT_TRUE(Leg(client, 1, 4, Cents(300), Currency(), "x"));
    component.Execute("DROP TABLE tbContactos_Totais_Acumulados");
    EXPECT_FALSE(Leg(insurer, 1, 4, Currency(), Cents(300), "x"));
    EXPECT_FALSE(PendingPosting.InProgress);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "modCode");
    EXPECT_EQ(capture.Reports()[0].procedure, "WriteInContasCorrentes");
    EXPECT_EQ(capture.Reports()[0].text.rfind("Error Number = ", 0), 0u);
    EXPECT_EQ(prompts.Shown().size(), 1u);
}

TEST_F(Postings, AnEventInsideTheCallersTransactionLeavesItToTheCaller)
{
    db::Connection& cn = Data.SqlServer();
    {
        db::Transaction tx(cn, db::Transaction::Begin, "receipt save");
        HoldUntilEnd(cn, ReceiptMoneyLock(1));
        ASSERT_TRUE(PostMovement(Premium(1, Cents(100))));
        EXPECT_EQ(cn.TransactionCount(), 1) << "still the caller's";
        prompts.AnswerMsgBox(ui::vbOK, "ERRO 001");
        EXPECT_FALSE(PostMovement(Premium(2, Cents(100), 901)));
        EXPECT_TRUE(modCode::InTransaction()) << "a failed event leaves the rollback to the owner";
        tx.Rollback();
    }
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0);
    {
        db::Transaction tx(cn, db::Transaction::Begin, "receipt save");
        HoldUntilEnd(cn, ReceiptMoneyLock(1));
        ASSERT_TRUE(PostMovement(Premium(1, Cents(100))));
        tx.Commit();
    }
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details"), 2);
}

TEST_F(Postings, CountersNumberTheLinesAndKeepTheAccountingYear)
{
    const struct
    {
        std::string regNo, ano; // counter rows before the posting; "" for none, "NULL" for an empty one
        std::string lines, regNoAfter, anoAfter;
    } cases[] = {
        {"", "", "1,2", "3", Year()},
        {"500", "2019", "500,501", "502", "2019"},
        {"", "2019", "1,2", "3", "2019"},
        {"7", "", "7,8", "9", Year()},
        {"NULL", "2019", "1,2", "3", "2019"}, // an empty counter numbers as a missing one
    };
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbPOC_Contadores");
        component.Execute("DELETE FROM tbPOC_Lancamentos_Details");
        if (!c.regNo.empty())
            component.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('reg_no', " + c.regNo + ")");
        if (!c.ano.empty()) component.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('ano', " + c.ano + ")");
        ASSERT_TRUE(PostMovement(Premium(1, Cents(100))));
        const std::string lines = " FROM tbPOC_Lancamentos_Details";
        EXPECT_EQ(Text("SELECT MIN(reg_no)" + lines) + "," + Text("SELECT MAX(reg_no)" + lines), c.lines);
        EXPECT_EQ(Text("SELECT MIN(ano)" + lines) + "/" + Text("SELECT MAX(ano)" + lines), c.anoAfter + "/" + c.anoAfter);
        EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no'"), c.regNoAfter);
        EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'ano'"), c.anoAfter);
    }
}

// Two people posting for the same client and insurer at once, each on a connection of their own: the
// other's movement runs in the gap this person's posting leaves after its first read of a table, as
// a server lets it, or after it when it leaves none. This person's legs come from a caller without a
// transaction of its own.
TEST_F(Postings, TwoPeoplePostingAtOnceKeepTheirLinesTotalsAndSubAccountsApart)
{
    db::Connection other;
    const struct
    {
        const char* table;
        bool started; // the counter and both contacts' totals rows there before, or made by these postings
    } cases[] = {
        {"tbPOC_SubContas", false},          {"tbPOC_Contadores", false}, {"tbPOC_Contadores", true},
        {"tbContactos_Totais_Acumulados", false}, {"tbContactos_Totais_Acumulados", true},
    };
    for (const auto& [table, started] : cases) {
        for (const char* emptied : {"tbPOC_SubContas", "tbPOC_Lancamentos_Details", "tbPOC_Lancamentos",
                                    "tbPOC_Contadores", "tbContactos_ContasCorrentes", "tbContactos_Totais_Acumulados"})
            component.Execute(std::string("DELETE FROM ") + emptied);
        if (started) {
            component.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('reg_no', 1)");
            for (long contact : {client, insurer})
                component.Execute("INSERT INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos) VALUES (" +
                                  S(contact) + ", 0, 0)");
        }
        dbschema::InterleavedWriter interleaving(table, [&] {
            modSQLConnection::ConnectionScope scope(Data, other);
            const PendingPostingData mine = PendingPosting;
            EXPECT_TRUE(PostMovement(Premium(2, Cents(300)))) << table << (started ? " (started)" : "");
            PendingPosting = mine;
        });
        for (db::Connection* cn : {&Data.SqlServer(), &other})
            if (cn->State() != db::adStateClosed) cn->Close();
        interleaving.WatchNextConnection();
        Data.SqlServer().Open(component.database.ConnectionString());
        other.Open(component.database.ConnectionString());

        BeginPostingEvent();
        EXPECT_TRUE(Leg(client, 1, 1, Cents(100), Currency(), "Recibo nº R1")) << table << (started ? " (started)" : "");
        EXPECT_TRUE(Leg(insurer, 1, 1, Currency(), Cents(100), "Recibo nº R1")) << table << (started ? " (started)" : "");
        interleaving.Finish();

        for (long contact : {client, insurer})
            EXPECT_EQ(Count("FROM tbPOC_SubContas WHERE contacto_id = " + S(contact)), 1) << table << (started ? " (started)" : "");
        const std::string lines = " FROM tbPOC_Lancamentos_Details";
        EXPECT_EQ(Text("SELECT COUNT(DISTINCT reg_no)" + lines) + " " + Text("SELECT MIN(reg_no)" + lines) + "-" +
                      Text("SELECT MAX(reg_no)" + lines),
                  "4 1-4")
            << table << (started ? " (started)" : "");
        EXPECT_EQ(Text("SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no'"), "5") << table << (started ? " (started)" : "");
        const std::string totals = " FROM tbContactos_Totais_Acumulados WHERE contacto_id = ";
        EXPECT_EQ(Money("SELECT tdebitos" + totals + S(client)), Cents(400)) << table << (started ? " (started)" : "");
        EXPECT_EQ(Money("SELECT tcreditos" + totals + S(insurer)), Cents(400)) << table << (started ? " (started)" : "");
    }
    for (const auto& report : capture.Reports()) ADD_FAILURE() << report.text;
}

TEST_F(Postings, NullTotalsAreAddedToAsZero)
{
    component.Execute("INSERT INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos) VALUES (" +
                      S(client) + ", NULL, NULL)");
    ASSERT_TRUE(PostMovement(Premium(1, Cents(12345))));
    ASSERT_TRUE(PostMovement(Premium(2, Cents(5))));
    const std::string totals = " FROM tbContactos_Totais_Acumulados WHERE contacto_id = " + S(client);
    EXPECT_EQ(Money("SELECT tdebitos" + totals), Cents(12350));
    EXPECT_EQ(Money("SELECT tcreditos" + totals), Cents(0));
}

TEST_F(Postings, EveryMovementTypePostsOnTheCatalog)
{
    std::vector<long> tipos;
    {
        db::Recordset rs(Data.SqlServer(), "SELECT tipo_id, conta2_tipo FROM tbContactos_ContasCorrentes_Tipos");
        for (; !rs.EOF(); rs.MoveNext())
            tipos.push_back(core::CLng(rs["tipo_id"].Value()) * 10 + core::CLng(rs["conta2_tipo"].Value()));
    }
    const std::vector<long> expected = {1, 2, 3, 7, 9, 11, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32,
                                        33, 37, 38, 39, 40, 76, 77, 78, 119, 120};
    ASSERT_EQ(tipos.size(), expected.size());
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        const long tipo = tipos[i] / 10;
        const long kind2 = tipos[i] % 10;
        EXPECT_EQ(tipo, expected[i]);
        const long other = kind2 == 1 ? company : kind2 == 2 ? client : insurer;
        const bool four = tipo == 2 || tipo == 20 || tipo == 25 || tipo == 38;
        Movement m{tipo, tipo, "Recibo nº " + S(tipo),
                   {{client, Cents(1000 + tipo), Currency()}, {other, Currency(), Cents(1000 + tipo)}}};
        if (four) {
            m.Legs.push_back({client, Currency(), Cents(2000 + tipo)});
            m.Legs.push_back({other, Cents(2000 + tipo), Currency()});
        }
        EXPECT_TRUE(PostMovement(m)) << tipo;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos WHERE tipo_id = " + S(tipo)), 1) << tipo;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details WHERE tipo_id = " + S(tipo)), four ? 4 : 2) << tipo;
    }
    EXPECT_EQ(Count("FROM (SELECT lancamento_id FROM tbPOC_Lancamentos_Details GROUP BY lancamento_id "
                    "HAVING SUM(debito) <> SUM(credito)) AS unbalanced"),
              0);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

// The reversal of a receipt is the mirror of what its legs between client and insurers still hold:
// one pair per insurer holding a balance, the stored values when nothing was posted, nothing when
// it is square; the company's collections are not part of it.
TEST_F(Postings, AReversalMirrorsWhatTheReceiptsLegsHoldPerInsurer)
{
    const long other = Contact("tbSeguradoras", "seguradora_id", 8, "'Boreal Seguros'");
    const auto pair = [&](long tipo, long related, long counterpart, Currency clientDebit, Currency clientCredit) {
        ASSERT_TRUE(PostMovement(Movement{tipo, related, "R",
                                          {{client, clientDebit, clientCredit}, {counterpart, clientCredit, clientDebit}}}));
    };
    const Currency none;
    const struct
    {
        const char* name;
        std::function<void(long)> posted;
        std::string pairs; // "counterpart:client debit/credit" per pair
    } cases[] = {
        {"nothing posted", [](long) {}, S(insurer) + ":0,00/50,00"},
        {"posted at one insurer", [&](long id) { pair(1, id, insurer, Cents(10000), none); },
         S(insurer) + ":0,00/100,00"},
        {"moved to another", [&](long id) {
             pair(1, id, insurer, Cents(10000), none);
             pair(3, id, insurer, none, Cents(10000));
             pair(1, id, other, Cents(10000), none);
         },
         S(other) + ":0,00/100,00"},
        {"split between two", [&](long id) {
             pair(1, id, insurer, Cents(6000), none);
             pair(1, id, other, Cents(4000), none);
         },
         S(insurer) + ":0,00/60,00 " + S(other) + ":0,00/40,00"},
        {"a refund", [&](long id) { pair(11, id, insurer, none, Cents(3000)); }, S(insurer) + ":30,00/0,00"},
        {"square", [&](long id) {
             pair(1, id, insurer, Cents(10000), none);
             pair(18, id, insurer, none, Cents(10000));
         },
         ""},
        {"collected at the company", [&](long id) {
             pair(1, id, insurer, Cents(10000), none);
             pair(7, id, company, none, Cents(10000));
         },
         S(insurer) + ":0,00/100,00"},
    };
    long related = 500;
    for (const auto& c : cases) {
        c.posted(++related);
        ReversalBasis basis{client, insurer, Cents(5000), true};
        std::string pairs;
        for (const auto& legs : ReversingPairs(related, basis)) {
            ASSERT_EQ(legs.size(), 2u);
            EXPECT_EQ(legs[0].Contacto_ID, client) << c.name;
            EXPECT_EQ(legs[0].Debito, legs[1].Credito) << c.name;
            EXPECT_EQ(legs[0].Credito, legs[1].Debito) << c.name;
            pairs += (pairs.empty() ? "" : " ") + S(legs[1].Contacto_ID) + ":" + core::Format(core::Variant(legs[0].Debito), "0.00") +
                     "/" + core::Format(core::Variant(legs[0].Credito), "0.00");
        }
        EXPECT_EQ(pairs, c.pairs) << c.name;
        ASSERT_TRUE(ReverseReceipt(18, related, "R", basis)) << c.name;
        if (c.pairs.empty() || std::string(c.name) == "nothing posted") continue;
        EXPECT_TRUE(PostedPosition(related).Saldos.empty()) << c.name;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// A changed total reverses what was posted and posts the new amount at the term's insurer as one
// four-line entry, after moving a balance held at another insurer there.
TEST_F(Postings, AChangedTotalIsOneEntryAtTheTermsInsurer)
{
    const long other = Contact("tbSeguradoras", "seguradora_id", 8, "'Boreal Seguros'");
    ASSERT_TRUE(PostMovement(Premium(700, Cents(10000))));
    ReceiptChange change;
    change.Tipo_ID = 2;
    change.Recibo_ID = 700;
    change.DescritAntes = "Recibo nº A";
    change.DescritDepois = "Recibo nº B";
    change.Basis = {client, other, Cents(10000), true};
    change.Seguradora_ID = other;
    change.Valor = Cents(12000);
    change.Anulacao_Tipo_ID = 3;
    change.Emissao_Tipo_ID = 1;
    ASSERT_TRUE(PostReceiptChange(change));
    const ReceiptPosition position = PostedPosition(700);
    EXPECT_EQ(position.Saldos, (std::map<long, Currency>{{client, Cents(12000)}, {other, -Cents(12000)}}));
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos WHERE tipo_id = 2"), 1);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details WHERE tipo_id = 2"), 4);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id = 2 AND descrit = 'Recibo nº A'"), "2");
    EXPECT_EQ(Count("FROM (SELECT lancamento_id FROM tbPOC_Lancamentos_Details GROUP BY lancamento_id "
                    "HAVING SUM(debito) <> SUM(credito)) AS unbalanced"),
              0);
    // Without the codes to move it, a balance at another insurer cannot go into one entry: nothing
    // of the change is written.
    ASSERT_TRUE(PostMovement(Premium(701, Cents(10000))));
    change.Recibo_ID = 701;
    change.Anulacao_Tipo_ID = change.Emissao_Tipo_ID = 0;
    const long rows = Count("FROM tbContactos_ContasCorrentes");
    {
        // A stored receipt's change is posted in its save's unit, under the receipt's money lock.
        db::Transaction tx(Data.SqlServer(), db::Transaction::Begin, "receipt save");
        HoldUntilEnd(Data.SqlServer(), ReceiptMoneyLock(701));
        EXPECT_THROW(PostReceiptChange(change), core::RuntimeError);
    }
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), rows);
}

} // namespace
