/*
 * Holds the one program-wide State, built on first use; reset() puts a freshly built State in its
 * place.
 */
#include "core/Globals.h"

namespace Globals {

State &state()
{
    static State s;
    return s;
}

void reset() { state() = State(); }

} // namespace Globals
