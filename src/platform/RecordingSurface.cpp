/*
 * Records each draw call as a Primitive appended to the public primitives vector, in call order,
 * and measures text from the fixed cell size alone. of() and texts() then filter that vector for
 * tests.
 */
#include "platform/RecordingSurface.h"

#include <QStringList>

RecordingSurface::RecordingSurface(QSize pixels, QSizeF cell) : pixels_(pixels), cell_(cell) {}

std::vector<RecordingSurface::Primitive> RecordingSurface::of(Primitive::Kind kind) const
{
    std::vector<Primitive> out;
    for (const auto &p : primitives)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

QStringList RecordingSurface::texts() const
{
    QStringList out;
    for (const auto &p : primitives)
        if (p.kind == Primitive::Text)
            out << p.text;
    return out;
}

void RecordingSurface::clearArea(const QColor &back)
{
    primitives.push_back({Primitive::Clear, {}, {}, back, 0, {}});
}

void RecordingSurface::drawLine(const QPointF &a, const QPointF &b, const QColor &color, int width)
{
    primitives.push_back({Primitive::Line, a, b, color, width, {}});
}

void RecordingSurface::drawBox(const QPointF &a, const QPointF &b, const QColor &color, int width)
{
    primitives.push_back({Primitive::Box, a, b, color, width, {}});
}

void RecordingSurface::fillBox(const QPointF &a, const QPointF &b, const QColor &color)
{
    primitives.push_back({Primitive::FilledBox, a, b, color, 0, {}});
}

void RecordingSurface::drawText(const QPointF &topLeft, const QString &text, const QColor &color)
{
    // Text has no second corner, so b repeats the top-left point, and width stays 0 as it does for
    // Clear and FilledBox.
    primitives.push_back({Primitive::Text, topLeft, topLeft, color, 0, text});
}

QSizeF RecordingSurface::textPixels(const QString &text) const
{
    // The width grows with the count of UTF-16 code units, whatever the glyphs: with the default 7
    // by 13 cell, "abc" measures 21 by 13.
    return QSizeF(cell_.width() * text.size(), cell_.height());
}
