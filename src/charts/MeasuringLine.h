// The measuring line of the price panel: a left press marks a start point
// with a circle and a label giving the price at the pointer's height, a drag
// draws a line from there to the pointer with a second circle and label, and
// the release takes the line away while the labels and circles stay. Points
// are in the panel's scale; the window paints the marks.
#pragma once

#include "platform/Twips.h"

#include <QPointF>
#include <QString>
#include <map>

class MeasuringLine {
public:
    // Button codes as the picture box gives them: 1 left, 2 right, 4 middle;
    // a move gives the sum of the buttons held.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    // The circles on the points, 225 by 120 twips, in pixels.
    static constexpr double CircleWidth = 225.0 / TwipsPerPixel;
    static constexpr double CircleHeight = 120.0 / TwipsPerPixel;

    // A label and its circle, both centred on one point: the label right
    // above it, the circle on it.
    struct Mark {
        bool circleShown = false;
        bool labelShown = false;
        QPointF at;
        QString caption;
    };
    struct Line {
        bool shown = false;
        QPointF from;
        QPointF to;
    };

    MeasuringLine();

    // Picture1_MouseDown, Picture1_MouseMove, Picture1_MouseUp; y is a
    // height in the panel's stored units, read back as a price through the
    // logarithmic scale when it is on.
    void mouseDown(int button, double x, double y, bool logarithmic);
    void mouseMove(int buttons, double x, double y, bool logarithmic);
    void mouseUp(int button);
    // Hides both labels and both circles (another company is drawn).
    void hideMarks();

    const Mark &Inicio() const { return inicio_; }
    const Mark &Fin() const { return fin_; }
    // The line being drawn, when one is; element 0 is the hidden pattern.
    const Line &Linea() const { return lines_.at(numLineas_); }
    int NumLineas() const { return numLineas_; }

    // The price at a height as the labels show it, "##0.##" without the
    // decimal comma of a whole price ("10"); empty when it is not a finite
    // number (far outside a small logarithmic range).
    static QString priceText(double y, bool logarithmic);

private:
    static void place(Mark &mark, double x, double y, bool logarithmic);

    Mark inicio_;
    Mark fin_;
    std::map<int, Line> lines_;
    int numLineas_ = 0;
};
