// The engine on its own: a plain SQLite file opened with an empty profile,
// without the host's schema files, routines or catalogue.
#include "platform/db/database_error.h"
#include "platform/db/row_buffer.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace korva;
using namespace korva::db;

namespace {

// Writes the file with the sqlite3 C API directly, not through the driver, so it is an ordinary
// SQLite database holding only a three-row table. Row 3 has a NULL name, which the nvl query below
// depends on. EXPECT_EQ is used here because ASSERT_* cannot return a value from this function.
QString plainFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("plain.db"));
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE item (id INTEGER, nome TEXT);"
                           "INSERT INTO item VALUES (1, 'um'), (2, 'dois'), (3, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    return path;
}

// The driver is given its file as the single parameter PATH=<path>.
StringList pathParams(const QString& path) { return StringList::fromText(QStringLiteral("PATH=") + path); }

TEST(PlainDatabase, AnEmptyProfileOpensOneOrdinaryFile) {
    QTemporaryDir dir;
    SqliteDriver plain;
    std::shared_ptr<Connection> connection = plain.connect(pathParams(plainFile(dir)));

    // Oracle text still translates (nvl, bound parameters); the rows are the file's own.
    const Variant two = Variant::fromInteger(2);
    // With :minimo bound to 2, ids 2 and 3 match in id order: 'dois', then the NULL name, which
    // nvl turns into '-'. The resolver gives nullptr for every other parameter name.
    auto cursor =
        connection->openCursor(QStringLiteral("select nvl(nome, '-') from item where id >= :minimo order by id"),
                               [&](const QString& name) { return name == QLatin1String("minimo") ? &two : nullptr; });
    RowBuffer rows(cursor->columnCount());
    // Each fetch adds rows to the buffer until it returns false, so after the loop the buffer
    // holds every row that matched.
    while (cursor->fetch(rows)) {}
    ASSERT_EQ(rows.rows(), 2u);
    EXPECT_EQ(rows.text(rows.cell(0, 0)), QStringLiteral("dois"));
    EXPECT_EQ(rows.text(rows.cell(1, 0)), QStringLiteral("-"));

    // Nothing of the host is there: no schema files, no host routines.
    const auto noParams = [](const QString&) -> const Variant* { return nullptr; };
    // Both the host's schema files (korva_fis) and its PL/SQL package are absent from a plain
    // file, so each statement must throw DatabaseError.
    EXPECT_THROW(connection->openCursor(QStringLiteral("select codigo_empresa from korva_fis.empresa"), noParams),
                 DatabaseError);
    EXPECT_THROW(connection->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"), noParams),
                 DatabaseError);
}

TEST(PlainDatabase, AMissingOrForeignFileIsRefused) {
    QTemporaryDir dir;
    SqliteDriver plain;
    try {
        plain.connect(pathParams(dir.filePath(QStringLiteral("absent.db"))));
        ADD_FAILURE() << "a missing file was created";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))));

    // 4096 bytes of 'x' have no SQLite header, so the driver must refuse the file as foreign.
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(plain.connect(pathParams(junk.fileName())), DatabaseError);
}

} // namespace
