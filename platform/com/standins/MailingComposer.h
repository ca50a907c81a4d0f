#pragma once
// Stand-in for the suite's mailing composer, created by its class id: logs each call to
// $LUMENO_HOME/logs/MailingComposer.log (the user names and the database's names, never a password)
// and writes the notice letters it is asked for as small pages in the "Mailing" folder of
// $LUMENO_HOME, returning their paths.
#include "platform/com/DispatchTable.h"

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
};

} // namespace com::standins
