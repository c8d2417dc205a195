// The R201 filter window on a demo database, driven with keys and the mouse.
#include "janela_fixture.h"

#include "forms/preview/tf_preview.h"
#include "forms/search/search_instances.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_multipla_selecao5.h"
#include "forms/print_form/speed_button.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/window/date_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Runs the query and returns the first column of its first row as text, or an empty QString when
// the query returns no rows.
QString escalar(const QString& sql) {
    db::Query q;
    q.setText(sql);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

// The newest receiving order of company 1 with its supplier's name.
std::pair<QString, QString> ordemComFornecedor() {
    // The max over the join only counts orders whose supplier has a row in entidade, so the chosen
    // order always has a name to look up next.
    const QString ordem = escalar(
        QStringLiteral("select max(p.id_recepcao_produto) from korva_ven.recepcao_produto p, korva_ven.entidade e"
                       " where p.id_entidade = e.id_entidade and p.codigo_empresa = 1"));
    // The name query is built by appending the order number found above to the text of its where
    // clause.
    const QString nome = escalar(QStringLiteral("select e.nome from korva_ven.recepcao_produto p, korva_ven.entidade e"
                                                " where p.id_entidade = e.id_entidade and p.id_recepcao_produto = ") +
                                 ordem);
    return {ordem, nome};
}

// A PDF's text, page breaks kept, without the time of printing and without
// the blank lines whose count depends on the device's rounding.
QString semEmissao(const QString& texto) {
    // Each line is simplified, so runs of blanks become one space and ends are trimmed: "  TOTAL
    // 12,000  " becomes "TOTAL 12,000". Lines left empty and the line holding "Emissão" are
    // dropped before the rest are joined again with newlines.
    QStringList linhas;
    for (const QString& l : texto.split(u'\n')) {
        const QString limpa = l.simplified(); // column spacing depends on the device's resolution
        if (limpa.isEmpty() || limpa.contains(QStringLiteral("Emissão"))) continue;
        linhas << limpa;
    }
    return linhas.join(u'\n');
}

} // namespace

// Pins the window as it opens on the demo database: company 1 chosen, base and final dates
// 28/06/2024, initial 29/05/2024 (30 days earlier), no document type among the five entries, and
// receiving order 0.
TEST_F(JanelaSaldoProduzir, ShowsTheDefaultsOfTheDesign) {
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("R201 - Relatório de Saldo a Produzir"));
    EXPECT_EQ(janela->size(), QSize(490, 377));
    EXPECT_EQ(janela->DBLookupComboBox1->currentData().toDouble(), 1.0);
    EXPECT_THAT(janela->DBLookupComboBox1->currentText().toStdString(), ::testing::StartsWith("( 01) "));
    EXPECT_EQ(janela->edtDataBase->text(), QStringLiteral("28/06/2024"));
    EXPECT_EQ(janela->edtDataFinal->text(), QStringLiteral("28/06/2024"));
    EXPECT_EQ(janela->edtDataInicial->text(), QStringLiteral("29/05/2024"));
    // Index -1 means no entry of the combo is selected, not the first one.
    EXPECT_EQ(janela->cmbTipoCertificad->currentIndex(), -1);
    EXPECT_EQ(janela->cmbTipoCertificad->count(), 5);
    EXPECT_EQ(janela->edtOrdemRecebimento->text(), QStringLiteral("0"));
    EXPECT_EQ(janela->lblOrdemRecebimento->text(), QStringLiteral("<Todas >"));
    EXPECT_FALSE(janela->ckbIncluirSubtotalProduto->isChecked());
    EXPECT_TRUE(janela->memoProduto->toPlainText().isEmpty());
    EXPECT_TRUE(janela->B_Visualiza->isVisible());
    EXPECT_TRUE(janela->B_Imprime->isVisible());
    EXPECT_TRUE(janela->B_Sair->isVisible());
    EXPECT_TRUE(janela->B_Exportar->isVisible());
    EXPECT_EQ(janela->DBLookupComboBox1->geometry().topLeft(), QPoint(107, 61));
    EXPECT_EQ(janela->edtOrdemRecebimento->geometry(), QRect(107, 288, 71, 21));
}

