#pragma once
// An image control: shows a picture, scaled to its size when Stretch is set.
#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

class QLabel;

namespace ui {

class Image : public Control
{
public:
    bool Windowless() const override { return true; }
    Image(Place place, std::string name, const Rect& rect);
    Image(const Image& model, int index);

    const ui::Picture& Picture() const { return picture_; }
    void SetPicture(const ui::Picture& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

protected:
    void ApplyGeometry() override;
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowPicture();
    QLabel* label_ = nullptr;
    ui::Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

} // namespace ui
