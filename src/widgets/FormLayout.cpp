#include "widgets/FormLayout.h"

#include "platform/WindowPlace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Shared by every window that scales, for the life of the program.
double referenceWidth = DesignWidthTwips;
double referenceHeight = DesignHeightTwips;

// The smallest a caption is written in to keep it whole, the smallest it is
// written in with letters of their usual width, and the room kept
// between a caption sized to its text and the next control on its right.
constexpr double kFloorPoints = 4;
constexpr double kLegiblePoints = 6;
constexpr double kPointStep = 0.5;
constexpr int kCaptionGap = 4;
constexpr int kBoxPadding = 2;

// The control's font size as designed, and as its window's scale gives it.
const char *const kDesignPoints = "designPoints";
const char *const kScaledPoints = "scaledPoints";

// A label whose caption is centred, right-aligned or wrapped was laid out to
// a width: shrinking it to its caption would move the caption and the area
// that answers the mouse, so it keeps its box.
bool laidOutToAWidth(const QLabel *label)
{
    const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
    return label->wordWrap() || (horizontal & (Qt::AlignHCenter | Qt::AlignRight)) != 0;
}

// The toolkit's own classes, named Q and a capital (QFrame, QComboBox), as
// against the program's.
bool isToolkitClass(const QMetaObject *m)
{
    const char *name = m->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// Whether the widget's children are controls its window places: the window
// itself, a plain container of the toolkit (a frame, a label, a group box)
// and the program's own widgets are; a widget of the toolkit that makes its
// own parts and lays them out (a scroll area's viewport and bars, a combo or
// spin box's line edit, a view's headers) is not, and neither is a widget
// whose children a layout places.
bool holdsControls(const QWidget *w)
{
    if (w->layout())
        return false;
    for (const QMetaObject *m = w->metaObject(); m; m = m->superClass()) {
        if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || m == &QLabel::staticMetaObject ||
            m == &QGroupBox::staticMetaObject || m == &QDialog::staticMetaObject)
            return true;
        if (isToolkitClass(m))
            return false;
    }
    return false;
}

// Every part of the container that takes room, named or not, and the parts
// inside those that hold controls; other windows and the toolkit's own
// parts (named "qt_...") are left alone. What a part holds comes before it:
// a part that places what it holds when it is resized (a list's text box
// and arrow, the marks over a chart) then has the last word on a window
// already on the screen, as it has on one shown later.
void collectControls(const QWidget *container, QList<QWidget *> &controls)
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (holdsControls(w))
            collectControls(w, controls);
        controls << w;
    }
}

