#include "policies/payments/PaymentLink.h"

#include "common/modSQLConnection.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/payments/logic/PaymentUnit.h"

namespace policies::payments {

LinkTest TestAccountingLink(ui::Form& form)
{
    namespace tivane = modSegurosTivaneAccess;
    if (!tivane::TivaneEmpresaID(core::Variant(true), Data.strSQLUser, Data.strSQLPassword).empty()) {
        if (!modSQLConnection::SQLCheckConnection(Data, &form).empty()) return LinkTest::ProbeFailed;
        db::Connection* link = &tivane::Tivane.cnTivane;
        if (!modSQLConnection::SQLCheckConnection(Data, &form, link).empty()) return LinkTest::ProbeFailed;
        if (tivane::Tivane.cnTivane.State() != 0) tivane::Tivane.cnTivane.Close();
        return LinkTest::Ready;
    }
    if (tivane::Tivane.strTivaneLastError.empty()) return LinkTest::Ready;
    ui::MsgBox(LinkUnreachableText(tivane::Tivane.strTivaneLastError), ui::vbInformation);
    return LinkTest::Unreachable;
}

void TellRecoveredTransfers(long Recibo_ID) { TellRecovered(modSegurosTivaneAccess::RecoverPendingTransfers(Recibo_ID)); }

void TellRecovered(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        ui::MsgBox(text, ui::vbInformation, TransferRefusedTitle);
}

} // namespace policies::payments
