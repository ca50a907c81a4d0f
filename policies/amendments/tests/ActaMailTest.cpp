// The amendment e-mail's decisions on values: the subject, the copies, the settings and the counters.
#include "policies/amendments/logic/ActaMail.h"

#include "platform/core/Errors.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

using namespace policies::amendments;
using core::Variant;

namespace {

const std::string Caption = "Acta nº:       57";

TEST(ActaMail, TheSubjectByStateAndSends)
{
    const struct
    {
        const char* what;
        ActaMailCase c;
        std::string policy, subject;
    } cases[] = {
        {"no amendment window", {false, 0, 2}, "Apólice Nº 123", Caption + " (Apólice Nº 123)"},
        {"open, first mail", {true, 1, 0}, "Apólice Nº 123", Caption + " (Apólice Nº 123)"},
        {"pending, first mail", {true, 2, 0}, "Apólice Nº 123", Caption + " (Apólice Nº 123)"},
        {"open, sent twice", {true, 1, 2}, "Apólice Nº 123", "3ª VIA => " + Caption + " (Apólice Nº 123)"},
        {"pending, sent once", {true, 2, 1}, "Apólice Nº 123", "2ª VIA => " + Caption + " (Apólice Nº 123)"},
        {"resolved", {true, 3, 1}, "Apólice Nº 123", "RESOLVIDA => " + Caption + " (Apólice Nº 123)"},
        {"cancelled", {true, 4, 0}, "Apólice Nº 123", "ANULADA => " + Caption + " (Apólice Nº 123)"},
        {"no policy caption", {true, 3, 0}, "", "RESOLVIDA => " + Caption},
        {"a state outside 1 to 4", {true, 7, 3}, "Apólice Nº 123", Caption + " (Apólice Nº 123)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ActaSubject(c.c, Caption, c.policy), c.subject) << c.what;
}

TEST(ActaMail, CopiesGoToTheExecutiveAndTheUserOnceEach)
{
    using Copies = std::vector<std::pair<std::string, std::string>>;
    const ActaMailPerson exec{12, "Rui C.", "rui@corretora.pt"}, none;
    const struct
    {
        const char* what;
        ActaMailPerson executivo, user;
        std::string recipient;
        Copies copies;
    } cases[] = {
        {"the executive", exec, none, "a@cia.pt", {{"rui@corretora.pt", "Rui C."}}},
        {"the executive is the recipient", exec, none, "rui@corretora.pt", {}},
        {"the same address in other letters", exec, none, "RUI@corretora.pt", {{"rui@corretora.pt", "Rui C."}}},
        {"no executive", {0, "Rui C.", "rui@corretora.pt"}, none, "a@cia.pt", {}},
        {"an executive without an address", {12, "Rui C.", ""}, none, "a@cia.pt", {}},
        {"the user", none, {40, "", "bruno@corretora.pt"}, "a@cia.pt", {{"bruno@corretora.pt", "bruno@corretora.pt"}}},
        {"both", exec, {40, "Bruno", "bruno@corretora.pt"}, "a@cia.pt",
         {{"rui@corretora.pt", "Rui C."}, {"bruno@corretora.pt", "Bruno"}}},
        {"a user who is the executive", exec, exec, "a@cia.pt", {{"rui@corretora.pt", "Rui C."}}},
        {"the user is the recipient", exec, {40, "Bruno", "bruno@corretora.pt"}, "bruno@corretora.pt",
         {{"rui@corretora.pt", "Rui C."}}},
        {"a user without a contact", none, {0, "Bruno", "bruno@corretora.pt"}, "a@cia.pt", {}},
    };
    for (const auto& c : cases) {
        Copies got;
        for (const auto& copy : ActaCopies(c.executivo, c.user, c.recipient)) got.emplace_back(copy.address, copy.name);
        EXPECT_EQ(got, c.copies) << c.what;
    }
}

TEST(ActaMail, TheCounterGoesByTheKindOfMail)
{
    using K = ActaCounterUpdate;
    const struct
    {
        const char* what;
        ActaMailCase c;
        K::Kind kind;
        bool file;
    } cases[] = {
        {"open, first mail", {true, 1, 0}, K::IntroFirst, true},
        {"pending, first mail", {true, 2, 0}, K::IntroFirst, true},
        {"open, again", {true, 1, 1}, K::IntroRaise, false},
        {"resolved, never sent", {true, 3, 0}, K::Closed, false},
        {"resolved after its opening mail", {true, 3, 2}, K::Closed, false},
        {"cancelled after its opening mail", {true, 4, 1}, K::Closed, false},
        {"a state outside 1 to 4", {true, 7, 1}, K::None, false},
        {"no amendment window, sent before", {false, 0, 1}, K::IntroRaise, false},
        {"no amendment window, never sent", {false, 0, 0}, K::None, false},
    };
    for (const auto& c : cases) {
        const ActaCounterUpdate u = ActaCounter(c.c);
        EXPECT_EQ(u.kind, c.kind) << c.what;
        EXPECT_EQ(u.file, c.file) << c.what;
    }
    EXPECT_EQ(ActaCounterSql(K::IntroFirst, 7), "UPDATE tbClientes_Rarireze_Actas SET email_intro = 1 WHERE acta_id = 7");
    EXPECT_EQ(ActaCounterSql(K::IntroRaise, 7),
              "UPDATE tbClientes_Rarireze_Actas SET email_intro = email_intro + 1 WHERE acta_id = 7");
    EXPECT_EQ(ActaCounterSql(K::Closed, 7), "UPDATE tbClientes_Rarireze_Actas SET email_closed = 1 WHERE acta_id = 7");
    EXPECT_EQ(ActaCounterSql(K::None, 7), "");
}

TEST(ActaMail, SettingsCompareNamesExactlyAndTakeTheLater)
{
    policies::testing::ConnectedComponent component;
    component.Execute("DELETE FROM tbConfig WHERE module_id = 451");
    for (const char* row : {"'FXServidor', 'antigo'", "'fxservidor', 'minusculas'", "'FXServidor', 'smtp.pt'",
                            "'FXPassword', NULL", "'FXTLS', '0'"})
        component.Execute(std::string("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, ") + row + ")");
    component.Execute("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (450, 'FXEmissor', 'outro')");
    db::Recordset rs(policies::Data.SqlServer(), "SELECT * FROM tbConfig WHERE module_id = 451");
    const auto settings = ActaMailSettings(rs);
    EXPECT_EQ(settings.size(), 4u);
    EXPECT_EQ(SettingText(settings, "FXServidor"), "smtp.pt");
    EXPECT_EQ(SettingText(settings, "fxservidor"), "minusculas");
    EXPECT_EQ(SettingText(settings, "FXEmissor"), "");
    EXPECT_THROW(SettingText(settings, "FXPassword"), core::RuntimeError) << "a Null value";
}

} // namespace
