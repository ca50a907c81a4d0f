#pragma once
// The arguments of a late-bound call. Each argument is the caller's own variable (by reference:
// what the callee stores reaches the caller), a value (the callee's changes stay here), or
// missing (an optional argument the caller left out).
#include "platform/core/Variant.h"

#include <cstddef>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

namespace com {

// Stands for a left-out argument: CallByName(obj, "Registo", vbMethod, rs, key, com::Missing, caller).
struct MissingTag {
};
inline constexpr MissingTag Missing{};

class Optional;

class Args
{
public:
    Args() = default;
    // A non-const Variant lvalue goes by reference, com::Missing is left out, an Optional parameter
    // is passed on as it came (missing, or the caller's variable), anything else is a value.
    template <class... A> explicit Args(A&&... args) { (Add(std::forward<A>(args)), ...); }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    Args(Args&&) = default;
    Args& operator=(Args&&) = default;

    template <class A> void Add(A&& arg)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, MissingTag>) {
            AddMissing();
        } else if constexpr (std::is_same_v<std::remove_cvref_t<A>, Optional>) {
            if (arg.IsMissing())
                AddMissing();
            else
                AddRef(arg.Value());
        } else if constexpr (std::is_same_v<A, core::Variant&>) {
            AddRef(arg);
        } else {
            AddValue(core::Variant(std::forward<A>(arg)));
        }
    }
    void AddRef(core::Variant& variable);
    void AddValue(core::Variant value);
    void AddMissing();

    // Arguments passed, the missing ones included; trailing ones the caller did not pass at all
    // count as missing too.
    std::size_t Count() const { return entries_.size(); }
    bool IsMissing(std::size_t index) const;
    // The argument's variable; raises 449 when it is missing.
    core::Variant& operator[](std::size_t index);
    // The argument's variable, or for a missing one a local Empty the callee may use freely.
    core::Variant& Slot(std::size_t index);
    core::Variant ValueOr(std::size_t index, const core::Variant& fallback) const;

private:
    struct Entry {
        core::Variant* variable = nullptr;
        bool missing = false;
    };
    std::vector<Entry> entries_;
    std::deque<core::Variant> owned_; // stable addresses for values and missing slots
};

// An optional parameter of a member bound through a dispatch table.
class Optional
{
public:
    Optional(Args& args, std::size_t index) : args_(&args), index_(index) {}
    bool IsMissing() const { return args_->IsMissing(index_); }
    // The caller's variable, or a local Empty when missing.
    core::Variant& Value() const { return args_->Slot(index_); }
    core::Variant ValueOr(const core::Variant& fallback) const { return args_->ValueOr(index_, fallback); }

private:
    Args* args_;
    std::size_t index_;
};

inline bool IsMissing(const Optional& arg) { return arg.IsMissing(); }

} // namespace com
