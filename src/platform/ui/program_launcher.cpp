#include "program_launcher.h"

#include <QProcess>

namespace korva {

namespace {
QtProgramLauncher gQtLauncher;
ProgramLauncher* gLauncher = &gQtLauncher;
} // namespace

ProgramLauncher& programLauncher() { return *gLauncher; }

ScopedProgramLauncher::ScopedProgramLauncher(ProgramLauncher& launcher) : saved_(gLauncher) { gLauncher = &launcher; }
ScopedProgramLauncher::~ScopedProgramLauncher() { gLauncher = saved_; }

bool QtProgramLauncher::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool RecordingProgramLauncher::startDetached(const QString& program, const QStringList& arguments) {
    starts_.push_back({program, arguments});
    if (results_.empty()) return false;
    const bool started = results_.front();
    results_.pop_front();
    return started;
}

} // namespace korva
