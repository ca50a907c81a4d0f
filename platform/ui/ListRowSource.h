#pragma once
// What a list view in owner-data mode asks of the one who holds its rows: the list keeps no row of
// its own and makes an item only when a caller or the drawing asks for that row.
#include <memory>
#include <string>

namespace ui {

class ListView;

class ListRowSource
{
public:
    ListRowSource() = default;
    ListRowSource(const ListRowSource&) = delete;
    ListRowSource& operator=(const ListRowSource&) = delete;
    // A list still showing this source's rows lets them go.
    virtual ~ListRowSource();
    // Rows listed so far.
    virtual int RowCount() const = 0;
    // Rows count from 1; column 0 is the row's text, column k its sub-item k.
    virtual std::string Key(int row) const = 0;
    virtual std::string Text(int row, int column) const = 0;
    virtual int SmallIcon(int /*row*/) const { return 0; }
    // The row that carries key, 0 when none does.
    virtual int Find(const std::string& key) const = 0;
    // The list removes the row: the source drops it, and the rows after it move up.
    virtual void RemoveRow(int row) = 0;

private:
    friend class ListView;
    std::weak_ptr<ListView*> list_;
};

} // namespace ui
