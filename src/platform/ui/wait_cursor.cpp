/*
 * Pushes an override cursor in each constructor and pops it in the destructor. Qt stacks override
 * cursors, so nested guards restore one another in reverse order.
 */
#include "wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace korva {

WaitCursor::WaitCursor() {
    // The cast fails for a plain QCoreApplication, which has no cursor.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

WaitCursor::~WaitCursor() {
    if (active_) QApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor() {
    // Only an override cursor already in force is covered, so with no hourglass nothing is pushed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        active_ = true;
    }
}

NormalCursor::~NormalCursor() {
    if (active_) QApplication::restoreOverrideCursor();
}

} // namespace korva
