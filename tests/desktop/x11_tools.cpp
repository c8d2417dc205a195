/*
 * Runs X command-line tools on the test display and waits on conditions while Qt keeps serving
 * events; onDisplay is the process runner that windowTitled builds on, and serveUntil polls in 20
 * ms steps.
 */
#include "x11_tools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace korva::test {

QString onDisplay(const QString& program, const QStringList& arguments, int ms) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(ms)) {
        p.kill();
        // Waiting after kill reaps the stopped tool, so the output read below is only what it
        // wrote before it was stopped.
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString windowTitled(const QString& titlePattern, int ms) {
    return onDisplay(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), titlePattern},
                     ms)
        .section(u'\n', 0, 0);
}

bool serveUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is tested before the clock, so one already true returns true even with ms
        // at zero.
        if (clock.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace korva::test
