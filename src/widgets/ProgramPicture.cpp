/*
 * Paints the program's icon and the login picture into pixmaps at run time. Both use
 * drawPriceLine, which joins a fixed list of heights into a polyline with round caps and joins,
 * fitted to the rectangle it is given. The icon draws it on a rounded square, and the picture on a
 * vertical gradient beside two lines of bold title text over a smaller line.
 */
#include "widgets/ProgramPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void drawPriceLine(QPainter &p, const QRectF &area, const QColor &colour, qreal width)
{
    // Each value is a fraction of the area's height, measured down from its top.
    static const qreal points[] = {0.62, 0.55, 0.68, 0.47, 0.52, 0.36, 0.42, 0.30, 0.38, 0.22, 0.26, 0.12};
    QPainterPath path;
    const int n = int(sizeof points / sizeof points[0]);
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the first point on the left edge and the last on the right; over
        // a width of 22, the points are 2 pixels apart.
        const QPointF pt(area.left() + area.width() * i / (n - 1), area.top() + area.height() * points[i]);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

} // namespace

QIcon programIcon()
{
    QPixmap pm(32, 32);
    // Cleared to transparent so the corners outside the rounded square stay see-through; the
    // picture needs no clearing because its gradient covers every pixel.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x25, 0x9A, 0xAB));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    drawPriceLine(p, QRectF(5, 6, 22, 20), Qt::white, 2.5);
    return QIcon(pm);
}

QPixmap programPicture()
{
    QPixmap pm(305, 136);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 136);
    g.setColorAt(0, QColor(0x25, 0x9A, 0xAB));
    g.setColorAt(1, QColor(0x0E, 0x4C, 0x5E));
    p.fillRect(pm.rect(), g);
    drawPriceLine(p, QRectF(170, 20, 120, 96), QColor(0x80, 0xFF, 0x80), 3);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(16, 22, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tolvena"));
    p.drawText(QRectF(16, 58, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pelmaro"));
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(18, 100, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bolsa española"));
    return pm;
}
