#pragma once
// The rows a statement returned, kept compactly: one 16-byte cell per value, texts in chunks.
#include "platform/core/Variant.h"
#include "platform/db/SqlType.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Twelve bytes: the kind and a text's length share four, the value takes eight (read unaligned).
#pragma pack(push, 4)
struct Cell {
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    static constexpr std::size_t kMaxLength = (std::size_t(1) << 29) - 1;
    Kind kind : 3 = Null;
    std::uint32_t len : 29 = 0;
    union {
        std::int64_t i = 0;
        double d;
        std::uint64_t off;
    };
};
#pragma pack(pop)
static_assert(sizeof(Cell) == 12);

// A value outside a row set (an original value kept for an optimistic update).
struct RawValue {
    Cell::Kind kind = Cell::Null;
    std::int64_t i = 0;
    double d = 0;
    std::string s;
};

// Where a row of an updatable result lives in its base table: the engine's own row id where it has
// one, else the original values of the table's key columns (TableInfo::key, in that order), fetched
// with the row even when the statement does not list them.
struct RowKey {
    std::int64_t rowId = 0;
    std::vector<RawValue> values;
};

// Full-size blocks of finished results, kept by the thread for the next result: a reader that opens
// and reads long results one after another reuses memory already mapped instead of faulting in
// fresh pages every time. Bounded, so an idle thread holds little.
namespace blocks {
// A block of `bytes` bytes (a multiple of 2 MiB), from the thread's spare blocks when one is kept.
void* Take(std::size_t bytes);
// Gives a block back (kept while the thread keeps fewer than its bound, else freed).
void Give(void* block, std::size_t bytes);
} // namespace blocks

// Texts one after another in chunks that never move, so a long result grows without copying the
// texts it already holds. A text is found by its chunk (high half) and place in it (low half).
class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena()
    {
        for (Chunk& c : chunks_) Release(c);
    }

    std::uint64_t Append(std::string_view s)
    {
        if (chunks_.empty() || chunks_.back().cap - chunks_.back().size < s.size()) {
            // Small first chunks, each twice the last: a one-row result costs no megabyte.
            const std::size_t want = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().cap * 2, kChunk);
            const std::size_t cap = s.size() > want ? s.size() : want;
            Chunk c;
            c.data = static_cast<char*>(cap == kChunk ? blocks::Take(kChunk) : ::operator new(cap));
            c.cap = cap;
            chunks_.push_back(c);
        }
        Chunk& chunk = chunks_.back();
        const std::uint64_t at = (std::uint64_t(chunks_.size() - 1) << 32) | chunk.size;
        if (!s.empty()) std::memcpy(chunk.data + chunk.size, s.data(), s.size());
        chunk.size += s.size();
        return at;
    }
    std::string_view View(std::uint64_t at, std::uint32_t len) const
    {
        return std::string_view(chunks_[std::size_t(at >> 32)].data + (at & 0xffffffffu), len);
    }
    // Empty again; a small first chunk is kept for the next result.
    void Clear()
    {
        while (chunks_.size() > 1) {
            Release(chunks_.back());
            chunks_.pop_back();
        }
        if (!chunks_.empty() && chunks_[0].cap > kKeptChunk) {
            Release(chunks_[0]);
            chunks_.clear();
        }
        if (!chunks_.empty()) chunks_[0].size = 0;
    }

private:
    struct Chunk {
        char* data = nullptr;
        std::size_t size = 0;
        std::size_t cap = 0;
    };
    static void Release(Chunk& c)
    {
        if (c.cap == kChunk)
            blocks::Give(c.data, kChunk);
        else
            ::operator delete(c.data);
    }
    static constexpr std::size_t kFirstChunk = std::size_t(1) << 10;
    static constexpr std::size_t kKeptChunk = std::size_t(64) << 10;
    static constexpr std::size_t kChunk = std::size_t(2) << 20;
    std::vector<Chunk> chunks_;
};

// Cells one after another in blocks of 524,288 (6 MiB, three huge pages) that never move once
// full: a long result grows without copying what it holds, with few allocations and page faults.
// The first block grows as a short result needs it.
class CellBlocks {
public:
    CellBlocks() = default;
    CellBlocks(const CellBlocks&) = delete;
    CellBlocks& operator=(const CellBlocks&) = delete;
    ~CellBlocks()
    {
        for (std::size_t b = 1; b < blocks_.size(); ++b) blocks::Give(blocks_[b], kBlock * sizeof(Cell));
    }

