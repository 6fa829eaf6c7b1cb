// The delayed application of the date the user steps to: the board's
// 50 ms timer feeds it the date label's text on every tick, and a date is
// applied once it has stood unchanged for more than eight ticks.
#pragma once

#include <QString>
#include <optional>

class DateDebounce {
public:
    // One tick with the text the date label shows now. Returns the text to
    // apply on the ninth tick after it appeared (and every ninth tick after
    // that; applying the same text again changes nothing).
    std::optional<QString> tick(const QString &shown);

private:
    QString seen_;
    int counter_ = 0;
};
