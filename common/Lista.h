#pragma once
// Lists the rows of a recordset in a report-style list view: a table of column headers (field,
// caption, width, alignment, format), a key field that identifies each row ("1234#"), and icon
// conditions that pick each row's icon from the record's values. Every failure is trapped here:
// reported, kept in ErrorNumber/ErrorDescription where the operation says so, and announced by Erro.
// The list view draws the rows in owner-data mode: a listed row is its position in the recordset,
// whose compact rows it reads when drawn, so a list costs a few bytes a row besides the recordset.
#include "platform/core/Variant.h"
#include "platform/ui/Event.h"
#include "platform/ui/ListRowSource.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {
class Recordset;
}
namespace ui {
class IdleTask;
class ImageList;
class ListItem;
class ListView;
} // namespace ui
namespace modSQLConnection {
struct ConnectionState;
}

class Lista : private ui::ListRowSource
{
public:
    static constexpr int MaxSlots = 100;

    // data: the component's connection state, whose shared connection Refresh by key reads over.
    explicit Lista(modSQLConnection::ConnectionState& data);
    ~Lista() override;
    Lista(const Lista&) = delete;
    Lista& operator=(const Lista&) = delete;

    long ConditionsCount() const { return conditionsCount_; }
    void SetConditionsCount(long count) { conditionsCount_ = count; }
    // Never unset: a new unopened recordset until one is assigned, and again after Clear.
    const std::shared_ptr<db::Recordset>& Recordset();
    void SetRecordset(std::shared_ptr<db::Recordset> recordset) { recordset_ = std::move(recordset); }
    long ErrorNumber() const { return errorNumber_; }
    void SetErrorNumber(long number) { errorNumber_ = number; }
    const std::string& ErrorDescription() const { return errorDescription_; }
    void SetErrorDescription(std::string text) { errorDescription_ = std::move(text); }
    const std::string& Key_Field() const { return keyField_; }
    void SetKey_Field(std::string field) { keyField_ = std::move(field); }
    ui::ListView* List() const { return list_; }
    void SetList(ui::ListView* list) { list_ = list; }
    long ItemsCount() const { return itemsCount_; }
    void SetItemsCount(long count) { itemsCount_ = count; }
    ui::ImageList* IList() const { return images_; }
    void SetIList(ui::ImageList* images) { images_ = images; }
    bool Abort() const { return abort_; }
    void SetAbort(bool value) { abort_ = value; }

    // Field of header slot index (0 to 99).
    std::string GetField_Headers(long index);
    // Forgets the recordset and empties the list view (icon view).
    void Clear();
    // " " for Null, otherwise the value as text.
    std::string TransEmpty(const core::Variant& valor);
    // index 0: list every row again; index n without SQL or key: rewrite row n from record n;
    // otherwise the row of pKey from the query strSQL (removed when the query has no row, the whole
    // list refreshed when no row carries the key).
    void Refresh(long index, const std::string& strSQL, const std::string& pKey);
    // Lists the records of rs (or of Recordset when rs is null); refresh requeries and keeps the
    // columns. The first rows are listed before it returns; a longer list takes the rest in slices
    // while the message loop runs, then sets the tooltip and raises Fim (or Erro after a failure).
    // A fill still running stops first.
    void Fill(std::shared_ptr<db::Recordset> rs = nullptr, bool refresh = false);
    // Completes a fill in progress, so that a reader of the list sees every row and the final
    // ItemsCount. Every reader of the finished list calls it first; nothing to do when no fill runs.
    void FinishFill();
    // True while a fill is still taking rows.
    bool Filling() const { return filling_; }
    // Counts the fills begun: a caller that yielded can tell that a newer listing started.
    long FillNumber() const { return fillNumber_; }
    // Rebuilds the list view's columns from the header table.
    void Fill_Headers();
    bool AddHeader(const std::string& field, const std::string& label = {}, long size = 0, long align = 0,
                   const std::string& format = {});
    bool EditHeader(long index, const std::string& field, const std::string& label = {}, long size = 0, long align = 0,
                    const std::string& format = {});
    void ClearHeaders();
    bool AddCondition(const std::string& field, const core::Variant& value, long imageIndex);
    void ClearConditions() { conditionsCount_ = 0; }
    // The fields a fill reads from each record: the key's, each header's and each condition's.
    std::vector<std::string> ReadFields() const;
    // The record id of a row key ("1234#" gives "1234").
    std::string ConvertKey(const std::string& s);
    // The value of a field of the record whose key field equals the id of a row key.
    core::Variant Return_FieldValue(const std::string& key, const std::string& field);

    ui::Event<void()> Fim;
    ui::Event<void()> Erro;

private:
    // The rows the list view draws.
    int RowCount() const override { return int(rows_.size()); }
    std::string Key(int row) const override;
    std::string Text(int row, int column) const override;
    int SmallIcon(int row) const override;
    int Find(const std::string& key) const override;
    void RemoveRow(int row) override;

