// Measures the report engine writing PDF: pages per second and the process's
// peak resident memory (VmHWM). Without arguments it runs itself once per
// size, so every size starts from a clean process, and prints a table and the
// memory ratio between the two largest sizes.
#include "platform/report/data_source.h"
#include "platform/report/data_text.h"
#include "platform/report/generator.h"
#include "platform/report/label.h"
#include "platform/report/line_element.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/sum_field.h"
#include "platform/report/system_value.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace korva;
using namespace korva::report;

namespace {

// Rows made up on the fly, so the source itself holds no memory.
class SyntheticSource final : public DataSource {
public:
    explicit SyntheticSource(long rows) : rows_(rows) {}
    void first() override { row_ = 0; }
    bool eof() const override { return row_ >= rows_; }
    void next() override { ++row_; }
    Variant value(const QString& field) const override {
        const QString f = field.toUpper();
        if (f == QLatin1String("CODIGO")) return Variant::fromInteger(static_cast<int>(row_ / 7));
        if (f == QLatin1String("DESCRICAO"))
            return Variant::fromUString(QStringLiteral("PRODUTO %1 CORTE ESPECIAL RESFRIADO").arg(row_ / 7));
        if (f == QLatin1String("ORIGEM")) return Variant::fromUString(QStringLiteral("GTA 2024/%1").arg(row_));
        if (f == QLatin1String("DATA")) return Variant::fromDateTime(DateTime(45000 + row_ % 300));
        return Variant::fromDouble(static_cast<double>(row_ % 997) * 1.375);
    }

private:
    long rows_;
    long row_ = 0;
};

void buildReport(Report& report) {
    const FontSpec body{QStringLiteral("Arial"), 6};
    const FontSpec bold{QStringLiteral("Arial"), 7, true};
    report.page() = PageSetup{210.079, 297.127, 6.35, 6.35, 6.35, 6.35};
    Band& header = report.pageHeader();
    header.setHeightMm(20);
    header.add<Label>(QStringLiteral("title"), MmRect{100, 5, 0, 7}, QStringLiteral("Benchmark"),
                      FontSpec{QStringLiteral("Arial"), 16, true});
    header.add<LineElement>(QStringLiteral("rule"), MmRect{0, 15, 197.379, 0});
    Group& group = report.addGroup(QStringLiteral("product"), QStringLiteral("CODIGO"));
    group.header().setHeightMm(0.265);
    group.header().add<LineElement>(QStringLiteral("g"), MmRect{0, 0, 197.379, 0});
    group.footer().setHeightMm(4.233);
    Band& detail = report.detail();
    detail.setHeightMm(3.175);
    detail.setGrows(true);
    detail.add<DataText>(QStringLiteral("c"), MmRect{0.5, 0, 12.7, 3}, QStringLiteral("CODIGO"), body).setSuppressRepeats(true);
    auto& d = detail.add<DataText>(QStringLiteral("d"), MmRect{14.3, 0, 43.6, 3}, QStringLiteral("DESCRICAO"), body);
    d.setSuppressRepeats(true);
    d.setMultiLine(true);
    detail.add<DataText>(QStringLiteral("o"), MmRect{89.9, 0, 28.6, 3}, QStringLiteral("ORIGEM"), body).setMultiLine(true);
    detail.add<DataText>(QStringLiteral("p"), MmRect{120.2, 0, 14.5, 3}, QStringLiteral("DATA"), body, Qt::AlignLeft,
                         QStringLiteral("DD/MM/YYYY"));
    const char* numeric[] = {"RECEBIDO", "PRODUZIDO", "EXPEDIDO", "APRODUZIR"};
    double left = 132.4;
    for (const char* field : numeric) {
        const QString f = QString::fromLatin1(field);
        detail.add<DataText>(f, MmRect{left, 0, 15, 3}, f, body, Qt::AlignRight, QStringLiteral("#,##0.000"));
        group.footer().add<SumField>(f + QStringLiteral("_g"), MmRect{left, 0.5, 15, 3}, f, bold, Qt::AlignRight,
                                     QStringLiteral("#,##0.000"), &group);
        report.summary().add<SumField>(f + QStringLiteral("_t"), MmRect{left, 0.5, 15, 3}, f, bold, Qt::AlignRight,
                                       QStringLiteral("#,##0.000"));
        left += 16;
    }
    report.summary().setHeightMm(4.5);
    Band& footer = report.pageFooter();
    footer.setHeightMm(4.763);
    footer.add<LineElement>(QStringLiteral("f"), MmRect{0, 0, 197.379, 0});
    footer.add<SystemValue>(QStringLiteral("now"), MmRect{130, 0.5, 30, 4}, SystemValue::Kind::DateTime, body,
                            Qt::AlignLeft, QStringLiteral("dd/mm/yyyy hh:nn"));
    footer.add<SystemValue>(QStringLiteral("page"), MmRect{195, 0.5, 10, 4}, SystemValue::Kind::PageNumber, body);
}

long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int runOne(long rows) {
    QTemporaryDir dir;
    Report report;
    buildReport(report);
    SyntheticSource data(rows);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    int pages = 0;
    {
        PdfSink sink(dir.filePath(QStringLiteral("bench.pdf")), report.page().paperMm());
        pages = generate(report, data, sink);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const qint64 bytes = QFileInfo(dir.filePath(QStringLiteral("bench.pdf"))).size();
    std::printf("%ld %d %.3f %.3f %ld %lld\n", rows, pages, seconds, cpuSeconds, peakKb(),
                static_cast<long long>(bytes));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--rows") return runOne(QByteArray(argv[2]).toLong());

    // Wall time suffers when the machine is busy; CPU time shows the engine's own cost.
    std::printf("%10s %8s %9s %10s %9s %12s %12s %12s\n", "rows", "pages", "seconds", "pages/s", "CPU s",
                "pages/CPU s", "VmHWM kB", "PDF bytes");
    QList<long> peaks;
    for (long rows : {1000L, 10000L, 100000L}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rows"), QString::number(rows)});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 6) {
            std::printf("%10ld failed: %s\n", rows, child.readAllStandardError().constData());
            return 1;
        }
        const double seconds = f[2].toDouble();
        const double cpu = f[3].toDouble();
        std::printf("%10ld %8d %9.2f %10.1f %9.2f %12.1f %12ld %12lld\n", rows, f[1].toInt(), seconds,
                    f[1].toInt() / seconds, cpu, f[1].toInt() / cpu, f[4].toLong(), f[5].toLongLong());
        peaks.append(f[4].toLong());
    }
    const double ratio = static_cast<double>(peaks[2]) / static_cast<double>(peaks[1]);
    std::printf("peak memory 100,000 rows / 10,000 rows: %.2f (limit 1.50) %s\n", ratio, ratio <= 1.5 ? "ok" : "EXCEEDED");
    return ratio <= 1.5 ? 0 : 2;
}
