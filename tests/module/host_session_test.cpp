// DBSync through the exported entry: the host's session-parameter rows, the
// language they select, and the handles the module must refuse.
#include "hosted_module.h"

#include "module/modulo.h"
#include "platform/db/query.h"
#include "session/data_module_library.h"

#include <gmock/gmock.h>

namespace korva::test {
namespace {

using ::testing::HasSubstr;

TDataModule_Library& dataModule() { return *DataModule_Library; }

// The names of the rows left in korva.korva_session, sorted, joined by "|".
QString remainingRowNames() {
    // Reads through the "Host" session, which shows the table as the host sees it, separate from
    // the module's own connection.
    db::Query q(QStringLiteral("Host"));
    q.setText(QStringLiteral("select name from korva.korva_session order by name"));
    QStringList names;
    for (q.open(); !q.eof(); q.next()) names << q.field(0).asString();
    return names.join(u'|');
}

// Parameters come out ordered by each row's number, not by insertion: ROWSET SIZE (1) comes before
// LANGUAGE (2). The "*BDE*" prefix is stripped, and the host handle is adopted as is.
TEST_F(HostedModule, DBSync_TakesTheHostRowsInOrderAndConsumesThem) {
    insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), 2, QStringLiteral("3"));
    insertSessionRow(QStringLiteral("*BDE*ROWSET SIZE"), 1, QStringLiteral("50"));
    insertSessionRow(QStringLiteral("HOST STATE"), 0, QStringLiteral("kept"));

    module().DBSync(hostHandle());

    EXPECT_EQ(dataModule().Database1.params().lines(), QStringList({"ROWSET SIZE=50", "LANGUAGE=3"}));
    EXPECT_EQ(dataModule().siLangDispatcher_Main.activeLanguage(), 3);
    EXPECT_EQ(dataModule().Database1.state(), db::Database::State::Adopted);
    EXPECT_EQ(dataModule().Database1.handle(), hostHandle());
    EXPECT_EQ(remainingRowNames(), QStringLiteral("HOST STATE")); // only the host's own row is left
}

TEST_F(HostedModule, ParametrosSessaoBDE_LinesEndInCrLfAndThePrefixGoesEverywhereInTheName) {
    // Connects first, then inserts the rows, so only ParametrosSessaoBDE reads them. Every "*BDE*"
    // in a name is removed, so "*BDE*A*BDE*B" becomes "AB". Only names starting with "*BDE*" in
    // that exact case are taken, in row-number order 2 to 5. A null value leaves nothing after
    // "=".
    module().DBSync(hostHandle());
    insertSessionRow(QStringLiteral("*BDE*A*BDE*B"), 3, QStringLiteral("1"));
    insertSessionRow(QStringLiteral("X*BDE*Y"), 1, QStringLiteral("not a host parameter"));
    insertSessionRow(QStringLiteral("*bde*LOWER"), 1, QStringLiteral("prefix in the wrong case"));
    insertSessionRow(QStringLiteral("*BDE*NULO"), 2, std::nullopt);
    insertSessionRow(QStringLiteral("*BDE*DSN"), 4, QStringLiteral("a=b"));
    insertSessionRow(QStringLiteral("*BDE*ACENTO"), 5, QStringLiteral("São Paulo"));

    const QString text = dataModule().ParametrosSessaoBDE();

    EXPECT_EQ(text, QStringLiteral("NULO=\r\nAB=1\r\nDSN=a=b\r\nACENTO=São Paulo\r\n"));
    EXPECT_EQ(remainingRowNames(), QStringLiteral("*bde*LOWER|X*BDE*Y"));
    // The rows were deleted when read, so a second call finds none.
    EXPECT_EQ(dataModule().ParametrosSessaoBDE(), QString()); // consumed: a second call finds nothing
}

// The value is split only at the first "=", so the DSN value stays "a=b".
TEST_F(HostedModule, DBSync_AValueHoldingAnEqualsSignStaysWhole) {
    insertSessionRow(QStringLiteral("*BDE*DSN"), 1, QStringLiteral("a=b"));
    module().DBSync(hostHandle());
    EXPECT_EQ(dataModule().Database1.params().value(QStringLiteral("DSN")), QStringLiteral("a=b"));
}

// A second DBSync with no new rows clears the parameters and falls back to language 1, while the
// database stays adopted.
TEST_F(HostedModule, DBSync_WithoutNewRowsEmptiesTheParametersAndReturnsToPortuguese) {
    insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("3"));
    module().DBSync(hostHandle());
    ASSERT_EQ(dataModule().siLangDispatcher_Main.activeLanguage(), 3);

    module().DBSync(hostHandle());

    EXPECT_TRUE(dataModule().Database1.params().isEmpty());
    EXPECT_EQ(dataModule().siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(dataModule().Database1.state(), db::Database::State::Adopted);
}

