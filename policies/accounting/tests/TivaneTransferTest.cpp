// Bank transfers for payments, their reversal, and a payment recorded with its transfer as one unit.
#include "TivaneFixture.h"

#include "platform/db/ConnectionString.h"
#include "policies/accounting/LumpedGoes.h"
#include "policies/ledger/modFechos.h"

#include <algorithm>
#include <map>

namespace tivanetest {
namespace {

using namespace policies::modSegurosTivaneAccess;
using core::Currency;

class Transfers : public TivaneFixture
{
protected:
    long client = 0, insurer = 0, receipt = 0, instalment = 0, settlement = 0, credit = 0, agentSettlement = 0;
    long caixa = 0; // the accounting product's cash account, the default one
    long banco = 0;

    void SetUp() override
    {
        TivaneFixture::SetUp();
        caixa = AccLong("SELECT conta_id FROM tbContas_Bancarias WHERE descrit = 'Caixa'");
        banco = Account("Banco Comercial");
        client = component.Insert("INSERT INTO tbContactos (nome_union, chave) VALUES ('Maria O''Neil', 'MONEIL')");
        insurer = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Atlântida Seguros')");
        receipt = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id, premio_total) VALUES "
                                   "('2024000006', 1, 120)");
        instalment = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor) VALUES (" +
                                      S(receipt) + ", 120)");
        settlement = component.Insert("INSERT INTO tbSeguradoras_P_Contas (valor) VALUES (0)");
        credit = component.Insert("INSERT INTO tbClientes_Creditos_Caixa (valor) VALUES (0)");
        agentSettlement = component.Insert("INSERT INTO tbComissionistas_PContas (valor) VALUES (0)");
        component.Execute("INSERT INTO tbModos_Pagamento (descrit, codigo_saft, predef) VALUES ('Numerário', 'NU', 1)");
    }

    long Key(long tipo)
    {
        switch (tipo) {
        case 1:
            return instalment;
        case 2:
            return receipt;
        case 3:
            return settlement;
        case 4:
            return credit;
        default:
            return agentSettlement;
        }
    }
    std::string TrfId(long tipo)
    {
        const char* table[] = {"",
                               "tbClientes_Rarireze_Recibos_Pagamentos",
                               "tbClientes_Rarireze_Recibos",
                               "tbSeguradoras_P_Contas",
                               "tbClientes_Creditos_Caixa",
                               "tbComissionistas_PContas"};
        const char* key[] = {"", "p_pagamento_id", "recibo_id", "p_contas_id", "caixa_id", "pcontas_id"};
        return Shared(std::string("SELECT trf_id FROM ") + table[tipo] + " WHERE " + key[tipo] + " = " + S(Key(tipo)));
    }
    long Mode(const std::string& name, const std::string& code, int predef = 0)
    {
        return component.Insert("INSERT INTO tbModos_Pagamento (descrit, codigo_saft, predef) VALUES ('" + name +
                                "', " + (code.empty() ? std::string("NULL") : "'" + code + "'") + ", " + S(predef) +
                                ")");
    }
};

TEST_F(Transfers, FormsForEveryKindAndSign)
{
    // "B" stands for the brokerage's account, "C" for the chosen one.
    const struct
    {
        long tipo, sentido;
        long long cents;
        std::string form; // origem>destino valor data_debito|data_debito_destino obs|doc_no
    } cases[] = {
        {1, 1, 12000, "B>C 120 01-05-2024|- MONEIL: Recibo de prémio nº 2024000006|DOC-1"},
        {1, -1, 12000, "C>B 120 -|01-05-2024 MONEIL: Recibo de prémio nº 2024000006 (Doc: DOC-1)|DOC-1"},
        {2, 1, 12000, "C>B 120 -|01-05-2024 MONEIL: Recibo de prémio nº 2024000006|DOC-1"},
        {2, 0, 12000, "B>C 120 01-05-2024|- MONEIL: Recibo de prémio nº 2024000006 (Doc: DOC-1)|DOC-1"},
        {4, 1, 5000, "C>B 50 -|01-05-2024 MONEIL: Devolução de saldo ao tomador nº (sem número)|DOC-1"},
        {4, -1, 5000, "B>C 50 01-05-2024|- MONEIL: Devolução de saldo ao tomador nº (sem número) (Doc: DOC-1)|DOC-1"},
        {3, 1, 7525, "C>B 75.25 -|01-05-2024 MONEIL: Liquidação nº @3|DOC-1"},
        {3, -1, 7525, "B>C 75.25 01-05-2024|- MONEIL: Liquidação nº @3 (Doc: DOC-1)|DOC-1"},
        {3, 1, -7525, "B>C 75.25 01-05-2024|- MONEIL: Liquidação nº @3|DOC-1"},
        {3, -1, -7525, "C>B 75.25 -|01-05-2024 MONEIL: Liquidação nº @3 (Doc: DOC-1)|DOC-1"},
        {5, 1, 1, "C>B 0.01 -|01-05-2024 MONEIL: Liquidação Comissionista nº @5|DOC-1"},
        {5, 1, 0, "B>C 0 01-05-2024|- MONEIL: Liquidação Comissionista nº @5|DOC-1"},
        {5, -1, -100, "C>B 1 -|01-05-2024 MONEIL: Liquidação Comissionista nº @5 (Doc: DOC-1)|DOC-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S(c.tipo) + " " + S(c.sentido) + " " + std::to_string(c.cents));
        ASSERT_EQ(Transferencia(banco, Cents(c.cents), 0, client, c.sentido, c.tipo, Day(2024, 5, 1), Key(c.tipo),
                                "DOC-1", ""),
                  "");
        std::string form = c.form;
        auto put = [&](const std::string& mark, const std::string& value) {
            for (auto at = form.find(mark); at != std::string::npos; at = form.find(mark))
                form.replace(at, mark.size(), value);
        };
        put("@3", S(settlement));
        put("@5", S(agentSettlement));
        put("B>", S(Brokerage()) + ">");
        put(">B", ">" + S(Brokerage()));
        put("C>", S(banco) + ">");
        put(">C", ">" + S(banco));
        const long trf = LastTransfer();
        EXPECT_EQ(Transfer(trf), form);
        EXPECT_EQ(TrfId(c.tipo), S(trf));
        const std::string w = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf);
        EXPECT_EQ(Acc("SELECT system" + w) + " " + Acc("SELECT related_id" + w), "1 " + S(Key(c.tipo)));
        EXPECT_EQ(Tivane.cnTivane.State(), db::adStateClosed);
    }
}

