// A drawing surface in the manner of the old picture box: a user coordinate
// scale (left, top, width and a signed height, so values can grow upward),
// clear, lines, box outlines and filled boxes, text printed at the current
// position, text measures in the user scale, a fore colour and a pen width.
// Chart code draws only through this class; the picture box widget paints
// the primitives into an image and the recording surface keeps them for tests.
#pragma once

#include "platform/Twips.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // The user scale. A fresh surface measures in twips from its top-left
    // corner (15 twips a pixel), as the old picture box did. Zero or
    // non-finite values are refused and leave the scale as it was.
    double ScaleLeft() const { return userScale_ ? scaleLeft_ : 0; }
    double ScaleTop() const { return userScale_ ? scaleTop_ : 0; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // Corners (x1, y1) top-left and (x2, y2) bottom-right, as Scale (x1,y1)-(x2,y2).
    void Scale(double x1, double y1, double x2, double y2);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor &c) { foreColor_ = c; }
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor &c) { backColor_ = c; }
    // Pen width in pixels; never below 1.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

    // Paints the whole surface in the back colour; the current position
    // returns to (0, 0).
    void Cls();
    // A line in the given colour (or the fore colour) and the pen width; the
    // current position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor &color);
    // Many lines in one colour and the pen width, each drawn as Line draws
    // it (one with an end that is not finite is left out); the current
    // position moves to the end of the last one.
    void Lines(const std::vector<QLineF> &lines, const QColor &color);
    // The outline of the box with these corners, in the pen width.
    void Box(double x1, double y1, double x2, double y2, const QColor &color);
    // The box with these corners filled with the colour.
    void FilledBox(double x1, double y1, double x2, double y2, const QColor &color);
    // Boxes filled with one colour, each given by two corners and filled
    // as FilledBox fills it; the current position moves to the last one's
    // second corner.
    void FilledBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color);
    // Rectangles of whole pixels of the drawing area filled with one colour,
    // as FilledBox fills the box between their corner pixels' centres; the
    // current position moves to the centre of the last one's far corner.
    void FilledPixels(const std::vector<QRect> &pixels, const QColor &color);
    // Prints the text with its top-left corner at the current position in
    // the fore colour, then moves to the start of the next line.
    void Print(const QString &text);

    // Text measures in the user scale; the height carries the sign of the
    // scale height (negative while values grow upward), as the old control
    // reported it, so CurrentY + TextHeight is always the next line down.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    // Size of the drawing area in pixels.
    virtual QSize pixelSize() const = 0;
    // The control behind the surface, seen as a generic control: its place
    // and size in pixels of its container, and whether it is set to show
    // (its own setting, whether or not its window is on the screen yet). A
    // surface without one ignores the setters and reads an empty place.
    virtual bool hasControl() const { return false; }
    virtual QRect controlGeometry() const { return {}; }
    virtual void setControlGeometry(const QRect &) {}
    virtual bool controlShown() const { return false; }
    virtual void setControlShown(bool) {}

    // Expires when the surface is destroyed, so that a holder of a pointer to
    // it can tell that it is gone.
    std::weak_ptr<const void> lifetime() const { return alive_.token; }

    // Conversions between the user scale and pixels of the drawing area.
    QPointF toPixels(const QPointF &user) const;
    QPointF toUser(const QPointF &pixels) const;

protected:
    DrawSurface();
    // The primitives, in user units, already checked to be finite.
    virtual void clearArea(const QColor &back) = 0;
    virtual void drawLine(const QPointF &a, const QPointF &b, const QColor &color, int width) = 0;
    // Lines already checked to be finite; one by one unless a surface can
    // draw them together.
    virtual void drawLines(const std::vector<QLineF> &lines, const QColor &color, int width);
    virtual void drawBox(const QPointF &a, const QPointF &b, const QColor &color, int width) = 0;
    virtual void fillBox(const QPointF &a, const QPointF &b, const QColor &color) = 0;
    // Boxes already checked to be finite; one by one unless a surface can
    // fill them together.
    virtual void fillBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color);
    // Rectangles of pixels; as boxes between their corner pixels' centres
    // unless a surface can fill pixels itself.
    virtual void fillPixels(const std::vector<QRect> &pixels, const QColor &color);
    virtual void drawText(const QPointF &topLeft, const QString &text, const QColor &color) = 0;
    // Size of the text in pixels.
    virtual QSizeF textPixels(const QString &text) const = 0;

private:
    // The first change of the scale turns the twips in force into a user
    // scale, which then keeps its values whatever the pixel size.
    void enterUserScale();

    double scaleLeft_ = 0;
    double scaleTop_ = 0;
    double scaleWidth_ = 1;
    double scaleHeight_ = 1;
    double currentX_ = 0;
    double currentY_ = 0;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    int drawWidth_ = 1;
    bool userScale_ = false;
    // A copy is another surface, with a lifetime of its own.
    struct Alive {
        std::shared_ptr<const int> token = std::make_shared<const int>(0);
        Alive() = default;
        Alive(const Alive &) : Alive() {}
        Alive &operator=(const Alive &) { return *this; }
    } alive_;
};
