// Measures the report engine writing report R201 to PDF with its real layout:
// pages, seconds, pages per second and the process's peak resident memory
// (VmHWM), at 1,000, 10,000 and 100,000 rows. The rows are those of report
// R201 on the demo database (r201_rows.json, as `r201 --format json` writes
// them) repeated to the row count.
//
// Without arguments it runs itself once per size and run, so every figure
// comes from a whole, fresh process, and reports the median of the runs. When
// /usr/bin/python3 (the Debian one) can import ReportLab, the optional yardstick r201_reportlab.py draws
// the same page from the same rows, run for run beside the engine, and the
// table gives the engine's time as a ratio of it. The machine may be shared,
// so CPU seconds (user + system of the child) are shown beside wall seconds.
//
//   report_bench [--sizes 1000,10000,100000] [--runs 3] [--no-yardstick]
//   report_bench --rows N [--out FILE]     one generation, one line of figures
//   report_bench --rows N --layout-only    the same with the pages laid out and
//                                          dropped: the layout's share of the time
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/report/data_source.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_sink.h"
#include "platform/variant.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace korva;
using namespace korva::report;

namespace {

const QString kRowsFile = QStringLiteral(KORVA_BENCH_REPORT_DIR "/r201_rows.json");
const QString kYardstick = QStringLiteral(KORVA_BENCH_REPORT_DIR "/r201_reportlab.py");

// The sample rows repeated until `rows` have been read; values are built once.
class RepeatingSource final : public DataSource {
public:
    RepeatingSource(const QString& jsonFile, long rows) : rows_(rows) {
        QFile file(jsonFile);
        if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(jsonFile));
        const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
        if (array.isEmpty()) qFatal("no rows in %s", qPrintable(jsonFile));
        const QStringList weights = {QStringLiteral("recebido"), QStringLiteral("expedido"), QStringLiteral("peso"),
                                     QStringLiteral("produzido"), QStringLiteral("aproduzir")};
        for (const QString& key : array.first().toObject().keys()) columns_.insert(key.toLower(), columns_.size());
        for (const auto& entry : array) {
            const QJsonObject object = entry.toObject();
            std::vector<Variant> row(static_cast<std::size_t>(columns_.size()));
            for (auto it = object.begin(); it != object.end(); ++it) {
                const QString key = it.key().toLower();
                Variant& v = row[static_cast<std::size_t>(columns_.value(key))];
                if (it->isNull())
                    v = Variant::null();
                else if (it->isDouble())
                    v = weights.contains(key) ? Variant::fromDouble(it->toDouble())
                                              : Variant::fromInteger(static_cast<std::int32_t>(it->toDouble()));
                else if (key.startsWith(QLatin1String("data_")))
                    v = Variant::fromDateTime(DateTime::fromIso(it->toString()));
                else
                    v = Variant::fromUString(it->toString());
            }
            sample_.push_back(std::move(row));
        }
    }
    void first() override { row_ = 0; }
    bool eof() const override { return row_ >= rows_; }
    void next() override { ++row_; }
    Variant value(const QString& field) const override {
        return sample_[static_cast<std::size_t>(row_ % static_cast<long>(sample_.size()))]
                      [static_cast<std::size_t>(columns_.value(field.toLower()))];
    }

private:
    QHash<QString, qsizetype> columns_;
    std::vector<std::vector<Variant>> sample_;
    long rows_;
    long row_ = 0;
};

RelatorioSaldoProduzirCaptions captions() {
    RelatorioSaldoProduzirCaptions c;
    c.usuario = QStringLiteral("bench");
    c.empresa = QStringLiteral("(1) FRIGORIFICO DEMONSTRACAO LTDA");
    c.dataInicial = QStringLiteral("01/01/2024");
    c.dataFinal = QStringLiteral("31/12/2024");
    c.dataBase = QStringLiteral("31/12/2024");
    return c;
}

long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Takes the pages and drops them.
class DiscardingSink final : public PageSink {
public:
    void addPage(Page) override {}
};

// One generation in this process: "pages seconds peak-kB bytes" on stdout.
int runOne(long rows, QString out, bool layoutOnly) {
    QTemporaryDir dir;
    if (out.isEmpty()) out = dir.filePath(QStringLiteral("r201.pdf"));
    RepeatingSource data(kRowsFile, rows);
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    {
        auto r201 = buildRelatorioSaldoProduzirReport(captions());
        std::unique_ptr<PageSink> sink;
        if (layoutOnly)
            sink = std::make_unique<DiscardingSink>();
        else
            sink = std::make_unique<PdfSink>(out, r201->report().page().paperMm(), r201->report().documentName());
        FormatSettings brazilian; // as the plant's regional settings give them
        brazilian.decimalSeparator = u',';
        brazilian.thousandSeparator = u'.';
        GenerationOptions options;
        options.formats = &brazilian;
        pages = generate(r201->report(), data, *sink, options);
    }
    std::printf("%d %.3f %ld %lld\n", pages, timer.nsecsElapsed() / 1e9, peakKb(),
                static_cast<long long>(QFileInfo(out).size()));
    return 0;
}

