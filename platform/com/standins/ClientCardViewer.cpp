#include "platform/com/standins/ClientCardViewer.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/ui/Prompts.h"

namespace com::standins {

const DispatchTable<ClientCardViewer>& ClientCardViewer::Members()
{
    static const DispatchTable<ClientCardViewer> table{
        Method("Login", &ClientCardViewer::Login),
        Method("Registo", &ClientCardViewer::Registo),
    };
    return table;
}

bool ClientCardViewer::Login(core::Variant& user, core::Variant& password)
{
    (void)password;
    RecordCall({ProgId, "Login", {ArgText(user)}});
    return true;
}

void ClientCardViewer::Registo(core::Variant& recordset, core::Variant& id, const core::Variant& table,
                               const core::Variant& sql, const core::Variant& caller)
{
    RecordCall({ProgId, "Registo", {ArgText(recordset), ArgText(id), ArgText(table), ArgText(sql), ArgText(caller)}});
    ui::MsgBox(MessageText(ArgText(id)), ui::vbInformation + ui::vbOKOnly, MessageTitle);
}

std::string ClientCardViewer::MessageText(const std::string& contactoId)
{
    return "A ficha do cliente nº " + contactoId +
           " não pode ser mostrada: o visualizador de fichas de clientes não está instalado neste posto.";
}

} // namespace com::standins
