// Lets GoogleTest print QString values as text in failure messages. A text
// of megabytes is shown by its start, its end and its length.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    constexpr qsizetype kHead = 500, kTail = 100;
    if (s.size() <= 2 * (kHead + kTail)) {
        *os << '"' << s.toStdString() << '"';
        return;
    }
    *os << '"' << s.left(kHead).toStdString() << "\" ... \"" << s.right(kTail).toStdString() << "\" (" << s.size()
        << " characters)";
}
