// The picture box: a widget that draws through the DrawSurface primitives
// into a persistent backing image, which its paint event only copies to the
// screen, so a drawing stays until the next Cls however often the window is
// repainted. Mouse events arrive in the user scale with the old toolkit's
// button and shift codes.
#pragma once

#include "platform/DrawSurface.h"

#include <QImage>
#include <QPen>
#include <QWidget>
#include <array>
#include <memory>

class QPainter;

class PictureBox : public QWidget, public DrawSurface {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    QSize pixelSize() const override { return size().expandedTo(QSize(1, 1)); }
    bool hasControl() const override { return true; }
    QRect controlGeometry() const override { return geometry(); }
    void setControlGeometry(const QRect &rect) override { setGeometry(rect); }
    bool controlShown() const override;
    void setControlShown(bool shown) override { setVisible(shown); }

    // The picture as drawn so far.
    const QImage &image();

    // Button codes: 1 left, 2 right, 4 middle (summed for a move while
    // several are held); shift codes: 1 shift, 2 control, 4 alt.
    static int buttonCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    void clearArea(const QColor &back) override;
    void drawLine(const QPointF &a, const QPointF &b, const QColor &color, int width) override;
    void drawLines(const std::vector<QLineF> &lines, const QColor &color, int width) override;
    void drawBox(const QPointF &a, const QPointF &b, const QColor &color, int width) override;
    void fillBox(const QPointF &a, const QPointF &b, const QColor &color) override;
    void fillBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color) override;
    void fillPixels(const std::vector<QRect> &pixels, const QColor &color) override;
    void drawText(const QPointF &topLeft, const QString &text, const QColor &color) override;
    QSizeF textPixels(const QString &text) const override;

private:
    // The pixels FilledBox fills for these corners (both corners' pixels);
    // empty when a corner is not a number.
    QRect boxPixels(const QPointF &a, const QPointF &b) const;
    // Brings the backing image to the widget's size (a hidden widget gets
    // no resize event), keeping what was drawn.
    void syncImage();
    QPainter &painter();
    // Fills whole pixels of the image with an opaque colour.
    void fillPixelRect(const QRect &pixels, QRgb rgb);
    void fillPixelRects(const std::vector<QRect> &rects, QRgb rgb);
    void usePen(const QColor &color, int width);
    void endPainting();
    void changed();

    QImage image_;
    std::vector<QLineF> pixelLines_;  // reused by drawLines
    std::unique_ptr<QPainter> painter_;
    struct CachedPen {
        QRgb rgb = 0;
        int width = 0;  // 0: an empty slot
        QPen pen;
    };
    std::array<CachedPen, 16> pens_;
    int currentPen_ = 0;
    int nextPen_ = 0;
    bool penSet_ = false;
    bool dirty_ = false;
};
