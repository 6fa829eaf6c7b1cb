/*
 * Live LockHeldOff scopes form a stack: each constructor saves the innermost scope in outer_ and
 * takes its place, and each destructor puts it back, so scopes must end in reverse order. A lock
 * failure marks every scope on that chain.
 */
#include "core/LockHeldOff.h"

#include "core/Globals.h"
#include "platform/Database.h"

#include <exception>
#include <utility>

namespace {
// The innermost LockHeldOff alive; they live on the window's thread only.
LockHeldOff *innermost = nullptr;
} // namespace

LockHeldOff::LockHeldOff() : noWait_(std::make_unique<NoLockWait>(gDB())), outer_(std::exchange(innermost, this)) {}

LockHeldOff::~LockHeldOff() { innermost = outer_; }

bool LockHeldOff::holdsOffCurrentFailure() noexcept
{
    if (!innermost)
        return false;
    try {
        // Rethrowing the failure being handled is how its type is tested here; only a
        // DatabaseError that reports a lockout goes on to mark the scopes.
        std::rethrow_exception(std::current_exception());
    } catch (const DatabaseError &e) {
        if (!e.lockedOut())
            return false;
    } catch (...) {
        return false;
    }
    for (LockHeldOff *scope = innermost; scope; scope = scope->outer_)
        scope->keptOut_ = true;
    return true;
}
