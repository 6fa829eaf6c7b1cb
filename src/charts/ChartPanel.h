// One chart panel: up to 10 sets of values over as many points as the
// series has, with a date and a vertical-mark flag per point, per-set
// colours and pen widths, a value range, a title and a number mask. It
// draws itself as lines, bars or candles on the drawing surface it is bound
// to, in a user scale whose plotting area runs from 0 to 1000 across and
// whose values grow upward with 9 % of the range as margin.
//
// Values and range limits go through ToLogScale as they are stored, so
// they are logarithms while the chart's logarithmic box is ticked, unless
// the panel is kept linear (the indicator panel). Set and point numbers are
// plain numbers, rounded half to even when used as indexes.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class DrawSurface;

class ChartPanel {
public:
    // A set outside 1 to 10, a point below 1 or beyond kMaxPoints, or a
    // number of points that is not finite.
    class OutOfRange : public std::out_of_range {
    public:
        using std::out_of_range::out_of_range;
    };

    static constexpr int kSets = 10;
    // Room made at creation; the panel grows past it as points are asked for.
    static constexpr int kInitialPoints = 3000;
    static constexpr int kMaxPoints = 200000;

    ChartPanel();

    // Divides the stored values of the points and sets in use by Split (and
    // the range too when `adjustRange`); nothing when Split is 0.
    void Anular_split(bool adjustRange);
    void GruesoLinea(double set, double width);
    void ColorLinea(double set, double colour);
    // Binds only the generic control (the control behind `control`, which
    // is not drawn on); resets ThisSet and ThisPoint to 1 and YAxisMax to 0.
    void asociar(DrawSurface *control);
    // Paints the surface in rows of colour numbers 0, 1, 2, ...
    void Pintar();
    // Binds the drawing surface, and the control behind it (if any) as the
    // generic control.
    void Picture(DrawSurface *surface);
    void Imagefile(const QString &) {}
    void mascara(const QString &mask) { mascara_ = mask; }
    void AutoInc(double) {}
    void Split(double divisor) { split_ = divisor; }
    void NumPoints(double n);
    double NumPoints() const { return numPoints_; }
    void LabelText(const QString &) {}
    void YAxisStyle(double v) { yAxisStyle_ = v; }
    void YAxisTicks(double n) { yAxisTicks_ = n; }
    void YAxisMax(double v);
    // Prints one value label right-aligned against x = -15 at the current
    // height, then steps down one twelfth of the panel for the next one. A
    // label that would cover one printed since the panel was last drawn is
    // left out; one wider than the margin starts at the picture's left edge.
    void Escribir(const QString &text);
    // A label's text as the panel prints it: a mask such as "##0.##" leaves
    // a decimal comma after a whole number, which the label drops ("12").
    static QString labelText(QString formatted);
    void YAxisMin(double v);
    // Redraws the whole panel; the value is ignored.
    void DrawMode(double);
    // A grid line at `level` (stored units) labelled with its real value.
    void LineaHorizontal(double level);
    void graphtitle(const QString &title) { graphtitle_ = title; }
    // 3 bars, 7 candles, anything else lines.
    void graphtype(double t) { graphtype_ = t; }
    void graphSTyLe(double v) { graphStyle_ = v; }
    void gridsTyLe(double v) { gridStyle_ = v; }
    void NumSets(double n) { numSets_ = n; }
    void Left(double v);
    void Height(double v);
    // Selects a point, and clears its date and vertical mark.
    void ThisPoint(double p);
    void ThisSet(double s) { thisSet_ = s; }
    // Stores a value at ThisSet/ThisPoint and widens the range to it; at
    // point 1 the range restarts from 0.
    void Graphdata(double value);
    void Fecha(const QDate &date);
    // Fills points 1 to n at once, as ThisPoint, Vertical, Fecha and
    // Graphdata would point by point: `dates` and `marks` give each point's
    // date and vertical mark (none past their ends), and sets[j] the n
    // values of set setNumbers[j], stored point by point in the order of
    // the sets. ThisPoint and ThisSet end on the last point and set.
    void fillPoints(size_t n, std::span<const QDate> dates, std::span<const char> marks,
                    std::span<const int> setNumbers, std::span<const std::vector<double>> sets);
    // The panel's older placement of points, point i at 1000 * i / NumPoints,
    // kept as part of the panel's interface. It is not where the chart
    // draws: lines, bars, candles and the operation markers all stand at
    // pointX (with firstPointOn for a date), and nothing in the program
    // calls these three any more; only their tests do.
    // The date, or the set-1 value, of the point nearest NumPoints * x / 1000;
    // a null date, or 0, off the panel.
    QDate Quefecha(double x) const;
    double QuePrecio(double x) const;
    // 1000 * i / NumPoints for the first point i dated on or after the date;
    // 0 when none is.
    double QueNum(const QDate &date) const;
    // The first point dated on or after the date; 0 when none is.
    int firstPointOn(const QDate &date) const;
    // Where the chart draws point p across the plotting area (its lines,
    // bars and candles, and the markers of its operations):
    // (p - 1) * 1000 / (NumPoints - 1), the first point at 0 and the last
    // at 1000; 0 for a panel of one point.
    double pointX(int point) const { return (point - 1) * pointSpacing(); }
    void Vertical();
    void ColorCuadricula(double colour) { gridColour_ = colour; }
    void Width(double v);
    void Top(double v);
    void Visible(bool visible);
    double Width() const;
    double Left() const;
    double Height() const;
    double Top() const;
    bool Visible() const;
    void tipo(double v) { tipo_ = v; }
    // Off keeps the panel linear whatever the logarithmic box says: values
    // of either sign (an indicator, its reference lines) are stored as
    // they are. On by default.
    void followsLogScale(bool on) { followsLogScale_ = on; }
    bool followsLogScale() const { return followsLogScale_; }
    // The room left of the plotting area, in the units of the panel's scale:
    // kDesignedMargin, or wider where the widest value label of the range
    // drawn needs it.
    double leftMargin() const { return leftMargin_; }
    // A panel drawn under another of the same width takes the other's margin
    // as it is, whatever its own range would need, so that their days stand
    // one above the other; its own value labels are then left to fit in it.
    void followLeftMargin(double units) { followedMargin_ = units; }
    static constexpr double kDesignedMargin = 65;
    // Where the value axis' figures end, right-aligned, left of the
    // plotting area; what stands over the panel keeps right of it.
    static constexpr double kFiguresEnd = -15;
    // With more points than pixel columns, draw per column only what it can
    // show (on by default; off draws every point, to compare with).
    void columnReduction(bool on) { columnReduction_ = on; }
    bool columnReduction() const { return columnReduction_; }

