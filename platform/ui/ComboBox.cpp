#include "platform/ui/ComboBox.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QStyle>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

using detail::Q;
using detail::S;

namespace detail {
class ComboWidget : public QComboBox
{
public:
    explicit ComboWidget(ui::ComboBox& owner) : owner_(owner) {}
    void showPopup() override
    {
        if (owner_.Locked()) return;
        owner_.DropDown();
        // The list drops down at least as wide as its widest entry, so a narrow box cuts none.
        QAbstractItemView* list = view();
        const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        const int entries = list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar + 4;
        const int chosen = owner_.DropDownWidth() > 0 ? detail::Px(owner_.DropDownWidth()) : 0;
        list->setMinimumWidth(std::max(chosen, entries));
        QComboBox::showPopup();
    }

private:
    ui::ComboBox& owner_;
};
} // namespace detail

namespace {
int CompareText(const std::string& a, const std::string& b)
{
    return Q(a).compare(Q(b), Qt::CaseInsensitive);
}
} // namespace

ComboBox::ComboBox(Place place, std::string name, const Rect& rect, int style)
    : Control(place, std::move(name), rect, "ComboBox"), style_(style)
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    Build();
}

void ComboBox::Build()
{
    combo_ = new detail::ComboWidget(*this);
    combo_->setEditable(style_ != vbComboDropdownList);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(visibleRows_);
    if (QLineEdit* edit = combo_->lineEdit()) {
        edit->setCompleter(nullptr);
        QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) { OnUserEdited(); });
    }
    QObject::connect(combo_, qOverload<int>(&QComboBox::activated), [this](int index) { OnUserActivated(index); });
    Attach(combo_);
    if (QLineEdit* edit = combo_->lineEdit()) Watch(edit);
    Watch(combo_->view()->viewport());
    ShowSelection();
}

void ComboBox::OnUserActivated(int index)
{
    listIndex_ = index;
    Click();
}

void ComboBox::OnUserEdited()
{
    listIndex_ = -1;
    Change();
}

void ComboBox::ShowSelection()
{
    ProgrammaticScope scope(*this);
    QSignalBlocker block(combo_);
    combo_->setCurrentIndex(listIndex_);
    if (combo_->isEditable()) combo_->setEditText(listIndex_ >= 0 ? Q(items_[size_t(listIndex_)].text) : QString());
}

std::string ComboBox::Text() const
{
    if (style_ == vbComboDropdownList) return listIndex_ >= 0 ? items_[size_t(listIndex_)].text : std::string();
    return S(combo_->currentText());
}

void ComboBox::SetText(const std::string& text)
{
    if (style_ == vbComboDropdownList) {
        const int found = FindStringExact(text);
        if (found < 0) core::Raise(383, "'Text' property is read-only");
        SetListIndex(found);
        return;
    }
    if (text == Text()) return;
    {
        ProgrammaticScope scope(*this);
        QSignalBlocker block(combo_);
        combo_->setEditText(Q(text));
    }
    Change();
}

long ComboBox::SelStart() const
{
    QLineEdit* e = combo_->lineEdit();
    if (!e) return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void ComboBox::SetSelStart(long start)
{
    if (QLineEdit* e = combo_->lineEdit()) {
        e->deselect();
        e->setCursorPosition(static_cast<int>(std::clamp<long>(start, 0, e->text().size())));
    }
}

long ComboBox::SelLength() const
{
    QLineEdit* e = combo_->lineEdit();
    return e ? e->selectedText().size() : 0;
}

void ComboBox::SetSelLength(long length)
{
    if (QLineEdit* e = combo_->lineEdit()) {
        const long start = SelStart();
        e->setSelection(static_cast<int>(start), static_cast<int>(std::clamp<long>(length, 0, e->text().size() - start)));
    }
}

void ComboBox::CheckIndex(int index) const
{
    if (index < 0 || index >= ListCount()) core::Raise(381, "Invalid property array index");
}

std::string ComboBox::List(int index) const
{
    if (index < 0 || index >= ListCount()) return {};
    return items_[size_t(index)].text;
}

void ComboBox::SetList(int index, const std::string& text)
{
    CheckIndex(index);
    items_[size_t(index)].text = text;
    ProgrammaticScope scope(*this);
    QSignalBlocker block(combo_);
    combo_->setItemText(index, Q(text));
}

long ComboBox::ItemData(int index) const
{
    CheckIndex(index);
    return items_[size_t(index)].data;
}

void ComboBox::SetItemData(int index, long data)
{
    CheckIndex(index);
    items_[size_t(index)].data = data;
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= ListCount()) core::Raise(core::errInvalidPropertyValue);
    listIndex_ = index;
    ShowSelection();
    // Selecting from code runs the same handler as the user's choice.
    Click();
}

