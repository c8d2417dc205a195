#include "output_formats.h"

#include "saldo_produzir_xlsx.h"

#include "platform/exception.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "reports/saldo_produzir/output/saldo_produzir_export.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace korva::cli {

namespace {

QString writeBytes(QIODevice& device, const QByteArray& bytes) {
    device.write(bytes); // a failure is kept by the device and reported when the output is committed
    return {};
}

// A failed write is kept by the device and reported when the output is committed.
QString writeCsv(ReportContent& content, QIODevice& device) {
    saldoProduzirCsv(content.rows, device, content.written);
    return {};
}

QString writeJson(ReportContent& content, QIODevice& device) {
    saldoProduzirJson(content.rows, device, content.written);
    return {};
}

QString writePdf(ReportContent& content, QIODevice& device) {
    auto report = buildRelatorioSaldoProduzirReport(content.captions());
    const int pages = saldoProduzirPdf(*report, content.rows, device, content.written);
    return QStringLiteral("%1 page(s)").arg(pages);
}

// The workbook library writes files by name, so the workbook is built in a
// private temporary folder and its bytes go to the output like any format's.
QString writeXlsx(ReportContent& content, QIODevice& device) {
    const QTemporaryDir dir;
    if (!dir.isValid()) throw Exception(QStringLiteral("Cannot create a temporary folder for the workbook"));
    const QString path = dir.filePath(QStringLiteral("r201.xlsx"));
    const int rows = saldoProduzirXlsx(content.rows, path, content.written);
    QFile workbook(path);
    if (!workbook.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the workbook back: %1").arg(workbook.errorString()));
    while (!workbook.atEnd()) writeBytes(device, workbook.read(1 << 20)); // a megabyte at a time
    return QStringLiteral("%1 row(s)").arg(rows);
}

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

bool mayLayOutPages(int argc, const char* const* argv) {
    const QLatin1String option("--format");
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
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
