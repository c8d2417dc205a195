/*
 * Turns korva-host's command line into HostOptions and supplies the help and version texts.
 * parseHostOptions declares the options on a QCommandLineParser, refuses positional arguments and
 * repeated options, then fills the fields. It checks numbers through wholeNumber and falls back to
 * loginName when --user is absent. Rules that span options are checked after the values are read:
 * --db with --choose-db, an empty --db, --describe without --screenshot, and an empty user. Every
 * refusal throws korva::Exception with a message that names the option.
 */
#include "host_options.h"

#include "platform/exception.h"

#include "korva_version.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QSet>

#include <pwd.h>
#include <unistd.h>

namespace korva::host {

namespace {

// The name comes from the effective user's passwd entry. When there is no entry, or it has no
// name, the USER environment variable is used; that may be empty too, and parseHostOptions then
// refuses it.
QString loginName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// A whole number from `low` to `high`, as typed; anything else is refused
// with the text shown, never rounded or cut to fit.
int wholeNumber(const QCommandLineParser& parser, const QString& option, int fallback, qint64 low, qint64 high,
                const QString& meaning) {
    if (!parser.isSet(option)) return fallback;
    const QString text = parser.value(option);
    // Allows at most ten digits, with no sign or spaces. Even 9999999999 fits qint64, so
    // toLongLong cannot overflow. Any other text becomes -1, which is below every low used here
    // (1), so it is refused. Leading zeros pass: '007' gives 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const qint64 value = digits.match(text).hasMatch() ? text.toLongLong() : -1;
    // For example, --company 2147483648 matches the digits but exceeds high, so it is refused
    // rather than wrapped into a negative int.
    if (value < low || value > high)
        throw Exception(QStringLiteral("--%1 takes %2, not '%3'").arg(option, meaning, text));
    return int(value);
}

// Every option at most once: a second value would silently win otherwise.
void refuseRepeatedOptions(const QCommandLineParser& parser) {
    // optionNames lists an option once per occurrence, so a second --user shows up here as a
    // repeated name.
    QSet<QString> seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name)) throw Exception(QStringLiteral("--%1 is given more than once").arg(name));
        seen.insert(name);
    }
}

// Returned by hostUsage. The defaults it states (the login name, language 1, company 1) are the
// ones parseHostOptions applies.
const QString kUsage =
    QStringLiteral("Usage: korva-host [options]\n"
                   "The ERP host stand-in: opens the database, writes the host's session parameters,\n"
                   "loads the report module, hands it the connection and offers R201 from a menu.\n\n"
                   "  --db DIR|CONNINFO    embedded host database directory, or a PostgreSQL connection string;\n"
                   "                       without it, the database chosen at the first start (a dialog asks\n"
                   "                       for it and it is remembered in ~/.config/korva-host/korva-host.conf,\n"
                   "                       a connection string without its password)\n"
                   "  --choose-db          ask for the database again, even when one is remembered\n"
                   "  --user U             database user (default: the login name)\n"
                   "  --language N         1 Portuguese, 2 Spanish, 3 English (default 1, or the remembered one)\n"
                   "  --company N          the session's current company (default 1); one granted to the user\n"
                   "  --module PATH        the module's shared library (default: the one beside this program,\n"
                   "                       else the one in the package's library folder)\n"
                   "  --open MODE          open R201 at once: modal or modeless\n"
                   "  --screenshot FILE    save a PNG of the report window once it opens, then quit;\n"
                   "                       message boxes go to standard error instead of waiting\n"
                   "  --describe           with --screenshot: also print the window's title and, one per\n"
                   "                       line, each visible control's name and text on standard output\n"
                   "  --help               this text\n"
                   "  --version            the version of the package\n\n"
                   "When standard error is not a terminal (a start from the desktop's menu), what stops the\n"
                   "start is also shown in a message box.\n");

} // namespace

QString hostUsage() { return kUsage; }

