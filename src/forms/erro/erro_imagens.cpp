/*
 * Paints the error window's two pictures at run time with QPainter at the requested size, sharing
 * only the two blue colours. The background's band is a fixed 140 px wide whatever the size, and
 * the rule and the warning sign sit at fixed pixel positions. The icon scales to the smaller side
 * of its size.
 */
#include "erro_imagens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korva {

namespace {
const QColor kAzulEscuro(0, 0, 128);
const QColor kAzulClaro(58, 96, 168);
} // namespace

QPixmap fundoJanelaErro(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // Left band: a vertical navy gradient with soft diagonal stripes.
    const int faixa = 140;
    QLinearGradient gradiente(0, 0, 0, size.height());
    gradiente.setColorAt(0, kAzulClaro);
    gradiente.setColorAt(1, kAzulEscuro);
    p.fillRect(0, 0, faixa, size.height(), gradiente);
    p.setPen(QPen(QColor(255, 255, 255, 28), 10));
    for (int x = -size.height(); x < faixa; x += 26) p.drawLine(x, size.height(), x + size.height(), 0);
    p.fillRect(faixa, 0, size.width() - faixa, size.height(), Qt::white);

    // A large faint warning sign on the band.
    QPainterPath triangulo;
    // The apex sits at the band's centre, x 70 and y 50, and the base is 92 px wide at y 130.
    const QPointF topo(faixa / 2.0, 50);
    triangulo.moveTo(topo);
    triangulo.lineTo(topo.x() + 46, topo.y() + 80);
    triangulo.lineTo(topo.x() - 46, topo.y() + 80);
    triangulo.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 150), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(triangulo);
    p.setPen(QPen(QColor(255, 255, 255, 190), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(topo.x(), topo.y() + 28), QPointF(topo.x(), topo.y() + 52));
    p.drawPoint(QPointF(topo.x(), topo.y() + 68));

    // A thin line under the icon's row and a frame around the borderless window.
    p.setPen(QPen(QColor(200, 208, 224), 1));
    // A rule at a fixed y of 64, starting 19 px right of the band.
    p.drawLine(faixa + 19, 64, size.width() - 15, 64);
    p.setPen(QPen(kAzulEscuro, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one pixel so that the 2-px pen lies wholly inside the pixmap.
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return pixmap;
}

QPixmap iconeErro(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Six pixels are kept free for the shadow's 2-px offset; for 53×57 the side is 47 and the disc
    // starts at (3, 5).
    const qreal lado = qMin(size.width(), size.height()) - 6;
    const QRectF disco((size.width() - lado) / 2.0, (size.height() - lado) / 2.0, lado, lado);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50)); // shadow
    p.drawEllipse(disco.translated(2, 2));
    // The highlight's centre is shifted up and left by a fifth of the side, so the disc looks lit
    // from the top left.
    QRadialGradient brilho(disco.center() - QPointF(lado / 5, lado / 5), lado * 0.75);
    brilho.setColorAt(0, QColor(240, 90, 80));
    brilho.setColorAt(1, QColor(170, 20, 20));
    p.setBrush(brilho);
    p.setPen(QPen(QColor(120, 10, 10), 1.5));
    p.drawEllipse(disco);

    p.setPen(QPen(Qt::white, lado / 8, Qt::SolidLine, Qt::RoundCap));
    const qreal cx = disco.center().x();
    p.drawLine(QPointF(cx, disco.top() + lado * 0.22), QPointF(cx, disco.top() + lado * 0.58));
    p.drawPoint(QPointF(cx, disco.top() + lado * 0.77));
    return pixmap;
}

} // namespace korva
