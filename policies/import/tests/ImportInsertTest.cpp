// A new insurer receipt stored by the import: the record completed from its term, the row, the
// insurer's guide lines, the current-account legs and the planned payment of its kind, and what a
// refusal or a refused write leaves (nothing of the call).
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;
using core::Variant;

namespace {

using policies::testing::S;
using policies::testing::Show;

class Inserting : public ::testing::Test, protected policies::testing::ImportFixture
{
protected:
    void SetUp() override
    {
        modCode::PendingPosting.Reset();
        client = Contact("tbClientes", "cliente_id", 123, "'Maria O''Neil'");
        insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
        Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
        term = Term("1", "3");
    }

    // A term of the client's (its own contract) with its place of payment and mode.
    long Term(const std::string& localPagamento, const std::string& modoPag, const std::string& inicio = "2025-01-01",
              const std::string& termo = "2025-12-31", const std::string& numero = "AU-1")
    {
        std::string converted = numero;
        std::erase(converted, '-');
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id) VALUES (" +
            S(client) + ", " + S(insurer) + ", '" + numero + "', '" + converted + "', 1, 0, '" + inicio + "', '" +
            termo + "', " + localPagamento + ", " + modoPag + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        return id;
    }

    ReciboData Premium(const std::string& numero) const
    {
        ReciboData r;
        r.Tipo = zbReciboPremio;
        r.Apolice_ID = term;
        r.Seguradora_ID = insurer;
        r.Recibo_No = numero;
        r.Apolice_No = "AU-1";
        r.Data_Emissao = DateSerial(2025, 3, 1);
        r.Data_Vencimento = DateSerial(2025, 3, 20);
        r.Data_Inicio = DateSerial(2025, 3, 1);
        r.Data_Fim = DateSerial(2025, 5, 31);
        r.Premio_Simples = Currency(80);
        r.Premio_comercial = Currency(100);
        r.Premio_total = Currency(130);
        return r;
    }

    struct Outcome
    {
        std::string result;
        std::string warnings;
        ReciboData r;
        long flags = 0;
    };
    // The insert path alone, in a frame of its own that commits at its end.
    Outcome Insert(ReciboData r, const ContractUpdate& update = {})
    {
        Outcome out;
        ImportFrame frame("Importar", out.warnings);
        out.result = frame.Run([&](ImportFrame& f) {
            f.BeginAsWriter(ReceiptNumberLock(ConvertNumber(r.Recibo_No), r.Aux_ID));
            InserirRecibo(f, r, out.flags, update);
        });
        out.r = r;
        return out;
    }


