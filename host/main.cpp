// korva-host: the ERP host stand-in. It plays the host's part of the calling
// order: open the database, write the session-parameter rows, load the module,
// DBSync, report calls from a menu, LibExit, unload.
#include "database_start.h"
#include "host_connection.h"
#include "host_options.h"
#include "host_window.h"
#include "module_library.h"
#include "session_parameters.h"
#include "start_errors.h"
#include "stderr_message_box_service.h"

#include "platform/db/argument_passwords.h"
#include "platform/db/postgres/connection_string.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/exception.h"
#include "schema/host_profile.h"
#include "platform/program_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace korva;
using namespace korva::host;

namespace {

// Hides the passwords of the arguments' connection strings from every
// message, whatever the message echoes.
std::function<QString(const QString&)> withoutArgumentPasswords(int argc, char** argv) {
    QStringList passwords;
    for (int i = 1; i < argc; ++i) passwords << db::passwordsIn(QString::fromLocal8Bit(argv[i]));
    return [passwords](const QString& message) { return db::withoutPasswords(message, passwords); };
}

// The module beside the program, where the build puts both; else in the
// package's private library folder, where an installed program finds it.
QString defaultModulePath() {
    const QString dir = QCoreApplication::applicationDirPath();
    QString beside = dir + QStringLiteral("/" KORVA_HOST_MODULE_FILE);
    if (QFile::exists(beside)) return beside;
    return QDir::cleanPath(dir + QStringLiteral("/" KORVA_HOST_INSTALLED_MODULE_DIR "/" KORVA_HOST_MODULE_FILE));
}

// An unattended run (--screenshot) never waits for a person, also when its
// arguments are wrong: no dialog, no message box.
bool unattended(const QStringList& arguments) {
    return std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& a) {
        return a == QLatin1String("--screenshot") || a.startsWith(QLatin1String("--screenshot="));
    });
}

// Only a directory that is truly absent gets the hint; the driver says what
// else is wrong (permission denied, not a directory). A name with a URI's
// "://" is a mistyped connection string: no command is suggested for it.
void refuseAbsentDatabase(const QString& database, bool named) {
    struct stat st {};
    if (db::isServerConnectionString(database) || ::stat(QFile::encodeName(database).constData(), &st) == 0 ||
        errno != ENOENT)
        return;
    if (database.contains(QLatin1String("://")))
        throw Exception(QStringLiteral("'%1' is neither a database directory nor a server connection string "
                                       "(postgresql://host/database or host=... dbname=...)")
                            .arg(db::withoutPassword(database)));
    if (named)
        throw Exception(QStringLiteral("The database directory '%1' does not exist; create one with "
                                       "`r201 demo-db %1` or name another with --db")
                            .arg(db::withoutPassword(database)));
    throw Exception(QStringLiteral("The database directory '%1' does not exist").arg(database));
}

// The engine's parameters for the host's connection: the database, and the
// login (on a server the connection string's, unless --user names another).
StringList connectionParams(const QString& database, const HostOptions& options, const QString& password) {
    const bool server = db::isServerConnectionString(database);
    StringList params({QStringLiteral("SERVER NAME=") + (server ? database : QDir(database).absolutePath())});
    if (!server || options.userGiven) params.append(QStringLiteral("USER NAME=") + options.user);
    if (!password.isEmpty()) params.append(QStringLiteral("PASSWORD=") + password);
    return params;
}

std::unique_ptr<HostConnection> openHostConnection(const QString& database, const HostOptions& options,
                                                   const QString& password, bool named) {
    refuseAbsentDatabase(database, named);
    return std::make_unique<HostConnection>(db::Engine::instance().defaultSession(), QStringLiteral("ORACLE"),
                                            connectionParams(database, options, password));
}

