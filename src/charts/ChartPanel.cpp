#include "charts/ChartPanel.h"

#include "text/Colors.h"
#include "core/Globals.h"
#include "charts/LogScale.h"
#include "charts/PixelColumns.h"
#include "text/RegionalNumbers.h"
#include "platform/DrawSurface.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// The pattern of the value labels before the panel's own mask is applied.
const QString kLevelPattern = QStringLiteral("###,###.##");

// The right edge of the picture in the panel's scale; the plotting area
// ends at 1000.
constexpr double kRightEdge = 1035;

// A colour number as the panel computes it (halves to even) made a colour.
QColor colourOf(double number)
{
    if (!std::isfinite(number))
        return QColor(Qt::black);
    return colorFromNumber(qint64(std::nearbyint(number)));
}

// True when the regional reading takes the text as a number: SafeCDbl
// gives 0 both for zero and for text that is not a number.
bool readsAsNumber(const QString &text)
{
    if (SafeCDbl(text) != 0)
        return true;
    static const QRegularExpression zero(QStringLiteral("^\\s*[+-]?(0+(,0*)?|,0+)\\s*$"));
    return zero.match(text).hasMatch();
}

// The colour, the fore colour and the pen width of each set, as lines and
// candles draw them: the pen is the set's width plus 1, from 1 to 100.
struct SetStyles {
    std::array<QColor, ChartPanel::kSets + 1> colour, fore;
    std::array<int, ChartPanel::kSets + 1> pen{};
};

SetStyles setStyles(const std::array<double, ChartPanel::kSets + 1> &colours,
                    const std::array<double, ChartPanel::kSets + 1> &widths, int sets)
{
    SetStyles style;
    for (int k = 1; k <= sets; ++k) {
        style.colour[k] = colourOf(colours[k]);
        style.fore[k] = colourOf(k);
        style.pen[k] = int(std::clamp(std::nearbyint(widths[k]) + 1, 1.0, 100.0));
    }
    return style;
}

// A set or point number rounded half to even; the whole numbers that
// callers pass in nearly every case skip the library's rounding.
double roundedIndex(double v)
{
    if (v >= 0 && v <= 1e9) {
        const double whole = double(int(v));
        if (whole == v)
            return whole;
    }
    return std::nearbyint(v);
}

// The count of a VB-style loop "For i = first To last" over whole steps.
int lastIndex(double last, int cap)
{
    if (!(last >= 1))
        return 0;
    return int(std::min(std::floor(last), double(cap)));
}

} // namespace

ChartPanel::ChartPanel()
{
    reserve(kInitialPoints);
}

void ChartPanel::reserve(int points)
{
    const std::size_t size = std::size_t(points) + 1;
    if (dates_.size() >= size)
        return;
    // Grow by half again so that a long series filled point by point does
    // not reallocate at every step.
    const std::size_t grown = std::max(size, std::min(dates_.size() * 3 / 2, std::size_t(kMaxPoints) + 1));
    for (int s = 1; s <= kSets; ++s) {
        values_[s].resize(grown, 0.0);
        spread_[size_t(s)].widen(0);
    }
    dates_.resize(grown);
    marks_.resize(grown, 0);
}

bool ChartPanel::logarithmic() const { return followsLogScale_ && Globals::state().logaritmica; }

int ChartPanel::setIndex(double set) const
{
    const double s = roundedIndex(set);
    if (!(s >= 1 && s <= kSets))
        throw OutOfRange("grafica: no such set");
    return int(s);
}

int ChartPanel::pointIndex(double point)
{
    const double p = roundedIndex(point);
    if (!(p >= 1 && p <= kMaxPoints))
        throw OutOfRange("grafica: no such point");
    if (std::size_t(p) >= dates_.size())
        reserve(int(p));
    return int(p);
}

int ChartPanel::existingPoint(double point) const
{
    const double p = roundedIndex(point);
    if (!(p >= 1 && p < double(dates_.size())))
        throw OutOfRange("grafica: no such point");
    return int(p);
}

