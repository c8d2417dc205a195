#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace korva {

// Starts other programs (the desktop's spreadsheet program, a file viewer)
// detached from the module, always with an argument list and never through a
// shell, so a file name cannot change what is run.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // False when the program cannot be found or started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The launcher in use: QProcess unless a ScopedProgramLauncher is alive.
ProgramLauncher& programLauncher();

class ScopedProgramLauncher {
public:
    explicit ScopedProgramLauncher(ProgramLauncher& launcher);
    ~ScopedProgramLauncher();
    ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
    ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

private:
    ProgramLauncher* saved_;
};

class QtProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

// Test double: records every start and answers from a script; with the
// script used up every start fails, as on a machine without the program.
class RecordingProgramLauncher final : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString& program, const QStringList& arguments) override;

    void scriptResult(bool started) { results_.push_back(started); }
    const std::vector<Start>& starts() const { return starts_; }

private:
    std::vector<Start> starts_;
    std::deque<bool> results_;
};

} // namespace korva