    long client = 0, insurer = 0, term = 0;
};

TEST_F(Inserting, TheRecordIsCompletedFromItsTermAndStored)
{
    const long atInsurer = Term("2", "NULL");
    const long noPlace = Term("NULL", "4");
    using Expected = std::vector<std::pair<const char*, std::string>>;
    const struct
    {
        const char* what;
        std::function<void(ReciboData&)> change;
        Expected expected; // the same in the stored row and in the record written back
        long legs;
    } cases[] = {
        {"mediation without percentage",
         [](ReciboData& r) { r.Comissao_M = Currency(12), r.Comissao_m_Perc = SemPercentagem; },
         {{"comissao_m", "12"}, {"comissao_m_perc", "0.12"}}, 2},
        {"collection by its percentage",
         [](ReciboData& r) {
             r.Premio_comercial = Currency(200), r.Comissao_C = Currency(99), r.Comissao_c_Perc = 0.05;
         },
         {{"comissao_c", "10"}, {"comissao_c_perc", "0.05"}}, 2},
        {"brokerage without percentage",
         [](ReciboData& r) {
             r.Premio_comercial = Currency(200), r.Comissao_CR = Currency(8), r.Comissao_cr_Perc = SemPercentagem;
         },
         {{"comissao_cr", "8"}, {"comissao_cr_perc", "0.04"}, {"comissao_m", "0"}}, 2},
        {"no commercial premium",
         [](ReciboData& r) {
             r.Premio_comercial = {}, r.Comissao = Currency(7), r.Comissao_Perc = 0.3, r.Comissao_M = Currency(5),
             r.Comissao_m_Perc = SemPercentagem;
         },
         {{"comissao", "7"}, {"comissao_perc", "0"}, {"comissao_m", "5"}, {"comissao_m_perc", "0"}}, 2},
        {"no issue date", [](ReciboData& r) { r.Data_Emissao = {}; },
         {{"data_emissao", "2025-03-05"}, {"data_vencimento", "2025-03-20"}}, 2},
        {"the term's place of payment at the insurer",
         [&](ReciboData& r) { r.Apolice_ID = atInsurer, r.P_Directo = -1; }, {{"p_directo", "1"}}, 0},
        {"no place of payment on the term", [&](ReciboData& r) { r.Apolice_ID = noPlace, r.P_Directo = -1; },
         {{"p_directo", "0"}, {"pp_modo_pag", "4"}}, 2},
        {"an unknown place of payment", [](ReciboData& r) { r.P_Directo = 5; },
         {{"p_directo", "0"}, {"pp_modo_pag", "3"}, {"contacto_id", S(client)}}, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        ReciboData r = Premium("C" + S(++n));
        c.change(r);
        const Outcome o = Insert(r);
        ASSERT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.flags, 2) << c.what;
        ASSERT_EQ(Show(Stored("recibo_no", o.r.Recibo_ID)), "C" + S(n)) << c.what << ": the id written back";
        for (const auto& [column, value] : c.expected) {
            EXPECT_EQ(Show(Stored(column, o.r.Recibo_ID)), value) << c.what << ": " << column;
            EXPECT_EQ(Show(FindReciboField(column)->Get(o.r)), value) << c.what << ": the record's " << column;
        }
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(o.r.Recibo_ID)), c.legs) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(o.r.Recibo_ID)),
                  c.legs ? 1 : 0)
            << c.what;
    }
    // Creation and change dates of 0: the server's date and time.
    const long last = core::CLng(Committed("SELECT MAX(recibo_id) FROM tbClientes_Rarireze_Recibos"));
    const double today = core::CDate(modCode::GetServerDate()).Serial();
    for (const char* column : {"created_date", "modified_date"}) {
        const Variant stamp = Stored(column, last);
        ASSERT_TRUE(stamp.IsDate()) << column;
        EXPECT_NEAR(core::CDate(stamp).Serial(), today, 1.0) << column;
    }
}

