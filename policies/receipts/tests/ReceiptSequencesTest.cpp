// Random sequences of what a day's work does to the receipts of one contract (new premiums, refunds
// and claims, changes of total, returns, deletions, conversions, moves between terms of different
// insurers, provisional regenerations), each step as the savers and commands write it. After every
// step the books balance, every returned or deleted receipt is square with every contact, nothing
// points at a receipt that is gone, and every plan kind's instalment asks for the receipt's amount.
#include "ReceiptFixture.h"

#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "policies/receipts/logic/Provisorios.h"
#include "policies/receipts/logic/ReceiptCommands.h"

#include <map>
#include <random>
#include <set>

using namespace receiptstest;
using namespace policies::modRecibos;
using core::Currency;

namespace {

// Every question answered Yes, every message OK, every receipt number asked for typed.
class AnsweringPrompts : public ui::testkit::ScriptedPrompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        shown_.push_back({"MsgBox", prompt, title, buttons});
        return (buttons & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    }
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string&) override
    {
        shown_.push_back({"InputBox", prompt, title, 0});
        return "C-" + std::to_string(++typed_);
    }

private:
    int typed_ = 0;
};

std::string List(const std::set<long>& ids)
{
    std::string out;
    for (long id : ids)
        out += (out.empty() ? "" : ", ") + S(id);
    return out.empty() ? "0" : out;
}

class ReceiptSequences : public ReceiptFixture
{
protected:
    AnsweringPrompts answers; // over the fixture's script

