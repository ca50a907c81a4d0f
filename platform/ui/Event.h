#pragma once
// An event of a control or form: one handler, wired once by the window that owns the control.
#include <functional>
#include <utility>

namespace ui {

template <class Signature> class Event;

template <class... Args> class Event<void(Args...)>
{
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F> Event& operator=(F&& handler)
    {
        handler_ = std::forward<F>(handler);
        return *this;
    }
    Event& operator=(std::nullptr_t)
    {
        handler_ = nullptr;
        return *this;
    }

    // Raises the event; an event without a handler does nothing.
    void operator()(Args... args) const
    {
        if (handler_) handler_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

private:
    std::function<void(Args...)> handler_;
};

} // namespace ui