// The design's order, each search button right after its field.
TEST_F(JanelaSaldoProduzir, TabFollowsTheDesignOrder) {
    // Starts from the company combo. Twelve Tabs then visit twelve more widgets, so the list holds
    // the thirteen names expected below.
    janela->DBLookupComboBox1->setFocus(Qt::TabFocusReason);
    QStringList ordem{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordem << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(ordem, (QStringList{"DBLookupComboBox1", "edtDataInicial", "edtDataFinal", "edtDataBase", "memoProduto",
                                  "btnProduto", "MemoSIF", "btnSIF", "cmbTipoCertificad", "Edt_NumeroCertificado",
                                  "edtOrdemRecebimento", "bOrdemRecebimento", "ckbIncluirSubtotalProduto"}));
}

// Each check stops the run with its message and opens no preview.
TEST_F(JanelaSaldoProduzir, ChecksStopTheRunWithTheirMessage) {
    // One check case: a label for the trace, the edit that breaks the filters, the messages
    // expected in order, and the icon of the last box.
    struct Caso {
        const char* nome;
        std::function<void(TF_RRelatorioSaldoProduzir&)> preenche;
        QStringList mensagens;
        MessageIcon icone; // of the last message
    };
    const std::vector<Caso> casos = {
        {"no base date",
         [](auto& j) { j.edtDataBase->clear(); },
         {"Data Base não Informada!"},
         MessageIcon::Information},
        {"final date before initial",
         [](auto& j) { j.edtDataFinal->setText(QStringLiteral("28/05/2024")); },
         {"Atenção! A Data Inicial não pode ser maior que a Data Final"},
         MessageIcon::Warning},
        {"only an invalid product line",
         [](auto& j) { j.memoProduto->setPlainText(QStringLiteral("abc")); },
         {"Campo Inválido: abc", "Não há dados para a Impressão do Relatório! "},
         MessageIcon::Information},
        {"a SIF nobody has",
         [](auto& j) { j.MemoSIF->setPlainText(QStringLiteral("987654")); },
         {"Não há dados para a Impressão do Relatório! "},
         MessageIcon::Information},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The recorded boxes are cleared so each case sees only its own messages.
        caixas.clear();
        // FormShow runs again and both memos are emptied before each case, so one case's filters
        // do not carry into the next.
        janela->FormShow(janela.get());
        janela->memoProduto->clear();
        janela->MemoSIF->clear();
        c.preenche(*janela);
        // Closes any preview that does open, so a check that fails to stop the run cannot leave
        // the test waiting in a modal loop. ran() then reports whether a preview appeared.
        QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
        clica(janela->B_Visualiza);
        EXPECT_EQ(mensagens(), c.mensagens);
        // The icon is compared only when at least one box was shown, so an empty list fails on the
        // message comparison alone.
        if (!caixas.shown().empty()) { EXPECT_EQ(caixas.last().icon, c.icone); }
        // A box waits for a person: never under the hourglass of the work.
        for (Qt::CursorShape cursor : caixas.cursors()) EXPECT_EQ(cursor, Qt::ArrowCursor);
        EXPECT_FALSE(preview.ran());
        // botaoClicado must stay false: the run was stopped before the report went ahead.
        EXPECT_FALSE(janela->botaoClicado());
    }
}

// Esc closes nothing in a report window: the typed filters stay.
TEST_F(JanelaSaldoProduzir, EscKeepsTheWindowAndItsFilters) {
    // Esc is sent both to the order field and to the product memo, the two places where focus
    // could take it.
    janela->memoProduto->setPlainText(QStringLiteral("1001"));
    janela->edtOrdemRecebimento->setFocus(Qt::TabFocusReason);
    QTest::keyClick(janela->edtOrdemRecebimento, Qt::Key_Escape);
    QTest::keyClick(janela->memoProduto, Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->memoProduto->toPlainText(), QStringLiteral("1001"));
}

// In another language the standard boxes carry that language's titles, and a
// language switch leaves the window's own caption as it is.
TEST_F(JanelaSaldoProduzir, BoxTitlesFollowTheLanguageAndTheCaptionStays) {
    // The titles expected for the information and warning boxes in each of the three languages.
    struct Caso {
        int idioma;
        const char* informacao;
        const char* aviso;
    };
    for (const Caso& c :
         {Caso{1, "Informação", "Aviso"}, Caso{2, "Información", "Advertencia"}, Caso{3, "Information", "Warning"}}) {
        SCOPED_TRACE(c.idioma);
        idiomas.setActiveLanguage(c.idioma);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("R201 - Relatório de Saldo a Produzir"));
        caixas.clear();
        // The first run, with the base date cleared, gives one information box.
        janela->FormShow(janela.get());
        janela->edtDataBase->clear();
        clica(janela->B_Visualiza);
        // FormShow runs again before the second run. Three boxes in total means this run passes
        // the base-date check and fails on the invalid product line ("abc", a warning) and then on
        // finding no data for the unknown SIF (information).
        janela->FormShow(janela.get());
        janela->memoProduto->setPlainText(QStringLiteral("abc"));
        janela->MemoSIF->setPlainText(QStringLiteral("987654"));
        clica(janela->B_Visualiza);
        ASSERT_EQ(caixas.shown().size(), 3u);
        EXPECT_EQ(caixas.shown()[0].title, QString::fromUtf8(c.informacao)); // Data Base não Informada!
        EXPECT_EQ(caixas.shown()[1].title, QString::fromUtf8(c.aviso));      // Campo Inválido: abc
        EXPECT_EQ(caixas.shown()[2].title, QString::fromUtf8(c.informacao)); // Não há dados
    }
    // Switches back to language 1 so later tests start in Portuguese.
    idiomas.setActiveLanguage(1);
}

