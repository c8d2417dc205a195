// Measures the report preview on a report of about 1,000 pages (the R201
// layout over made-up rows): the time until page 1 is on screen against the
// time the engine needs for the whole report, and the memory the kept pages
// cost. Page 1 must be on screen within 5% of the full generation time.
#include "forms/preview/report_viewer.h"
#include "forms/preview/tf_preview.h"

#include "platform/report/generator.h"
#include "platform/report/page_sink.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

using namespace korva;

namespace {

// R201's thirteen columns, made up on the fly: 40 rows per product.
class SyntheticBalance final : public report::DataSource {
public:
    explicit SyntheticBalance(long rows) : rows_(rows) {}
    void first() override { row_ = 0; }
    bool eof() const override { return row_ >= rows_; }
    void next() override { ++row_; }
    Variant value(const QString& field) const override {
        const QString f = field.toUpper();
        const long product = row_ / 40;
        if (f == QLatin1String("CODIGO_PRODUTO")) return Variant::fromUString(QString::number(1000 + product));
        if (f == QLatin1String("DESCRICAO"))
            return Variant::fromUString(QStringLiteral("TRASEIRO BOVINO COM OSSO %1").arg(product));
        if (f == QLatin1String("SIF")) return Variant::fromInteger(static_cast<int>(1234 + row_ % 7));
        if (f == QLatin1String("ID_RECEPCAO_PRODUTO")) return Variant::fromInteger(static_cast<int>(row_ / 3));
        if (f == QLatin1String("ID_RECEPCAO_ITEM_RASTREADO")) return Variant::fromInteger(static_cast<int>(row_));
        if (f == QLatin1String("TIPO_CERTIFICADO")) return Variant::fromUString(QStringLiteral("GTA"));
        if (f == QLatin1String("CERTIFICADO_SANITARIO")) return Variant::fromUString(QStringLiteral("ZX-%1").arg(row_));
        if (f == QLatin1String("DATA_PRODUCAO")) return Variant::fromDateTime(DateTime(45000 + row_ % 90));
        return Variant::fromDouble(static_cast<double>(row_ % 997) * 1.375);
    }

private:
    long rows_;
    long row_ = 0;
};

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
    void addPage(report::Page) override { ++pages; }
    int pages = 0;
};

long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long rows = argc > 1 ? QByteArray(argv[1]).toLong() : 69300L; // about 1,000 pages
    auto relatorio = buildRelatorioSaldoProduzirReport(legendas());

    // The engine alone, pages dropped as they come.
    SyntheticBalance plainRows(rows);
    CountingSink counting;
    QElapsedTimer timer;
    timer.start();
    report::generate(relatorio->report(), plainRows, counting);
    const double engineSeconds = timer.nsecsElapsed() / 1e9;

    const long rssBefore = statusKb("VmRSS:");
    SyntheticBalance previewRows(rows);
    TF_Preview preview;
    double firstPageSeconds = -1;
    QObject::connect(preview.ppViewer1, &ReportViewer::pagePainted, [&](int page) {
        if (page == 1 && firstPageSeconds < 0) firstPageSeconds = timer.nsecsElapsed() / 1e9;
    });
    QEventLoop done;
    QObject::connect(&preview, &TF_Preview::generationFinished, &done, &QEventLoop::quit);
    timer.restart();
    preview.Show([&](report::PageSink& sink) { report::generate(relatorio->report(), previewRows, sink); });
    done.exec();
    const double previewSeconds = timer.nsecsElapsed() / 1e9;
    const long rssAfter = statusKb("VmRSS:");
    const int pages = preview.pageCount();

    // A search typed into the search bar runs over every kept page.
    timer.restart();
    preview.edtLocalizar->setText(QStringLiteral("ZX-6930"));
    const double searchSeconds = timer.nsecsElapsed() / 1e9;
    const QString hits = preview.lblLocalizar->text();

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
    std::printf("search over every page             %.3f s (%s)\n", searchSeconds, qPrintable(hits));
    return ratio <= 0.05 ? 0 : 2;
}
