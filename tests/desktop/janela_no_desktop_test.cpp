// The R201 window on a real X server with a window manager: the preview is
// modal for the window system, minimising and restoring keep what was typed,
// the receiving-order check runs only when the focus moves inside the window,
// and a second window opens cascaded from the first.
#include "x11_tools.h"
#include "janela_ativa.h"

#include "forms/preview/tf_preview.h"
#include "forms/print_form/speed_button.h"
#include "forms/search/search_instances.h"
#include "forms/search/tf_pesquisa_global5.h"
#include "platform/ui/message_box.h"
#include "reports/saldo_produzir/window/date_edit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace korva;
using namespace korva::test;

namespace {

// Gives the native window id as a decimal string, the form that xdotool and xprop take as a window
// argument.
QString windowId(const QWidget* w) { return QString::number(w->winId()); }

// Real message boxes, each accepted once it has been up a moment; counts how
// many were open at once (a box taking the focus must not open a second).
class CaixasReais final : public MessageBoxService {
public:
    // Records the text and the peak number of boxes open at once. Before the real box blocks in
    // its modal loop, a 400 ms timer is armed that accepts every visible QMessageBox. The timer
    // fires inside that loop, so real_.show returns and the open count drops back.
    MessageButton show(const MessageBoxRequest& request) override {
        textos << request.text;
        maximo = std::max(maximo, ++abertas);
        QTimer::singleShot(400, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->accept();
        });
        const MessageButton answer = real_.show(request);
        --abertas;
        return answer;
    }
    // One entry per box shown, in order.
    QStringList textos;
    // Boxes open right now; maximo holds the highest value this count has reached.
    int abertas = 0;
    int maximo = 0;

private:
    QtMessageBoxService real_;
};

using JanelaNoDesktop = JanelaAtivaNoDesktop;

TEST_F(JanelaNoDesktop, ThePreviewIsModalForTheWindowSystem) {
    QString estado;
    QWindow* modal = nullptr;
    QWindow* previa = nullptr;
    // Runs once the preview is shown modally. Before closing the preview, it records which window
    // Qt treats as modal and the window manager's _NET_WM_STATE for it.
    QuandoModal preview(QuandoModal::is<TF_Preview>, [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        previa = w->windowHandle();
        modal = QGuiApplication::modalWindow();
        estado =
            onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(w), QStringLiteral("_NET_WM_STATE")});
        salvaTela(w, QStringLiteral("preview-modal"));
        w->close();
    });
    clica(janela->B_Visualiza);
    ASSERT_TRUE(preview.ran());
    EXPECT_EQ(modal, previa) << "the R201 window still takes input behind its preview";
    EXPECT_TRUE(estado.contains(QStringLiteral("_NET_WM_STATE_MODAL"))) << estado.toStdString();
}

TEST_F(JanelaNoDesktop, MinimisingAndRestoringKeepTheTypedFilters) {
    janela->memoProduto->setPlainText(QStringLiteral("1001"));
    janela->edtDataInicial->setDate(DateTime::fromDate(2024, 5, 2));
    janela->edtDataBase->setDate(DateTime::fromDate(2024, 6, 10));
    const QString id = windowId(janela.get());

    // --sync waits for the window manager to act; serveUntil then processes events until Qt itself
    // reports the new state.
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), id});
    ASSERT_TRUE(serveUntil([&] { return !janela->isActiveWindow() && janela->isMinimized(); }));
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    ASSERT_TRUE(serveUntil([&] { return janela->isActiveWindow(); }));

    EXPECT_EQ(janela->memoProduto->toPlainText(), QStringLiteral("1001"));
    EXPECT_EQ(janela->edtDataInicial->date().days(), DateTime::fromDate(2024, 5, 2).days());
    EXPECT_EQ(janela->edtDataBase->date().days(), DateTime::fromDate(2024, 6, 10).days());
}

TEST_F(JanelaNoDesktop, TheReceivingOrderCheckRunsOnlyWhenTheFocusMovesInsideTheWindow) {
    // The F3 case opens the global search dialog through F_PesquisaGlobal5, which points to this
    // local instance here and is reset to nullptr at the end of the test.
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;
    CaixasReais caixasReais;
    const ScopedMessageBoxService usaReais(caixasReais);
    QWidget outra;
    outra.setWindowTitle(QStringLiteral("outra janela"));
    outra.resize(200, 100);
    const QString naoCadastrada =
        QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!");

    struct Caso {
        const char* nome;
        std::function<void()> acao;
        int mensagens;
    };
    // Activating another window, or opening the F3 dialog, moves the focus out of the window and
    // must show no box. Tab and a click on Visualiza move it inside, so the unknown receiving
    // order must be reported exactly once.
    const std::vector<Caso> casos = {
        {"another window is activated",
         [&] {
             outra.show();
             onDisplay(QStringLiteral("xdotool"),
                       {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(&outra)});
             EXPECT_TRUE(serveUntil([&] { return outra.isActiveWindow(); }));
             outra.hide();
         },
         0},
        {"F3 opens the search dialog",
         [&] {
             QuandoModal dialogo(QuandoModal::is<TF_PesquisaGlobal5>, [](QWidget* w) {
                 EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                 w->close();
             });
             QTest::keyClick(janela->edtOrdemRecebimento, Qt::Key_F3);
             EXPECT_TRUE(dialogo.ran());
         },
         0},
        {"Tab moves to the next control", [&] { QTest::keyClick(janela->edtOrdemRecebimento, Qt::Key_Tab); }, 1},
        {"Visualiza is clicked",
         [&] {
             QuandoModal preview(QuandoModal::is<TF_Preview>, [](QWidget* w) { w->close(); });
             clica(janela->B_Visualiza);
         },
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        // Every case starts from the same state: the receiving-order field focused and holding
        // 987654, a number the expected message treats as unregistered.
        janela->edtOrdemRecebimento->setFocus(Qt::TabFocusReason);
        janela->edtOrdemRecebimento->setText(QStringLiteral("987654"));
        caixasReais.textos.clear();
        caixasReais.maximo = 0;
        c.acao();
        // Lets a check that runs after the action returns still show its box before the texts are
        // compared.
        QTest::qWait(100);
        // QStringList(n, text) holds n copies of the text: an empty list for 0, and one message
        // for 1.
        EXPECT_EQ(caixasReais.textos, QStringList(c.mensagens, naoCadastrada));
        EXPECT_LE(caixasReais.maximo, 1) << "two boxes were open at once";
    }
    F_PesquisaGlobal5 = nullptr;
}

TEST_F(JanelaNoDesktop, ASecondWindowOpensCascadedFromTheFirst) {
    TF_RRelatorioSaldoProduzir segunda(nullptr, &idiomas);
    segunda.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&segunda));
    // The window manager's frame arrives a moment after the window shows.
    const auto passo = [&] { return segunda.geometry().topLeft() - janela->geometry().topLeft(); };
    // A cascade puts the second window at least 16 pixels to the right of and below the first. The
    // test polls for up to 3 s because the frame geometry settles late.
    EXPECT_TRUE(serveUntil([&] { return passo().x() >= 16 && passo().y() >= 16; }, 3000))
        << "first at " << janela->geometry().x() << "," << janela->geometry().y() << ", second at "
        << segunda.geometry().x() << "," << segunda.geometry().y();
    salvaTela(&segunda, QStringLiteral("second-window"));
}

} // namespace
