/*
 * Adds a calendar drop-down to a DateEdit: instalaCalendario gives the box a button and a key
 * filter, and both open a CalendarioPopup through abre. The popup starts on the box's date, or on
 * the local clock's day when the box reads as day zero. A picked day is written back through
 * setDate, and then the popup closes and deletes itself. Month and day names follow the language
 * of the window's translation table when the window has one.
 */
#include "calendario_popup.h"

#include "date_edit.h"

#include "forms/print_form/window_translation.h"
#include "platform/clock.h"
#include "platform/ui/guarded.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korva {

namespace {

// Month and day names in the language of the box's window (its translation
// table says which), else in the box's own locale.
QLocale localeDaJanela(const QWidget* edit) {
    // Only a translation table that is a direct child of the window counts. Codes 2 and 3 choose
    // Spanish and English, and any other code chooses Brazilian Portuguese.
    const auto* traducao = edit->window()->findChild<WindowTranslation*>(QString(), Qt::FindDirectChildrenOnly);
    if (!traducao) return edit->locale();
    switch (traducao->language()) {
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

// Keeps the button at the box's right end and opens the calendar on
// Alt+Down or F4, the keys of desktop date fields.
class TeclasCalendario final : public QObject {
public:
    // Parented to the edit, so the filter is deleted along with it.
    TeclasCalendario(DateEdit* edit, QToolButton* botao) : QObject(edit), edit_(edit), botao_(botao) {
        edit->installEventFilter(this);
        posiciona();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_) return false;
        if (event->type() == QEvent::Resize) posiciona();
        if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            const bool altBaixo = tecla->key() == Qt::Key_Down && (tecla->modifiers() & Qt::AltModifier);
            // F4 counts only with no modifiers, so combinations such as Alt+F4 pass on to the box.
            // A matching key is consumed, so the box does not also act on it.
            if (altBaixo || (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::NoModifier)) {
                guarded([this] { CalendarioPopup::abre(edit_); })();
                return true;
            }
        }
        return false;
    }

private:
    void posiciona() {
        const int largura = 16;
        // A 94 × 21 box gets its button at x = 76, y = 2, 16 wide and 17 high. The 18-pixel text
        // margin set at installation covers those 16 pixels plus the 2 at the edge.
        botao_->setGeometry(edit_->width() - largura - 2, 2, largura, edit_->height() - 4);
    }

    DateEdit* edit_;
    QToolButton* botao_;
};

} // namespace

QToolButton* instalaCalendario(DateEdit* edit) {
    auto* botao = new QToolButton(edit);
    botao->setObjectName(QStringLiteral("btnCalendario"));
    botao->setArrowType(Qt::DownArrow);
    botao->setAutoRaise(true);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setCursor(Qt::ArrowCursor);
    botao->setToolTip(QStringLiteral("Alt+↓"));
    edit->setTextMargins(0, 0, 18, 0); // typed digits never run under the button
    new TeclasCalendario(edit, botao);
    connectGuarded(botao, &QToolButton::clicked, edit, [edit] { CalendarioPopup::abre(edit); });
    return botao;
}

CalendarioPopup::CalendarioPopup(DateEdit* edit) : QFrame(edit, Qt::Popup), edit_(edit) {
    setObjectName(QStringLiteral("CalendarioPopup"));
    // close() then frees the popup, so each opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    calendario_ = new QCalendarWidget(this);
    calendario_->setObjectName(QStringLiteral("calendario"));
    calendario_->setLocale(localeDaJanela(edit));
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendario_);

    const DateTime atual = edit->date();
    // A box without a complete date reads as day zero and falls back to today.
    const DateTime dia = atual.days() > 0 ? atual : localClock().now();
    calendario_->setSelectedDate(dia.toQDateTime().date());
    connectGuarded(calendario_, &QCalendarWidget::clicked, this, [this](QDate d) { escolhe(d); });
    connectGuarded(calendario_, &QCalendarWidget::activated, this, [this](QDate d) { escolhe(d); });
}

CalendarioPopup* CalendarioPopup::abre(DateEdit* edit) {
    // Nothing opens for a disabled or read-only box, and the caller gets nullptr.
    if (!edit->isEnabled() || edit->isReadOnly()) return nullptr;
    edit->setFocus(Qt::MouseFocusReason); // the box being set is the one with the focus
    auto* popup = new CalendarioPopup(edit);
    popup->adjustSize();
    // Under the box, or above it where the screen ends first.
    QPoint at = edit->mapToGlobal(QPoint(0, edit->height()));
    if (const QScreen* tela = edit->screen()) {
        const QRect livre = tela->availableGeometry();
        // If the popup would pass the bottom of the screen's free area, it goes above the box
        // instead. With that bottom at 1039, a box ending at y 1000 and a 200-high popup, y
        // becomes the box's top minus 200. The x clamp keeps the right edge on screen, and
        // std::max keeps the bound valid when the popup is wider than the screen.
        if (at.y() + popup->height() > livre.bottom()) at.setY(edit->mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(std::clamp(at.x(), livre.left(), std::max(livre.left(), livre.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    popup->calendario_->setFocus(Qt::PopupFocusReason);
    return popup;
}

void CalendarioPopup::escolhe(const QDate& dia) {
    edit_->setDate(DateTime::fromQDate(dia));
    close();
}

void CalendarioPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace korva
