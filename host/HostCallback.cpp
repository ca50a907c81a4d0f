#include "host/HostCallback.h"

#include "host/frmLumeno.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"

#include <algorithm>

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

const char* const ReceiptsTable = "tbClientes_Rarireze_Recibos";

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

void HostCallback::Opened(OpenedRecord record)
{
    // Enough for the windows a user keeps open; the oldest goes first.
    if (opened_.size() >= 64) opened_.erase(opened_.begin());
    opened_.push_back(std::move(record));
}

std::string HostCallback::StoredOutcome(const core::Variant& ID, bool receipt)
{
    if (!reader_ || !core::IsNumeric(ID)) return ".";
    long key = 0;
    try {
        key = core::CLng(ID);
    } catch (const core::RuntimeError&) {
        return ".";
    }
    // A window opened on a receipt calls back with the receipt's id; the others with their record's.
    const auto it = std::find_if(opened_.rbegin(), opened_.rend(), [&](const OpenedRecord& r) {
        return r.key == key && (r.table == ReceiptsTable) == receipt;
    });
    if (it == opened_.rend()) return ".";
    const OpenedRecord record = std::move(*it);
    opened_.erase(std::next(it).base());
    std::optional<StoredRow> now;
    try {
        now = reader_(record.table, record.keyField, record.key);
    } catch (const core::RuntimeError&) {
        return ".";
    }
    if (!now) return "; o registo já não existe.";
    if (*now == record.row) return "; o registo guardado não mudou.";
    const auto column = [&](const char* name) {
        for (const auto& [field, value] : *now)
            if (core::LCase(field) == name) return value;
        return std::string();
    };
    const std::string by = column("modified_by"), when = column("modified_date");
    if (by.empty() && when.empty()) return "; o registo guardado mudou.";
    std::string text = "; o registo foi alterado";
    if (!by.empty()) text += " por " + by;
    if (!when.empty()) text += " (" + when + ")";
    return text + ".";
}

std::string HostCallback::RemoteKeyText(const core::Variant& ID, long flag)
{
    if (flag == NothingSaved) return "Janela fechada sem gravar.";
    if (flag == 1) return "Janela do recibo " + IdText(ID) + " fechada" + StoredOutcome(ID, true);
    if (flag == 0) return "Janela do registo " + IdText(ID) + " fechada" + StoredOutcome(ID, false);
    return "Registo " + IdText(ID) + " comunicado pelo componente (indicador " + std::to_string(flag) + ").";
}

std::string HostCallback::RemoteActivateText(const core::Variant& ID, const core::Variant& clCurrentIndex, long code)
{
    if (code == NothingSaved) return "Janela fechada sem gravar.";
    std::string text = "Janela do registo " + IdText(ID) + " fechada";
    if (!clCurrentIndex.IsEmpty()) text += " (posição " + IdText(clCurrentIndex) + " da lista)";
    return text + StoredOutcome(ID, false);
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
