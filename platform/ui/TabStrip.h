#pragma once
// The tab strip: tabs by index (from 1) and key; the pages are ordinary frames the window shows
// and hides in its Click handler. Selecting a tab from code raises Click, also from within Click.
#include "platform/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

class QTabBar;

namespace ui {

class ImageList;
class TabStrip;
namespace detail {
class TabStripWidget;
}

class Tab
{
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    int Image() const { return image_; }
    void SetImage(int image);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(std::string text);
    bool Selected() const;
    // Selecting raises the strip's Click.
    void SetSelected(bool selected);

private:
    friend class TabStrip;
    friend class TabCollection;
    TabStrip* owner_ = nullptr;
    int index_ = 0;
    std::string key_;
    std::string caption_;
    int image_ = 0;
    std::string tag_;
    std::string toolTipText_;
};

class TabCollection
{
public:
    // index -1 appends; a key already used raises 35602.
    Tab& Add(int index = -1, const std::string& key = {}, const std::string& caption = {}, int image = 0);
    Tab& operator()(int index) const;
    Tab& operator()(const std::string& key) const;
    int Count() const { return static_cast<int>(tabs_.size()); }
    void Remove(int index);
    void Remove(const std::string& key);
    void Clear();

private:
    friend class TabStrip;
    friend class Tab;
    explicit TabCollection(TabStrip& owner) : owner_(owner) {}
    void Renumber();
    TabStrip& owner_;
    std::vector<std::unique_ptr<Tab>> tabs_;
};

class TabStrip : public Control
{
public:
    TabStrip(Place place, std::string name, const Rect& rect);

    TabCollection& Tabs() { return tabs_; }
    // The selected tab (nullptr while there is none).
    Tab* SelectedItem() const { return selected_; }
    void SetSelectedItem(Tab& tab);
    ImageList* ImageListControl() const { return images_; }
    void SetImageList(ImageList* images);
    // The area below the tabs, in twips relative to the strip's container, where the pages go.
    double ClientLeft() const;
    double ClientTop() const;
    double ClientWidth() const;
    double ClientHeight() const;

    bool Focusable() const override { return true; }

    // Before a user's change of tab: cancel keeps the tab selected.
    Event<void(int& cancel)> BeforeClick;

private:
    friend class Tab;
    friend class TabCollection;
    void SyncTabs();
    void Select(Tab* tab, bool raise);

    detail::TabStripWidget* strip_ = nullptr;
    TabCollection tabs_;
    Tab* selected_ = nullptr;
    ImageList* images_ = nullptr;
};

} // namespace ui
