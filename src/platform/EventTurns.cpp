#include "platform/EventTurns.h"

#include "platform/Services.h"

EventTurns::EventTurns(std::function<void()> runEvents)
    : runEvents_(std::move(runEvents)), stepStart_(services().elapsedMs())
{
}

void EventTurns::afterPiece()
{
    if (services().elapsedMs() - stepStart_ >= StepMs)
        now();
}

void EventTurns::now()
{
    if (runEvents_)
        runEvents_();
    // The step is measured from the end of the turn: events that took long
    // do not shorten the next step, nor leave the work a turn per piece.
    stepStart_ = services().elapsedMs();
}
