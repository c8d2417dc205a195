// The R201 window's searches by keyboard on a real X server with a window
// manager: Tab reaches the search buttons, F3 opens the product and SIF
// searches from their lists and their choice lands in the list, Alt+Down drops
// the calendar of a date, message boxes stand over their window and cannot be
// minimised alone, and Exportar opens the export window over the R201 window.
#include "x11_tools.h"
#include "janela_ativa.h"

#include "forms/print_form/speed_button.h"
#include "forms/print_form/tf_relatorio_exportar.h"
#include "forms/search/search_instances.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "forms/search/tf_pesquisa_multipla_selecao5.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "reports/saldo_produzir/window/calendario_popup.h"
#include "reports/saldo_produzir/window/date_edit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace korva;
using namespace korva::test;

namespace {

QString xprop(const QWidget* w, const QString& property) {
    return onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), property});
}

// Qt's own wait can answer before Qt has heard that a dialog standing over
// its window was activated; this waits for the application to know it.
bool ativa(QWidget* w) {
    return serveUntil([w] { return QApplication::activeWindow() == w; });
}

QStringList linhasDe(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

class PesquisasNoDesktop : public JanelaAtivaNoDesktop {
protected:
    // Presses `key` in the focused control, as the keyboard does.
    static void tecla(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(PesquisasNoDesktop, TabReachesEachSearchButtonRightAfterItsField) {
    const struct {
        QWidget* campo;
        QToolButton* botao;
    } casos[] = {{janela->memoProduto, janela->btnProduto},
                 {janela->MemoSIF, janela->btnSIF},
                 {janela->edtOrdemRecebimento, janela->bOrdemRecebimento}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        c.campo->setFocus(Qt::TabFocusReason);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.botao);
    }
    // Space presses the focused button: the product search opens.
    janela->btnProduto->setFocus(Qt::TabFocusReason);
    salvaTela(janela.get(), QStringLiteral("r201-window-search-button-focused"));
    QuandoModal pesquisa(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [](QWidget* w) { w->close(); });
    tecla(Qt::Key_Space);
    EXPECT_TRUE(pesquisa.ran());
}

TEST_F(PesquisasNoDesktop, F3InTheProductListOpensTheSearchAndTheChosenProductLandsInTheList) {
    janela->memoProduto->setPlainText(QStringLiteral("1001"));
    janela->memoProduto->setFocus(Qt::TabFocusReason);
    QString titulo;
    QuandoModal pesquisa(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [&](QWidget* w) {
        ASSERT_TRUE(ativa(w));
        titulo = w->windowTitle();
        // The search box has the focus: a word and Enter find one product, which closes the search.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("paleta"));
        tecla(Qt::Key_Return);
    });
    tecla(Qt::Key_F3);
    ASSERT_TRUE(pesquisa.ran());
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa"));
    EXPECT_EQ(linhasDe(janela->memoProduto), (QStringList{"1001", "2003"}));
    EXPECT_TRUE(serveUntil([&] { return QApplication::focusWidget() == janela->memoProduto; }))
        << "the focus is not back in the product list";
}

TEST_F(PesquisasNoDesktop, TheSifSearchListsTheCompanysSifsAndFillsTheSifList) {
    // Company 1's SIFs as the report reads them: a tracked item's own, else its supplier's.
    db::Query esperadas;
    esperadas.setText(QStringLiteral(
        "select distinct nvl(ri.sif, f.sif) from korva_ven.recepcao_produto r, korva_pcp.recepcao_item_rastreado ri,"
        " korva_mat.fornecedor f where ri.id_recepcao_produto(+) = r.id_recepcao_produto"
        " and f.id_entidade(+) = r.id_entidade and r.codigo_empresa = 1 and nvl(ri.sif, f.sif) is not null"
        " order by 1"));
    esperadas.open();
    QStringList sifs;
    for (; !esperadas.eof(); esperadas.next()) sifs << esperadas.field(0).asString();
    ASSERT_GE(sifs.size(), 3);

    janela->MemoSIF->setFocus(Qt::TabFocusReason);
    QStringList listadas;
    QuandoModal pesquisa(QuandoModal::is<TF_PesquisaMultiplaSelecao5>, [&](QWidget* w) {
        auto* dialogo = qobject_cast<TF_PesquisaMultiplaSelecao5*>(w);
        ASSERT_TRUE(ativa(w));
        for (int r = 0; r < dialogo->model().rowCount(); ++r) listadas << dialogo->valueAt(r, 0).toText();
        // The first and the last SIF, chosen with the mouse; Enter is OK.
        QTableView* grade = dialogo->DBGrid1;
        const auto clicaLinha = [grade](int linha, Qt::KeyboardModifiers mod) {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, mod,
                              grade->visualRect(grade->model()->index(linha, 0)).center());
        };
        clicaLinha(0, Qt::NoModifier);
        clicaLinha(dialogo->model().rowCount() - 1, Qt::ControlModifier);
        salvaTela(w, QStringLiteral("sif-search"));
        EXPECT_EQ(QApplication::focusWidget(), grade);
        tecla(Qt::Key_Return);
    });
    tecla(Qt::Key_F3);
    ASSERT_TRUE(pesquisa.ran());
    EXPECT_EQ(listadas, sifs);
    EXPECT_EQ(linhasDe(janela->MemoSIF), (QStringList{sifs.first(), sifs.last()}));
    salvaTela(janela.get(), QStringLiteral("r201-window-filled"));
}

TEST_F(PesquisasNoDesktop, AltDownDropsTheCalendarAndAClickSetsTheDate) {
    janela->edtDataBase->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_Down, Qt::AltModifier);
    CalendarioPopup* popup = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (popup = janela->findChild<CalendarioPopup*>()) && popup->isVisible(); }));
    QCalendarWidget* calendario = popup->calendario();
    EXPECT_EQ(calendario->selectedDate(), QDate(2024, 6, 28)); // the box's date
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_GE(popup->geometry().top(), janela->edtDataBase->mapToGlobal(QPoint(0, 0)).y()); // drops down
    salvaTela(popup, QStringLiteral("calendar-open"));

    // The cell of 12/06/2024 in the month shown, clicked with the mouse.
    auto* dias = calendario->findChild<QTableView*>();
    ASSERT_NE(dias, nullptr);
    QModelIndex dia12;
    for (int r = 0; r < dias->model()->rowCount() && !dia12.isValid(); ++r)
        for (int c = 0; c < dias->model()->columnCount(); ++c) {
            const QModelIndex i = dias->model()->index(r, c);
            // Day 12 of the month shown, not of the weeks shown around it (rows 1 to 4 hold only June's days).
            if (r >= 1 && r <= 4 && i.data().toString() == QLatin1String("12")) dia12 = i;
        }
    ASSERT_TRUE(dia12.isValid());
    QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(dia12).center());
    ASSERT_TRUE(serveUntil([&] { return !janela->findChild<CalendarioPopup*>(); }));
    EXPECT_EQ(janela->edtDataBase->text(), QStringLiteral("12/06/2024"));
    EXPECT_EQ(QApplication::focusWidget(), janela->edtDataBase);

    // The button opens it too; Esc closes it and leaves the date.
    QTest::mouseClick(janela->edtDataFinal->findChild<QToolButton*>(QStringLiteral("btnCalendario")), Qt::LeftButton);
    ASSERT_TRUE(serveUntil([&] { return janela->edtDataFinal->findChild<CalendarioPopup*>() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget()->window(), janela->edtDataFinal->findChild<CalendarioPopup*>());
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(serveUntil([&] { return !janela->edtDataFinal->findChild<CalendarioPopup*>(); }));
    EXPECT_EQ(janela->edtDataFinal->text(), QStringLiteral("28/06/2024"));
    EXPECT_TRUE(janela->isVisible()) << "Esc in the calendar must not reach the window";
}

// What the window system knows of a real box, read while it is up.
struct CaixaNaTela {
    QWidget* pai = nullptr;
    Qt::WindowFlags flags;
    QString transitoria; // WM_TRANSIENT_FOR
    QString acoes;       // _NET_WM_ALLOWED_ACTIONS
    QString estadoJanela;
};

class CaixaLida final : public MessageBoxService {
public:
    MessageButton show(const MessageBoxRequest& request) override {
        QTimer::singleShot(300, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                lida.pai = box->parentWidget();
                lida.flags = box->windowFlags();
                lida.transitoria = xprop(box, QStringLiteral("WM_TRANSIENT_FOR"));
                lida.acoes = xprop(box, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
                // A minimise request, as a window manager's key or menu would send.
                onDisplay(QStringLiteral("xdotool"),
                          {QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(box->winId())});
                QTest::qWait(200);
                lida.estadoJanela = xprop(box, QStringLiteral("WM_STATE"));
                box->accept();
            }
        });
        return real_.show(request);
    }
    CaixaNaTela lida;

private:
    QtMessageBoxService real_;
};

