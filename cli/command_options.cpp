/*
 * Helpers the database sub-commands share: parsing the single DIR argument, refusing repeated
 * options, and reading and reporting the role password.
 */
#include "command_options.h"
#include "usage_error.h"

#include "platform/exception.h"

#include <QSet>

#include <cstdio>

namespace korva::cli {

QString parseDirectoryArguments(QCommandLineParser& parser, const QStringList& arguments) {
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("database directory to create"));
    // parse() rather than process(), so a bad argument becomes a UsageError instead of the parser
    // ending the process itself.
    if (!parser.parse(arguments)) throw UsageError(parser.errorText());
    if (parser.positionalArguments().size() != 1)
        throw UsageError(QStringLiteral("expected exactly one database directory"));
    // Runs after parse(), because optionNames() lists each occurrence: `--boxes 1 --boxes 2`
    // yields "boxes" twice.
    refuseRepeatedOptions(parser);
    return parser.positionalArguments().constFirst();
}

void refuseRepeatedOptions(const QCommandLineParser& parser) {
    QSet<QString> seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name)) throw UsageError(QStringLiteral("--%1 is given more than once").arg(name));
        seen.insert(name);
    }
}

QString rolePassword(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("role-password"))) return parser.value(QStringLiteral("role-password"));
    // An explicitly given empty --role-password still wins over the environment variable, since
    // isSet is tested, not the value.
    return qEnvironmentVariable("KORVA_ROLE_PASSWORD");
}

void printRolePasswordState(const QString& password) {
    if (password.isEmpty())
        std::printf("Role KORVA_USER: no password set (give --role-password or KORVA_ROLE_PASSWORD to set one).\n");
    else
        std::printf("Role KORVA_USER: password set (stored as a salted digest).\n");
}

} // namespace korva::cli