TEST_F(Inserting, LegsAndPaymentsByKind)
{
    const struct
    {
        const char* what;
        long tipo, pDirecto;
        long movimento; // 0: no legs
        bool clientDebit;
        const char* paymentDate; // "": no payment row
        const char* planStart;   // "": no plan columns
        bool refundReset;
    } cases[] = {
        {"a premium collected by the brokerage", 1, 0, 1, true, "2025-03-20", "2025-03-20", false},
        {"a premium collected by the insurer", 1, 1, 0, false, "", "", false},
        {"a refund paid by the insurer", 3, 1, 0, false, "", "", true},
        {"a refund", 3, 0, 11, false, "", "", true},
        {"an indemnity", 5, 0, 24, false, "", "", false},
        {"a reimbursement", 9, 0, 37, true, "2025-03-01", "2025-03-01", false},
        {"another kind", 7, 0, 0, false, "", "", false},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium(std::string("K") + c.what);
        r.Tipo = c.tipo, r.P_Directo = c.pDirecto;
        const Outcome o = Insert(r);
        ASSERT_EQ(o.result, "") << c.what;
        const long id = o.r.Recibo_ID;
        EXPECT_EQ(Show(Stored("tipo_id", id)), S(c.tipo)) << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id)), c.movimento ? 2 : 0)
            << c.what;
        if (c.movimento) {
            EXPECT_EQ(Legs(client, id, c.movimento), c.clientDebit ? "130/0" : "0/130") << c.what;
            EXPECT_EQ(Legs(insurer, id, c.movimento), c.clientDebit ? "0/130" : "130/0") << c.what;
            EXPECT_EQ(Show(Committed("SELECT descrit FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id))),
                      "Recibo nº " + r.Recibo_No + ", Apólice nº AU-1")
                << c.what;
        }
        const std::string payments = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id);
        EXPECT_EQ(Count(payments), *c.paymentDate ? 1 : 0) << c.what;
        if (*c.paymentDate) {
            EXPECT_EQ(Show(Committed("SELECT data" + payments)), c.paymentDate) << c.what;
            EXPECT_EQ(Show(Committed("SELECT valor" + payments)), "130") << c.what;
            EXPECT_EQ(Show(Committed("SELECT contacto_id" + payments)), S(client)) << c.what;
            EXPECT_EQ(Show(Committed("SELECT modo_pag_id" + payments)), "3") << c.what;
            EXPECT_EQ(Show(Committed("SELECT pago" + payments)), "0") << c.what << ": nothing paid yet";
        }
        const std::string plan = Show(Stored("pp_num", id)) + " " + Show(Stored("pp_valor", id)) + " " +
                                 Show(Stored("pp_prestacao_min", id)) + " " + Show(Stored("pp_data_inicio", id)) +
                                 " " + Show(Stored("pp_modo_pag", id));
        if (*c.planStart)
            EXPECT_EQ(plan, std::string("1 130 130 ") + c.planStart + " 3") << c.what;
        else if (c.refundReset)
            EXPECT_EQ(plan, "Null 0 Null Null 0") << c.what;
        else if (c.tipo == 5)
            EXPECT_EQ(plan, "Null 0 Null Null Null") << c.what << ": registered unpaid";
        else
            EXPECT_EQ(plan, "Null Null Null Null Null") << c.what;
        EXPECT_EQ(Show(Stored("tipo_pag_devolucao", id)), c.refundReset ? "0" : "Null") << c.what;
        EXPECT_EQ(Show(Stored("p_directo", id)), S(c.pDirecto)) << c.what;
    }
    EXPECT_EQ(Show(Committed("SELECT SUM(debito) - SUM(credito) FROM tbPOC_Lancamentos_Details")), "0")
        << "every entry balances";
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 4) << "one entry per kind that posts";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Inserting, TheInsurersGuideLinesAndANumberWithAnApostrophe)
{
    const auto guide = [&](long seguradora) {
        return component.Insert("INSERT INTO tbGuias (seguradora_id, guia_no) VALUES (" + S(seguradora) + ", 'G')");
    };
    const auto line = [&](long guia, const std::string& recibo) {
        return component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" + S(guia) +
                                ", 'O''NEIL/1', " + recibo + ")");
    };
    const long own = guide(insurer), other = guide(insurer + 100);
    const long free1 = line(own, "NULL"), free2 = line(own, "0"), linked = line(own, "999"),
               foreign = line(other, "NULL");

    const Outcome o = Insert(Premium("O'NEIL/1"));
    ASSERT_EQ(o.result, "");
    const auto linkOf = [&](long detail) {
        return Show(Committed("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(detail)));
    };
    EXPECT_EQ(linkOf(free1), S(o.r.Recibo_ID));
    EXPECT_EQ(linkOf(free2), S(o.r.Recibo_ID));
    EXPECT_EQ(linkOf(linked), "999");
    EXPECT_EQ(linkOf(foreign), "Null");
    EXPECT_EQ(Show(Stored("recibo_no", o.r.Recibo_ID)), "O'NEIL/1");
    EXPECT_EQ(Show(Committed("SELECT descrit FROM tbContactos_ContasCorrentes WHERE contacto_id = " + S(client) +
                             " AND related_id = " + S(o.r.Recibo_ID))),
              "Recibo nº O'NEIL/1, Apólice nº AU-1");
}

TEST_F(Inserting, RefusalsLeaveNothing)
{
    const long noInsurerRow = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Seguradora Nova')");
    const struct
    {
        const char* what;
        std::function<void(ReciboData&)> change;
        ContractUpdate update;
        std::string result;
        bool warned; // the ledger's own message as a warning line
    } cases[] = {
        {"no term row", [](ReciboData& r) { r.Apolice_ID = 999999; }, {},
         "Erro, não foi possível abrir o registo de apólice durante o processo.", false},
        {"a contract recompute that did not run to its end", [](ReciboData&) {},
         [](long) { return false; }, "Erro de processamento", false},
        {"an insurer outside the chart of accounts", [&](ReciboData& r) { r.Seguradora_ID = noInsurerRow; }, {},
         "Erro, enquanto registava valores nas contas correntes do cliente.", true},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium("RF");
        c.change(r);
        const Outcome o = Insert(r, c.update);
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(o.flags, 2) << c.what;
        EXPECT_EQ(o.warnings.find("ERRO 003") != std::string::npos, c.warned) << c.what << ": " << o.warnings;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'RF'"), 0) << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), 0) << c.what;
    }
}

TEST_F(Inserting, ARefusedWriteUndoesTheWholeImport)
{
    // The receipt lies beyond the last term: the import renews the policy before it stores it.
    const long last = Term("1", "3", "2023-03-01", "2024-02-29", "RN-9");
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id, guia_no) VALUES (" + S(insurer) + ", 'G')");
    const long detail =
        component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(guia) + ", 'RW-1')");
    const std::string ledgerRefused = "Erro, enquanto registava valores nas contas correntes do cliente.";
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false); // the import's link is made again, through the refusing server
    const struct
    {
        const char* what;
        std::string fragment;
        bool recomputeFails;
        std::string result;
    } cases[] = {
        {"the receipt row", "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id", false, ""},
        {"the contract's premiums", "", true, ""},
        {"the guide link", "UPDATE tbGuias_Details", false, ""},
        {"the client's leg", "VALUES ( " + S(client) + ",1,", false, ledgerRefused},
        {"the insurer's leg", "VALUES ( " + S(insurer) + ",1,", false, ledgerRefused},
        {"the payment row", "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos", false, ""},
        {"the plan columns", "SET pp_valor=", false, ""},
    };
    for (const auto& c : cases) {
        ReciboData r = Premium("RW-1");
        r.Apolice_ID = 0, r.Apolice_No = "RN-9", r.Data_Emissao = DateSerial(2024, 9, 1),
        r.Data_Vencimento = DateSerial(2024, 9, 20), r.Data_Inicio = DateSerial(2024, 9, 1),
        r.Data_Fim = DateSerial(2024, 11, 30), r.Comissao = Currency(12);
        std::string warnings, changeLog;
        long flags = 0;
        bool recomputed = false;
        fragment = c.fragment;
        const std::string result = Importar(r, {}, warnings, flags, changeLog, [&](long apolice) {
            recomputed = apolice == r.Apolice_ID;
            return !c.recomputeFails;
        });
        fragment.clear();
        if (c.result.empty())
            EXPECT_EQ(result.rfind("Erro de processamento", 0), 0u) << c.what << ": " << result;
        else
            EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(flags, 2) << c.what;
        EXPECT_GT(r.Apolice_ID, last) << c.what << ": placed in the renewed term";
        EXPECT_EQ(recomputed, c.what != std::string("the receipt row")) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(last)), 1)
            << c.what << ": the renewal undone";
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0) << c.what;
        EXPECT_EQ(Show(Committed("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(detail))),
                  "Null")
            << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0) << c.what;
        EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 0) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), 0) << c.what;
    }

    // The same receipt without a fault: renewed, stored, committed.
    ReciboData r = Premium("RW-1");
    r.Apolice_ID = 0, r.Apolice_No = "RN-9", r.Data_Emissao = DateSerial(2024, 9, 1), r.Data_Vencimento = DateSerial(2024, 9, 20),
    r.Data_Inicio = DateSerial(2024, 9, 1), r.Data_Fim = DateSerial(2024, 11, 30), r.Comissao = Currency(12);
    std::string warnings, changeLog;
    long flags = 0;
    ASSERT_EQ(Importar(r, {}, warnings, flags, changeLog, [](long) { return true; }), "");
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(last)), 2);
    EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(r.Apolice_ID));
    EXPECT_EQ(Show(Committed("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(detail))),
              S(r.Recibo_ID));
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(r.Recibo_ID)), 2);
}

} // namespace
