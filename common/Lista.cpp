#include "common/Lista.h"

#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowSet.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

using namespace core;

namespace {

constexpr modErrors::ErrorSource texts{"Lista", "Lista"};
constexpr modErrors::ErrorTail Trap{texts};
constexpr long defaultSize = 1000;
// The provider's generic failure: a MoveNext that fails so ends the list as its end would.
constexpr long E_FAIL = -2147467259;
// Listed before Fill returns: the whole of a list read at once (a short one), else one screen (the
// rest fills from the message loop).
constexpr long firstRows = 1000;
constexpr long screenRows = 100;
// Rows between looks at the clock, and how long one slice may keep the message loop waiting.
constexpr long sliceRows = 200;
constexpr auto sliceTime = std::chrono::milliseconds(30);
// How often a filling list tells the view of its new rows once a screen is shown: each notice
// redraws the view, which costs as much as listing thousands of rows.
constexpr auto showEvery = std::chrono::milliseconds(250);

} // namespace

Lista::Lista(modSQLConnection::ConnectionState& data) : data_(data) {}

Lista::~Lista()
{
    if (fillTask_) fillTask_->Stop();
}

const std::shared_ptr<db::Recordset>& Lista::Recordset()
{
    if (!recordset_) recordset_ = std::make_shared<db::Recordset>();
    return recordset_;
}

ui::ListView& Lista::ListOrRaise() const
{
    if (!list_) Raise(errObjectVariableNotSet);
    return *list_;
}

void Lista::Report(const char* procedure, long number, const std::string& description)
{
    modErrors::ReportError(texts, "Lista", procedure, number, description);
}

std::string Lista::GetField_Headers(long index)
{
    return Trap("Lista", "GetField_Headers", std::string(), [&]() -> std::string {
        if (index < 0 || index >= MaxSlots) Raise(errSubscriptOutOfRange);
        return headers_[size_t(index)].field;
    });
}

void Lista::Clear()
{
    Trap("Lista", "Clear", [&] {
        StopFill();
        recordset_.reset();
        if (list_) EmptyList();
    });
}

void Lista::EmptyList()
{
    ClearRows();
    list_->ListItems().Clear();
    list_->SetView(ui::lvwIcon);
}

std::string Lista::TransEmpty(const Variant& valor)
{
    return Trap("Lista", "TransEmpty", std::string(),
                [&]() -> std::string { return valor.IsNull() ? std::string(" ") : CStr(valor); });
}

int Lista::CountHeaders() const
{
    int count = 0;
    while (count < MaxSlots && !headers_[size_t(count)].field.empty())
        ++count;
    return count;
}

bool Lista::BuildColumns()
{
    ui::ListView& list = ListOrRaise();
    for (int i = 0; i < headerCount_; ++i) {
        Header& h = headers_[size_t(i)];
        if (h.label.empty()) h.label = h.field;
        if (h.size == 0) h.size = defaultSize;
        try {
            list.ColumnHeaders().Add(i + 1, h.field, h.label, double(h.size), int(h.align));
        } catch (const RuntimeError& e) {
            if (e.Number() == errListKeyNotUnique) return false;
            throw;
        }
    }
    return true;
}

std::string Lista::CellText(db::Recordset& rs, const Header& header)
{
    return CellText(rs[header.field].Value(), header);
}

std::string Lista::CellText(const Variant& value, const Header& header)
{
    // Dates and numbers pass through their regional text, as the format reads them back from it.
    const std::string text = value.IsNull() ? std::string(" ") : CStr(value);
    return header.format.empty() ? text : Format(Variant(text), header.format);
}

// ---- the rows the list view draws

std::string Lista::KeyAt(std::uint32_t position) const
{
    return CStr(listed_->ValueAt(long(position), keyColumn_)) + "#";
}

std::string Lista::Key(int row) const
{
    if (row < 1 || size_t(row) > rows_.size() || !listed_) return {};
    try {
        return KeyAt(rows_[size_t(row - 1)]);
    } catch (...) {
        return {};
    }
}

std::string Lista::Text(int row, int column) const
{
    if (row < 1 || size_t(row) > rows_.size() || column < 0 || column >= headerCount_ ||
        size_t(column) >= headerColumns_.size() || !listed_)
        return {};
    try {
        return CellText(listed_->ValueAt(long(rows_[size_t(row - 1)]), headerColumns_[size_t(column)]),
                        headers_[size_t(column)]);
    } catch (...) {
        // A recordset closed or moved on by a new listing draws nothing until the list is filled again.
        return {};
    }
}

