// Sets a flag for the life of the guard and gives it back its former value,
// however the scope ends.
#pragma once

class FlagScope {
public:
    FlagScope(bool &flag, bool value) : flag_(flag), before_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool before_;
};
