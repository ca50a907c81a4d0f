#include "policies/host/HostState.h"

#include "platform/com/CallByName.h"
#include "platform/core/Errors.h"

#include <algorithm>

namespace policies {

void ThreadList::Add(const std::string& key, const std::shared_ptr<core::Object>& instance)
{
    if (Contains(key)) core::Raise(core::errKeyAlreadyAssociated);
    entries_.emplace_back(key, instance);
}

void ThreadList::Remove(const std::string& key)
{
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
}

bool ThreadList::Contains(const std::string& key) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
}

std::vector<std::shared_ptr<core::Object>> ThreadList::Live() const
{
    std::vector<std::shared_ptr<core::Object>> out;
    for (const auto& e : entries_)
        if (auto instance = e.second.lock()) out.push_back(std::move(instance));
    return out;
}

void HostStateData::Reset()
{
    Tabela.clear();
    Apolice_Master_ID = 0;
    Threads.Clear();
    FirstRarirezeThread.clear();
    FirstRecibosThread.clear();
    // The ticket counter goes on: keys stay unique for the life of the process.
}

long GetTiket() { return ++HostState.lastTicket; }

std::string ThreadKey(long ticket) { return std::to_string(ticket) + "#"; }

void RefreshAllThreads(core::Variant& ID, core::Variant& flag)
{
    for (const auto& instance : HostState.Threads.Live())
        com::CallByName(core::Variant(instance), "RefreshThisThread", com::vbMethod, ID, flag);
}

} // namespace policies
