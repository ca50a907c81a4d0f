#pragma once
// Events of an object, raised to the sinks connected to it. A sink is any object that answers
// calls by name; the event calls its member of the event's name with the event's arguments, by
// reference, so a handler's "Cancel = True" reaches the raiser. A sink without that member
// ignores the event. Sinks are held weakly: a window that handles the events of an object it
// owns makes no cycle, and a sink that has gone away is dropped.
#include "platform/com/Args.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace com {

class EventSource
{
public:
    void Advise(const core::ObjectPtr& sink);
    void Unadvise(const core::ObjectPtr& sink);
    bool HasSinks() const;

    // An error raised by a handler reaches the raiser, and later sinks do not get the event.
    template <class... A> void RaiseEvent(std::string_view name, A&&... args)
    {
        Args list(std::forward<A>(args)...);
        Raise(name, list);
    }
    void Raise(std::string_view name, Args& args);

private:
    std::vector<std::weak_ptr<core::Object>> sinks_;
};

} // namespace com
