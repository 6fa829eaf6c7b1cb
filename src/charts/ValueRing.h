// The last values of a series fed one per chart point, in a ring of slots
// numbered from 1 of which the first `window` are in use: each value goes
// into the slot after the one written last, wrapping within the window, and
// slots not yet written hold 0. The moving averages and the exact rolling
// extremes read their windows from it.
#pragma once

#include <array>

class ValueRing {
public:
    static constexpr int kSlots = 200;

    // Writes the value into the next slot of a window of `window` slots
    // (1 to kSlots).
    void push(int window, double value)
    {
        position_ = (position_ % window) + 1;
        slots_[position_] = value;
    }
    // The slot written last; 0 before the first value.
    int position() const { return position_; }
    double operator[](int slot) const { return slots_[slot]; }

    // The largest of `start` and slots 1 to `window`, and the smallest; a
    // slot that compares with nothing (not a number) is passed over.
    double largest(int window, double start) const
    {
        double m = start;
        for (int k = 1; k <= window; ++k)
            if (slots_[k] > m)
                m = slots_[k];
        return m;
    }
    double smallest(int window, double start) const
    {
        double m = start;
        for (int k = 1; k <= window; ++k)
            if (slots_[k] < m)
                m = slots_[k];
        return m;
    }

private:
    std::array<double, kSlots + 1> slots_{};
    int position_ = 0;
};
