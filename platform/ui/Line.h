#pragma once
// A line control: a straight line from (X1, Y1) to (X2, Y2) in twips of its container. It has no
// left or top of its own; moving it means moving its end points. It takes no mouse events.
#include "platform/ui/Control.h"

namespace ui {

class Line : public Control
{
public:
    Line(ui::Place place, std::string name, double x1, double y1, double x2, double y2);
    bool Windowless() const override { return true; }

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void SetX1(double twips);
    void SetY1(double twips);
    void SetX2(double twips);
    void SetY2(double twips);
    Color BorderColor() const { return borderColor_; }
    void SetBorderColor(Color color);
    // Thickness in pixels.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int pixels);

private:
    void Reposition();

    double x1_, y1_, x2_, y2_;
    Color borderColor_ = vbWindowText;
    int borderWidth_ = 1;
};

} // namespace ui