void ComboBox::AddItem(const std::string& text, int index)
{
    if (index < -1 || index > ListCount()) core::Raise(5, "Invalid procedure call or argument");
    if (index == -1) {
        index = ListCount();
        if (sorted_) {
            index = 0;
            while (index < ListCount() && CompareText(items_[size_t(index)].text, text) <= 0) ++index;
        }
    }
    items_.insert(items_.begin() + index, Item{text, 0});
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
    ProgrammaticScope scope(*this);
    QSignalBlocker block(combo_);
    const QString shown = combo_->isEditable() ? combo_->currentText() : QString();
    combo_->insertItem(index, Q(text));
    combo_->setCurrentIndex(listIndex_);
    if (combo_->isEditable()) combo_->setEditText(shown);
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= ListCount()) core::Raise(5, "Invalid procedure call or argument");
    items_.erase(items_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    ProgrammaticScope scope(*this);
    QSignalBlocker block(combo_);
    const QString shown = combo_->isEditable() ? combo_->currentText() : QString();
    combo_->removeItem(index);
    combo_->setCurrentIndex(listIndex_);
    if (combo_->isEditable()) combo_->setEditText(shown);
}

void ComboBox::Clear()
{
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    ProgrammaticScope scope(*this);
    QSignalBlocker block(combo_);
    combo_->clear();
    if (combo_->isEditable()) combo_->setEditText(QString());
}

int ComboBox::FindString(const std::string& prefix, int startAfter) const
{
    const int n = ListCount();
    const QString p = Q(prefix);
    for (int k = 1; k <= n; ++k) {
        const int i = (startAfter + k) % n;
        if (i < 0) continue;
        if (Q(items_[size_t(i)].text).startsWith(p, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

int ComboBox::FindStringExact(const std::string& text, int startAfter) const
{
    const int n = ListCount();
    for (int k = 1; k <= n; ++k) {
        const int i = (startAfter + k) % n;
        if (i < 0) continue;
        if (CompareText(items_[size_t(i)].text, text) == 0) return i;
    }
    return -1;
}

void ComboBox::SetLocked(bool locked)
{
    locked_ = locked;
    if (QLineEdit* e = combo_->lineEdit()) e->setReadOnly(locked);
}

void ComboBox::SetDropDownWidth(double twips)
{
    dropDownWidth_ = twips;
    combo_->view()->setMinimumWidth(twips > 0 ? detail::Px(twips) : 0);
}

void ComboBox::ShowDropDown(bool show)
{
    if (!show) {
        combo_->hidePopup();
        return;
    }
    if (combo_->isVisible()) combo_->showPopup();
}

bool ComboBox::DroppedDown() const { return combo_->view()->isVisible(); }

void ComboBox::SetVisibleRows(int rows)
{
    visibleRows_ = rows;
    combo_->setMaxVisibleItems(rows > 0 ? rows : 1);
}

int ComboBox::ItemHeight() const
{
    const int row = combo_->view()->sizeHintForRow(0);
    return row > 0 ? row : combo_->fontMetrics().height() + 2;
}

int ComboBox::SelectionFieldHeight() const { return combo_->sizeHint().height(); }

bool ComboBox::OnWidgetEvent(QObject* watched, QEvent* event)
{
    if (locked_) {
        // A locked box keeps its value: no typing, no choosing.
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                Control::OnWidgetEvent(watched, event);
                return true;
            }
            break;
        }
        case QEvent::Wheel: return true;
        default: break;
        }
    }
    return Control::OnWidgetEvent(watched, event);
}

} // namespace ui
