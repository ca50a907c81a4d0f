#pragma once
#include "platform/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace ui {

class StatusBar;

class Panel
{
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The text as drawn: a text longer than its panel ends in "…", whole in the panel's tip.
    std::string ShownText() const;
    // Twips.
    double Width() const { return width_; }
    void SetWidth(double twips);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // sbrNoAutoSize, sbrSpring (shares the room left), sbrContents.
    int AutoSize() const { return autoSize_; }
    void SetAutoSize(int value);
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(std::string text);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);

private:
    friend class StatusBar;
    StatusBar* owner_ = nullptr;
    QLabel* label_ = nullptr;
    int index_ = 0;
    std::string key_;
    std::string text_;
    double width_ = 1440;
    int alignment_ = vbLeftJustify;
    int autoSize_ = sbrNoAutoSize;
    std::string toolTipText_;
    bool visible_ = true;
};

class StatusBar : public Control
{
public:
    StatusBar(Place place, std::string name, const Rect& rect);
    ~StatusBar() override;

    Panel& AddPanel(int index = -1, const std::string& key = {}, const std::string& text = {});
    Panel& Panels(int index) const;
    Panel& Panels(const std::string& key) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    void RemovePanel(int index);
    // sbrNormal shows the panels, sbrSimple one line of SimpleText.
    int Style() const { return style_; }
    void SetStyle(int style);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string text);

    Event<void(Panel& panel)> PanelClick;

protected:
    void ApplyGeometry() override;

private:
    friend class Panel;
    void Relayout();
    QWidget* bar_ = nullptr;
    QLabel* simple_ = nullptr;
    std::vector<std::unique_ptr<Panel>> panels_;
    int style_ = sbrNormal;
    std::string simpleText_;
};

} // namespace ui
