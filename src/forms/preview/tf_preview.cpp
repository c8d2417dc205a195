#include "tf_preview.h"

#include "preview_pages.h"
#include "report_viewer.h"
#include "thumbnail_strip.h"

#include "forms/controls/tnumedit.h"

#include "platform/report/printer_sink.h"
#include "platform/report/text_search.h"
#include "platform/report/units.h"
#include "platform/ui/beep_service.h"
#include "platform/ui/guarded.h"
#include "platform/ui/print_dialog_service.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace korva {

namespace {

// Thrown from the sink to stop generating when the window closes meanwhile.
struct GenerationCancelled {};

// How often, at most, the events of the window are served while pages are generated.
constexpr int kServeEventsEveryMs = 40;

const QStringList kZoomItems = {
    QStringLiteral("Largura da Página"),
    QStringLiteral("Página Inteira"),
    QStringLiteral("Tamanho Normal"),
    QStringLiteral("10%"),
    QStringLiteral("25%"),
    QStringLiteral("50%"),
    QStringLiteral("75%"),
    QStringLiteral("100%"),
    QStringLiteral("150%"),
};

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                         QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(65, 50);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette navy = button->palette();
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(navy);
    return button;
}

QToolButton* glyphButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A lowered panel with a caption on top and its controls in a row below.
QFrame* groupPanel(QWidget* parent, const QString& name, const QString& caption, QLabel*& label, QHBoxLayout*& row) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 1, 4, 2);
    column->setSpacing(1);
    label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    row = new QHBoxLayout;
    row->setSpacing(1);
    column->addLayout(row);
    return panel;
}

QAction* menuItem(QWidget* window, QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
    auto* action = new QAction(caption, window);
    action->setObjectName(name);
    action->setShortcut(key);
    menu->addAction(action);
    window->addAction(action); // shortcuts work without the menu open
    return action;
}

} // namespace

// Receives the pages as the report engine finishes them: keeps each one,
// lets the window show it, and serves the window's events now and then so
// that the user can read, page and search while the rest is generated.
class TF_Preview::Sink final : public report::PageSink {
public:
    explicit Sink(TF_Preview& owner) : owner_(owner) { sinceServed_.start(); }

    void addPage(report::Page page) override {
        if (owner_.cancelRequested_) throw GenerationCancelled();
        owner_.pages_->add(std::move(page));
        if (owner_.pages_->count() == 1 || sinceServed_.elapsed() >= kServeEventsEveryMs) {
            QCoreApplication::processEvents();
            sinceServed_.restart();
        }
        if (owner_.cancelRequested_) throw GenerationCancelled();
    }

private:
    TF_Preview& owner_;
    QElapsedTimer sinceServed_;
};

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent), pages_(std::make_unique<PreviewPages>()) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(979, 692);
    buildWindow();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ppViewer1 = new ReportViewer(*pages_, this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    Miniaturas = new ThumbnailStrip(*pages_, this);
    Miniaturas->setObjectName(QStringLiteral("Miniaturas"));
    Miniaturas->hide();

    buildToolBar();
    buildSearchBar();
    layout->addWidget(ToolBar1);
    auto* Bevel_Panel = new QFrame(this); // the toolbar's bottom line
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel_Panel);
    layout->addWidget(Panel_Localizar);
    auto* centre = new QHBoxLayout;
    centre->setSpacing(0);
    centre->addWidget(Miniaturas);
    centre->addWidget(ppViewer1, 1);
    layout->addLayout(centre, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusRow = new QHBoxLayout(Panel1);
    statusRow->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    statusRow->addWidget(L_Status);
    layout->addWidget(Panel1);

    buildPopupMenu();

    connectGuarded(ppViewer1, &ReportViewer::pageChange, this, [this] { ppViewer1PageChange(); });
    connectGuarded(ppViewer1, &ReportViewer::statusChange, this, [this] { ppViewer1StatusChange(); });
    connectGuarded(Miniaturas, &ThumbnailStrip::pageChosen, this, [this](int page) { ppViewer1->GotoPage(page); });
    connectGuarded(pages_.get(), &PreviewPages::pageAdded, this, [this](int page) {
        if (!searched_.isEmpty()) findHitsFrom(page);
    });
}

