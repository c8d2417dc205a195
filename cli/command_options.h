#pragma once

#include <QCommandLineParser>
#include <QString>

// Argument handling shared by the database sub-commands.
namespace korva::cli {

// Parses `arguments` (the first is the sub-command's name) and demands exactly
// one positional DIR and every option at most once. Throws UsageError with
// the parser's message.
QString parseDirectoryArguments(QCommandLineParser& parser, const QStringList& arguments);

// Throws UsageError when an option was given more than once: the last value
// would otherwise win without a word.
void refuseRepeatedOptions(const QCommandLineParser& parser);

// The role password from --role-password, else from KORVA_ROLE_PASSWORD; empty
// when neither is given. The parser must know the option "role-password".
QString rolePassword(const QCommandLineParser& parser);

// Says whether the role got a password, never what it is.
void printRolePasswordState(const QString& password);

} // namespace korva::cli
