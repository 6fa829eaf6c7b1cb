#include "main/windows/PriceMarksLayer.h"

#include "charts/MeasuringLine.h"
#include "charts/OperationMarkers.h"
#include "platform/PictureBox.h"
#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// The circles of the measuring line, 225 by 120 twips.
constexpr double kCircleWidth = 225.0 / 15;
constexpr double kCircleHeight = 120.0 / 15;

bool sane(const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < 1e6 && std::abs(p.y()) < 1e6; }

} // namespace

PriceMarksLayer::PriceMarksLayer(PictureBox *picture, const TradeMarkers &markers, const MeasuringLine &measuring)
    : QWidget(picture), picture_(picture), markers_(markers), measuring_(measuring), font_(windowFont(8.25, true))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(picture->rect());
    EventHook::on(picture, QEvent::Resize, [this](QEvent *) {
        setGeometry(picture_->rect());
        return false;
    });
    show();
}

QPointF PriceMarksLayer::pixelOf(double x, double value) const { return picture_->toPixels(QPointF(x, value)); }

QSize PriceMarksLayer::labelSize(const QString &caption) const
{
    // A bordered label fitted to its caption: the text and a pixel of
    // border and of room on each side.
    const QFontMetrics metrics(font_);
    return QSize(metrics.horizontalAdvance(caption) + 4, metrics.height() + 2);
}

QLineF PriceMarksLayer::stickLine(const TradeMarker &m) const
{
    const QPointF base = pixelOf(m.x, m.value);
    const double length = 3.0 * labelSize(m.caption).height();
    return QLineF(base, QPointF(base.x(), m.rising ? base.y() - length : base.y() + length));
}

QRect PriceMarksLayer::labelRect(const TradeMarker &m) const
{
    const QLineF stick = stickLine(m);
    const QSize size = labelSize(m.caption);
    const QPointF end = stick.p2();
    if (!sane(end))
        return QRect();
    const int left = int(std::lround(end.x() - size.width() / 2.0));
    // On top of a rising stick, below a hanging one.
    const int top = int(std::lround(m.rising ? end.y() - size.height() : end.y()));
    return QRect(QPoint(left, top), size);
}

QRect PriceMarksLayer::measureLabelRect(const QPointF &at, const QString &caption) const
{
    const QPointF p = picture_->toPixels(at);
    if (!sane(p))
        return QRect();
    const QFontMetrics metrics(font_);
    const QSize size(metrics.horizontalAdvance(caption), metrics.height());
    // Centred right above the point.
    return QRect(QPoint(int(std::lround(p.x() - size.width() / 2.0)), int(std::lround(p.y())) - size.height()), size);
}

QRectF PriceMarksLayer::circleRect(const QPointF &at) const
{
    const QPointF p = picture_->toPixels(at);
    return QRectF(p.x() - kCircleWidth / 2, p.y() - kCircleHeight / 2, kCircleWidth, kCircleHeight);
}

const TradeMarker *PriceMarksLayer::markerAt(const QPoint &pixel) const
{
    const auto &items = markers_.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->hasLabel && it->labelShown && labelRect(*it).contains(pixel))
            return &*it;
    return nullptr;
}

void PriceMarksLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font_);

    for (const TradeMarker &m : markers_.items()) {
        if (m.hasStick) {
            const QLineF stick = stickLine(m);
            if (sane(stick.p1()) && sane(stick.p2())) {
                p.setPen(QPen(colorFromNumber(StickColour), 1));
                p.drawLine(stick);
            }
        }
        if (m.hasLabel && m.labelShown) {
            const QRect r = labelRect(m);
            if (r.isNull())
                continue;
            p.fillRect(r, colorFromNumber(m.sale ? SaleBack : BuyBack));
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m.caption);
        }
    }

    const MeasuringLine::Line &line = measuring_.Linea();
    if (line.shown) {
        const QPointF a = picture_->toPixels(line.from);
        const QPointF b = picture_->toPixels(line.to);
        if (sane(a) && sane(b)) {
            p.setPen(QPen(colorFromNumber(LineColour), 1));
            p.drawLine(QLineF(a, b));
        }
    }
    // The circles over the labels, so that a label never hides its point.
    for (const MeasuringLine::Mark *mark : {&measuring_.Inicio(), &measuring_.Fin()}) {
        if (!mark->labelShown)
            continue;
        const QRect r = measureLabelRect(mark->at, mark->caption);
        if (r.isNull())
            continue;
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, mark->caption);
    }
    for (const MeasuringLine::Mark *mark : {&measuring_.Inicio(), &measuring_.Fin()}) {
        const QRectF c = circleRect(mark->at);
        if (!mark->circleShown || !sane(c.topLeft()))
            continue;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c);
    }
}
