#pragma once
// The amendment e-mail's decisions on values: its subject, who gets a copy, the mail settings read
// from their rows, and what a successful send writes on the amendment row. No window.
#include "platform/core/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace db {
class Recordset;
}

namespace policies::amendments {

// The amendment as the sending window sees it: whether its amendment window is there, the state
// chosen in it, and how many opening mails went out before (n).
struct ActaMailCase
{
    bool hasMain = false;
    long state = 0;
    long n = 0;
};

// caption + " (" + policy caption + ")" (no parenthesis without a policy caption), prefixed by
// "<n + 1>ª VIA => " for an open amendment sent before, "RESOLVIDA => " or "ANULADA => ". A state
// outside 1 to 4 has the first mail's subject.
std::string ActaSubject(const ActaMailCase& c, const std::string& caption, const std::string& policyCaption);

// Someone who may get a copy: the contact (0 for none), the display name and the first address.
struct ActaMailPerson
{
    long id = 0;
    std::string name;
    std::string email;
};
struct ActaMailCopy
{
    std::string address;
    std::string name;
};
// The executive, then the user, each with an address of his own that differs from the recipient's
// text (compared exactly) and a contact; a user who is the executive gets no second copy. An empty
// display name gives the address.
std::vector<ActaMailCopy> ActaCopies(const ActaMailPerson& executivo, const ActaMailPerson& user,
                                     const std::string& recipient);

// The settings of module 451 from rows of "variavel" and "valor": rows without a name are skipped,
// names are exact and the later of two wins; a value may be Null.
std::map<std::string, core::Variant> ActaMailSettings(db::Recordset& rs);
// The value of a setting as text: "" when absent; a Null value raises 94.
std::string SettingText(const std::map<std::string, core::Variant>& settings, const std::string& name);

// What a sent mail writes on the amendment row, and whether it is the first opening mail, whose
// report and attachments are filed. An opening mail (state 1 or 2) sets email_intro to 1 or raises
// it; a closing one (3 or 4) sets email_closed only. Without the amendment window the state is
// unknown: n above 0 raises email_intro, else nothing.
struct ActaCounterUpdate
{
    enum Kind { None, IntroFirst, IntroRaise, Closed } kind = None;
    bool file = false;
};
ActaCounterUpdate ActaCounter(const ActaMailCase& c);
// The statement of the update, "" for None.
std::string ActaCounterSql(ActaCounterUpdate::Kind kind, long actaId);

} // namespace policies::amendments
