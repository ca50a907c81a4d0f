#pragma once
// A control array: elements of one name addressed by index (Label(30), mnAno(i)). Elements made at
// design time are created in the window's constructor; Load adds elements at run time, copying the
// design members of the lowest element, and Unload removes them again.
#include "platform/core/Errors.h"
#include "platform/ui/Control.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

template <class T> class ControlArray
{
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    // Creates a design-time element: T(first, name, rest...).
    template <class First, class... Rest> T& Create(int index, First&& first, Rest&&... rest)
    {
        if (elements_.count(index)) core::Raise(360, "Object already loaded");
        auto element = std::make_unique<T>(std::forward<First>(first), name_, std::forward<Rest>(rest)...);
        static_cast<Control&>(*element).index_ = index;
        design_.insert(index);
        return Adopt(index, std::move(element));
    }

    // The Load statement for an element: raises 360 when it exists already.
    T& Load(int index)
    {
        if (elements_.count(index)) core::Raise(360, "Object already loaded");
        if (elements_.empty()) core::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return Adopt(index, std::make_unique<T>(*elements_.begin()->second, index));
    }

    // The Unload statement for an element: design-time elements cannot be unloaded (error 362).
    void Unload(int index)
    {
        auto it = elements_.find(index);
        if (it == elements_.end()) core::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        if (design_.count(index)) core::Raise(362, "Can't unload controls created at design time");
        elements_.erase(it);
    }

    T& operator()(int index) const
    {
        auto it = elements_.find(index);
        if (it == elements_.end()) core::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }
    bool Exists(int index) const { return elements_.count(index) != 0; }
    int Count() const { return static_cast<int>(elements_.size()); }
    int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    // The elements in index order.
    std::vector<T*> Elements() const
    {
        std::vector<T*> out;
        for (auto& [i, e] : elements_) out.push_back(e.get());
        return out;
    }

    // Wires the events of every element, present and loaded later; the handler reads Index().
    void Wire(std::function<void(T&)> wire)
    {
        wire_ = std::move(wire);
        for (auto& [i, e] : elements_) wire_(*e);
    }

private:
    T& Adopt(int index, std::unique_ptr<T> element)
    {
        T& ref = *element;
        elements_[index] = std::move(element);
        if (wire_) wire_(ref);
        return ref;
    }

    std::string name_;
    std::map<int, std::unique_ptr<T>> elements_;
    std::set<int> design_;
    std::function<void(T&)> wire_;
};

} // namespace ui