DrawSurface *ChartPanel::surface() const { return surfaceAlive_.expired() ? nullptr : surface_; }

DrawSurface *ChartPanel::control() const
{
    if (controlAlive_.expired() || !control_->hasControl())
        return nullptr;
    return control_;
}

// ---- Binding and placement ------------------------------------------------

void ChartPanel::Picture(DrawSurface *surface)
{
    surface_ = surface;
    surfaceAlive_ = surface ? surface->lifetime() : std::weak_ptr<const void>();
    control_ = surface;
    controlAlive_ = surfaceAlive_;
}

void ChartPanel::asociar(DrawSurface *control)
{
    control_ = control;
    controlAlive_ = control ? control->lifetime() : std::weak_ptr<const void>();
    thisSet_ = 1;
    thisPoint_ = 1;
    yAxisMax_ = 0;
}

namespace {

// Changes the generic control's place or size, given in twips.
template <class Change> void place(DrawSurface *control, double twips, Change change)
{
    if (!control || !std::isfinite(twips))
        return;
    QRect r = control->controlGeometry();
    change(r, twipsToPixels(twips));
    control->setControlGeometry(r);
}

} // namespace

void ChartPanel::Left(double v)
{
    place(control(), v, [](QRect &r, int px) { r.moveLeft(px); });
}

void ChartPanel::Top(double v)
{
    place(control(), v, [](QRect &r, int px) { r.moveTop(px); });
}

void ChartPanel::Width(double v)
{
    place(control(), v, [](QRect &r, int px) { r.setWidth(std::max(0, px)); });
}

void ChartPanel::Height(double v)
{
    place(control(), v, [](QRect &r, int px) { r.setHeight(std::max(0, px)); });
}

void ChartPanel::Visible(bool visible)
{
    if (DrawSurface *c = control())
        c->setControlShown(visible);
}

double ChartPanel::Left() const { return control() ? pixelsToTwips(control()->controlGeometry().x()) : 0; }
double ChartPanel::Top() const { return control() ? pixelsToTwips(control()->controlGeometry().y()) : 0; }
double ChartPanel::Width() const { return control() ? pixelsToTwips(control()->controlGeometry().width()) : 0; }
double ChartPanel::Height() const { return control() ? pixelsToTwips(control()->controlGeometry().height()) : 0; }

bool ChartPanel::Visible() const { return control() && control()->controlShown(); }

// ---- Filling --------------------------------------------------------------

void ChartPanel::NumPoints(double n)
{
    if (!std::isfinite(n) || n > kMaxPoints)
        throw OutOfRange("grafica: too many points");
    numPoints_ = n;
    if (n >= 1)
        reserve(int(std::nearbyint(n)));
}

void ChartPanel::ThisPoint(double p)
{
    const int k = pointIndex(p);
    thisPoint_ = p;
    marks_[k] = 0;
    dates_[k] = QDate();
}

void ChartPanel::Graphdata(double value)
{
    const int s = setIndex(thisSet_);
    const int p = pointIndex(thisPoint_);
    const double v = ToLogScale(value, logarithmic());
    values_[s][p] = v;
    spread_[size_t(s)].widen(v);
    if (thisPoint_ == 1)
        yAxisMin_ = 0;
    // A value that is not finite is kept but never stretches the range.
    if (std::isfinite(v)) {
        if (yAxisMax_ < v)
            yAxisMax_ = v;
        if (yAxisMin_ > v)
            yAxisMin_ = v;
    }
}

