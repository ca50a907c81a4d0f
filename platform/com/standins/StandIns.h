#pragma once
// The outside objects the components create by ProgID, as stand-ins of this process:
// "ErrorReporting.General", "ProgressBar.General" and "Root_Lumn.General", and the notification
// pop-up, the viewers and the SMTP component's classes by their class ids. The host (and any program or test that runs component code) registers
// them once at start.
#include "platform/com/standins/ClientCardViewer.h"
#include "platform/com/standins/ErrorReporting.h"
#include "platform/com/standins/MailingComposer.h"
#include "platform/com/standins/NotificationPopup.h"
#include "platform/com/standins/ProgressBar.h"
#include "platform/com/standins/ProgressWindow.h"
#include "platform/com/standins/RootObject.h"
#include "platform/com/standins/SettlementViewer.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/com/standins/StandInLog.h"

namespace com::standins {

// Registers them in the process's class table; a second call does nothing.
void RegisterStandIns();

} // namespace com::standins
