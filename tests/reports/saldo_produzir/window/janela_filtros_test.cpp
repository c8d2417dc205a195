// What the R201 window refuses before a run (dates it cannot read, an order
// the company does not have), what the chosen order does to the rows, and
// whose logo heads the pages.
#include "janela_fixture.h"
#include "r201_fixture.h"
#include "support/bitmap_logo.h"

#include "forms/preview/tf_preview.h"
#include "forms/print_form/speed_button.h"
#include "library/session_lookups.h"
#include "platform/report/image_element.h"
#include "reports/saldo_produzir/window/date_edit.h"

#include <QToolButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Empties a masked box with the keyboard and types `teclas` into it; the
// focus stays there.
void redigita(QLineEdit* campo, const QString& teclas) {
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClick(campo, Qt::Key_Home);
    QTest::keyClicks(campo, teclas);
}

// The supplier's name of the newest receiving order of `empresa` in the
// window's database, with the order.
std::pair<QString, QString> ordemDaEmpresa(int empresa) {
    db::Query q;
    q.setText(QStringLiteral("select p.id_recepcao_produto, e.nome from korva_ven.recepcao_produto p,"
                             " korva_ven.entidade e where p.id_entidade = e.id_entidade and p.codigo_empresa = "
                             ":empresa order by p.id_recepcao_produto desc"));
    q.paramByName(QStringLiteral("empresa")).setAsInteger(empresa);
    q.open();
    return {q.field(0).asString(), q.field(1).asString()};
}

} // namespace

// Each date the report cannot read stops the run before anything runs, with
// one box that names the field, and the focus goes there.
TEST_F(JanelaSaldoProduzir, ADateTheReportCannotReadIsRefusedByItsName) {
    struct Caso {
        DateEdit* TF_RRelatorioSaldoProduzir::*campo;
        const char* teclas; // typed after emptying the box
        const char* mostra; // what the box then shows
        const char* mensagem;
        MessageIcon icone;
    };
    using J = TF_RRelatorioSaldoProduzir;
    const Caso casos[] = {
        {&J::edtDataInicial, "", "__/__/____", "Data Inicial não Informada!", MessageIcon::Information},
        {&J::edtDataInicial, "31022024", "31/02/2024", "Data Inicial Inválida: 31/02/2024", MessageIcon::Warning},
        {&J::edtDataInicial, "1/3/2024", "1_/3_/2024", "Data Inicial Inválida: 1_/3_/2024", MessageIcon::Warning},
        {&J::edtDataInicial, "0105", "01/05/____", "Data Inicial Inválida: 01/05/____", MessageIcon::Warning},
        {&J::edtDataFinal, "31062024", "31/06/2024", "Data Final Inválida: 31/06/2024", MessageIcon::Warning},
        {&J::edtDataFinal, "", "__/__/____", "Data Final não Informada!", MessageIcon::Information},
        {&J::edtDataBase, "29022023", "29/02/2023", "Data Base Inválida: 29/02/2023", MessageIcon::Warning},
        {&J::edtDataBase, "", "__/__/____", "Data Base não Informada!", MessageIcon::Information},
    };
    for (const Caso& c : casos) {
        DateEdit* campo = (*janela).*c.campo;
        SCOPED_TRACE(campo->objectName().toStdString() + " " + c.mostra);
        caixas.clear();
        janela->FormShow(janela.get());
        redigita(campo, QString::fromUtf8(c.teclas));
        EXPECT_EQ(campo->displayText(), QString::fromUtf8(c.mostra));
        QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
        clica(janela->B_Visualiza);
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        if (!caixas.shown().empty()) { EXPECT_EQ(caixas.last().icon, c.icone); }
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        EXPECT_FALSE(preview.ran());
        EXPECT_FALSE(janela->nucleo().Q_RelatorioSaldoProduzir.active()) << "the balance query ran";
    }
    janela->FormShow(janela.get());
    redigita(janela->edtDataInicial, QStringLiteral("1/3/2024"));
    salvaTela(janela.get(), QStringLiteral("r201-window-half-typed-date"));
}

// An order the check does not find, or text that is no order number, never
// runs a report titled with it: every click is refused with one box, whether
// the focus was still in the field or had left it, and the focus goes back.
TEST_F(JanelaSaldoProduzir, AnOrderTheCheckDoesNotFindNeverRuns) {
    struct Caso {
        const char* teclas;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"99999", "Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"},
        {"abc", "Ordem Recebimento Inválida: abc"},
        {"4.0", "Ordem Recebimento Inválida: 4.0"},
        {"", "Ordem Recebimento não Informada!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        caixas.clear();
        QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
        redigita(janela->edtOrdemRecebimento, QString::fromUtf8(c.teclas));
        clica(janela->B_Visualiza); // the field's own check, as the click takes the focus
        clica(janela->B_Visualiza); // a second click: the same
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->edtOrdemRecebimento));
        QTest::keyClick(janela->edtOrdemRecebimento, Qt::Key_Tab); // leaving warns and lets go
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->bOrdemRecebimento));
        clica(janela->B_Visualiza); // the run's check, with the focus elsewhere
        const QString m = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(mensagens(), (QStringList{m, m, m, m}));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->edtOrdemRecebimento));
        EXPECT_TRUE(janela->lblOrdemRecebimento->text().isEmpty());
        EXPECT_FALSE(preview.ran());
        EXPECT_FALSE(janela->nucleo().Q_RelatorioSaldoProduzir.active()) << "the balance query ran";
    }
}

