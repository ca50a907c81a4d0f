#include "host/HostCallback.h"

#include "host/frmLumeno.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"

namespace host {

namespace {

// A flag that is not a number counts as none; one too large for a Long is still not zero.
long FlagOf(const com::Optional& flag)
{
    if (flag.IsMissing()) return 0;
    const core::Variant& v = flag.Value();
    if (v.IsEmpty() || v.IsNull() || v.IsObject() || !core::IsNumeric(v)) return 0;
    try {
        return core::CLng(v);
    } catch (const core::RuntimeError&) {
        return -1;
    }
}

std::string IdText(const core::Variant& id) { return com::standins::ArgText(id); }

} // namespace

const com::DispatchTable<HostCallback>& HostCallback::Members()
{
    static const com::DispatchTable<HostCallback> table{
        com::Method("RemoteKey", &HostCallback::RemoteKey),
        com::Method("RemoteActivate", &HostCallback::RemoteActivate),
        com::Property("hWnd", &HostCallback::hWnd),
    };
    return table;
}

std::string HostCallback::RemoteKeyText(const core::Variant& ID, long flag)
{
    if (flag == NothingSaved) return "Janela fechada sem gravar.";
    if (flag == 1) return "Recibo " + IdText(ID) + " gravado.";
    if (flag == 0) return "Registo " + IdText(ID) + " gravado.";
    return "Registo " + IdText(ID) + " comunicado pelo componente (indicador " + std::to_string(flag) + ").";
}

std::string HostCallback::RemoteActivateText(const core::Variant& ID, const core::Variant& clCurrentIndex, long code)
{
    if (code == NothingSaved) return "Janela fechada sem gravar.";
    std::string text = "Registo " + IdText(ID) + " gravado";
    if (!clCurrentIndex.IsEmpty()) text += " (posição " + IdText(clCurrentIndex) + " da lista)";
    return text + ".";
}

void HostCallback::RemoteKey(core::Variant& ID, com::Optional flag)
{
    com::standins::RecordCall({LogProgId, "RemoteKey", {IdText(ID), com::standins::ArgText(flag)}});
    const long f = FlagOf(flag);
    Notify(RemoteKeyText(ID, f), f != 0);
}

void HostCallback::RemoteActivate(core::Variant& ID, com::Optional clCurrentIndex, com::Optional clCurrentObject,
                                  com::Optional clLast_Related_ID, com::Optional code)
{
    using com::standins::ArgText;
    com::standins::RecordCall(
        {LogProgId,
         "RemoteActivate",
         {IdText(ID), ArgText(clCurrentIndex), ArgText(clCurrentObject), ArgText(clLast_Related_ID), ArgText(code)}});
    const long c = FlagOf(code);
    Notify(RemoteActivateText(ID, clCurrentIndex.ValueOr(core::Variant()), c), c != 0);
}

long HostCallback::hWnd() const { return window_ ? window_->hWnd() : 0; }

void HostCallback::Notify(const std::string& text, bool bringForward)
{
    if (!window_) return;
    window_->ShowStatus(text);
    if (bringForward) window_->BringForward();
}

} // namespace host