void ChartPanel::fillPoints(size_t n, std::span<const QDate> dates, std::span<const char> marks,
                            std::span<const int> setNumbers, std::span<const std::vector<double>> sets)
{
    if (n == 0)
        return;
    pointIndex(double(n));
    std::vector<int> set(setNumbers.size());
    for (size_t j = 0; j < set.size(); ++j) {
        set[j] = setIndex(setNumbers[j]);
        if (sets.size() <= j || sets[j].size() < n)
            throw OutOfRange("grafica: fewer values than points");
    }
    const size_t dated = std::min(n, dates.size()), marked = std::min(n, marks.size());
    std::copy_n(dates.begin(), dated, dates_.begin() + 1);
    std::fill(dates_.begin() + 1 + std::ptrdiff_t(dated), dates_.begin() + 1 + std::ptrdiff_t(n), QDate());
    std::copy_n(marks.begin(), marked, marks_.begin() + 1);
    std::fill(marks_.begin() + 1 + std::ptrdiff_t(marked), marks_.begin() + 1 + std::ptrdiff_t(n), char(0));
    thisPoint_ = double(n);
    if (set.empty())
        return;
    const bool logs = logarithmic();
    // Point by point, every value at point 1 restarts the low end of the
    // range from 0: what stays of point 1 is its last set's value.
    yAxisMin_ = 0;
    for (size_t j = 0; j < set.size(); ++j) {
        const double *from = sets[j].data();
        double *to = values_[size_t(set[j])].data() + 1;
        // The lowest and highest finite values after point 1. The
        // comparisons pass over values that are not numbers; an infinite
        // one sends the search round the slow way.
        double low = INFINITY, high = -INFINITY;
        auto store = [&](auto scale) {
            for (size_t i = 1; i < n; ++i) {
                const double v = scale(from[i]);
                to[i] = v;
                low = v < low ? v : low;
                high = v > high ? v : high;
            }
        };
        if (logs)
            store([](double v) { return ToLogScale(v, true); });
        else
            store([](double v) { return v; });
        if (low == -INFINITY || high == INFINITY) {
            low = INFINITY;
            high = -INFINITY;
            for (size_t i = 1; i < n; ++i) {
                if (std::isfinite(to[i])) {
                    low = std::min(low, to[i]);
                    high = std::max(high, to[i]);
                }
            }
        }
        const double v = ToLogScale(from[0], logs);
        to[0] = v;
        Spread &spread = spread_[size_t(set[j])];
        if (low <= high) {
            spread.widen(low);
            spread.widen(high);
        }
        if (std::isfinite(v)) {
            spread.widen(v);
            high = std::max(high, v);
            if (j + 1 == set.size())
                low = std::min(low, v);
        }
        yAxisMax_ = std::max(yAxisMax_, high);
        yAxisMin_ = std::min(yAxisMin_, low);
    }
    thisSet_ = setNumbers.back();
}

void ChartPanel::Fecha(const QDate &date) { dates_[pointIndex(thisPoint_)] = date; }

void ChartPanel::Vertical() { marks_[pointIndex(thisPoint_)] = 1; }

void ChartPanel::YAxisMax(double v) { yAxisMax_ = ToLogScale(v, logarithmic()); }

void ChartPanel::YAxisMin(double v) { yAxisMin_ = ToLogScale(v, logarithmic()); }

void ChartPanel::ColorLinea(double set, double colour) { colours_[setIndex(set)] = colour; }

void ChartPanel::GruesoLinea(double set, double width) { widths_[setIndex(set)] = width; }

double ChartPanel::ColorLinea(double set) const { return colours_[setIndex(set)]; }

double ChartPanel::GruesoLinea(double set) const { return widths_[setIndex(set)]; }

double ChartPanel::storedValue(double set, double point) const
{
    return values_[setIndex(set)][existingPoint(point)];
}

QDate ChartPanel::pointDate(double point) const { return dates_[existingPoint(point)]; }

bool ChartPanel::hasVertical(double point) const { return marks_[existingPoint(point)] != 0; }

void ChartPanel::Anular_split(bool adjustRange)
{
    // With the logarithmic scale the values are logarithms: dividing them
    // would not divide the prices, subtracting the divisor's logarithm does.
    const bool logarithms = split_ > 0 && logarithmic();
    const double shift = logarithms ? std::log10(split_) : 0;
    auto adjust = [&](double v) { return logarithms ? v - shift : v / split_; };

    if (adjustRange && split_ != 0) {
        yAxisMin_ = adjust(yAxisMin_);
        yAxisMax_ = adjust(yAxisMax_);
    }
    const int points = lastIndex(numPoints_, int(dates_.size()) - 1);
    const int sets = lastIndex(numSets_, kSets);
    if (points >= 1 && sets >= 1) {
        // The title of the next drawing takes the fore colour left here.
        if (DrawSurface *s = surface())
            s->setForeColor(colourOf(sets));
    }
    if (split_ == 0)
        return;
    for (int p = 1; p <= points; ++p)
        for (int s = 1; s <= sets; ++s)
            values_[s][p] = adjust(values_[s][p]);
    for (int s = 1; s <= sets; ++s)
        spread_[size_t(s)] = Spread::unknown();
}

