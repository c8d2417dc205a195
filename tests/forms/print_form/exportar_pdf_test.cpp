// The report printed into a PDF file, with the overwrite question.
#include "export_fixture.h"

#include "forms/print_form/exportacao.h"
#include "platform/report/data_text.h"
#include "platform/report/memory_data_source.h"
#include "platform/report/report.h"

#include <QProcess>

using namespace korva;
using namespace korva::test;

namespace {

// Extracts a PDF's text with pdftotext, keeping its layout and writing to standard output, and
// waits up to 60 seconds; a failed run yields an empty string.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A one-band report: each row prints its PRODUTO field in a text 80 mm wide inside a detail band 6
// mm high, over two rows held in memory.
struct SmallReport {
    SmallReport() : rows({QStringLiteral("PRODUTO")}) {
        report.detail().setHeightMm(6);
        report.detail().add<report::DataText>(QStringLiteral("dbProduto"), report::MmRect{0, 0, 80, 5},
                                              QStringLiteral("PRODUTO"), report::FontSpec{});
        rows.addRow({Variant::fromUString(QStringLiteral("Carne bovina"))});
        rows.addRow({Variant::fromUString(QStringLiteral("Miúdos suínos"))});
    }
    report::Report report;
    report::MemoryDataSource rows;
};

} // namespace

class ExportarPdf : public ExportFixture {};

// Both products in the extracted text show the rows were printed through the report into the file.
TEST_F(ExportarPdf, PrintsTheReportIntoTheFileAndSaysSo) {
    SmallReport r;
    const QString path = file(QStringLiteral("saldo.pdf"));
    exportacao::exportar_pdf(r.report, r.rows, path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Carne bovina"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Miúdos suínos")));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().text, QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Information);
}

// A planted file meets the overwrite question; No leaves it untouched and shows nothing further.
TEST_F(ExportarPdf, AnsweringNoToTheOverwriteQuestionKeepsTheFileByteForByte) {
    SmallReport r;
    const QString path = file(QStringLiteral("existente.pdf"));
    const QByteArray before("%PDF-1.4 somebody's earlier report");
    writeBytes(path, before);
    boxes_.scriptAnswer(MessageButton::No);
    exportacao::exportar_pdf(r.report, r.rows, path);
    EXPECT_EQ(bytesOf(path), before);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(boxes_.last().icon, MessageIcon::Warning);

    // A second run answers Yes and replaces the file with the printed report.
    boxes_.scriptAnswer(MessageButton::Yes);
    exportacao::exportar_pdf(r.report, r.rows, path);
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Carne bovina")));
}

// The extra text is bound to a field the data source lacks, so the engine fails while printing.
TEST_F(ExportarPdf, AFailureOfTheEngineReachesTheCallerAndKeepsTheEarlierFile) {
    SmallReport r;
    r.report.detail().add<report::DataText>(QStringLiteral("dbFalta"), report::MmRect{90, 0, 40, 5},
                                            QStringLiteral("CAMPO_QUE_NAO_EXISTE"), report::FontSpec{});
    const QString path = file(QStringLiteral("existente.pdf"));
    writeBytes(path, "earlier");
    boxes_.scriptAnswer(MessageButton::Yes);
    EXPECT_THROW(exportacao::exportar_pdf(r.report, r.rows, path), korva::Exception);
    // Even after Yes, the earlier file is unchanged when the engine fails.
    EXPECT_EQ(bytesOf(path), QByteArray("earlier"));
    EXPECT_EQ(boxes_.shown().size(), 1u); // the question only, no success
}
