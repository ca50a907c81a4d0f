#include "platform/com/standins/ClientCardViewer.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/ui/Prompts.h"

#include <utility>

namespace com::standins {

const DispatchTable<ClientCardViewer>& ClientCardViewer::Members()
{
    static const DispatchTable<ClientCardViewer> table{
        Method("Login", &ClientCardViewer::Login),
        Method("Registo", &ClientCardViewer::Registo),
        Method("NovoRegisto", &ClientCardViewer::NovoRegisto),
        Method("SQLConnect", &ClientCardViewer::SQLConnect),
        Method("ObjectOpen", &ClientCardViewer::ObjectOpen),
    };
    return table;
}

namespace {

ClientCardViewer::ClientCreator& Creator()
{
    static ClientCardViewer::ClientCreator creator;
    return creator;
}

std::string PlainText(const core::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : ArgText(v); }

} // namespace

ClientCardViewer::ClientCreator ClientCardViewer::InstallClientCreator(ClientCreator creator)
{
    return std::exchange(Creator(), std::move(creator));
}

void ClientCardViewer::NovoRegisto(const core::Variant& Tabela, const core::Variant& Texto, Optional PKey,
                                   const core::Variant& Contacto_ID, const core::Variant& Caller)
{
    (void)PKey;
    RecordCall({ProgId, "NovoRegisto", {ArgText(Tabela), ArgText(Texto), ArgText(Contacto_ID)}});
    // Copied: the creator may install another one while it runs.
    const ClientCreator creator = Creator();
    if (!creator) {
        ui::MsgBox(NoCreatorText, ui::vbExclamation + ui::vbOKOnly, MessageTitle);
        return;
    }
    creator({PlainText(Tabela), PlainText(Texto), Caller});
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

bool ClientCardViewer::SQLConnect(core::Variant& user, core::Variant& /*password*/, core::Variant& sqlUser,
                                  core::Variant& /*sqlPassword*/, core::Variant& catalog, core::Variant& dataSource,
                                  core::Variant& dataSourceSecondary, core::Variant& flags)
{
    RecordCall({ProgId, "SQLConnect",
                {ArgText(user), ArgText(sqlUser), ArgText(catalog), ArgText(dataSource), ArgText(dataSourceSecondary),
                 ArgText(flags)}});
    return true;
}

void ClientCardViewer::ObjectOpen(core::Variant& recordset, core::Variant& id, const core::Variant& table,
                                  const core::Variant& filter, const core::Variant& caller,
                                  const core::Variant& currentIndex, const core::Variant& currentObject,
                                  const core::Variant& lastRelated)
{
    RecordCall({ProgId, "ObjectOpen",
                {ArgText(recordset), ArgText(id), ArgText(table), ArgText(filter), ArgText(caller),
                 ArgText(currentIndex), ArgText(currentObject), ArgText(lastRelated)}});
    ui::MsgBox(MessageText(ArgText(id)), ui::vbInformation + ui::vbOKOnly, MessageTitle);
}

std::string ClientCardViewer::MessageText(const std::string& contactoId)
{
    return "A ficha do cliente nº " + contactoId +
           " não pode ser mostrada: o visualizador de fichas de clientes não está instalado neste posto.";
}

} // namespace com::standins