// The controls that write text in the window's fonts; drawings (the chart's
// picture boxes) keep the sizes their drawing code chooses.
bool writesText(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

void notePoints(QWidget *w)
{
    if (!w->property(kDesignPoints).isValid())
        w->setProperty(kDesignPoints, w->font().pointSizeF());
}

void setPoints(QWidget *w, double points)
{
    if (points <= 0 || w->font().pointSizeF() == points)
        return;
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

// The fonts of the window's text controls at `ratio` of their designed sizes.
void scaleFonts(const QList<QWidget *> &controls, double ratio)
{
    for (QWidget *w : controls)
        if (writesText(w))
            notePoints(w); // all noted before any changes what the others inherit
    for (QWidget *w : controls) {
        if (!writesText(w) || w->font().pointSizeF() <= 0)
            continue;
        const double points = w->property(kDesignPoints).toDouble() * ratio;
        w->setProperty(kScaledPoints, points);
        setPoints(w, points);
    }
}

void setStretch(QWidget *w, int stretch)
{
    if (w->font().stretch() == stretch)
        return;
    QFont f = w->font();
    f.setStretch(stretch);
    w->setFont(f);
}

bool sizedToCaption(const QWidget *w) { return w->property("autoSize").toBool(); }

QString captionOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return QString();
}

// The width a label sized to its caption may take: up to the nearest shown
// control on its right that shares its rows, or to its container's edge.
int roomOnTheRight(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return QWIDGETSIZE_MAX;
    int right = parent->width();
    const QRect g = w->geometry();
    for (const QObject *o : parent->children()) {
        const auto *s = qobject_cast<const QWidget *>(o);
        if (!s || s == w || s->isWindow() || s->isHidden())
            continue;
        const QRect sg = s->geometry();
        if (sg.x() > g.x() && sg.top() < g.top() + g.height() && g.top() < sg.top() + sg.height())
            right = std::min(right, sg.x() - kCaptionGap);
    }
    return right - g.x();
}

bool captionFits(QWidget *w, const QString &text)
{
    if (sizedToCaption(w))
        return w->sizeHint().width() <= roomOnTheRight(w);
    const QRect room = captionRoom(w);
    const QFontMetrics fm(w->font());
    auto *label = qobject_cast<QLabel *>(w);
    if (label && label->wordWrap()) {
        const QRect need = fm.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
        return need.width() <= room.width() && need.height() <= room.height();
    }
    // The drawn text can reach a pixel past its advance; in a box it keeps
    // clear of the border, so that a leading 1 does not read as part of it.
    const QRect drawn = fm.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    const int padding = label && label->frameShape() != QFrame::NoFrame ? kBoxPadding : 0;
    return std::max(drawn.width(), fm.horizontalAdvance(text)) + padding <= room.width() &&
           std::max(drawn.height(), fm.height()) <= room.height();
}

void scaleGeometry(const QList<QWidget *> &controls, double wr, double hr, bool captionsSizeLabels)
{
    auto scaled = [](int v, double ratio) { return int(std::lround(v * ratio)); };
    // A length scales as the distance between its scaled edges, so that
    // controls sharing an edge as designed still share it.
    auto length = [&scaled](int start, int v, double ratio) { return scaled(start + v, ratio) - scaled(start, ratio); };
    for (QWidget *w : controls) {
        const QRect g = w->geometry();
        if (auto *label = qobject_cast<QLabel *>(w); label && captionsSizeLabels) {
            const bool keepsBox = label->frameShape() != QFrame::NoFrame || laidOutToAWidth(label);
            label->setGeometry(scaled(g.x(), wr), scaled(g.y(), hr), length(g.x(), g.width(), wr),
                               keepsBox ? length(g.y(), g.height(), hr) : g.height());
            if (!keepsBox) {
                // A borderless label sizes itself to its caption from now on.
                label->setProperty("autoSize", true);
                label->adjustSize();
            }
        } else {
            w->setGeometry(scaled(g.x(), wr), scaled(g.y(), hr), length(g.x(), g.width(), wr),
                           length(g.y(), g.height(), hr));
        }
    }
}

QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    collectControls(window, controls);
    return controls;
}

void fitCaptions(const QList<QWidget *> &controls)
{
    for (QWidget *w : controls)
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            fitText(w);
}

// The ratio a window was fitted to its screen by, kept on the window for the
// controls it makes later.
const char *const kFitRatio = "fitRatio";

double fitRatioOf(const QWidget *window)
{
    const QVariant ratio = window ? window->property(kFitRatio) : QVariant();
    return ratio.isValid() ? ratio.toDouble() : 1.0;
}

void scaleControls(const QList<QWidget *> &controls, double ratio)
{
    scaleGeometry(controls, ratio, ratio, false);
    for (QWidget *w : controls)
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->pixmap().isNull())
            label->setScaledContents(true); // a picture shrinks with its box
    scaleFonts(controls, ratio);
    fitCaptions(controls);
}