int Lista::SmallIcon(int row) const
{
    if (!fillIcons_ || row < 1 || size_t(row) > rows_.size() || !listed_) return 0;
    try {
        const long position = long(rows_[size_t(row - 1)]);
        for (size_t i = 0; i < conditionColumns_.size(); ++i) {
            const Condition& c = conditions_[i];
            const Variant same = Compare(listed_->ValueAt(position, conditionColumns_[i]), c.value);
            if (!same.IsNull() && same.NumberValue() == 0) return int(c.imageIndex);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

namespace {
constexpr std::size_t hugePage = std::size_t(2) << 20;
}

void Lista::KeyTable::Free::operator()(Slot* slots) const
{
    if (bytes >= hugePage)
        db::blocks::Give(slots, bytes);
    else
        std::free(slots);
}

std::unique_ptr<Lista::KeyTable::Slot[], Lista::KeyTable::Free> Lista::KeyTable::Allocate(std::size_t size)
{
    const std::size_t bytes = size * sizeof(Slot);
    if (bytes < hugePage) {
        // Zeroed by the system as its pages are first touched, so a new table costs nothing up front.
        void* slots = std::calloc(size, sizeof(Slot));
        if (!slots) throw std::bad_alloc();
        return {static_cast<Slot*>(slots), Free{0}};
    }
    // A block may come back from an earlier result: it is cleared here.
    void* slots = db::blocks::Take(bytes);
    std::memset(slots, 0, bytes);
    return {static_cast<Slot*>(slots), Free{bytes}};
}

std::size_t Lista::KeyTable::Table::Home(std::uint32_t hash) const
{
    // Fibonacci hashing spreads the hash over the table's bits.
    return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

const Lista::KeyTable::Slot* Lista::KeyTable::Table::Find(std::uint32_t hash) const
{
    if (size == 0) return nullptr;
    const std::size_t mask = size - 1;
    for (std::size_t i = Home(hash); slots[i].Used(); i = (i + 1) & mask)
        if (slots[i].hash == hash) return &slots[i];
    return nullptr;
}

Lista::KeyTable::Slot& Lista::KeyTable::Table::Place(std::uint32_t hash)
{
    const std::size_t mask = size - 1;
    std::size_t i = Home(hash);
    while (slots[i].Used())
        i = (i + 1) & mask;
    return slots[i];
}

const std::uint32_t* Lista::KeyTable::Find(std::size_t hash) const
{
    if (const Slot* slot = table_.Find(Bits(hash))) return &slot->position;
    if (const Slot* slot = old_.Find(Bits(hash))) return &slot->position;
    return nullptr;
}

bool Lista::KeyTable::TryAdd(std::size_t hash, std::uint32_t position, std::uint32_t& held)
{
    if (const std::uint32_t* there = Find(hash)) {
        held = *there;
        return false;
    }
    // At most seven slots in ten used, so a probe stays short; by the time the new table is that
    // full, every slot of the old one has been copied (four a key, of half as many).
    if ((count_ + 1) * 10 > table_.size * 7) {
        Migrate(old_.size);
        old_ = std::move(table_);
        moved_ = 0;
        table_.bits = old_.bits == 0 ? 10 : old_.bits + 1;
        table_.size = std::size_t(1) << table_.bits;
        table_.slots = Allocate(table_.size);
    }
    Migrate(4);
    table_.Place(Bits(hash)) = {Bits(hash), position};
    ++count_;
    held = position;
    return true;
}

void Lista::KeyTable::Migrate(std::size_t slots)
{
    for (; slots > 0 && moved_ < old_.size; --slots, ++moved_) {
        const Slot& slot = old_.slots[moved_];
        if (slot.Used()) table_.Place(slot.hash) = slot;
    }
    if (old_.size > 0 && moved_ >= old_.size) {
        old_ = Table();
        moved_ = 0;
    }
}

void Lista::KeyTable::Erase(std::size_t hash)
{
    // A removal moves slots about: the old table is copied out first.
    Migrate(old_.size);
    if (table_.size == 0) return;
    const std::size_t mask = table_.size - 1;
    Slot* slots = table_.slots.get();
    const std::uint32_t bits = Bits(hash);
    std::size_t i = table_.Home(bits);
    for (; slots[i].Used(); i = (i + 1) & mask)
        if (slots[i].hash == bits) break;
    if (!slots[i].Used()) return;
    slots[i].hash = 0;
    --count_;
    // The slots after it move back over the gap, so no probe stops short of its key.
    for (std::size_t j = (i + 1) & mask; slots[j].Used(); j = (j + 1) & mask) {
        const std::size_t home = table_.Home(slots[j].hash);
        const bool stays = i < j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots[i] = slots[j];
        slots[j].hash = 0;
        i = j;
    }
}

void Lista::KeyTable::Clear() { *this = KeyTable(); }

bool Lista::PositionOf(const std::string& key, std::uint32_t& position) const
{
    if (!listed_) return false;
    try {
        if (const std::uint32_t* held = keys_.Find(std::hash<std::string>{}(key)); held && KeyAt(*held) == key) {
            position = *held;
            return true;
        }
    } catch (...) {
        return false;
    }
    if (auto it = keysApart_.find(key); it != keysApart_.end()) {
        position = it->second;
        return true;
    }
    return false;
}

int Lista::Find(const std::string& key) const
{
    std::uint32_t position = 0;
    if (!PositionOf(key, position)) return 0;
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), position);
    return it != rows_.end() && *it == position ? int(it - rows_.begin()) + 1 : 0;
}

void Lista::RemoveRow(int row)
{
    if (row < 1 || size_t(row) > rows_.size()) return;
    const std::uint32_t position = rows_[size_t(row - 1)];
    rows_.erase(rows_.begin() + (row - 1));
    try {
        const std::string key = KeyAt(position);
        const std::size_t hash = std::hash<std::string>{}(key);
        if (const std::uint32_t* held = keys_.Find(hash); held && *held == position)
            keys_.Erase(hash);
        else
            keysApart_.erase(key);
    } catch (...) {
    }
}

void Lista::ClearRows()
{
    // Swapped out so that a long list gives its memory back.
    std::vector<std::uint32_t>().swap(rows_);
    keys_.Clear();
    keysApart_.clear();
    listed_.reset();
}

void Lista::ResolveFields(db::Recordset& records)
{
    db::Fields& fields = records.Fields();
    auto column = [&](const std::string& name) {
        const long i = fields.IndexOf(name);
        if (i < 0) Raise(errItemNotFound);
        return i;
    };
    keyColumn_ = column(keyField_);
    // Every row shows the first slot's field, even with no column to show it in.
    if (headerCount_ == 0) column(headers_[0].field);
    headerColumns_.assign(size_t(headerCount_), 0);
    for (int i = 0; i < headerCount_; ++i)
        headerColumns_[size_t(i)] = column(headers_[size_t(i)].field);
    conditionColumns_.assign(size_t(std::clamp(conditionsCount_, 0L, long(MaxSlots))), 0);
    if (fillIcons_)
        for (size_t i = 0; i < conditionColumns_.size(); ++i)
            conditionColumns_[i] = column(conditions_[i].field);
}

long Lista::MatchingImage(db::Recordset& rs)
{
    for (long i = 0; i < conditionsCount_ && i < MaxSlots; ++i) {
        const Condition& c = conditions_[size_t(i)];
        const Variant same = Compare(rs[c.field].Value(), c.value);
        if (!same.IsNull() && same.NumberValue() == 0) return c.imageIndex;
    }
    return 0;
}

void Lista::RewriteRow(ui::ListItem& item, db::Recordset& rs, int headerCount)
{
    if (headerCount > 0) item.SetText(CellText(rs, headers_[0]));
    for (int i = 1; i < headerCount; ++i)
        item.SetSubItems(i, CellText(rs, headers_[size_t(i)]));
}

void Lista::Fill(std::shared_ptr<db::Recordset> rs, bool refresh)
{
    StopFill();
    ++fillNumber_;
    try {
        if (refresh) Recordset()->Requery();
        ui::ListView& list = ListOrRaise();
        if (!refresh && list.ColumnHeaders().Count() > 0) list.ColumnHeaders().Clear();
        fillIcons_ = images_ != nullptr;
        if (fillIcons_) {
            list.SetIcons(images_);
            list.SetSmallIcons(images_);
        }
        if (keyField_.empty()) throw RuntimeError(1, "Tem de especificar um Key_Field");
        headerCount_ = CountHeaders();
        if (!refresh && !BuildColumns()) {
            ui::MsgBox("Existe um problema com as colunas selecionadas para esta pesquisa. Por favor reponha as "
                       "definições originais.",
                       ui::vbInformation);
            return;
        }
        if (rs) recordset_ = std::move(rs);
        db::Recordset& records = *Recordset();
        records.MoveFirst();
        ResolveFields(records);

        list.SetView(ui::lvwReport);
        itemsCount_ = 0;
        ClearRows();
        list.ListItems().Clear();
        listed_ = recordset_;
        list.SetRowSource(this);
    } catch (...) {
        FillFailed();
        return;
    }
    filling_ = true;
    fillPassed_ = 0;
    shownRows_ = 0;
    if (!FillSlice(listed_->Fetched() ? firstRows : screenRows)) return;
    if (!fillTask_)
        fillTask_ = std::make_unique<ui::IdleTask>([this] {
            const auto until = std::chrono::steady_clock::now() + sliceTime;
            while (FillSlice(sliceRows))
                if (std::chrono::steady_clock::now() >= until) return true;
            return false;
        });
    fillTask_->Start();
}

bool Lista::FillSlice(long limit)
{
    if (!filling_) return false;
    try {
        // A new listing closed the recordset: this fill has nothing more to list.
        if (!listed_ || listed_->State() != db::adStateOpen) {
            StopFill();
            return false;
        }
        db::Recordset& records = *listed_;
        ui::ListView& list = ListOrRaise();
        bool ended = false;
        // The fill reads the rows by position: whoever moves the recordset meanwhile (a reader, the
        // totals) does not disturb it.
        for (long n = 0; n < limit; ++n) {
            const long position = fillPassed_ + 1;
            try {
                if (!records.HasRow(position)) {
                    ended = true;
                    break;
                }
            } catch (const RuntimeError& e) {
                if (e.Number() != E_FAIL) throw;
                ended = true;
                break;
            }
            const Variant key = records.ValueAt(position, keyColumn_);
            ++fillPassed_;
            if (key.IsNull()) continue;
            // A key listed already keeps its first row.
            const std::string text = CStr(key) + "#";
            const auto pos = std::uint32_t(position);
            std::uint32_t held = 0;
            const bool added = keys_.TryAdd(std::hash<std::string>{}(text), pos, held);
            if (!added && (KeyAt(held) == text || !keysApart_.try_emplace(text, pos).second)) continue;
            rows_.push_back(pos);
        }
        itemsCount_ = long(rows_.size());
        const auto now = std::chrono::steady_clock::now();
        if (ended || shownRows_ < std::size_t(screenRows) || now - shownAt_ >= showEvery) {
            list.RowsAppended();
            shownAt_ = now;
            shownRows_ = rows_.size();
        }
        if (!ended) return true;
        filling_ = false;
        // As a fill that walked the records, it leaves the recordset past its last row.
        if (fillPassed_ > 0) {
            try {
                records.MoveLast();
                records.MoveNext();
            } catch (const RuntimeError&) {
                // The statement failed past the rows listed: the list keeps them as it stands.
            }
        }
        list.SetToolTipText("Estão listados " + std::to_string(list.ListItems().Count()) + " registos.");
    } catch (...) {
        filling_ = false;
        FillFailed();
        return false;
    }
    Fim();
    return false;
}

void Lista::FillFailed()
{
    const auto e = modErrors::CurrentError();
    errorNumber_ = e.number;
    if (e.number == errObjectVariableNotSet) {
        errorDescription_ = "Não foi especificado um Recordset ou ListView válido!";
        if (list_) EmptyList();
    } else if (e.number == errNoCurrentRecord) {
        // No records: an empty list, not a failure worth reporting.
        if (list_) {
            EmptyList();
            list_->SetToolTipText("Estão listados 0 registos.");
        }
        itemsCount_ = 0;
    } else {
        Report("Fill", e.number, e.description);
        errorDescription_ = modErrors::NumberedText(e.number, e.description);
        if (list_) EmptyList();
        itemsCount_ = 0;
    }
    Erro();
}

void Lista::StopFill()
{
    filling_ = false;
    if (fillTask_) fillTask_->Stop();
}

void Lista::FinishFill()
{
    if (!filling_) return;
    if (fillTask_) fillTask_->Stop();
    while (FillSlice(LONG_MAX)) {
    }
}

void Lista::Refresh(long index, const std::string& strSQL, const std::string& pKey)
{
    Trap("Lista", "Refresh", [&] {
        if (index == 0) return Fill(nullptr, true);
        // A row is found by its key or position only in the whole list.
        FinishFill();
        if (strSQL.empty() || pKey.empty()) {
            headerCount_ = CountHeaders();
            db::Recordset& records = *Recordset();
            if (records.EOF()) return;
            records.Requery();
            records.MoveFirst();
            if (index > 1) records.Move(index - 1);
            ui::ListItem& item = ListOrRaise().ListItems()(int(index));
            RewriteRow(item, records, headerCount_);
            if (const long image = MatchingImage(records)) item.SetSmallIcon(int(image));
            return;
        }
        db::Recordset row(data_.SqlServer(), strSQL);
        ui::ListView& list = ListOrRaise();
        const std::string key = pKey + "#";
        ui::ListItem* item = list.ListItems().Exists(key) ? &list.ListItems()(key) : nullptr;
        if (row.EOF()) {
            if (item) list.ListItems().Remove(key);
            return;
        }
        if (!item) {
            row.Close();
            return Fill(nullptr, true);
        }
        RewriteRow(*item, row, headerCount_);
        if (images_) {
            if (images_->Count() > 0) item->SetSmallIcon(1);
            if (const long image = MatchingImage(row)) item->SetSmallIcon(int(image));
        }
    });
}

void Lista::Fill_Headers()
{
    Trap("Lista", "Fill_Headers", [&] {
        ui::ListView& list = ListOrRaise();
        if (list.ColumnHeaders().Count() > 0) list.ColumnHeaders().Clear();
        headerCount_ = CountHeaders();
        if (!BuildColumns()) Raise(errListKeyNotUnique);
    });
}

bool Lista::WriteHeader(const char* procedure, long index, const std::string& field, const std::string& label,
                        long size, long align, const std::string& format)
{
    try {
        if (index < 0 || index >= MaxSlots) Raise(errSubscriptOutOfRange);
        if (field.empty()) throw RuntimeError(1, "Field não especificado");
        Header& h = headers_[size_t(index)];
        h.field = field;
        if (!label.empty()) h.label = label;
        if (size != 0) h.size = size;
        if (!format.empty()) h.format = format;
        // A list view's first column is always left-aligned.
        if (index == 0)
            h.align = 0;
        else if (align != 0)
            h.align = align;
        return true;
    } catch (...) {
        const auto e = modErrors::CurrentError();
        errorNumber_ = e.number;
        errorDescription_ = modErrors::NumberedText(e.number, e.description);
        Report(procedure, e.number, e.description);
        Erro();
        return false;
    }
}

bool Lista::AddHeader(const std::string& field, const std::string& label, long size, long align,
                      const std::string& format)
{
    if (!WriteHeader("AddHeader", nextHeader_, field, label, size, align, format)) return false;
    ++nextHeader_;
    return true;
}

bool Lista::EditHeader(long index, const std::string& field, const std::string& label, long size, long align,
                       const std::string& format)
{
    return WriteHeader("EditHeader", index, field, label, size, align, format);
}

void Lista::ClearHeaders()
{
    Trap("Lista", "ClearHeaders", [&] {
        headers_.fill(Header{});
        nextHeader_ = 0;
        ListOrRaise().ColumnHeaders().Clear();
    });
}

bool Lista::AddCondition(const std::string& field, const Variant& value, long imageIndex)
{
    return Trap("Lista", "AddCondition", false, [&] {
        if (field.empty() || imageIndex == 0) return false;
        if (conditionsCount_ < 0 || conditionsCount_ >= MaxSlots) Raise(errSubscriptOutOfRange);
        conditions_[size_t(conditionsCount_)] = Condition{field, value, imageIndex};
        ++conditionsCount_;
        return true;
    });
}

std::vector<std::string> Lista::ReadFields() const
{
    std::vector<std::string> fields{keyField_};
    for (int i = 0; i < CountHeaders(); ++i)
        fields.push_back(headers_[size_t(i)].field);
    // The first slot's field is read even when no column shows it.
    if (CountHeaders() == 0) fields.push_back(headers_[0].field);
    for (long i = 0; i < conditionsCount_ && i < MaxSlots; ++i)
        fields.push_back(conditions_[size_t(i)].field);
    return fields;
}

std::string Lista::ConvertKey(const std::string& s)
{
    return Trap("Lista", "ConvertKey", std::string(), [&]() -> std::string {
        if (s.empty()) Raise(errInvalidProcedureCall);
        return s.substr(0, s.size() - 1);
    });
}

Variant Lista::Return_FieldValue(const std::string& key, const std::string& field)
{
    return Trap("Lista", "Return_FieldValue", Variant(), [&]() -> Variant {
        FinishFill();
        db::Recordset& records = *Recordset();
        records.MoveFirst();
        records.Find(keyField_ + " = " + ConvertKey(key));
        return records[field].Value();
    });
}
