#pragma once
// The desktop's callback object, handed to every request as Caller: the windows the components
// open for the desktop call its RemoteKey or RemoteActivate when they close. Each call is logged
// ($LUMENO_HOME/logs/Lumeno.log) and shown in the desktop's status line; a non-zero flag also
// brings the desktop's window forward. It returns at once and raises nothing.
//
// A window's id without a flag says only that the window closed after its save ran at least once,
// refused or not, and maybe before changes the user then declined. So the status line says the
// window closed, and what it knows of the record: for one the desktop opened itself, whether its
// stored row changed since, and by whom and when where the row keeps that.
#include "platform/com/DispatchTable.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class frmLumeno;

// The flag of a window that closed without saving.
inline constexpr long NothingSaved = 20140928;

// A stored row: its columns' names and values as text.
using StoredRow = std::vector<std::pair<std::string, std::string>>;

// A record the desktop asked a window for, with its row as stored then.
struct OpenedRecord
{
    std::string table;
    std::string keyField;
    long key = 0;
    StoredRow row;
};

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

    // Reads a record's stored row now; nothing when it is gone, raises when it can't be read.
    using RowReader =
        std::function<std::optional<StoredRow>(const std::string& table, const std::string& keyField, long key)>;
    void SetRowReader(RowReader reader) { reader_ = std::move(reader); }
    // The desktop asked a window for this record; its callback is told against the row given.
    void Opened(OpenedRecord record);

    // What the status line says for each call.
    std::string RemoteKeyText(const core::Variant& ID, long flag);
    std::string RemoteActivateText(const core::Variant& ID, const core::Variant& clCurrentIndex, long code);

private:
    void Notify(const std::string& text, bool bringForward);
    // What the stored row of the record the window closed on says now, from "; " to the full
    // stop; a bare full stop when the desktop didn't open that record.
    std::string StoredOutcome(const core::Variant& ID, bool receipt);

    frmLumeno* window_ = nullptr;
    RowReader reader_;
    std::vector<OpenedRecord> opened_; // oldest first
};

} // namespace host
