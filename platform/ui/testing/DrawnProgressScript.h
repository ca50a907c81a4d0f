#pragma once
// The progress script of window tests: each call is drawn in the progress window, then recorded.
#include "platform/ui/testing/ProgressScript.h"

namespace ui::testkit {

class DrawnProgressScript : public ProgressScript
{
public:
    ~DrawnProgressScript() override;
    void Show(const std::string& title, const std::string& text, long steps) override;
    void Step(long value) override;
    void Close() override;
};

} // namespace ui::testkit
