#include "saldo_produzir_export.h"

#include "query_data_source.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_sink.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Numbers with "." whatever the locale, as the decimal values they are:
// weights carry three decimals and their sums and differences pick up binary
// noise in the last digits (237.12699999999995), so a value is written with at
// most nine decimals and fifteen significant digits, trailing zeros dropped:
// 237.127, 10, -0.25.
QString numberText(double v) {
    if (!std::isfinite(v)) return QStringLiteral("null");
    const int integerDigits = v == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::fabs(v)))) + 1);
    const int decimals = std::clamp(15 - integerDigits, 0, 9);
    QString text = QString::number(v, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString isoText(const DateTime& value) {
    return value.isMidnight() ? value.toIso(true) : value.toQDateTime().toString(Qt::ISODate);
}

QString csvField(const db::Field& field) {
    if (field.isNull()) return {};
    switch (field.kind()) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float: return numberText(field.asFloat());
    case db::FieldKind::DateTime: return isoText(field.asDateTime());
    default: break;
    }
    QString text = field.asString();
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(u'"', QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

// A JSON string literal with the escapes JSON requires.
QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString jsonField(const db::Field& field) {
    if (field.isNull()) return QStringLiteral("null");
    switch (field.kind()) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float: return numberText(field.asFloat());
    case db::FieldKind::DateTime: return jsonString(isoText(field.asDateTime()));
    default: return jsonString(field.asString());
    }
}

// Hands each page on and tells the caller how many it has handed on.
class CountingSink final : public report::PageSink {
public:
    CountingSink(report::PageSink& next, const std::function<void(qint64)>& pageMade)
        : next_(next), pageMade_(pageMade) {}
    void addPage(report::Page page) override {
        next_.addPage(std::move(page));
        if (pageMade_) pageMade_(++pages_);
    }
    void finish() override { next_.finish(); }

private:
    report::PageSink& next_;
    const std::function<void(qint64)>& pageMade_;
    qint64 pages_ = 0;
};

} // namespace

QByteArray saldoProduzirCsv(db::Query& query, const std::function<void(qint64)>& rowDone) {
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    QByteArray out = colunas.join(u',').toUtf8() + "\r\n";
    qint64 rows = 0;
    query.first();
    for (; !query.eof(); query.next()) {
        QStringList linha;
        for (const QString& coluna : colunas) linha << csvField(query.fieldByName(coluna));
        out += linha.join(u',').toUtf8() + "\r\n";
        if (rowDone) rowDone(++rows);
    }
    return out;
}

QByteArray saldoProduzirJson(db::Query& query, const std::function<void(qint64)>& rowDone) {
    // Written by hand so that the keys keep the columns' order.
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    QString out = QStringLiteral("[");
    bool primeira = true;
    qint64 rows = 0;
    query.first();
    for (; !query.eof(); query.next()) {
        out += primeira ? QStringLiteral("\n  {") : QStringLiteral(",\n  {");
        primeira = false;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            if (i > 0) out += QStringLiteral(", ");
            out += jsonString(colunas[i]) + QStringLiteral(": ") + jsonField(query.fieldByName(colunas[i]));
        }
        out += u'}';
        if (rowDone) rowDone(++rows);
    }
    out += primeira ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
    return out.toUtf8();
}

int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, const QString& fileName) {
    QueryDataSource rows(query);
    report::PdfSink sink(fileName, report.report().page().paperMm(), report.report().documentName());
    return report::generate(report.report(), rows, sink);
}

int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, QIODevice& device,
                     const std::function<void(qint64)>& pageMade) {
    QueryDataSource rows(query);
    report::PdfSink pdf(device, report.report().page().paperMm(), report.report().documentName());
    CountingSink sink(pdf, pageMade);
    return report::generate(report.report(), rows, sink);
}

} // namespace korva
