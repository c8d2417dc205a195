// The print-form base as a plant user drives it: its toolbar, the language
// switch, the click guard, the Enter rule and the printer set-up.
#include "forms/preview/tf_preview.h"
#include "forms/print_form/form_toolbar.h"
#include "forms/print_form/speed_button.h"
#include "forms/print_form/tf_print_form5.h"
#include "forms/print_form/window_translation.h"
#include "platform/exception.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/message_dialog_texts.h"
#include "platform/ui/module_application.h"
#include "platform/ui/recording_message_box_service.h"
#include "platform/report/data_text.h"
#include "platform/report/memory_data_source.h"
#include "platform/ui/recording_print_dialog_service.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korva;

namespace {

QString screenshotDir() {
    QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    return dir;
}

// A report window as descendants build one: both buttons bound to its own
// B_ImprimeClick, which calls the base first, and three kinds of field.
class JanelaRelatorio : public TF_Print_Form5 {
public:
    // The dispatcher defaults to null so the guard, Enter and toolbar tests can build a window
    // with no language switch. bindVisualiza sends the Visualiza button to this override too, so
    // both buttons go through the same base call. Only edtOrdem gets an object name.
    explicit JanelaRelatorio(LanguageDispatcher* dispatcher = nullptr) : TF_Print_Form5(nullptr, dispatcher) {
        bindVisualiza([this](QObject* Sender) { B_ImprimeClick(Sender); });
        edtOrdem = new QLineEdit(this);
        edtOrdem->setObjectName(QStringLiteral("edtOrdem"));
        edtOrdem->setGeometry(10, 50, 120, 21);
        edtProduto = new QLineEdit(this);
        edtProduto->setGeometry(10, 80, 120, 21);
        grid = new QTableView(this);
        grid->setGeometry(140, 50, 200, 100);
        model.setColumnCount(3);
        model.setRowCount(2);
        grid->setModel(&model);
        memo = new QPlainTextEdit(this);
        memo->setGeometry(350, 50, 120, 100);
    }
    // The base call runs first. A click the guard refuses never gets past it, which is why a
    // refused click leaves senders unchanged. onImprime runs while the guard is still held, so a
    // throw from it leaves this method before anything after it.
    void B_ImprimeClick(QObject* Sender) override {
        TF_Print_Form5::B_ImprimeClick(Sender);
        senders.push_back(Sender);
        if (onImprime) onImprime(Sender);
    }
    using TF_Print_Form5::bindImprime;

    QLineEdit* edtOrdem;
    QLineEdit* edtProduto;
    QTableView* grid;
    QStandardItemModel model;
    QPlainTextEdit* memo;
    // Each Sender that got past the base call, in click order. The tests count accepted clicks by
    // its size.
    std::vector<QObject*> senders;
    // Test hook called after the Sender is recorded. A null value skips it, and an exception
    // thrown here travels out of the click.
    std::function<void(QObject*)> onImprime;
};

// Records what reaches the application's exception event.
struct ExceptionEvent {
    // Sets a handler on the application singleton that keeps each exception's what() text. The
    // destructor clears the handler, so a later test never writes into this destroyed object.
    ExceptionEvent() {
        ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { seen.push_back(e.what()); });
    }
    ~ExceptionEvent() { ModuleApplication::instance().clearExceptionHandler(); }
    std::vector<std::string> seen;
};

// ASSERT_TRUE in a void helper returns only from the helper. A window that never becomes exposed
// records a failure, but the calling test goes on.
void showAndWait(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

} // namespace