    void push_back(const Cell& c)
    {
        // Only the first block grows as a vector; later ones are whole blocks.
        if (size_ < kBlock) {
            first_.push_back(c);
            ++size_;
            return;
        }
        const std::size_t at = size_ & (kBlock - 1);
        if (at == 0) {
            if (blocks_.empty()) blocks_.push_back(nullptr);
            blocks_.push_back(static_cast<Cell*>(blocks::Take(kBlock * sizeof(Cell))));
        }
        new (blocks_.back() + at) Cell(c);
        ++size_;
    }
    // Room for n cells in the first block (a short result then grows once, not cell by cell).
    void reserve(std::size_t n) { first_.reserve(std::min(n, kBlock)); }
    // Grows by empty cells (a result never shrinks).
    void resize(std::size_t n)
    {
        while (size_ < n)
            push_back(Cell());
    }
    std::size_t size() const { return size_; }
    // Empty again; a small first block keeps its room for the next result.
    void Clear()
    {
        for (std::size_t b = 1; b < blocks_.size(); ++b) blocks::Give(blocks_[b], kBlock * sizeof(Cell));
        blocks_.clear();
        if (first_.capacity() > kKeptCells)
            std::vector<Cell>().swap(first_);
        else
            first_.clear();
        size_ = 0;
    }
    Cell& operator[](std::size_t i) { return i < kBlock ? first_[i] : blocks_[i >> kShift][i & (kBlock - 1)]; }
    const Cell& operator[](std::size_t i) const { return i < kBlock ? first_[i] : blocks_[i >> kShift][i & (kBlock - 1)]; }

private:
    static constexpr std::size_t kShift = 19;
    static constexpr std::size_t kBlock = std::size_t(1) << kShift;
    static constexpr std::size_t kKeptCells = 4096;
    std::vector<Cell> first_;
    // blocks_[0] stands for first_, so a cell's block is its index shifted (empty until a second
    // block is needed).
    std::vector<Cell*> blocks_;
    std::size_t size_ = 0;
};

struct FieldMeta {
    std::string name;
    SqlType type; // Unknown for a computed column typed from its values
    int adoType = 200;
    std::string baseTable;
    std::string baseColumn;
};

// The description of a result's fields, shared by the results of one kept statement: a copy
// shares it, a change copies it first when it is shared.
class FieldList
{
public:
    std::size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    const FieldMeta& operator[](std::size_t i) const { return (*list_)[i]; }
    const FieldMeta* begin() const { return list_ ? list_->data() : nullptr; }
    const FieldMeta* end() const { return list_ ? list_->data() + list_->size() : nullptr; }
    // The same description, kept alive by whoever holds it.
    std::shared_ptr<const std::vector<FieldMeta>> Shared() const { return list_; }

    // This result's own description, to change.
    std::vector<FieldMeta>& Edit()
    {
        if (!list_)
            list_ = std::make_shared<std::vector<FieldMeta>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<FieldMeta>>(*list_);
        return *list_;
    }
    FieldMeta& Edit(std::size_t i) { return Edit()[i]; }
    void push_back(FieldMeta f) { Edit().push_back(std::move(f)); }
    void reserve(std::size_t n) { Edit().reserve(n); }
    template <class It>
    void assign(It from, It to)
    {
        list_ = std::make_shared<std::vector<FieldMeta>>(from, to);
    }

private:
    std::shared_ptr<std::vector<FieldMeta>> list_;
};

class RowSet
{
public:
    FieldList fields;
    // Row after row, in blocks: a long result grows without moving the rows it already holds.
    CellBlocks cells;
    TextArena arena;
    std::size_t rows = 0;
    // Updatable results (baseTable set only when the table has a key): where each row lives in it.
    std::vector<RowKey> keys;
    std::string baseTable;
    bool baseTemp = false;
    // Per field: typed from a value of an earlier block (rows read in blocks).
    std::vector<char> typedByValue;

    const Cell& At(std::size_t row, std::size_t col) const { return cells[row * fields.size() + col]; }
    Cell& At(std::size_t row, std::size_t col) { return cells[row * fields.size() + col]; }
    std::string_view TextOf(const Cell& c) const { return arena.View(c.off, c.len); }
    void SetText(Cell& c, std::string_view s, Cell::Kind kind = Cell::Text)
    {
        // A text no cell can hold is refused rather than cut.
        if (s.size() > Cell::kMaxLength) throw std::bad_alloc();
        c.kind = kind;
        c.off = arena.Append(s);
        c.len = std::uint32_t(s.size());
    }
    RawValue Raw(const Cell& c) const;
    // No fields and no rows, as new; the room of a short result is kept for the next one.
    void Clear()
    {
        fields = FieldList();
        cells.Clear();
        arena.Clear();
        rows = 0;
        if (keys.capacity() > 1024)
            std::vector<RowKey>().swap(keys);
        else
            keys.clear();
        baseTable.clear();
        baseTemp = false;
        typedByValue.clear();
    }
    // Sets the type of each field that the engine could not type from its values (first non-null value).
    void TypeFromValues();
    // The same over rows appended since fromRow, for a result read in blocks: a field typed by an
    // earlier block keeps its type.
    void TypeFromValues(std::size_t fromRow);
};

// The value of a cell as the field's type gives it (money as Currency, bit as Boolean, datetime as Date).
core::Variant CellValue(const RowSet& rs, const Cell& c, const FieldMeta& f);

} // namespace db
