// The database choice remembered per user: written to the user's
// configuration folder, read back as the next start reads it, a connection
// string without any of its passwords, the file readable by its owner alone.
#include "remembered_database.h"

#include "platform/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::host {
namespace {

// XDG_CONFIG_HOME in a temporary folder, and the program named korva-host.
class RememberedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("XDG_CONFIG_HOME");
        savedName = QCoreApplication::applicationName();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        QCoreApplication::setApplicationName(QStringLiteral("korva-host"));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedHome);
        QCoreApplication::setApplicationName(savedName);
    }
    QString fileText() const {
        QFile f(rememberedDatabaseFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QString savedName;
};

TEST_F(RememberedDatabase, IsReadBackAsTheNextStartReadsIt) {
    EXPECT_EQ(rememberedDatabaseFile(), home.filePath(QStringLiteral("korva-host/korva-host.conf")));
    EXPECT_FALSE(rememberedDatabase().has_value()) << "a first start finds nothing";
    using Kind = DatabaseChoice::Kind;
    const struct {
        Kind kind;
        QString location;
        int language;
        QString readBack;
    } cases[] = {
        {Kind::Embedded, QStringLiteral("/srv/korva/demo db"), 2, QStringLiteral("/srv/korva/demo db")},
        {Kind::Embedded, QStringLiteral("demo-db"), 3, QDir::current().absoluteFilePath(QStringLiteral("demo-db"))},
        {Kind::Server, QStringLiteral("host=db.plant dbname=korva user=maria password=Secret1"), 1,
         QStringLiteral("user=maria dbname=korva host=db.plant")},
        {Kind::Server, QStringLiteral("postgresql://maria:Secret1@db.plant:5433/korva?sslmode=require"), 1,
         QStringLiteral("user=maria dbname=korva host=db.plant port=5433 sslmode=require")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        rememberDatabase({c.kind, c.location, c.language});
        const std::optional<DatabaseChoice> read = rememberedDatabase();
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, c.kind);
        EXPECT_EQ(read->location, c.readBack);
        EXPECT_EQ(read->language, c.language);
        EXPECT_FALSE(fileText().contains(QStringLiteral("Secret1"))) << fileText().toStdString();
        EXPECT_EQ(QFile::permissions(rememberedDatabaseFile()) &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
}

TEST_F(RememberedDatabase, AFileWithoutAUsableChoiceIsAFirstStart) {
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("korva-host"))));
    for (const char* text : {"", "[database]\nkind=oracle\nlocation=/srv/db\n", "[database]\nkind=server\n",
                             "[database]\nkind=embedded\nlocation=\n"}) {
        SCOPED_TRACE(text);
        QFile f(rememberedDatabaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        EXPECT_FALSE(rememberedDatabase().has_value());
    }
}

TEST_F(RememberedDatabase, AStringLibpqCannotReadIsRefusedWithoutShowingItsPassword) {
    try {
        rememberDatabase({DatabaseChoice::Kind::Server, QStringLiteral("host=h password='Secret1"), 1});
        FAIL() << "stored";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("Secret1"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(rememberedDatabaseFile()));
}

} // namespace
} // namespace korva::host
