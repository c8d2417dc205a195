// The desktop suite's main: one QApplication on the real X server that
// KORVA_TEST_DISPLAY names (./run test starts one with a window manager), so
// that activation, modality and minimising are the window system's own.
// Without one the suite runs on the offscreen platform and its tests skip.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const QByteArray display = qgetenv("KORVA_TEST_DISPLAY");
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
