// The one way the imports try a store again after it failed (another
// program's lock held past the wait, say), shared by the folder import and
// the web download: a try is the whole of the first one, from its source. A
// try reads its file again, or works from what an earlier try read and kept;
// it never goes on from a reading that an earlier try used up (a table read
// to its end would store nothing).
#pragma once

#include <functional>

// Asked when a try has failed, inside the handler of the failure (so
// std::current_exception() is that failure and may be reported), with the
// busy cursor down: true tries again.
using RetryQuestion = std::function<bool()>;

// Runs `attempt` under the busy cursor (a store may wait for another
// program's lock). When it fails and `retry` (when given) answers true,
// `attempt` runs again from its start; the failure not tried again is raised.
void storeRetrying(const std::function<void()> &attempt, const RetryQuestion &retry = {});