    struct Header
    {
        std::string field;
        std::string label;
        long size = 0;
        long align = 0;
        std::string format;
    };
    struct Condition
    {
        std::string field;
        core::Variant value;
        long imageIndex = 0;
    };

    ui::ListView& ListOrRaise() const;
    int CountHeaders() const;
    // Adds the columns of the header table; false after a duplicate column key.
    bool BuildColumns();
    bool WriteHeader(const char* procedure, long index, const std::string& field, const std::string& label, long size,
                     long align, const std::string& format);
    std::string CellText(db::Recordset& rs, const Header& header);
    static std::string CellText(const core::Variant& value, const Header& header);
    // The key of the listed recordset's row at position (1-based).
    std::string KeyAt(std::uint32_t position) const;
    bool PositionOf(const std::string& key, std::uint32_t& position) const;
    void ResolveFields(db::Recordset& records);
    void ClearRows();
    // The image of the first condition the current record meets; 0 when none does.
    long MatchingImage(db::Recordset& rs);
    void RewriteRow(ui::ListItem& item, db::Recordset& rs, int headerCount);
    // Lists up to limit more records; false once the fill has ended (completed, failed or stopped).
    bool FillSlice(long limit);
    void FillFailed();
    void StopFill();
    void EmptyList();
    void Report(const char* procedure, long number, const std::string& description);

    modSQLConnection::ConnectionState& data_;
    long conditionsCount_ = 0;
    std::shared_ptr<db::Recordset> recordset_;
    long errorNumber_ = 0;
    std::string errorDescription_;
    std::string keyField_;
    ui::ListView* list_ = nullptr;
    long itemsCount_ = 0;
    ui::ImageList* images_ = nullptr;
    bool abort_ = false;
    bool filling_ = false;
    long fillNumber_ = 0;
    long fillPassed_ = 0; // records the fill has passed
    bool fillIcons_ = false;
    std::unique_ptr<ui::IdleTask> fillTask_;
    // When the view last heard of the rows listed, and how many it heard of.
    std::chrono::steady_clock::time_point shownAt_{};
    std::size_t shownRows_ = 0;
    // The recordset the rows are listed from, and the position of each listed row in it (ascending).
    std::shared_ptr<db::Recordset> listed_;
    std::vector<std::uint32_t> rows_;
    // Key hash to position in flat tables: a table grows into one twice its size a few slots at a
    // time as keys are added, so a list of a million keys never holds the message loop to grow it.
    class KeyTable
    {
    public:
        const std::uint32_t* Find(std::size_t hash) const;
        // Adds position under hash; when hash is there already, false and what it holds.
        bool TryAdd(std::size_t hash, std::uint32_t position, std::uint32_t& held);
        void Erase(std::size_t hash);
        // Gives the memory back.
        void Clear();
        std::size_t Size() const { return count_; }

    private:
        // Thirty-one bits of the key's hash with the lowest set (0: an empty slot), and the position:
        // eight bytes a slot. Keys whose bits meet are told apart by their text, as keys of one hash are.
        struct Slot
        {
            std::uint32_t hash;
            std::uint32_t position;
            bool Used() const { return hash != 0; }
        };
        static std::uint32_t Bits(std::size_t hash) { return std::uint32_t(hash ^ (std::uint64_t(hash) >> 32)) | 1u; }
        // Tables of 2 MiB and more lie on huge pages where the system offers them: a key lands
        // anywhere in the table, and 4 KiB pages would fault in and miss the address cache at
        // nearly every key of a long list.
        struct Free
        {
            std::size_t bytes;
            void operator()(Slot* slots) const;
        };
        static std::unique_ptr<Slot[], Free> Allocate(std::size_t size);
        struct Table
        {
            std::unique_ptr<Slot[], Free> slots;
            std::size_t size = 0;
            int bits = 0;
            std::size_t Home(std::uint32_t hash) const;
            const Slot* Find(std::uint32_t hash) const;
            Slot& Place(std::uint32_t hash);
        };
        // Copies a few slots of the table being outgrown.
        void Migrate(std::size_t slots);
        Table table_;
        // The table being outgrown, read until every slot before moved_ is copied.
        Table old_;
        std::size_t moved_ = 0;
        std::size_t count_ = 0;
    };
    // Key hash to position; keys whose hash another key holds are kept apart by text.
    KeyTable keys_;
    std::map<std::string, std::uint32_t> keysApart_;
    long keyColumn_ = -1;
    std::vector<long> headerColumns_;
    std::vector<long> conditionColumns_;

    std::array<Header, MaxSlots> headers_;
    int nextHeader_ = 0;
    int headerCount_ = 0;
    std::array<Condition, MaxSlots> conditions_;
};