TEST(TF_Print_Form5, ToolbarShowsVisualizaImprimeSairAsFlatButtonsOnAWhiteStrip) {
    LanguageDispatcher idiomas({"Portuguese", "Spanish", "English"});
    TF_Print_Form5 form(nullptr, &idiomas);
    showAndWait(form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(form.size(), QSize(481, 199));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // single border: not resizable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    // The strip is 37 pixels high. QRect::bottom() is top + height - 1, so a bevel ending at 36
    // lies on the strip's last row.
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));
    EXPECT_EQ(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.Panel_ToolBar->Panel_TopToolBar->height(), 5);
    EXPECT_EQ(form.Panel_ToolBar->Bevel_Panel->geometry().bottom(), 36);

    EXPECT_FALSE(form.B_Exportar->isVisible());
    EXPECT_FALSE(form.B_Envia->isVisible());
    // Exportar and Envia are hidden, so only these three are checked for position. They must sit
    // side by side from x = 0.
    const std::vector<TSpeedButton*> visiveis = {form.B_Visualiza, form.B_Imprime, form.B_Sair};
    for (std::size_t i = 0; i < visiveis.size(); ++i) {
        EXPECT_TRUE(visiveis[i]->isVisible());
        EXPECT_EQ(visiveis[i]->size(), QSize(65, 26));
        // Worked positions: Visualiza is at 0, Imprime at 65 and Sair at 130, which leaves no gap
        // where the hidden buttons would be.
        EXPECT_EQ(visiveis[i]->x(), 65 * static_cast<int>(i)) << visiveis[i]->objectName().toStdString();
        EXPECT_EQ(visiveis[i]->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(visiveis[i]->font().bold());
        EXPECT_FALSE(visiveis[i]->icon().isNull());
    }
    EXPECT_EQ(form.B_Visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(form.B_Visualiza->toolTip(), QStringLiteral("Exibir o relatório em vídeo"));
    EXPECT_EQ(form.B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    // The hidden buttons still carry their captions and hints.
    EXPECT_EQ(form.B_Exportar->text(), QStringLiteral("E&xportar"));
    EXPECT_EQ(form.B_Envia->toolTip(), QStringLiteral("Enviar E-mail"));

    // save() returns false if the folder cannot be written, which fails the test.
    EXPECT_TRUE(form.grab().save(screenshotDir() + QStringLiteral("/print_form5.png")));
}

// The message dialog texts are global, yet they change together with the form's captions when the
// language is switched.
TEST(TF_Print_Form5, CaptionsHintsAndMessageDialogTextsFollowTheLanguageLive) {
    LanguageDispatcher idiomas({"Portuguese", "Spanish", "English"});
    TF_Print_Form5 form(nullptr, &idiomas);
    showAndWait(form);
    const struct {
        int language;
        const char* title;
        const char* visualiza;
        const char* visualizaHint;
        const char* imprime;
        const char* imprimeHint;
        const char* envia;
        const char* enviaHint;
        const char* sair;
        const char* sairHint;
        const char* warning;
        const char* yes;
        const char* ignore;
    } cases[] = {
        {2, "Reporte", "&Ver", "Vea el informe en video", "&Imprime", "Imprimir el informe", "&Envia", "Enviar correo",
         "&Salir", "Cierre la ventana", "Advertencia", "&Sí", "&Pasar por alto"},
        {3, "Report", "&View", "View the report on video", "&Print", "Print the report", "&Send", "Send E-mail",
         "E&xit", "Close the window", "Warning", "&Yes", "&Ignore"},
        {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Imprime", "Imprimir o relatório", "&Envia",
         "Enviar E-mail", "&Sair", "Fechar a janela", "Aviso", "&Sim", "&Ignorar"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE follows the switch, so any failure names the language number being checked.
        idiomas.setActiveLanguage(c.language);
        SCOPED_TRACE(c.language);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form.B_Visualiza->text(), QString::fromUtf8(c.visualiza));
        EXPECT_EQ(form.B_Visualiza->toolTip(), QString::fromUtf8(c.visualizaHint));
        EXPECT_EQ(form.B_Imprime->text(), QString::fromUtf8(c.imprime));
        EXPECT_EQ(form.B_Imprime->toolTip(), QString::fromUtf8(c.imprimeHint));
        EXPECT_EQ(form.B_Envia->text(), QString::fromUtf8(c.envia));
        EXPECT_EQ(form.B_Envia->toolTip(), QString::fromUtf8(c.enviaHint));
        EXPECT_EQ(form.B_Sair->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(form.B_Sair->toolTip(), QString::fromUtf8(c.sairHint));
        EXPECT_EQ(messageDialogTexts().warning, QString::fromUtf8(c.warning));
        EXPECT_EQ(messageDialogTexts().yes, QString::fromUtf8(c.yes));
        EXPECT_EQ(messageDialogTexts().ignore, QString::fromUtf8(c.ignore));
    }
    // A window opened later starts in the language of the moment.
    idiomas.setActiveLanguage(3);
    // A form built while language 3 is active shows English captions straight away, with no switch
    // needed.
    TF_Print_Form5 later(nullptr, &idiomas);
    EXPECT_EQ(later.B_Sair->text(), QStringLiteral("E&xit"));
    idiomas.setActiveLanguage(1);
    // The Spanish screenshot is taken only if the first form is still exposed. The language goes
    // back to 1 afterwards.
    if (QTest::qWaitForWindowExposed(&form)) {
        idiomas.setActiveLanguage(2);
        EXPECT_TRUE(form.grab().save(screenshotDir() + QStringLiteral("/print_form5_spanish.png")));
        idiomas.setActiveLanguage(1);
    }
}

TEST(TF_Print_Form5, ASecondViewOrPrintClickWhileTheFirstRunsIsASilentAbort) {
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scope(boxes);
    ExceptionEvent events;
    JanelaRelatorio form;
    showAndWait(form);

    // Counts runs of the nested Visualiza handler. It must be exactly 1.
    int reentrantRuns = 0;
    form.onImprime = [&](QObject* Sender) {
        // Only the Visualiza click does the nested work. An Imprime click that got through would
        // return here at once, but it would still add to senders.
        if (Sender != form.B_Visualiza) return;
        // The handler pumps events while it works; meanwhile the user clicks Imprime.
        QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.B_Imprime, Qt::LeftButton); });
        QTest::qWait(20);
        ++reentrantRuns;
        // botaoClicado() reports the guard as held for as long as the handler runs.
        EXPECT_TRUE(form.botaoClicado());
    };
    // mouseClick returns only after the whole handler, including the queued Imprime click, has
    // finished.
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(reentrantRuns, 1);
    ASSERT_EQ(form.senders.size(), 1u); // the Imprime click did nothing
    EXPECT_EQ(form.senders[0], form.B_Visualiza);
    // The refused click is silent: no message box is shown and the exception event gets nothing.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(events.seen.empty()); // the abort never reaches the exception event
    EXPECT_FALSE(form.botaoClicado());

    // Afterwards a click runs again, with its own button as Sender.
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    ASSERT_EQ(form.senders.size(), 2u);
    EXPECT_EQ(form.senders[1], form.B_Imprime);
}

