#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/CellView.h"
#include "platform/db/Criteria.h"
#include "platform/db/HotPath.h"
#include "platform/db/RecordsetState.h"

#include <algorithm>

namespace db {

// ------------------------------------------------------------------ state
void RecordsetState::RequireOpen() const
{
    if (state != adStateOpen) RaiseDb(adErrObjectClosed);
}

bool RecordsetState::Writable(std::size_t field) const
{
    const FieldMeta& f = rows->fields[field];
    return !f.baseColumn.empty() && f.baseTable == rows->baseTable;
}

std::uint32_t RecordsetState::CurrentRow() const
{
    if (!HasCurrent()) RaiseDb(adErrNoCurrentRecord);
    return view[std::size_t(pos)];
}

core::Variant RecordsetState::ValueAt(std::uint32_t row, std::size_t field) const
{
    return CellValue(*rows, rows->At(row, field), rows->fields[field]);
}

core::Variant RecordsetState::CurrentValue(std::size_t field) const
{
    if (inPlace) {
        if (!pending) RaiseDb(adErrNoCurrentRecord);
        return ValueOf(reader->Read(field), rows->fields[field]);
    }
    return ValueAt(CurrentRow(), field);
}

const FieldMeta& RecordsetState::Meta(std::size_t field)
{
    RequireOpen();
    if (inPlace && pending && Untyped(*rows, field)) KeepRows();
    return rows->fields[field];
}

std::string RecordsetState::Text() const
{
    return FromTable() ? "SELECT * FROM [" + source + "]" : source;
}

namespace {
// The longest lists a recycled state keeps the room of.
constexpr std::size_t kKeptRoom = 1024;

template <class T>
void Empty(std::vector<T>& list)
{
    if (list.capacity() > kKeptRoom)
        std::vector<T>().swap(list);
    else
        list.clear();
}
} // namespace

std::unique_ptr<RowSet> RecordsetState::FreshRows()
{
    if (spareRows) return std::move(spareRows);
    return std::make_unique<RowSet>();
}

void RecordsetState::KeepSpare(std::unique_ptr<RowSet> rs)
{
    if (!rs) return;
    rs->Clear();
    spareRows = std::move(rs);
}

void RecordsetState::Recycle()
{
    Finish();
    reader = nullptr;
    inPlace = false;
    keeps = false;
    fetchError.reset();
    fields.Reset(this, nullptr);
    KeepSpare(std::move(rows));
    Empty(view);
    Empty(deleted);
    pos = 0;
    state = adStateClosed;
    cursor = adOpenForwardOnly;
    lock = adLockReadOnly;
    options = adCmdText;
    if (source.capacity() > kKeptRoom) source = std::string();
    source.clear();
    filter.clear();
    sort.clear();
    editMode = adEditNone;
    Empty(edit);
    Empty(changed);
    posBeforeAdd = 0;
    live = 0;
    Empty(untyped);
    conn.reset();
}

void RecordsetState::Attach(std::unique_ptr<RowSet> rs)
{
    rows = std::move(rs);
    deleted.assign(rows->rows, 0);
    fields.Reset(this, rows->fields.Shared());
    editMode = adEditNone;
    state = adStateOpen;
    Rebuild();
}

// ------------------------------------------------------------------ streaming
namespace {
// Rows fetched at the opening: a small result is whole at once. A large one fills as it is read, a
// short block at a time, so a reader that yields between rows (a list filling) never waits long.
constexpr std::size_t kOpenRows = 1000;
constexpr std::size_t kBlockRows = 250;
} // namespace

RecordsetState::~RecordsetState() { Finish(); }

bool RecordsetState::Stream(Session& session, const std::string& text)
{
    std::unique_ptr<RowSet> fresh = FreshRows();
    std::unique_ptr<Cursor> opened = session.OpenCursor(text, *fresh);
    if (!opened) {
        KeepSpare(std::move(fresh));
        return false;
    }
    rows = std::move(fresh);
    pending = std::move(opened);
    fetchError.reset();
    conn->streams.push_back(this);
    inPlace = false;
    keeps = false;
    try {
        Attach(std::move(rows));
        FetchBlock(kOpenRows);
    } catch (...) {
        Finish();
        state = adStateClosed;
        throw;
    }
    First();
    return true;
}

bool RecordsetState::CanReadInPlace() const
{
    return cursor == adOpenForwardOnly && !keeps && dynamic_cast<InPlaceRows*>(pending.get());
}

void RecordsetState::GoInPlace()
{
    // The rows read so far are let go; the fields keep their description and types.
    auto fresh = std::make_unique<RowSet>();
    fresh->fields = rows->fields;
    fresh->typedByValue = rows->typedByValue;
    rows = std::move(fresh);
    view.clear();
    deleted.clear();
    live = 0;
    inPlace = true;
    reader = dynamic_cast<InPlaceRows*>(pending.get());
    untyped.clear();
    for (std::size_t i = 0; i < rows->fields.size(); ++i)
        if (Untyped(*rows, i)) untyped.push_back(i);
    StepInPlace();
}

void RecordsetState::StepInPlace()
{
    bool more;
    try {
        more = reader->Next();
    } catch (...) {
        Finish();
        throw;
    }
    if (!more) {
        Finish();
        return;
    }
    for (auto it = untyped.begin(); it != untyped.end();) {
        TypeFromValue(*rows, *it, reader->Read(*it));
        it = Untyped(*rows, *it) ? it + 1 : untyped.erase(it);
    }
}

void RecordsetState::KeepRows()
{
    keeps = true;
    if (!inPlace) return;
    inPlace = false;
    untyped.clear();
    const long at = pos;
    // The rows passed are read again. The fresh statement takes its rows while this one still
    // stands, so that both read the catalog as it was.
    auto fresh = std::make_unique<RowSet>();
    std::unique_ptr<Cursor> again;
    try {
        again = conn->Require().OpenCursor(Text(), *fresh);
        if (!again || fresh->fields.size() != rows->fields.size()) throw DbError(errProviderFailure, "Unspecified error");
    } catch (...) {
        Finish(); // EOF, with none of the rows kept
        throw;
    }
    std::unique_ptr<Cursor> passed = std::move(pending);
    if (!passed) conn->streams.push_back(this);
    pending = std::move(again);
    rows = std::move(fresh);
    deleted.clear();
    view.clear();
    live = 0;
    pos = 0;
    try {
        FetchBlock(std::max(kOpenRows, std::size_t(at) + 1));
    } catch (...) {
        pos = long(view.size());
        throw;
    }
    pos = std::min(at, long(view.size()));
}

void RecordsetState::FetchBlock(std::size_t count)
{
    if (!pending) {
        if (fetchError) {
            const DbError e = *fetchError;
            fetchError.reset();
            throw e;
        }
        return;
    }
    const std::size_t from = rows->rows;
    bool more;
    try {
        more = pending->Fetch(*rows, count);
    } catch (...) {
        Finish();
        throw;
    }
    // Read-only: nothing deleted, no filter or sort while rows are pending.
    deleted.resize(rows->rows, 0);
    for (std::size_t r = from; r < rows->rows; ++r)
        view.push_back(std::uint32_t(r));
    live = long(view.size());
    if (!more) Finish();
}

bool RecordsetState::Reach(long index)
{
    while (index >= long(view.size()) && (pending || fetchError))
        FetchBlock(kBlockRows);
    return index < long(view.size());
}

void RecordsetState::FetchAll()
{
    KeepRows();
    while (pending || fetchError)
        FetchBlock(kBlockRows);
}

void RecordsetState::FetchAllQuietly()
{
    try {
        KeepRows();
        while (pending)
            FetchBlock(kBlockRows);
    } catch (const DbError& e) {
        fetchError = std::make_unique<DbError>(e);
    } catch (...) {
        fetchError = std::make_unique<DbError>(errProviderFailure, "Unspecified error");
    }
    Finish();
}

void RecordsetState::Finish()
{
    if (!pending) return;
    reader = nullptr;
    pending.reset();
    if (conn) {
        auto& list = conn->streams;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void RecordsetState::First()
{
    pos = 0;
    while (pos < long(view.size()) && deleted[view[std::size_t(pos)]])
        ++pos;
}

void RecordsetState::Last()
{
    pos = long(view.size()) - 1;
    while (pos >= 0 && deleted[view[std::size_t(pos)]])
        --pos;
}

void RecordsetState::Rebuild()
{
    view.clear();
    std::unique_ptr<Criteria> crit;
    if (!filter.empty()) crit = std::make_unique<Criteria>(Criteria::Parse(filter));
    for (std::uint32_t r = 0; r < rows->rows; ++r) {
        if (deleted[r]) continue;
        if (crit && !crit->Matches([&](const std::string& name) {
                const long i = fields.IndexOf(name);
                if (i < 0) RaiseDb(adErrItemNotFound);
                return ValueAt(r, std::size_t(i));
            }))
            continue;
        view.push_back(r);
    }
    if (!sort.empty()) {
        std::vector<std::pair<std::size_t, bool>> keys;
        std::size_t i = 0;
        while (i < sort.size()) {
            std::size_t comma = sort.find(',', i);
            std::string part = sort.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            i = comma == std::string::npos ? sort.size() : comma + 1;
            while (!part.empty() && part.front() == ' ')
                part.erase(0, 1);
            while (!part.empty() && part.back() == ' ')
                part.pop_back();
            if (part.empty()) continue;
            bool desc = false;
            const auto sp = part.rfind(' ');
            if (sp != std::string::npos) {
                std::string dir = part.substr(sp + 1);
                for (auto& c : dir)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                if (dir == "DESC" || dir == "ASC") {
                    desc = dir == "DESC";
                    part.resize(sp);
                    while (!part.empty() && part.back() == ' ')
                        part.pop_back();
                }
            }
            if (part.size() > 2 && part.front() == '[' && part.back() == ']') part = part.substr(1, part.size() - 2);
            const long k = fields.IndexOf(part);
            if (k < 0) RaiseDb(adErrItemNotFound);
            keys.push_back({std::size_t(k), desc});
        }
        std::stable_sort(view.begin(), view.end(), [&](std::uint32_t a, std::uint32_t b) {
            for (const auto& [field, desc] : keys) {
                const int c = CompareValues(ValueAt(a, field), ValueAt(b, field));
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    live = long(view.size());
    First();
}

void RecordsetState::CommitEdit()
{
    if (editMode == adEditNone) return;
    Session& session = conn->BeforeWrite();
    ColumnValues values;
    for (std::size_t i = 0; i < rows->fields.size(); ++i)
        if (changed[i]) values.push_back({rows->fields[i].baseColumn, edit[i]});
    std::vector<std::string> columns;
    std::vector<std::size_t> columnFields;
    for (std::size_t i = 0; i < rows->fields.size(); ++i)
        if (Writable(i)) {
            columns.push_back(rows->fields[i].baseColumn);
            columnFields.push_back(i);
        }
    auto refresh = [&](std::uint32_t row) {
        auto fresh = session.ReadRow(rows->baseTable, rows->baseTemp, columns, rows->keys[row]);
        for (std::size_t i = 0; i < rows->fields.size(); ++i)
            rows->At(row, i) = Cell();
        if (fresh->rows == 0) return;
        for (std::size_t k = 0; k < columnFields.size(); ++k) {
            Cell c = fresh->At(0, k);
            if (c.kind == Cell::Text || c.kind == Cell::Blob) rows->SetText(c, fresh->TextOf(c), c.kind);
            rows->At(row, columnFields[k]) = c;
        }
    };
    if (editMode == adEditAdd) {
        RowKey key = session.InsertRow(rows->baseTable, rows->baseTemp, values);
        const std::uint32_t row = std::uint32_t(rows->rows);
        rows->cells.resize(rows->cells.size() + rows->fields.size());
        ++rows->rows;
        rows->keys.push_back(std::move(key));
        deleted.push_back(0);
        refresh(row);
        view.push_back(row);
        ++live;
        pos = long(view.size()) - 1;
    } else {
        const std::uint32_t row = CurrentRow();
        std::vector<std::pair<std::string, RawValue>> originals;
        for (std::size_t i = 0; i < rows->fields.size(); ++i)
            if (changed[i]) originals.push_back({rows->fields[i].baseColumn, rows->Raw(rows->At(row, i))});
        if (!session.UpdateRow(rows->baseTable, rows->baseTemp, rows->keys[row], values, originals))
            RaiseDb(errRowNotLocated);
        refresh(row);
    }
    editMode = adEditNone;
    edit.clear();
    changed.clear();
}

// ------------------------------------------------------------------ recordset
LUMENO_HOT Recordset::Recordset() = default;

namespace {
// The insides of recordsets let go, kept by the thread for the next ones it opens: a posting opens
// a dozen short recordsets, each of which would otherwise allocate its state, lists and rows anew.
constexpr std::size_t kSpareStates = 8;

// Readable after the spares are gone (trivially destroyed): a recordset let go while the thread
// ends is then destroyed, not kept.
thread_local bool sparesGone = false;

struct SpareStates {
    std::vector<std::unique_ptr<RecordsetState>> states;
    SpareStates() { states.reserve(kSpareStates); } // a recordset let go allocates nothing
    ~SpareStates() { sparesGone = true; }
};

SpareStates& Spares()
{
    thread_local SpareStates spares;
    return spares;
}

std::unique_ptr<RecordsetState> TakeState()
{
    if (!sparesGone) {
        auto& states = Spares().states;
        if (!states.empty()) {
            std::unique_ptr<RecordsetState> s = std::move(states.back());
            states.pop_back();
            return s;
        }
    }
    return std::make_unique<RecordsetState>();
}

void GiveState(std::unique_ptr<RecordsetState> s)
{
    if (sparesGone) return;
    auto& states = Spares().states;
    if (states.size() >= kSpareStates) return;
    s->Recycle();
    states.push_back(std::move(s));
}
} // namespace

RecordsetState& Recordset::S()
{
    if (!s_) s_ = TakeState();
    return *s_;
}

const RecordsetState& Recordset::C() const
{
    static const RecordsetState closed;
    return s_ ? *s_ : closed;
}

Recordset::Recordset(Connection& connection, const std::string& source, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, long options)
    : Recordset()
{
    Open(source, connection, cursorType, lockType, options);
}

LUMENO_HOT Recordset::~Recordset()
{
    if (!s_) return;
    if (s_->state == adStateOpen) {
        s_->editMode = adEditNone; // an edit left open is discarded, never written behind the caller's back
        s_->state = adStateClosed;
    }
    GiveState(std::move(s_));
}

Recordset::Recordset(Recordset&& o) noexcept : s_(std::move(o.s_)) {}

Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) s_ = std::move(o.s_);
    return *this;
}

Recordset Recordset::FromRows(const std::shared_ptr<ConnectionState>& connection, std::unique_ptr<RowSet> rows,
                              const std::string& source)
{
    Recordset rs;
    RecordsetState& s = rs.S();
    s.conn = connection;
    s.source = source;
    s.Attach(std::move(rows));
    return rs;
}

void Recordset::Open(const std::string& source, Connection& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, long options)
{
    RecordsetState& s = S();
    if (s.state == adStateOpen) RaiseDb(adErrObjectOpen);
    s.conn = connection.State_();
    Session& session = s.conn->Require();
    (void)session;
    s.cursor = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    s.lock = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    s.options = options;
    s.source = source;
    std::string tableText;
    const std::string& text = s.FromTable() ? (tableText = s.Text()) : s.source;
    if (s.lock == adLockReadOnly && s.filter.empty() && s.sort.empty() && s.Stream(s.conn->Before(text), text)) return;
    std::unique_ptr<RowSet> last;
    s.conn->Before(text);
    session.Execute(
        text, {}, [&](std::unique_ptr<RowSet> rows) { last = std::move(rows); }, s.lock != adLockReadOnly);
    // A statement without rows leaves the recordset closed.
    if (last) s.Attach(std::move(last));
}

void Recordset::Close()
{
    RecordsetState& s = S();
    s.RequireOpen();
    s.editMode = adEditNone;
    s.Finish();
    s.inPlace = false;
    s.fetchError.reset();
    s.state = adStateClosed;
    s.KeepSpare(std::move(s.rows));
    s.view.clear();
    s.fields.Reset(&s, nullptr);
}

long Recordset::State() const { return C().state; }

void Recordset::Requery()
{
    RecordsetState& s = S();
    s.RequireOpen();
    if (s.editMode != adEditNone) RaiseDb(adErrIllegalOperation);
    s.Finish();
    s.inPlace = false;
    s.fetchError.reset();
    const std::string text = s.Text();
    Session& session = s.conn->Before(text);
    if (s.lock == adLockReadOnly && s.filter.empty() && s.sort.empty() && s.Stream(session, text)) return;
    std::unique_ptr<RowSet> last;
    session.Execute(
        text, {}, [&](std::unique_ptr<RowSet> rows) { last = std::move(rows); }, s.lock != adLockReadOnly);
    if (!last) {
        Close();
        return;
    }
    s.Attach(std::move(last));
}

bool Recordset::EOF() const
{
    const RecordsetState& s = C();
    s.RequireOpen();
    if (s.inPlace) return !s.pending;
    if (s.editMode == adEditAdd) return false;
    // Rows still pending lie beyond the last row fetched.
    if (s.pos >= long(s.view.size()) && (s.pending || s.fetchError)) const_cast<RecordsetState&>(s).Reach(s.pos);
    return s.live == 0 || s.pos >= long(s.view.size());
}

bool Recordset::BOF() const
{
    const RecordsetState& s = C();
    s.RequireOpen();
    if (s.inPlace) return false; // rows have been passed
    if (s.editMode == adEditAdd) return false;
    return s.live == 0 || s.pos < 0;
}

namespace {
// Leaving a row writes what was changed on it, as the platform does.
void LeaveRow(RecordsetState& s)
{
    s.RequireOpen();
    if (s.editMode != adEditNone) s.CommitEdit();
}
} // namespace

void Recordset::MoveFirst()
{
    RecordsetState& s = S();
    LeaveRow(s);
    s.KeepRows();
    if (s.live == 0) RaiseDb(adErrNoCurrentRecord);
    s.First();
}

void Recordset::MoveLast()
{
    RecordsetState& s = S();
    LeaveRow(s);
    s.FetchAll();
    if (s.live == 0) RaiseDb(adErrNoCurrentRecord);
    s.Last();
}

void Recordset::MoveNext()
{
    RecordsetState& s = S();
    LeaveRow(s);
    if (EOF()) RaiseDb(adErrNoCurrentRecord);
    ++s.pos;
    if (s.inPlace) {
        s.StepInPlace();
        return;
    }
    while (s.pos < long(s.view.size()) && s.deleted[s.view[std::size_t(s.pos)]])
        ++s.pos;
    // A reader that only ever moved on reads the rest where the statement stands.
    if (s.pos == long(s.view.size()) && s.CanReadInPlace()) {
        s.GoInPlace();
        return;
    }
    s.Reach(s.pos);
}

void Recordset::MovePrevious()
{
    RecordsetState& s = S();
    LeaveRow(s);
    s.KeepRows();
    if (BOF()) RaiseDb(adErrNoCurrentRecord);
    --s.pos;
    while (s.pos >= 0 && s.deleted[s.view[std::size_t(s.pos)]])
        --s.pos;
}

void Recordset::Move(long n, const core::Variant& start)
{
    RecordsetState& s = S();
    LeaveRow(s);
    if (!start.IsEmpty() || n < 0) s.KeepRows();
    if (!start.IsEmpty()) SetBookmark(start);
    if (n == 0) {
        if (s.inPlace ? !s.pending : !s.HasCurrent()) RaiseDb(adErrNoCurrentRecord);
        return;
    }
    if ((n > 0 && EOF()) || (n < 0 && BOF())) RaiseDb(adErrNoCurrentRecord);
    if (s.inPlace) {
        for (long k = 0; k < n && s.pending; ++k) {
            ++s.pos;
            s.StepInPlace();
        }
        return;
    }
    const long step = n > 0 ? 1 : -1;
    for (long k = 0; k != n; k += step) {
        s.pos += step;
        if (step > 0) s.Reach(s.pos);
        while (s.pos >= 0 && s.pos < long(s.view.size()) && s.deleted[s.view[std::size_t(s.pos)]])
            s.pos += step;
        if (s.pos < 0 || s.pos >= long(s.view.size())) break;
    }
    if (s.pos < 0) s.pos = -1;
    if (s.pos > long(s.view.size())) s.pos = long(s.view.size());
}

long Recordset::RecordCount() const
{
    C().RequireOpen();
    // Read in place to its end: every row has been counted on the way.
    if (C().inPlace && !C().pending) return C().pos;
    if (C().pending || C().fetchError) const_cast<RecordsetState&>(C()).FetchAll();
    return C().live;
}

bool Recordset::Fetched() const
{
    C().RequireOpen();
    return !C().pending;
}

bool Recordset::HasRow(long position)
{
    RecordsetState& s = S();
    s.RequireOpen();
    s.KeepRows();
    return position >= 1 && s.Reach(position - 1);
}

core::Variant Recordset::ValueAt(long position, long field)
{
    RecordsetState& s = S();
    s.RequireOpen();
    s.KeepRows();
    if (position < 1 || !s.Reach(position - 1)) RaiseDb(adErrNoCurrentRecord);
    if (field < 0 || field >= long(s.rows->fields.size())) RaiseDb(adErrItemNotFound);
    return s.ValueAt(s.view[std::size_t(position - 1)], std::size_t(field));
}

long Recordset::AbsolutePosition() const
{
    const RecordsetState& s = C();
    s.RequireOpen();
    if (s.inPlace) return s.pending ? s.pos + 1 : adPosEOF;
    if (s.live == 0) return adPosUnknown;
    if (s.pos < 0) return adPosBOF;
    if (s.pos >= long(s.view.size())) return adPosEOF;
    if (s.live == long(s.view.size())) return s.pos + 1; // no row deleted
    long n = 0;
    for (long i = 0; i <= s.pos; ++i)
        if (!s.deleted[s.view[std::size_t(i)]]) ++n;
    return n;
}

void Recordset::SetAbsolutePosition(long position)
{
    RecordsetState& s = S();
    LeaveRow(s);
    s.KeepRows();
    s.Reach(position - 1);
    if (position < 1 || position > s.live) RaiseDb(adErrInvalidArgument);
    if (s.live == long(s.view.size())) {
        s.pos = position - 1;
        return;
    }
    long n = 0;
    for (long i = 0; i < long(s.view.size()); ++i) {
        if (s.deleted[s.view[std::size_t(i)]]) continue;
        if (++n == position) {
            s.pos = i;
            return;
        }
    }
}

core::Variant Recordset::Bookmark() const
{
    const RecordsetState& s = C();
    s.RequireOpen();
    // A reader that marks a row comes back to it: its rows are kept from here on.
    const_cast<RecordsetState&>(s).keeps = true;
    if (s.inPlace) {
        if (!s.pending) RaiseDb(adErrNoCurrentRecord);
        return core::Variant(s.pos + 1);
    }
    return core::Variant(long(s.CurrentRow()) + 1);
}

void Recordset::SetBookmark(const core::Variant& bookmark)
{
    RecordsetState& s = S();
    LeaveRow(s);
    if (!bookmark.IsNumber()) RaiseDb(adErrInvalidArgument);
    s.KeepRows();
    const long row = long(bookmark.NumberValue()) - 1;
    for (long i = 0; i < long(s.view.size()); ++i)
        if (long(s.view[std::size_t(i)]) == row && !s.deleted[std::size_t(row)]) {
            s.pos = i;
            return;
        }
    RaiseDb(adErrInvalidArgument);
}

Fields& Recordset::Fields()
{
    S().RequireOpen();
    return s_->fields;
}

void Recordset::Find(const std::string& criteria, long skipRecords, SearchDirectionEnum direction,
                     const core::Variant& start)
{
    RecordsetState& s = S();
    LeaveRow(s);
    const Criteria c = Criteria::Parse(criteria);
    if (c.Clauses() != 1) RaiseDb(adErrInvalidArgument);
    s.FetchAll();
    if (!start.IsEmpty()) SetBookmark(start);
    const long n = long(s.view.size());
    long i = s.pos;
    if (i < 0) {
        if (direction == adSearchBackward) return;
        i = 0;
    } else if (i >= n) {
        if (direction == adSearchForward) return;
        i = n - 1;
    }
    i += direction == adSearchForward ? skipRecords : -skipRecords;
    for (; i >= 0 && i < n; i += direction == adSearchForward ? 1 : -1) {
        const std::uint32_t row = s.view[std::size_t(i)];
        if (s.deleted[row]) continue;
        if (c.Matches([&](const std::string& name) {
                const long k = s.fields.IndexOf(name);
                if (k < 0) RaiseDb(adErrItemNotFound);
                return s.ValueAt(row, std::size_t(k));
            })) {
            s.pos = i;
            return;
        }
    }
    s.pos = direction == adSearchForward ? n : -1;
}

const std::string& Recordset::Filter() const { return C().filter; }

void Recordset::SetFilter(const core::Variant& criteria)
{
    RecordsetState& s = S();
    LeaveRow(s);
    std::string text;
    if (criteria.IsString())
        text = criteria.StringRef();
    else if (!(criteria.IsNumber() && criteria.NumberValue() == double(adFilterNone)) && !criteria.IsEmpty())
        RaiseDb(adErrInvalidArgument);
    if (!text.empty()) Criteria::Parse(text); // refuse bad criteria before changing anything
    s.FetchAll();
    s.filter = text;
    s.Rebuild();
}

const std::string& Recordset::Sort() const { return C().sort; }

void Recordset::SetSort(const std::string& sort)
{
    RecordsetState& s = S();
    LeaveRow(s);
    s.FetchAll();
    const std::string saved = s.sort;
    s.sort = sort;
    try {
        s.Rebuild();
    } catch (...) {
        s.sort = saved;
        s.Rebuild();
        throw;
    }
}

void Recordset::AddNew()
{
    RecordsetState& s = S();
    LeaveRow(s);
    if (!s.Updatable()) RaiseDb(adErrFeatureNotAvailable);
    s.posBeforeAdd = s.pos;
    s.editMode = adEditAdd;
    s.edit.assign(s.rows->fields.size(), core::Variant());
    s.changed.assign(s.rows->fields.size(), 0);
}

void Recordset::Update()
{
    RecordsetState& s = S();
    s.RequireOpen();
    if (!s.Updatable()) RaiseDb(adErrFeatureNotAvailable);
    s.CommitEdit();
}

void Recordset::CancelUpdate()
{
    RecordsetState& s = S();
    s.RequireOpen();
    if (s.editMode == adEditAdd) s.pos = s.posBeforeAdd;
    s.editMode = adEditNone;
    s.edit.clear();
    s.changed.clear();
}

void Recordset::Delete()
{
    RecordsetState& s = S();
    s.RequireOpen();
    if (!s.Updatable()) RaiseDb(adErrFeatureNotAvailable);
    if (s.editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    s.editMode = adEditNone;
    const std::uint32_t row = s.CurrentRow();
    Session& session = s.conn->BeforeWrite();
    if (!session.DeleteRow(s.rows->baseTable, s.rows->baseTemp, s.rows->keys[row])) RaiseDb(errRowNotLocated);
    s.deleted[row] = 1;
    --s.live;
}

long Recordset::EditMode() const
{
    C().RequireOpen();
    return C().editMode;
}

CursorTypeEnum Recordset::CursorType() const { return C().cursor; }
LockTypeEnum Recordset::LockType() const { return C().lock; }
const std::string& Recordset::Source() const { return C().source; }

} // namespace db
