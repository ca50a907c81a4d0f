#pragma once
// The inside of a recordset, shared with its fields.
#include "platform/db/ConnectionState.h"
#include "platform/db/Fields.h"
#include "platform/db/RowSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace db {

class InPlaceRows;

struct RecordsetState {
    ~RecordsetState();

    std::shared_ptr<ConnectionState> conn;
    std::unique_ptr<RowSet> rows;
    // The statement's rows not fetched yet (a read-only recordset fetches in blocks as it moves).
    std::unique_ptr<Cursor> pending;
    // A failure met while fetching the rest for another statement: raised when the reader gets there.
    std::unique_ptr<DbError> fetchError;
    std::vector<std::uint32_t> view; // the rows shown (filter, sort), as indexes into rows
    std::vector<char> deleted;       // per row of rows
    long pos = 0;                    // index into view; -1 is BOF, view.size() is EOF
    long state = adStateClosed;
    CursorTypeEnum cursor = adOpenForwardOnly;
    LockTypeEnum lock = adLockReadOnly;
    long options = adCmdText;
    std::string source;
    std::string filter;
    std::string sort;
    Fields fields;
    long editMode = adEditNone;
    std::vector<core::Variant> edit;
    std::vector<char> changed;
    long posBeforeAdd = 0;
    long live = 0; // rows of the view not deleted
    // A forward-only recordset read only by moving on past the rows of its first fetch reads the
    // rest in place: the statement stands on the current row (pos counts the rows passed) and no
    // row is kept; pending gone is EOF. Anything that needs another row, or that moves otherwise,
    // has the rows kept from then on (KeepRows).
    bool inPlace = false;
    InPlaceRows* reader = nullptr; // pending, read in place
    bool keeps = false;
    std::vector<std::size_t> untyped; // in place: fields still typed by the first value met
    // An emptied row set for the next statement read (a closed recordset's, with its room).
    std::unique_ptr<RowSet> spareRows;

    void RequireOpen() const;
    // Closed and as new, for another recordset: nothing of the last statement is kept but the room
    // of short lists and rows.
    void Recycle();
    // A row set to read a statement into: the spare one when there is one.
    std::unique_ptr<RowSet> FreshRows();
    // Keeps rows, emptied, as the spare row set.
    void KeepSpare(std::unique_ptr<RowSet> rows);
    // The statement the recordset runs (a table's name opens the whole table).
    std::string Text() const;
    bool FromTable() const { return options == adCmdTable || options == adCmdTableDirect; }
    bool Updatable() const { return lock != adLockReadOnly && rows && !rows->baseTable.empty(); }
    bool Writable(std::size_t field) const;
    bool HasCurrent() const
    {
        return pos >= 0 && pos < long(view.size()) && !deleted[view[std::size_t(pos)]];
    }
    std::uint32_t CurrentRow() const;
    void Attach(std::unique_ptr<RowSet> rs);
    // Opens source (read-only): the first block is fetched, the rest stays pending.
    bool Stream(Session& session, const std::string& text);
    bool CanReadInPlace() const;
    // Lets go of the rows kept and stands on the next row of the statement (pos already counts it).
    void GoInPlace();
    // In place: steps to the next row (pos already counts it).
    void StepInPlace();
    // Rows are kept from here on; when reading in place, the rows already passed are read again
    // from a fresh run of the statement, up to the current row.
    void KeepRows();
    // The value of field in the current row; raises 3021 when there is none.
    core::Variant CurrentValue(std::size_t field) const;
    // The description of field; one still to be typed by its values has the rows ahead fetched.
    const FieldMeta& Meta(std::size_t field);
    // Fetches until row index (of the view) exists or the statement ends; false when it does not.
    // Not in place.
    bool Reach(long index);
    void FetchBlock(std::size_t count);
    // Fetches the rest and finishes the statement.
    void FetchAll();
    // The same for another statement's sake: a failure is kept for the reader, not raised.
    void FetchAllQuietly();
    // Finishes the statement, keeping the rows fetched.
    void Finish();
    void Rebuild();
    void First();
    void Last();
    core::Variant ValueAt(std::uint32_t row, std::size_t field) const;
    void CommitEdit();
};

} // namespace db
