/*
 * Turns the report command's arguments into ReportArguments. They are parsed with reportOptions(),
 * and every value is checked and converted before anything runs. A problem with the command line's
 * shape throws UsageError, which main reports with status 2; this covers an unknown option, a
 * stray argument and a missing required option. A bad value throws Exception naming its option.
 * The filter ends up in FiltroSaldoProduzir as dates, newline-joined lists, an upper-cased
 * document type and the receiving order as text.
 */
#include "report_arguments.h"

#include "command_options.h"
#include "commands.h"
#include "usage_error.h"

#include "platform/exception.h"
#include "platform/format_settings.h"

#include <QCommandLineParser>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace korva::cli {

namespace {

// The input is upper-cased before it is looked up here, so "nf" matches NF.
const QStringList kTiposDocumento = {QStringLiteral("NF"), QStringLiteral("CSN"), QStringLiteral("GT"),
                                     QStringLiteral("DCPOA")};

// Gives the effective user's name from the password database, or $USER when there is no entry.
// This is the database user when --user is left out.
QString loginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// "csv (comma-separated rows ...), json (...) or xlsx (...)": the formats and what each writes.
QString formatDescriptions() {
    // With the format table's four rows this reads "a (...), b (...), c (...) or d (...)".
    // takeLast needs the table to hold at least one format.
    QStringList described;
    for (const OutputFormat& format : outputFormats())
        described << QStringLiteral("%1 (%2)").arg(QLatin1String(format.name), QLatin1String(format.description));
    const QString last = described.takeLast();
    return described.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

// These option names are the keys the parse functions below read.
QList<QCommandLineOption> reportOptions() {
    return {
        {QStringLiteral("db"), QStringLiteral("Embedded host database directory, or a PostgreSQL connection string."),
         QStringLiteral("DIR")},
        {QStringLiteral("user"), QStringLiteral("Database user (default: the login name)."), QStringLiteral("U")},
        {QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N")},
        {QStringLiteral("from"), QStringLiteral("First receiving date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("to"), QStringLiteral("Last receiving date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("base-date"), QStringLiteral("Base date."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("products"), QStringLiteral("Product codes, comma-separated."), QStringLiteral("LIST")},
        {QStringLiteral("sif"), QStringLiteral("SIF numbers, comma-separated."), QStringLiteral("LIST")},
        {QStringLiteral("doc-type"), QStringLiteral("Document type: NF, CSN, GT or DCPOA."), QStringLiteral("T")},
        {QStringLiteral("doc-number"), QStringLiteral("Document number."), QStringLiteral("N")},
        {QStringLiteral("receiving-order"),
         QStringLiteral("Receiving order: report its rows only (0, the default, for every order)."),
         QStringLiteral("N")},
        {QStringLiteral("subtotals"), QStringLiteral("Print per-product subtotals.")},
        {QStringLiteral("lock-timeout"),
         QStringLiteral("Seconds to wait for a lock another session holds, from 0 to 3600 (to the millisecond); "
                        "0 = do not wait (default 5)."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("statement-timeout"),
         QStringLiteral("Seconds one database statement may run before it is cancelled, from 0 to 3600 (to the "
                        "millisecond); 0 = no limit, the default."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("format"), QStringLiteral("Output format: %1.").arg(formatDescriptions()), QStringLiteral("F")},
        {QStringLiteral("output"),
         QStringLiteral("Output file, - for standard output. A regular file is written whole or not at all; a "
                        "device or a FIFO is written straight into."),
         QStringLiteral("FILE")},
        {QStringLiteral("quiet"),
         QStringLiteral("No progress line and no closing summary; warnings and errors are still written. Without "
                        "it, a run that takes longer than a second shows on standard error, when that is a "
                        "terminal, what it is doing (the query, then the rows or pages written) on one line that "
                        "it clears at the end.")},
        {QStringLiteral("verbose"),
         QStringLiteral("Also write on standard error what the database engine notes about the connection, once "
                        "each: for one, that the report's statement runs as written, not in its faster equivalent, "
                        "because the database does not declare a key the equivalent rests on.")},
    };
}

namespace {

// Throws UsageError rather than Exception, because a missing option is a problem with the command
// line's shape and main adds the usage hint.
QString requiredValue(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) throw UsageError(QStringLiteral("--%1 is required").arg(option));
    return parser.value(option);
}

DateTime parseDate(const QCommandLineParser& parser, const QString& option) {
    const QString text = requiredValue(parser, option);
    // The exact shape is required, so a one-digit month is refused before QDate sees the text.
    // QDate then refuses text of that shape that is no day, such as month 13 or a 30 February.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        throw Exception(QStringLiteral("--%1: '%2' is not a date of the form YYYY-MM-DD").arg(option, text));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) throw Exception(QStringLiteral("--%1: '%2' is not a calendar date").arg(option, text));
    return DateTime::fromIso(text);
}

// The report counts its days from 1899-12-30 and takes a base date on that
// day or before it for one not given ("Data Base não Informada!"); such a
// date is refused here with the range that works. The period's dates have no
// such limit: any calendar date selects receiving orders as written.
DateTime parseBaseDate(const QCommandLineParser& parser) {
    const DateTime date = parseDate(parser, QStringLiteral("base-date"));
    // The text has already passed parseDate, so a real calendar date at or before the report's
    // epoch is refused here.
    if (date.days() <= 0)
        throw Exception(QStringLiteral("--base-date: '%1' is out of range (a base date runs from 1899-12-31 to "
                                       "9999-12-31)")
                            .arg(parser.value(QStringLiteral("base-date"))));
    return date;
}

// The receiving order travels as text to be compared with the database's
// 64-bit order numbers; the embedded engine converts whatever looks numeric
// ("8.0", "1e3") and a server only a whole number, so only a whole number in
// range gives the same answer on both. Written back without leading zeros;
// "0", the default, is every order.
QString receivingOrder(const QCommandLineParser& parser) {
    const QString option = QStringLiteral("receiving-order");
    if (!parser.isSet(option)) return QStringLiteral("0");
    const QString text = parser.value(option);
    // The trimmed text must be one to nineteen digits. Nineteen digits always fit toULongLong but
    // may pass qint64's maximum, which the next check refuses. "8.0", "-1" and "1e3" fail the
    // pattern, so ok stays false.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    bool ok = false;
    const qulonglong order = digits.match(text.trimmed()).hasMatch() ? text.trimmed().toULongLong(&ok) : 0;
    if (!ok || order > qulonglong(std::numeric_limits<qint64>::max()))
        throw Exception(QStringLiteral("--receiving-order: '%1' is not a receiving order (a whole number from 1 to "
                                       "%2, or 0 for every order)")
                            .arg(text)
                            .arg(std::numeric_limits<qint64>::max()));
    // QString::number drops leading zeros, so " 007 " becomes "7" and "000" becomes "0", every
    // order.
    return QString::number(order);
}

// "10,20" -> "10\n20", the lines the filter window's list would hold, after
// checking every entry as the window does; the window warns and goes on, a
// batch run stops before it reports anything.
QString checkedList(const QCommandLineParser& parser, const QString& option, const QString& entryKind) {
    const QString text = parser.value(option);
    // A value that is empty or only spaces gives an empty filter, the same as leaving the option
    // out.
    if (text.trimmed().isEmpty()) return {};
    // split keeps empty parts, so "10,,20" fails at entry 2 and a trailing comma fails at the last
    // entry.
    const QStringList entries = text.split(u',');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        if (entry.trimmed().isEmpty())
            throw Exception(QStringLiteral("--%1: entry %2 of '%3' is empty").arg(option).arg(i + 1).arg(text));
        try {
            // Each entry must convert as a number under the module's format settings. The result
            // is dropped and the entry is kept as typed, so "10, 20" becomes "10\n 20".
            strToFloat(entry, moduleFormatSettings());
        } catch (const EConvertError&) {
            throw Exception(QStringLiteral("--%1: '%2' is not a %3").arg(option, entry, entryKind));
        }
    }
    return entries.join(u'\n');
}

// A number of seconds from 0 to 3600 (milliseconds at most), as milliseconds.
int timeoutMs(const QCommandLineParser& parser, const QString& option, int fallback) {
    if (!parser.isSet(option)) return fallback;
    const QString text = parser.value(option);
    // The value allows up to five digits and three decimals. It is read with the C locale, so the
    // point is always the separator. Text outside the pattern becomes -1 and is refused. The 3600
    // limit catches five-digit values such as 99999. lround absorbs binary error: "2.5" gives 2500
    // and "0.007" gives 7. "0.0005" fails the pattern.
    static const QRegularExpression form(QStringLiteral("^\\d{1,5}(\\.\\d{1,3})?$"));
    const double seconds = form.match(text).hasMatch() ? QLocale::c().toDouble(text) : -1;
    if (seconds < 0 || seconds > 3600)
        throw Exception(QStringLiteral("--%1: '%2' is not a number of seconds from 0 to 3600").arg(option, text));
    return int(std::lround(seconds * 1000));
}

// Tells an option given with an empty value from one left out. Presence was already checked for
// the required options.
QString nonEmpty(const QCommandLineParser& parser, const QString& option, const QString& what) {
    QString value = parser.value(option);
    if (value.isEmpty()) throw Exception(QStringLiteral("--%1 needs %2; it was given empty").arg(option, what));
    return value;
}

} // namespace

// Only one to ten ASCII digits pass, so a sign, spaces and longer numbers are refused before
// toLongLong. Ten digits always fit in qint64. "0" is then refused by the range, and "007" gives
// 7.
std::optional<qint64> companyCode(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const qint64 code = text.toLongLong();
    if (code < 1 || code > kMaxCompanyCode) return std::nullopt;
    return code;
}

ReportArguments parseReportArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // With this mode "-db" is read as "--db" rather than as the options d and b.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(reportOptions());
    if (!parser.parse(arguments)) throw UsageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("Unexpected argument '%1'").arg(parser.positionalArguments().first()));
    refuseRepeatedOptions(parser);
    // Every required option is checked for presence before any value is converted. So a missing
    // option is reported as a usage error even when an earlier value is also bad.
    for (const char* required : {"db", "company", "from", "to", "base-date", "format", "output"})
        requiredValue(parser, QString::fromLatin1(required));

    ReportArguments args;
    args.database = nonEmpty(parser, QStringLiteral("db"), QStringLiteral("a database directory"));
    // userGiven keeps whether a user was named, since args.user is filled either way.
    args.userGiven = parser.isSet(QStringLiteral("user"));
    args.user = parser.isSet(QStringLiteral("user"))
                    ? nonEmpty(parser, QStringLiteral("user"),
                               QStringLiteral("a database user name (leave it out to use the login name)"))
                    : loginName();
    // When the options are left out, the lock wait is 5000 ms and the statement limit is 0,
    // meaning none.
    args.lockTimeoutMs = timeoutMs(parser, QStringLiteral("lock-timeout"), 5000);
    args.statementTimeoutMs = timeoutMs(parser, QStringLiteral("statement-timeout"), 0);
    args.quiet = parser.isSet(QStringLiteral("quiet"));
    args.verbose = parser.isSet(QStringLiteral("verbose"));

    const QString formatName = parser.value(QStringLiteral("format"));
    // The lookup ignores case, so "PDF" selects pdf.
    args.format = findOutputFormat(formatName);
    if (!args.format)
        throw Exception(QStringLiteral("--format: '%1' is not one of %2").arg(formatName, outputFormatNames()));
    args.output = nonEmpty(parser, QStringLiteral("output"), QStringLiteral("a file name, or - for standard output"));
    // A workbook is a file for a spreadsheet program, never text for a terminal.
    if (args.output == QLatin1String("-") && QLatin1String(args.format->name) == QLatin1String("xlsx"))
        throw Exception(QStringLiteral("A workbook needs a file name for --output"));

    const QString companyText = parser.value(QStringLiteral("company"));
    const std::optional<qint64> company = companyCode(companyText);
    if (!company)
        throw Exception(QStringLiteral("--company: '%1' is not a company code (a whole number from 1 to %2)")
                            .arg(companyText)
                            .arg(kMaxCompanyCode));

    FiltroSaldoProduzir& filtro = args.filtro;
    // Any ten-digit code is held exactly in a double.
    filtro.codigoEmpresa = double(*company);
    filtro.dataInicial = parseDate(parser, QStringLiteral("from"));
    filtro.dataFinal = parseDate(parser, QStringLiteral("to"));
    filtro.dataBase = parseBaseDate(parser);
    filtro.produtos = checkedList(parser, QStringLiteral("products"), QStringLiteral("product code"));
    filtro.sifs = checkedList(parser, QStringLiteral("sif"), QStringLiteral("SIF number"));
    // The value is upper-cased first, so the check and the stored value agree. An empty type
    // passes as no filter, and the message echoes the value as typed.
    filtro.tipoDocumento = parser.value(QStringLiteral("doc-type")).toUpper();
    if (!filtro.tipoDocumento.isEmpty() && !kTiposDocumento.contains(filtro.tipoDocumento))
        throw Exception(QStringLiteral("--doc-type: '%1' is not one of %2")
                            .arg(parser.value(QStringLiteral("doc-type")), kTiposDocumento.join(QStringLiteral(", "))));
    // The document number is taken as typed and is empty when the option is left out.
    filtro.numeroDocumento = parser.value(QStringLiteral("doc-number"));
    filtro.ordemRecebimento = receivingOrder(parser);
    filtro.subtotais = parser.isSet(QStringLiteral("subtotals"));
    return args;
}

} // namespace korva::cli
