/*
 * Each hook filters one watched object and calls its handler only for the chosen event type.
 */
#include "widgets/EventHook.h"

EventHook::EventHook(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> handler)
    : QObject(watched), type_(type), handler_(std::move(handler))
{
    watched->installEventFilter(this);
}

void EventHook::on(QObject *watched, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    new EventHook(watched, type, std::move(handler));
}

bool EventHook::eventFilter(QObject *, QEvent *event)
{
    // Events of other types pass on unhandled, as false.
    return event->type() == type_ && handler_(event);
}
