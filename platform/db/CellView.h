#pragma once
// Values read where they lie, without a copy: a cell of a row set, or a column of the row a
// statement stands on.
#include "platform/core/Variant.h"
#include "platform/db/RowSet.h"

#include <cstdint>
#include <string_view>

namespace db {

// A text is a view, valid as long as what holds it.
struct CellView {
    Cell::Kind kind = Cell::Null;
    std::int64_t i = 0;
    double d = 0;
    std::string_view s;
};

inline CellView ViewOf(const RowSet& rs, const Cell& c)
{
    CellView v;
    v.kind = c.kind;
    if (c.kind == Cell::Text || c.kind == Cell::Blob)
        v.s = rs.TextOf(c);
    else if (c.kind == Cell::Real)
        v.d = c.d;
    else
        v.i = c.i;
    return v;
}

// Appends one cell holding v to rs (a text is copied in).
inline void AppendCell(RowSet& rs, const CellView& v)
{
    Cell c;
    c.kind = v.kind;
    switch (v.kind) {
    case Cell::Integer: c.i = v.i; break;
    case Cell::Real: c.d = v.d; break;
    case Cell::Text:
    case Cell::Blob:
        // A text equal to the one above it (the same column of the row before: a list by date, by
        // client) shares its bytes, so a long list keeps each run of equal texts once.
        if (const std::size_t stride = rs.fields.size(); stride && rs.cells.size() >= stride) {
            const Cell& above = rs.cells[rs.cells.size() - stride];
            if (above.kind == v.kind && above.len == v.s.size() && rs.TextOf(above) == v.s) {
                c.off = above.off;
                c.len = above.len;
                break;
            }
        }
        rs.SetText(c, v.s, v.kind);
        break;
    default: break;
    }
    rs.cells.push_back(c);
}

// A value as the field's type gives it (money as Currency, bit as Boolean, datetime as Date).
core::Variant ValueOf(const CellView& v, const FieldMeta& f);

// Whether field col of rs has no declared type and has met no value to be typed by yet.
bool Untyped(const RowSet& rs, std::size_t col);
// Types such a field from v, unless v is Null.
void TypeFromValue(RowSet& rs, std::size_t col, const CellView& v);

// What a cursor that can be read in place offers besides Fetch: Next steps to the statement's next
// row, which Read then gives column by column until the following step; false once the statement
// has given its last row (it is then finished). Fetch goes on after that row.
class InPlaceRows
{
public:
    virtual ~InPlaceRows() = default;
    virtual bool Next() = 0;
    virtual CellView Read(std::size_t field) const = 0;
};

} // namespace db
