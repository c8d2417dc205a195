// Accounting-posting errors: the inconsistencies are recorded, listed when
// there are any, printed, and cleared in every case.
#include "modulo_com_erro.h"

#include "support/pdf_text.h"

#include "forms/base/consult_table_model.h"
#include "forms/erro/tf_erro.h"
#include "forms/erro/tf_processar_contabilizacao_inconsistencia.h"
#include "module/modulo.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/ui/default_printer.h"
#include "session/data_module_library.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::test;

namespace {

// The upper-case CTB_ONLINE marker makes this a posting error. The same word in lower case is
// treated as an ordinary error.
void erroContabil() { throw Exception(QStringLiteral("ORA-20100: erro na integração CTB_ONLINE: lote 42")); }

// Dot grouping is what makes the footer total read "1.234".
FormatSettings brasileiras() {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    return fs;
}

} // namespace

TEST_F(ModuloComErro, PostingErrorListsTheRecordedRowsAndClearsThemAfterwards) {
    const ScopedFormatSettings formatos(brasileiras());
    attach();
    // Records 1234 pending rows. Each description is the 75-character sentence repeated five times
    // and cut to 300 characters, longer than the 250 the grid shows. pendentes numbers them from
    // 1, so row 1 has company 1 + 1 % 3 = 2, key 1 and document DOC-1, which is the first row
    // expected below.
    pendentes(1234, QStringLiteral("Lançamento sem conta contábil de contrapartida para o histórico padrão; ")
                        .repeated(5)
                        .left(300));
    struct Visto {
        int linhas = 0;
        QString rodape;
        QStringList titulos;
        QStringList primeiraLinha;
        int larguraDescricao = 0;
        QString caption;
    } visto;
    QuandoModal naJanela([&](QWidget* modal) {
        auto* janela = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
        ASSERT_NE(janela, nullptr) << modal->objectName().toStdString();
        QAbstractItemModel* m = janela->cxGrid1DBTableView1->model();
        visto.linhas = m->rowCount();
        // DOC-1 is located by value because rows of one date and kind are not in a fixed order.
        int doc1 = 0; // rows of one date and kind come in no fixed order
        while (doc1 < m->rowCount() && m->index(doc1, 4).data().toString() != QStringLiteral("DOC-1")) ++doc1;
        for (int c = 0; c < m->columnCount(); ++c) {
            visto.titulos.append(m->headerData(c, Qt::Horizontal).toString());
            // Every column header must be centred.
            EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
            visto.primeiraLinha.append(m->index(doc1, c).data().toString());
        }
        visto.larguraDescricao = static_cast<int>(m->index(doc1, 5).data().toString().size());
        visto.rodape = janela->cxGrid1Rodape->text();
        visto.caption = janela->windowTitle();
        janela->grab().save(screenshotPath(QStringLiteral("inconsistency_window.png")));
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        // The step must close the window; QuandoModal fails the test and closes it if the window
        // is still visible.
        QTest::keyClick(janela->cxGrid1DBTableView1, Qt::Key_Escape); // Esc closes through B_Sair
    });
    clicaBotaoQueFalha(erroContabil);

    // Only the inconsistency window's name is recorded: the error window is never shown for this
    // error.
    EXPECT_EQ(naJanela.janelas(), QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")})
        << "the error window itself is not shown";
    EXPECT_EQ(visto.caption, QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(visto.linhas, 1234);
    EXPECT_EQ(visto.rodape, QStringLiteral("Total:1.234"));
    EXPECT_EQ(visto.titulos, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(visto.primeiraLinha.mid(0, 5), (QStringList{"2", "05/09/2024", "1", "NF-e", "DOC-1"}));
    EXPECT_EQ(visto.larguraDescricao, 250) << "the grid shows the first 250 characters";
    // The error window's message and technical text stay empty, so it was never filled either.
    EXPECT_TRUE(F_Erro->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(F_Erro->sMensagemTecnica.isEmpty());

    // The clearing block ran: nothing recorded, nothing pending.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), "0");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), "0");
    // The window is released once the pending events are handled.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> janela = F_ProcessarContabilizacaoInconsistencia;
    // Posting the pending DeferredDelete events must free the window, which the QPointer then
    // shows as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

// With no pending rows, the posting error opens no window and no message box.
TEST_F(ModuloComErro, PostingErrorWithoutInconsistenciesShowsNoWindow) {
    attach();
    QuandoModal naJanela([](QWidget* modal) { modal->close(); });
    clicaBotaoQueFalha(erroContabil);
    EXPECT_EQ(naJanela.vezes(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ModuloComErro, ClearingRunsWhenListingFails) {
    attach();
    DataModule_Library->SetEmpresa(1);
    // Dropping the company table makes the window's company lookup fail after rows have been
    // recorded. Both tables must still be empty afterwards, and the failure shows in exactly one
    // plain error box.
    exec(QStringLiteral("drop table korva_fis.empresa")); // the window's company lookup now fails
    pendentes(3);
    QuandoModal naJanela([](QWidget* modal) { modal->close(); });
    clicaBotaoQueFalha(erroContabil);
    EXPECT_EQ(naJanela.vezes(), 0);
    // The error window failing is not handed the error again; a plain box shows it.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")), "0");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), "0");
}

TEST_F(ModuloComErro, ImprimePrintsTheWholeListStraightToThePrinter) {
    attach();
    exec(QStringLiteral(
        "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorífico Modelo')"));
    DataModule_Library->SetEmpresa(1);
    const QString longa =
        QStringLiteral("Conta contábil 3.1.02 sem contrapartida no plano de contas da empresa; ").repeated(5) +
        QStringLiteral("FIMDADESCRICAO");
    pendentes(2, longa);
    // The window is opened directly here, not through the error path, so the package's recording
    // procedure is run by hand to give it rows to list.
    exec(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("inconsistencias.pdf"));
    // Print jobs go to a PDF file through the scoped default printer, so the report's text can be
    // read back.
    PdfFilePrinterService impressora(pdf);
    const ScopedDefaultPrinterService escopo(impressora);
    TF_ProcessarContabilizacaoInconsistencia janela;
    janela.show();
    QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    ASSERT_EQ(impressora.jobs(), 1);

    const QString texto = korva::testing::pdfToText(pdf);
    const QString simples = texto.simplified();
    EXPECT_TRUE(simples.contains(QStringLiteral("Relação Inconsistências Contabilização"))) << texto.toStdString();
    // The company name is printed in capitals, but the accented letter stays as it was:
    // "FRIGORíFICO".
    EXPECT_EQ(korva::testing::linesWith(texto, QStringLiteral("Empresa:")).value(0),
              QStringLiteral("Empresa: FRIGORíFICO MODELO"));
    const QStringList periodo = korva::testing::linesWith(texto, QStringLiteral("Período:"));
    ASSERT_EQ(periodo.size(), 1);
    // The period runs from one date to the same date; the back-reference \1 requires both dates to
    // be equal.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Período: (\\d\\d/\\d\\d/\\d{4}) a \\1$")).match(periodo[0]).hasMatch())
        << periodo[0].toStdString();
    EXPECT_EQ(korva::testing::linesWith(texto, QStringLiteral("Documento")).value(0),
              QStringLiteral("Empresa Data Chave Espécie Documento Descrição"));
    // The first 40 characters of the DOC-1 row hold the five short columns and the start of the
    // description.
    EXPECT_EQ(korva::testing::linesWith(texto, QStringLiteral("DOC-1 ")).value(0).left(40),
              QStringLiteral("2 05/09/2024 1 NF-e DOC-1 Conta contábil"));
    // Each of the two rows ends in FIMDADESCRICAO, past its first 250 characters. Two hits mean
    // the report prints whole descriptions, unlike the grid.
    EXPECT_EQ(simples.count(QStringLiteral("FIMDADESCRICAO")), 2) << "the report prints the whole description\n"
                                                                  << texto.toStdString();
    EXPECT_TRUE(simples.contains(QStringLiteral("VELTRANO Software")));
    EXPECT_TRUE(simples.contains(QStringLiteral("Pag.: 1")));
}
