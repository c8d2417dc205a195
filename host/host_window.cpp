/*
 * Builds the host's main window and sends every call into the module through one wrapper that
 * catches errors. The menu actions call openReport. attach, openReport and release each wrap one
 * module entry in callModule, which turns any exception into an error message box and a false
 * result. openReportForScreenshot captures the window the report brings up. For a modal report it
 * finds the window by polling from inside the modal loop; for a modeless one it compares the
 * visible top-level windows before and after the call.
 */
#include "host_window.h"

#include "module_library.h"
#include "platform/exception.h"
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

#include <cstdio>

namespace korva::host {

namespace {

// A snapshot of the visible top-level windows, used to tell which one a modeless report call
// added.
QSet<QWidget*> visibleTopLevels() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// save returns false when the file cannot be written, and openReportForScreenshot reports that.
bool saveScreenshot(QWidget* window, const QString& file) { return window->grab().save(file, "PNG"); }

// What a window shows, as text for a script: its title, then each visible
// named control with its text ("name<TAB>text"), in creation order.
void describeWindow(const QWidget* window) {
    std::printf("window\t%s\n", qPrintable(window->windowTitle()));
    // findChildren searches the whole widget tree, so nested controls are listed too. Unnamed and
    // hidden controls are skipped, as are widget kinds other than the five below.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible()) continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            text = combo->currentText();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            text = edit->text();
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
            text = memo->toPlainText();
        else
            continue;
        // A newline becomes a backslash followed by n, so each control stays on one output line.
        text.replace(u'\n', QStringLiteral("\\n"));
        std::printf("%s\t%s\n", qPrintable(w->objectName()), qPrintable(text));
    }
    // Flushed at once so that a script reading standard output gets the description even when the
    // program quits right after.
    std::fflush(stdout);
}

} // namespace

HostWindow::HostWindow(ModuleLibrary& module, db::HandleId handle, const QString& description)
    : module_(module), handle_(handle) {
    setObjectName(QStringLiteral("KorvaHostWindow"));
    setWindowTitle(QStringLiteral("korva-host"));
    auto* text = new QLabel(description, this);
    text->setMargin(12);
    setCentralWidget(text);

    QMenu* modulos = menuBar()->addMenu(QStringLiteral("&Módulos"));
    modulos->addAction(QStringLiteral("R201 - Relatório de Saldo a Produzir (&modal)"), this,
                       [this] { openReport(true); });
    modulos->addAction(QStringLiteral("R201 - Relatório de Saldo a Produzir (&não modal)"), this,
                       [this] { openReport(false); });
    modulos->addSeparator();
    modulos->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    resize(520, 160);
}

// Catches korva::Exception first, then other standard exceptions, then anything else, so no
// exception escapes a module call. The message reads like 'DBSync failed: ...'.
bool HostWindow::callModule(const QString& entry, const std::function<void()>& call) {
    QString error;
    try {
        call();
        return true;
    } catch (const Exception& e) { error = e.message(); } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) { error = QStringLiteral("unknown error"); }
    const QString text = QStringLiteral("%1 failed: %2").arg(entry, error);
    showMessage(text, QStringLiteral("korva-host"), MessageIcon::Error);
    return false;
}

bool HostWindow::attach() {
    return callModule(QStringLiteral("DBSync"), [this] { module_.DBSync(handle_); });
}

void HostWindow::openReport(bool modal) {
    callModule(QStringLiteral("Ex_F_RRelatorioSaldoProduzir"),
               [this, modal] { module_.Ex_F_RRelatorioSaldoProduzir(modal ? 1 : 0); });
}

bool HostWindow::release() {
    return callModule(QStringLiteral("LibExit"), [this] { module_.LibExit(); });
}

bool HostWindow::openReportForScreenshot(bool modal, const QString& file, bool describe) {
    bool saved = false;
    bool found = false;
    // A modal call returns only when its window closes, so the picture is
    // taken from inside its loop, and the window is then closed.
    QTimer poll;
    // The callback checks every 50 ms until a modal widget is active.
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) return;
        // Stopped before the capture so that a later timeout cannot picture the window a second
        // time.
        poll.stop();
        found = true;
        saved = saveScreenshot(window, file);
        if (describe) describeWindow(window);
        // Closing the window ends the modal loop, which lets openReport return.
        window->close();
    });
    // Taken before the call: the modeless window is then whichever one is visible afterwards but
    // absent from this set.
    const QSet<QWidget*> before = visibleTopLevels();
    // Started only for a modal call, because its timeouts fire inside the modal call's own event
    // loop.
    if (modal) poll.start();
    openReport(modal);
    // Also stops the timer when no modal window ever appeared.
    poll.stop();
    if (!modal) {
        // Lets pending events run so the new window is shown before the visible windows are
        // listed.
        QCoreApplication::processEvents();
        for (QWidget* window : visibleTopLevels()) {
            if (before.contains(window)) continue;
            found = true;
            saved = saveScreenshot(window, file);
            if (describe) describeWindow(window);
            // Only the first new window found is captured.
            break;
        }
    }
    if (!found)
        std::fprintf(stderr, "korva-host: no window opened, no screenshot taken\n");
    else if (!saved)
        std::fprintf(stderr, "korva-host: cannot write %s\n", qPrintable(file));
    return saved;
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // Accepting and then quitting ends QApplication::exec even while other top-level windows
    // remain visible.
    event->accept();
    QCoreApplication::quit();
}

} // namespace korva::host
