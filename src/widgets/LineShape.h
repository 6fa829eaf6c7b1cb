// A straight line drawn on its container, placed by its two end points in
// the container's pixels. It takes no mouse input, so the pointer reaches
// whatever lies under it.
#pragma once

#include <QColor>
#include <QWidget>

class LineShape : public QWidget {
    Q_OBJECT
public:
    explicit LineShape(QWidget *parent = nullptr);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setX1(int v);
    void setY1(int v);
    void setX2(int v);
    void setY2(int v);
    void setPoints(int x1, int y1, int x2, int y2);

    QColor borderColor() const { return color_; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return width_; }
    void setBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
    int width_ = 1;
};
