// Measures the report preview on a report of about 1,000 pages (the R201
// layout over made-up rows): the time until page 1 is on screen against the
// time the engine needs for the whole report, and the memory the kept pages
// cost. Page 1 must be on screen within 5% of the full generation time.
#include "forms/preview/report_viewer.h"
#include "forms/preview/tf_preview.h"

#include "platform/report/generator.h"
#include "platform/report/page_sink.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

#include <cstdio>

using namespace korva;

namespace {

// R201's thirteen columns, made up on the fly: 40 rows per product.
class SyntheticBalance final : public report::DataSource {
public:
    // `rows` is the total the source reports before eof.
    explicit SyntheticBalance(long rows) : rows_(rows) {}
    void first() override { row_ = 0; }
    bool eof() const override { return row_ >= rows_; }
    void next() override { ++row_; }
    Variant value(const QString& field) const override {
        const QString f = field.toUpper();
        // Groups rows 40 per product. Row 85 gives product 2, so CODIGO_PRODUTO is "1002".
        const long product = row_ / 40;
        if (f == QLatin1String("CODIGO_PRODUTO")) return Variant::fromUString(QString::number(1000 + product));
        if (f == QLatin1String("DESCRICAO"))
            return Variant::fromUString(QStringLiteral("TRASEIRO BOVINO COM OSSO %1").arg(product));
        // SIF cycles through 7 values, 1234 to 1240.
        if (f == QLatin1String("SIF")) return Variant::fromInteger(static_cast<int>(1234 + row_ % 7));
        if (f == QLatin1String("ID_RECEPCAO_PRODUTO")) return Variant::fromInteger(static_cast<int>(row_ / 3));
        if (f == QLatin1String("ID_RECEPCAO_ITEM_RASTREADO")) return Variant::fromInteger(static_cast<int>(row_));
        if (f == QLatin1String("TIPO_CERTIFICADO")) return Variant::fromUString(QStringLiteral("GTA"));
        if (f == QLatin1String("CERTIFICADO_SANITARIO")) return Variant::fromUString(QStringLiteral("ZX-%1").arg(row_));
        if (f == QLatin1String("DATA_PRODUCAO")) return Variant::fromDateTime(DateTime(45000 + row_ % 90));
        // Every other field gets a number: (row % 997) × 1.375, so row 2 gives 2.75.
        return Variant::fromDouble(static_cast<double>(row_ % 997) * 1.375);
    }

private:
    long rows_;
    long row_ = 0;
};

// Fixed captions with subtotals on, so the layout includes its subtotal bands.
RelatorioSaldoProduzirCaptions legendas() {
    RelatorioSaldoProduzirCaptions c;
    c.usuario = QStringLiteral("KORVA_OPER");
    c.empresa = QStringLiteral("(1) FRIGORIFICO MODELO LTDA");
    c.dataInicial = QStringLiteral("01/03/2024");
    c.dataFinal = QStringLiteral("31/05/2024");
    c.dataBase = QStringLiteral("28/06/2024");
    c.subtotais = true;
    return c;
}

// Counts the pages and drops them: the engine's own time.
class CountingSink final : public report::PageSink {
public:
    // Nothing is kept, so the count measures layout and generation alone.
    void addPage(report::Page) override { ++pages; }
    int pages = 0;
};

// Returns the first number after `key` in /proc/self/status. For example, "VmRSS:   123456 kB"
// gives 123456. An unreadable file or missing key gives -1.
long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An optional first argument sets the row count; text that is not a number reads as 0.
    const long rows = argc > 1 ? QByteArray(argv[1]).toLong() : 69300L; // about 1,000 pages
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas());

    // The engine alone, pages dropped as they come.
    SyntheticBalance plainRows(rows);
    CountingSink counting;
    QElapsedTimer timer;
    timer.start();
    // The engine-only time is the baseline the first-page time is judged against.
    report::generate(relatorio->report(), plainRows, counting);
    const double engineSeconds = timer.nsecsElapsed() / 1e9;

    // Resident memory before the preview exists, so the later difference is charged to the pages
    // it keeps.
    const long rssBefore = statusKb("VmRSS:");
    // A second source, so the preview run does not share the first run's cursor.
    SyntheticBalance previewRows(rows);
    TF_Preview preview;
    double firstPageSeconds = -1;
    // Only the first paint of page 1 counts. It is measured from the restart just before Show.
    QObject::connect(preview.ppViewer1, &ReportViewer::pagePainted, [&](int page) {
        if (page == 1 && firstPageSeconds < 0) firstPageSeconds = timer.nsecsElapsed() / 1e9;
    });
    QEventLoop done;
    // done.exec() below returns only once the preview reports that generation has finished.
    QObject::connect(&preview, &TF_Preview::generationFinished, &done, &QEventLoop::quit);
    timer.restart();
    // Show receives a generator that writes into whatever sink the preview hands it.
    preview.Show([&](report::PageSink& sink) { report::generate(relatorio->report(), previewRows, sink); });
    done.exec();
    const double previewSeconds = timer.nsecsElapsed() / 1e9;
    const long rssAfter = statusKb("VmRSS:");
    const int pages = preview.pageCount();

    // A search typed key by key into the search bar, as a user types a weight:
    // how long each key takes to come back, and, until the hits are all counted,
    // the longest the window goes without serving its events (a key typed then
    // waits that long).
    preview.Localizar1->trigger();
    const QString typed = QStringLiteral("7,905,515");
    double slowestKey = 0;
    double allKeys = 0;
    timer.restart();
    for (const QChar c : typed) {
        QElapsedTimer key;
        key.start();
        // sendEvent delivers synchronously, so each key's time includes the handling of both its
        // press and its release.
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(preview.edtLocalizar, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(preview.edtLocalizar, &release);
        const double seconds = key.nsecsElapsed() / 1e9;
        slowestKey = std::max(slowestKey, seconds);
        allKeys += seconds;
    }
    double longestBlock = 0;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    QTimer heartbeat;
    // A zero-interval timer fires on every turn of the event loop. The longest gap between firings
    // is the longest stretch without serving events.
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestBlock = std::max(longestBlock, sinceTurn.nsecsElapsed() / 1e9);
        sinceTurn.restart();
    });
    heartbeat.start();
    const auto settled = [&] {
        const QString label = preview.lblLocalizar->text();
        // Settled when the label is non-empty and no longer carries the "até agora" running-count
        // wording.
        return !label.isEmpty() && !label.contains(QStringLiteral("até agora"));
    };
    while (!settled()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    heartbeat.stop();
    const double searchSeconds = timer.nsecsElapsed() / 1e9;
    const QString hits = preview.lblLocalizar->text();

    // Compares the first page with the engine-only time, not the preview's own. For example, 0.4 s
    // against 10 s is 4%, within the limit.
    const double ratio = firstPageSeconds / engineSeconds;
    std::printf("rows                               %ld\n", rows);
    std::printf("pages                              %d (engine alone: %d)\n", pages, counting.pages);
    std::printf("engine alone, whole report         %.3f s\n", engineSeconds);
    std::printf("preview, whole report              %.3f s\n", previewSeconds);
    std::printf("preview, page 1 on screen          %.3f s\n", firstPageSeconds);
    std::printf("page 1 / whole report (engine)     %.2f%% (limit 5%%) %s\n", 100 * ratio,
                ratio <= 0.05 ? "ok" : "EXCEEDED");
    std::printf("resident memory of the kept pages  %ld kB (%.1f kB a page)\n", rssAfter - rssBefore,
                static_cast<double>(rssAfter - rssBefore) / pages);
    std::printf("packed display lists               %.1f kB a page\n",
                static_cast<double>(preview.pagesKeptBytes()) / 1024.0 / pages);
    std::printf("peak resident memory (VmHWM)       %ld kB\n", statusKb("VmHWM:"));
    std::printf("typing \"%s\", slowest key           %.3f s (mean %.3f s)\n", qPrintable(typed), slowestKey,
                allKeys / typed.size());
    std::printf("typing to the hits all counted     %.3f s (%s)\n", searchSeconds, qPrintable(hits));
    std::printf("longest wait for the next event    %.3f s\n", longestBlock);
    // Exit status 2 marks the first-page limit as exceeded, separately from a crash.
    return ratio <= 0.05 ? 0 : 2;
}
