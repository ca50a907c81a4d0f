#pragma once
// Looks at a shown window as a reader would: the window on the screen, every visible control inside
// its window and its container, no two sibling controls over each other (an opaque caption stacked
// over another's text included), no caption, button text, column header (of a list or a table,
// whatever its alignment), cell or combo entry wider than the room it is drawn in, and no caption
// shortened on purpose where its line had room for the whole of it.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace ui::testkit {

// Two sibling controls of a window that are laid over each other on purpose. A control is named
// "Name" or "Name(index)"; "*" as the window stands for every window. "(edge)" as the second control
// says that the first one runs past its window's or container's edge by design, clipped there.
struct DesignedOverlap {
    std::string window;
    std::string first;
    std::string second;
    std::string reason;
};

// One line per fault: the window, the control and the sizes in pixels.
std::vector<std::string> LayoutFaults(Form& form, const std::vector<DesignedOverlap>& designed);

// While it lives, checks every window as it comes up (and again on Check, for a state the window
// shows later), writes its screenshot to folder/<window>[_<state>].png and keeps the faults, each once.
class LayoutWatch
{
public:
    LayoutWatch(std::vector<DesignedOverlap> designed, std::string folder);
    ~LayoutWatch();
    LayoutWatch(const LayoutWatch&) = delete;
    LayoutWatch& operator=(const LayoutWatch&) = delete;

    void Check(Form& form, const std::string& state = {});
    const std::vector<std::string>& Faults() const { return faults_; }
    // The windows checked, by name.
    const std::set<std::string>& Windows() const { return windows_; }

private:
    struct Filter;
    std::vector<DesignedOverlap> designed_;
    std::string folder_;
    std::vector<std::string> faults_;
    std::set<std::string> seen_;
    std::set<std::string> windows_;
    std::unique_ptr<Filter> filter_;
};

} // namespace ui::testkit
