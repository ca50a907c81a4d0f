#include "platform/com/standins/StandIns.h"

#include "platform/com/ClassRegistry.h"

#include <mutex>

namespace com::standins {

void RegisterStandIns()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterClass({ErrorReporting::ProgId, {}, [] { return std::make_shared<ErrorReporting>(); }});
        RegisterClass({ProgressBar::ProgId, {}, [] { return std::make_shared<ProgressBar>(); }});
        RegisterClass({ProgressWindow::ProgId, ProgressWindow::ClassId,
                       [] { return std::make_shared<ProgressWindow>(); }});
        RegisterClass({RootObject::ProgId, {}, [] { return std::make_shared<RootObject>(); }});
        RegisterClass({NotificationPopup::ProgId, NotificationPopup::ClassId,
                       [] { return std::make_shared<NotificationPopup>(); }});
        RegisterClass({SettlementViewer::ProgId, SettlementViewer::ClassId,
                       [] { return std::make_shared<SettlementViewer>(); }});
        RegisterClass({MailingComposer::ProgId, MailingComposer::ClassId,
                       [] { return std::make_shared<MailingComposer>(); }});
        RegisterClass({ClientCardViewer::ProgId, ClientCardViewer::ClassId,
                       [] { return std::make_shared<ClientCardViewer>(); }});
        RegisterClass({SmtpClient::ProgId, SmtpClient::ClassId, [] { return std::make_shared<SmtpClient>(); }});
        RegisterClass({SmtpMessage::ProgId, SmtpMessage::ClassId, [] { return std::make_shared<SmtpMessage>(); }});
        RegisterClass({SmtpAddress::ProgId, SmtpAddress::ClassId, [] { return std::make_shared<SmtpAddress>(); }});
        RegisterClass({SmtpAttachment::ProgId, SmtpAttachment::ClassId,
                       [] { return std::make_shared<SmtpAttachment>(); }});
    });
}

} // namespace com::standins
