// Runs a window handler and hands any run-time failure (a database that
// refuses a statement, a figure out of range) to the shared error reporter,
// so that no exception leaves an event handler.
#pragma once

#include "core/ErrorReporter.h"
#include "core/Globals.h"

template <class Handler>
void guarded(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        ReportError(g().errLugar);
    }
}
