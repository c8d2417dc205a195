// korva-host: the ERP host stand-in. It plays the host's part of the calling
// order: open the database, write the session-parameter rows, load the module,
// DBSync, report calls from a menu, LibExit, unload.
#include "host_connection.h"
#include "host_options.h"
#include "host_window.h"
#include "module_library.h"
#include "session_parameters.h"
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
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

int run(const HostOptions& options) {
    // An unattended run must not stop at a message box nobody can answer.
    StderrMessageBoxService unattended;
    std::optional<ScopedMessageBoxService> unattendedBoxes;
    if (!options.screenshot.isEmpty()) unattendedBoxes.emplace(unattended);

    const bool server = db::isServerConnectionString(options.databaseDir);
    StringList connectionParams(
        {QStringLiteral("SERVER NAME=") + (server ? options.databaseDir : QDir(options.databaseDir).absolutePath())});
    if (!server || options.userGiven) connectionParams.append(QStringLiteral("USER NAME=") + options.user);
    // Declared in this order so they go in reverse: the window, then the
    // module (LibExit, unload), then the connection the module had adopted.
    HostConnection connection(db::Engine::instance().defaultSession(), QStringLiteral("ORACLE"), connectionParams);
    // On a server the user is the login the connection string names, which
    // need not be the operating-system login.
    const QString user = connection.userName();
    if (options.companyGiven && !companyOffered(connection.handle(), options.company))
        throw Exception(QStringLiteral("--company: company %1 is not available to user '%2' (no such company, or no "
                                       "permission)")
                            .arg(options.company)
                            .arg(user));
    writeSessionParameters(connection.handle(),
                           hostSessionParameters(connectionParams, user, options.language, options.company));
    setCurrentCompany(connection.handle(), options.company);

    ModuleLibrary module(options.modulePath);
    HostWindow window(module, connection.handle(),
                      QStringLiteral("Database: %1\nUser: %2   Language: %3   Company: %4\nModule: %5")
                          .arg(db::withoutPassword(options.databaseDir), user)
                          .arg(options.language)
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
    return runProgram(
        "korva-host",
        [&] {
            QApplication app(argc, argv);
            app.setQuitOnLastWindowClosed(false); // the host window's close ends the program
            schema::useHostProfiles();
            const HostOptions options =
                parseHostOptions(app.arguments(), QStringLiteral(KORVA_HOST_DEFAULT_DB), defaultModulePath());
            // Only a directory that is truly absent gets the hint; the driver says
            // what else is wrong (permission denied, not a directory). A name with
            // a URI's "://" is a mistyped connection string: no command is
            // suggested for it.
            struct stat st {};
            if (!db::isServerConnectionString(options.databaseDir) &&
                ::stat(QFile::encodeName(options.databaseDir).constData(), &st) != 0 && errno == ENOENT) {
                if (options.databaseDir.contains(QLatin1String("://")))
                    throw Exception(
                        QStringLiteral("'%1' is neither a database directory nor a server connection string "
                                       "(postgresql://host/database or host=... dbname=...)")
                            .arg(db::withoutPassword(options.databaseDir)));
                throw Exception(QStringLiteral("The database directory '%1' does not exist; create one with "
                                               "`r201 demo-db %1` or name another with --db")
                                    .arg(db::withoutPassword(options.databaseDir)));
            }
            return run(options);
        },
        stderr, withoutArgumentPasswords(argc, argv));
}
