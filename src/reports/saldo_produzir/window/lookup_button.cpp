/*
 * Builds the small search buttons of the report window, each with a magnifying-glass icon painted
 * at run time.
 */
#include "lookup_button.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace korva {

namespace {

QIcon lupa() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(200, 225, 255));
    // On a transparent 16 × 16 pixmap the lens spans 2 to 10 on each axis, and the round-capped
    // handle runs from (10, 10) to (14, 14).
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}

} // namespace

QToolButton* criaBotaoPesquisa(QWidget* parent, const QString& name, QPoint position) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(lupa());
    button->setIconSize(QSize(16, 16));
    button->setGeometry(position.x(), position.y(), 21, 21);
    return button;
}

} // namespace korva