    // Read access to the state, for the code around the panel and for tests.
    double YAxisMax() const { return yAxisMax_; }
    double YAxisMin() const { return yAxisMin_; }
    double YAxisTicks() const { return yAxisTicks_; }
    double NumSets() const { return numSets_; }
    double ThisSet() const { return thisSet_; }
    double ThisPoint() const { return thisPoint_; }
    double graphtype() const { return graphtype_; }
    QString graphtitle() const { return graphtitle_; }
    QString mascara() const { return mascara_; }
    double Split() const { return split_; }
    double ColorCuadricula() const { return gridColour_; }
    double ColorLinea(double set) const;
    double GruesoLinea(double set) const;
    double tipo() const { return tipo_; }
    // The value stored for a set at a point (0 where nothing was written).
    double storedValue(double set, double point) const;
    QDate pointDate(double point) const;
    bool hasVertical(double point) const;
    DrawSurface *surface() const;
    // The surface whose control is the generic control; null when it has
    // none or is gone.
    DrawSurface *control() const;

private:
    // The logarithmic box, as this panel follows it.
    bool logarithmic() const;
    int setIndex(double set) const;
    // The index of a point, growing the panel when needed.
    int pointIndex(double point);
    // The index of a point already in the panel.
    int existingPoint(double point) const;
    void reserve(int points);
    // The point nearest NumPoints * x / 1000, or 0 when there is none.
    int pointAt(double x) const;
    void Dibujar();
    // The label Escribir prints for a text: reformatted with the mask.
    QString printedLabel(const QString &text) const;
    // The margin that holds the widest label of a level between YAxisMin
    // and YAxisMax whole, 15 units short of the plotting area.
    double labelMargin(const DrawSurface &s) const;
    // The real value of `level` (stored units) printed in the left margin,
    // centred on its height.
    void labelLevel(DrawSurface &s, double level);
    void drawBars(DrawSurface &s);
    // Bars narrower than a pixel column, drawn column by column.
    void drawCrowdedBars(DrawSurface &s, int last, int sets, double a, const std::array<QColor, kSets + 1> &outline);
    void drawCandles(DrawSurface &s);
    void drawLines(DrawSurface &s);
    // Shared by lines and candles, before anything else of the points: the
    // month lines, the mark of point p standing at point p + 1's place.
    void drawMonthLines(DrawSurface &s, int last, double a);
    // The distance between two points' places, 1 for a panel of one point.
    double pointSpacing() const { return numPoints_ > 1 ? 1000 / (numPoints_ - 1) : 1; }
    // Set k from point `first` to point `last` + 1 (segments first to last)
    // in the set's pen, the colour and the surface's pen width: segment by
    // segment, or column by column when the points outnumber the columns.
    // `columns` keeps the points' pixel x and their columns from one set to
    // the next of the same drawing; the first set that needs them fills it.
    struct SetColumns {
        std::vector<double> x;
        std::vector<int> runs;
    };
    void drawSet(DrawSurface &s, int k, int first, int last, double a, const QColor &colour, SetColumns &columns);