// ---- Coordinates ------------------------------------------------------------

int ChartPanel::pointAt(double x) const
{
    const double n = numPoints_ * x / 1000;
    if (!(n > 0))
        return 0;
    // Past the first half point the nearest point may round to 0.
    const double k = std::nearbyint(n);
    return k >= 1 && k < double(dates_.size()) ? int(k) : 0;
}

QDate ChartPanel::Quefecha(double x) const
{
    const int k = pointAt(x);
    return k ? dates_[k] : QDate();
}

double ChartPanel::QuePrecio(double x) const
{
    const int k = pointAt(x);
    return k ? values_[1][k] : 0;
}

double ChartPanel::QueNum(const QDate &date) const
{
    const int i = firstPointOn(date);
    return i ? 1000.0 * i / numPoints_ : 0;
}

int ChartPanel::firstPointOn(const QDate &date) const
{
    const int points = lastIndex(numPoints_, int(dates_.size()) - 1);
    for (int i = 1; i <= points; ++i)
        if (dates_[i] >= date)
            return i;
    return 0;
}

// ---- Drawing ----------------------------------------------------------------

void ChartPanel::DrawMode(double) { Dibujar(); }

void ChartPanel::Dibujar()
{
    const double r = yAxisMax_ - yAxisMin_;
    DrawSurface *s = surface();
    if (s) {
        double top = yAxisMax_ + 0.09 * r;
        if (r != 0) {
            s->setScaleHeight(-1.18 * r);
            scaled_ = true;
        } else if (!scaled_) {
            // No earlier height to keep: frame the level in the middle of a
            // span a tenth of its size (or 1 around 0).
            const double span = yAxisMax_ != 0 ? std::abs(yAxisMax_) / 10 : 1;
            top = yAxisMax_ + 0.59 * span;
            s->setScaleHeight(-1.18 * span);
            scaled_ = true;
        }
        s->setScaleTop(top);
        leftMargin_ = followedMargin_ ? *followedMargin_ : std::max(kDesignedMargin, labelMargin(*s));
        s->setScaleLeft(-leftMargin_);
        s->setScaleWidth(leftMargin_ + kRightEdge);
        s->Cls();
        labelled_ = {s->ScaleTop(), s->ScaleHeight(), {}};

        s->setCurrentX(0);
        s->setCurrentY(top + s->TextHeight(graphtitle_) / 2);
        s->Print(graphtitle_);

        // Each division of the value axis is labelled at its own height
        // with the value it stands for, as a grid line is: stepped down
        // from the top instead, a few labels of a wide range (a portfolio in
        // thousands of euros) would stand high over the wrong values.
        const double ticks = std::isfinite(yAxisTicks_) ? yAxisTicks_ : 0;
        if (ticks > 0) {
            const double step = r / ticks;
            double level = yAxisMax_;
            for (double i = 1; i <= ticks - 1; i += 1) {
                level -= step;
                try {
                    labelLevel(*s, level);
                } catch (const std::exception &) {
                    // a label that cannot be written is left out
                }
            }
        }

        s->setDrawWidth(1);
        const QColor grid = colourOf(gridColour_);
        double level = yAxisMax_;
        const double step = r / 10;
        s->Line(-5, level, 1005, level, grid);
        for (double i = 2; i <= ticks; i += 1) {
            s->Line(-5, level, 1005, level, grid);
            level -= step;
        }
        s->Line(-5, yAxisMin_, 1005, yAxisMin_, grid);
        s->Line(1005, yAxisMax_, 1005, yAxisMin_, grid);
        s->Line(0, yAxisMin_, 0, yAxisMax_, grid);

        if (graphtype_ == 3)
            drawBars(*s);
        else if (graphtype_ == 7)
            drawCandles(*s);
        else if (numPoints_ <= 1)
            return; // line mode with nothing to join keeps its maximum
        else
            drawLines(*s);
    } else if (graphtype_ != 3 && graphtype_ != 7 && numPoints_ <= 1) {
        return;
    }
    yAxisMax_ = 0;
}

