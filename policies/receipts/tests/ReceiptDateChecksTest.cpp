// The premium receipt's date checks before its verification, on values with the clock fixed.
#include "platform/core/DateFunctions.h"
#include "policies/receipts/logic/ReceiptDateChecks.h"

#include <gtest/gtest.h>

using namespace policies::receipts;
using core::DateTime;

namespace {

DateTime D(int y, int m, int d) { return core::DateSerial(y, m, d); }
DateTime At(int y, int m, int d, int h, int n, int s) { return DateTime(D(y, m, d).Serial() + core::TimeSerial(h, n, s).Serial()); }

// A receipt whose dates all pass, in the term 2026 of a clock on 01-07-2026.
ReceiptDates Passing()
{
    ReceiptDates d;
    d.Emissao = d.Vencimento = d.Resolucao = D(2026, 6, 20);
    d.Inicio = D(2026, 7, 1);
    d.Fim = D(2026, 9, 30);
    d.TermInicio = D(2026, 1, 1);
    d.TermFim = D(2026, 12, 31);
    return d;
}

class ReceiptDateChecks : public ::testing::Test
{
protected:
    void TearDown() override { core::SetClockForTests(nullptr); }
    int reads = 0;
    std::function<DateTime()> Server()
    {
        return [this] {
            ++reads;
            return core::Now();
        };
    }
    std::string First(const ReceiptDates& d, const DateTime& now, int from = 0)
    {
        core::SetClockForTests(&now);
        const auto w = FirstDateWarning(d, Server(), from);
        return w ? std::to_string(w->check) + " " + std::to_string(static_cast<int>(w->box)) + " " + w->text : "";
    }
};

const char* const EmissionOld = "A data de emissão do recibo parece ser inválida. Verifique a informação.";
const char* const DueOld = "A data de devido do recibo parece ser inválida (tem mais de 60 dias). Verifique a informação.";
const char* const ResolutionOld =
    "A data de resolução do recibo parece ser inválida (tem mais de 60 dias). Verifique a informação.";

TEST_F(ReceiptDateChecks, EachCheckWarnsStrictlyOutsideAndTheFirstWins)
{
    const DateTime midnight = At(2026, 7, 1, 0, 0, 0);
    const DateTime oneSecond = At(2026, 7, 1, 0, 0, 1);
    using Edit = void (*)(ReceiptDates&);
    const struct
    {
        const char* name;
        Edit edit;
        DateTime now;
        std::string warning; // "check box text", empty for none
    } cases[] = {
        {"all pass", [](ReceiptDates&) {}, oneSecond, ""},
        {"emission 60 days back, 00:00:01", [](ReceiptDates& d) { d.Emissao = D(2026, 5, 2); }, oneSecond,
         std::string("0 0 ") + EmissionOld},
        {"emission 60 days back, 00:00:00", [](ReceiptDates& d) { d.Emissao = D(2026, 5, 2); }, midnight, ""},
        {"due 60 days back, 00:00:01", [](ReceiptDates& d) { d.Vencimento = D(2026, 5, 2); }, oneSecond,
         std::string("1 1 ") + DueOld},
        {"due 60 days back, 00:00:00", [](ReceiptDates& d) { d.Vencimento = D(2026, 5, 2); }, midnight, ""},
        {"resolution 60 days back, late in the day", [](ReceiptDates& d) { d.Resolucao = D(2026, 5, 2); },
         At(2026, 7, 1, 23, 59, 59), std::string("2 2 ") + ResolutionOld},
        {"resolution 60 days back, 00:00:00", [](ReceiptDates& d) { d.Resolucao = D(2026, 5, 2); }, midnight, ""},
        {"due 59 days back", [](ReceiptDates& d) { d.Vencimento = D(2026, 5, 3); }, At(2026, 7, 1, 23, 59, 59), ""},
        {"emission today", [](ReceiptDates& d) { d.Emissao = D(2026, 7, 1); }, oneSecond, ""},
        {"resolution later", [](ReceiptDates& d) { d.Resolucao = D(2026, 8, 1); }, oneSecond, ""},
        {"empty emission reads 01-01-1900", [](ReceiptDates& d) { d.Emissao = core::NoDate; }, oneSecond,
         std::string("0 0 ") + EmissionOld},
        {"empty due", [](ReceiptDates& d) { d.Vencimento = core::NoDate; }, oneSecond, std::string("1 1 ") + DueOld},
        {"empty resolution", [](ReceiptDates& d) { d.Resolucao = core::NoDate; }, oneSecond,
         std::string("2 2 ") + ResolutionOld},
        // The period tests, each strictly outside and then equal.
        {"start before the term", [](ReceiptDates& d) { d.Inicio = D(2025, 12, 31); }, oneSecond,
         "3 3 A data de início do recibo não deve ser inferior à data de início do período da apólice. Verifique a "
         "informação."},
        {"start on the term's start", [](ReceiptDates& d) { d.Inicio = D(2026, 1, 1); }, oneSecond, ""},
        {"empty start reads 01-01-1900", [](ReceiptDates& d) { d.Inicio = core::NoDate; }, oneSecond,
         "3 3 A data de início do recibo não deve ser inferior à data de início do período da apólice. Verifique a "
         "informação."},
        {"start after the term", [](ReceiptDates& d) { d.Inicio = D(2027, 1, 1), d.Fim = D(2027, 1, 1); }, oneSecond,
         "4 3 A data de início do recibo não deve ser superior à data de termo do período da apólice. Verifique a "
         "informação."},
        {"start on the term's end", [](ReceiptDates& d) { d.Inicio = d.Fim = D(2026, 12, 31); }, oneSecond, ""},
        {"end before the term", [](ReceiptDates& d) { d.Fim = D(2025, 12, 31), d.Inicio = D(2026, 1, 1); }, oneSecond,
         "5 4 A data fim do recibo não deve ser inferior à data de início do período da apólice. Verifique a "
         "informação."},
        {"end on the term's start", [](ReceiptDates& d) { d.Fim = d.Inicio = D(2026, 1, 1); }, oneSecond, ""},
        {"end after the term", [](ReceiptDates& d) { d.Fim = D(2027, 1, 1); }, oneSecond,
         "6 4 A data fim do recibo não deve ser superior à data de termo do período da apólice. Verifique a "
         "informação."},
        {"end on the term's end", [](ReceiptDates& d) { d.Fim = D(2026, 12, 31); }, oneSecond, ""},
        {"end before the start", [](ReceiptDates& d) { d.Fim = D(2026, 6, 30); }, oneSecond,
         "7 4 A data fim do recibo não deve ser inferior à data de início do recibo. Verifique a informação."},
        {"end on the start", [](ReceiptDates& d) { d.Fim = D(2026, 7, 1); }, oneSecond, ""},
        // A time of day on a box counts as its calendar day.
        {"end late on the term's end", [](ReceiptDates& d) { d.Fim = At(2026, 12, 31, 18, 0, 0); }, oneSecond, ""},
        // Several failing: the first in the order wins.
        {"due and start fail", [](ReceiptDates& d) { d.Vencimento = D(2020, 1, 1), d.Inicio = D(2020, 1, 1); },
         oneSecond, std::string("1 1 ") + DueOld},
        {"end fails twice", [](ReceiptDates& d) { d.Fim = D(2025, 6, 1); }, oneSecond,
         "5 4 A data fim do recibo não deve ser inferior à data de início do período da apólice. Verifique a "
         "informação."},
    };
    for (const auto& c : cases) {
        ReceiptDates d = Passing();
        c.edit(d);
        EXPECT_EQ(First(d, c.now), c.warning) << c.name;
    }
}

TEST_F(ReceiptDateChecks, PassedWarningsGoOnToTheNextAndTheServerIsAskedForEachAge)
{
    ReceiptDates d = Passing();
    d.Emissao = d.Resolucao = core::NoDate;
    d.Fim = D(2026, 6, 30);
    const DateTime now = At(2026, 7, 1, 9, 0, 0);
    EXPECT_EQ(First(d, now).substr(0, 4), "0 0 ");
    EXPECT_EQ(First(d, now, 1).substr(0, 4), "2 2 ");
    EXPECT_EQ(First(d, now, 3).substr(0, 4), "7 4 ");
    EXPECT_EQ(First(d, now, 8), "");
    reads = 0;
    EXPECT_EQ(First(Passing(), now), "");
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(DateWarningPrompt({0, DateBox::Emissao, "Texto."}), "Texto.\n\r\n\rDeseja continuar mesmo assim?");
}

} // namespace
