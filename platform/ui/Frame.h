#pragma once
// A frame: a container with a caption; the pages of tab strips are frames.
#include "platform/ui/Control.h"

class QGroupBox;

namespace ui {

class Frame : public Control
{
public:
    Frame(Place place, std::string name, const Rect& rect, std::string caption = {});

    bool IsContainer() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // 0 none (no line, no caption), 1 single line.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

protected:
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    QGroupBox* box_ = nullptr;
    std::string caption_;
    int borderStyle_ = 1;
};

} // namespace ui
