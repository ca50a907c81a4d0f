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
        RegisterClass({RootObject::ProgId, {}, [] { return std::make_shared<RootObject>(); }});
        RegisterClass({NotificationPopup::ProgId, NotificationPopup::ClassId,
                       [] { return std::make_shared<NotificationPopup>(); }});
        RegisterClass({SettlementViewer::ProgId, SettlementViewer::ClassId,
                       [] { return std::make_shared<SettlementViewer>(); }});
        RegisterClass({ClientCardViewer::ProgId, ClientCardViewer::ClassId,
                       [] { return std::make_shared<ClientCardViewer>(); }});
    });
}

} // namespace com::standins