TEST_F(Transfers, LabelsOfContactsAndDocuments)
{
    const long unnamed = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Rui Sá')");
    const long blank = component.Insert("INSERT INTO tbContactos (nome_union) VALUES (NULL)");
    const long typeless =
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id) VALUES ('R-77', 42)");
    const long numberless =
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id) VALUES (NULL, 3)");
    const struct
    {
        long contacto, tipo, related;
        std::string descricao, obs;
    } cases[] = {
        {unnamed, 2, receipt, "", "Rui Sá: Recibo de prémio nº 2024000006"},
        {blank, 2, receipt, "", ": Recibo de prémio nº 2024000006"},
        {987654, 2, receipt, "", ": Recibo de prémio nº 2024000006"},
        {987654, 4, credit, "", ": Devolução de saldo ao tomador nº (sem número)"},
        {987654, 3, settlement, "", "Liquidação nº " + S(settlement)},
        {987654, 5, agentSettlement, "", "Liquidação Comissionista nº " + S(agentSettlement)},
        {client, 2, typeless, "", "MONEIL: Recibo nº R-77"},
        {client, 2, numberless, "", "MONEIL: Estorno"},
        {client, 2, 0, "", "MONEIL: (Vários recibos)"},
        {client, 2, 0, "Pagamento conjunto", "MONEIL: Pagamento conjunto"},
        // The literal formatter trims the text.
        {client, 2, 555555, "Pagamento conjunto", "MONEIL:"},
        {client, 1, 0, "", "MONEIL: (Vários recibos)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obs);
        ASSERT_EQ(
            Transferencia(banco, Cents(100), 0, c.contacto, 1, c.tipo, Day(2024, 5, 1), c.related, "", c.descricao),
            "");
        const long trf = LastTransfer();
        const std::string w = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf);
        EXPECT_EQ(Acc("SELECT obs" + w), c.obs.empty() ? "Null" : c.obs);
        EXPECT_EQ(Acc("SELECT doc_no" + w), "Null");
    }
}

TEST_F(Transfers, TheBrokeragesAccountIsCreatedOnceWithItsOpeningBalance)
{
    // Collected and not settled: 120 + 30.50; in collection and settled: 40.25 paid of 100.
    const long collected = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id, "
                                            "premio_total, pcontas) VALUES ('C1', 1, 150.50, 0)");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      S(collected) + ", 120, 120)");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      S(collected) + ", 30.50, 30.50)");
    const long settledOpen = component.Insert(
        "INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id, premio_total, pcontas) VALUES ('C2', 1, 100, 7)");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      S(settledOpen) + ", 100, 40.25)");
    ASSERT_EQ(Brokerage(), 0);
    ASSERT_EQ(Transferencia(banco, Cents(1000), 0, client, 1, 2, Day(2024, 5, 1), receipt, "", ""), "");
    const long ombrix = Brokerage();
    ASSERT_NE(ombrix, 0);
    const std::string w = " FROM tbContas_Bancarias WHERE conta_id = " + S(ombrix);
    EXPECT_EQ(Acc("SELECT saldo" + w), "-110,25");
    EXPECT_EQ(Acc("SELECT tipo_id" + w) + " " + Acc("SELECT system" + w) + " " + Acc("SELECT code" + w), "1 1 Null");
    EXPECT_EQ(core::Format(Scalar(accounting, "SELECT saldo_data" + w), "yyyy-mm-dd"),
              core::Format(core::Variant(core::Date()), "yyyy-mm-dd"));
    EXPECT_EQ(Acc("SELECT destino_id FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(LastTransfer())),
              S(ombrix));
    ASSERT_EQ(Transferencia(banco, Cents(1000), 0, client, 1, 2, Day(2024, 5, 2), receipt, "", ""), "");
    EXPECT_EQ(AccLong("SELECT COUNT(*) FROM tbContas_Bancarias WHERE descrit = 'Ombrix'"), 1);
}