void TF_Preview::buildToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 3);
    bar->setSpacing(2);

    B_Sair = speedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                         QStyle::SP_DialogCloseButton);
    B_Imprime = speedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView);
    auto* ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);

    auto* Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);

    QLabel* Label2 = nullptr;
    QHBoxLayout* paging = nullptr;
    auto* Panel2 = groupPanel(Panel4, QStringLiteral("Panel2"), QStringLiteral("Paginação"), Label2, paging);
    Label2->setObjectName(QStringLiteral("Label2"));
    SpeedButton3 = glyphButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"),
                               QStyle::SP_MediaSkipBackward);
    SpeedButton4 = glyphButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"),
                               QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(34, 24);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPointSize(10);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    SpeedButton5 = glyphButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"),
                               QStyle::SP_MediaSeekForward);
    SpeedButton6 = glyphButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"),
                               QStyle::SP_MediaSkipForward);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        paging->addWidget(w);

    QLabel* Label3 = nullptr;
    QHBoxLayout* zoom = nullptr;
    auto* Panel3 = groupPanel(Panel4, QStringLiteral("Panel3"), QStringLiteral("Zoom"), Label3, zoom);
    Label3->setObjectName(QStringLiteral("Label3"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems(kZoomItems);
    AdrockComboBox1->setFocusPolicy(Qt::ClickFocus);
    zoom->addWidget(AdrockComboBox1);
    groups->addWidget(Panel2);
    groups->addWidget(Panel3);

    B_Miniaturas =
        speedButton(ToolBar1, QStringLiteral("B_Miniaturas"), QStringLiteral("&Miniaturas"),
                    QStringLiteral("Mostrar ou esconder as miniaturas das páginas"), QStyle::SP_FileDialogListView);
    B_Miniaturas->setCheckable(true);
    B_Miniaturas->setFixedWidth(80); // its caption is longer than the others
    B_Localizar =
        speedButton(ToolBar1, QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                    QStringLiteral("Localizar um texto no relatório (Ctrl+F)"), QStyle::SP_FileDialogContentsView);

    for (QWidget* w :
         std::initializer_list<QWidget*>{B_Sair, B_Imprime, ToolButton7, Panel4, B_Miniaturas, B_Localizar})
        bar->addWidget(w);
    bar->addStretch(1);

    // Flat white strip with a bottom line, as every window of the framework.
    ToolBar1->setAutoFillBackground(true);
    QPalette white = ToolBar1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ToolBar1->setPalette(white);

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
    connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { showSearch(); });
}