TEST(TF_Print_Form5, AHandlerThatRaisesReleasesTheGuardAndReachesTheExceptionEvent) {
    ExceptionEvent events;
    JanelaRelatorio form;
    showAndWait(form);
    // The exception is thrown inside the guard, after the Sender is already recorded.
    form.onImprime = [](QObject*) { throw Exception(QStringLiteral("falhou ao abrir a consulta")); };
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0], "falhou ao abrir a consulta");
    // The guard is released even though the handler threw.
    EXPECT_FALSE(form.botaoClicado());
    // With no hook, the next click only records its Sender, bringing senders to 2.
    form.onImprime = nullptr;
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.senders.size(), 2u);
    // An empty saved handler is skipped.
    form.bindImprime(nullptr);
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.senders.size(), 2u);
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST(TF_Print_Form5, AFieldCheckThatRaisesWhenTheClickReleasesTheFocusStopsTheClick) {
    ExceptionEvent events;
    JanelaRelatorio form;
    int checks = 0;
    // The exit check runs when the focus leaves edtOrdem. Only the text "999" makes it throw.
    form.setOnExit(form.edtOrdem, [&] {
        ++checks;
        if (form.edtOrdem->text() == QLatin1String("999")) throw Exception(QStringLiteral("Ordem não cadastrada"));
    });
    showAndWait(form);
    // activateWindow is needed so that setFocus really moves the keyboard focus. The later
    // focusWidget checks depend on it.
    form.activateWindow();
    form.edtOrdem->setFocus();
    QTest::keyClicks(form.edtOrdem, QStringLiteral("999"));
    // The buttons take no focus, so the click itself releases the field's focus. The check runs
    // first, and its throw stops the click before the handler runs.
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(form.senders.empty());
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0], "Ordem não cadastrada");
    // After the refused click the focus stays in the field that failed its check.
    EXPECT_EQ(QApplication::focusWidget(), form.edtOrdem);

    form.edtOrdem->setText(QStringLiteral("12"));
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    // The check runs once per click. The focus then goes to no widget at all rather than to the
    // button, so no second exit check fires.
    EXPECT_EQ(checks, 2); // once, not again when the focus actually goes
    ASSERT_EQ(form.senders.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST(TF_Print_Form5, EnterMovesToTheNextFieldWalksGridColumnsAndBreaksMemoLines) {
    JanelaRelatorio form;
    showAndWait(form);
    form.activateWindow();

    form.edtOrdem->setFocus();
    QTest::keyClicks(form.edtOrdem, QStringLiteral("12"));
    // Return moves the focus to the next field as Tab would, without typing anything into the
    // field.
    QTest::keyClick(form.edtOrdem, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edtProduto);
    EXPECT_EQ(form.edtOrdem->text(), QStringLiteral("12")); // no character typed
    QTest::keyClick(form.edtProduto, Qt::Key_Enter);        // the keypad's Enter too
    EXPECT_EQ(QApplication::focusWidget(), form.grid);

    const struct {
        int from;
        int to;
    } columns[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& c : columns) {
        form.grid->setCurrentIndex(form.model.index(1, c.from));
        QTest::keyClick(form.grid, Qt::Key_Return);
        EXPECT_EQ(form.grid->currentIndex().column(), c.to) << c.from;
        EXPECT_EQ(form.grid->currentIndex().row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), form.grid);
    }

    form.memo->setFocus();
    QTest::keyClicks(form.memo, QStringLiteral("linha 1"));
    // In the memo, Return still breaks the line instead of moving the focus.
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, QStringLiteral("linha 2"));
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST(TF_Print_Form5, AcceleratorsAndSairWork) {
    JanelaRelatorio form;
    showAndWait(form);
    form.activateWindow();
    form.edtProduto->setFocus();
    // Alt+V matches the mnemonic in "&Visualiza". The click comes later, so the test polls senders
    // for up to 2000 ms.
    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    // The accelerator presses the button visibly, so the click comes a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.senders.empty(); }, 2000));
    EXPECT_EQ(form.senders[0], form.B_Visualiza);
    // Sair hides the form.
    QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(TF_Print_Form5, ConfiguraShowsThePrinterDialogWithAPageRange) {
    RecordingPrintDialogService dialogs;
    ScopedPrintDialogService scope(dialogs);
    TF_Print_Form5 form;
    // Only one answer is scripted. The second call to B_ConfiguraClick finds none, which the test
    // treats as a cancelled dialog.
    RecordingPrintDialogService::Answer answer;
    answer.fromPage = 2;
    answer.toPage = 5;
    answer.pdfFile = QDir::temp().filePath(QStringLiteral("unused.pdf"));
    dialogs.scriptAnswer(answer);
    form.B_ConfiguraClick(&form);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    // The dialog is requested with the form as its parent.
    EXPECT_EQ(dialogs.requests()[0].parent, &form);
    EXPECT_EQ(form.PrintDialog1().fromPage(), 2);
    EXPECT_EQ(form.PrintDialog1().toPage(), 5);

    // Cancelled: the earlier choice stays.
    form.B_ConfiguraClick(&form);
    // The dialog is still requested the second time, but the cancelled answer keeps the page range
    // 2 to 5.
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(form.PrintDialog1().fromPage(), 2);
}

TEST(TF_Print_Form5, ExportarRelatorioOpensTheInstalledExportWindowOrSaysThereIsNone) {
    TF_Print_Form5 form;
    db::Query consulta;
    report::Report relatorio;
    report::MemoryDataSource dados({QStringLiteral("A")});
    // The opener is static and shared by every form. With none set, exportar_relatorio throws
    // korva::Exception.
    TF_Print_Form5::setExportWindowOpener(nullptr);
    EXPECT_THROW(form.exportar_relatorio(consulta, relatorio, dados, 3), korva::Exception);

    int colunas = -1;
    TF_Print_Form5* dono = nullptr;
    TF_Print_Form5::setExportWindowOpener(
        [&](TF_Print_Form5& owner, db::Query& q, report::Report& r, report::DataSource&, int n) {
            dono = &owner;
            colunas = n;
            EXPECT_EQ(&q, &consulta);
            EXPECT_EQ(&r, &relatorio);
        });
    // The installed opener receives this form and the very query and report passed in, along with
    // the column count 3.
    form.exportar_relatorio(consulta, relatorio, dados, 3);
    EXPECT_EQ(dono, &form);
    EXPECT_EQ(colunas, 3);
    // Reset so that later tests start with no opener installed.
    TF_Print_Form5::setExportWindowOpener(nullptr);
}

TEST(TF_Print_Form5, PreviewShowsTheReportModallyAndReleasesTheWindowAfterwards) {
    TF_Print_Form5 form;
    report::Report relatorio;
    relatorio.detail().setHeightMm(5);
    relatorio.detail().add<report::DataText>(QStringLiteral("linha"), report::MmRect{10, 0.5, 80, 4},
                                             QStringLiteral("LINHA"), report::FontSpec{});
    report::MemoryDataSource dados({QStringLiteral("LINHA")});
    // 120 one-line rows in a 5 mm detail band. The test expects the preview to lay them out on 3
    // pages.
    for (int i = 1; i <= 120; ++i) dados.addRow({Variant::fromUString(QStringLiteral("LINHA %1").arg(i))});

    QPointer<TF_Preview> shown;
    int pages = 0;
    // Waits for the preview window and its pages, then reads it and closes it.
    QTimer poll;
    poll.setInterval(10);
    // Preview is modal, so form.Preview returns only after the preview window closes. These checks
    // therefore run from the timer inside the preview's own event loop.
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        TF_Preview* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TF_Preview*>(w); p && p->isVisible()) preview = p;
        if (!preview) return;
        // The window manager activates a new window; the offscreen platform may not.
        if (!preview->isActiveWindow()) preview->activateWindow();
        // pageCount is read only after generation is finished, so the count is complete.
        if (!preview->generationDone()) return;
        poll.stop();
        shown = preview;
        pages = preview->pageCount();
        // Closing the window ends the modal loop and lets Preview return.
        preview->close();
    });
    poll.start();
    form.Preview(&form, relatorio, dados);
    EXPECT_EQ(pages, 3);
    // The QPointer becomes null once the preview window is deleted, which shows Preview released
    // it before returning.
    EXPECT_TRUE(shown.isNull()); // released when Execute returned
}

TEST(TF_Print_Form5, TheDesktopMessageBoxShowsItsButtonsInTheWindowsLanguage) {
    LanguageDispatcher idiomas({"Portuguese", "Spanish", "English"});
    TF_Print_Form5 form(nullptr, &idiomas);
    idiomas.setActiveLanguage(2);
    QStringList texts;
    QString title;
    // singleShot(0) fires inside the message box's modal loop. It reads the active box and clicks
    // No, so show returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        box->button(QMessageBox::No)->click();
    });
    QtMessageBoxService desktop;
    const MessageButton answer =
        desktop.show({QStringLiteral("¿Sobrescribir?"), messageDialogTexts().titleFor(MessageIcon::Warning),
                      MessageIcon::Warning, MessageButton::Yes | MessageButton::No, MessageButton::No});
    idiomas.setActiveLanguage(1);
    EXPECT_EQ(answer, MessageButton::No);
    EXPECT_EQ(title, QStringLiteral("Advertencia"));
    // Sorted, because the order of the buttons depends on the platform style.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sí")}));
}
