#pragma once
// A timer: Tick runs every Interval milliseconds while Enabled; an interval of 0 stops it.
// Changing Enabled or Interval starts the count again.
#include "platform/ui/Control.h"

#include <functional>

class QTimer;

namespace ui {

class Timer : public Control
{
public:
    Timer(Place place, std::string name, long interval = 0, bool enabled = true);
    ~Timer() override;

    long Interval() const { return interval_; }
    void SetInterval(long milliseconds);
    // Whether the timer is counting now (enabled with an interval above 0).
    bool Running() const;

    // The platform's Timer event.
    Event<void()> Tick;

protected:
    void ApplyEnabled() override;

private:
    void Restart();
    QTimer* timer_ = nullptr;
    long interval_;
};

// Work done in slices while the message loop runs: step runs each time the loop is idle (once a pass
// of the loop) and returns whether work remains. Destroying the task stops it.
class IdleTask
{
public:
    explicit IdleTask(std::function<bool()> step);
    ~IdleTask();
    IdleTask(const IdleTask&) = delete;
    IdleTask& operator=(const IdleTask&) = delete;

    void Start();
    void Stop();
    bool Running() const;

private:
    std::function<bool()> step_;
    QTimer* timer_ = nullptr;
    unsigned starts_ = 0;
    // The pass of the loop the step last ran in.
    unsigned long pass_ = 0;
};

} // namespace ui
