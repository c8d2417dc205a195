#include "tf_print_form5.h"

#include "exportacao.h"
#include "form_font.h"
#include "form_toolbar.h"
#include "print_form_texts.h"
#include "speed_button.h"
#include "window_translation.h"

#include "forms/preview/tf_preview.h"

#include "platform/db/run_scope.h"
#include "platform/exception.h"
#include "platform/ui/guarded.h"
#include "platform/ui/print_dialog_service.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace korva {

namespace {

TF_Print_Form5::ExportWindowOpener& exportWindowOpener() {
    static TF_Print_Form5::ExportWindowOpener opener;
    return opener;
}

// Resets the busy flag of the click guard on every way out of a handler.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

bool insideItemView(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent, LanguageDispatcher* dispatcher)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    resize(481, 199);
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    Panel_ToolBar = new FormToolBar(this);
    B_Visualiza = Panel_ToolBar->addButton(QStringLiteral("B_Visualiza"), ToolbarGlyph::Visualiza);
    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), ToolbarGlyph::Imprime);
    B_Exportar = Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), ToolbarGlyph::Exportar);
    B_Envia = Panel_ToolBar->addButton(QStringLiteral("B_Envia"), ToolbarGlyph::Envia);
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), ToolbarGlyph::Sair);
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));
    B_Exportar->hide();
    B_Envia->hide();

    siLang_F_Print_Form5 = new WindowTranslation(this, dispatcher);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    addPrintFormTexts(*siLang_F_Print_Form5);
    siLang_F_Print_Form5->applyCurrent();

    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(B_Sair); });
    // Key preview: the window sees every key before its focused control.
    qApp->installEventFilter(this);
    FormCreate(this);
}

TF_Print_Form5::~TF_Print_Form5() = default;

QPrinter& TF_Print_Form5::PrintDialog1() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void TF_Print_Form5::FormCreate(QObject*) {
    // The handlers the design binds (the virtual ones, which descendants
    // override) become the wrappers' saved handlers.
    EventoVisualizaFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    EventoImprimeFilho = [this](QObject* Sender) { B_ImprimeClick(Sender); };
    connectGuarded(B_Visualiza, &QAbstractButton::clicked, this, [this] { ExecutaVisualizaFilho(B_Visualiza); });
    connectGuarded(B_Imprime, &QAbstractButton::clicked, this, [this] { ExecutaImprimeFilho(B_Imprime); });
    connectGuarded(B_Exportar, &QAbstractButton::clicked, this, [this] { ExecutaExportarFilho(B_Exportar); });
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject*) {}
void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}
void TF_Print_Form5::B_SairClick(QObject*) { close(); }
void TF_Print_Form5::ToolButton6Click(QObject*) { close(); }

void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    PrintDialogRequest request;
    request.minPage = 1;
    request.maxPage = 9999;
    request.parent = this;
    printDialogService().choose(PrintDialog1(), request);
}

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender) { executaFilho(EventoVisualizaFilho, Sender); }
void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender) { executaFilho(EventoImprimeFilho, Sender); }
void TF_Print_Form5::ExecutaExportarFilho(QObject* Sender) { executaFilho(EventoExportarFilho, Sender); }

void TF_Print_Form5::bindExportar(ClickHandler handler) {
    EventoExportarFilho = std::move(handler);
    B_Exportar->setVisible(static_cast<bool>(EventoExportarFilho));
}

void TF_Print_Form5::executaFilho(const ClickHandler& handler, QObject* Sender) {
    // One click is one run on the database: a server session lost on the way
    // fails the click instead of being replaced by an empty one.
    const db::RunScope run;
    releaseFocus();
    if (BotaoClicado) Abort(); // a second click while the first runs: nothing, silently
    const BusyFlag busy(BotaoClicado);
    if (handler) handler(Sender);
}

void TF_Print_Form5::setOnExit(QWidget* control, std::function<void()> check) {
    // The window's application-wide filter already sees the control's focus
    // leaving; a filter of its own would run the check twice.
    exitChecks_.emplace_back(control, std::move(check));
}

void TF_Print_Form5::releaseFocus() {
    QWidget* active = focusWidget();
    if (!active) return;
    // Marked before its check runs: a message box the check shows takes the
    // focus, and the focus filter must not run the same check again.
    releasing_ = active;
    const struct Unmark {
        QWidget*& releasing;
        ~Unmark() { releasing = nullptr; }
    } unmark{releasing_};
    for (const auto& [control, check] : exitChecks_) {
        if (control == active && check) {
            check(); // raising here ends the click; the focus stays in the field
            break;
        }
    }
    active->clearFocus();
}

