#include "import/StoreRetry.h"

#include "platform/Services.h"

void storeRetrying(const std::function<void()> &attempt, const RetryQuestion &retry)
{
    for (;;) {
        try {
            const BusyCursor busy;
            attempt();
            return;
        } catch (...) {
            // The busy cursor is down by now: the user is asked without it.
            if (!retry || !retry())
                throw;
        }
    }
}
