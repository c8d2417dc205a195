// The R201 window's SIF search on both engines, the receiving-order search's
// look (title, columns that show their whole title and contents), and the
// export of the report from the window, read back by independent readers.
#include "janela_fixture.h"

#include "support/workbook_reader.h"
#include "host_database_fixture.h"
#include "r201_fixture.h"

#include "forms/print_form/tf_relatorio_exportar.h"
#include "forms/search/search_instances.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_multipla_selecao5.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/format_settings.h"
#include "platform/report/display_format.h"
#include "platform/ui/program_launcher.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/window/calendario_popup.h"
#include "schema/host_profile.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace korva;
using namespace korva::test;

namespace {

// One row of a search dialog's grid as "value|value".
QStringList linhasDaGrade(WrappedSearchDialog& dialogo) {
    QStringList linhas;
    for (int r = 0; r < dialogo.model().rowCount(); ++r) {
        QStringList valores;
        for (int c = 0; c < dialogo.query().fieldCount(); ++c) valores << dialogo.valueAt(r, c).toText();
        linhas << valores.join(u'|');
    }
    return linhas;
}

// The R201 window on a fresh host database of the row's engine: companies 1
// and 2 granted to the user, receiving orders whose SIF comes from the
// supplier or from a tracked item, company 1 the session's company.
class SifNosDoisMotores : public BothEnginesTest {
protected:
    void SetUp() override {
        BothEnginesTest::SetUp();
        if (IsSkipped()) return;
        dados.company(1, QStringLiteral("Frigorífico Teste"));
        dados.company(2, QStringLiteral("Outra Empresa"));
        const QString grant = QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1), ('tester', 2)");
        if (onServer())
            db.server().exec(grant);
        else
            db.exec(grant);
        dados.supplier(500, 1234);
        dados.supplier(501, std::nullopt);
        dados.supplier(502, std::nullopt, false);
        dados.supplier(503, 77);
        const QString dia = QStringLiteral("2024-06-10");
        dados.order({10, 1, 500, dia}); // the supplier's SIF 1234
        dados.order({11, 1, 501, dia}); // a supplier without SIF, items with their own
        dados.tracked({1, 11, 9303});
        dados.tracked({2, 11, std::nullopt}); // no SIF at all: not listed
        dados.order({12, 1, 500, dia});       // an item's own SIF over the supplier's
        dados.tracked({3, 12, 9101});
        dados.order({13, 1, 500, dia}); // an item without SIF takes the supplier's
        dados.tracked({4, 13, std::nullopt});
        dados.order({14, 1, 502, dia}); // no supplier row, no SIF
        dados.order({20, 2, 503, dia}); // company 2's: 77 and 5555
        dados.order({21, 2, 500, dia});
        dados.tracked({5, 21, 5555});
        db.awaitReplay();

        db::Query empresa;
        empresa.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        empresa.paramByName(QStringLiteral("empresa")).setAsFloat(1);
        empresa.execSQL();
        janela = std::make_unique<TF_RRelatorioSaldoProduzir>(nullptr, &idiomas);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    }

