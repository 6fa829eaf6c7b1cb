// What follows a user's choice not to wait for another program's lock any
// longer: while a LockHeldOff lives, the program database answers that lock
// at once instead of waiting for it, and a guarded handler that fails on it
// reports nothing (no box that could end the program, nothing written over
// error.txt) and only marks it. The work is left as it stood and is done
// again once the lock has gone.
#pragma once

#include <memory>

class NoLockWait;

class LockHeldOff {
public:
    // On the program database.
    LockHeldOff();
    ~LockHeldOff();
    LockHeldOff(const LockHeldOff &) = delete;
    LockHeldOff &operator=(const LockHeldOff &) = delete;

    // True when the lock kept anything out while this lived.
    bool keptOut() const { return keptOut_; }

    // For the guard of every handler, with the failure being handled: true
    // when a LockHeldOff lives and the failure is another program's lock,
    // which is then marked on it and not to be reported.
    static bool holdsOffCurrentFailure() noexcept;

private:
    std::unique_ptr<NoLockWait> noWait_;
    LockHeldOff *outer_;
    bool keptOut_ = false;
};
