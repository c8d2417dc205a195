/*
 * Adds single-window behaviour: a Sair button and an Esc item that close the window, Enter moving
 * to the next control or grid column, and FormCreate, FormShow and FormDestroy hooks. The
 * constructor installs an application-wide event filter, removed in FormDestroy, so FormKeyPress
 * sees Enter before the focused control. keyPressEvent swallows any Enter that still reaches the
 * window.
 */
#include "tf_single_form5.h"

#include "platform/ui/guarded.h"
#include "platform/ui/popup_menu_builder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva {

namespace {

bool ehCaixaMultilinha(const QWidget* w) {
    // Only an editable multi-line box keeps Enter; a read-only one passes the focus on like any
    // other control.
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    return false;
}

// The grid that owns `w`: the view itself, or the view whose viewport or editor holds the focus.
QAbstractItemView* gradeDe(QWidget* w) {
    // The walk stops at the window, so a view in a parent window is never taken.
    for (QWidget* p = w; p != nullptr && !p->isWindow(); p = p->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(p)) return view;
    return nullptr;
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), ToolbarGlyph::Sair, QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a tela"));
    connectGuarded(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    // Esc works in the whole window without opening the menu.
    PopupMenuBuilder menu(this, QStringLiteral("PopupMenu3"), PopupMenuBuilder::Keys::InWindow);
    PopupMenu3 = menu.menu();
    Sair1 = menu.item(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                      [this] { Sair1Click(); });
    popUpOnContextMenu(PopupMenu3, this);

    qApp->installEventFilter(this); // key preview: see keys before the focused control
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5() { FormDestroy(); }

void TF_Single_Form5::FormCreate() { QCoreApplication::processEvents(); }

void TF_Single_Form5::FormShow() {}

// Removing the filter stops the application from sending events to a destroyed form.
void TF_Single_Form5::FormDestroy() { qApp->removeEventFilter(this); }

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimised, so only
    // program-requested shows run FormShow; its exceptions go to the module handler instead of
    // leaving the event handler.
    if (!event->spontaneous()) {
        try {
            FormShow();
        } catch (...) { ModuleApplication::instance().handleException(std::current_exception()); }
    }
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting without forwarding keeps QDialog from pressing its default button.
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the first delivery, to the focused control of this window; a key
    // that the control ignores travels on to its parents and is not seen twice.
    if (widget == nullptr || widget->window() != this || widget != QApplication::focusWidget()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    // Only Enter and Return are previewed; other keys reach the control untouched.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    try {
        FormKeyPress(widget, key);
    } catch (...) {
        ModuleApplication::instance().handleException(std::current_exception());
        // After a failure the key is consumed, so the control does not act on it.
        return true;
    }
    // FormKeyPress sets key to 0 to consume it; grids and multi-line boxes still receive the key.
    return key == 0;
}

void TF_Single_Form5::FormKeyPress(QObject* sender, int& key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    auto* widget = qobject_cast<QWidget*>(sender);
    if (widget == nullptr) return;
    if (QAbstractItemView* grade = gradeDe(widget)) {
        // Next column, wrapping to the first; the key goes on to the grid.
        if (QAbstractItemModel* model = grade->model(); model != nullptr && model->columnCount() > 0) {
            const QModelIndex atual = grade->currentIndex();
            const int linha = atual.isValid() ? atual.row() : 0;
            // Example: in a 3-column grid with the current cell in column 2, Enter moves to column
            // 0 of the same row; with no current cell it goes to row 0, column 0.
            const int coluna = atual.isValid() ? (atual.column() + 1) % model->columnCount() : 0;
            // An empty model has no valid index, so the current cell is left as it is.
            if (model->rowCount() > 0) grade->setCurrentIndex(model->index(linha, coluna));
        }
        return;
    }
    if (ehCaixaMultilinha(widget)) return;
    // key = 0 tells eventFilter to swallow Enter, and focusNextChild moves the focus on as Tab
    // would.
    key = 0;
    focusNextChild();
}

} // namespace korva
