#pragma once
// What a test's code asked of the progress window, in order, while the script lives. This one needs
// no window system; DrawnProgressScript also draws the window as the user would see it.
#include "platform/ui/ProgressPrompts.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::testkit {

class ProgressScript : public ProgressPrompts
{
public:
    ProgressScript();
    ~ProgressScript() override;
    ProgressScript(const ProgressScript&) = delete;
    ProgressScript& operator=(const ProgressScript&) = delete;

    // "Show" (title, text, steps as value), "Step" (value) and "Close".
    struct Call
    {
        std::string kind;
        std::string title;
        std::string text;
        long value = 0;
    };
    const std::vector<Call>& Calls() const { return calls_; }
    // Runs after each call has been drawn (a test may take a picture midway).
    std::function<void(const Call&)> OnCall;

    void Show(const std::string& title, const std::string& text, long steps) override;
    void Step(long value) override;
    void Close() override;

private:
    void Record(Call call);
    ProgressPrompts* previous_;
    std::vector<Call> calls_;
};

} // namespace ui::testkit
