#pragma once
// The toolbar: buttons by index (from 1) and key, images from an image list, separators, check
// buttons and drop-down buttons with their menus.
#include "platform/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

class QToolButton;

namespace ui {

class ImageList;
class Toolbar;
class ToolbarButton;
namespace detail {
class ToolbarWidget;
}

class ButtonMenu
{
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    ToolbarButton& Parent() const { return *parent_; }

private:
    friend class ToolbarButton;
    ToolbarButton* parent_ = nullptr;
    int index_ = 0;
    std::string key_;
    std::string text_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string tag_;
};

class ToolbarButton
{
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(std::string text);
    int Image() const { return image_; }
    void SetImage(int image);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // tbrUnpressed or tbrPressed (check and group buttons).
    int Value() const { return value_; }
    void SetValue(int value);
    int Style() const { return style_; }
    void SetStyle(int style);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Placement in twips, relative to the toolbar.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    // The drop-down items (index from 1); a key already used raises 35602.
    ButtonMenu& AddButtonMenu(int index, const std::string& key, const std::string& text);
    ButtonMenu& ButtonMenus(int index) const;
    ButtonMenu& ButtonMenus(const std::string& key) const;
    int ButtonMenuCount() const { return static_cast<int>(menus_.size()); }

private:
    friend class Toolbar;
    friend class ToolbarButtonCollection;
    Toolbar* owner_ = nullptr;
    QToolButton* button_ = nullptr;
    int index_ = 0;
    std::string key_;
    std::string caption_;
    std::string toolTipText_;
    int image_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int value_ = tbrUnpressed;
    int style_ = tbrDefault;
    std::string tag_;
    std::vector<std::unique_ptr<ButtonMenu>> menus_;
};

class ToolbarButtonCollection
{
public:
    ToolbarButton& Add(int index = -1, const std::string& key = {}, const std::string& caption = {},
                       int style = tbrDefault, int image = 0);
    ToolbarButton& operator()(int index) const;
    ToolbarButton& operator()(const std::string& key) const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    void Remove(int index);
    void Clear();

private:
    friend class Toolbar;
    explicit ToolbarButtonCollection(Toolbar& owner) : owner_(owner) {}
    void Renumber();
    Toolbar& owner_;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

class Toolbar : public Control
{
public:
    Toolbar(Place place, std::string name, const Rect& rect);
    ~Toolbar() override;

    ToolbarButtonCollection& Buttons() { return buttons_; }
    ImageList* ImageListControl() const { return images_; }
    void SetImageList(ImageList* images);
    int Style() const { return style_; }
    void SetStyle(int style);
    // tbrTextAlignBottom or tbrTextAlignRight.
    int TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(int alignment);
    // Size of every button in twips (they share one size, as the platform draws them).
    double ButtonWidth() const;
    double ButtonHeight() const;

    // A button was pressed (separators raise nothing).
    Event<void(ToolbarButton& button)> ButtonClick;
    // An item of a drop-down button was chosen.
    Event<void(ButtonMenu& item)> ButtonMenuClick;
    // A drop-down button's arrow was pressed, before its items show.
    Event<void(ToolbarButton& button)> ButtonDropDown;

    // Runs a button's click as the user's (tests and keyboard access); nothing for a hidden,
    // disabled or separator button.
    void PressButton(ToolbarButton& button);
    void ChooseButtonMenu(ButtonMenu& item);

private:
    friend class ToolbarButton;
    friend class ToolbarButtonCollection;
    friend class detail::ToolbarWidget;
    void SyncButton(ToolbarButton& button);
    void Relayout();

    detail::ToolbarWidget* bar_ = nullptr;
    ToolbarButtonCollection buttons_;
    ImageList* images_ = nullptr;
    int style_ = tbrFlat;
    int textAlignment_ = tbrTextAlignBottom;
    int buttonWidthPx_ = 0;
    int buttonHeightPx_ = 0;
};

} // namespace ui