TEST_F(Transfers, PaymentModesMapByNameThenCodeOrDefault)
{
    const long cheque = Mode("Cheque bancário", "CH");
    const long chequeRenamed = Mode("Cheque", "CH");
    const long unknownCode = Mode("Vale postal", "VP");
    const long noCode = Mode("Outro", "");
    const long accCheque = AccLong("SELECT modo_pagamento_id FROM tbModos_Pagamento WHERE descrit = 'Cheque bancário'");
    const long accCash = AccLong("SELECT modo_pagamento_id FROM tbModos_Pagamento WHERE descrit = 'Numerário'");
    const struct
    {
        long mode;
        long expected;
        bool noDefault;
    } cases[] = {
        {cheque, accCheque, false}, {chequeRenamed, accCheque, false}, {unknownCode, accCash, false},
        {noCode, accCash, false},   {999999, accCash, false},          {unknownCode, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.noDefault) accounting.Execute("UPDATE tbModos_Pagamento SET predef = 0");
        ASSERT_EQ(Transferencia(banco, Cents(100), c.mode, client, 1, 2, Day(2024, 5, 1), receipt, "", ""), "");
        EXPECT_EQ(AccLong("SELECT modo_pagamento_id FROM tbContas_Bancarias_Transferencias WHERE trf_id = " +
                          S(LastTransfer())),
                  c.expected);
    }
}

TEST_F(Transfers, AClosedPeriodRefusesUnlessTheUserHoldsTheRight)
{
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2024-03-31', 0)");
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 3, 31, 18, 0, 0), receipt, "", ""),
              "Não é possivel registar o pagamento deste documento no Tivane porque a data indicada (31-03-2024) está "
              "dentro do periodo de fecho de contas.");
    EXPECT_EQ(TransferCount(), 0);
    EXPECT_EQ(Tivane.cnTivane.State(), db::adStateClosed);
    // Closings that cannot be read refuse too, saying the connection failed rather than the period closed.
    wire.failCatalog = SharedCatalog();
    wire.failFragment = "FROM tbFechos";
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 4, 1), receipt, "", ""),
              policies::modFechos::UnansweredText);
    EXPECT_EQ(TransferCount(), 0);
    EXPECT_EQ(TrfId(2), "Null");
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 4, 1), receipt, "", ""), "");
    component.Execute("INSERT INTO tbSecurityPolicies (code, users_groups) VALUES ('#0024', '" +
                      std::string(policies::testing::ConnectedComponent::GroupCode) + "1')");
    policies::Data.namedRights.clear();
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 3, 31), receipt, "", ""), "");
    EXPECT_EQ(TransferCount(), 2);
}

TEST_F(Transfers, FailuresAreSaidNeverTakenForSuccess)
{
    // An unreachable accounting database.
    component.Execute("UPDATE tbConfig SET valor = 'Desaparecido' WHERE variavel = 'FXiDatabase_db'");
    const std::string unreachable = Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 5, 1), receipt, "", "");
    EXPECT_NE(unreachable, "");
    EXPECT_EQ(unreachable, Tivane.strTivaneLastError);
    component.Execute("UPDATE tbConfig SET valor = '" + catalog + "' WHERE variavel = 'FXiDatabase_db'");
    // The brokerage's account cannot be created.
    wire.failCatalog = catalog;
    wire.failFragment = "INSERT INTO tbContas_Bancarias (";
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 2, Day(2024, 5, 1), receipt, "", ""),
              "Falha simulada na ligação.");
    // A kind that does not exist.
    EXPECT_EQ(Transferencia(banco, Cents(100), 0, client, 1, 6, Day(2024, 5, 1), receipt, "", ""),
              "Invalid procedure call or argument");
    EXPECT_EQ(TransferCount(), 0);
    EXPECT_EQ(TrfId(2), "Null");
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].object + "|" + reports[1].procedure, "TivaneEmpresaID|TivaneTransferencia");
}

class Reversals : public Transfers
{
};