void ChartPanel::drawMonthLines(DrawSurface &s, int last, double a)
{
    // In one batch of one colour, so that every point drawn after lies over them.
    s.setDrawWidth(1);
    std::vector<QLineF> marks;
    for (int p = 1; p <= last; ++p)
        if (marks_[p])
            marks.emplace_back(p * a, yAxisMax_, p * a, yAxisMin_);
    if (!marks.empty())
        s.Lines(marks, colourOf(gridColour_ + 3158064));
}

namespace {

// User units to pixels of the surface, as its primitives convert them
// (the same sums as DrawSurface::toPixels, with the scale read once).
class PixelMap {
public:
    explicit PixelMap(const DrawSurface &s)
        : left_(s.ScaleLeft()), top_(s.ScaleTop()), width_(s.ScaleWidth()), height_(s.ScaleHeight()),
          pixelsWide_(s.pixelSize().width()), pixelsHigh_(s.pixelSize().height())
    {
    }
    double x(double user) const { return (user - left_) * pixelsWide_ / width_; }
    double y(double user) const { return (user - top_) * pixelsHigh_ / height_; }
    int column(double user) const { return pixelIndex(x(user)); }
    int row(double user) const { return pixelIndex(y(user)); }
    // The pixel rows from a to b, top first.
    std::pair<int, int> rows(double a, double b) const
    {
        const int ra = row(a), rb = row(b);
        return {std::min(ra, rb), std::max(ra, rb)};
    }

private:
    // floor, kept within a million pixels (not a number goes far left),
    // without a library call: this runs for every point of a drawing.
    static int pixelIndex(double px)
    {
        if (!(px > -1e6))
            return -1000000;
        if (!(px < 1e6))
            return 1000000;
        const int whole = int(px);
        return whole > px ? whole - 1 : whole;
    }

    double left_, top_, width_, height_;
    int pixelsWide_, pixelsHigh_;
};

// More points than the plotting area has pixel columns.
bool crowded(const DrawSurface &s, int segments)
{
    const PixelMap map(s);
    return segments > map.x(1000) - map.x(0);
}

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

} // namespace

void ChartPanel::drawSet(DrawSurface &s, int k, int first, int last, double a, const QColor &colour,
                         SetColumns &columns)
{
    const std::vector<double> &v = values_[k];
    if (!crowded(s, last - first + 1)) {
        std::vector<QLineF> lines;
        lines.reserve(size_t(last - first + 1));
        for (int p = first; p <= last; ++p)
            lines.emplace_back((p - 1) * a, v[p], p * a, v[p + 1]);
        s.Lines(lines, colour);
        return;
    }
    // Column by column: the heights the line covers in each pixel column,
    // in the pen's width. The heights stay in the panel's units, which the
    // surface maps to pixel rows by a straight scale.
    const PixelMap map(s);
    const int width = s.DrawWidth();
    const double half = (width - 1) / 2.0;
    const int rows = s.pixelSize().height();
    // A set wholly above or below the surface (a series not ticked lies at
    // 0) draws nothing, and is not read.
    const Spread &spread = spread_[size_t(k)];
    if (std::isfinite(spread.low) && std::isfinite(spread.high)) {
        const auto [topRow, bottomRow] = map.rows(spread.low, spread.high);
        if (bottomRow + half < -2 || topRow - half > rows + 2)
            return;
    }
    const std::span<const double> y(v.data() + first, size_t(last - first + 2));
    if (columns.x.size() != y.size()) {
        columns.x.resize(y.size());
        for (size_t i = 0; i < columns.x.size(); ++i)
            columns.x[i] = map.x((double(first + int(i)) - 1) * a);
        columns.runs = columnRuns(columns.x);
    }
    const std::vector<double> &x = columns.x;
    std::vector<int> kept;
    if (columnReduction_) {
        kept = columnExtremes(columns.runs, y);
    } else {
        kept.resize(x.size());
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = int(i);
    }
    std::vector<QRect> boxes;
    for (const ColumnSpan &span : columnSpans(x, y, kept)) {
        const double a1 = map.y(span.top), a2 = map.y(span.bottom);
        const double top = std::floor(std::min(a1, a2) - half);
        const double bottom = std::floor(std::max(a1, a2) + half);
        if (bottom < -2 || top > rows + 2)
            continue;  // wholly above or below the surface
        const int left = span.column - (width - 1) / 2;
        boxes.emplace_back(QPoint(left, int(std::max(top, -2.0))),
                           QPoint(left + width - 1, int(std::min(bottom, rows + 2.0))));
    }
    s.FilledPixels(boxes, colour);
}

