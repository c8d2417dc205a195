#pragma once

#include <QStringList>

// The sub-commands of r201. Each takes its own arguments (the first is the
// sub-command's name) and returns the process exit status; errors are thrown
// as korva::Exception and reported by main.
namespace korva::cli {

int initDbCommand(const QStringList& arguments);
int demoDbCommand(const QStringList& arguments);
// Runs report R201 (options start with --db); writes CSV, JSON or PDF.
int reportCommand(const QStringList& arguments);

} // namespace korva::cli