TEST_F(Reversals, TheAccountFallsBackFromTheStoredTransferToTheUserToADefault)
{
    const long own = Account("Caixa da Ana");
    const long other = Account("Banco Regional");
    // A stored transfer of each kind, recorded on `banco`.
    for (long tipo : {1L, 2L, 3L, 5L})
        ASSERT_EQ(
            Transferencia(banco, Cents(tipo == 3 ? -500 : 500), 0, client, 1, tipo, Day(2024, 5, 1), Key(tipo), "", ""),
            "");
    const long ombrix = Brokerage();
    std::map<long, std::string> stored;
    for (long tipo : {1L, 2L, 3L, 5L})
        stored[tipo] = TrfId(tipo);
    const struct
    {
        std::string setup;
        long tipo;
        long long cents;
        long account; // 0: nothing recorded
        std::string message;
    } cases[] = {
        // The money goes back where it came from, whoever undoes it.
        {"own", 1, 500, banco, ""},
        {"own", 2, 500, banco, ""},
        {"own", 3, -500, banco, ""},
        {"own no transfer", 2, 500, own, ""},
        {"own no transfer", 1, 500, own, ""},
        {"", 1, 500, banco, ""},
        {"", 2, 500, banco, ""},
        {"", 3, -500, banco, ""},
        {"", 5, 500, banco, ""},
        // The brokerage's account where this kind's payment puts the chosen one: not the row's transfer.
        {"brokerage", 2, 500, caixa, ""},
        {"no transfer", 1, 500, 0, ""},
        {"no transfer", 2, 500, caixa, ""},
        {"no default", 2, 500, banco, ""},
        {"no accounts", 2, 500, 0, "Não existem contas disponiveis no Tivane para registar a operação."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup + " " + S(c.tipo));
        // Each case reverses the payment first recorded (a reversal points the row at itself).
        for (long tipo : {1L, 2L, 3L, 5L}) {
            const char* table[] = {"",
                                   "tbClientes_Rarireze_Recibos_Pagamentos",
                                   "tbClientes_Rarireze_Recibos",
                                   "tbSeguradoras_P_Contas",
                                   "",
                                   "tbComissionistas_PContas"};
            component.Execute(std::string("UPDATE ") + table[tipo] + " SET trf_id = " + stored[tipo]);
        }
        const std::string before = TrfId(c.tipo);
        const bool ownAccount = c.setup.starts_with("own");
        const bool noTransfer = c.setup.ends_with("no transfer") || c.setup == "no default" || c.setup == "no accounts";
        component.Execute("UPDATE tbUsers SET conta_id = " + std::string(ownAccount ? S(own) : "NULL"));
        if (c.setup == "brokerage")
            accounting.Execute("UPDATE tbContas_Bancarias_Transferencias SET origem_id = destino_id, destino_id = " +
                               S(banco) + " WHERE trf_id = " + before);
        if (noTransfer) {
            component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET trf_id = NULL");
            component.Execute("UPDATE tbClientes_Rarireze_Recibos SET trf_id = NULL");
        }
        if (c.setup == "no default" || c.setup == "no accounts") {
            accounting.Execute("UPDATE tbContas_Bancarias SET predef = 0");
            accounting.Execute("DELETE FROM tbContas_Bancarias WHERE conta_id <> " + S(banco) + " AND conta_id <> " +
                               S(ombrix));
        }
        if (c.setup == "no accounts") accounting.Execute("DELETE FROM tbContas_Bancarias WHERE conta_id = " + S(banco));
        const long last = LastTransfer();
        EXPECT_EQ(Anulacao(Cents(c.cents), client, c.tipo, Day(2024, 6, 1), Key(c.tipo)), c.message);
        if (c.account == 0) {
            EXPECT_EQ(LastTransfer(), last);
            EXPECT_EQ(TrfId(c.tipo), noTransfer && c.setup != "no default" ? "Null" : before);
            continue;
        }
        const long trf = LastTransfer();
        ASSERT_GT(trf, last);
        const std::string w = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(trf);
        EXPECT_EQ(AccLong("SELECT CASE WHEN origem_id = " + S(ombrix) + " THEN destino_id ELSE origem_id END" + w),
                  c.account);
        EXPECT_EQ(Acc("SELECT doc_no" + w), "(Anulação)");
        const std::string obs = Acc("SELECT obs" + w);
        EXPECT_TRUE(obs.ends_with(" (Doc: (Anulação))")) << obs;
        EXPECT_EQ(TrfId(c.tipo), S(trf));
        EXPECT_EQ(AccLong("SELECT modo_pagamento_id" + w),
                  AccLong("SELECT modo_pagamento_id FROM tbModos_Pagamento WHERE descrit = 'Numerário'"));
        (void)other;
    }
}

