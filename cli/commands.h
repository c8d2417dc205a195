#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

// The sub-commands of r201. Each takes its own arguments (the first is the
// sub-command's name) and returns the process exit status; errors are thrown
// as korva::Exception and reported by main.
namespace korva::cli {

int initDbCommand(const QStringList& arguments);
int demoDbCommand(const QStringList& arguments);
// Runs report R201 (options start with --db); writes CSV, JSON, PDF or XLSX.
int reportCommand(const QStringList& arguments);

// Each command's options: its parser reads them and --help lists them, so
// the two cannot disagree.
QList<QCommandLineOption> initDbOptions();
QList<QCommandLineOption> demoDbOptions();
QList<QCommandLineOption> reportOptions();

} // namespace korva::cli
