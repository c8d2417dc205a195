/*
 * Builds the white toolbar strip across the top of a window and keeps it as wide as the window. An
 * event filter on the window refits the strip on every resize, and the strip's own resize places
 * its three children at fixed heights. Buttons and dividers are inserted into a horizontal layout
 * ahead of a closing stretch, so they pack to the left in the order they are added.
 */
#include "form_toolbar.h"

#include <QEvent>
#include <QHBoxLayout>

namespace korva {

namespace {
// Without automatic background fill, the palette's Window colour would not be painted behind the
// widget.
void paintWhite(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}
} // namespace

FormToolBar::FormToolBar(QWidget* window) : QFrame(window) {
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFrameShape(QFrame::NoFrame);
    paintWhite(this);

    Panel_TopToolBar = new QWidget(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    paintWhite(Panel_TopToolBar);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    buttons_ = new QHBoxLayout(ToolBar1);
    buttons_->setContentsMargins(0, 2, 0, 2);
    buttons_->setSpacing(0);
    // The stretch stays last, and addButton and addDivider insert before it.
    buttons_->addStretch(1);

    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    // Without a window there is no event filter, and the strip keeps whatever geometry it is
    // given.
    if (window) {
        window->installEventFilter(this);
        followWindowWidth();
    }
    // Raised above the window's children created before it, so they cannot cover the strip.
    raise();
}

TSpeedButton* FormToolBar::addButton(const QString& name, ToolbarGlyph glyph, const QString& caption,
                                     const QString& hint) {
    auto* button = new TSpeedButton(ToolBar1);
    button->setObjectName(name);
    button->setIcon(toolbarGlyph(glyph));
    button->setText(caption);
    button->setToolTip(hint);
    buttons_->insertWidget(buttons_->count() - 1, button); // before the closing stretch
    return button;
}

QWidget* FormToolBar::addDivider(const QString& name, int width) {
    auto* divider = new QWidget(ToolBar1);
    divider->setObjectName(name);
    divider->setFixedWidth(width);
    buttons_->insertWidget(buttons_->count() - 1, divider);
    return divider;
}

bool FormToolBar::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the parent window refit the strip, and the event still passes on to the
    // window.
    if (watched == parentWidget() && event->type() == QEvent::Resize) followWindowWidth();
    return QFrame::eventFilter(watched, event);
}

void FormToolBar::followWindowWidth() {
    if (QWidget* window = parentWidget()) setGeometry(0, 0, window->width(), toolbarHeight());
}

void FormToolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int w = width();
    // The top panel takes rows 0–4, the button bar rows 5–34, and the bevel the last 3 of 37 rows,
    // starting at 34.
    Panel_TopToolBar->setGeometry(0, 0, w, 5);
    ToolBar1->setGeometry(0, 5, w, 30);
    Bevel_Panel->setGeometry(0, toolbarHeight() - 3, w, 3);
}

} // namespace korva
