/*
 * Runs the report preview window, which owns the pages, the generation driver over them and the
 * text search, and connects the built components to its handlers. Execute or Show hands a
 * generator to the driver and shows the window; the first time the page box gets the focus after a
 * show, generation is queued from the event loop. Pages go to the viewer as they arrive. When
 * generation ends, afterGeneration carries out a close or a print that was deferred while it ran.
 * Closing during generation cancels it and ignores the close, and the window then closes itself
 * once the generation has ended.
 */
#include "tf_preview.h"

#include "preview_generation.h"
#include "preview_pages.h"
#include "preview_printing.h"
#include "preview_search.h"
#include "preview_widgets.h"
#include "report_viewer.h"
#include "thumbnail_strip.h"

#include "forms/controls/tnumedit.h"

#include "platform/ui/guarded.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <climits>

namespace korva {

// pages_ must be created before generation_, which takes it by reference; the header declares them
// in that order.
TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent), pages_(std::make_unique<PreviewPages>()),
      generation_(std::make_unique<PreviewGeneration>(*pages_)) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(979, 692);
    // This must run first, because it fills the component pointers that the search and wire() use.
    buildPreviewWidgets(*this, *pages_);
    search_ = std::make_unique<PreviewSearch>(
        this, *pages_, *ppViewer1, *generation_,
        PreviewSearchBar{Panel_Localizar, edtLocalizar, lblLocalizar, btnLocalizarAnterior, btnLocalizarProxima},
        NumEdit1);
    wire();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::wire() {
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connectGuarded(NumEdit1, &TNumEdit::entered, this, [this] { NumEdit1Enter(); });
    connectGuarded(NumEdit1, &TNumEdit::exited, this, [this] { NumEdit1Exit(); });
    connectGuarded(NumEdit1, &TNumEdit::keyDown, this,
                   [this](int key, Qt::KeyboardModifiers modifiers) { NumEdit1KeyDown(key, modifiers); });
    connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this, [this] { AdrockComboBox1Change(); });
    connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { search_->show(); });

    // The menu items click the buttons, so printing and exiting always go through the button
    // handlers.
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connectGuarded(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { search_->show(); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    // The button and the menu item show and hide the strip together.
    connectGuarded(Miniaturas1, &QAction::toggled, this, [this](bool on) {
        B_Miniaturas->setChecked(on);
        Miniaturas->setVisible(on);
        // The strip follows page changes only while it is visible, so it catches up when it is
        // shown.
        if (on) Miniaturas->setCurrentPage(ppViewer1->AbsolutePageNo());
    });
    // setChecked with an unchanged value emits no toggled, so the two connections do not loop.
    connectGuarded(B_Miniaturas, &QToolButton::toggled, this, [this](bool on) { Miniaturas1->setChecked(on); });

    connectGuarded(ppViewer1, &ReportViewer::pageChange, this, [this] { ppViewer1PageChange(); });
    connectGuarded(ppViewer1, &ReportViewer::statusChange, this, [this] { ppViewer1StatusChange(); });
    connectGuarded(Miniaturas, &ThumbnailStrip::pageChosen, this, [this](int page) { ppViewer1->GotoPage(page); });
    connectGuarded(generation_.get(), &PreviewGeneration::ended, this, [this] { afterGeneration(); });
}

void TF_Preview::Execute(report::Report& report, report::DataSource& data, const report::GenerationOptions& options) {
    documentName_ = report.documentName();
    // report and data are captured by reference and used later, during exec(), which is why they
    // must outlive the call.
    Execute([&report, &data, options](report::PageSink& sink) { report::generate(report, data, sink, options); });
}

void TF_Preview::Execute(PageGenerator generator) {
    // Modal before it is shown: a window the system has mapped keeps the
    // modality it was mapped with, and the windows behind must take no input.
    setWindowModality(Qt::ApplicationModal);
    Show(std::move(generator));
    exec();
}

void TF_Preview::Show(PageGenerator generator) {
    generation_->setGenerator(std::move(generator));
    // The window opens maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
    activateWindow();
}

bool TF_Preview::generationDone() const { return generation_->done(); }
int TF_Preview::pageCount() const { return pages_->count(); }
qsizetype TF_Preview::pagesKeptBytes() const { return pages_->packedBytes(); }

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Events from the window system, such as restoring a minimised window, do not reset the form.
    if (event->spontaneous()) return;
    FormShow();
    NumEdit1->setFocus(Qt::OtherFocusReason); // the page box is the first control to get the focus
}

