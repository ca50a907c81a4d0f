#include "policies/policy_window/logic/SaveRules.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
#include "platform/core/Strings.h"

using core::Variant;

namespace policies::policy_window {

namespace {

const std::string LfCr = "\n\r";

double Serial(const Variant& date) { return core::CDate(date).Serial(); }

} // namespace

bool IsEmptyDate(const Variant& date)
{
    if (date.IsNull() || date.IsEmpty() || !core::IsDate(date)) return true;
    return Serial(date) == core::NoDate.Serial();
}

std::string ShortPeriodQuestion()
{
    return "Atenção: o periodo da apólice é inferior a 1 ano." + LfCr + LfCr +
           "Deseja gravar o contrato desta maneira?";
}

TermCheck CheckTermFields(const TermFields& f, const std::function<bool()>& askShortPeriod)
{
    using F = CheckFocus;
    if (!f.formaPagamento)
        return {1, "Não é possível gravar a apólice sem indicar a forma de pagamento.", F::FXForma_Pagamento_id};
    if (!f.localPagamento)
        return {2, "Não é possível gravar a apólice sem indicar o local de pagamento.", F::FXLocal_Pagamento_id};
    if (IsEmptyDate(f.dataInicio))
        return {3, "Não é possível gravar a apólice sem indicar a data inicial do contrato.", F::FXData_Inicio};
    if (IsEmptyDate(f.dataTermo))
        return {4, "Não é possível gravar a apólice sem indicar a data de termo do contato.", F::FXData_Termo};
    if (Serial(f.dataInicio) > Serial(f.dataTermo))
        return {5, "Não é possível gravar a apólice porque a data de inicio é superior à data de termo do contrato.",
                F::FXData_Inicio};
    if (!f.duracao) return {6, "Não é possível gravar a apólice sem indicar o tipo de duração.", F::FXDuracao_id};
    if (f.duracaoFirstEntry) {
        // Whole days between the two dates; a time of day does not count.
        const double days = static_cast<double>(static_cast<long>(Serial(f.dataTermo))) -
                            static_cast<double>(static_cast<long>(Serial(f.dataInicio)));
        if (days <= 359 && !askShortPeriod()) return {7, "", F::FXData_Inicio};
    }
    if (!f.seguradora) return {8, "Não é possível gravar a apólice sem indicar uma seguradora.", F::None};
    if (!f.ramo) return {9, "Não é possível gravar a apólice sem indicar o ramo.", F::None};
    return {};
}

TermStateOnSave SettleTermState(const Variant& storedTipo, const std::string& apoliceNo,
                                const std::string& motivoReprovacao, bool notInForce)
{
    TermStateOnSave s;
    s.notInForce = notInForce;
    if (!apoliceNo.empty()) {
        const std::string suffix = notInForce ? " (Não está em vigor)" : "";
        const long tipo = storedTipo.IsNull() || storedTipo.IsEmpty() ? -1 : core::CLng(storedTipo);
        switch (tipo) {
        case 1:
        case 2:
            s.caption = (tipo == 1 ? "Apólice Nova" : "Apólice Continuada") + suffix;
            s.mnAnularCaption = "Anular Apólice";
            s.btAnularCaption = "Anular";
            break;
        case 3:
            s.caption = "Apólice Anulada" + suffix;
            s.mnAnularCaption = "Revalidar Apólice";
            s.btAnularCaption = "Revalidar";
            s.anularEnabled = true;
            s.renovarEnabled = false;
            break;
        case 6:
            // A suspended term stays suspended: only its reactivation ends the suspension.
            s.caption = "Apólice Suspensa" + suffix;
            break;
        default:
            s.tipoId = 1;
            s.caption = "Apólice Nova" + suffix;
            s.mnAnularCaption = "Anular Apólice";
            s.btAnularCaption = "Anular";
            s.anularEnabled = true;
            s.renovarEnabled = true;
            break;
        }
        s.caption += ", " + apoliceNo;
        return s;
    }
    const bool rejected = !motivoReprovacao.empty();
    s.notInForce = rejected;
    s.caption = rejected ? "Proposta de Apólice Reprovada (Não está em vigor)" : "Proposta de Apólice";
    s.mnAnularCaption = "Anular Apólice";
    s.btAnularCaption = "Anular";
    s.anularEnabled = false;
    s.renovarEnabled = false;
    s.nvigor = rejected ? 1 : 0;
    s.tipoId = rejected ? 5 : 4;
    s.unlockNumber = true;
    return s;
}

std::vector<RightsEntry> ParseRights(const std::string& text)
{
    std::vector<RightsEntry> entries;
    const auto add = [&](const std::string& entry) {
        if (entry.empty()) return;
        const std::size_t split = entry.size() > 4 ? entry.size() - 4 : 0;
        entries.push_back({entry.substr(0, split), entry.substr(split)});
    };
    if (!text.empty() && text[0] == '$') {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t next = text.find('$', start + 1);
            if (next == std::string::npos) next = text.size();
            add(text.substr(start, next - start));
            start = next;
        }
    } else {
        for (std::size_t i = 0; i < text.size(); i += 9)
            add(text.substr(i, 9));
    }
    return entries;
}

std::string JoinRights(const std::vector<RightsEntry>& entries)
{
    std::string out;
    for (const auto& e : entries)
        out += e.code + e.digits;
    return out;
}

namespace {

bool SameCode(const std::string& a, const std::string& b) { return core::UCase(a) == core::UCase(b); }

} // namespace

bool HasRightsEntry(const std::string& text, const std::string& code)
{
    for (const auto& e : ParseRights(text))
        if (SameCode(e.code, code)) return true;
    return false;
}

std::string GrantRightsEntry(const std::string& text, const std::string& code, const std::string& digits)
{
    if (HasRightsEntry(text, code)) return text;
    return code + digits + text;
}

std::string AppendRightsEntry(const std::string& text, const std::string& code, const std::string& digits)
{
    if (HasRightsEntry(text, code)) return text;
    return text + code + digits;
}

std::string WithdrawRightsEntry(const std::string& text, const std::string& code)
{
    auto entries = ParseRights(text);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (SameCode(it->code, code)) {
            entries.erase(it);
            return JoinRights(entries);
        }
    }
    return text;
}

AgentStep ChooseAgentStep(long agentCount, long onlyAgent, long previous, std::optional<long> selected, bool hasConfig)
{
    if (agentCount == 0) return selected && hasConfig ? AgentStep::InsertAutomatic : AgentStep::Nothing;
    if (agentCount == 1) {
        if (!selected) return onlyAgent == previous ? AgentStep::AskRemoved : AgentStep::Nothing;
        if (*selected == previous) return AgentStep::Nothing;
        return hasConfig ? AgentStep::AskReplace : AgentStep::AskNotRegistered;
    }
    return selected && *selected != previous ? AgentStep::NoticeSeveral : AgentStep::Nothing;
}

std::string AgentRemovedQuestion(const std::string& agent)
{
    return "O comercial desta apólice foi removido." + LfCr + LfCr + "Pretende também remover o comissionista " +
           agent + " desta apólice?";
}

std::string AgentNotRegisteredQuestion(const std::string& agent)
{
    return "O comercial que indicou não está inscrito na tabela de comissionistas. Pretende remover o anterior "
           "comissionista " +
           agent + " desta apólice?";
}

std::string AgentReplaceQuestion(const std::string& agent, const std::string& newAgent)
{
    return "O comercial desta apólice foi alterado." + LfCr + LfCr + "Pretende também trocar o comissionista " + agent +
           " pelo comissionista " + newAgent + " nesta apólice?";
}

} // namespace policies::policy_window
