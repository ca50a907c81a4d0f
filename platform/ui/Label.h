#pragma once
#include "platform/ui/Control.h"

class QLabel;

namespace ui {

class Label : public Control
{
public:
    bool Windowless() const override { return true; }
    Label(Place place, std::string name, const Rect& rect, std::string caption = {});
    Label(const Label& model, int index);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // One line cut with "…" where the caption does not fit its width; while cut, the whole caption
    // is the label's tooltip.
    bool Ellipsis() const { return ellipsis_; }
    void SetEllipsis(bool value);
    // The text as drawn: the caption without its access-key marks, cut when Ellipsis cuts it.
    std::string ShownText() const;
    // The width in twips that the whole caption takes on one line in the label's font.
    double CaptionWidth() const;
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    Event<void()> Change;

protected:
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;
    void ApplyColors() override;
    void ApplyGeometry() override;
    void ApplyFont() override;

private:
    void Build();
    void ApplyText();

    QLabel* label_ = nullptr;
    std::string caption_;
    int alignment_ = vbLeftJustify;
    bool wordWrap_ = true;
    bool autoSize_ = false;
    bool ellipsis_ = false;
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

} // namespace ui