TEST_F(PesquisasNoDesktop, AMessageBoxStandsOverItsWindowAndIsNeverMinimisedAlone) {
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;
    CaixaLida caixa;
    const ScopedMessageBoxService usaReal(caixa);
    digita(janela->edtOrdemRecebimento, QStringLiteral("987654")); // not an order: a warning
    F_PesquisaGlobal5 = nullptr;

    EXPECT_EQ(caixa.lida.pai, janela.get());
    EXPECT_FALSE(caixa.lida.flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(caixa.lida.transitoria.contains(QStringLiteral("0x%1").arg(janela->winId(), 0, 16)))
        << caixa.lida.transitoria.toStdString();
    // Minimised, the box goes with its window (the window manager iconifies
    // the whole group), never alone with its window still blocked on screen.
    const bool caixaMinimizada = caixa.lida.estadoJanela.contains(QStringLiteral("Iconic"));
    const bool janelaMinimizada = xprop(janela.get(), QStringLiteral("WM_STATE")).contains(QStringLiteral("Iconic"));
    EXPECT_TRUE(!caixaMinimizada || janelaMinimizada) << caixa.lida.acoes.toStdString();
}

TEST_F(PesquisasNoDesktop, ExportarOpensTheExportWindowOverTheR201Window) {
    ASSERT_TRUE(janela->B_Exportar->isVisible());
    QString transitoria;
    QuandoModal exportar(QuandoModal::is<TF_RelatorioExportar>, [&](QWidget* w) {
        ASSERT_TRUE(ativa(w));
        transitoria = xprop(w, QStringLiteral("WM_TRANSIENT_FOR"));
        salvaTela(w, QStringLiteral("export-window"));
        w->close();
    });
    clica(janela->B_Exportar);
    ASSERT_TRUE(exportar.ran());
    EXPECT_TRUE(transitoria.contains(QStringLiteral("0x%1").arg(janela->winId(), 0, 16))) << transitoria.toStdString();
}

} // namespace