void TF_Print_Form5::FormKeyPress(QObject*, int& Key) {
    if (Key != 13) return;
    QWidget* active = focusWidget();
    if (!active || qobject_cast<QPlainTextEdit*>(active) || qobject_cast<QTextEdit*>(active)) return; // a line break
    if (insideItemView(active)) return; // a cell editor ends its edit
    if (auto* grid = qobject_cast<QAbstractItemView*>(active)) {
        // Next column, wrapping from the last to the first; the grid still gets the key.
        if (QAbstractItemModel* model = grid->model()) {
            const QModelIndex current = grid->currentIndex();
            const int columns = model->columnCount(current.parent());
            if (columns > 0) {
                const int row = current.isValid() ? current.row() : 0;
                const int column = current.isValid() ? (current.column() + 1) % columns : 0;
                grid->setCurrentIndex(model->index(row, column, current.parent()));
            }
        }
        return;
    }
    Key = 0;
    focusNextChild();
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        // Only the first delivery to the focused control of this window.
        if (target && target->window() == this && target == QApplication::focusWidget() &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            int code = 13;
            try {
                FormKeyPress(this, code);
            } catch (...) {
                ModuleApplication::instance().handleException(std::current_exception());
                return true;
            }
            if (code == 0) return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto* control = qobject_cast<QWidget*>(watched);
        // Only a move to another control of this window leaves a field: not
        // the window losing activation (another window, a dialog it opens,
        // Alt+Tab) nor a pop-up opening over it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leavesField = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (control && control != releasing_ && leavesField) {
            for (const auto& [c, check] : exitChecks_) {
                if (c != control || !check) continue;
                try {
                    check();
                } catch (...) {
                    // As in the original, a failed check keeps the focus in the field.
                    QTimer::singleShot(0, control, [control] { control->setFocus(); });
                    ModuleApplication::instance().handleException(std::current_exception());
                }
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    if (!shownOnce_) {
        shownOnce_ = true;
        setFixedSize(size()); // single border: the size is the design's
        if (QScreen* screen = this->screen()) {
            // Centred, and cascaded below any report window already there,
            // so that a second one is seen to open.
            QPoint at = screen->availableGeometry().center() - rect().center();
            const auto taken = [this](const QPoint& p) {
                // Near enough: a window manager's frame shifts a window a little.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != this && w->isVisible() && qobject_cast<TF_Print_Form5*>(w) &&
                        (w->geometry().topLeft() - p).manhattanLength() <= 24)
                        return true;
                return false;
            };
            for (int step = 0; step < 16 && taken(at); ++step) at += QPoint(24, 24);
            move(at);
        }
    }
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore
    // after minimising keeps what the user typed.
    if (event->spontaneous()) return;
    try {
        FormShow(this);
    } catch (...) { ModuleApplication::instance().handleException(std::current_exception()); }
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::Preview(QObject*, report::Report& Report, report::DataSource& Data,
                             const report::GenerationOptions& options) {
    // The preview lives for this call only and is released on every way out.
    struct Release {
        QPointer<TF_Preview> window;
        ~Release() { delete window.data(); }
    } preview{new TF_Preview(this)};
    preview.window->Execute(Report, Data, options);
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& path, int NumeroTotalColunas) {
    exportacao::exportar_excel(Q_Registro, path, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& path) {
    exportacao::exportar_excel2(Q_Registro, path);
}

void TF_Print_Form5::exportar_pdf(report::Report& report, report::DataSource& data, const QString& path) {
    exportacao::exportar_pdf(report, data, path);
}

void TF_Print_Form5::setExportWindowOpener(ExportWindowOpener opener) { exportWindowOpener() = std::move(opener); }
bool TF_Print_Form5::hasExportWindowOpener() { return static_cast<bool>(exportWindowOpener()); }

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, report::Report& report, report::DataSource& data,
                                        int NumeroTotalColunas) {
    if (!exportWindowOpener())
        throw Exception(QStringLiteral("A janela de exportação não está disponível neste módulo."));
    exportWindowOpener()(*this, Q_Registro, report, data, NumeroTotalColunas);
}

} // namespace korva
