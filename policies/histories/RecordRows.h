#pragma once
// The rows of a long list in owner-data mode: each record's shown values are kept as read, and a
// row's texts and picture are built only when the list first draws or reads that row, so that a
// contract's thousands of receipts list at the speed of their statement.
#include "platform/core/Variant.h"
#include "platform/ui/ListRowSource.h"
#include "policies/policy_window/logic/ListsRows.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {
class Recordset;
}

namespace policies {

class RecordRows : public ui::ListRowSource
{
public:
    using Builder = std::function<policy_window::ListRow(const policy_window::RecordReader&)>;

    // columns: every column the builder reads (another one raises 3265 as a recordset would).
    RecordRows(std::vector<std::string> columns, Builder build);

    // Replaces the rows by the records of rs from its current one to the end.
    void Load(db::Recordset& rs);
    // A value of a row (from 1) as it was read.
    const core::Variant& Value(int row, std::string_view column) const;

    int RowCount() const override { return rows_; }
    std::string Key(int row) const override { return Built(row).key; }
    std::string Text(int row, int column) const override;
    int SmallIcon(int row) const override { return Built(row).smallIcon; }
    int Find(const std::string& key) const override;
    void RemoveRow(int row) override;

private:
    std::size_t Column(std::string_view column) const;
    const policy_window::ListRow& Built(int row) const;

    std::vector<std::string> columns_;
    Builder build_;
    int rows_ = 0;
    // Row r's values at [(r - 1) * columns, r * columns).
    std::vector<core::Variant> values_;
    mutable std::vector<std::unique_ptr<policy_window::ListRow>> built_;
    // Keys to rows, made on the first look-up by key.
    mutable std::unordered_map<std::string, int> keys_;
    mutable bool keyed_ = false;
};

} // namespace policies
