/*
 * Holds the sub-command table and looks names up in it; commands() exposes the array in its
 * written order (report, init-db, demo-db).
 */
#include "command_table.h"

#include "commands.h"

namespace korva::cli {

namespace {

const Command kCommands[] = {
    {"report", "OPTION...",
     "Run report R201 and write it to a file or to standard output; --db, --company, --from, --to, --base-date, "
     "--format and --output are required (the word 'report' may be left out).",
     reportOptions, reportCommand},
    {"init-db", "DIR [OPTION]...",
     "Create an empty embedded host database in the directory DIR, or the host's schemas on the server a "
     "connection string names.",
     initDbOptions, initDbCommand},
    {"demo-db", "DIR [OPTION]...", "Create a host database with demo data, embedded or on a server, as init-db does.",
     demoDbOptions, demoDbCommand},
};

} // namespace

std::span<const Command> commands() { return kCommands; }

const Command* findCommand(const QString& name) {
    // A linear scan with an exact, case-sensitive comparison; a name no entry has, such as an
    // abbreviation, gives nullptr.
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

} // namespace korva::cli
