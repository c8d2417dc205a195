// Which texts are server connection strings, and the passwords kept out of
// what is shown: the forms libpq reads (URI, key=value words) and the texts
// that echo them.
#include "platform/db/postgres/connection_string.h"
#include "platform/db/postgres/postgres_driver.h"

#include "platform/postgres_api/postgres_api.h"

#include <gtest/gtest.h>

#include <map>

namespace korva::db {
namespace {

TEST(ConnectionString, AServerUriIsRecognisedWhateverTheCaseOfItsScheme) {
    const struct {
        const char* text;
        bool server;
        const char* forLibpq;
    } cases[] = {
        {"postgresql://host/db", true, "postgresql://host/db"},
        {"postgres://host/db", true, "postgres://host/db"},
        {"Postgresql://maria:Secret1@Host/DB", true, "postgresql://maria:Secret1@Host/DB"},
        {"POSTGRES://host", true, "postgres://host"},
        {"host=h dbname=d", true, "host=h dbname=d"},
        {"  dbname = d", true, "  dbname = d"},
        {"/var/lib/korva/Demo-DB", false, "/var/lib/korva/Demo-DB"},
        {"demo-db", false, "demo-db"},
        {"postgresq://maria:Secret1@host/db", false, "postgresq://maria:Secret1@host/db"},
        {"postgresql:/host/db", false, "postgresql:/host/db"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isServerConnectionString(QString::fromUtf8(c.text)), c.server);
        EXPECT_EQ(withLowerCaseScheme(QString::fromUtf8(c.text)), QString::fromUtf8(c.forLibpq));
    }
}

TEST(ConnectionString, EveryPasswordIsHiddenInEveryFormLibpqReads) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"postgresql://maria:Secret1@host/db", "postgresql://maria:***@host/db"},
        {"Postgresql://maria:Secret1@host/db", "Postgresql://maria:***@host/db"},
        {"postgres://:Secret1@host", "postgres://:***@host"},
        {"postgresql://maria:Se?cr:et@host/db?sslmode=require", "postgresql://maria:***@host/db?sslmode=require"},
        {"postgresql://maria@host:5432/db", "postgresql://maria@host:5432/db"},
        {"postgresql://host:5432/db?user=a:b", "postgresql://host:5432/db?user=a:b"},
        {"postgresql://host/db?user=maria&password=Secret1&sslmode=require",
         "postgresql://host/db?user=maria&password=***&sslmode=require"},
        {"postgresql://host/db?PASSWORD=Secret1", "postgresql://host/db?PASSWORD=***"},
        {"postgresql://host/db?pass%77ord=Secret1", "postgresql://host/db?pass%77ord=***"},
        {"postgresql://host/db?sslpassword=Secret1", "postgresql://host/db?sslpassword=***"},
        {"postgresql://host/db?password=Sec ret", "postgresql://host/db?password=***"},
        {"postgresq://maria:Secret1@host/db", "postgresq://maria:***@host/db"},
        {"host=h password=Secret1 dbname=d", "host=h password=*** dbname=d"},
        {"host=h PASSWORD = Secret1", "host=h PASSWORD = ***"},
        {"host=h password='Sec ret\\'s' dbname=d", "host=h password=*** dbname=d"},
        {"host=h password='unterminated dbname=d", "host=h password=***"},
        {"host=h password=Sec\\ ret dbname=d", "host=h password=*** dbname=d"},
        {"user=maria sslpassword=Secret1", "user=maria sslpassword=***"},
        {"host=h passwordless=yes", "host=h passwordless=yes"},
        {"/var/lib/korva/demo-db", "/var/lib/korva/demo-db"},
        {"database \"Postgresql://u:Secret1@h/db\" does not exist",
         "database \"Postgresql://u:***@h/db\" does not exist"},
        {"'postgresql://h/db?password=Secret1' and host=h password=x",
         "'postgresql://h/db?password=***' and host=h password=***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withoutPassword(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
    }
}

TEST(ConnectionString, PasswordsAreFoundAsWrittenAndAsLibpqDecodesThem) {
    const struct {
        const char* text;
        QStringList passwords;
    } cases[] = {
        {"postgresql://maria:Sec%7Aret@host/db", {"Sec%7Aret", "Seczret"}},
        {"postgresql://host/db?password=Secret1&sslpassword=Other2", {"Secret1", "Other2"}},
        {"host=h password='it\\'s here'", {"'it\\'s here'", "it's here"}},
        {"host=h password=Secret1", {"Secret1"}},
        {"host=h dbname=d", {}},
        {"/var/lib/korva/demo-db", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(passwordsIn(QString::fromUtf8(c.text)), c.passwords);
    }
}

TEST(ConnectionString, APasswordEchoedWithoutItsNameIsHiddenToo) {
    const struct {
        const char* connection;
        const char* message;
        const char* shown;
    } cases[] = {
        // libpq's own words for a bad percent-encoding quote the password alone.
        {"postgresql://maria:Sec%zzret@host/db", "invalid percent-encoded token: \"Sec%zzret\"",
         "invalid percent-encoded token: \"***\""},
        {"postgresql://maria:Sec%00ret@host/db", "forbidden value %00 in percent-encoded value: \"Sec%00ret\"",
         "forbidden value %00 in percent-encoded value: \"***\""},
        {"host=h password=Secret1", "could not use Secret1 here; Secret1 again", "could not use *** here; *** again"},
        // A short password is hidden where it stands quoted, not inside ordinary words.
        {"postgresql://maria:ab@host/db", "database about: token \"ab\"", "database about: token \"***\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(withoutPasswords(QString::fromUtf8(c.message), passwordsIn(QString::fromUtf8(c.connection))),
                  QString::fromUtf8(c.shown));
    }
}

// The words libpq reads from `text`, by keyword, without the passwords.
std::map<QByteArray, QByteArray> wordsWithoutPasswords(const QString& text) {
    std::map<QByteArray, QByteArray> words;
    char* error = nullptr;
    const postgres::ConninfoPtr parsed(PQconninfoParse(text.toUtf8().constData(), &error));
    const postgres::MemoryPtr<char> unused(error);
    for (const PQconninfoOption* o = parsed.get(); o != nullptr && o->keyword != nullptr; ++o)
        if (o->val != nullptr && qstrcmp(o->keyword, "password") != 0 && qstrcmp(o->keyword, "sslpassword") != 0)
            words[o->keyword] = o->val;
    return words;
}

TEST(ConnectionString, TheStoredStringIsWhatLibpqReadsLessThePasswords) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"host=db.plant dbname=korva user=maria password=Secret1", "user=maria dbname=korva host=db.plant"},
        {"Postgresql://maria:Secret1@db.plant:5433/korva?sslmode=require&sslpassword=Key1",
         "user=maria dbname=korva host=db.plant port=5433 sslmode=require"},
        {"host=/run/korva dbname='saldo a produzir' application_name='it\\'s' password='Sec ret'",
         "dbname='saldo a produzir' host=/run/korva application_name='it\\'s'"},
        {"host=h dbname=''", "dbname='' host=h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString stored = storableConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        EXPECT_EQ(wordsWithoutPasswords(stored), wordsWithoutPasswords(withLowerCaseScheme(QString::fromUtf8(c.text))));
        EXPECT_TRUE(passwordsIn(stored).isEmpty());
    }
}

} // namespace
} // namespace korva::db
