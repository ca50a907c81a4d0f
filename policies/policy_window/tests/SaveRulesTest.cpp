#include "policies/policy_window/logic/SaveRules.h"

#include "platform/core/DateFunctions.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

using namespace policies::policy_window;
using core::Variant;

namespace {

Variant D(int y, int m, int d) { return Variant(core::DateSerial(y, m, d)); }

TermFields Complete()
{
    TermFields f;
    f.formaPagamento = f.localPagamento = f.duracao = f.seguradora = f.ramo = true;
    f.dataInicio = D(2023, 1, 1);
    f.dataTermo = D(2023, 12, 31);
    return f;
}

} // namespace

TEST(SaveRules, FieldChecksStopAtTheFirstFailureWithItsMessageAndFocus)
{
    using F = CheckFocus;
    const Variant none = Variant(core::NoDate);
    const struct
    {
        const char* what;
        std::function<void(TermFields&)> edit;
        int number;
        std::string message;
        CheckFocus focus;
    } cases[] = {
        {"all present", [](TermFields&) {}, 0, "", F::None},
        {"no payment form, no place either", [](TermFields& f) { f.formaPagamento = f.localPagamento = false; }, 1,
         "Não é possível gravar a apólice sem indicar a forma de pagamento.", F::FXForma_Pagamento_id},
        {"no payment place", [](TermFields& f) { f.localPagamento = false; }, 2,
         "Não é possível gravar a apólice sem indicar o local de pagamento.", F::FXLocal_Pagamento_id},
        {"start 01-01-1900", [&](TermFields& f) { f.dataInicio = none; }, 3,
         "Não é possível gravar a apólice sem indicar a data inicial do contrato.", F::FXData_Inicio},
        {"end 01-01-1900", [&](TermFields& f) { f.dataTermo = none; }, 4,
         "Não é possível gravar a apólice sem indicar a data de termo do contato.", F::FXData_Termo},
        {"start after end", [](TermFields& f) { f.dataInicio = D(2024, 1, 1); }, 5,
         "Não é possível gravar a apólice porque a data de inicio é superior à data de termo do contrato.",
         F::FXData_Inicio},
        {"no duration", [](TermFields& f) { f.duracao = false; }, 6,
         "Não é possível gravar a apólice sem indicar o tipo de duração.", F::FXDuracao_id},
        {"no insurer, no branch", [](TermFields& f) { f.seguradora = f.ramo = false; }, 8,
         "Não é possível gravar a apólice sem indicar uma seguradora.", F::None},
        {"no branch", [](TermFields& f) { f.ramo = false; }, 9, "Não é possível gravar a apólice sem indicar o ramo.",
         F::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TermFields f = Complete();
        c.edit(f);
        int asked = 0;
        const TermCheck r = CheckTermFields(f, [&] { return ++asked, true; });
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(asked, 0);
    }
}

TEST(SaveRules, TheShortPeriodQuestionComesOnlyForTheFirstDurationUnder360Days)
{
    const struct
    {
        Variant inicio, termo;
        bool first;
        bool asked;
    } cases[] = {
        {D(2023, 1, 1), D(2023, 12, 26), true, true},  // 359 days
        {D(2023, 1, 1), D(2023, 12, 27), true, false}, // 360 days
        {D(2023, 5, 5), D(2023, 5, 5), true, true},    // 0 days
        {D(2023, 1, 1), D(2023, 1, 10), false, false}, // another duration
    };
    for (const auto& c : cases) {
        TermFields f = Complete();
        f.dataInicio = c.inicio;
        f.dataTermo = c.termo;
        f.duracaoFirstEntry = c.first;
        f.seguradora = false; // shows where the checks went on
        int asked = 0;
        TermCheck r = CheckTermFields(f, [&] { return ++asked, true; });
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(r.number, 8) << "Yes goes on with the insurer";
        if (c.asked) {
            r = CheckTermFields(f, [] { return false; });
            EXPECT_EQ(r.number, 7);
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(r.focus, CheckFocus::FXData_Inicio);
        }
    }
    EXPECT_EQ(ShortPeriodQuestion(),
              "Atenção: o periodo da apólice é inferior a 1 ano.\n\r\n\rDeseja gravar o contrato "
              "desta maneira?");
}

TEST(SaveRules, TheStateTableOfASavedTerm)
{
    const Variant null = Variant::Null();
    const struct
    {
        Variant tipo;
        const char* numero;
        const char* motivo;
        bool notInForce;
        std::optional<long> tipoOut, nvigorOut;
        bool notInForceOut;
        std::string caption;
        std::optional<std::string> mnAnular;
        std::optional<bool> anular, renovar;
        bool unlock;
    } cases[] = {
        {Variant(1L), "AP-1", "", false, {}, {}, false, "Apólice Nova, AP-1", "Anular Apólice", {}, {}, false},
        {Variant(2L),
         "AP-1",
         "x",
         true,
         {},
         {},
         true,
         "Apólice Continuada (Não está em vigor), AP-1",
         "Anular Apólice",
         {},
         {},
         false},
        {Variant(3L),
         "AP-1",
         "",
         false,
         {},
         {},
         false,
         "Apólice Anulada, AP-1",
         "Revalidar Apólice",
         true,
         false,
         false},
        {Variant(4L), "AP-1", "", false, 1, {}, false, "Apólice Nova, AP-1", "Anular Apólice", true, true, false},
        {Variant(5L),
         "AP-1",
         "motivo",
         true,
         1,
         {},
         true,
         "Apólice Nova (Não está em vigor), AP-1",
         "Anular Apólice",
         true,
         true,
         false},
        {null, " ", "", false, 1, {}, false, "Apólice Nova,  ", "Anular Apólice", true, true, false},
        // A suspended term stays suspended.
        {Variant(6L), "AP-1", "", true, {}, {}, true, "Apólice Suspensa (Não está em vigor), AP-1", {}, {}, {}, false},
        {Variant(1L), "", "Recusada", false, 5, 1, true, "Proposta de Apólice Reprovada (Não está em vigor)",
         "Anular Apólice", false, false, true},
        {Variant(5L), "", "", true, 4, 0, false, "Proposta de Apólice", "Anular Apólice", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto s = SettleTermState(c.tipo, c.numero, c.motivo, c.notInForce);
        EXPECT_EQ(s.tipoId, c.tipoOut);
        EXPECT_EQ(s.nvigor, c.nvigorOut);
        EXPECT_EQ(s.notInForce, c.notInForceOut);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.mnAnularCaption, c.mnAnular);
        EXPECT_EQ(s.anularEnabled, c.anular);
        EXPECT_EQ(s.renovarEnabled, c.renovar);
        EXPECT_EQ(s.unlockNumber, c.unlock);
    }
}

TEST(SaveRules, RightsEntriesCompareWholeCodes)
{
    const std::string three = "$00071100$00121000$01011111";
    ASSERT_EQ(ParseRights(three).size(), 3u);
    EXPECT_EQ(ParseRights(three)[1].code, "$0012");
    EXPECT_EQ(ParseRights(three)[1].digits, "1000");
    EXPECT_EQ(JoinRights(ParseRights(three)), three);

    EXPECT_TRUE(HasRightsEntry(three, "$0012"));
    EXPECT_TRUE(HasRightsEntry("$000A1100", "$000a")) << "letters without regard to case";
    // "$0071" appears across the first two entries ("$0007" "1100" "$0012"...) but is no entry.
    EXPECT_FALSE(HasRightsEntry("$00071100", "$0007110"));
    EXPECT_FALSE(HasRightsEntry("$00711100$00011000", "$0011"));
    EXPECT_FALSE(HasRightsEntry("$00011111", "1111"));
    EXPECT_FALSE(HasRightsEntry("", "$0001"));

    EXPECT_EQ(WithdrawRightsEntry(three, "$0007"), "$00121000$01011111");
    EXPECT_EQ(WithdrawRightsEntry(three, "$0012"), "$00071100$01011111");
    EXPECT_EQ(WithdrawRightsEntry(three, "$0101"), "$00071100$00121000");
    EXPECT_EQ(WithdrawRightsEntry(three, "$0999"), three);
    EXPECT_EQ(WithdrawRightsEntry("$00011111", "$0001"), "");
    // The code of another entry's digits is not withdrawn by accident.
    EXPECT_EQ(WithdrawRightsEntry("$01111000$00111100", "$0011"), "$01111000");

    EXPECT_EQ(GrantRightsEntry(three, "$0200", "1100"), "$02001100" + three);
    EXPECT_EQ(GrantRightsEntry(three, "$0012", "1100"), three);
    EXPECT_EQ(AppendRightsEntry(three, "$0300", "1000"), three + "$03001000");
    EXPECT_EQ(AppendRightsEntry("", "$0300", "1000"), "$03001000");
    // A text that does not start with a code is read in nine-character entries.
    EXPECT_EQ(ParseRights("A00011111B00021000").size(), 2u);
}

TEST(SaveRules, TheAgentStepFollowsTheSalesPerson)
{
    const std::optional<long> none;
    const struct
    {
        long count, only, previous;
        std::optional<long> selected;
        bool config;
        AgentStep step;
    } cases[] = {
        {0, 0, -1, 201, true, AgentStep::InsertAutomatic},
        {0, 0, -1, 201, false, AgentStep::Nothing},
        {0, 0, -1, none, true, AgentStep::Nothing},
        {1, 201, 201, none, false, AgentStep::AskRemoved},
        {1, 202, 201, none, false, AgentStep::Nothing},
        {1, 201, 201, 202, true, AgentStep::AskReplace},
        {1, 201, 201, 202, false, AgentStep::AskNotRegistered},
        {1, 205, 201, 202, true, AgentStep::AskReplace},
        {1, 201, 201, 201, true, AgentStep::Nothing},
        {1, 201, -1, 201, true, AgentStep::AskReplace},
        {2, 0, 201, 202, true, AgentStep::NoticeSeveral},
        {2, 0, 201, 201, true, AgentStep::Nothing},
        {3, 0, 201, none, true, AgentStep::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAgentStep(c.count, c.only, c.previous, c.selected, c.config), c.step)
            << c.count << " " << c.only << " " << c.previous;
    EXPECT_EQ(AgentRemovedQuestion("Ana"), "O comercial desta apólice foi removido.\n\r\n\rPretende também remover o "
                                           "comissionista Ana desta apólice?");
    EXPECT_EQ(AgentReplaceQuestion("Ana", "Rui"), "O comercial desta apólice foi alterado.\n\r\n\rPretende também "
                                                  "trocar o comissionista Ana pelo comissionista Rui nesta apólice?");
}