struct LanguageCase {
    const char* name;
    std::optional<QString> value;
    int expected;
};

// The name after the prefix matches in any case. Only the values "2" and "3" select a language.
// Anything else, including an empty or null value, numbers out of range and other names, gives 1.
TEST_F(HostedModule, DBSync_SelectsTheLanguageOrFallsBackToPortuguese) {
    const LanguageCase cases[] = {
        {"*BDE*LANGUAGE", QStringLiteral("2"), 2},   {"*BDE*LANGUAGE", QStringLiteral("3"), 3},
        {"*BDE*language", QStringLiteral("2"), 2},   {"*BDE*Language", QStringLiteral("3"), 3},
        {"*BDE*LANGUAGE", QStringLiteral("abc"), 1}, {"*BDE*LANGUAGE", QStringLiteral("2.5"), 1},
        {"*BDE*LANGUAGE", QStringLiteral(""), 1},    {"*BDE*LANGUAGE", std::nullopt, 1},
        {"*BDE*LANGUAGE", QStringLiteral("0"), 1},   {"*BDE*LANGUAGE", QStringLiteral("4"), 1},
        {"*BDE*LANGUAGE", QStringLiteral("-3"), 1},  {"*BDE*OTHER", QStringLiteral("2"), 1},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1=%2").arg(QLatin1String(c.name), c.value.value_or("<null>")).toStdString());
        // Starts from a language other than the expected one, so a DBSync that changed nothing
        // could not pass. Expecting 3 starts from 2, and any other case starts from 3.
        dataModule().siLangDispatcher_Main.setActiveLanguage(c.expected == 3 ? 2 : 3); // a change must show
        // Each DBSync consumes the row it read, so every iteration sees only its own row.
        insertSessionRow(QString::fromLatin1(c.name), 1, c.value);
        module().DBSync(hostHandle());
        EXPECT_EQ(dataModule().siLangDispatcher_Main.activeLanguage(), c.expected);
    }
}

// A handle issued for the session "Outra", created only if missing, must be refused with that
// message. The module stays unconnected, and the LANGUAGE row stays unread until a good handle is
// used.
TEST_F(HostedModule, DBSync_RefusesAHandleOfAnotherSessionAndLeavesTheRowsAlone) {
    db::Engine& engine = db::Engine::instance();
    db::Session* other = engine.findSession(QStringLiteral("Outra"));
    if (other == nullptr) other = &engine.createSession(QStringLiteral("Outra"));
    const host::HostConnection foreign(*other, QStringLiteral("SQLITE"), database().params());
    insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2"));

    EXPECT_EQ(errorOf([&] { module().DBSync(foreign.handle()); }),
              QStringLiteral("Database handle owned by a different session"));
    EXPECT_EQ(dataModule().Database1.state(), db::Database::State::NotConnected);
    EXPECT_EQ(remainingRowNames(), QStringLiteral("*BDE*LANGUAGE"));

    module().DBSync(hostHandle()); // the module recovers with a good handle
    EXPECT_EQ(dataModule().siLangDispatcher_Main.activeLanguage(), 2);
}

// The connection is made and then dropped at the end of the inner block, so `closed` holds a
// handle that was issued but no longer names a connection.
TEST_F(HostedModule, DBSync_RefusesHandlesThatNameNoConnection) {
    db::HandleId closed = 0;
    {
        host::HostConnection gone(db::Engine::instance().defaultSession(), QStringLiteral("SQLITE"),
                                  database().params());
        closed = gone.handle();
    }
    insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2"));
    const struct {
        const char* what;
        db::HandleId handle;
    } cases[] = {{"never issued", 0x7fffff00u}, {"already closed", closed}, {"no handle at all", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As just after load: not connected, the stored settings (this database) at hand.
        dataModule().Database1.close();
        dataModule().Database1.setParams(TDataModule_Library::storedParams());
        const QString error = errorOf([&] { module().DBSync(c.handle); });
        EXPECT_THAT(error.toStdString(), HasSubstr("Invalid database handle"));
        EXPECT_EQ(dataModule().Database1.state(), db::Database::State::NotConnected);
        // No handle was accepted, so the LANGUAGE row is still there after every case.
        EXPECT_EQ(remainingRowNames(), QStringLiteral("*BDE*LANGUAGE")); // nobody read them
    }
}

} // namespace
} // namespace korva::test
