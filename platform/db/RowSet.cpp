#include "platform/db/RowSet.h"

#include "platform/db/CellView.h"

#include "platform/db/Constants.h"
#include "platform/db/tsql/Values.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace db {

namespace blocks {
namespace {
// Up to 32 MiB of spare blocks a thread: the cells and texts of a few hundred thousand rows.
constexpr std::size_t kKeptBytes = std::size_t(32) << 20;
// Blocks are whole huge pages where the system offers them: a long result then faults in one page
// every 2 MiB instead of one every 4 KiB.
constexpr std::size_t kPage = std::size_t(2) << 20;

// Set once the thread's spare blocks are gone (results held by static objects outlive them):
// blocks then come from and go back to the system.
thread_local bool spareGone = false;

void* Map(std::size_t bytes)
{
    // Mapped with room to spare, then cut to a boundary of the huge page size.
    const std::size_t span = bytes + kPage;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (at + kPage - 1) & ~std::uintptr_t(kPage - 1);
    if (aligned > at) ::munmap(p, aligned - at);
    if (const std::size_t tail = at + span - (aligned + bytes)) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void Unmap(void* block, std::size_t bytes) { ::munmap(block, bytes); }

// Spare blocks by size (only a few sizes are asked for).
struct Spare {
    std::vector<std::pair<std::size_t, std::vector<void*>>> bySize;
    std::size_t bytes = 0;
    ~Spare()
    {
        for (auto& [n, list] : bySize)
            for (void* p : list) Unmap(p, n);
        spareGone = true;
    }
    std::vector<void*>& Of(std::size_t n)
    {
        for (auto& [size, list] : bySize)
            if (size == n) return list;
        return bySize.emplace_back(n, std::vector<void*>()).second;
    }
};

Spare& ThreadSpare()
{
    thread_local Spare spare;
    return spare;
}
} // namespace

void* Take(std::size_t bytes)
{
    if (spareGone) return Map(bytes);
    Spare& s = ThreadSpare();
    std::vector<void*>& list = s.Of(bytes);
    if (list.empty()) return Map(bytes);
    void* p = list.back();
    list.pop_back();
    s.bytes -= bytes;
    return p;
}

void Give(void* block, std::size_t bytes)
{
    if (spareGone) {
        Unmap(block, bytes);
        return;
    }
    Spare& s = ThreadSpare();
    if (s.bytes + bytes > kKeptBytes) {
        Unmap(block, bytes);
        return;
    }
    s.Of(bytes).push_back(block);
    s.bytes += bytes;
}
} // namespace blocks

RawValue RowSet::Raw(const Cell& c) const
{
    RawValue r;
    r.kind = c.kind;
    switch (c.kind) {
    case Cell::Integer: r.i = c.i; break;
    case Cell::Real: r.d = c.d; break;
    case Cell::Text:
    case Cell::Blob: r.s = std::string(TextOf(c)); break;
    default: break;
    }
    return r;
}

void RowSet::TypeFromValues() { TypeFromValues(0); }

void RowSet::TypeFromValues(std::size_t fromRow)
{
    for (std::size_t col = 0; col < fields.size(); ++col) {
        // Most fields have their declared type: seen without a call.
        if (fields[col].type.base != SqlBase::Unknown || !Untyped(*this, col)) continue;
        // Only a result with a field to type keeps the marks.
        typedByValue.resize(fields.size(), 0);
        if (fields[col].adoType != adVarChar) fields.Edit(col).adoType = adVarChar;
        for (std::size_t row = fromRow; row < rows && !typedByValue[col]; ++row)
            TypeFromValue(*this, col, ViewOf(*this, At(row, col)));
    }
}

bool Untyped(const RowSet& rs, std::size_t col)
{
    return rs.fields[col].type.base == SqlBase::Unknown && (col >= rs.typedByValue.size() || !rs.typedByValue[col]);
}

void TypeFromValue(RowSet& rs, std::size_t col, const CellView& v)
{
    if (v.kind == Cell::Null || !Untyped(rs, col)) return;
    rs.typedByValue.resize(rs.fields.size(), 0);
    FieldMeta& f = rs.fields.Edit(col);
    if (v.kind == Cell::Integer) {
        f.adoType = (v.i > INT_MAX || v.i < INT_MIN) ? adBigInt : adInteger;
    } else if (v.kind == Cell::Real) {
        f.adoType = adDouble;
    } else if (v.kind == Cell::Blob) {
        f.adoType = adVarBinary;
    } else {
        tsql::Moment m;
        f.adoType = tsql::ParseCanonical(v.s, m) ? adDBTimeStamp : adVarChar;
    }
    rs.typedByValue[col] = 1;
}

namespace {
// Money read from storage is already at four decimals: the scaled value is then a whole number
// within rounding noise and converts exactly; anything else takes the precise decimal rounding.
core::Currency MoneyOf(double d)
{
    const double scaled = d * 10000.0;
    if (std::fabs(scaled) < 9.0e15) {
        const double r = std::nearbyint(scaled);
        if (std::fabs(scaled - r) < 1e-6 * (1.0 + std::fabs(r) * 1e-9)) return core::Currency::FromRaw(static_cast<long long>(r));
    }
    return core::Currency::FromDouble(d);
}

double NumberOf(const CellView& c, bool& ok)
{
    ok = true;
    switch (c.kind) {
    case Cell::Integer: return double(c.i);
    case Cell::Real: return c.d;
    default: {
        double d;
        ok = tsql::TryTextToNumber(c.s, d);
        return ok ? d : 0;
    }
    }
}

core::Variant Natural(const CellView& c)
{
    switch (c.kind) {
    case Cell::Integer: return core::Variant(static_cast<long long>(c.i));
    case Cell::Real: return core::Variant(c.d);
    default: return core::Variant(std::string(c.s));
    }
}
} // namespace

core::Variant CellValue(const RowSet& rs, const Cell& c, const FieldMeta& f) { return ValueOf(ViewOf(rs, c), f); }

core::Variant ValueOf(const CellView& c, const FieldMeta& f)
{
    if (c.kind == Cell::Null) return core::Variant::Null();
    bool ok = true;
    switch (f.adoType) {
    case adBoolean: {
        const double d = NumberOf(c, ok);
        return ok ? core::Variant(d != 0) : Natural(c);
    }
    case adUnsignedTinyInt: {
        if (c.kind != Cell::Integer) break;
        return core::Variant(std::uint8_t(c.i));
    }
    case adSmallInt: {
        if (c.kind != Cell::Integer) break;
        return core::Variant(std::int16_t(c.i));
    }
    case adInteger:
    case adBigInt:
        if (c.kind == Cell::Integer) return core::Variant(static_cast<long long>(c.i));
        break;
    case adCurrency: {
        // Kept in ten-thousandths: read straight into Currency.
        if (c.kind == Cell::Integer) return core::Variant(core::Currency::FromRaw(c.i));
        if (c.kind == Cell::Text) {
            tsql::Exact x;
            if (tsql::ParseExact(c.s, 4, x) && tsql::FitsMoney(x))
                return core::Variant(core::Currency::FromRaw(static_cast<std::int64_t>(x)));
        }
        const double d = NumberOf(c, ok);
        if (ok) return core::Variant(MoneyOf(d));
        break;
    }
    case adNumeric: {
        const int scale = IsExactMoney(f.type.base) ? f.type.scale : -1;
        tsql::Exact x = 0;
        bool exact = false;
        if (scale >= 0 && c.kind == Cell::Integer) {
            x = c.i;
            exact = true;
        } else if (scale >= 0 && c.kind == Cell::Text) {
            exact = tsql::ParseExact(c.s, scale, x);
        }
        if (exact) {
            // Up to four decimals as Currency, exactly; more decimals than Currency keeps (or a value
            // beyond its range) as the nearest double.
            if (scale <= 4) {
                const tsql::Exact raw = x * tsql::Pow10(4 - scale);
                if (tsql::FitsMoney(raw)) return core::Variant(core::Currency::FromRaw(static_cast<std::int64_t>(raw)));
            }
            return core::Variant(tsql::ExactToDouble(x, scale));
        }
        const double d = NumberOf(c, ok);
        if (!ok) break;
        if (f.type.scale <= 4 && std::fabs(d) < 9.2e14) return core::Variant(MoneyOf(d));
        return core::Variant(d);
    }
    case adDouble: {
        const double d = NumberOf(c, ok);
        if (ok) return core::Variant(d);
        break;
    }
    case adSingle: {
        const double d = NumberOf(c, ok);
        if (ok) return core::Variant(float(d));
        break;
    }
    case adDBTimeStamp: {
        tsql::Moment m;
        if (c.kind == Cell::Text && tsql::ParseCanonical(c.s, m))
            return core::Variant(core::DateTime(tsql::SerialOf(m)));
        if (c.kind == Cell::Text && tsql::TryParseDateTime(c.s, 0, m))
            return core::Variant(core::DateTime(tsql::SerialOf(m)));
        if (c.kind == Cell::Integer || c.kind == Cell::Real)
            return core::Variant(core::DateTime(tsql::SerialOf(tsql::MomentFromDays(c.kind == Cell::Integer ? double(c.i) : c.d))));
        break;
    }
    case adChar:
    case adVarChar:
    case adLongVarChar:
    case adWChar:
    case adVarWChar:
    case adLongVarWChar:
        if (c.kind == Cell::Text) return core::Variant(std::string(c.s));
        if (c.kind == Cell::Integer) return core::Variant(tsql::IntegerText(c.i));
        if (c.kind == Cell::Real) return core::Variant(tsql::RealText(c.d, SqlBase::Float));
        break;
    default: break;
    }
    return Natural(c);
}

} // namespace db
