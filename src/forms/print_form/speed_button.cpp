/*
 * Paints a flat toolbar button by hand. Hover state is tracked through enter and leave events,
 * each of which requests a repaint. paintEvent draws a two-tone edge, then a square glyph centred
 * above a one-line caption, and shifts both by one pixel while the button is pressed.
 */
#include "speed_button.h"

#include "form_font.h"

#include <QPainter>
#include <QStyleOption>

namespace korva {

TSpeedButton::TSpeedButton(QWidget* parent, QSize size) : QAbstractButton(parent), size_(size) {
    setFocusPolicy(Qt::NoFocus);
    setFont(captionFont());
    // The fixed size means a layout never stretches the button; sizeHint and minimumSizeHint
    // report the same size.
    setFixedSize(size_);
    setAttribute(Qt::WA_Hover);
}

QFont TSpeedButton::captionFont() {
    QFont font = formFont();
    font.setBold(true);
    return font;
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // Flat: an edge only while hovered (raised) or pressed (sunken).
    if (isEnabled() && (isDown() || hovered_)) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const bool sunken = isDown();
        // A raised edge is light on the top and left and dark on the bottom and right; while
        // pressed, the two colours swap.
        p.setPen(sunken ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    const int shift = isDown() ? 1 : 0;
    const QFontMetrics fm(font());
    const int textHeight = fm.height();
    // The glyph takes the height the caption leaves (12 pixels on a 26-pixel bar).
    const int glyph = std::max(8, std::min(32, r.height() - textHeight - 1));
    // The glyph and caption are centred together as one block; with a 12-pixel glyph and a
    // 13-pixel text line on 26 pixels, top is (26 − 12 − 13) / 2 = 0.
    const int top = std::max(0, (r.height() - glyph - textHeight) / 2);
    if (!icon().isNull()) {
        const QRect glyphRect((r.width() - glyph) / 2 + shift, top + shift, glyph, glyph);
        icon().paint(&p, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? captionColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
        const QRect textRect(shift, top + glyph + shift, r.width(), textHeight);
        // TextShowMnemonic underlines the letter after "&" instead of drawing the ampersand.
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text());
    }
}

} // namespace korva
