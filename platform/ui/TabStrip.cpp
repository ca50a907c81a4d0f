#include "platform/ui/TabStrip.h"

#include "platform/core/Errors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PlainText.h"

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>

namespace ui {

using detail::Q;

namespace detail {
class TabStripWidget : public QWidget
{
public:
    TabStripWidget()
    {
        bar = new QTabBar(this);
        bar->setDrawBase(false);
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
        panel = new QFrame(this);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        panel->lower();
    }
    int BarHeight() const { return bar->sizeHint().height(); }
    QTabBar* bar;
    QFrame* panel;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int h = BarHeight();
        bar->setGeometry(0, 0, event->size().width(), h);
        panel->setGeometry(0, h - 1, event->size().width(), std::max(0, event->size().height() - h + 1));
    }
};
} // namespace detail

// ---- tab

void Tab::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (owner_) owner_->SyncTabs();
}

void Tab::SetImage(int image)
{
    image_ = image;
    if (owner_) owner_->SyncTabs();
}

void Tab::SetToolTipText(std::string text)
{
    toolTipText_ = std::move(text);
    if (owner_) owner_->SyncTabs();
}

bool Tab::Selected() const { return owner_ && owner_->selected_ == this; }

void Tab::SetSelected(bool selected)
{
    if (selected && owner_) owner_->Select(this, true);
}

// ---- collection

Tab& TabCollection::Add(int index, const std::string& key, const std::string& caption, int image)
{
    if (index != -1 && (index < 1 || index > Count() + 1)) core::Raise(core::errIndexOutOfBounds);
    if (!key.empty())
        for (auto& t : tabs_)
            if (t->key_ == key) core::Raise(core::errListKeyNotUnique);
    auto tab = std::make_unique<Tab>();
    tab->owner_ = &owner_;
    tab->key_ = key;
    tab->caption_ = caption;
    tab->image_ = image;
    Tab& ref = *tab;
    tabs_.insert(index == -1 ? tabs_.end() : tabs_.begin() + (index - 1), std::move(tab));
    Renumber();
    owner_.SyncTabs();
    // The first tab of a strip is selected as it appears (no Click: the window is being built).
    if (!owner_.selected_) owner_.Select(&ref, false);
    return ref;
}

Tab& TabCollection::operator()(int index) const
{
    if (index < 1 || index > Count()) core::Raise(core::errIndexOutOfBounds);
    return *tabs_[size_t(index - 1)];
}

Tab& TabCollection::operator()(const std::string& key) const
{
    for (auto& t : tabs_)
        if (t->key_ == key) return *t;
    core::Raise(core::errElementNotFound);
}

void TabCollection::Remove(int index)
{
    Tab* tab = &(*this)(index);
    const bool wasSelected = owner_.selected_ == tab;
    tabs_.erase(tabs_.begin() + (index - 1));
    Renumber();
    if (wasSelected) owner_.selected_ = tabs_.empty() ? nullptr : tabs_[size_t(std::min(index, Count()) - 1)].get();
    owner_.SyncTabs();
}

void TabCollection::Remove(const std::string& key) { Remove((*this)(key).Index()); }

void TabCollection::Clear()
{
    tabs_.clear();
    owner_.selected_ = nullptr;
    owner_.SyncTabs();
}

void TabCollection::Renumber()
{
    int i = 1;
    for (auto& t : tabs_) t->index_ = i++;
}

// ---- strip

TabStrip::TabStrip(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "TabStrip"), tabs_(*this)
{
    strip_ = new detail::TabStripWidget;
    QObject::connect(strip_->bar, &QTabBar::currentChanged, [this](int i) {
        if (Programmatic() || i < 0 || i >= tabs_.Count()) return;
        int cancel = 0;
        BeforeClick(cancel);
        if (cancel) {
            SyncTabs();
            return;
        }
        Select(&tabs_(i + 1), true);
    });
    Attach(strip_);
    Watch(strip_->bar);
}

void TabStrip::SyncTabs()
{
    ProgrammaticScope scope(*this);
    QTabBar* bar = strip_->bar;
    while (bar->count() > tabs_.Count()) bar->removeTab(bar->count() - 1);
    while (bar->count() < tabs_.Count()) bar->addTab(QString());
    for (int i = 0; i < tabs_.Count(); ++i) {
        const Tab& t = tabs_(i + 1);
        bar->setTabText(i, Q(t.caption_));
        bar->setTabToolTip(i, detail::PlainToolTip(t.toolTipText_));
        bar->setTabIcon(i, images_ ? detail::ToIcon(images_->PictureAt(t.image_)) : QIcon());
    }
    bar->setCurrentIndex(selected_ ? selected_->index_ - 1 : -1);
}

void TabStrip::Select(Tab* tab, bool raise)
{
    selected_ = tab;
    SyncTabs();
    if (raise) Click();
}

void TabStrip::SetSelectedItem(Tab& tab) { Select(&tab, true); }

void TabStrip::SetImageList(ImageList* images)
{
    images_ = images;
    SyncTabs();
}

double TabStrip::ClientLeft() const { return Left() + detail::Tw(2); }
double TabStrip::ClientTop() const { return Top() + detail::Tw(strip_->BarHeight() + 2); }
double TabStrip::ClientWidth() const { return std::max(0.0, Width() - detail::Tw(4)); }
double TabStrip::ClientHeight() const { return std::max(0.0, Height() - detail::Tw(strip_->BarHeight() + 4)); }

} // namespace ui
