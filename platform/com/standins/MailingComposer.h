#pragma once
// Stand-in for the suite's mailing composer, created by its class id: logs each call to
// $LUMENO_HOME/logs/MailingComposer.log (the user names and the database's names, never a password)
// and writes the letters it is asked for as small pages in the "Mailing" folder of $LUMENO_HOME,
// returning their paths.
#include "platform/com/DispatchTable.h"

#include <functional>

namespace com::standins {

class MailingComposer : public Class<MailingComposer>
{
public:
    static constexpr const char* ProgId = "MailingComposer";
    static constexpr const char* ClassId = "{2C190D21-357D-4754-926E-1B0437F363F4}";
    static constexpr const char* InterfaceId = "{1FD58FF6-6F59-49AE-941F-FAFF49D4057F}";
    const char* ClassName() const override { return "MailingComposer"; }
    static const DispatchTable<MailingComposer>& Members();

    bool SQLConnect(core::Variant& user, core::Variant& password, core::Variant& sqlUser, core::Variant& sqlPassword,
                    core::Variant& catalog, core::Variant& dataSource, core::Variant& dataSourceSecondary,
                    core::Variant& flags);
    // The letter of a notice line: a page naming the batch and the line; "" when the folder cannot
    // be written.
    std::string GetMailingFile(core::Variant& lote_id, core::Variant& flag, core::Variant& mailling_id);
    // A letter for the contract (an apolice_main_id) naming its policy number and holder, read from
    // the view given; "" for a contract the view does not hold, or without a database.
    std::string ComposeLetter(core::Variant& related_id, core::Variant& view, core::Variant& project,
                              core::Variant& product, core::Variant& caller, core::Variant& flag1,
                              core::Variant& flag2);
    // The e-mails are the composer's own affair: the call is recorded, "" returned.
    std::string ComposeEmails(core::Variant& related_id, core::Variant& view, core::Variant& project,
                              core::Variant& product, core::Variant& caller, core::Variant& flag);

    // The connection string (in the clear) of the database the letters are read from, asked at
    // each letter; the desktop and tests install it, and get back the one it replaces.
    using Database = std::function<std::string()>;
    static Database InstallDatabase(Database database);
};

} // namespace com::standins
