/*
 * Answers small questions about the database session, each with one statement on the Data_Base
 * alias: the company's name and logo, the session user, the current company and the server clock.
 * Each function builds its own db::Query, sets its text and parameters, opens it and reads one
 * named field. The two logo lookups share a helper that turns every failure into nothing.
 */
#include "session_lookups.h"

#include "platform/db/query.h"

namespace korva {

namespace {
const QString kAlias = QStringLiteral("Data_Base");
}

QString maiusculasAscii(const QString& texto) {
    QString out = texto;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString NomeEmpresa(double empresa) {
    // A code of zero or less stands for every company and never reaches the database.
    if (empresa <= 0) return QStringLiteral("<Todas>");
    db::Query q(kAlias);
    q.setText(QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.open();
    return maiusculasAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

namespace {

// The bitmap the logo query gives, or nothing, silently.
std::optional<QImage> logotipo(db::Query& q) {
    try {
        q.open();
        // The end of the result is checked before the field is read, so an unknown company and an
        // empty LOGOTIPO both give nothing.
        if (q.eof() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull()) return std::nullopt;
        const QByteArray bytes = q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes();
        QImage image;
        // The bytes are decoded with BMP as the named format, and a failed decode gives nothing.
        if (!image.loadFromData(bytes, "BMP") || image.isNull()) return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt; // a missing logo never stops a report
    }
}

} // namespace

std::optional<QImage> LogotipoEmpresa() {
    db::Query q(kAlias);
    // No parameter is bound here, because the session's package function supplies the company.
    q.setSql({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
              QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
    return logotipo(q);
}

std::optional<QImage> LogotipoEmpresa(double empresa) {
    db::Query q(kAlias);
    q.setText(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    return logotipo(q);
}

QString UsuarioBanco() {
    db::Query q(kAlias);
    q.setText(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

Variant EmpresaPadrao() {
    db::Query q(kAlias);
    q.setText(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"));
    q.open();
    return Variant::fromInteger(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

DateTime DataHoraServidor() {
    db::Query q(kAlias);
    // SYSDATE reads the server's clock, not the local one.
    q.setText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

} // namespace korva
