/*
 * Process services are reached through a global pointer that starts at the QProcess
 * implementation. The ScopedService specialisation returns that pointer by reference, so a scoped
 * override can swap it and later put it back. The recording double runs nothing and answers from
 * lists held in memory.
 */
#include "program_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace korva {

namespace {
QtProgramLauncher gQtLauncher;
ProgramLauncher* gLauncher = &gQtLauncher;
} // namespace

ProgramLauncher& programLauncher() { return *gLauncher; }

template <> ProgramLauncher*& ScopedService<ProgramLauncher>::slot() { return gLauncher; }

bool QtProgramLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool QtProgramLauncher::available(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QString QtProgramLauncher::query(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    // The query gets five seconds; on a timeout it is killed, given at most one more second to
    // end, and yields empty text.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    // A crash or a non-zero exit code counts as failure even when the program wrote output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString RecordingProgramLauncher::query(const QString& program, const QStringList& arguments) {
    queries_.push_back({program, arguments});
    // Each query is recorded, even one for a program marked missing.
    return missing_.contains(program) ? QString() : queryAnswer_;
}

bool RecordingProgramLauncher::startDetached(const QString& program, const QStringList& arguments) {
    starts_.push_back({program, arguments});
    // Each scripted result is used once, oldest first; with none left the start fails.
    if (results_.empty()) return false;
    const bool started = results_.front();
    results_.pop_front();
    return started;
}

} // namespace korva
