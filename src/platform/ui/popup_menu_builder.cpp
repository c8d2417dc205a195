/*
 * Creates a popup menu as a child of a window and adds named actions with their shortcut keys.
 * When the builder's keys are InWindow, each action is also added to the window itself.
 * popUpOnContextMenu connects a widget's context-menu request to popping such a menu up at the
 * pointer.
 */
#include "popup_menu_builder.h"

#include <QAbstractScrollArea>
#include <QMenu>

namespace korva {

PopupMenuBuilder::PopupMenuBuilder(QWidget* window, const QString& name, Keys keys)
    : window_(window), menu_(new QMenu(window)), keys_(keys) {
    menu_->setObjectName(name);
}

QAction* PopupMenuBuilder::item(const QString& name, const QString& caption, const QKeySequence& key) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(key);
    // Adding the action to the window as well makes its shortcut fire while the menu is closed;
    // the menu still shows the same action.
    if (keys_ == Keys::InWindow) window_->addAction(action);
    return action;
}

QAction* PopupMenuBuilder::separator(const QString& name) {
    QAction* line = menu_->addSeparator();
    if (!name.isEmpty()) line->setObjectName(name);
    return line;
}

// The connection's context is the menu, so deleting the menu also drops this connection.
void popUpOnContextMenu(QMenu* menu, QWidget* area) {
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(area);
    // A scroll area reports the request's position in its viewport's coordinates, so mapping from
    // the area itself would shift the menu by its frame or headers.
    QWidget* origin = scrollArea ? scrollArea->viewport() : area;
    QObject::connect(area, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint& at) { menu->popup(origin->mapToGlobal(at)); });
}

} // namespace korva
