// Database1's stored connection settings and what runs when it connects by
// itself: the role is enabled with the configured password, which never
// shows in an error, and the current company comes from DEFAULT COMPANY.
#include "data_module_fixture.h"

#include "library/session_lookups.h"
#include "platform/db/database_error.h"

#include <QCoreApplication>
#include <QSettings>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

TEST(StoredSettings, ComeFromTheEnvironmentElseTheSettingsFileAndHoldNoBuiltInPassword) {
    const QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/r201.conf");
    {
        QSettings stored(file, QSettings::IniFormat);
        stored.setValue(QStringLiteral("server_name"), QStringLiteral("/srv/from-file"));
        stored.setValue(QStringLiteral("user_name"), QStringLiteral("file_user"));
        stored.setValue(QStringLiteral("password"), QStringLiteral("file-secret"));
    }
    {
        const ScopedConnectionSettings onlyFile(QString(), QString(), file);
        qunsetenv("KORVA_USER_NAME");
        const StringList p = TDataModule_Library::storedParams();
        EXPECT_EQ(p.value(QStringLiteral("SERVER NAME")), QStringLiteral("/srv/from-file"));
        EXPECT_EQ(p.value(QStringLiteral("USER NAME")), QStringLiteral("file_user"));
        EXPECT_EQ(p.value(QStringLiteral("PASSWORD")), QStringLiteral("file-secret"));
        EXPECT_EQ(p.value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    }
    {
        const ScopedConnectionSettings environmentWins(QStringLiteral("/srv/from-env"), QString(), file);
        const StringList p = TDataModule_Library::storedParams();
        EXPECT_EQ(p.value(QStringLiteral("SERVER NAME")), QStringLiteral("/srv/from-env"));
        EXPECT_EQ(p.value(QStringLiteral("USER NAME")), QStringLiteral("tester"));
    }
    {
        const ScopedConnectionSettings nothing{QString(), QString()};
        EXPECT_EQ(TDataModule_Library::storedParams().value(QStringLiteral("PASSWORD")), QString());
    }
}

TEST(OwnConnection, EnablesTheRoleWithTheConfiguredPasswordAndNeverShowsIt) {
    const struct {
        const char* what;
        QString databasePassword;
        QString modulePassword;
        bool connects;
    } cases[] = {
        {"right password", QStringLiteral("papel-certo"), QStringLiteral("papel-certo"), true},
        {"quotes in the password", QStringLiteral("se\"nha 'x"), QStringLiteral("se\"nha 'x"), true},
        {"wrong password", QStringLiteral("papel-certo"), QStringLiteral("senha-errada"), false},
        {"no password configured", QStringLiteral("papel-certo"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HostDatabaseDir database(c.databasePassword);
        const ScopedConnectionSettings settings(database.path(), c.modulePassword);
        TDataModule_Library dataModule(nullptr, database.path());

        QString shown;
        try {
            EXPECT_EQ(EmpresaPadrao().toInteger(), 1); // connects by itself: stored DEFAULT COMPANY=1
        } catch (const db::DatabaseError& e) { shown = e.message() + u'\n' + e.technicalText(); }
        // A failed after-connect reaches the caller; the connection itself stays made.
        EXPECT_EQ(dataModule.Database1.state(), db::Database::State::OwnConnection);
        if (c.connects) {
            EXPECT_EQ(shown, QString());
        } else {
            EXPECT_THAT(shown.toStdString(), ::testing::HasSubstr("KORVA_USER"));
            if (!c.modulePassword.isEmpty()) { EXPECT_FALSE(shown.contains(c.modulePassword)) << shown.toStdString(); }
        }
    }
}

// On the server the role is a real server role: a login may enable it when
// it was granted the role, whatever password is configured (the password is
// never sent), and a login without the grant is refused with the server's
// text, which never holds the password.
TEST(OwnConnectionOnServer, EnablesTheRoleTheLoginWasGrantedAndNeverSendsThePassword) {
    if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
    const ServerDatabase database;
    // A login of this test alone: logins are shared by every database of the server.
    const QString login = QStringLiteral("papel_%1").arg(QCoreApplication::applicationPid());
    database.connectionString(login); // creates the login
    const struct {
        const char* what;
        QString modulePassword;
        bool granted;
    } cases[] = {
        {"granted, any password", QStringLiteral("qualquer-senha"), true},
        {"granted, no password configured", QString(), true},
        {"not granted", QStringLiteral("senha-sem-papel"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database.exec(
            QString::fromLatin1(c.granted ? "GRANT korva_user TO %1" : "REVOKE korva_user FROM %1").arg(login));
        const ScopedConnectionSettings settings(database.connectionString(), c.modulePassword);
        qputenv("KORVA_USER_NAME", login.toUtf8()); // put back with the other settings
        TDataModule_Library dataModule(nullptr, QString());
        QString shown;
        try {
            EXPECT_EQ(EmpresaPadrao().toInteger(), 1);
        } catch (const db::DatabaseError& e) { shown = e.message() + u'\n' + e.technicalText(); }
        EXPECT_EQ(dataModule.Database1.state(), db::Database::State::OwnConnection);
        if (c.granted) {
            EXPECT_EQ(shown, QString());
            db::Query q(QStringLiteral("Data_Base"));
            q.setText(QStringLiteral("select current_user from dual"));
            q.open();
            EXPECT_EQ(q.field(0).asString(), QStringLiteral("korva_user"));
        } else {
            EXPECT_THAT(shown.toStdString(), ::testing::HasSubstr("permission denied to set role"));
            EXPECT_FALSE(shown.contains(c.modulePassword)) << shown.toStdString();
        }
    }
}

} // namespace
} // namespace korva::test
