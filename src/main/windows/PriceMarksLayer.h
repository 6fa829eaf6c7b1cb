// The marks that the price panel owns over its drawing: the operation
// markers (a dark stick and a bordered caption label each) and the measuring
// line with its start and end labels and circles. The layer lies over the
// picture box, takes its size whenever the box is resized and places every
// mark through the box's user scale at each paint, so the marks follow
// resizes and redraws, clear of the window's texts that stand over the box.
// It lets the mouse through to the box; the window asks it which marker
// label lies under the pointer.
#pragma once

#include <QFont>
#include <QLine>
#include <QRect>
#include <QWidget>
#include <vector>

class MeasuringLine;
class QLabel;
class PictureBox;
class TradeMarkers;
struct TradeMarker;

class PriceMarksLayer : public QWidget {
    Q_OBJECT
public:
    // Colour numbers of the markers.
    static constexpr quint32 StickColour = 0x404040;
    static constexpr quint32 BuyBack = 0xC0FFC0;
    static constexpr quint32 SaleBack = 0x8080FF;
    static constexpr quint32 LineColour = 0xFF0000; // blue

    PriceMarksLayer(PictureBox *picture, const TradeMarkers &markers, const MeasuringLine &measuring);

    // The window's labels that stand over the picture (the dates, the
    // highest and lowest figures): every mark's label keeps clear of each
    // one shown with a text, wherever the window has put it.
    void keepClearOf(std::vector<const QLabel *> texts) { texts_ = std::move(texts); }

    // The shown marker label in front at a pixel of the picture; null when
    // there is none.
    const TradeMarker *markerAt(const QPoint &pixel) const;
    // Where a marker's label and stick are, in pixels of the picture (kept
    // whole inside it and clear of the texts over it, see MarkPlacement).
    QRect labelRect(const TradeMarker &marker) const;
    QLineF stickLine(const TradeMarker &marker) const;
    // Where the measuring line's labels and circles are.
    QRect measureLabelRect(const QPointF &at, const QString &caption) const;
    QRectF circleRect(const QPointF &at) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A caption's text in pixels, in the marks' font.
    QSize captionSize(const QString &caption) const;
    // The rectangles of the texts over the picture, in its pixels.
    std::vector<QRect> textsOver() const;

    PictureBox *picture_;
    const TradeMarkers &markers_;
    const MeasuringLine &measuring_;
    QFont font_;
    std::vector<const QLabel *> texts_;
};
