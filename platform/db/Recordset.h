#pragma once
// Rows of a statement, with a current row. Every move is allowed: a read-only recordset fetches the
// rows in blocks as it moves and keeps what it fetched; other recordsets read all rows when they
// open. Before a statement that writes or ends a transaction runs on the connection, the rows still
// pending are fetched and the statement finished. A recordset opened with a lock other
// than read-only on a SELECT of one table can add, change and delete rows (optimistic: a change
// fails when another connection changed the same values since they were read). It closes itself
// when destroyed; an edit in progress is then discarded.
#include "platform/core/Variant.h"
#include "platform/db/Constants.h"
#include "platform/db/Fields.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// The platform names the end of a recordset EOF: the C library's macro of that name gives way to
// a constant of the same value.
#ifdef EOF
#undef EOF
inline constexpr int EOF = -1;
#endif

namespace db {

class Connection;
struct ConnectionState;
struct RecordsetState;
class RowSet;

class Recordset
{
public:
    Recordset();
    Recordset(Connection& connection, const std::string& source, CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly, long options = adCmdText);
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void Open(const std::string& source, Connection& connection, CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly, long options = adCmdText);
    void Close();
    long State() const;
    void Requery();

    bool EOF() const;
    bool BOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // n rows from the current row (or from the row of the bookmark start).
    void Move(long n, const core::Variant& start = {});
    long RecordCount() const;
    // Whether every row of the statement has been fetched (a read-only recordset fetches its rows
    // in blocks as it moves; RecordCount, MoveLast, Find, Filter and Sort fetch the rest).
    bool Fetched() const;
    // Row position (1-based, in the recordset's order) read without moving the current row, fetching
    // up to it when needed: false when the statement has no such row. A list reads the rows it draws so.
    bool HasRow(long position);
    // The value of field (0-based) in row position; raises 3021 when there is no such row.
    core::Variant ValueAt(long position, long field);
    // 1-based; adPosBOF, adPosEOF or adPosUnknown when there is no current row.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);
    core::Variant Bookmark() const;
    void SetBookmark(const core::Variant& bookmark);

    db::Fields& Fields();
    Field& Fields(long index) { return Fields().Item(index); }
    Field& Fields(std::string_view name) { return Fields().Item(name); }
    Field& operator[](long index) { return Fields().Item(index); }
    Field& operator[](std::string_view name) { return Fields().Item(name); }

    // "campo = valor", "campo LIKE 'ab*'", "campo > 5", "data = #2015-03-07#". Not found leaves the
    // recordset at EOF (forward) or BOF (backward).
    void Find(const std::string& criteria, long skipRecords = 0, SearchDirectionEnum direction = adSearchForward,
              const core::Variant& start = {});
    // Criteria joined by AND and OR; an empty text or adFilterNone shows every row again.
    const std::string& Filter() const;
    void SetFilter(const core::Variant& criteria);
    // "campo [ASC|DESC], ..."; empty for the order of the statement.
    const std::string& Sort() const;
    void SetSort(const std::string& sort);

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    long EditMode() const;

    CursorTypeEnum CursorType() const;
    LockTypeEnum LockType() const;
    const std::string& Source() const;

    // A recordset over rows a connection returned (Execute).
    static Recordset FromRows(const std::shared_ptr<ConnectionState>& connection, std::unique_ptr<RowSet> rows,
                              const std::string& source);

private:
    RecordsetState& S();
    const RecordsetState& C() const;

    std::unique_ptr<RecordsetState> s_; // none until opened
};

} // namespace db
