/*
 * Turns presses, releases, double-clicks and moves on a label into the signals clicked,
 * doubleClicked and mouseMoved. pressed_ carries the button of the last left or right press to the
 * release, which counts as a click only if it is the same button and ends inside the label.
 */
#include "widgets/LabelButton.h"

#include <QMouseEvent>

LabelButton::LabelButton(QWidget *parent) : LabelButton(QString(), parent) {}

LabelButton::LabelButton(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

QColor LabelButton::foreColor() const { return palette().color(foregroundRole()); }

void LabelButton::setForeColor(const QColor &color)
{
    QPalette p = palette();
    // The foreground role may differ from WindowText, so both are set.
    p.setColor(QPalette::WindowText, color);
    p.setColor(foregroundRole(), color);
    setPalette(p);
}

void LabelButton::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Auto-fill is what makes the palette's Window colour get painted.
    setAutoFillBackground(true);
}

void LabelButton::setTransparent() { setAutoFillBackground(false); }

void LabelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        pressed_ = event->button();
    event->accept();
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = event->button() == pressed_ && rect().contains(event->position().toPoint());
    pressed_ = Qt::NoButton;
    event->accept();
    if (click)
        emit clicked();
}

void LabelButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (repeatClicks_) {
        // The double-click is handled as a fresh press, so its release emits clicked.
        mousePressEvent(event);
        return;
    }
    // The release that follows must not count as another click.
    pressed_ = Qt::NoButton;
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void LabelButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}
