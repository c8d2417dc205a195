#include "saldo_produzir_export.h"

#include "query_data_source.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_sink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace korva {

namespace {

// Numbers with "." whatever the locale, at the fifteen significant digits a
// double holds exactly, so sums of weights read as the decimal values they
// are (237.127, not 237.12699999999995): 1234.5, 10, -0.25.
QString numberText(double v) { return QString::number(v, 'g', 15); }

QString isoText(const DateTime& value) {
    return value.isMidnight() ? value.toIso(true) : value.toQDateTime().toString(Qt::ISODate);
}

QString csvField(const db::Field& field) {
    if (field.isNull()) return {};
    switch (field.kind()) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float:
        return numberText(field.asFloat());
    case db::FieldKind::DateTime:
        return isoText(field.asDateTime());
    default:
        break;
    }
    QString text = field.asString();
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(u'"', QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

QJsonValue jsonField(const db::Field& field) {
    if (field.isNull()) return QJsonValue::Null;
    switch (field.kind()) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float:
        return field.asFloat();
    case db::FieldKind::DateTime:
        return isoText(field.asDateTime());
    default:
        return field.asString();
    }
}

} // namespace

QByteArray saldoProduzirCsv(db::Query& query) {
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    QByteArray out = colunas.join(u',').toUtf8() + "\r\n";
    query.first();
    for (; !query.eof(); query.next()) {
        QStringList linha;
        for (const QString& coluna : colunas) linha << csvField(query.fieldByName(coluna));
        out += linha.join(u',').toUtf8() + "\r\n";
    }
    return out;
}

QByteArray saldoProduzirJson(db::Query& query) {
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    QJsonArray rows;
    query.first();
    for (; !query.eof(); query.next()) {
        QJsonObject row;
        for (const QString& coluna : colunas) row.insert(coluna, jsonField(query.fieldByName(coluna)));
        rows.append(row);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, const QString& fileName) {
    QueryDataSource rows(query);
    report::PdfSink sink(fileName, report.report().page().paperMm(), report.report().documentName());
    return report::generate(report.report(), rows, sink);
}

} // namespace korva
