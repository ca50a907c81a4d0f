#include "policies/payments/logic/PaymentUnit.h"

#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace policies::payments {

namespace {

const std::string LfCr2 = core::vbLf + core::vbCr + core::vbLf + core::vbCr;

} // namespace

bool WriteAsOne(db::Connection& cn, const std::function<bool()>& writes,
                const modSegurosTivaneAccess::PaymentTransfer* transfer, const std::string& owner,
                std::string& refusal, std::vector<std::string>* recovered)
{
    namespace tivane = modSegurosTivaneAccess;
    refusal.clear();
    if (transfer) {
        tivane::PaymentEnd end = tivane::PaymentEnd::NotWritten;
        const bool kept = tivane::RecordPayment(writes, *transfer, refusal, &end, recovered);
        if (end == tivane::PaymentEnd::Refused) refusal = TransferRefusedText(refusal);
        return kept;
    }
    db::Transaction tx(cn, db::Transaction::Begin, owner);
    if (!writes()) {
        if (tivane::EndedAsVictim(cn)) refusal = tivane::VictimText;
        tx.Rollback();
        return false;
    }
    tx.Commit();
    return true;
}

std::string TransferRefusedText(const std::string& why)
{
    return "Não foi possivel registar o movimento de conta no Tivane." + core::vbCrLf + core::vbCrLf +
           "Informe por favor o Administrador do Sistema." + core::vbCrLf + core::vbCrLf + "Obs: " + why;
}

std::string LinkUnreachableText(const std::string& reason)
{
    return "Não foi possivel comunicar com a base de dados do 'Tivane'." + LfCr2 +
           "Contacte o Administrador do sistema e indique a informação abaixo." + LfCr2 + "Obs: " + reason;
}

std::string CashBoxLockedText(const std::string& why)
{
    return "Este registo foi bloqueado para a data movimento selecionada." + LfCr2 + why;
}

std::string ClosedPeriodText()
{
    return "Não é possivel realizar o comando! Este registo foi bloqueado." + LfCr2 +
           "Não tem permissões para alterar registos dentro do periodo de fecho, contacte o administrador do sistema "
           "para que este lhe estabeleça as permissões necessárias.";
}

std::optional<std::string> ClosedRefusal(modFechos::ClosedState state)
{
    switch (state) {
    case modFechos::ClosedState::Open: return std::nullopt;
    case modFechos::ClosedState::Unanswered: return std::string(modFechos::UnansweredText);
    case modFechos::ClosedState::Closed: break;
    }
    return ClosedPeriodText();
}

} // namespace policies::payments
