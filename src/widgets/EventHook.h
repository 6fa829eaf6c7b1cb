// Runs a function when a widget receives an event of one type, for the
// handlers that the main window needs beyond its controls' own signals (a
// right-button press, the pointer moving over a panel, the focus arriving).
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class EventHook : public QObject {
public:
    // The function returns true to stop the event there. The hook lives as
    // long as the watched object.
    static void on(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EventHook(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> handler);
    QEvent::Type type_;
    std::function<bool(QEvent *)> handler_;
};
