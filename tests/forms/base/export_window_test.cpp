// The export window as exportar_relatorio opens it: the path from the save
// dialog, both formats written and read back, the checks and questions.
#include "forms/print_form/tf_print_form5.h"
#include "forms/print_form/tf_relatorio_exportar.h"

#include "support/workbook_reader.h"
#include "host_database_fixture.h"
#include "support/pdf_text.h"

#include "platform/report/data_text.h"
#include "platform/report/memory_data_source.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/recording_message_box_service.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace korva;

namespace {

// Runs `step` once inside the loop of the first modal window that opens.
class NaJanelaModal {
public:
    // Polls every 10 ms for a modal widget; ran_ is set before the step runs, so timeouts served
    // by the step's own nested loops skip it and the step runs once.
    explicit NaJanelaModal(std::function<void(QWidget*)> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || ran_) return;
            ran_ = true;
            step_(modal);
            // A window left open would keep the modal call from returning and hang the test, so it
            // is reported as a failure and closed.
            if (modal->isVisible()) {
                ADD_FAILURE() << "the step left the window open";
                modal->close();
            }
        });
        // Polling starts at construction, so the object must exist before the call that opens the
        // modal window.
        timer_.start(10);
    }
    bool ran() const { return ran_; }

private:
    QTimer timer_;
    std::function<void(QWidget*)> step_;
    bool ran_ = false;
};

// The file's bytes, or an empty array when it cannot be opened, so a missing file reads as empty.
QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExportWindow, SavesBothFormatsToTheChosenPathAndAsksBeforeOverwriting) {
    test::ConnectedDatabase base;
    base.exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values "
                             "(1, 'Frigorífico Modelo'), (2, 'Abatedouro Central'), (3, 'Charqueada Sul')"));
    db::Query consulta(QStringLiteral("Data_Base"));
    consulta.setText(QStringLiteral("select codigo_empresa, razao_social from korva_fis.empresa order by 1"));
    consulta.open();
    report::Report relatorio;
    relatorio.detail().setHeightMm(5);
    relatorio.detail().add<report::DataText>(QStringLiteral("ppDBRazao"), report::MmRect{0, 0, 100, 4},
                                             QStringLiteral("RAZAO_SOCIAL"), report::FontSpec{});
    // The rows the export writes: the same three names as the query, so the spreadsheet checked
    // below has a header and three rows with Charqueada Sul last.
    report::MemoryDataSource dados({QStringLiteral("RAZAO_SOCIAL")});
    for (const char* nome : {"Frigorífico Modelo", "Abatedouro Central", "Charqueada Sul"})
        dados.addRow({Variant::fromUString(QString::fromUtf8(nome))});

    QTemporaryDir pasta;
    // The dialog's extensionless answer comes back as saldo.xlsx, and the PDF later exported under
    // that name becomes saldo.xlsx.pdf.
    const QString escolhido = pasta.filePath(QStringLiteral("saldo"));
    const QString planilha = escolhido + QStringLiteral(".xlsx");
    RecordingFileDialogService dialogo;
    dialogo.scriptAnswer(escolhido); // typed without extension: the dialog's default one is added
    const ScopedFileDialogService escopoDialogo(dialogo);
    // The two No answers go to the two questions in the list checked at the end: viewing the
    // spreadsheet, then overwriting it.
    RecordingMessageBoxService caixas;
    caixas.scriptAnswer(MessageButton::No); // "Deseja visualizar a planilha?"
    caixas.scriptAnswer(MessageButton::No); // overwrite the spreadsheet?
    const ScopedMessageBoxService escopoCaixas(caixas);

    QByteArray planilhaAntes;
    NaJanelaModal naJanela([&](QWidget* modal) {
        auto* janela = qobject_cast<TF_RelatorioExportar*>(modal);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Exportar"));
        EXPECT_EQ(janela->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        EXPECT_EQ(janela->B_Localiza->text(), QStringLiteral("&Salvar"));
        QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR));
        janela->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/export_window.png"));

        // No path: the message, the focus on the path, nothing written.
        QTest::mouseClick(janela->B_Localiza, Qt::LeftButton);
        // Exactly one box so far; the assert ends the step if the empty-path click showed anything
        // else.
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.last().text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        EXPECT_EQ(caixas.last().icon, MessageIcon::Information);
        EXPECT_EQ(janela->focusWidget(), janela->caminho);

        // b_arquivo asks the scripted file dialog and fills caminho with its answer plus the Excel
        // extension.
        QTest::mouseClick(janela->b_arquivo, Qt::LeftButton);
        EXPECT_EQ(janela->caminho->text(), planilha);
        QTest::mouseClick(janela->B_Localiza, Qt::LeftButton); // Excel
        // Snapshot of the first export, compared at the end to show that declining the overwrite
        // left the file as it was.
        planilhaAntes = conteudo(planilha);

        janela->cxComboFormaExportar->setCurrentText(QStringLiteral("PDF"));
        QTest::mouseClick(janela->B_Localiza, Qt::LeftButton); // the dialog's name followed by .pdf
        // A typed path without extension is completed too: rel is written as rel.pdf.
        janela->caminho->setText(pasta.filePath(QStringLiteral("rel")));
        QTest::mouseClick(janela->B_Localiza, Qt::LeftButton);

        janela->cxComboFormaExportar->setCurrentText(QStringLiteral("Excel"));
        janela->caminho->setText(planilha);
        QTest::mouseClick(janela->B_Localiza, Qt::LeftButton); // exists: asked, answered No
        EXPECT_TRUE(janela->isVisible()) << "the window stays open after exporting";
        // Esc closes the window, which ends its modal loop so exportar_relatorio can return after
        // the step.
        QTest::keyClick(janela->caminho, Qt::Key_Escape);
    });
    TF_Print_Form5 dono;
    // Opens the export window modally and returns only once it closes; the timer above runs the
    // step meanwhile.
    dono.exportar_relatorio(consulta, relatorio, dados, 0);
    ASSERT_TRUE(naJanela.ran());

    QStringList textos;
    for (const MessageBoxRequest& r : caixas.shown()) textos.append(r.text);
    // The viewing question follows only the Excel export; each of the two PDF exports shows the
    // same success text.
    EXPECT_EQ(textos, (QStringList{
                          QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                          QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                          QStringLiteral("Relatório exportado com sucesso"),
                          QStringLiteral("Relatório exportado com sucesso"),
                          QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                      }));

    // The spreadsheet: a header and the three rows; refusing to overwrite kept it as it was.
    EXPECT_EQ(conteudo(planilha), planilhaAntes);
    const QJsonObject livro = test::readWorkbook(planilha);
    // The first sheet's rows: row 0 is the header, then one row for each data row, so the last
    // row's cell 1 holds the last name.
    const QJsonArray linhas = livro[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[3].toArray()[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Charqueada Sul"));

    // The PDF: the chosen name followed by .pdf, and the typed path "rel" as rel.pdf.
    EXPECT_TRUE(
        korva::testing::pdfToText(planilha + QStringLiteral(".pdf")).contains(QStringLiteral("Abatedouro Central")));
    EXPECT_TRUE(korva::testing::pdfToText(pasta.filePath(QStringLiteral("rel.pdf")))
                    .contains(QStringLiteral("Charqueada Sul")));
}
