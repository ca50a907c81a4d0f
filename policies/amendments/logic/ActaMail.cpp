#include "policies/amendments/logic/ActaMail.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"

namespace policies::amendments {

using core::Variant;

std::string ActaSubject(const ActaMailCase& c, const std::string& caption, const std::string& policyCaption)
{
    const std::string base = caption + (policyCaption.empty() ? std::string() : " (" + policyCaption + ")");
    if (!c.hasMain) return base;
    if ((c.state == 1 || c.state == 2) && c.n > 0) return std::to_string(c.n + 1) + "ª VIA => " + base;
    if (c.state == 3) return "RESOLVIDA => " + base;
    if (c.state == 4) return "ANULADA => " + base;
    return base;
}

std::vector<ActaMailCopy> ActaCopies(const ActaMailPerson& executivo, const ActaMailPerson& user,
                                     const std::string& recipient)
{
    std::vector<ActaMailCopy> out;
    const auto named = [](const ActaMailPerson& p) {
        return ActaMailCopy{p.email, p.name.empty() ? p.email : p.name};
    };
    if (!executivo.email.empty() && executivo.email != recipient && executivo.id != 0) out.push_back(named(executivo));
    if (!user.email.empty() && user.email != recipient && user.id != 0 && user.id != executivo.id)
        out.push_back(named(user));
    return out;
}

std::map<std::string, Variant> ActaMailSettings(db::Recordset& rs)
{
    std::map<std::string, Variant> out;
    for (; !rs.EOF(); rs.MoveNext()) {
        const Variant name = rs["variavel"].Value();
        if (name.IsNull()) continue;
        out[core::CStr(name)] = rs["valor"].Value();
    }
    return out;
}

std::string SettingText(const std::map<std::string, Variant>& settings, const std::string& name)
{
    const auto found = settings.find(name);
    return found == settings.end() ? std::string() : core::CStr(found->second);
}

ActaCounterUpdate ActaCounter(const ActaMailCase& c)
{
    if (!c.hasMain) return {c.n > 0 ? ActaCounterUpdate::IntroRaise : ActaCounterUpdate::None, false};
    if (c.state == 1 || c.state == 2)
        return c.n > 0 ? ActaCounterUpdate{ActaCounterUpdate::IntroRaise, false}
                       : ActaCounterUpdate{ActaCounterUpdate::IntroFirst, true};
    if (c.state == 3 || c.state == 4) return {ActaCounterUpdate::Closed, false};
    return {};
}

std::string ActaCounterSql(ActaCounterUpdate::Kind kind, long actaId)
{
    const std::string where = " WHERE acta_id = " + modData::FormatSQLValue(Variant(actaId), 2);
    switch (kind) {
    case ActaCounterUpdate::IntroFirst: return "UPDATE tbClientes_Rarireze_Actas SET email_intro = 1" + where;
    case ActaCounterUpdate::IntroRaise:
        return "UPDATE tbClientes_Rarireze_Actas SET email_intro = email_intro + 1" + where;
    case ActaCounterUpdate::Closed: return "UPDATE tbClientes_Rarireze_Actas SET email_closed = 1" + where;
    case ActaCounterUpdate::None: break;
    }
    return {};
}

} // namespace policies::amendments
