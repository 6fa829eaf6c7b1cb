/*
 * Restarts the count whenever the shown text changes, and hands the text out once the count passes
 * 8.
 */
#include "board/DateDebounce.h"

std::optional<QString> DateDebounce::tick(const QString &shown)
{
    if (shown != seen_) {
        seen_ = shown;
        counter_ = 0;
    }
    ++counter_;
    if (counter_ > 8) {
        counter_ = 0;
        return shown;
    }
    return std::nullopt;
}
