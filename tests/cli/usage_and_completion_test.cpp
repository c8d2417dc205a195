// What r201 says of itself (--version, --help), its manual page made from
// that, and its bash completion, each checked against the others so none can
// drift from the options the program reads.
#include "r201_program.h"

#include "korva_version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::test;

namespace {

// The options --help lists under "<command> options:", by command.
QHash<QString, QSet<QString>> helpOptions(const QString& help) {
    QHash<QString, QSet<QString>> options;
    QString command;
    // A section starts at a line with just a lowercase command name followed by " options:".
    static const QRegularExpression heading(QStringLiteral("^([a-z][a-z-]*) options:$"));
    static const QRegularExpression entry(QStringLiteral("^  (--[a-z-]+)"));
    for (const QString& line : help.split(u'\n')) {
        if (const auto m = heading.match(line); m.hasMatch()) {
            command = m.captured(1);
        } else if (line.isEmpty() || !line.startsWith(u' ')) {
            command.clear();
        } else if (const auto e = entry.match(line); e.hasMatch() && !command.isEmpty()) {
            options[command].insert(e.captured(1));
        }
    }
    return options;
}

// What bash offers for the command line `line` (the cursor at its end) with
// r201's completion loaded, run in `dir`.
QStringList completions(const QString& line, const QString& dir) {
    QProcess bash;
    bash.setWorkingDirectory(dir);
    // "bash" becomes $0, the completion script $1 and the line $2; `read -ra` splits $2 on
    // whitespace, a trailing space adds an empty word so the cursor sits on a new word, then
    // `_r201` fills COMPREPLY, printed one entry per line. --norc keeps the user's startup file
    // out of it.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("--norc"), QStringLiteral("-c"),
                QStringLiteral("source \"$1\"; read -ra COMP_WORDS <<<\"$2\"; [[ $2 == *' ' ]] && COMP_WORDS+=('');"
                               "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _r201; printf '%s\\n' \"${COMPREPLY[@]}\""),
                QStringLiteral("bash"), QStringLiteral(R201_COMPLETION), line});
    EXPECT_TRUE(bash.waitForFinished(30000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted, so cases can list the expected offers in any fixed order regardless of what the
    // script produces.
    offered.sort();
    return offered;
}

TEST(Usage, VersionIsThePackagesAndHelpNamesEveryCommand) {
    const ProgramRun version = runR201({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // Must equal the package's version string exactly, with one trailing newline and nothing else.
    EXPECT_EQ(version.out, QByteArray("r201 " KORVA_VERSION "\n"));

    const ProgramRun help = runR201({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const QHash<QString, QSet<QString>> options = helpOptions(QString::fromUtf8(help.out));
    // Exactly these three commands have option sections, with none extra and none left out.
    EXPECT_EQ(QSet<QString>(options.keyBegin(), options.keyEnd()),
              (QSet<QString>{QStringLiteral("report"), QStringLiteral("init-db"), QStringLiteral("demo-db")}));
    EXPECT_TRUE(options.value(QStringLiteral("report")).contains(QStringLiteral("--quiet")));
    // Measured in bytes, so a line with non-ASCII UTF-8 text counts wider than it shows.
    for (const QByteArray& line : help.out.split('\n'))
        EXPECT_LE(line.size(), 80) << "wider than a terminal: " << line.toStdString();
}

TEST(Usage, ManualPageListsEveryOptionOfHelp) {
    const ProgramRun help = runR201({QStringLiteral("--help")});
    const ProgramRun page =
        runProgram(QStringLiteral("man"), {QStringLiteral("-l"), QStringLiteral(R201_MANPAGE)}, [](QProcess& p) {
            QProcessEnvironment env = p.processEnvironment();
            // A fixed width, so the rendered manual page does not depend on the terminal the tests
            // run in.
            env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
            p.setProcessEnvironment(env);
        });
    ASSERT_EQ(page.status, 0) << page.err.toStdString();
    const QString text = QString::fromUtf8(page.out);
    EXPECT_TRUE(text.contains(QStringLiteral("r201 " KORVA_VERSION)));
    // Each option only has to appear somewhere in the page's text, not in a particular section.
    for (const QSet<QString>& options : helpOptions(QString::fromUtf8(help.out)))
        for (const QString& option : options) EXPECT_TRUE(text.contains(option)) << option.toStdString();
}

TEST(Completion, OffersWhatEachPlaceTakes) {
    const QTemporaryDir dir;
    // A folder sharing a command's name checks that directory offers are not mixed up with
    // commands.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("demo-db")));
    // The space in the file name checks that it is offered as one entry.
    QFile file(dir.filePath(QStringLiteral("old report.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        const char* line;
        QStringList offered;
    };
    // After --output, folders are offered beside files; after --db, directories only; --company
    // offers nothing; after a command, its own options are completed.
    const Case cases[] = {
        {"r201 ", {"demo-db", "init-db", "report"}},
        {"r201 --format ", {"csv", "json", "pdf", "xlsx"}},
        {"r201 --format p", {"pdf"}},
        {"r201 --doc-type ", {"CSN", "DCPOA", "GT", "NF"}},
        {"r201 --output ", {"demo-db", "old report.pdf"}}, // files, and folders to reach them
        {"r201 --output old", {"old report.pdf"}},
        {"r201 --db ", {"demo-db"}}, // directories only
        {"r201 demo-db ", {"demo-db"}},
        {"r201 --company ", {}},
        {"r201 --sub", {"--subtotals"}},
        {"r201 --ver", {"--verbose", "--version"}},
        {"r201 demo-db x --b", {"--boxes"}},
    };
    // Each case runs in the prepared directory, so file and folder offers come from its two
    // entries.
    for (const Case& c : cases) EXPECT_EQ(completions(QString::fromLatin1(c.line), dir.path()), c.offered) << c.line;
}

TEST(Completion, OffersExactlyTheOptionsHelpLists) {
    const QTemporaryDir dir;
    const ProgramRun help = runR201({QStringLiteral("--help")});
    const QHash<QString, QSet<QString>> options = helpOptions(QString::fromUtf8(help.out));
    ASSERT_FALSE(options.isEmpty());
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        // "--" after a command must offer that command's options exactly, so completion and --help
        // cannot drift apart.
        const QStringList offered = completions(QStringLiteral("r201 %1 --").arg(it.key()), dir.path());
        EXPECT_EQ(QSet<QString>(offered.cbegin(), offered.cend()), it.value()) << it.key().toStdString();
    }
}

} // namespace