void TF_Preview::buildSearchBar() {
    Panel_Localizar = new QFrame(this);
    Panel_Localizar->setObjectName(QStringLiteral("Panel_Localizar"));
    auto* row = new QHBoxLayout(Panel_Localizar);
    row->setContentsMargins(6, 3, 6, 3);
    auto* caption = new QLabel(QStringLiteral("Localizar:"), Panel_Localizar);
    edtLocalizar = new QLineEdit(Panel_Localizar);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setToolTip(QStringLiteral("Enter: próxima ocorrência; Shift+Enter: anterior; Esc: fechar"));
    edtLocalizar->setMaximumWidth(260);
    btnLocalizarAnterior = glyphButton(Panel_Localizar, QStringLiteral("btnLocalizarAnterior"),
                                       QStringLiteral("Ocorrência anterior (Shift+F3)"), QStyle::SP_ArrowUp);
    btnLocalizarProxima = glyphButton(Panel_Localizar, QStringLiteral("btnLocalizarProxima"),
                                      QStringLiteral("Próxima ocorrência (F3)"), QStyle::SP_ArrowDown);
    lblLocalizar = new QLabel(Panel_Localizar);
    lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    row->addWidget(caption);
    row->addWidget(edtLocalizar);
    row->addWidget(btnLocalizarAnterior);
    row->addWidget(btnLocalizarProxima);
    row->addWidget(lblLocalizar);
    row->addStretch(1);
    Panel_Localizar->hide();
    edtLocalizar->installEventFilter(this);

    connectGuarded(edtLocalizar, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connectGuarded(btnLocalizarProxima, &QToolButton::clicked, this, [this] { nextHit(true); });
    connectGuarded(btnLocalizarAnterior, &QToolButton::clicked, this, [this] { nextHit(false); });
}

void TF_Preview::buildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = menuItem(this, PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = menuItem(this, PopupMenu1, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                            QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 =
        menuItem(this, PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Localizar1 = menuItem(this, PopupMenu1, QStringLiteral("Localizar1"), QStringLiteral("Localizar ..."),
                          QKeySequence(Qt::CTRL | Qt::Key_F));
    Miniaturas1 = menuItem(this, PopupMenu1, QStringLiteral("Miniaturas1"), QStringLiteral("Miniaturas"),
                           QKeySequence(Qt::CTRL | Qt::Key_M));
    Miniaturas1->setCheckable(true);
    PopupMenu1->addSeparator();
    Sair1 = menuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(next);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addAction(previous);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connectGuarded(this, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connectGuarded(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { showSearch(); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    connectGuarded(next, &QAction::triggered, this, [this] { nextHit(true); });
    connectGuarded(previous, &QAction::triggered, this, [this] { nextHit(false); });
    // The button and the menu item show and hide the strip together.
    connectGuarded(Miniaturas1, &QAction::toggled, this, [this](bool on) {
        B_Miniaturas->setChecked(on);
        Miniaturas->setVisible(on);
        if (on) Miniaturas->setCurrentPage(ppViewer1->AbsolutePageNo());
    });
    connectGuarded(B_Miniaturas, &QToolButton::toggled, this, [this](bool on) { Miniaturas1->setChecked(on); });
}

void TF_Preview::Execute(report::Report& report, report::DataSource& data, const report::GenerationOptions& options) {
    documentName_ = report.documentName();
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
    generator_ = std::move(generator);
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
    activateWindow();
}

bool TF_Preview::generationDone() const { return generationDone_; }
int TF_Preview::pageCount() const { return pages_->count(); }
qsizetype TF_Preview::pagesKeptBytes() const { return pages_->packedBytes(); }

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    NumEdit1->setFocus(Qt::OtherFocusReason); // the page box is the first control to get the focus
}

void TF_Preview::FormShow() {
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
}

void TF_Preview::NumEdit1Enter() {
    if (Executed) return;
    Executed = true;
    // Generated from the event loop rather than inside the focus change.
    QMetaObject::invokeMethod(this, guarded([this] { generate(); }), Qt::QueuedConnection);
}

void TF_Preview::generate() {
    if (generating_ || !generator_) return;
    generating_ = true;
    generationDone_ = false;
    cancelRequested_ = false;
    hits_.clear();
    currentHit_ = -1;
    pages_->clear();
    // Whatever way generation ends, the window learns it once the stack has unwound.
    struct Ended {
        TF_Preview& window;
        ~Ended() {
            window.generating_ = false;
            window.generationDone_ = true;
            window.pages_->setComplete();
            QMetaObject::invokeMethod(&window, guarded([w = &window] { w->afterGeneration(); }), Qt::QueuedConnection);
        }
    } ended{*this};
    Sink sink(*this);
    try {
        generator_(sink);
    } catch (const GenerationCancelled&) {
        // the window is closing
    }
}

void TF_Preview::afterGeneration() {
    updateHitLabel();
    emit generationFinished();
    if (closeWhenStopped_) {
        closeWhenStopped_ = false;
        reject();
    } else if (printWhenDone_) {
        printWhenDone_ = false;
        printPages();
    }
}

void TF_Preview::NumEdit1Exit() {
    const double value = NumEdit1->Value();
    const int page = value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
    ppViewer1->GotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const int page = ppViewer1->AbsolutePageNo();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); break;
    case Qt::Key_PageUp:
        if (v->value() != 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->PriorPage();
            if (ppViewer1->AbsolutePageNo() != page) v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ppViewer1->NextPage();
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
    updatePageHighlights();
}

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->Status()); }

void TF_Preview::AdrockComboBox1Change() {
    const QString item = AdrockComboBox1->currentText();
    if (item == kZoomItems[0]) {
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    } else if (item == kZoomItems[1]) {
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    } else if (item == kZoomItems[2]) {
        ppViewer1->setZoomPercentage(100);
    } else {
        ppViewer1->setZoomPercentage(QString(item).remove(u'%').toInt());
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick() {
    if (generating_) { // the pages are printed once they are all there
        printWhenDone_ = true;
        L_Status->setText(ppViewer1->Status() + QStringLiteral(" - imprime ao terminar"));
        return;
    }
    printPages();
}

void TF_Preview::SpeedButton1Click() { B_ImprimeClick(); }

void TF_Preview::printPages() {
    if (pages_->empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName_);
    const QSizeF paper = pages_->pageSize(1) / report::kUnitsPerMm;
    const bool landscape = paper.width() > paper.height();
    printer.setPageSize(QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!printDialogService().choose(printer, PrintDialogRequest{1, pages_->count(), this})) return;

    int first = printer.fromPage();
    int last = printer.toPage();
    if (first == 0 && last == 0) {
        first = 1;
        last = pages_->count();
    }
    first = std::max(first, 1);
    last = std::min(last, pages_->count());
    const WaitCursor hourglass;
    report::PrinterSink sink(printer);
    for (int page = first; page <= last; ++page) sink.addPage(*pages_->page(page));
    sink.finish();
}

void TF_Preview::B_SairClick() { close(); }
void TF_Preview::SpeedButton2Click() { close(); }

void TF_Preview::closeEvent(QCloseEvent* event) {
    if (generating_) {
        cancelRequested_ = true;
        closeWhenStopped_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_Preview::reject() {
    if (generating_) { // closes once the engine has stopped
        cancelRequested_ = true;
        closeWhenStopped_ = true;
        return;
    }
    QDialog::reject();
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtLocalizar) {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) { // closes the search bar, not the window
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                guarded([this] { hideSearch(); })();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const bool forward = !(key->modifiers() & Qt::ShiftModifier);
                guarded([this, forward] { nextHit(forward); })();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::showSearch() {
    Panel_Localizar->show();
    edtLocalizar->setFocus(Qt::ShortcutFocusReason);
    edtLocalizar->selectAll();
}

void TF_Preview::hideSearch() {
    Panel_Localizar->hide();
    searched_.clear();
    hits_.clear();
    currentHit_ = -1;
    ppViewer1->setHighlights({}, -1);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::searchChanged() {
    searched_ = edtLocalizar->text().trimmed();
    hits_.clear();
    currentHit_ = -1;
    if (!searched_.isEmpty()) findHitsFrom(1);
    // The first hit on or after the page on screen.
    const int page = ppViewer1->AbsolutePageNo();
    for (std::size_t i = 0; i < hits_.size() && currentHit_ < 0; ++i)
        if (hits_[i].page >= page) currentHit_ = static_cast<int>(i);
    if (currentHit_ < 0 && !hits_.empty()) currentHit_ = 0;
    if (currentHit_ >= 0)
        showHit();
    else
        updatePageHighlights();
    updateHitLabel();
}

void TF_Preview::findHitsFrom(int firstPage) {
    const bool hadHits = !hits_.empty();
    for (int page = firstPage; page <= pages_->count(); ++page)
        for (const QRectF& box : report::findText(*pages_->page(page), searched_, searchFonts_))
            hits_.push_back(Hit{page, box});
    if (!hadHits && !hits_.empty() && currentHit_ < 0 && firstPage > 1) { // found in a page that just arrived
        currentHit_ = 0;
        showHit();
    }
    updateHitLabel();
}

void TF_Preview::nextHit(bool forward) {
    if (searched_.isEmpty()) {
        showSearch();
        return;
    }
    if (hits_.empty()) {
        beep();
        return;
    }
    const int count = static_cast<int>(hits_.size());
    currentHit_ = currentHit_ < 0 ? 0 : (currentHit_ + (forward ? 1 : -1) + count) % count;
    showHit();
}

void TF_Preview::showHit() {
    const Hit& hit = hits_[static_cast<std::size_t>(currentHit_)];
    if (ppViewer1->AbsolutePageNo() != hit.page) ppViewer1->GotoPage(hit.page);
    updatePageHighlights();
    ppViewer1->ensureVisible(hit.rect);
    updateHitLabel();
}

void TF_Preview::updatePageHighlights() {
    const int page = ppViewer1->AbsolutePageNo();
    std::vector<QRectF> boxes;
    int current = -1;
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        if (hits_[i].page != page) continue;
        if (static_cast<int>(i) == currentHit_) current = static_cast<int>(boxes.size());
        boxes.push_back(hits_[i].rect);
    }
    ppViewer1->setHighlights(std::move(boxes), current);
}

void TF_Preview::updateHitLabel() {
    if (searched_.isEmpty()) {
        lblLocalizar->clear();
    } else if (hits_.empty()) {
        lblLocalizar->setText(generating_ ? QStringLiteral("Nenhuma ocorrência até agora")
                                          : QStringLiteral("Nenhuma ocorrência"));
    } else {
        lblLocalizar->setText(QStringLiteral("%1 de %2%3")
                                  .arg(currentHit_ + 1)
                                  .arg(hits_.size())
                                  .arg(generating_ ? QStringLiteral(" até agora") : QString()));
    }
}

} // namespace korva
