// Pictures of the preview for a person to look at: report R201 over the demo
// database at page width, and the same with the thumbnail strip and a search
// hit. They are written into the build folder's screenshots/.
#include "support/avisos_ignorados.h"
#include "forms/controls/tnumedit.h"
#include "forms/preview/preview_search.h"
#include "forms/preview/report_viewer.h"
#include "forms/preview/tf_preview.h"
#include "forms/preview/thumbnail_strip.h"

#include "library/session_lookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/format_settings.h"
#include "platform/ui/recording_message_box_service.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/layout/relatorio_saldo_produzir_report.h"
#include "reports/saldo_produzir/output/query_data_source.h"
#include "schema/demo/demo_database.h"
#include "schema/host_profile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace korva;

namespace {

// Creates the screenshot folder first, if it is missing, so that the save() of each picture has
// somewhere to write. Returns the file name inside that folder.
QString screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(name);
}

TEST(PreviewScreenshots, R201DemoReportAtPageWidthAndWithThumbnailsAndASearchHit) {
    // Message boxes go to a recording double, so an error during generation is checked by an
    // assertion after the wait instead of leaving a modal box open that nobody answers.
    RecordingMessageBoxService messages;
    ScopedMessageBoxService messageScope(messages);
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("demo"));
    schema::useHostProfiles();
    // The demo database is built inside the temporary folder, which is removed when `temp` goes
    // out of scope at the end of the test.
    schema::createDemoDatabase(dir, {3000, 1, QStringLiteral("demo"), {}});
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.setParams(StringList({QStringLiteral("PATH=") + dir, QStringLiteral("USER NAME=demo")}));
    database.open();
    {
        db::Query q;
        // Selects company 1 on the connection before the report runs. The filter and the caption
        // below use the same code.
        q.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.paramByName(QStringLiteral("empresa")).setAsFloat(1);
        q.execSQL();
    }

    korva::test::AvisosIgnorados avisos;
    RelatorioSaldoProduzir relatorio(avisos);
    FiltroSaldoProduzir filtro;
    filtro.codigoEmpresa = 1;
    // These dates match the caption texts set below, which are written as day/month/year strings
    // rather than derived from the filter.
    filtro.dataInicial = DateTime::fromDate(2024, 3, 30);
    filtro.dataFinal = DateTime::fromDate(2024, 6, 28);
    filtro.dataBase = DateTime::fromDate(2024, 6, 28);
    filtro.ordemRecebimento = QStringLiteral("0");
    filtro.subtotais = true;
    relatorio.executa(filtro);

    // Q_Empresa is opened first so that fieldByName has a row to read the company name from.
    relatorio.Q_Empresa.open();
    RelatorioSaldoProduzirCaptions legendas;
    legendas.usuario = UsuarioBanco();
    legendas.empresa =
        QStringLiteral("(1) ") + relatorio.Q_Empresa.fieldByName(QStringLiteral("razao_social")).asString();
    legendas.dataInicial = QStringLiteral("30/03/2024");
    legendas.dataFinal = QStringLiteral("28/06/2024");
    legendas.dataBase = QStringLiteral("28/06/2024");
    legendas.subtotais = true;
    // The logo is given as a function. It yields an empty image when LogotipoEmpresa has no value.
    legendas.logotipo = [] { return LogotipoEmpresa().value_or(QImage()); };
    auto report = buildRelatorioSaldoProduzirReport(legendas);
    QueryDataSource rows(relatorio.Q_RelatorioSaldoProduzir);

    TF_Preview preview;
    // The generator lambda captures the report and the query rows by reference, so both must
    // outlive generation. The wait for generationDone below keeps them alive long enough.
    preview.Show([&](report::PageSink& sink) { report::generate(report->report(), rows, sink); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.generationDone(); }, 60000));
    // If a box was shown anyway, the text of the last one is printed with the failure.
    ASSERT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    // More than two pages, so the search hit in the second picture can lie past the first page.
    ASSERT_GT(preview.pageCount(), 2);
    EXPECT_EQ(preview.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    // Lets pending paint events run so the grabbed picture shows the finished page.
    QApplication::processEvents();
    const QString first = screenshotPath(QStringLiteral("preview_r201_page_width.png"));
    ASSERT_TRUE(preview.grab().save(first));

    // The thumbnail strip, and a search for a product found on a later page.
    QTest::keyClick(preview.NumEdit1, Qt::Key_M, Qt::ControlModifier);
    // Ctrl+M shows the thumbnail strip and Ctrl+F moves the focus to the search box. The text is
    // then typed there, and the wait below lasts until the search has covered every page.
    QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(preview.edtLocalizar, QStringLiteral("Carca"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.search().searching(); }, 20000));
    ASSERT_FALSE(preview.ppViewer1->highlights().empty());
    QApplication::processEvents();
    // "1 de N" means the first of N hits is the current one.
    EXPECT_TRUE(preview.lblLocalizar->text().startsWith(QStringLiteral("1 de ")));
    ASSERT_TRUE(preview.grab().save(screenshotPath(QStringLiteral("preview_r201_thumbnails_search.png"))));
}

} // namespace
