#include "platform/com/EventSource.h"

#include "platform/com/Dispatch.h"

#include <algorithm>

namespace com {

void EventSource::Advise(const core::ObjectPtr& sink)
{
    if (!sink) return;
    Unadvise(sink);
    sinks_.push_back(sink);
}

void EventSource::Unadvise(const core::ObjectPtr& sink)
{
    std::erase_if(sinks_, [&](const std::weak_ptr<core::Object>& w) {
        auto s = w.lock();
        return !s || s == sink;
    });
}

bool EventSource::HasSinks() const
{
    return std::any_of(sinks_.begin(), sinks_.end(), [](const auto& w) { return !w.expired(); });
}

void EventSource::Raise(std::string_view name, Args& args)
{
    // A handler may connect or disconnect sinks: work on a snapshot.
    std::vector<core::ObjectPtr> live;
    for (const auto& w : sinks_)
        if (auto s = w.lock()) live.push_back(std::move(s));
    std::erase_if(sinks_, [](const auto& w) { return w.expired(); });
    for (const auto& sink : live) {
        auto* dispatch = dynamic_cast<Dispatch*>(sink.get());
        if (dispatch && dispatch->Supports(name)) dispatch->Invoke(name, vbMethod, args);
    }
}

} // namespace com
