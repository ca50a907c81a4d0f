#include "policies/histories/RecordRows.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Fields.h"
#include "platform/db/Recordset.h"

namespace policies {

RecordRows::RecordRows(std::vector<std::string> columns, Builder build)
    : columns_(std::move(columns)), build_(std::move(build))
{
}

void RecordRows::Load(db::Recordset& rs)
{
    values_.clear();
    built_.clear();
    keys_.clear();
    keyed_ = false;
    rows_ = 0;
    // Each field found once by name, not once per row.
    std::vector<db::Field*> fields;
    for (const std::string& column : columns_)
        fields.push_back(&rs.Fields(column));
    for (; !rs.EOF(); rs.MoveNext(), ++rows_)
        for (db::Field* field : fields)
            values_.push_back(field->Value());
    built_.resize(std::size_t(rows_));
}

std::size_t RecordRows::Column(std::string_view column) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == column) return i;
    core::Raise(core::errItemNotFound);
}

const core::Variant& RecordRows::Value(int row, std::string_view column) const
{
    if (row < 1 || row > rows_) core::Raise(core::errIndexOutOfBounds);
    return values_[std::size_t(row - 1) * columns_.size() + Column(column)];
}

const policy_window::ListRow& RecordRows::Built(int row) const
{
    if (row < 1 || row > rows_) core::Raise(core::errIndexOutOfBounds);
    auto& slot = built_[std::size_t(row - 1)];
    if (!slot)
        slot = std::make_unique<policy_window::ListRow>(
            build_([&](std::string_view column) { return Value(row, column); }));
    return *slot;
}

std::string RecordRows::Text(int row, int column) const
{
    const policy_window::ListRow& built = Built(row);
    if (column == 0) return built.text;
    return std::size_t(column) <= built.subItems.size() ? built.subItems[std::size_t(column - 1)] : std::string();
}

int RecordRows::Find(const std::string& key) const
{
    if (!keyed_) {
        for (int row = 1; row <= rows_; ++row)
            keys_.emplace(Built(row).key, row);
        keyed_ = true;
    }
    const auto it = keys_.find(key);
    return it == keys_.end() ? 0 : it->second;
}

void RecordRows::RemoveRow(int row)
{
    if (row < 1 || row > rows_) return;
    const auto width = std::ptrdiff_t(columns_.size());
    values_.erase(values_.begin() + (row - 1) * width, values_.begin() + row * width);
    built_.erase(built_.begin() + (row - 1));
    --rows_;
    keys_.clear();
    keyed_ = false;
}

} // namespace policies
