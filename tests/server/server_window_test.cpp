// The R201 window on the server: its run with filter lists previews the
// report straight on the server, on its hot standby and through the pooler;
// and when its session is lost while a filter list is written, the click ends
// in the error window with the loss, no preview opens, and the next click
// connects again and previews the report.
#include "server_fixture.h"

#include "forms/erro/tf_erro.h"
#include "forms/preview/tf_preview.h"
#include "forms/print_form/speed_button.h"
#include "platform/clock.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/module_application.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace korva;
using namespace korva::test;

namespace {

using ServerWindow = ServerTest;
using ServerWindowRun = ServerDeploymentTest;

// Closes each error window and preview that opens while it lives (each runs
// a loop of its own) and notes them, the error window with its text.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible()) continue;
                if (auto* erro = qobject_cast<TF_Erro*>(window))
                    erros << erro->Memo1->toPlainText();
                else if (qobject_cast<TF_Preview*>(window))
                    ++previews;
                else
                    continue;
                window->close();
            }
        });
        poll_.start(20);
    }
    QStringList erros;
    int previews = 0;

private:
    QTimer poll_;
};

// The host's part: the session on Data_Base chooses company 1.
void escolheEmpresa1() {
    db::Query empresa;
    empresa.setText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    empresa.execSQL();
}

// The window as a user opens it on 15/06/2024, in the module's three languages.
struct JanelaAberta {
    JanelaAberta() { janela.show(); }
    TestClock relogio{DateTime::fromParts(2024, 6, 15, 10, 0, 0)};
    ScopedClock usaRelogio{relogio};
    LanguageDispatcher idiomas{{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    TF_RRelatorioSaldoProduzir janela{nullptr, &idiomas};
};

TEST_P(ServerWindowRun, AClickWithListsPreviewsTheRowsOfTheLists) {
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    escolheEmpresa1();
    JanelaAberta aberta;
    TF_RRelatorioSaldoProduzir& janela = aberta.janela;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.memoProduto->setPlainText(QStringLiteral("1001\n1003"));
    janela.MemoSIF->setPlainText(QStringLiteral("1234"));

    ModalWatch watch;
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(watch.erros, QStringList());
    EXPECT_EQ(watch.previews, 1);
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
    // Orders 10 and 12 come from the supplier with SIF 1234; product P came
    // in at (P - 1000) * order / 4 kg, and 1.25 kg was produced from each
    // order's tracked item.
    db::Query& linhasDaPrevia = janela.nucleo().Q_RelatorioSaldoProduzir;
    linhasDaPrevia.first();
    EXPECT_EQ(linhas(linhasDaPrevia),
              (QStringList{QStringLiteral("1001 1234 10 100 1.25"), QStringLiteral("1001 1234 12 120 1.75"),
                           QStringLiteral("1003 1234 10 100 6.25"), QStringLiteral("1003 1234 12 120 7.75")}));
}

KORVA_ON_EVERY_SERVER_DEPLOYMENT(ServerWindowRun);

TEST_F(ServerWindow, ASessionLostWhileAListIsWrittenEndsTheClickInTheErrorWindow) {
    TF_Erro erro;
    ModuleApplication::instance().setExceptionHandler([&erro](const std::exception& e) { erro.Translate(nullptr, e); });
    struct Reset {
        ~Reset() { ModuleApplication::instance().clearExceptionHandler(); }
    } reset;
    admin(QStringLiteral("INSERT INTO korva.usuario_empresa VALUES ('tester', 1)"));
    escolheEmpresa1();
    JanelaAberta aberta;
    TF_RRelatorioSaldoProduzir& janela = aberta.janela;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.memoProduto->setPlainText(QStringLiteral("1001"));
    janela.MemoSIF->setPlainText(QStringLiteral("1234\n5678\n1234\n5678"));

    // The session ends itself when the third value of the SIF list is worked
    // out, after the one product.
    endSessionAtListValue(1 + 3);
    {
        ModalWatch watch;
        QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
        ASSERT_EQ(watch.erros.size(), 1);
        EXPECT_TRUE(watch.erros.front().startsWith(QStringLiteral("The connection to the database server was lost")))
            << watch.erros.front().toStdString();
        EXPECT_EQ(watch.previews, 0);
    }
    QStringList avisos;
    for (const MessageBoxRequest& m : caixas.shown()) avisos << m.text;
    EXPECT_EQ(avisos, QStringList()) << "no entry of the lists was wrong";
    EXPECT_FALSE(janela.botaoClicado());

    ModalWatch watch;
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(watch.erros, QStringList());
    EXPECT_EQ(watch.previews, 1);
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
}

} // namespace