int run(const HostOptions& options, HostConnection& connection, const QString& database, int language) {
    // An unattended run must not stop at a message box nobody can answer.
    StderrMessageBoxService unattendedBoxes;
    std::optional<ScopedMessageBoxService> unattendedService;
    if (!options.screenshot.isEmpty()) unattendedService.emplace(unattendedBoxes);

    // On a server the user is the login the connection string names, which
    // need not be the operating-system login.
    const QString user = connection.userName();
    if (options.companyGiven && !companyOffered(connection.handle(), options.company))
        throw Exception(QStringLiteral("--company: company %1 is not available to user '%2' (no such company, or no "
                                       "permission)")
                            .arg(options.company)
                            .arg(user));
    // The session rows leave out the password given for this start.
    const StringList rowParams = connectionParams(database, options, QString());
    writeSessionParameters(connection.handle(), hostSessionParameters(rowParams, user, language, options.company));
    setCurrentCompany(connection.handle(), options.company);

    // Declared after the connection (the caller's) so they go first: the
    // window, then the module (LibExit, unload), then the connection the
    // module had adopted.
    ModuleLibrary module(options.modulePath);
    HostWindow window(module, connection.handle(),
                      QStringLiteral("Database: %1\nUser: %2   Language: %3   Company: %4\nModule: %5")
                          .arg(db::withoutPassword(database), user)
                          .arg(language)
                          .arg(options.company)
                          .arg(options.modulePath));
    window.show();
    window.attach();

    int exitCode = 0;
    if (options.open != HostOptions::Open::None) {
        const bool modal = options.open == HostOptions::Open::Modal;
        QTimer::singleShot(0, &window, [&, modal] { // runs after this block: modal by value
            if (options.screenshot.isEmpty()) {
                window.openReport(modal);
                return;
            }
            exitCode = window.openReportForScreenshot(modal, options.screenshot, options.describe) ? 0 : 1;
            QCoreApplication::quit();
        });
    }
    const int loopCode = QApplication::exec();
    window.release();
    return exitCode != 0 ? exitCode : loopCode;
}

// Opens the database --db names, or the remembered one (asking for one at a
// first start), and runs the host on it. 1 when the person cancelled the
// choice.
int start(const HostOptions& options, StartErrors& errors) {
    if (options.databaseGiven) {
        const std::unique_ptr<HostConnection> connection =
            openHostConnection(options.databaseDir, options, QString(), true);
        return run(options, *connection, options.databaseDir, options.language);
    }
    DatabaseStart how;
    how.chooseAgain = options.chooseDatabase;
    how.interactive = windowsSeen(QGuiApplication::platformName()) && options.screenshot.isEmpty();
    if (options.languageGiven) how.language = options.language;
    how.user = options.user;
    const StartedDatabase started = openStartDatabase(
        how,
        [&](const DatabaseChoice& choice, const QString& password) {
            return openHostConnection(choice.location, options, password, false);
        },
        errors);
    if (!started.connection) {
        std::fputs("korva-host: no database chosen; nothing started\n", stderr);
        return 1;
    }
    const int language = options.languageGiven ? options.language : started.choice.language;
    return run(options, *started.connection, started.choice.location, language);
}

} // namespace

int main(int originalCount, char** originalValues) {
    // From here on `ps` shows the arguments without their passwords; the
    // program and Qt read the copy, which keeps them.
    db::ProgramArguments arguments(originalCount, originalValues);
    int& argc = arguments.count();
    char** const argv = arguments.values();
    // Help and version need no display, so they are answered before Qt looks for one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(qPrintable(hostUsage()), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(qPrintable(hostVersion()), stdout);
            return 0;
        }
    }
    const std::function<QString(const QString&)> shown = withoutArgumentPasswords(argc, argv);
    return runProgram(
        "korva-host",
        [&] {
            QApplication app(argc, argv);
            app.setQuitOnLastWindowClosed(false); // the host window's close ends the program
            schema::useHostProfiles();
            // What stops the start reaches a person who started the program
            // from the menu, in a box; runProgram writes its line as well.
            StartErrors errors(unattended(app.arguments()));
            try {
                const HostOptions options = parseHostOptions(app.arguments(), defaultModulePath());
                errors.setLanguage(options.language);
                return start(options, errors);
            } catch (const Exception& e) {
                errors.showBox(shown(e.message()));
                throw;
            } catch (const std::bad_alloc&) { throw; } catch (const std::exception& e) {
                errors.showBox(shown(QString::fromLocal8Bit(e.what())));
                throw;
            }
        },
        stderr, shown);
}