void TF_Preview::FormShow() {
    // Cleared so that the next focus on the page box starts generation again.
    Executed = false;
    // Blocked so that the change handler, which would also move the focus, does not run; the zoom
    // is set directly below.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
}

void TF_Preview::NumEdit1Enter() {
    // Only the first entry after a show generates; later focus changes do nothing.
    if (Executed) return;
    Executed = true;
    // Generated from the event loop rather than inside the focus change.
    QMetaObject::invokeMethod(this, guarded([this] { generate(); }), Qt::QueuedConnection);
}

void TF_Preview::generate() {
    // When the driver cannot run, nothing happens and the search keeps its hits.
    if (!generation_->canRun()) return;
    search_->forgetHits();
    generation_->run();
}

void TF_Preview::afterGeneration() {
    search_->generationEnded();
    emit generationFinished();
    // A close requested during generation takes priority, and any pending print request is
    // dropped.
    if (closeWhenStopped_) {
        closeWhenStopped_ = false;
        reject();
    } else if (printWhenDone_) {
        printWhenDone_ = false;
        printPreviewPages(*pages_, documentName_, this);
    }
}

void TF_Preview::NumEdit1Exit() {
    const double value = NumEdit1->Value();
    // Clamped before conversion, because converting a double outside the int range is undefined;
    // for example, 1e12 becomes INT_MAX, which shows the last page or waits for it.
    const int page = value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
    ppViewer1->GotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The keypad flag is ignored, so Ctrl+Home on the keypad counts, while Ctrl+Shift+Home does
    // not.
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const int page = ppViewer1->AbsolutePageNo();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); break;
    case Qt::Key_PageUp:
        if (v->value() != 0) {
            // This scrolls ten arrow steps; at the viewer's 16 px step, that is 160 px.
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->PriorPage();
            // Goes to the bottom of the previous page only if the page changed; on page 1, nothing
            // moves.
            if (ppViewer1->AbsolutePageNo() != page) v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ppViewer1->NextPage();
            // If NextPage only queued a wait for an ungenerated page, the page is unchanged and
            // the scroll stays.
            if (ppViewer1->AbsolutePageNo() != page) v->setValue(0);
        }
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->FirstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->LastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    default: break;
    }
}

void TF_Preview::SpeedButton3Click() { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->LastPage(); }

void TF_Preview::ppViewer1PageChange() {
    NumEdit1->setValue(ppViewer1->AbsolutePageNo());
    if (Miniaturas->isVisible()) Miniaturas->setCurrentPage(ppViewer1->AbsolutePageNo());
    search_->highlightPage();
}

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->Status()); }

void TF_Preview::AdrockComboBox1Change() {
    const QStringList& items = previewZoomItems();
    const QString item = AdrockComboBox1->currentText();
    // Items are matched by their text; anything after the third is read as a number without the
    // '%' sign, so "150%" gives 150. Text that is not a number gives 0, which setZoomPercentage
    // clamps to 1.
    if (item == items[0]) {
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    } else if (item == items[1]) {
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    } else if (item == items[2]) {
        ppViewer1->setZoomPercentage(100);
    } else {
        ppViewer1->setZoomPercentage(QString(item).remove(u'%').toInt());
    }
    // The focus goes back to the page box so that the navigation keys keep working.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick() {
    if (generation_->running()) { // the pages are printed once they are all there
        printWhenDone_ = true;
        L_Status->setText(ppViewer1->Status() + QStringLiteral(" - imprime ao terminar"));
        return;
    }
    printPreviewPages(*pages_, documentName_, this);
}

void TF_Preview::SpeedButton1Click() { B_ImprimeClick(); }

// close() goes through closeEvent, so the generation guard applies.
void TF_Preview::B_SairClick() { close(); }
void TF_Preview::SpeedButton2Click() { close(); }

bool TF_Preview::stopGeneratingBeforeClosing() {
    if (!generation_->running()) return false;
    // Cancelling does not wait; afterGeneration calls reject once the driver reports that it has
    // ended.
    generation_->cancel();
    closeWhenStopped_ = true;
    return true;
}

void TF_Preview::closeEvent(QCloseEvent* event) {
    if (stopGeneratingBeforeClosing()) {
        // Ignoring the event keeps the window open until the generation has stopped.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_Preview::reject() {
    // When called from afterGeneration, generation is no longer running, so this reaches
    // QDialog::reject.
    if (stopGeneratingBeforeClosing()) return;
    QDialog::reject();
}

} // namespace korva