// Which of an instalment's transfers a record of the upgrade stands for: only the goes the link wrote
// for the row (its mark, from the brokerage's account, the row's label) since the row's last reversal
// and no later than the record's transfer. When they do not come to the record, or a transfer with the
// mark and the row's number described by no document of that number comes among them, nothing is
// placed: the record becomes money of unknown transfer, returned from its transfer's account. A row
// read back once, or a record written since the upgrade, is left as it is. (The receipt's id is the
// instalment's: its transfers, either way, are its own.)
TEST_F(Reversals, ARecordOfTheUpgradeStandsForTheGoesTheLinkWroteForTheRow)
{
    const long outra = Account("Outra");
    const long ombrix = AccInsert("INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo) VALUES ('Ombrix', "
                                  "1, 1, 0)");
    const std::string row = S(instalment), label = "'MONEIL: Recibo de prémio nº 2024000006";
    component.Execute("DELETE FROM tbSeguradoras_P_Contas WHERE p_contas_id = " + S(settlement));
    const auto transfer = [&](long from, long to, const char* valor, const std::string& obs, int system = 1,
                              const char* doc = "NULL", const char* key = "NULL") {
        return AccInsert("INSERT INTO tbContas_Bancarias_Transferencias (data, origem_id, destino_id, valor, obs, "
                         "system, related_id, modo_pagamento_id, doc_no, pendente) VALUES ('2024-05-01', " +
                         S(from) + ", " + S(to) + ", " + valor + ", " + obs + ", " + S(system) + ", " + row + ", 0, " +
                         doc + ", " + key + ")");
    };
    // The row's history in the accounting catalog, oldest first.
    transfer(ombrix, caixa, "50", label + "'");
    transfer(caixa, ombrix, "50", label + " (Doc: (Anulação))'", 1, "'(Anulação)'");
    const long go = transfer(ombrix, caixa, "30", "'Maria O''Neil: Recibo de prémio nº 2024000006'");
    transfer(ombrix, banco, "25", "NULL");                                           // a settlement's, its row gone
    transfer(ombrix, banco, "20", label + "'", 0);                                   // the accounting product's own
    transfer(ombrix, banco, "15", label + " (Doc: (Anulação))'", 1, "'(Anulação)'"); // the wrong way round
    transfer(banco, ombrix, "99", label + "'");
    const long last = transfer(ombrix, banco, "40", label + "'");
    const long later = transfer(ombrix, outra, "60", label + "'");
    const long keyed = transfer(ombrix, outra, "60", label + "'", 1, "NULL", "'a1b2'");

    struct Kept
    {
        long trf;
        const char* valor;
        bool anulado;
        long anterior;
    };
    const struct
    {
        const char* what;
        std::vector<Kept> records;
        std::string goes; // what replaces the record, "trf:valor<anterior"
    } cases[] = {
        {"as much as its goes", {{last, "70", false, 0}}, S(last) + ":40<" + S(last) + " " + S(go) + ":30<" + S(last)},
        {"more than its goes", {{last, "100", false, 0}}, "0:100<" + S(last)},
        {"less than its goes", {{last, "40", false, 0}}, "0:40<" + S(last)},
        {"its transfer no longer held", {{last + 100, "130", false, 0}}, "0:130<" + S(last + 100)},
        {"money paid before the first go kept",
         {{last, "40", false, 0}, {0, "30", false, 0}},
         S(go) + ":30<" + S(last)},
        {"more of it than the goes since the reversal",
         {{last, "40", false, 0}, {0, "50", false, 0}},
         "0:50<" + S(last)},
        {"read back already", {{last, "70", false, last}}, ""},
        {"goes put beside it already", {{last, "40", false, 0}, {go, "30", false, 0}}, ""},
        {"undone since", {{last, "70", true, 0}}, ""},
        {"a go written since the upgrade", {{keyed, "60", false, 0}}, ""},
        {"a go since the upgrade beside it",
         {{last, "70", false, 0}, {later, "60", false, 0}},
         S(last) + ":40<" + S(last) + " " + S(go) + ":30<" + S(last)},
    };
    ASSERT_FALSE(
        TivaneEmpresaID(core::Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword).empty());
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbTransferencias_Documentos");
        for (const Kept& k : c.records)
            component.Execute("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado, "
                              "trf_id_anterior) VALUES (1, " +
                              row + ", " + S(k.trf) + ", " + k.valor + ", " + (k.anulado ? "1" : "0") + ", " +
                              (k.anterior ? S(k.anterior) : std::string("NULL")) + ")");
        std::string goes;
        for (const Replacement& r : LumpedRecords(policies::Data.SqlServer(), 1, instalment, ombrix))
            for (const KeptGo& g : r.goes)
                goes += (goes.empty() ? "" : " ") + S(g.trf) + ":" + core::CStr(core::Variant(g.valor)) + "<" +
                        S(g.anterior);
        EXPECT_EQ(goes, c.goes) << c.what;
    }

    // Another receipt's number on a transfer with the mark and the row's key may be a go edited since.
    transfer(ombrix, outra, "10", "'MONEIL: Recibo de prémio nº 2024000007'");
    const long again = transfer(ombrix, banco, "40", label + "'");
    component.Execute("DELETE FROM tbTransferencias_Documentos");
    component.Execute("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, anulado) VALUES (1, " +
                      row + ", " + S(again) + ", 230, 0)");
    const std::vector<Replacement> doubted = LumpedRecords(policies::Data.SqlServer(), 1, instalment, ombrix);
    ASSERT_EQ(doubted.size(), 1u);
    ASSERT_EQ(doubted[0].goes.size(), 1u);
    EXPECT_EQ(doubted[0].goes[0].trf, 0);
    EXPECT_EQ(doubted[0].goes[0].anterior, again);
}

TEST_F(Reversals, AReversalMovesTheSameAmountBack)
{
    ASSERT_EQ(Transferencia(banco, Cents(12345), 0, client, 1, 1, Day(2024, 5, 1), instalment, "D9", ""), "");
    const long paid = LastTransfer();
    ASSERT_EQ(Anulacao(Cents(12345), client, 1, Day(2024, 6, 1), instalment), "");
    const long undone = LastTransfer();
    const std::string a = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(paid);
    const std::string b = " FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(undone);
    EXPECT_EQ(Acc("SELECT origem_id" + a) + ">" + Acc("SELECT destino_id" + a) + " " + Acc("SELECT valor" + a),
              Acc("SELECT destino_id" + b) + ">" + Acc("SELECT origem_id" + b) + " " + Acc("SELECT valor" + b));
    EXPECT_EQ(TrfId(1), S(undone));
}

