#include "platform/ui/Toolbar.h"

#include "platform/core/Errors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PlainText.h"

#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace ui {

using detail::Q;

namespace detail {
class ToolbarWidget : public QWidget
{
public:
    explicit ToolbarWidget(ui::Toolbar& owner) : owner_(owner) {}
    std::vector<int> separators;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        for (int x : separators) p.drawLine(x, 3, x, height() - 4);
        p.setPen(Qt::white);
        for (int x : separators) p.drawLine(x + 1, 3, x + 1, height() - 4);
    }

private:
    ui::Toolbar& owner_;
};
} // namespace detail

namespace {
constexpr int separatorPx = 8;
bool IsSeparator(int style) { return style == tbrSeparator || style == tbrPlaceholder; }
} // namespace

// ---- button

void ToolbarButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (owner_) owner_->SyncButton(*this);
}

void ToolbarButton::SetToolTipText(std::string text)
{
    toolTipText_ = std::move(text);
    if (owner_) owner_->SyncButton(*this);
}

void ToolbarButton::SetImage(int image)
{
    image_ = image;
    if (owner_) owner_->SyncButton(*this);
}

void ToolbarButton::SetEnabled(bool value)
{
    enabled_ = value;
    if (owner_) owner_->SyncButton(*this);
}

void ToolbarButton::SetVisible(bool value)
{
    if (visible_ == value) return;
    visible_ = value;
    if (owner_) owner_->Relayout();
}

void ToolbarButton::SetValue(int value)
{
    value_ = value;
    if (owner_) owner_->SyncButton(*this);
}

void ToolbarButton::SetStyle(int style)
{
    style_ = style;
    if (owner_) owner_->Relayout();
}

double ToolbarButton::Left() const { return button_ ? detail::Tw(button_->x()) : 0; }
double ToolbarButton::Top() const { return button_ ? detail::Tw(button_->y()) : 0; }
double ToolbarButton::Width() const { return button_ ? detail::Tw(button_->width()) : 0; }
double ToolbarButton::Height() const { return button_ ? detail::Tw(button_->height()) : 0; }

ButtonMenu& ToolbarButton::AddButtonMenu(int index, const std::string& key, const std::string& text)
{
    if (index != -1 && (index < 1 || index > ButtonMenuCount() + 1)) core::Raise(core::errIndexOutOfBounds);
    if (!key.empty())
        for (auto& m : menus_)
            if (m->key_ == key) core::Raise(core::errListKeyNotUnique);
    auto menu = std::make_unique<ButtonMenu>();
    menu->parent_ = this;
    menu->key_ = key;
    menu->text_ = text;
    ButtonMenu& ref = *menu;
    menus_.insert(index == -1 ? menus_.end() : menus_.begin() + (index - 1), std::move(menu));
    int i = 1;
    for (auto& m : menus_) m->index_ = i++;
    return ref;
}

ButtonMenu& ToolbarButton::ButtonMenus(int index) const
{
    if (index < 1 || index > ButtonMenuCount()) core::Raise(core::errIndexOutOfBounds);
    return *menus_[size_t(index - 1)];
}

ButtonMenu& ToolbarButton::ButtonMenus(const std::string& key) const
{
    for (auto& m : menus_)
        if (m->key_ == key) return *m;
    core::Raise(core::errElementNotFound);
}

// ---- collection

ToolbarButton& ToolbarButtonCollection::Add(int index, const std::string& key, const std::string& caption, int style,
                                            int image)
{
    if (index != -1 && (index < 1 || index > Count() + 1)) core::Raise(core::errIndexOutOfBounds);
    if (!key.empty())
        for (auto& b : buttons_)
            if (b->key_ == key) core::Raise(core::errListKeyNotUnique);
    auto button = std::make_unique<ToolbarButton>();
    ToolbarButton* b = button.get();
    b->owner_ = &owner_;
    b->key_ = key;
    b->caption_ = caption;
    b->style_ = style;
    b->image_ = image;
    b->button_ = new QToolButton(owner_.bar_);
    b->button_->setAutoRaise(owner_.style_ == tbrFlat);
    b->button_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b->button_, &QToolButton::clicked, [this, b] { owner_.PressButton(*b); });
    owner_.Watch(b->button_);
    buttons_.insert(index == -1 ? buttons_.end() : buttons_.begin() + (index - 1), std::move(button));
    Renumber();
    owner_.SyncButton(*b);
    owner_.Relayout();
    return *b;
}

ToolbarButton& ToolbarButtonCollection::operator()(int index) const
{
    if (index < 1 || index > Count()) core::Raise(core::errIndexOutOfBounds);
    return *buttons_[size_t(index - 1)];
}

ToolbarButton& ToolbarButtonCollection::operator()(const std::string& key) const
{
    for (auto& b : buttons_)
        if (b->key_ == key) return *b;
    core::Raise(core::errElementNotFound);
}

void ToolbarButtonCollection::Remove(int index)
{
    ToolbarButton& b = (*this)(index);
    delete b.button_;
    buttons_.erase(buttons_.begin() + (index - 1));
    Renumber();
    owner_.Relayout();
}

void ToolbarButtonCollection::Clear()
{
    for (auto& b : buttons_) delete b->button_;
    buttons_.clear();
    owner_.Relayout();
}

void ToolbarButtonCollection::Renumber()
{
    int i = 1;
    for (auto& b : buttons_) b->index_ = i++;
}

