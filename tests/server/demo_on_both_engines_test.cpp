// The batch tool on both engines: the same demo data, created by r201 demo-db
// in a directory and on the server, gives the same report rows.
#include "database_engines.h"

#include "schema/postgres/server_connection.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korva::test {
namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result r201(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(R201_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(240000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// An empty database on the server for the tool to fill; dropped at the end.
class EmptyServerDatabase {
public:
    EmptyServerDatabase() : name_(QStringLiteral("korva_demo_%1").arg(getpid())) {
        auto admin = schema::postgres::connectServer(testServer());
        schema::postgres::exec(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        schema::postgres::exec(admin.get(), QStringLiteral("CREATE DATABASE %1").arg(name_));
    }
    ~EmptyServerDatabase() {
        auto admin = schema::postgres::connectServer(testServer());
        schema::postgres::execBestEffort(
            admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData());
    }
    QString connectionString() const { return testServer() + QStringLiteral(" dbname=") + name_; }

private:
    QString name_;
};

TEST(DemoOnBothEngines, TheSameDemoGivesTheSameRows) {
    if (testServer().isEmpty()) GTEST_SKIP() << kNoServer;
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("demo"));
    EmptyServerDatabase server;
    const QString login = QString::fromUtf8(PQuser(schema::postgres::connectServer(testServer()).get()));
    const QStringList demo = {QStringLiteral("--boxes"), QStringLiteral("1500"),   QStringLiteral("--seed"),
                              QStringLiteral("5"),       QStringLiteral("--user"), login};
    Result made = r201(QStringList{QStringLiteral("demo-db"), dir} + demo);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    made = r201(QStringList{QStringLiteral("demo-db"), server.connectionString()} + demo);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_FALSE(made.out.contains(server.connectionString())) << "the connection string is not echoed";

    const QStringList base = {QStringLiteral("--company"),  QStringLiteral("1"),    QStringLiteral("--from"),
                              QStringLiteral("2024-03-30"), QStringLiteral("--to"), QStringLiteral("2024-06-28"),
                              QStringLiteral("--format"),   QStringLiteral("csv"),  QStringLiteral("--output"),
                              QStringLiteral("-")};
    // Each run gives its base date once: the tool refuses an option given twice.
    const QStringList lastDay = {QStringLiteral("--base-date"), QStringLiteral("2024-06-28")};
    const QList<QStringList> filters = {
        lastDay,
        lastDay + QStringList{QStringLiteral("--subtotals")},
        lastDay + QStringList{QStringLiteral("--doc-type"), QStringLiteral("NF")},
        {QStringLiteral("--base-date"), QStringLiteral("2024-05-15")},
    };
    for (const QStringList& f : filters) {
        SCOPED_TRACE(f.join(u' ').toStdString());
        const Result embedded =
            r201(QStringList{QStringLiteral("--db"), dir, QStringLiteral("--user"), login} + base + f);
        const Result onServer = r201(QStringList{QStringLiteral("--db"), server.connectionString()} + base + f);
        ASSERT_EQ(embedded.exitCode, 0) << embedded.err.toStdString();
        ASSERT_EQ(onServer.exitCode, 0) << onServer.err.toStdString();
        // The statement orders by product, SIF, order, document and date only:
        // rows equal in all of those may come in either order on either engine.
        QStringList a = embedded.out.split(u'\n'), b = onServer.out.split(u'\n');
        EXPECT_GT(a.size(), 5);
        EXPECT_EQ(b.value(0), a.value(0));
        a.sort();
        b.sort();
        EXPECT_EQ(b, a);
    }
}

} // namespace
} // namespace korva::test
