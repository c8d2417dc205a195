#pragma once

#include "guarded.h"

#include <QAction>
#include <QKeySequence>
#include <QString>

#include <utility>

class QMenu;
class QWidget;

namespace korva {

// Builds a window's popup menu in the order its design lists the items:
// each item named, captioned and given its shortcut key, and, when a handler
// is given, connected to it through the guard.
class PopupMenuBuilder {
public:
    // Where the items' shortcut keys work.
    enum class Keys {
        InMenu,   // only while the menu is open (the window handles the keys itself)
        InWindow, // anywhere in the window, the menu open or not
    };

    // Creates the menu, named `name`, as a child of `window`.
    PopupMenuBuilder(QWidget* window, const QString& name, Keys keys = Keys::InMenu);

    QMenu* menu() const { return menu_; }

    // An item the window connects itself (a checkable one, say).
    QAction* item(const QString& name, const QString& caption, const QKeySequence& key);
    // An item whose choice runs `handler`; the window ends the connection.
    template <typename Handler>
    QAction* item(const QString& name, const QString& caption, const QKeySequence& key, Handler handler) {
        QAction* action = item(name, caption, key);
        connectGuarded(action, &QAction::triggered, window_, std::move(handler));
        return action;
    }
    // A separator; named only where the design names it.
    QAction* separator(const QString& name = QString());

private:
    QWidget* window_;
    QMenu* menu_;
    Keys keys_;
};

// Pops `menu` up where a context menu is asked for on `area` (for a scroll
// area such as a grid, the position Qt reports is its viewport's).
void popUpOnContextMenu(QMenu* menu, QWidget* area);

} // namespace korva
