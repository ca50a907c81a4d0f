#pragma once
// Stand-in for the suite's root object "Root_Lumn.General", through which the policy window opens
// contacts: logs what it is asked to $LUMENO_HOME/logs/Root_Lumn.log. It creates no contact (the
// id variable of NovoRegisto stays as given) and shows no card: each time it tells the user in a
// message that the contacts' window is not on this machine. The password given to Login is never
// logged.
#include "platform/com/DispatchTable.h"

#include <string>

namespace com::standins {

class RootObject : public Class<RootObject>
{
public:
    static constexpr const char* ProgId = "Root_Lumn.General";
    const char* ClassName() const override { return "General"; }
    static const DispatchTable<RootObject>& Members();

    bool Login(Optional user, Optional password);
    void NovoRegisto(const core::Variant& kind, core::Variant& id);
    void Registo(core::Variant& recordset, const core::Variant& id);

    // The title and the texts of the messages the stand-in shows.
    static constexpr const char* MessageTitle = "Contactos";
    static constexpr const char* NewContactMessage =
        "Não é possível criar contactos neste posto: a janela de contactos não está disponível.";
    static std::string CardMessage(const std::string& contactoId);
};

} // namespace com::standins
