/*
 * A 10 ms timer finds the active modal widget, records its object name and closes it.
 */
#include "modal_window_closer.h"

#include <QApplication>
#include <QWidget>

namespace korva::test {

ModalWindowCloser::ModalWindowCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* window = QApplication::activeModalWidget();
        // A closed window is hidden, so it is never recorded twice.
        if (window == nullptr || !window->isVisible()) return;
        closed_ << window->objectName();
        window->close();
    });
    timer_.start();
}

} // namespace korva::test
