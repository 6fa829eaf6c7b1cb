// Long work on the window's thread cut into steps by the program's clock
// (Services::elapsedMs): the window's events run each time a step has lasted
// StepMs, so that the window answers however much work there is and however
// slow each piece of it is.
#pragma once

#include <QtGlobal>
#include <functional>

class EventTurns {
public:
    // A step's length: short enough that the window answers at once, long
    // enough that the events' own cost stays small beside the work.
    static constexpr qint64 StepMs = 50;

    // `runEvents` runs the window's pending events; without it the work runs
    // on with no turn.
    explicit EventTurns(std::function<void()> runEvents);

    // Called after each piece of work: the events run when the step begun at
    // the last turn (or at the start) has lasted StepMs.
    void afterPiece();
    // The events run now, and a new step begins.
    void now();

private:
    std::function<void()> runEvents_;
    qint64 stepStart_;
};
