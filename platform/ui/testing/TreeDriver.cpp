#include "platform/ui/testing/TreeDriver.h"

#include "platform/ui/TreeView.h"
#include "platform/ui/detail/Bridge.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <stdexcept>

namespace ui::testkit {

namespace {

// The item whose texts from the top down are the node's full path.
QTreeWidgetItem* ItemOf(QTreeWidget& view, const Node& node)
{
    const QString path = QString::fromStdString(node.FullPath());
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        QString own;
        for (QTreeWidgetItem* p = *it; p; p = p->parent())
            own = own.isEmpty() ? p->text(0) : p->text(0) + "\\" + own;
        if (own == path) return *it;
    }
    return nullptr;
}

// The node's item in the tree's view, its window active and the item scrolled into view.
QTreeWidgetItem* Reveal(TreeView& tree, Node& node, QTreeWidget*& view)
{
    view = qobject_cast<QTreeWidget*>(detail::Bridge::WidgetOf(tree));
    if (!view) throw std::logic_error("tree " + tree.Name() + " has no window");
    QTreeWidgetItem* item = ItemOf(*view, node);
    if (!item) throw std::logic_error("node " + node.Key() + " is not in the tree");
    if (QApplication::activeWindow() != view->window() && view->window()->isVisible()) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(view->window());
        QT_WARNING_POP
    }
    view->scrollToItem(item);
    return item;
}

} // namespace

void ClickNode(TreeView& tree, Node& node, int button, bool onCheckBox, bool withCtrl)
{
    QTreeWidget* view = nullptr;
    QTreeWidgetItem* item = Reveal(tree, node, view);
    const QRect row = view->visualItemRect(item);
    QPoint at(row.left() + 40, row.center().y());
    if (onCheckBox) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = row;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        if (!item->icon(0).isNull()) {
            option.features |= QStyleOptionViewItem::HasDecoration;
            option.icon = item->icon(0);
            option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
        }
        option.text = item->text(0);
        at = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
    }
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : button == 4 ? Qt::MiddleButton : Qt::LeftButton;
    QTest::mouseClick(view->viewport(), b, withCtrl ? Qt::ControlModifier : Qt::NoModifier, at);
}

void DoubleClickNode(TreeView& tree, Node& node)
{
    QTreeWidget* view = nullptr;
    QTreeWidgetItem* item = Reveal(tree, node, view);
    const QPoint at(view->visualItemRect(item).left() + 40, view->visualItemRect(item).center().y());
    // A click, then the second press as a double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void SlideNode(TreeView& tree, Node& from, Node& to, int button)
{
    QTreeWidget* view = nullptr;
    QTreeWidgetItem* first = Reveal(tree, from, view);
    QTreeWidgetItem* last = Reveal(tree, to, view);
    const auto at = [&](QTreeWidgetItem* item) {
        const QRect row = view->visualItemRect(item);
        return QPoint(row.left() + 40, row.center().y());
    };
    const QPoint start = at(first), end = at(last);
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : button == 4 ? Qt::MiddleButton : Qt::LeftButton;
    QTest::mousePress(view->viewport(), b, Qt::NoModifier, start);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(view->viewport(), start + (end - start) * i / steps);
    QTest::mouseRelease(view->viewport(), b, Qt::NoModifier, end);
}

} // namespace ui::testkit