// The chosen order's rows and no other, under a heading that names it.
TEST_F(JanelaSaldoProduzir, TheReportKeepsToTheChosenOrder) {
    const QString pdf = saida.filePath(QStringLiteral("ordem.pdf"));
    impressoras.scriptAnswer({true, pdf, 0, 0});
    clica(janela->B_Imprime);
    int todas = 0;
    double ultima = 0;
    db::Query& q = janela->nucleo().Q_RelatorioSaldoProduzir;
    for (q.first(); !q.eof(); q.next(), ++todas)
        ultima = q.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asFloat();
    const QString ordem = QString::number(qint64(ultima));

    digita(janela->edtOrdemRecebimento, ordem);
    const QString fornecedor = janela->lblOrdemRecebimento->text();
    ASSERT_FALSE(fornecedor.isEmpty());
    impressoras.scriptAnswer({true, pdf, 0, 0});
    clica(janela->B_Imprime);
    ASSERT_TRUE(caixas.shown().empty()) << mensagens().join(u'|').toStdString();
    int daOrdem = 0;
    for (q.first(); !q.eof(); q.next(), ++daOrdem)
        EXPECT_EQ(q.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asFloat(), ultima);
    EXPECT_GT(daOrdem, 0);
    EXPECT_LT(daOrdem, todas);
    std::printf("[  FIGURES ] company 1, 29/05/2024 to 28/06/2024: %d rows; order %s: %d rows\n", todas,
                qPrintable(ordem), daOrdem);
    EXPECT_THAT(textoPdf(pdf).toStdString(),
                ::testing::HasSubstr((ordem + QStringLiteral(" - ") + fornecedor).toStdString()));
}

// Another company checks the order again: the label follows, and a run with
// an order the new company lacks is refused.
TEST_F(JanelaSaldoProduzir, AChangeOfCompanyChecksTheOrderAgain) {
    const auto [ordem, fornecedor] = ordemDaEmpresa(1);
    digita(janela->edtOrdemRecebimento, ordem);
    ASSERT_EQ(janela->lblOrdemRecebimento->text(), fornecedor);

    QComboBox* empresa = janela->DBLookupComboBox1;
    empresa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(empresa, Qt::Key_Down);
    ASSERT_NE(empresa->currentData().toDouble(), 1.0);
    EXPECT_TRUE(janela->lblOrdemRecebimento->text().isEmpty());
    EXPECT_TRUE(caixas.shown().empty()) << "choosing a company shows no box";
    salvaTela(janela.get(), QStringLiteral("r201-window-order-of-another-company"));

    QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
    clica(janela->B_Visualiza);
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!")});
    EXPECT_FALSE(preview.ran());

    empresa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(empresa, Qt::Key_Up);
    EXPECT_EQ(empresa->currentData().toDouble(), 1.0);
    EXPECT_EQ(janela->lblOrdemRecebimento->text(), fornecedor);
}

// The header carries the logo of the company chosen in the window, read
// again when the company changes, whatever company the session is on; a
// company without a logo prints none. The session is on company 1 (logo 1);
// company 2 is given a logo of its own here, company 3 has none.
TEST_F(JanelaSaldoProduzir, TheHeaderCarriesTheLogoOfTheChosenCompany) {
    const QByteArray bmp = bitmapLogo(QSize(8, 4), Qt::red);
    ASSERT_FALSE(bmp.isEmpty());
    R201Builder dados(demoDir());
    dados.setLogo(2, bmp);
    const struct Restaura {
        R201Builder& dados;
        ~Restaura() { dados.setLogo(2, QByteArray()); }
    } restaura{dados};

    const std::optional<QImage> logo1 = LogotipoEmpresa(1);
    const std::optional<QImage> logo2 = LogotipoEmpresa(2);
    ASSERT_TRUE(logo1 && logo2);
    ASSERT_NE(*logo1, *logo2);
    const QImage nenhum;

    janela->edtDataInicial->setDate(DateTime::fromDate(2024, 1, 1)); // rows for every company
    const auto& imagem = janela->RB_Relatorio().report().element<report::ImageElement>(QStringLiteral("ppImage1"));
    struct Passo {
        int empresa;
        const QImage& logo;
    };
    for (const Passo& p : {Passo{2, *logo2}, Passo{3, nenhum}, Passo{1, *logo1}, Passo{2, *logo2}}) {
        SCOPED_TRACE(p.empresa);
        janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findData(double(p.empresa)));
        impressoras.scriptAnswer({true, saida.filePath(QStringLiteral("logo.pdf")), 0, 0});
        clica(janela->B_Imprime);
        ASSERT_TRUE(caixas.shown().empty()) << mensagens().join(u'|').toStdString();
        EXPECT_EQ(imagem.image(), p.logo);
    }
}
