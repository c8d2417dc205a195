// The first-start dialog on a real X server, driven by keys and the pointer:
// it switches language at once, names and focuses the field that is wrong,
// creates the demo database in the user's data folder, and a server string
// chosen in it opens the private cluster and is remembered without its
// password, so the next start asks nothing.
#include "janela_fixture.h"
#include "x11_tools.h"

#include "database_choice_dialog.h"
#include "database_start.h"
#include "demo_database_offer.h"
#include "host_connection.h"
#include "host_texts.h"
#include "remembered_database.h"
#include "start_errors.h"

#include "forms/print_form/standard_dialog_texts.h"
#include "platform/db/engine.h"
#include "platform/ui/message_dialog_texts.h"
#include "schema/host_profile.h"
#include "server_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::host;
using namespace korva::test;

namespace {

// A user's folders of their own: XDG_CONFIG_HOME and XDG_DATA_HOME in a
// temporary folder, and the program's name korva-host's, for the test's life.
class FirstStartDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KORVA_TEST_DISPLAY"))
            GTEST_SKIP() << "no X server with a window manager (KORVA_TEST_DISPLAY; ./run test starts one)";
        ASSERT_TRUE(home.isValid());
        savedName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("korva-host"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) saved.push_back({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) qputenv(name, value);
        if (!savedName.isEmpty()) QCoreApplication::setApplicationName(savedName);
        setMessageDialogTexts(standardDialogTexts(1));
    }

    // The dialog shown and active, as a person gets it.
    std::unique_ptr<DatabaseChoiceDialog> shown(const DatabaseChoice& initial = {}) {
        auto dialog = std::make_unique<DatabaseChoiceDialog>(initial, QStringLiteral("tester"));
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    QTemporaryDir home;
    QString savedName;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

// Saves the window's picture under the build folder's screenshots.
bool screenshot(QWidget* window, const QString& name) {
    const QString dir = QStringLiteral(KORVA_SCREENSHOT_DIR);
    return QDir().mkpath(dir) && window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// The text of the one query's first column, read by the sqlite3 program.
QString sqlite3(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, sql});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(FirstStartDialog, SwitchesItsLanguageAtOnceFromTheKeyboard) {
    const auto dialog = shown();
    const struct {
        Qt::Key mnemonic; // of the language field in the language shown before the switch
        Qt::Key move;
        const char* title;
        const char* embedded;
        const char* ok;
        const char* screenshot;
    } steps[] = {
        {Qt::Key_I, Qt::Key_Down, "Korva R201 - base de datos",
         "Base de datos &embebida, en una carpeta de este ordenador", "Aceptar", "first-start-es"},
        {Qt::Key_I, Qt::Key_Down, "Korva R201 - database", "&Embedded database, in a folder of this computer", "OK",
         "first-start-en"},
        {Qt::Key_L, Qt::Key_Home, "Korva R201 - banco de dados", "Banco &embutido, numa pasta deste computador", "OK",
         "first-start-pt"},
    };
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Korva R201 - banco de dados"));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.screenshot);
        QTest::keyClick(dialog.get(), s.mnemonic, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), dialog->languageBox);
        QTest::keyClick(dialog->languageBox, s.move);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(s.title));
        EXPECT_EQ(dialog->embedded->text(), QString::fromUtf8(s.embedded));
        EXPECT_EQ(dialog->ok->text(), QString::fromUtf8(s.ok));
        EXPECT_EQ(dialog->demoPlace->text(),
                  hostText(HostText::DemoPlace, dialog->language()).arg(demoDatabaseFolder()));
        EXPECT_EQ(messageDialogTexts().ok, standardDialogTexts(dialog->language()).ok);
        EXPECT_TRUE(screenshot(dialog.get(), QString::fromUtf8(s.screenshot)));
    }
    EXPECT_EQ(dialog->choice().language, 1);
}

TEST_F(FirstStartDialog, AWrongEntryIsNamedAndTheFocusGoesBackToItsField) {
    const struct {
        bool server;
        const char* typed;
        HostText message;
    } cases[] = {
        {false, "", HostText::FolderEmpty},
        {false, "/nowhere/korva-demo", HostText::FolderMissing},
        {true, "", HostText::ServerEmpty},
        {true, "demo-db", HostText::NotServerString},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto dialog = shown();
        // On its caption: a radio button takes clicks on its circle and text only.
        if (c.server) QTest::mouseClick(dialog->server, Qt::LeftButton, {}, QPoint(20, dialog->server->height() / 2));
        QLineEdit* field = c.server ? dialog->connection : dialog->folder;
        ASSERT_TRUE(field->isEnabled());
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        QString said;
        QuandoModal box(QuandoModal::is<QMessageBox>, [&](QWidget* w) {
            said = static_cast<QMessageBox*>(w)->text();
            QTest::keyClick(w, Qt::Key_Return);
        });
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(box.ran());
        const QString expected = hostText(c.message, 1);
        EXPECT_EQ(said, expected.contains(QLatin1String("%1")) ? expected.arg(QString::fromUtf8(c.typed)) : expected);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog closed on a wrong entry";
        EXPECT_TRUE(serveUntil([&] { return QApplication::focusWidget() == field; }, 5000));
    }
}

