#pragma once
// Stand-in for the suite's settlement viewer, created by its class id: logs each log-in or connect
// and each settlement it is asked to open to $LUMENO_HOME/logs/SettlementViewer.log and shows
// nothing. Of a log-in or connect only the user names are logged (and the connect's flags), never a
// password or where the database is; the settlement's record set is logged by its kind.
#include "platform/com/DispatchTable.h"

namespace com::standins {

class SettlementViewer : public Class<SettlementViewer>
{
public:
    static constexpr const char* ProgId = "SettlementViewer";
    static constexpr const char* ClassId = "{703E2F69-F2E6-464E-BCB4-96AB273BD45D}";
    const char* ClassName() const override { return "SettlementViewer"; }
    static const DispatchTable<SettlementViewer>& Members();

    bool Login(core::Variant& user, core::Variant& password);
    bool SQLConnect(core::Variant& user, core::Variant& password, core::Variant& sqlUser, core::Variant& sqlPassword,
                    core::Variant& catalog, core::Variant& dataSource, core::Variant& dataSourceSecondary,
                    core::Variant& flags);
    void AbrirPrestacaoContas(core::Variant& settlement, const core::Variant& p_contas_id,
                              const core::Variant& recibo_id, const core::Variant& text1, const core::Variant& text2,
                              const core::Variant& owner);
};

} // namespace com::standins