struct Figures {
    int pages = 0;
    double wall = 0; // whole process, seconds
    double cpu = 0;  // user + system of the process
    long peakKb = 0;
    long long bytes = 0;
};

double cpuOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a whole process and reads "pages seconds peak-kB bytes" from its output.
std::optional<Figures> runChild(const QString& program, const QStringList& arguments) {
    QProcess child;
    const double cpuBefore = cpuOfChildren();
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    child.waitForFinished(-1);
    Figures f;
    f.wall = timer.nsecsElapsed() / 1e9;
    f.cpu = cpuOfChildren() - cpuBefore;
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || out.size() != 4) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), child.readAllStandardError().constData());
        return std::nullopt;
    }
    f.pages = out[0].toInt();
    f.peakKb = out[2].toLong();
    f.bytes = out[3].toLongLong();
    return f;
}

Figures median(std::vector<Figures> runs) {
    auto mid = [&](auto member) {
        std::vector<double> v;
        v.reserve(runs.size());
        for (const Figures& f : runs) v.push_back(static_cast<double>(f.*member));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Figures m = runs.front();
    m.wall = mid(&Figures::wall);
    m.cpu = mid(&Figures::cpu);
    m.peakKb = static_cast<long>(mid(&Figures::peakKb));
    return m;
}

bool yardstickAvailable() {
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import reportlab")});
    return probe.waitForFinished(-1) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    if (args.contains(QStringLiteral("--rows")))
        return runOne(option(QStringLiteral("--rows"), {}).toLong(), option(QStringLiteral("--out"), {}),
                      args.contains(QStringLiteral("--layout-only")));

    QList<long> sizes;
    for (const QString& s : option(QStringLiteral("--sizes"), QStringLiteral("1000,10000,100000")).split(u','))
        sizes.append(s.toLong());
    const int runs = std::max(1, option(QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const bool yardstick = !args.contains(QStringLiteral("--no-yardstick")) && yardstickAvailable();
    if (!yardstick) std::printf("ReportLab not available: the yardstick is skipped\n");

    std::printf("median of %d runs, whole process; CPU = user + system\n", runs);
    std::printf("%-9s %8s %6s %8s %8s %9s %10s %11s %12s\n", "", "rows", "pages", "wall s", "CPU s", "pages/s",
                "pages/CPUs", "VmHWM kB", "PDF bytes");
    QTemporaryDir dir;
    std::vector<long> peaks;
    std::vector<double> ratios;
    for (long rows : sizes) {
        const QString n = QString::number(rows);
        std::vector<Figures> engine, python;
        for (int r = 0; r < runs; ++r) { // side by side, so both see the same load
            const auto e = runChild(app.applicationFilePath(), {QStringLiteral("--rows"), n});
            if (!e) return 1;
            engine.push_back(*e);
            if (!yardstick) continue;
            const auto p = runChild(QStringLiteral("/usr/bin/python3"),
                                    {kYardstick, QStringLiteral("--rows"), n, QStringLiteral("--json"), kRowsFile,
                                     QStringLiteral("--out"), dir.filePath(QStringLiteral("reportlab.pdf"))});
            if (!p) return 1;
            python.push_back(*p);
        }
        auto print = [&](const char* who, const Figures& f) {
            std::printf("%-9s %8ld %6d %8.2f %8.2f %9.1f %10.1f %11ld %12lld\n", who, rows, f.pages, f.wall, f.cpu,
                        f.pages / f.wall, f.pages / f.cpu, f.peakKb, f.bytes);
        };
        const Figures e = median(engine);
        print("engine", e);
        peaks.push_back(e.peakKb);
        if (yardstick) {
            const Figures p = median(python);
            print("reportlab", p);
            std::printf("%-9s %8ld   engine / reportlab: wall %.2f, CPU %.2f (target <= 0.33)\n", "ratio", rows,
                        e.wall / p.wall, e.cpu / p.cpu);
        }
    }
    if (peaks.size() >= 2) {
        const double ratio = static_cast<double>(peaks.back()) / static_cast<double>(peaks[peaks.size() - 2]);
        std::printf("peak memory %ld rows / %ld rows: %.2f (limit 1.10) %s\n", sizes.back(), sizes[sizes.size() - 2],
                    ratio, ratio <= 1.1 ? "ok" : "EXCEEDED");
        return ratio <= 1.1 ? 0 : 2;
    }
    return 0;
}