    void escolheEmpresa(double codigo) {
        janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findData(codigo));
        ASSERT_EQ(janela->DBLookupComboBox1->currentData().toDouble(), codigo);
    }

    R201Builder dados{db};
    RecordingMessageBoxService caixas;
    ScopedMessageBoxService usaCaixas{caixas};
    LanguageDispatcher idiomas{{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    std::unique_ptr<TF_RRelatorioSaldoProduzir> janela;
};

TEST_P(SifNosDoisMotores, ListsTheSifsOfTheChosenCompanysOrdersWithTheirOrderCount) {
    const struct {
        double empresa;
        QStringList linhas; // SIF|orders, in SIF order
    } casos[] = {{1, {"1234|2", "9101|1", "9303|1"}}, {2, {"77|1", "5555|1"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        escolheEmpresa(c.empresa);
        QStringList listadas;
        QuandoModal pesquisa(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [&](QWidget* w) {
            auto* dialogo = qobject_cast<TF_PesquisaMultiplaSelecao5*>(w);
            listadas = linhasDaGrade(*dialogo);
            EXPECT_EQ(dialogo->ComboBox1->currentText(), QStringLiteral("Número SIF"));
            EXPECT_EQ(dialogo->ComboBox2->currentText(), QStringLiteral("Contendo"));
            dialogo->B_CancelaClick();
        });
        janela->btnSIFClick();
        ASSERT_TRUE(pesquisa.ran());
        EXPECT_EQ(listadas, c.linhas);
        EXPECT_TRUE(janela->MemoSIF->toPlainText().isEmpty()) << "Cancel adds nothing";
    }
}

TEST_P(SifNosDoisMotores, ASearchOnTheSifNarrowsTheListAndTheChosenSifsFillTheSifList) {
    escolheEmpresa(1);
    janela->MemoSIF->setPlainText(QStringLiteral("4567"));
    QStringList achadas;
    QuandoModal pesquisa(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [&](QWidget* w) {
        auto* dialogo = qobject_cast<TF_PesquisaMultiplaSelecao5*>(w);
        dialogo->Word_Search->setText(QStringLiteral("0")); // 9101 and 9303 hold a zero
        try {
            dialogo->B_LocalizaClick();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        } // several rows: the dialog stays open for a choice
        achadas = linhasDaGrade(*dialogo);
        dialogo->B_SelecionarTudoClick();
        dialogo->B_OKClick();
    });
    janela->btnSIFClick();
    ASSERT_TRUE(pesquisa.ran());
    EXPECT_EQ(achadas, (QStringList{"9101|1", "9303|1"}));
    EXPECT_EQ(janela->MemoSIF->toPlainText(), QStringLiteral("4567\n9101\n9303"));
    EXPECT_TRUE(caixas.shown().empty());
}

KORVA_ON_BOTH_ENGINES(SifNosDoisMotores);

} // namespace

// The receiving-order search shows "Pesquisa" as its title and opens wide
// enough for its columns to show whole (up to nine tenths of the screen,
// beyond which the grid scrolls), each as wide as its bold title and every
// value in it.
TEST_F(JanelaSaldoProduzir, TheReceivingOrderSearchShowsWholeTitlesAndValues) {
    TF_PesquisaGlobal5 dialogo;
    F_PesquisaGlobal5 = &dialogo;
    QStringList cortadas;
    QuandoModal pesquisa(QuandoModal::is<TF_PesquisaGlobal5>, [&](QWidget* w) {
        auto* d = qobject_cast<TF_PesquisaGlobal5*>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Pesquisa"));
        QTableView* grade = d->DBGrid1;
        QFont negrito = grade->horizontalHeader()->font();
        negrito.setBold(true);
        const QFontMetrics fmTitulo(negrito);
        const QFontMetrics fmCelula(grade->font());
        const int maisLarga = std::max(540, d->screen()->availableGeometry().width() * 9 / 10);
        for (int c = 0; c < d->model().columnCount(); ++c) {
            if (grade->isColumnHidden(c)) continue;
            const QString titulo = d->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            int precisa = fmTitulo.horizontalAdvance(titulo);
            for (int r = 0; r < d->model().rowCount(); ++r)
                precisa = std::max(precisa, fmCelula.horizontalAdvance(d->model().index(r, c).data().toString()));
            const int direita = grade->columnViewportPosition(c) + grade->columnWidth(c);
            if (grade->columnWidth(c) < precisa || (direita > grade->viewport()->width() && d->width() < maisLarga))
                cortadas << QStringLiteral("%1 (%2 wide for %3, ends at %4 of %5)")
                                .arg(titulo)
                                .arg(grade->columnWidth(c))
                                .arg(precisa)
                                .arg(direita)
                                .arg(grade->viewport()->width());
        }
        salvaTela(w, QStringLiteral("receiving-order-search"));
        d->B_CancelaClick();
    });
    clica(janela->bOrdemRecebimento);
    F_PesquisaGlobal5 = nullptr;
    ASSERT_TRUE(pesquisa.ran());
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QStringLiteral(", ")).toStdString();
}

namespace {

// The rows of the report's query as the window ran it, one list of values per row.
std::vector<std::vector<Variant>> linhasDaConsulta(db::Query& q) {
    std::vector<std::vector<Variant>> linhas;
    for (q.first(); !q.eof(); q.next()) {
        std::vector<Variant> valores;
        valores.reserve(static_cast<std::size_t>(q.fieldCount()));
        for (int c = 0; c < q.fieldCount(); ++c) valores.push_back(q.field(c).asVariant());
        linhas.push_back(std::move(valores));
    }
    return linhas;
}

QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PDF's text without the time of printing, blanks and empty lines folded.
QString semEmissao(const QString& texto) {
    QStringList linhas;
    for (const QString& l : texto.split(u'\n')) {
        const QString limpa = l.simplified();
        if (limpa.isEmpty() || limpa.contains(QStringLiteral("Emissão"))) continue;
        linhas << limpa;
    }
    return linhas.join(u'\n');
}

} // namespace

// Exportar runs the report with the window's filters and opens the export
// window: the workbook holds the report's rows, typed; the PDF the report's
// pages, as the batch tool prints them; an existing file is replaced only
// after the question, and the spreadsheet opens when the user says so.
TEST_F(JanelaSaldoProduzir, ExportsTheReportToASpreadsheetAndAPdfFromTheWindow) {
    janela->memoProduto->setPlainText(QStringLiteral("1001\n1002\n2001"));
    RecordingProgramLauncher programas;
    programas.scriptResult(true);
    const ScopedProgramLauncher usaProgramas(programas);
    const QString planilha = saida.filePath(QStringLiteral("saldo.xlsx"));
    const QString pdf = saida.filePath(QStringLiteral("saldo"));

    // Three saves in one visit: the workbook (and open it), the PDF, then the
    // workbook again to the same path, refused at the question.
    caixas.scriptAnswer(MessageButton::Yes); // open the spreadsheet
    caixas.scriptAnswer(MessageButton::Ok);  // PDF written
    caixas.scriptAnswer(MessageButton::No);  // do not overwrite
    QByteArray primeiraPlanilha;
    QuandoModal exportar(QuandoModal::is<TF_RelatorioExportar>, [&](QWidget* w) {
        auto* e = qobject_cast<TF_RelatorioExportar*>(w);
        salvaTela(e, QStringLiteral("export-window"));
        EXPECT_EQ(e->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        e->caminho->setText(planilha);
        clica(e->B_Localiza);
        primeiraPlanilha = conteudo(planilha);
        e->cxComboFormaExportar->setCurrentIndex(e->cxComboFormaExportar->findText(QStringLiteral("PDF")));
        e->caminho->setText(pdf);
        clica(e->B_Localiza);
        e->cxComboFormaExportar->setCurrentIndex(e->cxComboFormaExportar->findText(QStringLiteral("Excel")));
        e->caminho->setText(planilha);
        clica(e->B_Localiza);
        e->close();
    });
    clica(janela->B_Exportar);
    ASSERT_TRUE(exportar.ran());
    EXPECT_EQ(mensagens(),
              (QStringList{"Exportação concluída! \r\nDeseja visualizar a planilha?", "Relatório exportado com sucesso",
                           "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"}));
    ASSERT_EQ(programas.starts().size(), 1u);
    EXPECT_EQ(programas.starts()[0].arguments, QStringList{QFileInfo(planilha).absoluteFilePath()});
    EXPECT_EQ(conteudo(planilha), primeiraPlanilha) << "the refused overwrite changed the workbook";

    // The workbook, read by openpyxl: the field names, then the report's rows in order.
    std::vector<std::vector<Variant>> esperadas = linhasDaConsulta(janela->nucleo().Q_RelatorioSaldoProduzir);
    ASSERT_GT(esperadas.size(), 3u);
    const QJsonArray linhas =
        readWorkbook(planilha)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(static_cast<std::size_t>(linhas.size()), esperadas.size() + 1);
    QStringList cabecalho;
    for (const QJsonValue c : linhas[0].toArray()) cabecalho << c.toObject()[QStringLiteral("value")].toString();
    // The query's own names, which the engines give in lower case.
    EXPECT_EQ(cabecalho.join(u',').toUpper(), RelatorioSaldoProduzir::colunas().join(u','));
    const int aProduzir = static_cast<int>(RelatorioSaldoProduzir::colunas().indexOf(QStringLiteral("APRODUZIR")));
    double totalPlanilha = 0;
    for (std::size_t r = 0; r < esperadas.size(); ++r) {
        const QJsonArray celulas = linhas[static_cast<int>(r + 1)].toArray();
        for (int c = 0; c < cabecalho.size(); ++c) {
            const Variant& v = esperadas[r][static_cast<std::size_t>(c)];
            const QJsonValue lida = celulas[c].isNull() ? QJsonValue() : celulas[c].toObject()[QStringLiteral("value")];
            SCOPED_TRACE(cabecalho[c].toStdString() + " row " + std::to_string(r + 1));
            if (v.isNull()) {
                EXPECT_TRUE(lida.isNull() || lida.isUndefined());
            } else if (cabecalho[c].compare(QLatin1String("DATA_PRODUCAO"), Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(lida.toString().left(10), v.toDateTime().toQDateTime().date().toString(Qt::ISODate));
            } else if (lida.isDouble()) {
                EXPECT_NEAR(lida.toDouble(), v.toFloat(), 1e-9);
            } else {
                EXPECT_EQ(lida.toString(), v.toText());
            }
        }
        totalPlanilha += celulas[aProduzir].toObject()[QStringLiteral("value")].toDouble();
    }

    // The PDF, read by pdftotext: the report's pages as the batch tool prints
    // them for the same filters, with the sum of the balances in the total.
    const QString textoExportado = semEmissao(textoPdf(pdf + QStringLiteral(".pdf")));
    const QString doLote = saida.filePath(QStringLiteral("lote.pdf"));
    QProcess r201;
    r201.start(QStringLiteral(R201_PROGRAM),
               {QStringLiteral("--db"), demoDir(), QStringLiteral("--user"), QStringLiteral("tester"),
                QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"),
                QStringLiteral("2024-05-29"), QStringLiteral("--to"), QStringLiteral("2024-06-28"),
                QStringLiteral("--base-date"), QStringLiteral("2024-06-28"), QStringLiteral("--products"),
                QStringLiteral("1001,1002,2001"), QStringLiteral("--format"), QStringLiteral("pdf"),
                QStringLiteral("--output"), doLote});
    ASSERT_TRUE(r201.waitForFinished(120000));
    ASSERT_EQ(r201.exitCode(), 0) << r201.readAllStandardError().toStdString();
    EXPECT_EQ(textoExportado, semEmissao(textoPdf(doLote)));
    const QString total = report::formatNumber(totalPlanilha, QStringLiteral("#,##0.000"), moduleFormatSettings());
    QString linhaTotal;
    for (const QString& l : textoExportado.split(u'\n'))
        if (l.startsWith(QStringLiteral("TOTAL"))) linhaTotal = l;
    EXPECT_TRUE(linhaTotal.contains(total)) << linhaTotal.toStdString() << " has no " << total.toStdString();
}

// The calendar names months and days in the window's language, on the box's date.
TEST_F(JanelaSaldoProduzir, TheCalendarSpeaksTheWindowsLanguage) {
    const struct {
        int idioma;
        QLocale::Language lingua;
        const char* junho;
    } casos[] = {{1, QLocale::Portuguese, "junho"}, {2, QLocale::Spanish, "junio"}, {3, QLocale::English, "June"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        idiomas.setActiveLanguage(c.idioma);
        CalendarioPopup* popup = CalendarioPopup::abre(janela->edtDataBase);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->calendario()->locale().language(), c.lingua);
        EXPECT_EQ(popup->calendario()->selectedDate(), QDate(2024, 6, 28));
        EXPECT_EQ(popup->calendario()->locale().standaloneMonthName(6), QString::fromUtf8(c.junho));
        popup->close();
    }
    idiomas.setActiveLanguage(1);
}