// A window larger than the screen shrinks to it, all of it by one ratio.
void fitIntoScreen(QWidget *window, const QRect &area)
{
    const QMargins frame = windowFrame(window);
    const double ratio =
        std::min(double(area.width() - frame.left() - frame.right()) / std::max(1, window->width()),
                 double(area.height() - frame.top() - frame.bottom()) / std::max(1, window->height()));
    if (ratio >= 1 || window->property(kFitRatio).isValid())
        return;
    window->setProperty(kFitRatio, ratio);
    const QSize smaller(int(window->width() * ratio), int(window->height() * ratio));
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(smaller);
    else
        window->resize(smaller);
    scaleControls(controlsOf(window), ratio);
}
} // namespace

void CenterForm(QWidget *window) { placeWindow(window); }

void FitFormToScreen(QWidget *window)
{
    const QRect area = screenArea(window);
    if (window && !area.isEmpty())
        fitIntoScreen(window, area);
}

void FitLaterControls(const QWidget *window, const QList<QWidget *> &controls)
{
    const double ratio = fitRatioOf(window);
    if (ratio < 1)
        scaleControls(controls, ratio);
}

int FittedLength(const QWidget *window, int pixels) { return int(std::lround(pixels * fitRatioOf(window))); }

void ScaleFormControls(QWidget *window, int referenceFlag)
{
    if (!window)
        return;
    if (referenceFlag == 0) {
        referenceWidth = DesignWidthTwips;
        referenceHeight = DesignHeightTwips;
    }
    const double width = pixelsToTwips(window->width());
    const double height = pixelsToTwips(window->height());
    const double wr = referenceWidth > 0 ? width / referenceWidth : 1;
    const double hr = referenceHeight > 0 ? height / referenceHeight : 1;
    referenceWidth = width;
    referenceHeight = height;

    const QList<QWidget *> controls = controlsOf(window);
    // Texts written in fonts of their designed sizes in boxes made smaller
    // would be cut: below the design size they shrink with the window.
    scaleFonts(controls, std::min({1.0, width / DesignWidthTwips, height / DesignHeightTwips}));
    scaleGeometry(controls, wr, hr, true);
    fitCaptions(controls);
}

void fitText(QWidget *control)
{
    if (!control)
        return;
    notePoints(control);
    const QVariant scaled = control->property(kScaledPoints);
    double points = scaled.isValid() ? scaled.toDouble() : control->property(kDesignPoints).toDouble();
    if (points <= 0)
        return; // a font sized in pixels is left as it is
    const double start = points;
    setStretch(control, QFont::AnyStretch);
    setPoints(control, points);
    const QString text = captionOf(control);
    auto shrinkDownTo = [&](double floor) {
        while (!captionFits(control, text) && points - kPointStep >= floor) {
            points -= kPointStep;
            setPoints(control, points);
        }
    };
    if (!text.isEmpty()) {
        // Smaller down to a size still easily read; then narrower letters
        // from the start, before anything smaller still.
        shrinkDownTo(std::min(start, kLegiblePoints));
        if (!captionFits(control, text)) {
            points = start;
            setPoints(control, points);
            setStretch(control, QFont::Condensed);
            shrinkDownTo(kFloorPoints);
        }
    }
    if (sizedToCaption(control))
        control->adjustSize();
}

QRect captionRoom(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const int m = label->margin();
        QRect r = label->contentsRect().adjusted(m, m, -m, -m);
        if (label->indent() > 0) {
            if (label->alignment() & Qt::AlignLeft)
                r.setLeft(r.left() + label->indent());
            if (label->alignment() & Qt::AlignRight)
                r.setRight(r.right() - label->indent());
        }
        return r;
    }
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button)
        return {};
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(element, &option, button);
}

void setFittedText(QLabel *label, const QString &text)
{
    label->setText(text);
    fitText(label);
}

void copyTextScale(const QWidget *model, QWidget *control)
{
    for (const char *name : {kDesignPoints, kScaledPoints})
        control->setProperty(name, model->property(name));
    const QVariant scaled = model->property(kScaledPoints);
    setPoints(control, scaled.isValid() ? scaled.toDouble() : model->font().pointSizeF());
}
