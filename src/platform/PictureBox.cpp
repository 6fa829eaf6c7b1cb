#include "platform/PictureBox.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Coordinates handed to the painter stay within a margin around the image:
// the raster engine works in fixed point and misdraws far-away points.
constexpr double kFarAway = 1.0e6;

// Cohen-Sutherland: clips the segment to the rectangle; false when nothing
// is left. Each new end is interpolated from the other end, which keeps the
// precision when one end lies very far away.
int outcode(const QPointF &p, const QRectF &r)
{
    int code = 0;
    if (p.x() < r.left())
        code |= 1;
    else if (p.x() > r.right())
        code |= 2;
    if (p.y() < r.top())
        code |= 4;
    else if (p.y() > r.bottom())
        code |= 8;
    return code;
}

bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    for (int round = 0; round < 8; ++round) {
        const int ca = outcode(a, r);
        const int cb = outcode(b, r);
        if ((ca | cb) == 0)
            return true;
        if (ca & cb)
            return false;
        QPointF &out = ca ? a : b;
        const QPointF &in = ca ? b : a;
        const int c = ca ? ca : cb;
        if (c & 4 || c & 8) {
            const double y = (c & 4) ? r.top() : r.bottom();
            out = QPointF(in.x() + (out.x() - in.x()) * ((y - in.y()) / (out.y() - in.y())), y);
        } else {
            const double x = (c & 1) ? r.left() : r.right();
            out = QPointF(x, in.y() + (out.y() - in.y()) * ((x - in.x()) / (out.x() - in.x())));
        }
        if (!std::isfinite(out.x()) || !std::isfinite(out.y()))
            return false;
    }
    return outcode(a, r) == 0 && outcode(b, r) == 0;
}

bool sane(const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// The pixel the raster engine's one-pixel pen lights for a coordinate: it
// cuts coordinates to 1/64 of a pixel toward zero before taking the pixel.
// Coordinates reaching here lie within a small margin of the image.
int penPixel(double v)
{
    const int t = int(v * 64);
    return t >= 0 ? t / 64 : -((63 - t) / 64);
}

// A level or upright segment (in pixels, already clipped) of a one-pixel
// pen is a rectangle of pixels, which is far cheaper to fill than to
// stroke. Very short segments are left to the painter, whose rule for them
// differs.
bool penRect(const QPointF &a, const QPointF &b, int width, QRect &pixels)
{
    constexpr double kShortest = 0.125;
    if (width != 1)
        return false;
    if (a.x() == b.x() && std::abs(a.y() - b.y()) >= kShortest) {
        const int top = penPixel(std::min(a.y(), b.y()));
        pixels = QRect(penPixel(a.x()), top, 1, penPixel(std::max(a.y(), b.y())) - top + 1);
        return true;
    }
    if (a.y() == b.y() && std::abs(a.x() - b.x()) >= kShortest) {
        const int left = penPixel(std::min(a.x(), b.x()));
        pixels = QRect(left, penPixel(a.y()), penPixel(std::max(a.x(), b.x())) - left + 1, 1);
        return true;
    }
    return false;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_ = QImage(pixelSize(), QImage::Format_RGB32);
    image_.fill(BackColor());
}

PictureBox::~PictureBox() { endPainting(); }

bool PictureBox::controlShown() const
{
    const QWidget *parent = parentWidget();
    return parent ? isVisibleTo(parent) : isVisible();
}

const QImage &PictureBox::image()
{
    endPainting();
    syncImage();
    return image_;
}

void PictureBox::syncImage()
{
    const QSize wanted = pixelSize();
    if (wanted == image_.size())
        return;
    endPainting();
    QImage resized(wanted, QImage::Format_RGB32);
    resized.fill(BackColor());
    {
        QPainter p(&resized);
        p.drawImage(0, 0, image_);
    }
    image_ = resized;
    changed();
}

int PictureBox::buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code += 1;
    if (buttons & Qt::RightButton)
        code += 2;
    if (buttons & Qt::MiddleButton)
        code += 4;
    return code;
}

int PictureBox::shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code += 1;
    if (modifiers & Qt::ControlModifier)
        code += 2;
    if (modifiers & Qt::AltModifier)
        code += 4;
    return code;
}

QPainter &PictureBox::painter()
{
    if (!painter_) {
        syncImage();
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setFont(font());
        penSet_ = false;
    }
    return *painter_;
}