QString hostVersion() { return QStringLiteral("korva-host " KORVA_VERSION "\n"); }

HostOptions parseHostOptions(const QStringList& arguments, const QString& defaultModulePath) {
    // Only long names are registered, without descriptions, because the help text is kUsage.
    // --help and --version are not declared, so the parser treats them as unknown options.
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("db"), QString(), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("choose-db"), QString()});
    parser.addOption({QStringLiteral("user"), QString(), QStringLiteral("U")});
    parser.addOption({QStringLiteral("language"), QString(), QStringLiteral("N")});
    parser.addOption({QStringLiteral("company"), QString(), QStringLiteral("N")});
    parser.addOption({QStringLiteral("module"), QString(), QStringLiteral("PATH")});
    parser.addOption({QStringLiteral("open"), QString(), QStringLiteral("MODE")});
    parser.addOption({QStringLiteral("screenshot"), QString(), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("describe"), QString()});
    // parse fails on an unknown option or on a valued option given without its value, and the
    // parser's own message is passed on.
    if (!parser.parse(arguments)) throw Exception(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        throw Exception(QStringLiteral("Unexpected argument '%1'").arg(parser.positionalArguments().first()));
    refuseRepeatedOptions(parser);

    HostOptions options;
    // databaseGiven comes from isSet, not from the value, so '--db=' with an empty value still
    // counts as given and is refused further down.
    options.databaseGiven = parser.isSet(QStringLiteral("db"));
    options.databaseDir = parser.value(QStringLiteral("db"));
    options.chooseDatabase = parser.isSet(QStringLiteral("choose-db"));
    if (options.databaseGiven && options.chooseDatabase)
        throw Exception(QStringLiteral("--choose-db asks for the database that --db names; give one of them"));
    options.userGiven = parser.isSet(QStringLiteral("user"));
    options.user = options.userGiven ? parser.value(QStringLiteral("user")) : loginName();
    options.language = wholeNumber(parser, QStringLiteral("language"), 1, 1, 3,
                                   QStringLiteral("1 (Portuguese), 2 (Spanish) or 3 (English)"));
    options.company = wholeNumber(parser, QStringLiteral("company"), 1, 1, 2147483647,
                                  QStringLiteral("a company code, a whole number from 1 to 2147483647"));
    // The Given flags record whether the option was typed, because the defaulted values alone
    // cannot tell '--language 1' from no option.
    options.languageGiven = parser.isSet(QStringLiteral("language"));
    options.companyGiven = parser.isSet(QStringLiteral("company"));
    if (options.databaseGiven && options.databaseDir.isEmpty())
        throw Exception(QStringLiteral("--db needs a database directory or a connection string; it was given empty"));
    options.modulePath =
        parser.isSet(QStringLiteral("module")) ? parser.value(QStringLiteral("module")) : defaultModulePath;
    // An unset --screenshot reads as an empty string, and the rest of the code treats empty as no
    // screenshot.
    options.screenshot = parser.value(QStringLiteral("screenshot"));
    options.describe = parser.isSet(QStringLiteral("describe"));
    if (options.describe && options.screenshot.isEmpty())
        throw Exception(QStringLiteral("--describe goes with --screenshot: it describes the window pictured"));
    if (parser.isSet(QStringLiteral("open"))) {
        const QString mode = parser.value(QStringLiteral("open"));
        if (mode == QStringLiteral("modal"))
            options.open = HostOptions::Open::Modal;
        else if (mode == QStringLiteral("modeless"))
            options.open = HostOptions::Open::Modeless;
        else
            throw Exception(QStringLiteral("--open takes modal or modeless, not '%1'").arg(mode));
    } else if (!options.screenshot.isEmpty()) {
        options.open = HostOptions::Open::Modeless;
    }
    // Checked last, so an empty name returned by loginName is refused just like an empty --user.
    if (options.user.isEmpty()) throw Exception(QStringLiteral("--user must not be empty"));
    return options;
}

} // namespace korva::host
