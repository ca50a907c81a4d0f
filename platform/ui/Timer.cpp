#include "platform/ui/Timer.h"

#include "platform/ui/Form.h"
#include "platform/ui/detail/Bridge.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

namespace ui {

Timer::Timer(Place place, std::string name, long interval, bool enabled)
    : Control(place, std::move(name), Rect{}, "Timer"), interval_(interval)
{
    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, [this] {
        // An unloaded window's timers do not fire.
        if (Parent().IsLoaded()) Tick();
    });
    if (!enabled) Control::SetEnabled(false);
    Restart();
}

Timer::~Timer() { delete timer_; }

void Timer::SetInterval(long milliseconds)
{
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    Restart();
}

bool Timer::Running() const { return timer_->isActive(); }

void Timer::ApplyEnabled() { Restart(); }

void Timer::Restart()
{
    if (!timer_) return;
    timer_->stop();
    if (Enabled() && interval_ > 0) timer_->start(static_cast<int>(interval_));
}

namespace {
// Counts the passes of the message loop. The loop fires as many zero timers in one pass as were
// due when it began, taking them round by turns: with two tasks running, each would step twice
// in one pass and hold the window twice as long.
unsigned long loopPass = 1;

void CountPasses()
{
    static bool counting = false;
    if (counting) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    counting = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] { ++loopPass; });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ++loopPass; });
}
} // namespace

IdleTask::IdleTask(std::function<bool()> step) : step_(std::move(step))
{
    detail::EnsureApplication();
    CountPasses();
    timer_ = new QTimer;
    timer_->setInterval(0);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (pass_ == loopPass) return;
        pass_ = loopPass;
        // The step may stop the task, or start it again for new work: that start stands.
        const unsigned starts = starts_;
        if (!step_() && starts == starts_) timer_->stop();
    });
}

IdleTask::~IdleTask() { delete timer_; }

void IdleTask::Start()
{
    ++starts_;
    timer_->start();
}

void IdleTask::Stop() { timer_->stop(); }

bool IdleTask::Running() const { return timer_->isActive(); }

} // namespace ui
