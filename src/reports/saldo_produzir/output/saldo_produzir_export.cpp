/*
 * Streams report R201's query rows as CSV or JSON, and runs the printed report into a PDF sink.
 * Each text writer moves the query to its first row and resolves every report column to a query
 * index once. It then formats each field by its kind through the shared helpers: numberText for
 * numbers, isoText for dates, csvField or jsonField for the rest. The PDF writers wrap the query
 * in a QueryDataSource and let the report engine drive it. The device variant puts CountingSink
 * between the engine and the PDF sink to report progress.
 */
#include "saldo_produzir_export.h"

#include "query_data_source.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_sink.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korva {

namespace {

// Numbers with "." whatever the locale, as the decimal values they are:
// weights carry three decimals and their sums and differences pick up binary
// noise in the last digits (237.12699999999995), so a value is written with at
// most nine decimals and fifteen significant digits, trailing zeros dropped:
// 237.127, 10, -0.25.
QString numberText(double v) {
    if (!std::isfinite(v)) return QStringLiteral("null");
    // The digits before the point set the decimals, keeping fifteen significant digits.
    // 237.12699999999995 has 3, so 12 decimals clamp to 9 and "237.127000000" trims to 237.127.
    // 0.25 counts as 1 digit. 1e20 has 21, so it gets no decimals.
    const int integerDigits = v == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::fabs(v)))) + 1);
    const int decimals = std::clamp(15 - integerDigits, 0, 9);
    QString text = QString::number(v, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // A tiny negative such as -1e-10 prints as "-0.000000000" and trims to "-0", which is written
    // as plain 0.
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString isoText(const DateTime& value) {
    // A value at midnight goes through DateTime's own ISO text; any other value keeps its time
    // part in QDateTime's ISODate form.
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
    // Only text with a comma, a quote or a line break is quoted, with its quotes doubled: a"b,c
    // becomes "a""b,c".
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

// The query's index of each of the report's columns, looked up once.
std::vector<int> indicesDasColunas(db::Query& query) {
    std::vector<int> indices;
    indices.reserve(std::size_t(RelatorioSaldoProduzir::colunas().size()));
    for (const QString& coluna : RelatorioSaldoProduzir::colunas())
        indices.push_back(query.fieldByName(coluna).index());
    return indices;
}

// Hands each page on and tells the caller how many it has handed on.
class CountingSink final : public report::PageSink {
public:
    CountingSink(report::PageSink& next, const std::function<void(qint64)>& pageMade)
        : next_(next), pageMade_(pageMade) {}
    void addPage(report::Page page) override {
        next_.addPage(std::move(page));
        // The count rises only after the next sink has taken the page, so the callback hears pages
        // already handed on.
        if (pageMade_) pageMade_(++pages_);
    }
    void finish() override { next_.finish(); }

private:
    report::PageSink& next_;
    const std::function<void(qint64)>& pageMade_;
    qint64 pages_ = 0;
};

} // namespace

qint64 saldoProduzirCsv(db::Query& query, QIODevice& out, const std::function<void(qint64)>& rowDone) {
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    // The header is written before the query is touched, so an empty result still yields a
    // one-line file.
    out.write(colunas.join(u',').toUtf8() + "\r\n");
    query.first();
    // Resolved once here, so each row reads its fields by position rather than by name.
    const std::vector<int> indices = indicesDasColunas(query);
    qint64 rows = 0;
    QString linha;
    for (; !query.eof(); query.next()) {
        linha.clear();
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (i > 0) linha += u',';
            linha += csvField(query.field(indices[i]));
        }
        linha += QStringLiteral("\r\n");
        out.write(linha.toUtf8());
        if (rowDone) rowDone(++rows);
    }
    return rows;
}

qint64 saldoProduzirJson(db::Query& query, QIODevice& out, const std::function<void(qint64)>& rowDone) {
    // Written by hand so that the keys keep the columns' order.
    const QStringList& colunas = RelatorioSaldoProduzir::colunas();
    QStringList chaves;
    for (const QString& coluna : colunas) chaves << jsonString(coluna) + QStringLiteral(": ");
    out.write("[");
    query.first();
    const std::vector<int> indices = indicesDasColunas(query);
    qint64 rows = 0;
    QString linha;
    for (; !query.eof(); query.next()) {
        // Every object after the first starts with a comma, which keeps the array free of a
        // trailing comma.
        linha = rows == 0 ? QStringLiteral("\n  {") : QStringLiteral(",\n  {");
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (i > 0) linha += QStringLiteral(", ");
            linha += chaves[qsizetype(i)] + jsonField(query.field(indices[i]));
        }
        linha += u'}';
        out.write(linha.toUtf8());
        if (rowDone) rowDone(++rows);
    }
    // With no rows the output is "[]"; otherwise the closing bracket goes on a line of its own.
    out.write(rows == 0 ? "]\n" : "\n]\n");
    return rows;
}

int saldoProduzirPdf(RelatorioSaldoProduzirReport& report, db::Query& query, const QString& fileName) {
    QueryDataSource rows(query);
    // Paper size and document name come from the report's page settings, so the PDF matches the
    // printed form.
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