    // A surface that goes away unbinds itself.
    DrawSurface *surface_ = nullptr;
    std::weak_ptr<const void> surfaceAlive_;
    DrawSurface *control_ = nullptr;
    std::weak_ptr<const void> controlAlive_;
    std::array<std::vector<double>, kSets + 1> values_;  // sets 1 to 10, points 1 on
    // What each set's stored values lie within (finite ones; wider when
    // values were overwritten), so that a set wholly off the surface is
    // passed over without reading it.
    struct Spread {
        double low = 0;
        double high = 0;
        void widen(double v)
        {
            if (v < low)
                low = v;
            if (v > high)
                high = v;
        }
        static Spread unknown() { return {-INFINITY, INFINITY}; }
    };
    std::array<Spread, kSets + 1> spread_{};
    std::vector<QDate> dates_;
    std::vector<char> marks_;
    std::array<double, kSets + 1> colours_{};
    std::array<double, kSets + 1> widths_{};
    double gridColour_ = 0;
    double numPoints_ = 0;
    double numSets_ = 0;
    double thisSet_ = 0;
    double thisPoint_ = 0;
    double yAxisMax_ = 0;
    double yAxisMin_ = 0;
    double yAxisTicks_ = 0;
    double graphtype_ = 0;
    QString graphtitle_;
    QString mascara_;
    double split_ = 0;
    double yAxisStyle_ = 0, graphStyle_ = 0, gridStyle_ = 0, tipo_ = 0;
    bool scaled_ = false;  // a drawing has given the surface its height
    double leftMargin_ = kDesignedMargin;
    std::optional<double> followedMargin_;
    bool columnReduction_ = true;
    bool followsLogScale_ = true;
    // The heights the margin's labels cover since the panel was last drawn,
    // in the scale they were printed in.
    struct Labelled {
        double top = 0;
        double height = 0;
        struct Span {
            double low, high;
        };
        std::vector<Span> spans;
    } labelled_;
};