// A payment and its transfer as one unit, with a failure injected at each step.
class PaymentUnit : public Transfers
{
protected:
    // The caller's own unit starts as the payment window's does: under the receipt's lock.
    void Lock() { policies::HoldUntilEnd(policies::Data.SqlServer(), policies::ReceiptMoneyLock(receipt)); }
    // The caller's own write: the instalment is paid.
    bool PayInstalment()
    {
        Lock();
        policies::Data.SqlServer().Execute(
            "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 120 WHERE p_pagamento_id = " + S(instalment));
        return true;
    }
    PaymentTransfer Payment()
    {
        PaymentTransfer t;
        t.Conta_ID = banco;
        t.Valor = Cents(12000);
        t.Contacto_ID = client;
        t.Tipo = 1;
        t.DataMovimento = Day(2024, 5, 1);
        t.Related_ID = instalment;
        t.Doc_No = "D1";
        return t;
    }
    // Net movement of the chosen account for the instalment (IN positive): 0 when nothing stays.
    std::string Net()
    {
        return Acc("SELECT SUM(CASE WHEN destino_id = " + S(banco) +
                   " THEN valor ELSE -valor END) FROM "
                   "tbContas_Bancarias_Transferencias WHERE related_id = " +
                   S(instalment));
    }
    // The two databases agree: a paid instalment points at a transfer that exists and nets 120 in;
    // an unpaid one nets nothing and points at no payment's transfer.
    void ExpectConsistent(bool paid)
    {
        const std::string trf = TrfId(1);
        EXPECT_EQ(
            Shared("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(instalment)),
            paid ? "120" : "Null");
        EXPECT_EQ(policies::Data.SqlServer().TransactionCount(), 0);
        if (paid) {
            EXPECT_EQ(Net(), "120");
            ASSERT_NE(trf, "Null");
            EXPECT_EQ(Acc("SELECT COUNT(*) FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + trf), "1");
        } else {
            EXPECT_TRUE(Net() == "Null" || Net() == "0") << Net();
            EXPECT_EQ(trf, "Null");
        }
    }
    // A payment refused as the accounting catalog is outdated: told in the upgrade's words, nothing
    // written in either catalog, its key gone.
    void ExpectPaymentRefusedAs(const std::string& outdated)
    {
        std::string message;
        PaymentEnd end = PaymentEnd::Kept;
        EXPECT_FALSE(RecordPayment([&] { return PayInstalment(); }, Payment(), message, &end));
        EXPECT_EQ(message, outdated);
        EXPECT_EQ(end, PaymentEnd::Told);
        ExpectConsistent(false);
        EXPECT_EQ(TransferCount(), 0);
        EXPECT_EQ(Shared("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
    }
};

TEST_F(PaymentUnit, APaymentAndItsTransferLandTogether)
{
    std::string message;
    ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
    EXPECT_EQ(message, "");
    ExpectConsistent(true);
    EXPECT_EQ(Tivane.cnTivane.State(), db::adStateClosed);
    // The transfer is written after the caller's writes.
    std::size_t update = 0, insert = 0;
    for (std::size_t i = 0; i < wire.sent.size(); ++i) {
        if (wire.sent[i].text.find("SET pago = 120") != std::string::npos) update = i;
        if (wire.sent[i].text.find("INSERT INTO tbContas_Bancarias_Transferencias") != std::string::npos) insert = i;
    }
    EXPECT_LT(update, insert);

    // Undone the same way: the reversal lands with the caller's write.
    PaymentTransfer undo = Payment();
    undo.Anulacao = true;
    ASSERT_TRUE(RecordPayment(
        [&] {
            Lock();
            policies::Data.SqlServer().Execute(
                "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL WHERE p_pagamento_id = " +
                S(instalment));
            return true;
        },
        undo, message))
        << message;
    EXPECT_EQ(Net(), "0");
    EXPECT_EQ(TrfId(1), S(LastTransfer()));
}

TEST_F(PaymentUnit, AFailureAtEachStepLeavesBothDatabasesConsistent)
{
    const struct
    {
        std::string step, catalog, fragment;
        bool commitFails, localFails, compensated;
    } cases[] = {
        {"the caller's writes", "", "", false, true, false},
        {"reading the brokerage's account", catalog, "WHERE descrit = 'Ombrix'", false, false, false},
        {"the payment mode", SharedCatalog(), "FROM tbModos_Pagamento WHERE modo_pag_id", false, false, false},
        {"the transfer", catalog, "INSERT INTO tbContas_Bancarias_Transferencias", false, false, false},
        {"storing trf_id", SharedCatalog(), "SET trf_id", false, false, true},
        {"the commit", SharedCatalog(), "", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL, trf_id = NULL");
        accounting.Execute("DELETE FROM tbContas_Bancarias_Transferencias");
        Tivane.Reset();
        wire.failCatalog = c.catalog;
        wire.failFragment = c.fragment;
        if (c.commitFails) wire.failCommitCatalog = SharedCatalog();
        std::string message;
        EXPECT_FALSE(RecordPayment(
            [&] {
                if (c.localFails) return false;
                return PayInstalment();
            },
            Payment(), message));
        EXPECT_EQ(message.empty(), c.localFails) << message;
        ExpectConsistent(false);
        EXPECT_EQ(TransferCount(), c.compensated ? 2 : 0);
        if (c.compensated) {
            EXPECT_EQ(Acc("SELECT doc_no FROM tbContas_Bancarias_Transferencias WHERE trf_id = " + S(LastTransfer())),
                      "(Anulação sem efeito)");
        }
        wire.Clear();
        // The next payment goes through.
        ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
        ExpectConsistent(true);
    }
}

TEST_F(PaymentUnit, AnUndoingThatFailsLeavesThePaymentAsItWas)
{
    std::string message;
    ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
    const std::string paid = TrfId(1);
    PaymentTransfer undo = Payment();
    undo.Anulacao = true;
    const struct
    {
        std::string step, fragment;
        bool commitFails;
        long transfers; // after the attempt: the payment, and a reversal with its compensation
    } cases[] = {
        {"the reversing transfer", "INSERT INTO tbContas_Bancarias_Transferencias", false, 1},
        {"storing trf_id", "SET trf_id", false, 3},
        {"the commit", "", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        accounting.Execute("DELETE FROM tbContas_Bancarias_Transferencias WHERE trf_id <> " + paid);
        Tivane.Reset();
        wire.failCatalog = c.fragment == "SET trf_id" ? SharedCatalog() : catalog;
        wire.failFragment = c.fragment;
        if (c.commitFails) wire.failCommitCatalog = SharedCatalog();
        EXPECT_FALSE(RecordPayment(
            [&] {
                Lock();
                policies::Data.SqlServer().Execute(
                    "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL WHERE p_pagamento_id = " +
                    S(instalment));
                return true;
            },
            undo, message));
        EXPECT_NE(message, "");
        ExpectConsistent(true);
        EXPECT_EQ(TrfId(1), paid);
        EXPECT_EQ(TransferCount(), c.transfers);
        wire.Clear();
    }
}

TEST_F(PaymentUnit, ACompensationThatCannotBeWrittenIsSaidWithTheTransfersNumber)
{
    wire.failCommitCatalog = SharedCatalog();
    std::string message;
    // The commit fails, and so does the reversing transfer after it.
    bool result = RecordPayment(
        [&] {
            wire.failCatalog = catalog;
            wire.failFragment = "(Doc: (Anulação sem efeito))";
            return PayInstalment();
        },
        Payment(), message);
    EXPECT_FALSE(result);
    const long trf = LastTransfer();
    EXPECT_NE(
        message.find("A transferência nº " + S(trf) + " ficou registada no Tivane sem o pagamento que a originou"),
        std::string::npos)
        << message;
}

TEST_F(PaymentUnit, AUnitChosenAsADeadlocksVictimKeepsNothingAndSaysAnotherUserWasWriting)
{
    const struct
    {
        std::string step, fragment;
        bool trapped;  // the caller's writes report their own error and answer false, as the windows' do
        long transfers; // the transfer and its reversal once it was written
    } cases[] = {
        {"the caller's writes, trapped", "SET pago = 120", true, 0},
        {"the caller's writes, raised", "SET pago = 120", false, 0},
        {"storing trf_id", "SET trf_id", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL, trf_id = NULL");
        accounting.Execute("DELETE FROM tbContas_Bancarias_Transferencias");
        Tivane.Reset();
        wire.failCatalog = SharedCatalog();
        wire.failFragment = c.fragment;
        wire.failVictim = true;
        std::string message;
        PaymentEnd end = PaymentEnd::Kept;
        EXPECT_FALSE(RecordPayment(
            [&] {
                try {
                    return PayInstalment();
                } catch (...) {
                    if (!c.trapped) throw;
                    return false;
                }
            },
            Payment(), message, &end));
        EXPECT_EQ(end, PaymentEnd::Told);
        EXPECT_EQ(message, VictimText);
        ExpectConsistent(false);
        EXPECT_EQ(TransferCount(), c.transfers);
        EXPECT_EQ(Shared("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "0");
        wire.Clear();
    }
}

TEST_F(PaymentUnit, ATransactionTheCallerHoldsIsRefused)
{
    policies::Data.SqlServer().BeginTrans("caller");
    std::string message;
    EXPECT_FALSE(RecordPayment([&] { return PayInstalment(); }, Payment(), message));
    EXPECT_NE(message, "");
    EXPECT_EQ(TransferCount(), 0);
    policies::Data.SqlServer().RollbackTrans();
}

TEST_F(PaymentUnit, ACatalogFoundCurrentCostsAPaymentAndAnUndoOneOpeningOfTheLink)
{
    const std::string login = component.database.User() + "@" + catalog;
    const auto openings = [&] { return std::count(wire.logins.begin(), wire.logins.end(), login); };
    const auto unpay = [&] {
        Lock();
        policies::Data.SqlServer().Execute(
            "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL WHERE p_pagamento_id = " + S(instalment));
        return true;
    };
    PaymentTransfer undo = Payment();
    undo.Anulacao = true;
    std::string message;
    // The first payment of the process checks the catalog on an opening of its own.
    ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
    EXPECT_EQ(openings(), 2);
    for (const char* what : {"an undo", "a payment", "an undo again"}) {
        SCOPED_TRACE(what);
        wire.Clear();
        const bool undoing = std::string(what).find("undo") != std::string::npos;
        ASSERT_TRUE(undoing ? RecordPayment(unpay, undo, message)
                            : RecordPayment([&] { return PayInstalment(); }, Payment(), message))
            << message;
        EXPECT_EQ(openings(), 1);
        EXPECT_EQ(Net(), undoing ? "0" : "120");
    }
}

// The link is encrypted and verified as the component's own connection is, whatever form tbConfig gives
// its server. A name the server's certificate does not hold (localhost, where it names 127.0.0.1) is
// refused in Portuguese, naming the server as the link reaches it and what tbConfig must say, with
// nothing written, while the shared connection's name verifies; the name it holds pays.
TEST_F(PaymentUnit, TheLinkPaysOnlyThroughAServerWhoseCertificateVerifies)
{
    if (component.database.DatabaseEngine() != dbschema::Engine::Postgres)
        GTEST_SKIP() << "a local server's folder has nothing to verify";
    db::Connection& shared = policies::Data.SqlServer();
    shared.Close();
    shared.Open(component.database.ConnectionString() + ";Encrypt=yes");
    const std::string port = server.substr(server.rfind(',') + 1);
    component.Execute("UPDATE tbConfig SET valor = 'tcp:localhost," + port + "' WHERE variavel = 'FXiDatabase_host'");
    const std::string refused =
        "A base de dados da contabilidade (" + catalog + " em tls:localhost," + port +
        ") não foi usada: não foi possível verificar o servidor (não aceita ligações cifradas, ou o seu certificado "
        "não é de uma autoridade em que este computador confia ou não indica o nome com que é alcançado), e a "
        "palavra-passe não é enviada a um servidor que não foi verificado. Peça ao administrador que indique em "
        "tbConfig, na linha 'FXiDatabase_host' (module_id 354), o servidor com o nome que o seu certificado indica, "
        "na forma tls:<nome>,<porta>.";
    EXPECT_EQ(TivaneEmpresaID(true, policies::Data.strSQLUser, policies::Data.strSQLPassword), "");
    EXPECT_EQ(Tivane.strTivaneLastError, refused);
    ExpectPaymentRefusedAs(refused + " Nada foi gravado.");

    component.Execute("UPDATE tbConfig SET valor = '" + server + "' WHERE variavel = 'FXiDatabase_host'");
    const std::string link = TivaneEmpresaID(true, policies::Data.strSQLUser, policies::Data.strSQLPassword);
    EXPECT_EQ(db::ConnectionString::Parse(link).Get("Encrypt"), "yes") << link;
    Tivane.cnTivane.Close();
    std::string message;
    ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
    ExpectConsistent(true);
}

// A desktop told at its start that the accounting catalog lacks a version: no later payment of that
// desktop passes the gate.
TEST_F(PaymentUnit, ACatalogToldOutdatedAtTheStartRefusesEveryPaymentAfterIt)
{
    accounting.Execute("DELETE FROM tbSchema_Versoes WHERE versao = 474");
    const std::string outdated = dbschema::OutdatedAccountingText(db::EncryptedDataSource(server), catalog);
    EXPECT_EQ(RecoverPendingTransfers(0), std::vector<std::string>{dbschema::OutdatedAccountingText(
                                              db::EncryptedDataSource(server), catalog,
                                              dbschema::OutdatedWhen::FirstConnection)});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("payment " + S(attempt));
        ExpectPaymentRefusedAs(outdated);
    }
}

// The accounting catalog put back from a copy made at an earlier version, under a desktop that found
// it current: the user reads the text that names its upgrade, never the engine's words, and nothing
// is written.
TEST_F(PaymentUnit, ACatalogPutBackFromAnOlderCopyIsNamedWithNothingWritten)
{
    const std::string outdated = dbschema::OutdatedAccountingText(db::EncryptedDataSource(server), catalog);
    // Its transfers table as that version made it, and its version rows.
    const auto putBack = [&](int version) {
        accounting.Execute("DROP TABLE tbContas_Bancarias_Transferencias");
        for (const auto& m : dbschema::AccountingMigrations())
            for (const std::string& batch : dbschema::SplitBatches(m.sql))
                if (m.version <= version && (batch.find("TABLE tbContas_Bancarias_Transferencias") != std::string::npos ||
                                             batch.find("ON tbContas_Bancarias_Transferencias") != std::string::npos) &&
                    batch.find("UPDATE ") == std::string::npos)
                    accounting.Execute(batch);
        accounting.Execute("DELETE FROM tbSchema_Versoes WHERE versao > " + S(version));
    };
    for (const int version : {40, 472}) {
        SCOPED_TRACE("put back at version " + S(version));
        Tivane.Reset();
        std::string message;
        ASSERT_TRUE(RecordPayment([&] { return PayInstalment(); }, Payment(), message)) << message;
        component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = NULL, trf_id = NULL");
        putBack(version);
        if (version == 40) {
            // A payment: its transfer cannot carry the payment's key.
            ExpectPaymentRefusedAs(outdated);
        } else {
            // The recovery of a payment never kept: it cannot tell its own reversals, and nothing will
            // until the upgrade. Met by a payment of its receipt, then by the receipt's opening.
            const auto waits = [&](const char* key) {
                component.Execute("INSERT INTO tbTransferencias_Pendentes (chave, tipo, related_id, recibo_id, "
                                  "recibo_no, anulacao) VALUES ('" + std::string(key) + "', 1, " + S(instalment) +
                                  ", " + S(receipt) + ", '2024000006', 0)");
            };
            const auto once = [&](const std::string& text) {
                const auto first = text.find(outdated);
                return first != std::string::npos && text.find(outdated, first + 1) == std::string::npos &&
                       text.find("ainda não foi preparada", first + outdated.size()) == std::string::npos &&
                       text.find("tente de novo") == std::string::npos &&
                       text.find("próxima tentativa") == std::string::npos;
            };
            waits("chave-1");
            std::string message;
            PaymentEnd end = PaymentEnd::Kept;
            EXPECT_FALSE(RecordPayment([&] { return PayInstalment(); }, Payment(), message, &end));
            EXPECT_EQ(end, PaymentEnd::Told);
            EXPECT_TRUE(once(message)) << message;
            waits("chave-2");
            const std::vector<std::string> told = RecoverPendingTransfers(receipt);
            ASSERT_EQ(told.size(), 1u) << "the first key was told with the payment";
            EXPECT_TRUE(once(told[0])) << told[0];
            EXPECT_NE(told[0].find("Serão anulados depois dessa actualização"), std::string::npos) << told[0];
            EXPECT_EQ(TransferCount(), 0);
            EXPECT_EQ(Shared("SELECT COUNT(*) FROM tbTransferencias_Pendentes"), "2");
            component.Execute("DELETE FROM tbTransferencias_Pendentes");
        }
        // Brought up to date again for the next case.
        dbschema::ApplyMigrations(accounting, dbschema::AccountingMigrations());
    }
}

} // namespace
} // namespace tivanetest
