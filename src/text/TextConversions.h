// Small text conversions shared by every window. None of them fails.
#pragma once

#include <QString>
#include <QVariant>

// Every "," replaced by "."; nothing else changes.
QString CommaToPoint(const QString &text);
// The value's text form (NullToText) with every "/" replaced by "-"; a date
// gives its short date "dd/mm/yyyy" as "dd-mm-yyyy".
QString SlashToDash(const QVariant &value);

// "" for a null or invalid value; otherwise its text as the regional settings
// show it: numbers with a decimal comma (12.5 -> "12,5"), dates in the short
// date form, texts unchanged.
QString NullToText(const QVariant &value);

// The text without the blanks (spaces) at both ends; tabs and other white
// space stay.
QString trimBlanks(const QString &text);

// The text as it stands when it holds at most `maxChars` characters (UTF-16
// code units, at least 1); otherwise its start cut so that, with "…" put at
// the end to show the cut, it holds `maxChars` (one fewer when the cut would
// split a surrogate pair).
QString cutWithMark(const QString &text, qsizetype maxChars);

// A text from outside made to show on one line of a view, and short enough
// for the view to lay it out at once: each line break (CR LF, CR, LF,
// vertical tab, form feed, U+0085, U+2028, U+2029) and each tab becomes one
// blank, so the words on either side stay apart; the other control
// characters and the format characters (the bidirectional overrides that
// would show a name reversed) are taken out;
// then it is cut at `maxChars` as cutWithMark cuts. The caps for each kind
// of text are in ShownLengths.h.
QString shownOnOneLine(const QString &text, qsizetype maxChars);

// Replaces every occurrence of `search` (letter case counts), writes the
// result back into `text` and returns it. When the replacement is shorter
// than the searched text, the search starts again where the last
// replacement could have formed a new occurrence, so that no occurrence is
// left ("aabb" without "ab" gives ""). Otherwise one pass from left to right
// continues after each inserted replacement, so the call always ends, also
// when the replacement contains the searched text. An empty search text
// changes nothing.
QString ReplaceAll(QString &text, const QString &search, const QString &replacement);
// Replaces the first occurrence only (letter case counts), writes the result
// back into `text` and returns it.
QString ReplaceFirst(QString &text, const QString &search, const QString &replacement);