void PictureBox::usePen(const QColor &color, int width)
{
    const QRgb rgb = color.rgba();
    if (penSet_ && pens_[currentPen_].rgb == rgb && pens_[currentPen_].width == width)
        return;
    // A chart alternates between a few pens at every segment; keeping them
    // saves building a pen for each line.
    int slot = -1;
    for (int k = 0; k < int(pens_.size()); ++k)
        if (pens_[k].width == width && pens_[k].rgb == rgb) {
            slot = k;
            break;
        }
    if (slot < 0) {
        slot = nextPen_;
        nextPen_ = (nextPen_ + 1) % int(pens_.size());
        // Square caps: round ones cost the raster engine a curve per segment,
        // and at the chart's pen widths of 1 to 3 pixels they look the same.
        pens_[slot] = {rgb, width, QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)};
    }
    painter().setPen(pens_[slot].pen);
    currentPen_ = slot;
    penSet_ = true;
}

void PictureBox::endPainting()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    penSet_ = false;
}

void PictureBox::changed()
{
    if (!dirty_) {
        dirty_ = true;
        update();
    }
}

void PictureBox::paintEvent(QPaintEvent *)
{
    endPainting();
    dirty_ = false;
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncImage();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF u = toUser(event->position());
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), u.x(), u.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF u = toUser(event->position());
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), u.x(), u.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF u = toUser(event->position());
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), u.x(), u.y());
}

void PictureBox::clearArea(const QColor &back)
{
    endPainting();
    syncImage();
    image_.fill(back);
    changed();
}

void PictureBox::drawLine(const QPointF &a, const QPointF &b, const QColor &color, int width)
{
    QPointF pa = toPixels(a);
    QPointF pb = toPixels(b);
    if (!sane(pa) || !sane(pb))
        return;
    const double margin = width + 2.0;
    const QRectF area(-margin, -margin, pixelSize().width() + 2 * margin, pixelSize().height() + 2 * margin);
    if (!clipSegment(pa, pb, area))
        return;
    QRect pixels;
    if (color.alpha() == 255 && penRect(pa, pb, width, pixels)) {
        fillPixelRect(pixels, color.rgb());
    } else {
        usePen(color, width);
        painter().drawLine(QLineF(pa, pb));
    }
    changed();
}

void PictureBox::drawLines(const std::vector<QLineF> &lines, const QColor &color, int width)
{
    const double margin = width + 2.0;
    const QRectF area(-margin, -margin, pixelSize().width() + 2 * margin, pixelSize().height() + 2 * margin);
    const bool opaque = color.alpha() == 255;
    pixelLines_.clear();
    std::vector<QRect> rects;
    QRect pixels;
    for (const QLineF &l : lines) {
        QPointF pa = toPixels(l.p1());
        QPointF pb = toPixels(l.p2());
        if (!sane(pa) || !sane(pb) || !clipSegment(pa, pb, area))
            continue;
        // Segments of one opaque colour may be painted in any order.
        if (opaque && penRect(pa, pb, width, pixels))
            rects.push_back(pixels);
        else
            pixelLines_.emplace_back(pa, pb);
    }
    if (!rects.empty()) {
        fillPixelRects(rects, color.rgb());
        changed();
    }
    if (pixelLines_.empty())
        return;
    // One call for the rest: the painter strokes a batch of segments as one
    // shape, which gives the same pixels as the segments one by one.
    usePen(color, width);
    painter().drawLines(pixelLines_.data(), int(pixelLines_.size()));
    changed();
}

void PictureBox::drawBox(const QPointF &a, const QPointF &b, const QColor &color, int width)
{
    const QPointF pa = toPixels(a);
    const QPointF pb = toPixels(b);
    if (!sane(pa) || !sane(pb))
        return;
    const double margin = width + 2.0;
    const QRectF area(-margin, -margin, pixelSize().width() + 2 * margin, pixelSize().height() + 2 * margin);
    // Corners taken one by one: a rectangle of far-away corners would lose
    // its near edge to rounding.
    const QPointF corners[4] = {pa, QPointF(pb.x(), pa.y()), pb, QPointF(pa.x(), pb.y())};
    const bool opaque = color.alpha() == 255;
    QRect pixels;
    for (int i = 0; i < 4; ++i) {
        QPointF s = corners[i];
        QPointF e = corners[(i + 1) % 4];
        if (!clipSegment(s, e, area))
            continue;
        if (opaque && penRect(s, e, width, pixels)) {
            fillPixelRect(pixels, color.rgb());
        } else {
            usePen(color, width);
            painter().drawLine(QLineF(s, e));
        }
    }
    changed();
}

