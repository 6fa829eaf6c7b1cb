// The arrow cell of a board row: a glyph drawn in a colour of its own. The
// colour changes with every change in percent, so it is a member painted
// directly instead of a palette, whose change the toolkit spreads and
// announces at some cost for each of the board's rows.
#pragma once

#include <QColor>
#include <QLabel>

class BoardArrowCell : public QLabel {
    Q_OBJECT
public:
    explicit BoardArrowCell(QWidget *parent = nullptr) : QLabel(parent) {}

    QColor arrowColor() const { return color_; }
    void setArrowColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color_ = Qt::black;
};
