/*
 * Builds the --help and --version texts. The usage lines, command summaries and option lists come
 * from the command table, in its order; fixed sections for the other options, the environment and
 * the exit status follow. wrapped() lays out every entry so its descriptions start at kTextColumn
 * and no line passes kWidth.
 */
#include "usage_text.h"

#include "command_table.h"

#include "korva_version.h"

#include <QStringList>

namespace korva::cli {

namespace {

constexpr int kWidth = 79;      // the text fits an 80-column terminal
constexpr int kTextColumn = 24; // where the descriptions of options start

// `text` broken into lines of at most kWidth columns that start at column
// `indent`; the first goes after `head` (an option's name) when there is
// room, else on a line of its own below it.
QString wrapped(const QString& head, const QString& text, int indent) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // Breaks before a word that would pass kWidth: with indent 24, a 50-column line and a
        // 5-letter word, 24+50+1+5 = 80 > 79. A single word longer than the room is never split
        // and stands alone on a line.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > kWidth) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    QString out = head;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A head shorter than the indent is padded: "  --db DIR" (10 columns) gets 14 spaces so
        // its text starts at column 24. A head of 24 columns or more puts the text on the next
        // line. Empty text leaves the head and a newline.
        if (i == 0 && out.size() < indent)
            out += QString(indent - out.size(), u' ');
        else
            out += u'\n' + QString(indent, u' ');
        out += lines[i];
    }
    return out + u'\n';
}

QString optionEntry(const QCommandLineOption& option) {
    // Only the option's first name is shown.
    QString head = QStringLiteral("  --") + option.names().constFirst();
    if (!option.valueName().isEmpty()) head += u' ' + option.valueName();
    return wrapped(head, option.description(), kTextColumn);
}

QString section(const QString& title, const QList<std::pair<QString, QString>>& entries) {
    QString out = u'\n' + title + QStringLiteral(":\n");
    for (const auto& [name, text] : entries) out += wrapped(QStringLiteral("  ") + name, text, kTextColumn);
    return out;
}

} // namespace

QString usageText() {
    QString out;
    const auto usage = commands();
    for (std::size_t i = 0; i < usage.size(); ++i) {
        const Command& command = usage[i];
        // The report command is shown as "[report]" because its name may be left out of the
        // command line.
        const bool report = QLatin1String(command.name) == QLatin1String("report");
        out += (i == 0 ? QStringLiteral("Usage: r201 ") : QStringLiteral("  or:  r201 ")) +
               (report ? QStringLiteral("[report] ") : QLatin1String(command.name) + u' ') +
               QLatin1String(command.arguments) + u'\n';
    }
    out += QStringLiteral("  or:  r201 --help | --version\n");
    // With an empty head and indent 0, the size test fails, so the paragraph starts with a newline
    // and stands apart from the usage lines.
    out += wrapped({},
                   QStringLiteral("Runs report R201, \"Relatório de Saldo a Produzir\", of the ERP's host database "
                                  "without a window and writes it as CSV, JSON, PDF or XLSX, and makes empty or "
                                  "demo host databases. Wherever a database directory is asked for, a PostgreSQL "
                                  "connection string may be given instead (key=value words, or a URI starting "
                                  "with postgresql:// or postgres://)."),
                   0);

    QList<std::pair<QString, QString>> summaries;
    for (const Command& command : usage)
        summaries.append({QLatin1String(command.name), QLatin1String(command.summary)});
    out += section(QStringLiteral("Commands"), summaries);
    for (const Command& command : usage) {
        // Each command gets its own heading, even one whose option list is empty.
        out += u'\n' + QLatin1String(command.name) + QStringLiteral(" options:\n");
        for (const QCommandLineOption& option : command.options()) out += optionEntry(option);
    }
    out += section(QStringLiteral("Other options"),
                   {{QStringLiteral("--help"), QStringLiteral("Show this text.")},
                    {QStringLiteral("--version"), QStringLiteral("Show the version of the package.")}});
    out += section(
        QStringLiteral("Environment"),
        {{QStringLiteral("KORVA_ROLE_PASSWORD"),
          QStringLiteral("The password of the role KORVA_USER of a new database, which other local users cannot read "
                         "from the process list as they can an argument (--role-password wins).")},
         {QStringLiteral("PGPASSWORD, PGPASSFILE"),
          QStringLiteral("The server password, or the file that holds it (default ~/.pgpass, mode 0600); never put "
                         "a password into the connection string.")},
         {QStringLiteral("PGOPTIONS"),
          QStringLiteral("Server options when the connection string has no options=; the lock and statement "
                         "timeouts are added after them.")}});
    // Status 3 matches reportCommand's return when the report aborts with its own message.
    out +=
        section(QStringLiteral("Exit status"),
                {{QStringLiteral("0"), QStringLiteral("The report or the database was written.")},
                 {QStringLiteral("1"), QStringLiteral("An error: a refused value, a database that cannot be read, an "
                                                      "output that cannot be written.")},
                 {QStringLiteral("2"), QStringLiteral("A usage error: the command line cannot be understood.")},
                 {QStringLiteral("3"), QStringLiteral("The report ended with its own message (no rows, invalid "
                                                      "period).")}});
    return out;
}

// KORVA_VERSION is a string literal macro, joined with the text at compile time.
QString versionText() { return QStringLiteral("r201 " KORVA_VERSION "\n"); }

} // namespace korva::cli