QRect PictureBox::boxPixels(const QPointF &a, const QPointF &b) const
{
    const QPointF pa = toPixels(a);
    const QPointF pb = toPixels(b);
    if (!sane(pa) || !sane(pb))
        return {};
    // Both corners' pixels are filled, as the old control did, so a box
    // narrower than a pixel still shows as one pixel.
    const double w = pixelSize().width();
    const double h = pixelSize().height();
    const double x1 = std::clamp(std::min(pa.x(), pb.x()), -2.0, w + 2);
    const double x2 = std::clamp(std::max(pa.x(), pb.x()), -2.0, w + 2);
    const double y1 = std::clamp(std::min(pa.y(), pb.y()), -2.0, h + 2);
    const double y2 = std::clamp(std::max(pa.y(), pb.y()), -2.0, h + 2);
    const int left = int(std::floor(x1));
    const int top = int(std::floor(y1));
    return QRect(left, top, int(std::floor(x2)) - left + 1, int(std::floor(y2)) - top + 1);
}

void PictureBox::fillBox(const QPointF &a, const QPointF &b, const QColor &color)
{
    const QRect pixels = boxPixels(a, b);
    if (pixels.isEmpty())
        return;
    if (color.alpha() == 255)
        fillPixelRect(pixels, color.rgb());
    else
        painter().fillRect(pixels, color);
    changed();
}

void PictureBox::fillBoxes(const std::vector<std::pair<QPointF, QPointF>> &boxes, const QColor &color)
{
    const bool opaque = color.alpha() == 255;
    for (const auto &[a, b] : boxes) {
        const QRect pixels = boxPixels(a, b);
        if (pixels.isEmpty())
            continue;
        if (opaque)
            fillPixelRect(pixels, color.rgb());
        else
            painter().fillRect(pixels, color);
    }
    changed();
}

void PictureBox::fillPixels(const std::vector<QRect> &pixels, const QColor &color)
{
    const bool opaque = color.alpha() == 255;
    for (const QRect &r : pixels) {
        if (r.isEmpty())
            continue;
        if (opaque)
            fillPixelRect(r, color.rgb());
        else
            painter().fillRect(r, color);
    }
    changed();
}

void PictureBox::fillPixelRects(const std::vector<QRect> &rects, QRgb rgb)
{
    // Upright lines over the same rows (a chart's month lines) are filled
    // row by row, which walks the image's memory in order.
    const bool sameRows = std::all_of(rects.begin(), rects.end(), [&rects](const QRect &r) {
        return r.top() == rects.front().top() && r.bottom() == rects.front().bottom();
    });
    syncImage();
    if (rects.size() < 2 || !sameRows || image_.format() != QImage::Format_RGB32 || !image_.isDetached()) {
        for (const QRect &r : rects)
            fillPixelRect(r, rgb);
        return;
    }
    const QRect bounds = image_.rect();
    const int top = std::max(rects.front().top(), bounds.top());
    const int bottom = std::min(rects.front().bottom(), bounds.bottom());
    std::vector<std::pair<int, int>> spans;  // first and last column
    for (const QRect &r : rects) {
        const int left = std::max(r.left(), bounds.left()), right = std::min(r.right(), bounds.right());
        if (left <= right)
            spans.emplace_back(left, right);
    }
    uchar *bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const QRgb value = rgb | 0xFF000000u;
    for (int y = top; y <= bottom; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
        for (const auto &[left, right] : spans) {
            if (left == right)
                line[left] = value;
            else
                std::fill(line + left, line + right + 1, value);
        }
    }
}

void PictureBox::fillPixelRect(const QRect &pixels, QRgb rgb)
{
    // The painter, when there is one, draws straight into the image's
    // memory, so an opaque rectangle can be written there between its
    // drawings; an image shared with a copy goes through the painter.
    syncImage();
    if (image_.format() != QImage::Format_RGB32 || !image_.isDetached()) {
        painter().fillRect(pixels, QColor::fromRgb(rgb));
        return;
    }
    const QRect r = pixels & image_.rect();
    if (r.isEmpty())
        return;
    uchar *bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const QRgb value = rgb | 0xFF000000u;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(line + r.left(), line + r.right() + 1, value);
    }
}

void PictureBox::drawText(const QPointF &topLeft, const QString &text, const QColor &color)
{
    const QPointF p = toPixels(topLeft);
    if (!sane(p) || std::abs(p.x()) > kFarAway || std::abs(p.y()) > kFarAway)
        return;
    QPainter &painter = this->painter();
    painter.setPen(color);
    penSet_ = false;
    painter.drawText(QPointF(p.x(), p.y() + QFontMetricsF(font()).ascent()), text);
    changed();
}

QSizeF PictureBox::textPixels(const QString &text) const
{
    const QFontMetricsF metrics(font());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}
