// r201: batch tool of report R201. main only answers --help and --version,
// picks the sub-command from the table of command_table.cpp and reports what
// it throws.
#include "command_table.h"
#include "inherited_descriptors.h"
#include "output_formats.h"
#include "standard_streams.h"
#include "usage_error.h"
#include "usage_text.h"

#include "platform/db/argument_passwords.h"
#include "platform/db/postgres/connection_string.h"
#include "platform/exception.h"
#include "platform/output/termination_cleanup.h"
#include "schema/host_profile.h"
#include "platform/program_main.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The usage text, on standard output when asked for (status 0), else on
// standard error after a command line that cannot be understood (status 2).
int usage(FILE* out) {
    std::fputs(korva::cli::usageText().toLocal8Bit().constData(), out);
    return out == stdout ? 0 : 2;
}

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
    korva::output::removeTemporaryOnTermination();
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
    // Only laying out pages needs a GUI application (fonts); a report written
    // as rows starts without one, sparing the platform plugin and font setup.
    const bool report = argc >= 2 && (std::strcmp(argv[1], "report") == 0 || std::strncmp(argv[1], "--", 2) == 0);
    const std::unique_ptr<QCoreApplication> app = report && !korva::cli::mayLayOutPages(argc, argv)
                                                      ? std::make_unique<QCoreApplication>(argc, argv)
                                                      : std::make_unique<QGuiApplication>(argc, argv);
    korva::schema::useHostProfiles();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return usage(stderr);
    QString name = arguments.at(1);
    QStringList commandArguments = arguments.mid(1);
    // "r201 --db DIR ..." runs the report.
    if (name.startsWith(QLatin1String("--"))) {
        name = QStringLiteral("report");
        commandArguments.prepend(name);
    }
    const korva::cli::Command* c = korva::cli::findCommand(name);
    if (!c) {
        std::fprintf(stderr, "r201: unknown command '%s'\n\n", shown(name).toLocal8Bit().constData());
        return usage(stderr);
    }
    try {
        return c->run(commandArguments);
    } catch (const korva::cli::UsageError& e) {
        std::fprintf(stderr, "r201 %s: %s\nTry 'r201 --help'.\n", c->name,
                     shown(QString::fromUtf8(e.what())).toLocal8Bit().constData());
        return 2;
    } catch (...) {
        // Every other failure is reported with the command's name.
        const QByteArray program = QByteArrayLiteral("r201 ") + c->name;
        return korva::runProgram(
            program.constData(), []() -> int { throw; }, stderr, shown);
    }
}

} // namespace

int main(int originalCount, char** originalValues) {
    // From here on `ps` shows the arguments without their passwords; the
    // program reads its copy, which keeps them.
    korva::db::ProgramArguments arguments(originalCount, originalValues);
    const int argc = arguments.count();
    char** const argv = arguments.values();
    // Help and version need neither a display nor a database, so they are
    // answered before anything else starts.
    if (argc >= 2) {
        const char* first = argv[1];
        if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0 || std::strcmp(first, "help") == 0)
            return usage(stdout);
        if (std::strcmp(first, "--version") == 0) {
            std::fputs(korva::cli::versionText().toLocal8Bit().constData(), stdout);
            return 0;
        }
    }
    const auto shown = withoutArgumentPasswords(argc, argv);
    return korva::runProgram(
        "r201", [&] { return run(argc, argv, shown); }, stderr, shown);
}
