#pragma once

#include "platform/scoped_override.h"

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
    // Whether `program` can be found on the search path.
    virtual bool available(const QString& program) = 0;
    // Runs a short query program to its end and gives what it wrote on
    // standard output, trimmed; empty when it cannot run, fails or takes
    // longer than a few seconds.
    virtual QString query(const QString& program, const QStringList& arguments) = 0;
};

// The launcher in use: QProcess unless a ScopedProgramLauncher is alive.
ProgramLauncher& programLauncher();

using ScopedProgramLauncher = ScopedService<ProgramLauncher>;
template <> ProgramLauncher*& ScopedService<ProgramLauncher>::slot();

class QtProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool available(const QString& program) override;
    QString query(const QString& program, const QStringList& arguments) override;
};

// Test double: records every start and answers from a script; with the
// script used up every start fails, as on a machine without the program.
// Every program is available and every query answers `queryAnswer` unless
// the test says otherwise.
class RecordingProgramLauncher final : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool available(const QString& program) override { return !missing_.contains(program); }
    QString query(const QString& program, const QStringList& arguments) override;

    void scriptResult(bool started) { results_.push_back(started); }
    void setMissing(const QStringList& programs) { missing_ = programs; }
    void setQueryAnswer(const QString& answer) { queryAnswer_ = answer; }
    const std::vector<Start>& starts() const { return starts_; }
    const std::vector<Start>& queries() const { return queries_; }

private:
    std::vector<Start> starts_;
    std::vector<Start> queries_;
    std::deque<bool> results_;
    QStringList missing_;
    QString queryAnswer_ = QStringLiteral("libreoffice-calc.desktop");
};

} // namespace korva
