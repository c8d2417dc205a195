/*
 * Turns the values of a dataset row into JSON values by the type a field map declares, and builds
 * one row's JSON object. linhaParaJSON walks a ListaCampos, works out each entry's JSON field name
 * and source column, reads the value through a LeitorDeLinha (leitorDaQuery binds one to a query's
 * current row) and types it with valorJSON. valorJSON hands text, booleans, cent rounding and
 * dates to the local helpers. A conversion failure comes back as EConvertError carrying the field
 * name and the type's name.
 */
#include "linha_para_json.h"

#include "platform/exception.h"

#include <cmath>

namespace korva::jsonmaps {

namespace {

// Built once, on the first call, as a copy of the module settings with a point as decimal
// separator, so numbers print and parse with a point whatever the module uses.
const FormatSettings& pontoDecimal() {
    static const FormatSettings fs = [] {
        FormatSettings s = moduleFormatSettings();
        s.decimalSeparator = QLatin1Char('.');
        return s;
    }();
    return fs;
}

QString textoDe(const Variant& v) {
    if (v.kind() == Variant::Kind::Date) {
        const DateTime d = v.toDateTime();
        const QString data = d.date().toString(QStringLiteral("dd/MM/yyyy"));
        // At midnight only the date is written; otherwise a space and the HH:mm:ss time follow it.
        return d.isMidnight() ? data : data + QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
    }
    if (v.kind() == Variant::Kind::Boolean) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toText(pontoDecimal());
}

bool booleanoDe(const Variant& v) {
    if (v.kind() == Variant::Kind::Boolean) return v.toBool();
    // Any nonzero number is true, so 0.5 gives true.
    if (v.isNumeric()) return v.toFloat() != 0.0;
    // Trimmed and upper-cased before the lookup, so " sim " matches SIM and "não" matches NÃO;
    // text in neither list throws.
    const QString t = v.toText().trimmed().toUpper();
    static const QStringList verdadeiros = {QStringLiteral("S"), QStringLiteral("SIM"), QStringLiteral("T"),
                                            QStringLiteral("TRUE"), QStringLiteral("1")};
    static const QStringList falsos = {QStringLiteral("N"), QStringLiteral("NAO"),   QStringLiteral("NÃO"),
                                       QStringLiteral("F"), QStringLiteral("FALSE"), QStringLiteral("0")};
    if (verdadeiros.contains(t)) return true;
    if (falsos.contains(t)) return false;
    throw EConvertError(QStringLiteral("'%1' is not a Boolean").arg(v.toText()));
}

// To the cent, half away from zero, after dropping the binary noise below
// the millionth: 1.005 and 2.675, stored as 1.00499.. and 2.67499.., give
// 1.01 and 2.68 as a person expects.
double centavos(double v) {
    if (!std::isfinite(v)) throw EConvertError(QStringLiteral("not a finite amount"));
    // Above this size the value is rounded straight to the cent, which keeps v * 1e6 well inside
    // the range of long long for llround.
    if (std::fabs(v) >= 1e12) return std::round(v * 100.0) / 100.0;
    const long long micro = std::llround(v * 1e6);
    // 2.675 gives micro 2675000, plus 5000 is 2680000, and the integer division by 10000 gives
    // 268, so 2.68; -2.675 subtracts 5000 and truncates toward zero to -268, so -2.68.
    const long long cents = (micro + (micro < 0 ? -5000 : 5000)) / 10000;
    return static_cast<double>(cents) / 100.0;
}

DateTime dataDe(const Variant& v) {
    // Strings are parsed as ISO text after trimming; other kinds use the variant's own date
    // conversion.
    if (v.isString()) return DateTime::fromIso(v.toText().trimmed());
    return v.toDateTime();
}

} // namespace

QJsonValue valorJSON(const Variant& valor, TJSONTipoCampo tipo, const QString& campo) {
    // A null or empty value becomes JSON null before any type is looked at, so it never throws.
    if (valor.isNull() || valor.isEmpty()) return QJsonValue::Null;
    try {
        switch (tipo) {
        case TJSONTipoCampo::tpString: return textoDe(valor);
        // Text is parsed with a point decimal; other kinds convert directly.
        case TJSONTipoCampo::tpNumeric: return valor.isString() ? valor.toFloat(pontoDecimal()) : valor.toFloat();
        case TJSONTipoCampo::tpInteger: return static_cast<qint64>(valor.toInteger());
        case TJSONTipoCampo::tpBoolean: return booleanoDe(valor);
        case TJSONTipoCampo::tpDate: return dataDe(valor).date().toString(QStringLiteral("yyyy-MM-dd"));
        case TJSONTipoCampo::tpDateTime: {
            const DateTime d = dataDe(valor);
            return d.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                   d.time().toString(QStringLiteral("HH:mm:ss"));
        }
        case TJSONTipoCampo::tpMoney: {
            return centavos(valor.isString() ? valor.toFloat(pontoDecimal()) : valor.toFloat());
        }
        }
    } catch (const EConvertError& e) {
        // Only EConvertError is rewrapped, for example "Field valor (tpMoney): ...". Other
        // exceptions pass through unchanged.
        throw EConvertError(QStringLiteral("Field %1 (%2): %3").arg(campo, nomeDoTipo(tipo), e.message()));
    }
    // Reached only for a tipo outside the enumerators.
    return QJsonValue::Null;
}

LeitorDeLinha leitorDaQuery(const db::Query& query) {
    // The query is captured by reference, so it must outlive the reader. Each call reads whatever
    // row is current at that moment.
    return [&query](const QString& coluna) -> std::optional<Variant> {
        const auto field = query.findField(coluna);
        if (!field) return std::nullopt;
        return field->asVariant();
    };
}

QJsonObject linhaParaJSON(const ListaCampos& lista, const LeitorDeLinha& linha) {
    QJsonObject objeto;
    for (int i = 0; i < lista.Count(); ++i) {
        const TDeDadosParaJSON* entrada = lista.Objects(i);
        // Slots whose entry has been taken hold nullptr and are skipped.
        if (!entrada) continue;
        // An entry with no API name is keyed by JSON field: its list string serves as both the
        // JSON name and the column name.
        const bool porChave = entrada->NomeColunaAPI().isEmpty();
        const QString campo = porChave ? lista.Strings(i) : entrada->NomeColunaAPI();
        const QString coluna = porChave ? lista.Strings(i) : entrada->NomeColunaDataSet();
        // An entry with either name empty produces nothing, not even a null.
        if (campo.isEmpty() || coluna.isEmpty()) continue;
        const std::optional<Variant> valor = linha(coluna);
        if (!valor) continue;
        // QJsonObject::insert replaces an existing key, so when two entries share a JSON field
        // name the later one wins.
        objeto.insert(campo, valorJSON(*valor, entrada->TipoDoCampoJSON(), campo));
    }
    return objeto;
}

} // namespace korva::jsonmaps
