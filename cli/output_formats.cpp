/*
 * Holds the table of the batch tool's output formats and the lookups that read it. Each row pairs
 * a format name with a writer. The writer streams the open balance query into an OutputTarget's
 * device and reports progress through ReportContent::written. findOutputFormat, outputFormatNames
 * and the --format help all read the same table, so one new row shows up everywhere.
 * mayLayOutPages scans the raw command line before any application object exists, to decide
 * whether fonts, and so a GUI application, are needed.
 */
#include "output_formats.h"

#include "saldo_produzir_xlsx.h"

#include "platform/output/output_target.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "reports/saldo_produzir/output/saldo_produzir_export.h"

#include <QStringList>

namespace korva::cli {

namespace {

// A failed write is kept by the device and reported when the output is committed.
QString writeCsv(ReportContent& content, output::OutputTarget& output) {
    saldoProduzirCsv(content.rows, output.device(), content.written);
    return {};
}

QString writeJson(ReportContent& content, output::OutputTarget& output) {
    saldoProduzirJson(content.rows, output.device(), content.written);
    return {};
}

QString writePdf(ReportContent& content, output::OutputTarget& output) {
    auto report = buildRelatorioSaldoProduzirReport(content.captions());
    // Only this writer asks for the captions, so the row formats never build them. The returned
    // text becomes the summary line on standard error.
    const int pages = saldoProduzirPdf(*report, content.rows, output.device(), content.written);
    return QStringLiteral("%1 page(s)").arg(pages);
}

QString writeXlsx(ReportContent& content, output::OutputTarget& output) {
    const int rows = saldoProduzirXlsx(content.rows, output, content.written);
    return QStringLiteral("%1 row(s)").arg(rows);
}

// The row order is the order of the names in help and in messages. Only pdf has laysOutPages set.
const OutputFormat kFormats[] = {
    {"csv", "comma-separated rows with a header line", "rows", false, writeCsv},
    {"json", "an array of row objects", "rows", false, writeJson},
    {"pdf", "the printed report", "pages", true, writePdf},
    {"xlsx", "a workbook whose weights and dates are numbers and dates", "rows", false, writeXlsx},
};

} // namespace

std::span<const OutputFormat> outputFormats() { return kFormats; }

const OutputFormat* findOutputFormat(const QString& name) {
    for (const OutputFormat& format : kFormats)
        if (name.compare(QLatin1String(format.name), Qt::CaseInsensitive) == 0) return &format;
    return nullptr;
}

QString outputFormatNames() {
    QStringList names;
    for (const OutputFormat& format : kFormats) names << QString::fromLatin1(format.name);
    return names.join(QStringLiteral(", "));
}

// Any doubt answers true: a --format with no value, an unknown name, or a page format. With
// "--format csv --format=pdf" the scan returns true at pdf. "--format csv" alone returns false. A
// command line with no --format returns true.
bool mayLayOutPages(int argc, const char* const* argv) {
    const QLatin1String option("--format");
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Words after "--" are not options, so the scan stops there.
        if (argument == QLatin1String("--")) break;
        QString value;
        if (argument == option) {
            if (i + 1 >= argc) return true;
            value = QString::fromLocal8Bit(argv[++i]);
        } else if (argument.startsWith(option + u'=')) {
            value = argument.mid(option.size() + 1);
        } else {
            continue;
        }
        const OutputFormat* format = findOutputFormat(value);
        if (!format || format->laysOutPages) return true;
        named = true;
    }
    return !named;
}

} // namespace korva::cli
