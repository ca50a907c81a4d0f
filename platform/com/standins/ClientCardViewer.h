#pragma once
// Stand-in for the clients component's client card viewer, created by its class id: logs each log-in
// and each contact it is asked to show to $LUMENO_HOME/logs/ClientCardViewer.log (never the
// password), and tells the user in a message that the card cannot be shown on this machine. A new
// client is made by the client creator a program installs; without one the user is told so.
#include "platform/com/DispatchTable.h"

#include <functional>
#include <string>

namespace com::standins {

class ClientCardViewer : public Class<ClientCardViewer>
{
public:
    static constexpr const char* ProgId = "ClientCardViewer";
    static constexpr const char* ClassId = "{56841911-0E4A-48CF-878B-9999C24077B2}";
    static constexpr const char* InterfaceId = "{FC3A5E49-A873-4841-B7A6-0BE6F1D18CF5}";
    const char* ClassName() const override { return "ClientCardViewer"; }
    static const DispatchTable<ClientCardViewer>& Members();

    // The connection values of the public classes' SQLConnect; logged without the two passwords.
    bool SQLConnect(core::Variant& user, core::Variant& password, core::Variant& sqlUser, core::Variant& sqlPassword,
                    core::Variant& catalog, core::Variant& dataSource, core::Variant& dataSourceSecondary,
                    core::Variant& flags);
    // Shows the card of the contact `id` (by reference) of the record set, as the public classes'
    // ObjectOpen is called.
    void ObjectOpen(core::Variant& recordset, core::Variant& id, const core::Variant& table, const core::Variant& filter,
                    const core::Variant& caller, const core::Variant& currentIndex, const core::Variant& currentObject,
                    const core::Variant& lastRelated);

    bool Login(core::Variant& user, core::Variant& password);
    // Shows the card of the contact `id` (by reference) of the record set, for the caller.
    void Registo(core::Variant& recordset, core::Variant& id, const core::Variant& table, const core::Variant& sql,
                 const core::Variant& caller);

    // Creates a client for the caller, which is told the new contact's id through RemoteKey.
    void NovoRegisto(const core::Variant& Tabela, const core::Variant& Texto, Optional PKey,
                     const core::Variant& Contacto_ID, const core::Variant& Caller);

    // What the client creator receives: the clients' table, the text the user searched for, and the
    // object whose RemoteKey receives the new contact's id.
    struct NovoClientePedido
    {
        std::string Tabela;
        std::string Texto;
        core::Variant Caller;
    };
    using ClientCreator = std::function<void(const NovoClientePedido&)>;
    // The program's client creator (an empty one removes it); returns the one it replaces.
    static ClientCreator InstallClientCreator(ClientCreator creator);
    static constexpr const char* NoCreatorText =
        "Não é possível criar clientes neste posto: a ficha de clientes não está instalada.";

    // The title and the text of the message the stand-in shows for a contact.
    static constexpr const char* MessageTitle = "Ficha do Cliente";
    static std::string MessageText(const std::string& contactoId);
};

} // namespace com::standins
