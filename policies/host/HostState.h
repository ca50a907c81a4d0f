#pragma once
// The host state shared by every public class of the component: the instances that opened windows,
// keyed by their thread ticket, the first tickets the policy window compares when it closes, and
// what the last new-record request left.
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace policies {

// Instances by ticket, in the order they entered. Held weakly: an instance lives while the host or
// one of its windows holds it, so a released instance and its closed windows go away.
class ThreadList
{
public:
    // Raises 457 when the key is already present.
    void Add(const std::string& key, const std::shared_ptr<core::Object>& instance);
    // A key that is not there is ignored.
    void Remove(const std::string& key);
    bool Contains(const std::string& key) const;
    // The instances still alive, in order (an instance entered under two keys comes twice).
    std::vector<std::shared_ptr<core::Object>> Live() const;
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, std::weak_ptr<core::Object>>> entries_;
};

struct HostStateData
{
    std::string Tabela;
    long Apolice_Master_ID = 0;
    ThreadList Threads;
    std::string FirstRarirezeThread;
    std::string FirstRecibosThread;
    long lastTicket = 0;

    void Reset();
};

inline HostStateData HostState;

// A new thread ticket: unique in the process (a counter), so two open instances never share a key.
long GetTiket();
// The key an instance enters HostState.Threads under: the ticket followed by "#".
std::string ThreadKey(long ticket);

// Calls RefreshThisThread(ID, flag) by name on every instance in HostState.Threads; an error of one
// instance ends the broadcast and reaches the caller.
void RefreshAllThreads(core::Variant& ID, core::Variant& flag);

} // namespace policies
