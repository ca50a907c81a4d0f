#include "platform/com/standins/SettlementViewer.h"

#include "platform/com/standins/StandInLog.h"

namespace com::standins {

const DispatchTable<SettlementViewer>& SettlementViewer::Members()
{
    static const DispatchTable<SettlementViewer> table{
        Method("Login", &SettlementViewer::Login),
        Method("AbrirPrestacaoContas", &SettlementViewer::AbrirPrestacaoContas),
        Method("SQLConnect", &SettlementViewer::SQLConnect),
    };
    return table;
}

bool SettlementViewer::Login(core::Variant& user, core::Variant& password)
{
    RecordCall({ProgId, "Login", {ArgText(user)}});
    return true;
}

bool SettlementViewer::SQLConnect(core::Variant& user, core::Variant& /*password*/, core::Variant& sqlUser,
                                  core::Variant& /*sqlPassword*/, core::Variant& /*catalog*/,
                                  core::Variant& /*dataSource*/, core::Variant& /*dataSourceSecondary*/,
                                  core::Variant& flags)
{
    // The user names only: passwords and the places of the database stay out of the log.
    RecordCall({ProgId, "SQLConnect", {ArgText(user), ArgText(sqlUser), ArgText(flags)}});
    return true;
}

void SettlementViewer::AbrirPrestacaoContas(core::Variant& settlement, const core::Variant& p_contas_id,
                                            const core::Variant& recibo_id, const core::Variant& text1,
                                            const core::Variant& text2, const core::Variant& owner)
{
    RecordCall({ProgId, "AbrirPrestacaoContas",
                {ArgText(settlement), ArgText(p_contas_id), ArgText(recibo_id), ArgText(text1), ArgText(text2),
                 ArgText(owner)}});
}

} // namespace com::standins