TEST_F(FirstStartDialog, CreatesTheDemoDatabaseInTheUsersDataFolder) {
    const auto dialog = shown();
    const QString target = home.filePath(QStringLiteral("data/korva-host/demo-db"));
    ASSERT_EQ(demoDatabaseFolder(), target);
    QTest::mouseClick(dialog->createDemo, Qt::LeftButton);
    EXPECT_EQ(dialog->folder->text(), target);
    EXPECT_EQ(dialog->demoPlace->text(), hostText(HostText::DemoCreated, 1).arg(target));
    EXPECT_EQ(QApplication::focusWidget(), dialog->ok);
    // Read by SQLite's own program: the demo's companies, granted to the user, and its boxes.
    EXPECT_EQ(
        sqlite3(target + QStringLiteral("/korva_pcp.sqlite"), QStringLiteral("select count(*) from lote_entrada")),
        QStringLiteral("5000"));
    EXPECT_NE(sqlite3(target + QStringLiteral("/korva_fis.sqlite"), QStringLiteral("select count(*) from empresa")),
              QStringLiteral("0"));

    // A second click finds it there and keeps it.
    QTest::mouseClick(dialog->createDemo, Qt::LeftButton);
    EXPECT_EQ(dialog->demoPlace->text(), hostText(HostText::DemoChosen, 1).arg(target));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->choice().kind, DatabaseChoice::Kind::Embedded);
    EXPECT_EQ(dialog->choice().location, target);
}

// The host's connection as korva-host opens it: the string, and a password
// typed for this start.
std::unique_ptr<HostConnection> openAsTheHost(const DatabaseChoice& choice, const QString& password) {
    StringList params({QStringLiteral("SERVER NAME=") + choice.location});
    if (!password.isEmpty()) params.append(QStringLiteral("PASSWORD=") + password);
    return std::make_unique<HostConnection>(db::Engine::instance().defaultSession(), QStringLiteral("ORACLE"), params);
}

TEST_F(FirstStartDialog, AServerStringIsRememberedWithoutItsPasswordAndOpenedAgainUnasked) {
    if (qEnvironmentVariableIsEmpty("KORVA_TEST_SERVER")) GTEST_SKIP() << "no test server (KORVA_TEST_SERVER)";
    schema::useHostProfiles();
    const ServerDatabase database;
    const QString typed = database.connectionString(QStringLiteral("tester")) + QStringLiteral(" password=s3cret-word");
    StartErrors errors(false);
    DatabaseStart start;
    start.user = QStringLiteral("tester");

    QuandoModal dialog(QuandoModal::is<DatabaseChoiceDialog>, [&](QWidget* w) {
        auto* d = static_cast<DatabaseChoiceDialog*>(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));    // shortcuts reach the active window only
        QTest::keyClick(d, Qt::Key_S, Qt::AltModifier); // the server button, by its mnemonic (clicked after a moment)
        EXPECT_TRUE(serveUntil([d] { return d->server->isChecked(); }, 5000));
        QTest::keyClick(d, Qt::Key_T, Qt::AltModifier); // its connection-string field
        EXPECT_EQ(QApplication::focusWidget(), d->connection);
        QTest::keyClicks(d->connection, typed);
        QTest::keyClick(d->connection, Qt::Key_Return);
    });
    const StartedDatabase first = openStartDatabase(start, openAsTheHost, errors);
    ASSERT_TRUE(dialog.ran());
    ASSERT_TRUE(first.connection);
    EXPECT_EQ(first.connection->userName(), QStringLiteral("tester"));

    QFile file(rememberedDatabaseFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("kind=server"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("dbname=") + database.name())) << stored.toStdString();
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // The next start opens the remembered string and shows no dialog.
    QuandoModal noDialog(QuandoModal::is<DatabaseChoiceDialog>, [](QWidget* w) {
        ADD_FAILURE() << "the dialog asked again";
        static_cast<QDialog*>(w)->reject();
    });
    const StartedDatabase next = openStartDatabase(start, openAsTheHost, errors);
    ASSERT_TRUE(next.connection);
    EXPECT_EQ(next.connection->userName(), QStringLiteral("tester"));
    EXPECT_FALSE(next.choice.location.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(noDialog.ran());
}

} // namespace
