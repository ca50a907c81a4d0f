#include "platform/com/standins/RootObject.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/ui/Prompts.h"

namespace com::standins {

const DispatchTable<RootObject>& RootObject::Members()
{
    static const DispatchTable<RootObject> table{
        Method("Login", &RootObject::Login),
        Method("NovoRegisto", &RootObject::NovoRegisto),
        Method("Registo", &RootObject::Registo),
    };
    return table;
}

bool RootObject::Login(Optional user, Optional password)
{
    RecordCall({ProgId, "Login", {ArgText(user)}});
    return true;
}

void RootObject::NovoRegisto(const core::Variant& kind, core::Variant& id)
{
    RecordCall({ProgId, "NovoRegisto", {ArgText(kind), ArgText(id)}});
    ui::MsgBox(NewContactMessage, ui::vbInformation + ui::vbOKOnly, MessageTitle);
}

void RootObject::Registo(core::Variant& recordset, const core::Variant& id)
{
    RecordCall({ProgId, "Registo", {ArgText(recordset), ArgText(id)}});
    ui::MsgBox(CardMessage(ArgText(id)), ui::vbInformation + ui::vbOKOnly, MessageTitle);
}

std::string RootObject::CardMessage(const std::string& contactoId)
{
    return "A ficha do contacto nº " + contactoId +
           " não pode ser mostrada neste posto: a janela de contactos não está disponível.";
}

} // namespace com::standins