void ChartPanel::drawBars(DrawSurface &s)
{
    const double a = pointSpacing();
    const int last = lastIndex(numPoints_ - 1, int(dates_.size()) - 2);
    const int sets = lastIndex(numSets_, kSets);
    std::array<QColor, kSets + 1> fill, outline, fore;
    for (int k = 1; k <= sets; ++k) {
        fill[k] = colourOf(colours_[k]);
        outline[k] = colourOf(std::nearbyint(colours_[k] / 2.5));
        fore[k] = colourOf(k);
    }
    if (columnReduction_ && last > 0 && sets > 0 && crowded(s, last)) {
        drawCrowdedBars(s, last, sets, a, outline);
        // The fore colour and the position the last bar leaves.
        s.setForeColor(fore[sets]);
        s.setCurrentX(last * a);
        s.setCurrentY(values_[sets][last + 1]);
        return;
    }
    for (int p = 1; p <= last; ++p) {
        for (int k = 1; k <= sets; ++k) {
            s.setForeColor(fore[k]);
            const double v = values_[k][p + 1];
            s.FilledBox((p - 1) * a, 0, p * a, v, fill[k]);
            s.Box((p - 1) * a, 0, p * a, v, outline[k]);
        }
    }
}

void ChartPanel::drawCrowdedBars(DrawSurface &s, int last, int sets, double a,
                                 const std::array<QColor, kSets + 1> &outline)
{
    // A bar narrower than a pixel column is its outline: the outline's
    // upright sides cover the columns the fill covers. Every bar reaches
    // the row of 0, so what the later bars cover of a column is one run of
    // rows through it, and an earlier bar shows at most a run above and a
    // run below. Drawn from the last bar back, each column gets only the
    // rows that show, in the colour of the bar that shows there.
    const PixelMap map(s);
    const int columns = s.pixelSize().width();
    const int rows = s.pixelSize().height();
    struct Covered {
        int top = 1;
        int bottom = 0;  // none while top > bottom
    };
    std::vector<Covered> cover(size_t(std::max(columns, 0)));
    std::array<std::vector<QRect>, kSets + 1> shown;
    auto show = [&shown](int k, int column, int top, int bottom) {
        std::vector<QRect> &runs = shown[size_t(k)];
        // A run that continues the one just shown in the next column
        // joins it.
        if (!runs.empty() && runs.back().top() == top && runs.back().bottom() == bottom &&
            runs.back().left() == column + 1)
            runs.back().setLeft(column);
        else
            runs.emplace_back(QPoint(column, top), QPoint(column, bottom));
    };
    const int zero = map.row(0);
    int right = map.column(last * a);
    for (int p = last; p >= 1; --p) {
        const int left = map.column((p - 1) * a);
        const int c1 = std::max(left, 0);
        const int c2 = std::min(right, columns - 1);
        right = left;
        for (int k = sets; k >= 1; --k) {
            const double v = values_[k][p + 1];
            if (!std::isfinite(v))
                continue;
            const int row = map.row(v);
            const int top = std::max(std::min(row, zero), -1);
            const int bottom = std::min(std::max(row, zero), rows);
            for (int c = c1; c <= c2; ++c) {
                Covered &done = cover[size_t(c)];
                if (done.top > done.bottom) {
                    show(k, c, top, bottom);
                    done = {top, bottom};
                    continue;
                }
                if (top < done.top)
                    show(k, c, top, std::min(bottom, done.top - 1));
                if (bottom > done.bottom)
                    show(k, c, std::max(top, done.bottom + 1), bottom);
                done = {std::min(top, done.top), std::max(bottom, done.bottom)};
            }
        }
    }
    for (int k = 1; k <= sets; ++k)
        s.FilledPixels(shown[size_t(k)], outline[k]);
}

