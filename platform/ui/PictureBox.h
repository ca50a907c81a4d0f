#pragma once
// A picture box: a container that shows a picture; a surface other layers draw on.
#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace ui {

namespace detail {
class PictureWidget;
}

class PictureBox : public Control
{
public:
    PictureBox(Place place, std::string name, const Rect& rect);

    bool IsContainer() const override { return true; }
    const ui::Picture& Picture() const { return picture_; }
    void SetPicture(const ui::Picture& picture);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // Clears the picture.
    void Cls();
    // Inside size in twips (without the border).
    double ScaleWidth() const;
    double ScaleHeight() const;

    bool Focusable() const override { return true; }

    Event<void()> Paint;
    Event<void()> Resize;

protected:
    void ApplyGeometry() override;
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    friend class detail::PictureWidget;
    detail::PictureWidget* surface_ = nullptr;
    ui::Picture picture_;
    int borderStyle_ = 1;
    bool autoSize_ = false;
};

} // namespace ui
