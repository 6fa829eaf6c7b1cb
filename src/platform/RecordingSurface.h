// A drawing surface that keeps every primitive it is asked to draw, in user
// units, so tests can check what a drawing did without reading pixels. Text
// is measured with a fixed character cell.
#pragma once

#include "platform/DrawSurface.h"

#include <vector>

class RecordingSurface : public DrawSurface {
public:
    struct Primitive {
        enum Kind { Clear, Line, Box, FilledBox, Text };
        Kind kind;
        QPointF a;  // start, first corner, or the text's top-left corner
        QPointF b;  // end or second corner
        QColor color;
        int width = 0;
        QString text;
    };

    // `pixels` is the notional size of the drawing area; `cell` the size in
    // pixels of one character of text.
    explicit RecordingSurface(QSize pixels = QSize(1000, 500), QSizeF cell = QSizeF(7, 13));

    QSize pixelSize() const override { return pixels_; }

    std::vector<Primitive> primitives;

    // The primitives of one kind, in drawing order.
    std::vector<Primitive> of(Primitive::Kind kind) const;
    // The texts printed, in order.
    QStringList texts() const;

protected:
    void clearArea(const QColor &back) override;
    void drawLine(const QPointF &a, const QPointF &b, const QColor &color, int width) override;
    void drawBox(const QPointF &a, const QPointF &b, const QColor &color, int width) override;
    void fillBox(const QPointF &a, const QPointF &b, const QColor &color) override;
    void drawText(const QPointF &topLeft, const QString &text, const QColor &color) override;
    QSizeF textPixels(const QString &text) const override;

private:
    QSize pixels_;
    QSizeF cell_;
};
