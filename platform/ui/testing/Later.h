#pragma once
// Runs an action once from the message loop, after a delay: what a test does while a command waits
// for the window it opened (a host's request, a payment window waited for).
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <utility>

namespace ui::testkit {

class Later : public ui::Form
{
public:
    Later() : ui::Form("frmLater", "", ui::Rect{0, 0, 1500, 900}) {}
    void After(long milliseconds, std::function<void()> action)
    {
        action_ = std::move(action);
        Timer.Tick = [this] {
            Timer.SetInterval(0);
            if (action_) action_();
        };
        Timer.SetInterval(milliseconds);
    }
    ui::Timer Timer{*this, "Timer", 0};

private:
    std::function<void()> action_;
};

} // namespace ui::testkit
