// The one guard around every window handler, timer and event handler that
// touches the database, files or the network: a run-time failure (a database
// that refuses a statement, a figure out of range) goes to the shared error
// reporter, and no exception ever reaches the toolkit's event loop.
#pragma once

#include "core/ErrorReporter.h"
#include "core/Globals.h"

#include <concepts>
#include <utility>

// Runs `handler`; true when it ended normally, false when it failed and the
// failure was reported under the current error location.
template <class Handler>
bool guarded(Handler &&handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        try {
            ReportError(g().errLugar);
        } catch (...) {
            // The reporter never throws; should it, the handler still ends here.
        }
    }
    return false;
}

// Wraps a handler for QObject::connect: the slot it returns runs the handler
// under guarded(), with as many of the signal's arguments as the handler
// takes (the constraint lets connect find that number).
template <class Handler>
auto guardedSlot(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) mutable
        requires std::invocable<Handler &, decltype(args)...>
    {
        guarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