void ChartPanel::drawCandles(DrawSurface &s)
{
    const double a = pointSpacing();
    const int last = lastIndex(numPoints_ - 1, int(dates_.size()) - 2);
    const int sets = lastIndex(numSets_, kSets);
    if (last < 1)
        return;
    const QColor fall = paletteColor(4);
    const QColor rise = paletteColor(2);
    const QColor wick = paletteColor(0);
    const SetStyles style = setStyles(colours_, widths_, sets);
    const std::vector<double> &close = values_[1];
    const std::vector<double> &high = values_[2];
    const std::vector<double> &low = values_[3];
    const std::vector<double> &other = values_[8];

    // The month lines go behind the candles, as behind the lines: a line
    // drawn after its month's first candle would hide it where both fall in
    // one pixel column.
    drawMonthLines(s, last, a);

    // With more candles than pixel columns, a candle that the later candles
    // hide wholly is left out. Its wick's square ends may reach a row
    // further, so a row more is asked for; only what is surely painted (the
    // bodies, and the wicks short of their ends) covers.
    std::vector<char> shown(size_t(last) + 1, 1);
    if (columnReduction_ && crowded(s, last)) {
        const PixelMap map(s);
        ColumnCover cover(s.pixelSize().width(), s.pixelSize().height());
        for (int p = last; p >= 1; --p) {
            const int q = p + 1;
            if (finite(high[q], low[q]) && finite(other[q], close[q])) {
                const int wickColumn = map.column((p - 0.5) * a);
                const auto [wickTop, wickBottom] = map.rows(high[q], low[q]);
                const auto [bodyTop, bodyBottom] = map.rows(other[q], close[q]);
                const int c1 = map.column((p - 1) * a), c2 = map.column(p * a);
                bool hidden = cover.covers(wickColumn, wickTop - 1, wickBottom + 1);
                for (int c = c1; c <= c2 && hidden; ++c)
                    hidden = cover.covers(c, bodyTop, bodyBottom);
                shown[size_t(p)] = hidden ? 0 : 1;
                cover.add(wickColumn, wickTop + 1, wickBottom - 1);
                for (int c = c1; c <= c2; ++c)
                    cover.add(c, bodyTop, bodyBottom);
            }
        }
    }
    for (int p = 1; p <= last; ++p) {
        const int q = p + 1;
        s.setDrawWidth(1);
        if (!shown[size_t(p)])
            continue;
        const QColor body = other[q] > close[q] ? fall : rise;
        s.Line((p - 0.5) * a, high[q], (p - 0.5) * a, low[q], wick);
        s.FilledBox((p - 1) * a, other[q], p * a, close[q], body);
    }
    // The other sets as lines over the candles.
    SetColumns columns;
    for (int k = 1; k <= sets; ++k) {
        if (k == 1 || k == 2 || k == 3 || k == 8)
            continue;
        s.setForeColor(style.fore[k]);
        s.setDrawWidth(style.pen[k]);
        drawSet(s, k, 1, last, a, style.colour[k], columns);
    }
}

