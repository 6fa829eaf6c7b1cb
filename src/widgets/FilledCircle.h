// A filled circle in its box, drawn with a thin dark outline: a status
// light such as the main window's online indicator. It takes no mouse input.
#pragma once

#include <QColor>
#include <QWidget>

class FilledCircle : public QWidget {
    Q_OBJECT
public:
    explicit FilledCircle(const QColor &fill, QWidget *parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
};
