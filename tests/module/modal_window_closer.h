#pragma once

#include <QStringList>
#include <QTimer>

namespace korva::test {

// While it lives, closes every modal window that opens (a modal call blocks
// in its own loop, which serves this timer), noting each window's object name.
class ModalWindowCloser {
public:
    ModalWindowCloser();
    const QStringList& closed() const { return closed_; }

private:
    QTimer timer_;
    QStringList closed_;
};

} // namespace korva::test
