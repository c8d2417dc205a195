#pragma once

#include <QString>
#include <QStringList>

namespace korva::host {

// What korva-host is asked to do, from its command line.
struct HostOptions {
    enum class Open { None, Modal, Modeless };

    QString databaseDir;         // --db DIR
    bool databaseGiven = false;  // --db was given: it is opened, and nothing is remembered
    bool chooseDatabase = false; // --choose-db: the first-start dialog even when a choice is remembered
    QString user;                // --user U
    bool userGiven = false;      // --user was given (on a server the connection string's login holds otherwise)
    int language = 1;            // --language N: 1, 2 or 3
    bool languageGiven = false;  // --language was given (else the remembered choice's language holds)
    int company = 1;             // --company N
    bool companyGiven = false;   // --company was given: it must be a company granted to the user
    QString modulePath;          // --module PATH
    Open open = Open::None;      // --open modal|modeless
    QString screenshot;          // --screenshot FILE (opens modeless unless --open says otherwise)
    bool describe = false;       // --describe: with --screenshot, print the window's controls and texts
};

// Reads the arguments (the first is the program). Defaults: no database (the
// remembered one, or the first-start dialog's), the login name, language 1,
// company 1, the module `defaultModulePath`. Throws korva::Exception for an
// unknown or repeated option and for a value the module cannot honour (a
// language other than 1 to 3, a company code that is not a whole number from
// 1 to 2147483647).
HostOptions parseHostOptions(const QStringList& arguments, const QString& defaultModulePath);

// What --help prints; the manual page korva-host(1) is made from it.
QString hostUsage();
// "korva-host VERSION", what --version prints.
QString hostVersion();

} // namespace korva::host
