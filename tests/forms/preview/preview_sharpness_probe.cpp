// Shows the preview of a one-page R201 report with its thumbnail strip and
// writes a picture of the window in device pixels. The screen's scale factor
// is read once, when the application starts, so the sharpness test runs this
// program once per scale factor.
//
// Usage: preview_sharpness_probe SCALE_FACTOR PICTURE.png
// Prints the page's visible part in the picture, in device pixels: "x y width height".
#include "forms/preview/report_viewer.h"
#include "forms/preview/tf_preview.h"

#include "platform/report/generator.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/units.h"
#include "platform/ui/recording_message_box_service.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

using namespace korva;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCALE_FACTOR PICTURE.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", argv[1]);
    QApplication app(argc, argv);

    RelatorioSaldoProduzirCaptions captions;
    captions.usuario = QStringLiteral("KORVA_OPER");
    captions.empresa = QStringLiteral("(1) FRIGORIFICO MODELO LTDA");
    captions.dataInicial = QStringLiteral("01/03/2024");
    captions.dataFinal = QStringLiteral("31/03/2024");
    captions.dataBase = QStringLiteral("15/04/2024");
    auto relatorio = buildRelatorioSaldoProduzirReport(captions);
    report::MemoryDataSource rows({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("SIF"),
                                   QStringLiteral("ID_RECEPCAO_PRODUTO"), QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"),
                                   QStringLiteral("TIPO_CERTIFICADO"), QStringLiteral("CERTIFICADO_SANITARIO"),
                                   QStringLiteral("DATA_PRODUCAO"), QStringLiteral("RECEBIDO"),
                                   QStringLiteral("EXPEDIDO"), QStringLiteral("PESO"), QStringLiteral("PRODUZIDO"),
                                   QStringLiteral("APRODUZIR")});
    for (int i = 1; i <= 12; ++i)
        rows.addRow({Variant::fromUString(QString::number(1010 + i / 4)),
                     Variant::fromUString(QStringLiteral("CARCAÇA SUÍNA RESFRIADA")), Variant::fromInteger(1234),
                     Variant::fromInteger(57), Variant::fromInteger(i), Variant::fromUString(QStringLiteral("GTA")),
                     Variant::fromUString(QStringLiteral("ZX-%1").arg(i)),
                     Variant::fromDateTime(DateTime::fromDate(2024, 3, 5)), Variant::fromDouble(1000.5 * i),
                     Variant::fromDouble(10.0 * i), Variant::fromDouble(0), Variant::fromDouble(800.25 * i),
                     Variant::fromDouble(190.25 * i)});

    // An error is printed, not shown in a box nobody answers.
    RecordingMessageBoxService messages;
    ScopedMessageBoxService messageScope(messages);
    TF_Preview preview;
    preview.Show([&](report::PageSink& sink) { report::generate(relatorio->report(), rows, sink); });
    // One logical size at every scale factor, whatever the offscreen screen's size.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 700);
    QElapsedTimer waited;
    waited.start();
    while (!preview.generationDone() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!messages.shown().empty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.last().text));
        return 1;
    }
    if (!preview.generationDone()) {
        std::fprintf(stderr, "the report was not generated (window active: %d)\n", preview.isActiveWindow());
        return 1;
    }
    preview.Miniaturas1->setChecked(true);
    QApplication::processEvents();

    const QPixmap picture = preview.grab();
    if (!picture.save(QString::fromLocal8Bit(argv[2]))) return 1;
    ReportViewer& viewer = *preview.ppViewer1;
    const QSizeF page = QSizeF(report::mmToUnits(210.079), report::mmToUnits(297.127)) * viewer.scale();
    const QRectF onScreen =
        QRectF(viewer.viewport()->mapTo(&preview, viewer.pageOrigin()), page)
            .intersected(QRectF(viewer.viewport()->mapTo(&preview, QPoint(0, 0)), QSizeF(viewer.viewport()->size())));
    const double ratio = picture.devicePixelRatio();
    const QRect device = QRectF(onScreen.topLeft() * ratio, onScreen.size() * ratio).toAlignedRect();
    std::printf("%d %d %d %d\n", device.x(), device.y(), device.width(), device.height());
    return 0;
}
