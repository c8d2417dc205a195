#pragma once

#include "program_run.h"
#include "unprivileged_run.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The batch tool run as a separate program, as a script or a scheduler runs it.
namespace korva::test {

ProgramRun runR201(const QStringList& arguments, const std::function<void(QProcess&)>& setUp = {});
// The batch tool as a user who is refused what root is not (see runWithoutPrivileges).
ProgramRun runR201WithoutPrivileges(const QStringList& arguments, const QString& home);

// A copy of the demo database made once at build time (granted to the user
// "planta"), in `dir`/demo. Returns the copy's directory.
QString copyDemoDatabase(const QString& dir);

// The report's arguments on the demo database for the first quarter of the demo.
QStringList reportArguments(const QString& database, const QString& format, const QString& output);

// A digest of every file under `dir`: names, types and contents. Two equal
// digests mean nothing was changed, replaced or left behind.
QByteArray treeDigest(const QString& dir);

} // namespace korva::test
