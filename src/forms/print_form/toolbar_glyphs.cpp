/*
 * Draws the module's toolbar pictures with QPainter instead of loading image files. Each picture
 * is laid out on a 32-unit grid by draw, which combines shared helpers for a page, a magnifier and
 * a printer. render scales that grid to one pixel size on a transparent pixmap, and toolbarGlyph
 * gathers five such sizes into one QIcon.
 */
#include "toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korva {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kInk(40, 40, 40);

void page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    for (double y = r.top() + 9; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The handle is drawn first so the translucent lens covers its inner end. It runs along the
// diagonal from 0.7 to 1.8 radii out; for centre (18, 17) and radius 6 that is (22.2, 21.2) to
// (28.8, 27.8), inside the grid.
void magnifier(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(kNavy, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.8, radius * 1.8));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(centre, radius, radius);
}

// Input tray, grey body, output sheet over the body and a green light; Configura draws a gear over
// this same printer.
void printer(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10));
    p.setPen(QPen(QColor(60, 200, 60), 2));
    p.drawPoint(QPointF(25, 15.5));
}

// Every enumerator has a case. The helpers set their own pen and brush, so a case that adds
// strokes after a helper sets its own pen again.
void draw(QPainter& p, ToolbarGlyph glyph) {
    switch (glyph) {
    case ToolbarGlyph::Visualiza:
        page(p, QRectF(3, 2, 18, 24));
        magnifier(p, QPointF(18, 17), 6);
        break;
    case ToolbarGlyph::Imprime: printer(p); break;
    case ToolbarGlyph::Exportar: {
        page(p, QRectF(3, 2, 18, 26));
        p.setPen(QPen(QColor(0, 130, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
        break;
    }
    case ToolbarGlyph::Envia:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(3, 8, 26, 17));
        p.drawLine(QPointF(3, 8), QPointF(16, 18));
        p.drawLine(QPointF(29, 8), QPointF(16, 18));
        break;
    case ToolbarGlyph::Sair: {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QPointF(15, 16), 1.5, 1.5);
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(18, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
        break;
    }
    case ToolbarGlyph::OK:
        p.setPen(QPen(QColor(0, 150, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
        break;
    case ToolbarGlyph::Cancela:
        p.setPen(QPen(QColor(210, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    case ToolbarGlyph::Localiza: magnifier(p, QPointF(13, 13), 9); break;
    case ToolbarGlyph::Novo:
        page(p, QRectF(5, 3, 20, 26));
        p.setPen(QPen(QColor(230, 170, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 3), QPointF(24, 13));
        p.drawLine(QPointF(19, 8), QPointF(29, 8));
        break;
    case ToolbarGlyph::Salva:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kNavy);
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 16, 9));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(9, 18, 14, 10));
        break;
    case ToolbarGlyph::Exclui:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(8, 9, 16, 20));
        p.drawRect(QRectF(5, 6, 22, 3));
        p.drawLine(QPointF(13, 12), QPointF(13, 26));
        p.drawLine(QPointF(19, 12), QPointF(19, 26));
        break;
    case ToolbarGlyph::Configura:
        printer(p);
        p.setPen(QPen(kNavy, 2));
        p.setBrush(QColor(230, 230, 240));
        p.drawEllipse(QPointF(24, 7), 5, 5);
        p.drawEllipse(QPointF(24, 7), 1.5, 1.5);
        break;
    }
}

QPixmap render(ToolbarGlyph glyph, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid to the pixel size: 0.5 for 16 pixels, so a point at 28 lands at pixel
    // 14.
    p.scale(size / 32.0, size / 32.0);
    draw(p, glyph);
    return pixmap;
}

} // namespace

QIcon toolbarGlyph(ToolbarGlyph glyph) {
    QIcon icon;
    // QIcon picks the pixmap that best fits the size a button asks for, so each of these sizes is
    // drawn sharp rather than scaled from another.
    for (int size : {12, 16, 24, 32, 48}) icon.addPixmap(render(glyph, size));
    return icon;
}

} // namespace korva
