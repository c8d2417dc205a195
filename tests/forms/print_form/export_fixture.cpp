/*
 * Sets up what every export test shares: fixed format settings, a temporary folder, recorded
 * message boxes and program starts, plus ready-made queries and file helpers. The constructor puts
 * the fixed settings and the two recorders in place for as long as the fixture lives, through the
 * scoped members. The query helpers set the statement, declare any field types and only then open,
 * so rows are read with those types. bytesOf and writeBytes let a test plant an earlier file and
 * compare it byte for byte afterwards.
 */
#include "export_fixture.h"

namespace korva::test {

namespace {
// Both the decimal point and the dd/mm/yyyy date pattern are fixed, so cell formats and texts do
// not follow the machine's locale.
FormatSettings fixedSettings() {
    FormatSettings fs;
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u',';
    return fs;
}
} // namespace

// The header declares boxes_ and launcher_ before the scoped members, so each recorder exists
// before its scope binds it and outlives that scope.
ExportFixture::ExportFixture()
    : formats_(fixedSettings(), fixedSettings()), boxScope_(boxes_), launcherScope_(launcher_) {}

std::unique_ptr<db::Query> ExportFixture::openQuery(const QString& sql) {
    auto q = std::make_unique<db::Query>();
    q->setText(sql);
    q->open();
    return q;
}

std::unique_ptr<db::Query> ExportFixture::sampleRows() {
    auto q = std::make_unique<db::Query>();
    q->setText(QStringLiteral(
        "select '00123' as CODIGO, 1250.5 as PESO, 7 as QTDE, '2024-06-28 00:00:00' as DATA_PRODUCAO, "
        "'2024-06-28 14:30:00' as EMISSAO, 'Carne bovina desossada' as DESCRICAO from dual "
        "union all select '00456', 0.125, 3000000000, '2024-01-02 00:00:00', null, 'Miúdos' from dual "
        "union all select 'A-9', -3.75, 0, '2023-12-31 00:00:00', '2023-12-31 08:00:00', null from dual"));
    // Expression columns carry no declared type: the two dates are declared, as a table's would be.
    q->defineField(QStringLiteral("DATA_PRODUCAO"), db::FieldKind::DateTime);
    q->defineField(QStringLiteral("EMISSAO"), db::FieldKind::DateTime);
    q->open();
    return q;
}

// "where 1 = 0" yields no rows but still names the columns CODIGO and PESO, so a test can check
// the header of an empty export.
std::unique_ptr<db::Query> ExportFixture::emptyRows() {
    return openQuery(QStringLiteral("select 'x' as CODIGO, 1.5 as PESO from dual where 1 = 0"));
}

QByteArray ExportFixture::bytesOf(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExportFixture::writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT here returns from writeBytes only, not from the calling test, but it is
    // still recorded as a failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace korva::test
