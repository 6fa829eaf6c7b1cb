// The one guard around every window handler, timer and event handler that
// touches the database, files or the network: a run-time failure (a database
// that refuses a statement, a figure out of range) goes to the shared error
// reporter, and no exception ever reaches the toolkit's event loop.
#pragma once

#include "core/ErrorPlaces.h"
#include "core/ErrorReporter.h"
#include "core/Globals.h"
#include "core/LockHeldOff.h"

#include <concepts>
#include <utility>

// Runs `handler` as the place `location` (a code of core/ErrorPlaces.h); true
// when it ended normally, false when it failed and the failure was reported
// (or, another program's lock while a LockHeldOff lives, only marked there).
// The handler may name a narrower place by setting g().errLugar; the code in
// force when it started is back once it ends, so neither a nested guard nor
// such a handler changes the place of any later report.
template <class Handler>
bool guarded(double location, Handler &&handler) noexcept
{
    struct PlaceScope {
        double outer;
        explicit PlaceScope(double place) : outer(std::exchange(g().errLugar, place)) {}
        ~PlaceScope() { g().errLugar = outer; }
        PlaceScope(const PlaceScope &) = delete;
        PlaceScope &operator=(const PlaceScope &) = delete;
    } place(location);
    try {
        handler();
        return true;
    } catch (...) {
        if (LockHeldOff::holdsOffCurrentFailure())
            return false;
        try {
            ReportError(g().errLugar);
        } catch (...) {
            // The reporter never throws; should it, the handler still ends here.
        }
    }
    return false;
}

// Wraps a handler for QObject::connect: the slot it returns runs the handler
// under guarded() as the place `location`, with as many of the signal's
// arguments as the handler takes (the constraint lets connect find that
// number).
template <class Handler>
auto guardedSlot(double location, Handler handler)
{
    return [location, handler = std::move(handler)](auto &&...args) mutable
        requires std::invocable<Handler &, decltype(args)...>
    {
        guarded(location, [&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
