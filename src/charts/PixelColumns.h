// A line of more points than its surface has pixel columns, reduced to what
// those columns can show. A point's x is in pixels of the surface, growing
// to the right and never decreasing from one point to the next, and pixel
// column c holds the points with c <= x < c + 1; its height y may be in any
// unit that the surface maps to pixels by a straight scale.
#pragma once

#include <array>
#include <span>
#include <vector>

// Where each pixel column's points start: the points' x split into runs of
// one column, worked out once for every line over the same points.
std::vector<int> columnRuns(std::span<const double> x);

// The points worth drawing: in each pixel column, the first, the lowest,
// the highest and the last point, in their order (M4). A point whose height
// is not finite breaks the line: it is kept, and so are its neighbours.
// `runs` are columnRuns(x).
std::vector<int> columnExtremes(const std::vector<int> &runs, std::span<const double> y);
std::vector<int> columnExtremes(std::span<const double> x, std::span<const double> y);

// The heights a line covers in one pixel column.
struct ColumnSpan {
    int column;
    double top;     // the smallest height
    double bottom;  // the largest
};

// What the line through the points `kept` (indexes into x and y, in order)
// covers in each pixel column it crosses: the heights of its points in the
// column and where it enters and leaves it, column by column from the left.
// A segment with an end that is not finite is left out. The spans of every
// point and of columnExtremes' points are the same.
std::vector<ColumnSpan> columnSpans(std::span<const double> x, std::span<const double> y,
                                    const std::vector<int> &kept);

// The rows of each pixel column that drawings made later already cover, as
// a few runs of rows a column, for drawing back to front: what lies wholly
// under later drawings need not be drawn. Columns and rows outside the
// surface count as covered.
class ColumnCover {
public:
    static constexpr int kRuns = 4;

    ColumnCover(int columns, int rows);
    // True when rows top to bottom of the column are all covered.
    bool covers(int column, int top, int bottom) const;
    // Records rows top to bottom of the column as covered. Touching runs
    // join; past kRuns runs apart, the shortest is forgotten.
    void add(int column, int top, int bottom);

private:
    struct Run {
        int top = 0;
        int bottom = -1;
    };
    struct Runs {
        std::array<Run, kRuns + 1> run;
        int count = 0;
    };
    std::vector<Runs> columns_;
    int rows_;
};
