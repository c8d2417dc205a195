// The five session lookups on a real host database.
#include "r201_fixture.h"

#include "library/session_lookups.h"
#include "platform/db/engine.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace korva;

namespace {

class SessionLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dados.company(1, QStringLiteral("São Paulo Carnes"));
        dados.company(2, QStringLiteral("frigorífico modelo ltda"));
        dados.company(3, QStringLiteral("Sem Logo"));
    }
    void setEmpresa(double codigo) {
        db::Query q;
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
        q.execSQL();
    }
    test::ConnectedDatabase db;
    test::R201Builder dados{db.dir().path()};
};

TEST(NomeEmpresaWithoutDatabase, ZeroOrLessGivesTodasWithoutAStatement) {
    // No database answers to Data_Base here: any statement would fail.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
}

TEST_F(SessionLookupsTest, NomeEmpresaRaisesOnlyAToZ) {
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("SãO PAULO CARNES"));
    EXPECT_EQ(NomeEmpresa(2), QStringLiteral("FRIGORíFICO MODELO LTDA"));
    EXPECT_EQ(NomeEmpresa(99), QString());
}

TEST_F(SessionLookupsTest, EmpresaPadraoIsTheSessionCompanyOrZero) {
    Variant v = EmpresaPadrao();
    EXPECT_EQ(v.kind(), Variant::Kind::Integer);
    EXPECT_EQ(v.toInteger(), 0);
    EXPECT_EQ(NomeEmpresa(static_cast<double>(v.toInteger())), QStringLiteral("<Todas>"));
    setEmpresa(2);
    v = EmpresaPadrao();
    EXPECT_EQ(v.kind(), Variant::Kind::Integer);
    EXPECT_EQ(v.toInteger(), 2);
}

TEST_F(SessionLookupsTest, LogotipoEmpresaGivesTheBitmapOrNothing) {
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "no current company";
    setEmpresa(3);
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "company without a logo";
    setEmpresa(1);
    dados.setLogo(1, QByteArray("not a bitmap at all"));
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "bytes that are not a bitmap";

    QImage imagem(7, 5, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagem.save(&buffer, "BMP"));
    dados.setLogo(1, bmp);
    const std::optional<QImage> logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(7, 5));
    EXPECT_EQ(logo->pixelColor(3, 2), QColor(Qt::red));
}

TEST_F(SessionLookupsTest, UsuarioBancoIsTheConnectionsUser) {
    EXPECT_EQ(UsuarioBanco().toLower(), QStringLiteral("tester"));
}

TEST_F(SessionLookupsTest, DataHoraServidorIsTheServerClockNotTheLocalOne) {
    const DateTime servidor = DateTime::fromParts(2031, 2, 3, 4, 5, 6);
    db::Engine::instance().setServerClock([servidor] { return servidor; });
    const DateTime lido = DataHoraServidor();
    db::Engine::instance().setServerClock({});
    EXPECT_EQ(lido, servidor);
}

} // namespace