    // One contract of its own per sequence: a client, two terms, each of its own insurer.
    struct Contract
    {
        long client = 0, insurer[2] = {}, term[2] = {}, guia[2] = {};
        std::string number;
        std::set<long> ever, instalments; // every receipt and instalment it had
    } k;
    std::mt19937 rng{20261214};
    int made = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        for (const char* right : {"#0007", "#0013", "#0083"})
            Grant(right);
    }

    long Pick(long n) { return std::uniform_int_distribution<long>(0, n - 1)(rng); }
    Currency Amount() { return Eur(1000 + Pick(49000)); }

    void NewContract(int n)
    {
        k = Contract{};
        k.number = "AU-" + S(n);
        k.client = Contact("tbClientes", "cliente_id", 1000 + n, "'Cliente " + S(n) + "'");
        for (int i = 0; i < 2; ++i) {
            k.insurer[i] = Contact("tbSeguradoras", "seguradora_id", 2000 + 2 * n + i, "'Seguradora " + S(n) + "'");
            k.term[i] = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                         "data_inicio, data_termo) VALUES (" +
                                         S(k.client) + ", " + S(k.insurer[i]) + ", '" + k.number + "', '" +
                                         S(2025 + i) + "-01-01', '" + S(2025 + i) + "-12-31')");
            k.guia[i] = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(k.insurer[i]) + ")");
        }
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(k.term[0]) + " WHERE apolice_id IN (" +
                          S(k.term[0]) + ", " + S(k.term[1]) + ")");
        component.GrantContract(k.term[0]);
    }

    struct Live
    {
        long id, tipo, apolice;
        std::string number;
    };
    std::vector<Live> Receipts()
    {
        std::vector<Live> out;
        db::Recordset rs(policies::Data.SqlServer(),
                         "SELECT recibo_id, tipo_id, apolice_id, recibo_no FROM tbClientes_Rarireze_Recibos WHERE "
                         "apolice_id IN (" +
                             S(k.term[0]) + ", " + S(k.term[1]) + ") ORDER BY recibo_id");
        for (; !rs.EOF(); rs.MoveNext())
            out.push_back({core::CLng(rs["recibo_id"].Value()), core::CLng(rs["tipo_id"].Value()),
                           core::CLng(rs["apolice_id"].Value()), core::CStr(rs["recibo_no"].ValueOr(core::Variant("")))});
        return out;
    }
    int TermOf(long apolice) const { return apolice == k.term[0] ? 0 : 1; }
    static ReceiptKind KindOf(long tipo)
    {
        if (tipo == 3 || tipo == 7) return ReceiptKind::Estorno;
        if (tipo == 5 || tipo == 8 || tipo == 9 || tipo == 10) return ReceiptKind::Sinistro;
        return ReceiptKind::Premio;
    }
    static long TagOf(long tipo)
    {
        switch (tipo) {
        case 2: return 3;
        case 4: return 6;
        case 3: return 5;
        case 5: return 9;
        case 6: case 7: case 8: return 8;
        case 9: return 10;
        case 10: return 11;
        default: return 1;
        }
    }

    ReceiptValues Pane(ReceiptKind kind, long tag, int t)
    {
        ReceiptValues v = kind == ReceiptKind::Premio ? NewPremium() : kind == ReceiptKind::Estorno ? NewRefund() : NewClaim(tag);
        v.Apolice_ID = k.term[t];
        v.Apolice_Main_ID = k.term[0];
        v.Contacto_ID = k.client;
        v.Seguradora_ID = k.insurer[t];
        v.Apolice_No = k.number;
        v.RowTag = tag;
        v.Premio_Total = Amount();
        v.Premio_Comercial = kind == ReceiptKind::Sinistro ? Currency() : v.Premio_Total;
        v.Premio_Simples = kind == ReceiptKind::Sinistro ? Currency() : v.Premio_Total;
        return v;
    }

    // The window's side of a command on a receipt: the header may still show the other insurer.
    CommandContext Ctx(const Live& r)
    {
        CommandContext c;
        c.Apolice_ID = r.apolice;
        c.Apolice_Main_ID = k.term[0];
        c.Contacto_ID = k.client;
        c.Seguradora_ID = k.insurer[Pick(2)];
        c.Apolice_No = k.number;
        c.Caption = "Apólice " + k.number;
        c.HasRows = true;
        c.RowKey = "#" + S(r.id);
        c.RowNumber = r.number;
        c.RowTag = TagOf(r.tipo);
        return c;
    }

    // A mailing line about the receipt and one about each of its instalments.
    void Mailings(long id)
    {
        component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) VALUES (1, " + S(id) + ")");
        component.Execute("INSERT INTO tbMailling_Details (tipo_id, related_id) SELECT 2, p_pagamento_id FROM "
                          "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                          S(id));
    }

    std::string New(ReceiptKind kind, long tag)
    {
        const int t = int(Pick(2));
        ReceiptValues v = Pane(kind, tag, t);
        v.IsNew = true;
        v.NewTipo = kind == ReceiptKind::Premio ? (tag == 3 ? 2 : 1) : 0;
        v.Recibo_No = "N-" + S(++made);
        // The insurer's guide lists the number: the save links it.
        component.Execute("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(k.guia[t]) + ", '" +
                          v.Recibo_No + "')");
        const WriteResult r = Write(kind, v);
        EXPECT_TRUE(r.Saved);
        if (r.Saved) Mailings(r.Recibo_ID);
        return "new " + S(tag) + " in " + S(t);
    }

    // One random step; its description for the failure messages.
    std::string Step()
    {
        const std::vector<Live> live = Receipts();
        const long op = Pick(10);
        if (op <= 2 || live.empty()) {
            static const struct
            {
                ReceiptKind kind;
                long tag;
            } kinds[] = {{ReceiptKind::Premio, 1}, {ReceiptKind::Premio, 3}, {ReceiptKind::Estorno, 5},
                         {ReceiptKind::Sinistro, 9}, {ReceiptKind::Sinistro, 10}};
            const auto& c = kinds[Pick(5)];
            return New(c.kind, c.tag);
        }
        if (op == 3) {
            const int t = int(Pick(2));
            AnnualAmounts a;
            a.Premio_Simples = a.Premio_Comercial = a.Premio_Total = Amount();
            a.Mediacao = 0.1;
            static const long intervals[] = {0, 3, 6, 12};
            const auto series = ProvisionalSeries(intervals[Pick(4)], core::DateSerial(2025 + t, 1, 1),
                                                  core::DateSerial(2025 + t, 12, 31), a);
            EXPECT_TRUE(WriteProvisionalSeries({k.term[t], k.client, "ana", 0}, series));
            for (const Live& r : Receipts())
                if (r.tipo == 4 && !k.ever.count(r.id)) {
                    component.Execute("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" +
                                      S(k.guia[t]) + ", 'P', " + S(r.id) + ")");
                    Mailings(r.id);
                }
            return "provisional receipts of " + S(t);
        }
        const Live r = live[std::size_t(Pick(long(live.size())))];
        const ReceiptKind kind = KindOf(r.tipo);
        const std::string which = " " + S(r.id) + " (" + S(r.tipo) + ")";
        switch (op) {
        case 4:
            Devolver(kind, Ctx(r));
            return "return" + which;
        case 5:
            Eliminar(kind, Ctx(r));
            return "delete" + which;
        case 6:
            Converter(Ctx(r));
            return "convert" + which;
        case 7:
            Transferir(kind, Ctx(r), S(k.term[1 - TermOf(r.apolice)]), "", {});
            return "move" + which;
        default: {
            if (r.tipo == 6 || r.tipo == 7 || r.tipo == 8 || r.tipo == 10) return "nothing";
            ReceiptValues v = Stored(Pane(kind, TagOf(r.tipo), TermOf(r.apolice)), r.id, TagOf(r.tipo));
            v.Recibo_No = r.number;
            EXPECT_TRUE(Write(kind, v).Saved) << which;
            return "change of total" + which;
        }
        }
    }

    void Check(const std::string& step)
    {
        std::set<long> live;
        for (const Live& r : Receipts())
            live.insert(r.id);
        k.ever.insert(live.begin(), live.end());
        {
            db::Recordset rs(policies::Data.SqlServer(),
                             "SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id IN (" +
                                 List(live) + ")");
            for (; !rs.EOF(); rs.MoveNext())
                k.instalments.insert(core::CLng(rs["p_pagamento_id"].Value()));
        }
        std::set<long> gone;
        for (long id : k.ever)
            if (!live.count(id)) gone.insert(id);
        const std::string ever = List(k.ever);

        // Each entry of the contract's receipts balances; each contact's totals are its rows.
        EXPECT_EQ(Count("FROM (SELECT lancamento_id FROM tbPOC_Lancamentos_Details WHERE related_id IN (" + ever +
                        ") GROUP BY lancamento_id HAVING SUM(debito) <> SUM(credito)) AS x"),
                  0)
            << step;
        for (long contact : {k.client, k.insurer[0], k.insurer[1]}) {
            const std::string of = " FROM tbContactos_ContasCorrentes WHERE contacto_id = " + S(contact);
            EXPECT_EQ(Money("SELECT COALESCE(SUM(tdebitos), 0) FROM tbContactos_Totais_Acumulados WHERE contacto_id = " +
                            S(contact)),
                      Money("SELECT COALESCE(SUM(debito), 0)" + of))
                << step;
            EXPECT_EQ(Money("SELECT COALESCE(SUM(tcreditos), 0) FROM tbContactos_Totais_Acumulados WHERE contacto_id = " +
                            S(contact)),
                      Money("SELECT COALESCE(SUM(credito), 0)" + of))
                << step;
        }
        // A returned or deleted receipt is square with every contact.
        EXPECT_EQ(Count("FROM (SELECT related_id FROM tbContactos_ContasCorrentes WHERE (related_id IN (" + List(gone) +
                        ") OR related_id IN (SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE tipo_id IN (6, 7, "
                        "8, 10) AND recibo_id IN (" +
                        ever + "))) GROUP BY related_id, contacto_id HAVING SUM(debito) <> SUM(credito)) AS x"),
                  0)
            << step;
        // Nothing points at a receipt that is gone.
        const std::string goneList = List(gone);
        std::set<long> goneInstalments;
        {
            db::Recordset rs(policies::Data.SqlServer(),
                             "SELECT p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id IN (" +
                                 ever + ")");
            std::set<long> present;
            for (; !rs.EOF(); rs.MoveNext())
                present.insert(core::CLng(rs["p_pagamento_id"].Value()));
            for (long id : k.instalments)
                if (!present.count(id)) goneInstalments.insert(id);
        }
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id IN (" + goneList + ")"), 0) << step;
        EXPECT_EQ(Count("FROM tbGuias_Details WHERE recibo_id IN (" + goneList + ")"), 0) << step;
        EXPECT_EQ(Count("FROM tbMailling_Details WHERE (tipo_id <> 2 AND tipo_id <> 6 AND related_id IN (" + goneList +
                        ")) OR ((tipo_id = 2 OR tipo_id = 6) AND related_id IN (" + List(goneInstalments) + "))"),
                  0)
            << step;
        // Every plan kind's single instalment has its plan and asks for the receipt's amount; no
        // refund or indemnity has a plan amount.
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos r WHERE r.recibo_id IN (" + ever +
                        ") AND r.tipo_id IN (1, 2, 4, 9) AND r.p_directo = 0 AND (r.pp_num IS NULL OR r.pp_num <> 1 OR "
                        "r.pp_valor <> r.premio_total OR r.premio_total <> (SELECT SUM(p.valor) FROM "
                        "tbClientes_Rarireze_Recibos_Pagamentos p WHERE p.recibo_id = r.recibo_id))"),
                  0)
            << step;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id IN (" + ever +
                        ") AND tipo_id IN (3, 5, 7, 8) AND COALESCE(pp_valor, 0) <> 0"),
                  0)
            << step;
    }
};

TEST_F(ReceiptSequences, BooksBalanceAndNothingPointsAtAGoneReceipt)
{
    constexpr int sequences = 250, steps = 8;
    for (int n = 1; n <= sequences && !HasFailure(); ++n) {
        NewContract(n);
        std::string trail;
        for (int s = 0; s < steps && !HasFailure(); ++s) {
            trail += (trail.empty() ? "" : ", ") + Step();
            Check("sequence " + S(n) + ": " + trail);
        }
    }
    EXPECT_EQ(capture.Reports(), std::vector<com::standins::testkit::ErrorReport>{});
    ExpectBalancedBooks();
}

} // namespace
