#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

#include <span>

namespace korva::cli {

// One sub-command of r201: what main dispatches to and what --help says of it.
struct Command {
    const char* name;
    const char* arguments; // what follows the name on the command line, for the usage lines
    const char* summary;   // one sentence for --help
    QList<QCommandLineOption> (*options)();
    int (*run)(const QStringList& arguments);
};

// init-db, demo-db and report, in the order --help lists them.
std::span<const Command> commands();
// The command called `name`, or nullptr.
const Command* findCommand(const QString& name);

} // namespace korva::cli
