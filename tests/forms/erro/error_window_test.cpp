// The error window as the module's exception event: what reaches it after
// DBSync, what it shows and copies, and what never reaches it.
#include "modulo_com_erro.h"

#include "forms/erro/tf_erro.h"
#include "module/modulo.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/ui/module_application.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::test;

namespace {

const QString kTraducaoChave = QStringLiteral("Registro já cadastrado. Verifique os dados informados.");

// A handler that writes the same key twice: the engine's unique-key error.
void gravaDuplicado() {
    for (int vez = 0; vez < 2; ++vez) {
        db::Query q(QStringLiteral("Data_Base"));
        q.setText(QStringLiteral("insert into korva.usuario_empresa (usuario, codigo_empresa) values ('ANA', 7)"));
        q.execSQL();
    }
}

// Opens the message area's pop-up menu as a right click does and picks "Copiar informações técnicas".
void copiaInformacoesTecnicas(TF_Erro& janela) {
    const QPoint ponto(20, 20);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ponto, janela.Memo1->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(janela.Memo1->viewport(), &menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.PopupMenu1));
    QTest::mouseClick(janela.PopupMenu1, Qt::LeftButton, {},
                      janela.PopupMenu1->actionGeometry(janela.Copiarinformaestcnicas1).center());
}

} // namespace

TEST_F(ModuloComErro, UniqueKeyErrorShowsTheTranslationAndCopiesTheRawMessage) {
    attach();
    QString mostrado;
    bool visivel = false;
    QuandoModal naJanela([&](QWidget* modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        visivel = modal == F_Erro && F_Erro->isVisible();
        mostrado = F_Erro->Memo1->toPlainText();
        F_Erro->grab().save(screenshotPath(QStringLiteral("error_window_unique_key.png")));
        copiaInformacoesTecnicas(*F_Erro);
        // The offscreen platform gives the focus back to no window when a pop-up closes; a desktop gives it back.
        F_Erro->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(F_Erro));
        QTest::keyClick(F_Erro, Qt::Key_Return); // Enter is "Fechar"
    });
    clicaBotaoQueFalha(gravaDuplicado);

    EXPECT_EQ(naJanela.vezes(), 1);
    EXPECT_TRUE(visivel);
    EXPECT_EQ(mostrado, kTraducaoChave);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.shown().empty());

    // Five lines, each ended by CR LF; the technical part starts with the engine's own message.
    ASSERT_EQ(clipboard.history().size(), 1);
    const QByteArray bytes = clipboard.text().toUtf8();
    const QByteArray inicio = QByteArray("****** Mensagem Exibida ******\r\n") + kTraducaoChave.toUtf8() +
                              "\r\n\r\n****** Mensagem T\xC3\xA9"
                              "cnica ******\r\n" +
                              "UNIQUE constraint failed: usuario_empresa.usuario, usuario_empresa.codigo_empresa\r\n";
    EXPECT_TRUE(bytes.startsWith(inicio)) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n")) << "every line break is CR LF";
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(QStringLiteral("insert into korva.usuario_empresa")))
        << "the statement that failed is part of the technical text";
}

TEST_F(ModuloComErro, OkButtonClosesAndTheNextErrorReplacesTheText) {
    attach();
    QStringList mostrados;
    QuandoModal naJanela([&](QWidget*) {
        mostrados.append(F_Erro->Memo1->toPlainText());
        QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
    });
    clicaBotaoQueFalha(gravaDuplicado);
    clicaBotaoQueFalha([] { throw Exception(QStringLiteral("Linha um\r\nLinha dois")); });

    EXPECT_EQ(mostrados, (QStringList{kTraducaoChave, QStringLiteral("Linha um\nLinha dois")}));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("Linha um\r\nLinha dois"));
    F_Erro->Copiarinformaestcnicas1Click();
    EXPECT_EQ(clipboard.text(), QStringLiteral("****** Mensagem Exibida ******\r\nLinha um\r\nLinha dois\r\n\r\n"
                                               "****** Mensagem Técnica ******\r\nLinha um\r\nLinha dois\r\n"));
}

TEST_F(ModuloComErro, SilentAbortNeverReachesTheErrorWindow) {
    attach();
    QuandoModal naJanela([](QWidget* modal) { modal->close(); });
    clicaBotaoQueFalha([] { Abort(); });
    QTest::qWait(50);
    EXPECT_EQ(naJanela.vezes(), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(F_Erro->Memo1->toPlainText().isEmpty());
}

// The server cannot translate (here its table is gone; in use, the server is
// down or the session lost): the error window still opens, once, with the
// message as it came, and nothing is presented twice.
TEST_F(ModuloComErro, AFailedTranslationShowsTheMessageAsItCameOnce) {
    attach();
    exec(QStringLiteral("drop table korva.mensagem_erro")); // the translation query now fails
    QString mostrado;
    QuandoModal naJanela([&](QWidget* modal) {
        mostrado = F_Erro->Memo1->toPlainText();
        modal->close();
    });
    clicaBotaoQueFalha(gravaDuplicado);
    QTest::qWait(50);
    EXPECT_EQ(naJanela.vezes(), 1);
    EXPECT_TRUE(mostrado.contains(QStringLiteral("UNIQUE constraint failed"))) << mostrado.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(F_Erro->isVisible());
}

TEST_F(ModuloComErro, BeforeDBSyncTheDefaultBoxShowsTheError) {
    ModuleApplication::instance().clearExceptionHandler();
    QuandoModal naJanela([](QWidget* modal) { modal->close(); });
    clicaBotaoQueFalha([] { throw Exception(QStringLiteral("Falha antes da conexão")); });
    EXPECT_EQ(naJanela.vezes(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Falha antes da conexão."));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(F_Erro->Memo1->toPlainText().isEmpty());
}

TEST_F(ModuloComErro, MarkerInLowerCaseIsAnOrdinaryError) {
    attach();
    pendentes(2);
    QStringList janelas;
    QuandoModal naJanela([&](QWidget* modal) {
        janelas.append(modal->objectName());
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        QTest::keyClick(modal, Qt::Key_Return);
    });
    clicaBotaoQueFalha([] { throw Exception(QStringLiteral("Falha ctb_online na contabilização")); });
    EXPECT_EQ(janelas, QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), QStringLiteral("Falha ctb_online na contabilização"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_fis.inconsistencia_pendente")), QStringLiteral("2"))
        << "an ordinary error records and clears nothing";
}

TEST_F(ModuloComErro, LibExitGivesTheExceptionEventBackToTheDefaultBox) {
    attach();
    LibExit();
    EXPECT_EQ(F_Erro, nullptr);
    clicaBotaoQueFalha([] { throw Exception(QStringLiteral("Depois do LibExit")); });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Depois do LibExit."));
}
