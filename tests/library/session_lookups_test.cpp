// The five session lookups on a real host database, on both engines.
#include "r201_fixture.h"
#include "support/bitmap_logo.h"

#include "library/session_lookups.h"
#include "platform/db/engine.h"

#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace korva;

namespace {

// The constructor seeds three companies through the R201Builder bound to `db`. The second name is
// lower case with accents, and the third company never gets a logo.
class SessionLookupsTest : public test::BothEnginesTest {
protected:
    SessionLookupsTest() {
        dados.company(1, QStringLiteral("São Paulo Carnes"));
        dados.company(2, QStringLiteral("frigorífico modelo ltda"));
        dados.company(3, QStringLiteral("Sem Logo"));
    }
    // Sets the session's current company through the package procedure. `EmpresaPadrao` and the
    // no-argument `LogotipoEmpresa` read this value afterwards.
    void setEmpresa(double codigo) {
        db::Query q;
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
        q.execSQL();
    }
    test::R201Builder dados{db};
};

// A plain TEST with no engine parameter. It shows that codes 0 and below yield "<Todas>" without
// running any statement.
TEST(NomeEmpresaWithoutDatabase, ZeroOrLessGivesTodasWithoutAStatement) {
    // No database answers to Data_Base here: any statement would fail.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
}

TEST_P(SessionLookupsTest, NomeEmpresaRaisesOnlyAToZ) {
    // Only ASCII letters are raised: "ã" and "í" stay lower case inside the upper-cased names. An
    // unknown code such as 99 yields an empty string.
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("SãO PAULO CARNES"));
    EXPECT_EQ(NomeEmpresa(2), QStringLiteral("FRIGORíFICO MODELO LTDA"));
    EXPECT_EQ(NomeEmpresa(99), QString());
}

// Before any company is set, the result is an Integer 0, which NomeEmpresa turns into "<Todas>".
// After setEmpresa(2), the same call returns the Integer 2.
TEST_P(SessionLookupsTest, EmpresaPadraoIsTheSessionCompanyOrZero) {
    Variant v = EmpresaPadrao();
    EXPECT_EQ(v.kind(), Variant::Kind::Integer);
    EXPECT_EQ(v.toInteger(), 0);
    EXPECT_EQ(NomeEmpresa(static_cast<double>(v.toInteger())), QStringLiteral("<Todas>"));
    setEmpresa(2);
    v = EmpresaPadrao();
    EXPECT_EQ(v.kind(), Variant::Kind::Integer);
    EXPECT_EQ(v.toInteger(), 2);
}

TEST_P(SessionLookupsTest, LogotipoEmpresaGivesTheBitmapOrNothing) {
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "no current company";
    setEmpresa(3);
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "company without a logo";
    setEmpresa(1);
    // Stored bytes that do not decode as a bitmap give an empty optional, not an error.
    dados.setLogo(1, QByteArray("not a bitmap at all"));
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "bytes that are not a bitmap";

    // A 7x5 red bitmap, so both the decoded size and a pixel from the middle can be checked.
    const QByteArray bmp = test::bitmapLogo(QSize(7, 5), Qt::red);
    ASSERT_FALSE(bmp.isEmpty());
    dados.setLogo(1, bmp);
    const std::optional<QImage> logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(7, 5));
    EXPECT_EQ(logo->pixelColor(3, 2), QColor(Qt::red));

    // A company's own logo, whatever company the session is on.
    EXPECT_FALSE(LogotipoEmpresa(3).has_value()) << "company without a logo";
    // With the session on company 3, which has no logo, asking for company 1 by code still returns
    // company 1's image, equal to the one read through the session.
    setEmpresa(3);
    const std::optional<QImage> daEmpresa1 = LogotipoEmpresa(1);
    ASSERT_TRUE(daEmpresa1.has_value());
    EXPECT_EQ(*daEmpresa1, *logo);
}

TEST_P(SessionLookupsTest, UsuarioBancoIsTheConnectionsUser) {
    // Compared in lower case, so the case in which the engine reports the user name does not
    // matter.
    EXPECT_EQ(UsuarioBanco().toLower(), QStringLiteral("tester"));
}

TEST_P(SessionLookupsTest, DataHoraServidorIsTheServerClockNotTheLocalOne) {
    // On a server engine, the session time zone is moved far from the local one. The result must
    // then match the server's own timestamp and differ from the local clock.
    if (onServer()) {
        // The server's own clock in its session's time zone, whole seconds;
        // a session far from the local zone shows it is not the local clock.
        db.exec(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
        const DateTime lido = DataHoraServidor();
        const DateTime servidor = DateTime::fromIso(
            db.scalar(QStringLiteral("select to_char(localtimestamp(0), 'YYYY-MM-DD HH24:MI:SS') from dual")));
        // `days()` counts in days with fractions, so multiplying by 86400 gives seconds: the two
        // readings must lie within 2 seconds.
        EXPECT_LE(std::abs(lido.days() - servidor.days()) * 86400, 2.0) << lido.toIso().toStdString();
        const DateTime local = DateTime::fromQDateTime(QDateTime::currentDateTime());
        // Multiplying by 24 gives hours: the result must be more than an hour away from the local
        // clock.
        EXPECT_GT(std::abs(lido.days() - local.days()) * 24, 1.0) << "the local clock was read";
        return;
    }
    const DateTime servidor = DateTime::fromParts(2031, 2, 3, 4, 5, 6);
    // On the other engine, the server clock is injected and then cleared to its default right
    // after the read, before any expectation is checked.
    db::Engine::instance().setServerClock([servidor] { return servidor; });
    const DateTime lido = DataHoraServidor();
    db::Engine::instance().setServerClock({});
    EXPECT_EQ(lido, servidor);
}

// Instantiates the session-lookup suite on both engines.
KORVA_ON_BOTH_ENGINES(SessionLookupsTest);

} // namespace
