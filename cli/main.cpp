// r201: batch tool of report R201. main only picks the sub-command from the
// table below and reports what it throws.
#include "commands.h"
#include "inherited_descriptors.h"
#include "standard_streams.h"
#include "termination_cleanup.h"
#include "usage_error.h"

#include "platform/db/postgres/connection_string.h"
#include "platform/exception.h"
#include "schema/host_profile.h"
#include "platform/program_main.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

const Command kCommands[] = {
    {"init-db", "DIR [--role-password P]  create an empty embedded host database", korva::cli::initDbCommand},
    {"demo-db", "DIR [--boxes N] [--seed S] [--user U] [--role-password P]  create one with demo data",
     korva::cli::demoDbCommand},
    {"report",
     "--db DIR --company N --from YYYY-MM-DD --to YYYY-MM-DD --base-date YYYY-MM-DD\n"
     "         [--products 10,20] [--sif 1234,567] [--doc-type NF|CSN|GT|DCPOA] [--doc-number N]\n"
     "         [--receiving-order N] [--subtotals] [--user U] [--lock-timeout SECONDS]\n"
     "         [--statement-timeout SECONDS]\n"
     "         --format csv|json|pdf --output FILE|-\n"
     "         run report R201 (the word 'report' may be left out)",
     korva::cli::reportCommand},
};

int usage(FILE* out) {
    std::fprintf(out, "Usage: r201 COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %s %s\n", c.name, c.summary);
    std::fprintf(out, "\nThe role password may also come from the environment variable KORVA_ROLE_PASSWORD,\n"
                      "which other local users cannot read from the process list as they can an argument.\n"
                      "\nExit status: 0 done; 1 error; 2 usage error (the command line cannot be understood);\n"
                      "3 the report ended with a message (no rows, invalid period).\n");
    return out == stdout ? 0 : 2;
}

} // namespace

namespace {

// Hides the passwords of the arguments' connection strings from every
// message, whatever the message echoes (a database named, a stray argument,
// a value libpq refused).
std::function<QString(const QString&)> withoutArgumentPasswords(int argc, char** argv) {
    QStringList passwords;
    for (int i = 1; i < argc; ++i) passwords << korva::db::passwordsIn(QString::fromLocal8Bit(argv[i]));
    return [passwords](const QString& message) { return korva::db::withoutPasswords(message, passwords); };
}

int run(int argc, char** argv, const std::function<QString(const QString&)>& shown) {
    korva::cli::recordInheritedDescriptors(); // before anything opens a file
    korva::cli::reserveStandardStreams();
    korva::cli::removeTemporaryOnTermination();
    // A reader that goes away makes the write fail with "Broken pipe", which is
    // reported, instead of ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // The report's pages are laid out with fonts, which needs a GUI application;
    // no display is needed unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime directory; give it the one it would pick, quietly.
        const QByteArray dir = "/tmp/runtime-" + QByteArray::number(geteuid());
        mkdir(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QGuiApplication app(argc, argv);
    korva::schema::useHostProfiles();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return usage(stderr);
    QString name = arguments.at(1);
    QStringList commandArguments = arguments.mid(1);
    // "r201 --db DIR ..." runs the report.
    if (name.startsWith(QLatin1String("--")) && name != QLatin1String("--help")) {
        name = QStringLiteral("report");
        commandArguments.prepend(name);
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return usage(stdout);
    for (const Command& c : kCommands) {
        if (name != QLatin1String(c.name)) continue;
        try {
            return c.run(commandArguments);
        } catch (const korva::cli::UsageError& e) {
            std::fprintf(stderr, "r201 %s: %s\nTry 'r201 --help'.\n", c.name,
                         shown(QString::fromUtf8(e.what())).toLocal8Bit().constData());
            return 2;
        } catch (...) {
            // Every other failure is reported with the command's name.
            const QByteArray program = QByteArrayLiteral("r201 ") + c.name;
            return korva::runProgram(
                program.constData(), []() -> int { throw; }, stderr, shown);
        }
    }
    std::fprintf(stderr, "r201: unknown command '%s'\n\n", shown(name).toLocal8Bit().constData());
    return usage(stderr);
}

} // namespace

int main(int argc, char** argv) {
    const auto shown = withoutArgumentPasswords(argc, argv);
    return korva::runProgram(
        "r201", [&] { return run(argc, argv, shown); }, stderr, shown);
}