TEST_F(JanelaSaldoProduzir, AMissingBaseDatePutsTheFocusThere) {
    janela->edtDataBase->clear();
    janela->memoProduto->setFocus(Qt::OtherFocusReason);
    clica(janela->B_Visualiza);
    // The cast lets the focus widget be compared with the date edit as plain QWidget pointers.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->edtDataBase));
}

TEST_F(JanelaSaldoProduzir, TheReceivingOrderCheckRunsWhenTheFieldIsLeft) {
    // Takes the demo's newest receiving order of company 1 and its supplier's name. The assertion
    // stops the test when the demo has no such order, rather than comparing against an empty
    // label.
    const auto [ordem, fornecedor] = ordemComFornecedor();
    ASSERT_FALSE(fornecedor.isEmpty());

    // A known order fills the label with the supplier and shows no box.
    digita(janela->edtOrdemRecebimento, ordem);
    EXPECT_EQ(janela->lblOrdemRecebimento->text(), fornecedor);
    EXPECT_TRUE(caixas.shown().empty());

    // A number with no receiving order gives one warning titled "Atenção", empties the label and
    // keeps the typed text.
    digita(janela->edtOrdemRecebimento, QStringLiteral("99999999"));
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!")});
    EXPECT_EQ(caixas.last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(janela->lblOrdemRecebimento->text().isEmpty());
    EXPECT_EQ(janela->edtOrdemRecebimento->text(), QStringLiteral("99999999")); // what was typed stays

    // Going back to 0 restores the label that means every order.
    digita(janela->edtOrdemRecebimento, QStringLiteral("0"));
    EXPECT_EQ(janela->lblOrdemRecebimento->text(), QStringLiteral("< Todas >"));
}

TEST_F(JanelaSaldoProduzir, VisualizaChecksTheReceivingOrderBeforeTheReport) {
    janela->edtOrdemRecebimento->setFocus(Qt::TabFocusReason);
    // The text is set without leaving the field, so the check on leaving never ran. Visualiza must
    // still run it, and its message must be the first box shown.
    janela->edtOrdemRecebimento->setText(QStringLiteral("99999999"));
    QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
    clica(janela->B_Visualiza);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.shown().front().text,
              QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"));
}

TEST_F(JanelaSaldoProduzir, F3SearchesTheReceivingOrderAndFillsTheSupplier) {
    // The local dialog is put in the global search instance so the window uses it. The pointer is
    // reset right after the key press, before the dialog goes out of scope.
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;
    const auto [ordem, fornecedor] = ordemComFornecedor();
    QString sql;
    QuandoModal escolhe(QuandoModal::is<TF_PesquisaGlobal5>, [&](QWidget*) {
        // The search's SQL is captured before a row is chosen, for the check on its filter and
        // order.
        sql = pesquisa.Query().sql().join(u'\n');
        // the newest order comes first; Enter in the grid means OK
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Enter did not close the dialog, accept() closes it, so the chosen row still comes
        // back.
        if (pesquisa.isVisible()) pesquisa.accept();
    });
    janela->edtOrdemRecebimento->setFocus(Qt::TabFocusReason);
    QTest::keyClick(janela->edtOrdemRecebimento, Qt::Key_F3);
    F_PesquisaGlobal5 = nullptr;
    ASSERT_TRUE(escolhe.ran());
    EXPECT_THAT(sql.toStdString(),
                ::testing::HasSubstr("AND p.codigo_empresa = 1  Order by p.id_recepcao_produto desc"));
    EXPECT_EQ(janela->edtOrdemRecebimento->text(), ordem);
    EXPECT_EQ(janela->lblOrdemRecebimento->text(), fornecedor);
}

// The memo starts with "10". Each of the two picks chooses the grid's first row and appends its
// code as a new line, so duplicates are kept: "10\n<first>\n<first>".
TEST_F(JanelaSaldoProduzir, TheProductPickerAppendsTheChosenCodes) {
    janela->memoProduto->setPlainText(QStringLiteral("10"));
    // The expectation relies on the picker's first row holding the lowest product code.
    const QString primeiro = escalar(QStringLiteral("select min(codigo_produto) from korva_ven.produto"));
    for (int vez = 0; vez < 2; ++vez) {
        QuandoModal escolhe(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [](QWidget* w) {
            auto* dialogo = qobject_cast<TF_PesquisaMultiplaSelecao5*>(w);
            auto* grade = dialogo->findChild<QAbstractItemView*>();
            // The row is both made current and selected, so it counts as chosen when the dialog is
            // accepted.
            grade->setCurrentIndex(grade->model()->index(0, 0));
            grade->selectionModel()->select(grade->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            dialogo->accept();
        });
        clica(janela->btnProduto);
        ASSERT_TRUE(escolhe.ran());
    }
    EXPECT_EQ(janela->memoProduto->toPlainText(), QStringLiteral("10\n%1\n%1").arg(primeiro));
}

TEST_F(JanelaSaldoProduzir, VisualizaOpensThePreviewOnPageOne) {
    janela->ckbIncluirSubtotalProduto->setChecked(true);
    int paginas = 0;
    // The offscreen platform activates no window, so the page box never gets
    // the focus that starts generation: enter it as the user would, from the
    // preview's own loop.
    QuandoModal entra(QuandoModal::is<TF_Preview>, [](QWidget* w) {
        // singleShot(0) delays the call until the preview's own event loop is running, as it would
        // be when the user enters the box.
        QTimer::singleShot(0, w, [w] { qobject_cast<TF_Preview*>(w)->NumEdit1Enter(); });
    });
    // This handler fires only once a preview reports that generation is done. It records the page
    // count, saves a screenshot and closes the preview, which ends the modal loop.
    QuandoModal fecha(
        [](QWidget* w) {
            auto* p = qobject_cast<TF_Preview*>(w);
            return p && p->generationDone();
        },
        [&](QWidget* w) {
            auto* p = qobject_cast<TF_Preview*>(w);
            paginas = p->pageCount();
            salvaTela(p, QStringLiteral("r201-window-preview"));
            p->close();
        });
    clica(janela->B_Visualiza);
    ASSERT_TRUE(fecha.ran());
    EXPECT_GT(paginas, 0);
    // On failure, the texts of any boxes shown are printed joined by "|".
    EXPECT_TRUE(caixas.shown().empty()) << mensagens().join(u'|').toStdString();
}

TEST_F(JanelaSaldoProduzir, ImprimeGoesThroughThePrintDialog) {
    const QString pdf = saida.filePath(QStringLiteral("impresso.pdf"));
    // Scripts the print dialog to accept and print to the PDF in the output folder.
    impressoras.scriptAnswer({true, pdf, 0, 0});
    clica(janela->B_Imprime);
    // Exactly one print dialog must have been requested.
    ASSERT_EQ(impressoras.requests().size(), 1u);
    const QString texto = textoPdf(pdf);
    EXPECT_THAT(texto.toStdString(), ::testing::HasSubstr("Rastreabilidade - Saldo a Produzir"));
    EXPECT_THAT(texto.toStdString(), ::testing::HasSubstr("Pag.:"));

    // a cancelled dialog prints nothing and says nothing
    QFile::remove(pdf);
    impressoras.scriptAnswer({false, pdf, 0, 0});
    clica(janela->B_Imprime);
    // The file removed above must not come back when the dialog is cancelled.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(caixas.shown().empty());
}

// The window and the batch tool print the same pages for the same filters.
TEST_F(JanelaSaldoProduzir, PrintsTheSamePagesAsTheBatchTool) {
    const QString ordem = ordemComFornecedor().first;
    struct Caso {
        const char* nome;
        QStringList argumentos;
        std::function<void(TF_RRelatorioSaldoProduzir&)> preenche;
    };
    const std::vector<Caso> casos = {
        {"defaults", {}, [](auto&) {}},
        {"subtotals and a receiving order",
         {"--subtotals", "--receiving-order", ordem},
         [&](auto& j) {
             j.ckbIncluirSubtotalProduto->setChecked(true);
             digita(j.edtOrdemRecebimento, ordem);
         }},
        {"document type and a product list",
         {"--doc-type", "NF", "--products", "1001,1002,2001"},
         [](auto& j) {
             j.cmbTipoCertificad->setCurrentIndex(1);
             j.memoProduto->setPlainText(QStringLiteral("1001\n1002\n2001"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Resets the filters the cases touch: no products, no document type, no subtotals and
        // order 0. Each case then starts from the defaults the batch tool also uses when given no
        // extra flags.
        janela->FormShow(janela.get());
        janela->memoProduto->clear();
        janela->cmbTipoCertificad->setCurrentIndex(-1);
        janela->ckbIncluirSubtotalProduto->setChecked(false);
        digita(janela->edtOrdemRecebimento, QStringLiteral("0"));
        c.preenche(*janela);
        const QString daJanela = saida.filePath(QStringLiteral("janela.pdf"));
        impressoras.scriptAnswer({true, daJanela, 0, 0});
        clica(janela->B_Imprime);

        const QString doLote = saida.filePath(QStringLiteral("lote.pdf"));
        // The batch tool gets the window's default company and dates, in ISO form: 29/05/2024
        // becomes 2024-05-29.
        QStringList argumentos = {QStringLiteral("--db"),        demoDir(),
                                  QStringLiteral("--user"),      QStringLiteral("tester"),
                                  QStringLiteral("--company"),   QStringLiteral("1"),
                                  QStringLiteral("--from"),      QStringLiteral("2024-05-29"),
                                  QStringLiteral("--to"),        QStringLiteral("2024-06-28"),
                                  QStringLiteral("--base-date"), QStringLiteral("2024-06-28"),
                                  QStringLiteral("--format"),    QStringLiteral("pdf"),
                                  QStringLiteral("--output"),    doLote};
        argumentos += c.argumentos;
        QProcess r201;
        r201.start(QStringLiteral(R201_PROGRAM), argumentos);
        // Allows the batch run up to 120 seconds.
        ASSERT_TRUE(r201.waitForFinished(120000));
        ASSERT_EQ(r201.exitCode(), 0) << r201.readAllStandardError().toStdString();

        const QString janelaTexto = semEmissao(textoPdf(daJanela));
        // Requires a TOTAL line, so that two empty texts cannot pass the comparison.
        EXPECT_THAT(janelaTexto.toStdString(), ::testing::HasSubstr("TOTAL"));
        const QString loteTexto = semEmissao(textoPdf(doLote));
        EXPECT_EQ(janelaTexto, loteTexto);
        // On a mismatch, both texts are written to files and run through diff. The first 3000
        // characters of the diff are added to the failure.
        if (janelaTexto != loteTexto) {
            QFile a(saida.filePath(QStringLiteral("a.txt"))), b(saida.filePath(QStringLiteral("b.txt")));
            a.open(QIODevice::WriteOnly);
            a.write(janelaTexto.toUtf8());
            a.close();
            b.open(QIODevice::WriteOnly);
            b.write(loteTexto.toUtf8());
            b.close();
            QProcess diff;
            diff.start(QStringLiteral("diff"), {a.fileName(), b.fileName()});
            diff.waitForFinished();
            ADD_FAILURE() << diff.readAllStandardOutput().left(3000).toStdString();
        }
    }
}

TEST_F(JanelaSaldoProduzir, ScreenshotsOfTheFilledWindowInTheThreeLanguages) {
    // Fills every filter so the screenshots show the window with content in each language.
    janela->memoProduto->setPlainText(QStringLiteral("1001\n1002"));
    janela->MemoSIF->setPlainText(QStringLiteral("1234"));
    janela->cmbTipoCertificad->setCurrentIndex(1);
    janela->Edt_NumeroCertificado->setText(QStringLiteral("4711"));
    janela->ckbIncluirSubtotalProduto->setChecked(true);
    const QStringList nomes = {QStringLiteral("pt"), QStringLiteral("es"), QStringLiteral("en")};
    // The Visualiza label expected for languages 1 to 3, indexed by language minus one.
    const QStringList visualiza = {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")};
    for (int idioma = 1; idioma <= 3; ++idioma) {
        idiomas.setActiveLanguage(idioma);
        EXPECT_EQ(janela->B_Visualiza->text(), visualiza[idioma - 1]);
        salvaTela(janela.get(), QStringLiteral("r201-window-") + nomes[idioma - 1]);
    }
    // Switches back to language 1 for the tests that follow.
    idiomas.setActiveLanguage(1);
}