// ---- toolbar

Toolbar::Toolbar(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "Toolbar"), buttons_(*this)
{
    bar_ = new detail::ToolbarWidget(*this);
    Attach(bar_);
}

Toolbar::~Toolbar()
{
    for (auto& b : buttons_.buttons_) b->button_ = nullptr;
}

void Toolbar::SyncButton(ToolbarButton& b)
{
    QToolButton* q = b.button_;
    if (!q) return;
    q->setText(Q(b.caption_));
    q->setToolTip(detail::PlainToolTip(b.toolTipText_));
    q->setEnabled(b.enabled_ && Enabled());
    q->setAutoRaise(style_ == tbrFlat);
    const QIcon icon = images_ ? detail::ToIcon(images_->PictureAt(b.image_)) : QIcon();
    q->setIcon(icon);
    if (images_) q->setIconSize(QSize(images_->ImageWidth(), images_->ImageHeight()));
    const bool hasText = !b.caption_.empty();
    q->setToolButtonStyle(!hasText                              ? Qt::ToolButtonIconOnly
                          : icon.isNull()                       ? Qt::ToolButtonTextOnly
                          : textAlignment_ == tbrTextAlignRight ? Qt::ToolButtonTextBesideIcon
                                                                : Qt::ToolButtonTextUnderIcon);
    q->setCheckable(b.style_ == tbrCheck || b.style_ == tbrButtonGroup);
    q->setChecked(b.value_ == tbrPressed);
    if (b.style_ == tbrDropdown) {
        q->setPopupMode(QToolButton::MenuButtonPopup);
        if (!q->menu()) {
            auto* menu = new QMenu(q);
            ToolbarButton* button = &b;
            QObject::connect(menu, &QMenu::aboutToShow, [this, button, menu] {
                ButtonDropDown(*button);
                menu->clear();
                for (auto& m : button->menus_) {
                    if (!m->Visible()) continue;
                    if (m->Text() == "-") {
                        menu->addSeparator();
                        continue;
                    }
                    QAction* a = menu->addAction(Q(m->Text()));
                    a->setEnabled(m->Enabled());
                    ButtonMenu* item = m.get();
                    QObject::connect(a, &QAction::triggered, [this, item] { ChooseButtonMenu(*item); });
                }
            });
            q->setMenu(menu);
        }
    } else {
        q->setPopupMode(QToolButton::DelayedPopup);
        q->setMenu(nullptr);
    }
}

void Toolbar::Relayout()
{
    if (!bar_) return;
    // Every button has the size of the largest one; separators are narrow gaps.
    int w = 0, h = 0;
    for (auto& b : buttons_.buttons_) {
        if (IsSeparator(b->style_)) continue;
        const QSize hint = b->button_->sizeHint();
        w = std::max(w, hint.width());
        h = std::max(h, hint.height());
    }
    buttonWidthPx_ = w;
    buttonHeightPx_ = h;
    bar_->separators.clear();
    int x = 0;
    for (auto& b : buttons_.buttons_) {
        if (!b->visible_) {
            b->button_->hide();
            continue;
        }
        if (IsSeparator(b->style_)) {
            b->button_->setGeometry(x, 2, separatorPx, h);
            b->button_->hide();
            bar_->separators.push_back(x + separatorPx / 2 - 1);
            x += separatorPx;
            continue;
        }
        b->button_->setGeometry(x, 2, w, h);
        b->button_->show();
        x += w;
    }
    bar_->update();
}

void Toolbar::SetImageList(ImageList* images)
{
    images_ = images;
    for (auto& b : buttons_.buttons_) SyncButton(*b);
    Relayout();
}

void Toolbar::SetStyle(int style)
{
    style_ = style;
    for (auto& b : buttons_.buttons_) SyncButton(*b);
}

void Toolbar::SetTextAlignment(int alignment)
{
    textAlignment_ = alignment;
    for (auto& b : buttons_.buttons_) SyncButton(*b);
    Relayout();
}

double Toolbar::ButtonWidth() const { return detail::Tw(buttonWidthPx_); }
double Toolbar::ButtonHeight() const { return detail::Tw(buttonHeightPx_); }

void Toolbar::PressButton(ToolbarButton& b)
{
    if (!b.visible_ || !b.enabled_ || !Enabled() || IsSeparator(b.style_)) return;
    if (b.style_ == tbrCheck) b.value_ = b.value_ == tbrPressed ? tbrUnpressed : tbrPressed;
    if (b.style_ == tbrButtonGroup) {
        // Buttons of a group next to each other: pressing one releases the others.
        auto& all = buttons_.buttons_;
        auto it = std::find_if(all.begin(), all.end(), [&](auto& p) { return p.get() == &b; });
        for (auto l = it; l != all.end() && (*l)->style_ == tbrButtonGroup; ++l) (*l)->value_ = tbrUnpressed;
        for (auto l = it; (*l)->style_ == tbrButtonGroup; --l) {
            (*l)->value_ = tbrUnpressed;
            if (l == all.begin()) break;
        }
        b.value_ = tbrPressed;
        for (auto& p : all) SyncButton(*p);
    } else {
        SyncButton(b);
    }
    ButtonClick(b);
}

void Toolbar::ChooseButtonMenu(ButtonMenu& item)
{
    if (!item.Visible() || !item.Enabled() || !item.Parent().Enabled()) return;
    ButtonMenuClick(item);
}

} // namespace ui
