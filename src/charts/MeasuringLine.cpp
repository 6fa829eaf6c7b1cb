/*
 * Tracks measuring lines drawn with the mouse. A left press opens a new line and places the start
 * mark, and a move with a button held drags that line's end and the end mark. A left release hides
 * the line and removes it again.
 */
#include "charts/MeasuringLine.h"

#include "charts/ChartPanel.h"
#include "charts/LogScale.h"
#include "text/RegionalNumbers.h"

#include <cmath>
#include <utility>

// Slot 0 exists from construction, so moves and right clicks before any left press still find a
// line.
MeasuringLine::MeasuringLine() { lines_[0] = Line(); }

QString MeasuringLine::priceText(double y, bool logarithmic)
{
    const double price = FromLogScale(y, logarithmic);
    if (!std::isfinite(price))
        return QString();
    // Written as the price panel writes its labels.
    return ChartPanel::labelText(formatNumber(price, QStringLiteral("##0.##")));
}

void MeasuringLine::place(Mark &mark, double x, double y, bool logarithmic)
{
    mark.at = QPointF(x, y);
    mark.caption = priceText(y, logarithmic);
    mark.circleShown = true;
    // A price that cannot be written shows no label at all.
    mark.labelShown = !mark.caption.isEmpty();
}

void MeasuringLine::mouseDown(int button, double x, double y, bool logarithmic)
{
    if (button == LeftButton) {
        // The count rises before the slot is taken, so drawn lines start at slot 1.
        ++numLineas_;
        Line &line = lines_[numLineas_];
        line.from = line.to = QPointF(x, y);
        line.shown = true;
        place(inicio_, x, y, logarithmic);
    } else if (button == RightButton) {
        // Without a measurement under way this swaps the hidden pattern's
        // ends, which shows nothing.
        Line &line = lines_[numLineas_];
        std::swap(line.from, line.to);
    }
}

void MeasuringLine::mouseMove(int buttons, double x, double y, bool logarithmic)
{
    if (buttons == 0)
        return;
    place(fin_, x, y, logarithmic);
    // This acts on the newest line, or on slot 0 when none is open.
    lines_[numLineas_].to = QPointF(x, y);
}

void MeasuringLine::mouseUp(int button)
{
    if (button != LeftButton)
        return;
    lines_[numLineas_].shown = false;
    // Slot 0 is never erased, so numLineas_ cannot fall below 0.
    if (numLineas_ != 0) {
        lines_.erase(numLineas_);
        --numLineas_;
    }
}

void MeasuringLine::hideMarks()
{
    // Only the marks are hidden; the lines are left as they are.
    inicio_.circleShown = inicio_.labelShown = false;
    fin_.circleShown = fin_.labelShown = false;
}
