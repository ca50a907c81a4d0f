#pragma once
// The desktop's callback object, handed to every request as Caller: the windows the components
// open for the desktop call its RemoteKey or RemoteActivate when they close. Each call is logged
// ($LUMENO_HOME/logs/Lumeno.log) and shown in the desktop's status line; a non-zero flag also
// brings the desktop's window forward. It returns at once and raises nothing.
#include "platform/com/DispatchTable.h"

#include <string>

namespace host {

class frmLumeno;

// The flag of a window that closed without saving.
inline constexpr long NothingSaved = 20140928;

class HostCallback : public com::Class<HostCallback>
{
public:
    static constexpr const char* LogProgId = "Lumeno.Desktop";
    const char* ClassName() const override { return "HostCallback"; }
    static const com::DispatchTable<HostCallback>& Members();

    void RemoteKey(core::Variant& ID, com::Optional flag);
    void RemoteActivate(core::Variant& ID, com::Optional clCurrentIndex, com::Optional clCurrentObject,
                        com::Optional clLast_Related_ID, com::Optional code);
    // The desktop window, which the components' owner windows are placed in; 0 without one.
    long hWnd() const;

    // The window the calls act on; nullptr while there is none.
    void SetWindow(frmLumeno* window) { window_ = window; }

    // What the status line says for each call.
    static std::string RemoteKeyText(const core::Variant& ID, long flag);
    static std::string RemoteActivateText(const core::Variant& ID, const core::Variant& clCurrentIndex, long code);

private:
    void Notify(const std::string& text, bool bringForward);
    frmLumeno* window_ = nullptr;
};

} // namespace host
