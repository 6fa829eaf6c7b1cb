/*
 * Matches the whole trimmed text, day first, and builds a QDate that is invalid for an impossible
 * day.
 */
#include "text/TypedDate.h"

#include <QRegularExpression>

QDate readTypedDate(const QString &text)
{
    // The \2 makes both separators alike, so "9/1-06" fails.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    int year = m.captured(4).toInt();
    if (m.captured(4).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(3).toInt(), m.captured(1).toInt());
}
