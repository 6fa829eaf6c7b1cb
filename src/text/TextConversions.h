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

// A text from outside made safe to show on one line: control characters
// (tab and line ends among them), format characters (the bidirectional
// overrides that would show a name reversed) and line and paragraph
// separators are taken out; everything else stays.
QString withoutControlCharacters(const QString &text);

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
