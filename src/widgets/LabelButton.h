// A label that serves as a button: it reports clicks, double-clicks and the
// pointer moving over it (also with no button held), as the windows' label
// buttons need for their actions and hover feedback.
#pragma once

#include <QLabel>

class LabelButton : public QLabel {
    Q_OBJECT
public:
    explicit LabelButton(QWidget *parent = nullptr);
    explicit LabelButton(const QString &caption, QWidget *parent = nullptr);

    // The text colour (the line under a hovered label takes it).
    QColor foreColor() const;
    void setForeColor(const QColor &color);
    // An opaque back colour; a label without one is transparent.
    void setBackColor(const QColor &color);
    void setTransparent();
    // For a button that a user clicks in quick runs (date steps, arrows,
    // zoom): the second press of a quick pair is one more click instead of
    // a double-click, so that five quick clicks are five clicks.
    void setRepeatClicks(bool repeat) { repeatClicks_ = repeat; }

signals:
    // A press and release of the left or right button over the label. The
    // second press of a double-click gives doubleClicked instead, unless the
    // button repeats clicks.
    void clicked();
    void doubleClicked();
    // The pointer moved over the label; `pos` is in the label's pixels.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Qt::MouseButton pressed_ = Qt::NoButton;
    bool repeatClicks_ = false;
};
