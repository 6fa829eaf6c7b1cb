/*
 * Keeps a fill colour and paints it as a centred circle; setting an unchanged colour causes no
 * repaint.
 */
#include "widgets/FilledCircle.h"

#include <QPainter>

FilledCircle::FilledCircle(const QColor &fill, QWidget *parent) : QWidget(parent), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilledCircle::setFillColor(const QColor &fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void FilledCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(fill_);
    // The shorter side less one keeps the pen inside: a 20×30 box gives side 19, drawn at (0.5,
    // 5.5).
    const int side = qMin(width(), height()) - 1;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
