// What the host's tables refuse, and how a database directory is made.
#include "host_fixture.h"

#include "platform/exception.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

using SchemaConstraintsTest = HostDatabaseTest;

TEST_F(SchemaConstraintsTest, DatesMustBeTheFullIsoFormToTheSecond) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const QString insert = QStringLiteral("INSERT INTO korva_ven.recepcao_produto (id_recepcao_produto, "
                                          "codigo_empresa, data_recepcao) VALUES (?1, 1, ?2)");
    // An empty error means the insert succeeded, so the full ISO form with seconds is accepted.
    EXPECT_EQ(c.errorOf(insert, {1, QStringLiteral("2024-06-01 00:00:00")}), QString());
    // Ids start after the accepted row's 1, so no attempt reuses it.
    int id = 2;
    // Refused forms: date only, day-first, an impossible day, hour 25, a T separator, fractional
    // seconds, and a word.
    for (const char* bad : {"2024-06-01", "01/06/2024", "2024-02-30 00:00:00", "2024-06-01 25:00:00",
                            "2024-06-01T10:00:00", "2024-06-01 10:00:00.500", "ontem"}) {
        EXPECT_THAT(c.errorOf(insert, {id++, QString::fromUtf8(bad)}).toStdString(),
                    ::testing::HasSubstr("CHECK constraint failed"))
            << bad;
    }
    // UPDATE checks nothing on an empty table, so one row must exist for the column checks below
    // to fire.
    c.exec(QStringLiteral("INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso)"
                          " VALUES (1, 1, 1, 10.5)"));
    // Month and day without leading zeros are refused in each of the three date columns.
    for (const char* column : {"data_movimentacao_saida", "data_etiqueta", "data_impressa"})
        EXPECT_THAT(c.errorOf(QStringLiteral("UPDATE korva_pcp.lote_entrada SET %1 = '2024-6-1 00:00:00'")
                                  .arg(QLatin1String(column)))
                        .toStdString(),
                    ::testing::HasSubstr("CHECK constraint failed"))
            << column;
}

TEST_F(SchemaConstraintsTest, AValueOfTheWrongKindIsRefused) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    // Each case pairs a statement with the column its error message must name.
    const struct {
        const char* sql;
        const char* column;
    } cases[] = {
        {"INSERT INTO korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao)"
         " VALUES (1, 'um', '2024-06-01 00:00:00')",
         "codigo_empresa"},
        {"INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso)"
         " VALUES (1, 1, 1, 'pesado')",
         "peso"},
        {"INSERT INTO korva_mat.fornecedor (id_entidade, sif) VALUES (1, 'SIF 12')", "sif"},
        {"INSERT INTO korva_ven.produto VALUES (1, 10.5, 'meio')", "codigo_produto"},
    };
    // The message must contain both "cannot store" and that column, so a refusal for some other
    // reason does not pass.
    for (const auto& t : cases)
        EXPECT_THAT(c.errorOf(QString::fromUtf8(t.sql)).toStdString(),
                    ::testing::AllOf(::testing::HasSubstr("cannot store"), ::testing::HasSubstr(t.column)))
            << t.sql;
    // A number written as text converts when nothing is lost.
    EXPECT_EQ(c.errorOf(QStringLiteral("INSERT INTO korva_ven.produto VALUES (1, '1001', 'A')")), QString());
    // typeof shows the text '1001' was stored as an integer, not kept as text.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT typeof(codigo_produto) FROM korva_ven.produto")),
              QStringLiteral("integer"));
}

TEST_F(SchemaConstraintsTest, DualHoldsExactlyOneRow) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM korva.dual")).toInt(), 1);
    // Both inserts are refused, so a second row cannot be added whatever its value.
    EXPECT_NE(c.errorOf(QStringLiteral("INSERT INTO korva.dual VALUES ('X')")), QString());
    EXPECT_NE(c.errorOf(QStringLiteral("INSERT INTO korva.dual VALUES ('Y')")), QString());
}

TEST(HostDatabaseFilesTest, CreationRefusesMissingParentAndNonEmptyDirectoryAndLeavesNothing) {
    QTemporaryDir temp;
    const QString missingParent = temp.filePath(QStringLiteral("no/such/dir"));
    // A missing parent throws and creates none of the path's directories.
    EXPECT_THROW(createEmptyDatabase(missingParent, {}), korva::Exception);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("no"))));

    const QString occupied = temp.filePath(QStringLiteral("occupied"));
    ASSERT_TRUE(QDir().mkdir(occupied));
    // An empty file is enough to make the directory non-empty.
    QFile stray(QDir(occupied).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // Caught here rather than with EXPECT_THROW so the message can be checked as well.
    try {
        createEmptyDatabase(occupied, {});
        FAIL() << "a non-empty directory was accepted";
    } catch (const korva::Exception& e) { EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("not empty")); }
    // After the refusal the stray file is still the only file, so nothing was written.
    EXPECT_EQ(QDir(occupied).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});

    const QString empty = temp.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkdir(empty));
    // An empty directory receives one ".sqlite" file per schema name. The expected list is sorted
    // to match entryList's name order.
    createEmptyDatabase(empty, {});
    QStringList expected;
    for (const QString& s : schemaNames()) expected << s + QStringLiteral(".sqlite");
    expected.sort();
    EXPECT_EQ(QDir(empty).entryList(QDir::Files, QDir::Name), expected);
}

TEST(HostDatabaseFilesTest, AttachingADirectoryWithoutTheFilesFailsAndCreatesNothing) {
    QTemporaryDir temp;
    // An in-memory connection, so the only files in play are those in temp.
    sqlite::ConnectionPtr db = sqlite::openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    // Attaching a directory without the schema files throws and leaves the directory empty.
    EXPECT_THROW(attachSchemas(db.get(), temp.path()), korva::Exception);
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST(HostDatabaseFilesTest, AttachBindsThePathSoQuotesInItAreHarmless) {
    QTemporaryDir temp;
    // A path with a single quote, double quotes, a semicolon and a keyword must still create and
    // open a working database.
    const QString odd = temp.filePath(QStringLiteral("it's \"odd\"; DROP"));
    createEmptyDatabase(odd, {});
    HostConnection c(odd, QStringLiteral("ANA"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM korva.dual")).toInt(), 1);
}

} // namespace
} // namespace korva::schema::test
