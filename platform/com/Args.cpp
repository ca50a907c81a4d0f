#include "platform/com/Args.h"

#include "platform/com/ComErrors.h"

namespace com {

void Args::AddRef(core::Variant& variable) { entries_.push_back(Entry{&variable, false}); }

void Args::AddValue(core::Variant value)
{
    owned_.push_back(std::move(value));
    entries_.push_back(Entry{&owned_.back(), false});
}

void Args::AddMissing() { entries_.push_back(Entry{nullptr, true}); }

bool Args::IsMissing(std::size_t index) const { return index >= entries_.size() || entries_[index].missing; }

core::Variant& Args::operator[](std::size_t index)
{
    if (IsMissing(index)) RaiseComError(errArgumentNotOptional);
    return *entries_[index].variable;
}

core::Variant& Args::Slot(std::size_t index)
{
    if (index >= entries_.size()) entries_.resize(index + 1, Entry{nullptr, true});
    Entry& e = entries_[index];
    if (!e.variable) {
        owned_.emplace_back();
        e.variable = &owned_.back();
    }
    return *e.variable;
}

core::Variant Args::ValueOr(std::size_t index, const core::Variant& fallback) const
{
    return IsMissing(index) ? fallback : *entries_[index].variable;
}

} // namespace com
