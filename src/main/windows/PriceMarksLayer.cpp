/*
 * Draws trade markers (a stick and a coloured caption box) and the measuring line with its end
 * labels and circles, on a transparent widget laid over a PictureBox and kept the same size as it.
 * Where each mark goes comes from placeMarker and placeMeasureLabel, which are given the caption's
 * pixel size and the rectangles of visible text labels so they can steer clear of them. markerAt
 * uses the same placement to hit-test, so a click finds exactly the box that was painted. The
 * layer keeps references to the markers and the measuring line, so both must outlive it.
 */
#include "main/windows/PriceMarksLayer.h"

#include "charts/MarkPlacement.h"
#include "charts/MeasuringLine.h"
#include "charts/OperationMarkers.h"
#include "platform/PictureBox.h"
#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

PriceMarksLayer::PriceMarksLayer(PictureBox *picture, const TradeMarkers &markers, const MeasuringLine &measuring)
    : QWidget(picture), picture_(picture), markers_(markers), measuring_(measuring), font_(windowFont(8.25, true))
{
    // Clicks and moves pass through to the picture underneath; this layer only paints.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(picture->rect());
    // Tracks the picture's resizes so the layer keeps covering it; returning false leaves the
    // resize to the picture as well.
    EventHook::on(picture, QEvent::Resize, [this](QEvent *) {
        setGeometry(picture_->rect());
        return false;
    });
    show();
}

QSize PriceMarksLayer::captionSize(const QString &caption) const
{
    const QFontMetrics metrics(font_);
    return QSize(metrics.horizontalAdvance(caption), metrics.height());
}

std::vector<QRect> PriceMarksLayer::textsOver() const
{
    std::vector<QRect> rects;
    for (const QLabel *text : texts_)
        if (!text->isHidden() && !text->text().isEmpty())
            rects.emplace_back(picture_->mapFrom(picture_->window(), text->mapTo(text->window(), QPoint())), text->size());
    return rects;
}

QLineF PriceMarksLayer::stickLine(const TradeMarker &m) const
{
    // Placement is recomputed on every call, so this agrees with what was painted only while the
    // markers and the labels over the picture stay unchanged.
    return placeMarker(*picture_, m, captionSize(m.caption), textsOver()).stick;
}

QRect PriceMarksLayer::labelRect(const TradeMarker &m) const
{
    return placeMarker(*picture_, m, captionSize(m.caption), textsOver()).label;
}

QRect PriceMarksLayer::measureLabelRect(const QPointF &at, const QString &caption) const
{
    return placeMeasureLabel(*picture_, at, captionSize(caption), textsOver());
}

QRectF PriceMarksLayer::circleRect(const QPointF &at) const
{
    return measureCircle(*picture_, at);
}

const TradeMarker *PriceMarksLayer::markerAt(const QPoint &pixel) const
{
    const auto &items = markers_.items();
    // Walks from last to first, so where boxes overlap the one painted last, which is on top, is
    // the one found.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->hasLabel && it->labelShown && labelRect(*it).contains(pixel))
            return &*it;
    return nullptr;
}

void PriceMarksLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font_);

    const std::vector<QRect> texts = textsOver();
    for (const TradeMarker &m : markers_.items()) {
        const MarkerPlace place = placeMarker(*picture_, m, captionSize(m.caption), texts);
        // A null label rectangle means the marker could not be placed; its stick is skipped too.
        if (place.label.isNull())
            continue;
        if (m.hasStick) {
            p.setPen(QPen(colorFromNumber(StickColour), 1));
            p.drawLine(place.stick);
        }
        if (m.hasLabel && m.labelShown) {
            const QRect &r = place.label;
            p.fillRect(r, colorFromNumber(m.sale ? SaleBack : BuyBack));
            p.setPen(QPen(Qt::black, 1));
            // Shrunk by one pixel because a one-pixel pen outlines width+1 pixels: for a 40×12 box
            // the right and bottom edges would fall outside the fill.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m.caption);
        }
    }

    const MeasuringLine::Line &line = measuring_.Linea();
    if (line.shown) {
        const QPointF a = picture_->toPixels(line.from);
        const QPointF b = picture_->toPixels(line.to);
        // The line is drawn only when both of its ends can be placed in the picture.
        if (placeablePixel(a) && placeablePixel(b)) {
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
        // A circle is skipped when it is hidden or its corner cannot be placed.
        if (!mark->circleShown || !placeablePixel(c.topLeft()))
            continue;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c);
    }
}
