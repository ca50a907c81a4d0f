// Any sequence of movements, with failures at random legs, leaves the books consistent: every entry
// balanced to the cent, made of the legs of one movement, and every contact's totals the sum of its
// current-account rows.
#include "policies/ledger/modCode_Ledger.h"

#include "LedgerFixture.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Types.h"
#include "policies/host/Data.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace policies;
using namespace policies::modCode;
using namespace ledgertest;
using core::Currency;

namespace {

class PostingSequences : public LedgerFixture
{
protected:
    struct Entry
    {
        Currency debito, credito, valor;
        std::set<long> related, tipos;
        int lines = 0;
    };

    void CheckBooks(const std::set<long>& posted, const std::map<long, int>& linesOf)
    {
        std::map<long, Entry> entries;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT lancamento_id, debito, credito, related_id, tipo_id FROM "
                                               "tbPOC_Lancamentos_Details");
            for (; !rs.EOF(); rs.MoveNext()) {
                Entry& e = entries[core::CLng(rs["lancamento_id"].Value())];
                e.debito += core::CCur(rs["debito"].Value());
                e.credito += core::CCur(rs["credito"].Value());
                e.related.insert(core::CLng(rs["related_id"].Value()));
                e.tipos.insert(core::CLng(rs["tipo_id"].Value()));
                ++e.lines;
            }
        }
        {
            db::Recordset rs(Data.SqlServer(), "SELECT lancamento_id, valor, tipo_id FROM tbPOC_Lancamentos");
            long headers = 0;
            for (; !rs.EOF(); rs.MoveNext(), ++headers) {
                const long id = core::CLng(rs["lancamento_id"].Value());
                ASSERT_TRUE(entries.count(id)) << "a header without lines: " << id;
                const Entry& e = entries[id];
                EXPECT_EQ(e.debito, e.credito) << "entry " << id;
                ASSERT_EQ(e.related.size(), 1u) << "entry " << id << " mixes movements";
                EXPECT_TRUE(posted.count(*e.related.begin())) << "entry of a failed movement: " << id;
                EXPECT_EQ(e.lines, linesOf.at(*e.related.begin())) << "entry " << id;
                EXPECT_EQ(e.tipos, std::set<long>{core::CLng(rs["tipo_id"].Value())});
            }
            EXPECT_EQ(headers, long(posted.size()));
            EXPECT_EQ(entries.size(), posted.size());
        }
        std::map<long, std::pair<Currency, Currency>> sums;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT contacto_id, debito, credito FROM tbContactos_ContasCorrentes");
            for (; !rs.EOF(); rs.MoveNext()) {
                auto& s = sums[core::CLng(rs["contacto_id"].Value())];
                s.first += core::CCur(rs["debito"].Value());
                s.second += core::CCur(rs["credito"].Value());
            }
        }
        db::Recordset rs(Data.SqlServer(), "SELECT contacto_id, tdebitos, tcreditos FROM tbContactos_Totais_Acumulados");
        std::size_t contacts = 0;
        for (; !rs.EOF(); rs.MoveNext(), ++contacts) {
            const long id = core::CLng(rs["contacto_id"].Value());
            EXPECT_EQ(core::CCur(rs["tdebitos"].Value()), sums[id].first) << "contact " << id;
            EXPECT_EQ(core::CCur(rs["tcreditos"].Value()), sums[id].second) << "contact " << id;
        }
        EXPECT_EQ(contacts, sums.size());
    }
};

TEST_F(PostingSequences, BooksStayBalancedWhateverFails)
{
    const long stranger = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Ninguém')");
    const long codes[] = {1, 2, 3, 7, 9, 11, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 33, 37, 38, 39,
                          40, 76, 77, 78, 119, 120};
    const std::set<long> fourLegs = {2, 20, 25, 38};
    const std::set<long> companyTypes = {7, 9, 28, 29, 32, 33, 76, 77};

    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::set<long> posted;
        std::map<long, int> linesOf;
        // Up to 10,000,000.00 with cents.
        auto amount = [&] { return Cents(std::uniform_int_distribution<long long>(0, 1000000000LL)(random)); };
        for (long related = seed * 1000; related < seed * 1000 + 120; ++related) {
            const long tipo = codes[random() % std::size(codes)];
            const long other = companyTypes.count(tipo) ? company : tipo >= 119 ? client : insurer;
            const Currency a = amount(), b = amount();
            const bool clientDebit = random() % 2 == 0; // the callers' sides do not matter to the books
            Movement m{tipo, related, "Recibo nº " + S(related), {}};
            m.Legs.push_back({client, clientDebit ? a : Currency(), clientDebit ? Currency() : a});
            m.Legs.push_back({other, clientDebit ? Currency() : a, clientDebit ? a : Currency()});
            if (fourLegs.count(tipo)) {
                m.Legs.push_back({client, b, Currency()});
                m.Legs.push_back({other, Currency(), b});
            }
            switch (random() % 6) {
            case 0: // a type the catalog does not know
                m.Tipo_ID = 901;
                prompts.AnswerMsgBox(ui::vbOK, "ERRO 001");
                break;
            case 1: // a contact of no kind at a random leg
                m.Legs[random() % 2].Contacto_ID = stranger;
                prompts.AnswerMsgBox(ui::vbOK, "ERRO 00");
                break;
            case 2: // legs written and then abandoned by their caller
                for (std::size_t i = 0; i + 1 < m.Legs.size(); ++i)
                    ASSERT_TRUE(Leg(m.Legs[i].Contacto_ID, tipo, -related, m.Legs[i].Debito,
                                                       m.Legs[i].Credito, "abandonado"));
                break;
            default:
                break;
            }
            const bool ok = PostMovement(m);
            const bool stray = m.Tipo_ID == 901 ||
                               std::any_of(m.Legs.begin(), m.Legs.end(), [&](const MovementLeg& l) {
                                   return l.Contacto_ID == stranger;
                               });
            EXPECT_EQ(ok, !stray) << related;
            if (ok) {
                posted.insert(related);
                linesOf[related] = fourLegs.count(tipo) && b != Currency() ? 4 : 2;
            }
            EXPECT_FALSE(PendingPosting.InProgress) << related;
        }
        CheckBooks(posted, linesOf);
        EXPECT_TRUE(prompts.Pending() == 0) << "seed " << seed;
        EXPECT_TRUE(capture.Reports().empty()) << "seed " << seed;
        component.Execute("DELETE FROM tbPOC_Lancamentos_Details");
        component.Execute("DELETE FROM tbPOC_Lancamentos");
    }
}

} // namespace