void ChartPanel::drawLines(DrawSurface &s)
{
    const double a = pointSpacing();
    const int last = lastIndex(numPoints_ - 1, int(dates_.size()) - 2);
    const int sets = lastIndex(numSets_, kSets);
    if (last < 1)
        return;
    const SetStyles style = setStyles(colours_, widths_, sets);
    // The month lines go behind the sets.
    drawMonthLines(s, last, a);
    SetColumns columns;
    for (int k = 1; k <= sets; ++k) {
        s.setForeColor(style.fore[k]);
        s.setDrawWidth(style.pen[k]);
        drawSet(s, k, 1, last, a, style.colour[k], columns);
    }
}

double ChartPanel::labelMargin(const DrawSurface &s) const
{
    const int pixels = s.pixelSize().width();
    if (pixels <= 0 || !std::isfinite(yAxisMax_) || !std::isfinite(yAxisMin_))
        return 0;
    // The widest label has the most whole digits, and a sign when negative:
    // those of the ends of the range; written with every decimal place.
    double widest = 0;
    for (double level : {yAxisMax_, yAxisMin_}) {
        const double value = FromLogScale(level, logarithmic());
        if (!std::isfinite(value))
            continue;
        const double full = std::copysign(std::trunc(std::abs(value)) + 0.99, value);
        const QString label = printedLabel(formatNumber(full, kLevelPattern));
        widest = std::max(widest, s.TextWidth(label) * pixels / s.ScaleWidth());
    }
    // The label and a pixel to spare take this share of the picture's
    // width, margin m included: -15 - share * (m + 1035) >= -m. A label as
    // wide as half the picture gets no more room than that.
    const double share = std::min((widest + 1) / pixels, 0.45);
    return (-kFiguresEnd + kRightEdge * share) / (1 - share);
}

QString ChartPanel::printedLabel(const QString &text) const
{
    return labelText(!mascara_.isEmpty() && readsAsNumber(text) ? formatNumber(SafeCDbl(text), mascara_) : text);
}

void ChartPanel::Escribir(const QString &text)
{
    DrawSurface *s = surface();
    if (!s)
        return;
    const QString label = printedLabel(text);
    s->setForeColor(colourOf(std::nearbyint(gridColour_ / 2)));
    s->setCurrentX(std::max(kFiguresEnd - s->TextWidth(label), s->ScaleLeft()));
    const double y = s->CurrentY();
    const double height = s->TextHeight(label);
    // A label that would fall over one printed since the panel was drawn
    // is left out, so that every label shown can be read; the position
    // moves on as if it had been printed. Another scale is another picture.
    if (labelled_.top != s->ScaleTop() || labelled_.height != s->ScaleHeight())
        labelled_ = {s->ScaleTop(), s->ScaleHeight(), {}};
    const Labelled::Span rows{std::min(y, y + height), std::max(y, y + height)};
    const bool covered = std::any_of(labelled_.spans.begin(), labelled_.spans.end(), [&rows](const auto &other) {
        return rows.low < other.high && other.low < rows.high;
    });
    if (covered) {
        s->setCurrentX(s->ScaleLeft());
        s->setCurrentY(y + height);
    } else {
        s->Print(label);
        if (!label.isEmpty())
            labelled_.spans.push_back(rows);
    }
    s->setCurrentY(s->CurrentY() - height + s->ScaleHeight() / 12);
}

QString ChartPanel::labelText(QString formatted)
{
    if (formatted.endsWith(QLatin1Char(',')))
        formatted.chop(1);
    return formatted;
}

void ChartPanel::LineaHorizontal(double level)
{
    DrawSurface *s = surface();
    if (!s)
        return;
    s->setDrawWidth(1);
    s->Line(-5, level, 1005, level, colourOf(gridColour_));
    labelLevel(*s, level);
}

void ChartPanel::labelLevel(DrawSurface &s, double level)
{
    const QString text = formatNumber(FromLogScale(level, logarithmic()), kLevelPattern);
    s.setCurrentX(-20);
    s.setCurrentY(level - s.TextHeight(text) / 2);
    Escribir(text);
}

void ChartPanel::Pintar()
{
    DrawSurface *s = surface();
    if (!s || !control())
        return;
    const double height = Height();
    const double width = Width();
    for (double i = 0; i <= height; i += 1)
        s->Line(0, i, width, i, colourOf(i));
}
