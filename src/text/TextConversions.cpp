#include "text/TextConversions.h"

#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

#include <QDate>
#include <QDateTime>

QString CommaToPoint(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString SlashToDash(const QVariant &value)
{
    QString s = NullToText(value);
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    return s;
}

QString NullToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return integerText(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        return shortDateText(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString s = shortDateText(dt.date());
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return value.toString();
    }
}

QString ReplaceAll(QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    const bool shrinks = replacement.size() < search.size();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(search, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        text.replace(at, search.size(), replacement);
        // The text before `at` held no occurrence, so a new one can start no
        // earlier than search.size() - 1 characters before the replacement.
        // Each step then shortens the text, which bounds the loop.
        from = shrinks ? std::max<qsizetype>(0, at - search.size() + 1) : at + replacement.size();
    }
    return text;
}

QString ReplaceFirst(QString &text, const QString &search, const QString &replacement)
{
    if (text.isEmpty())
        return text;
    const qsizetype at = text.indexOf(search, 0, Qt::CaseSensitive);
    if (at >= 0 && !search.isEmpty())
        text.replace(at, search.size(), replacement);
    return text;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString cutWithMark(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype keep = qMax<qsizetype>(0, maxChars - 1);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

namespace {

// Whether a character of a text from outside shows on one line as it is,
// goes, or shows as one blank (a line break, a tab).
enum class OnOneLine { Kept, Dropped, Blank };

OnOneLine onOneLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\r':
    case 0x000B: // vertical tab
    case 0x000C: // form feed
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return OnOneLine::Blank;
    default: break;
    }
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format: return OnOneLine::Dropped;
    default: return OnOneLine::Kept;
    }
}

} // namespace

QString shownOnOneLine(const QString &text, qsizetype maxChars)
{
    // Read only until one character more than can be shown is gathered: a
    // line of megabytes costs no more than a short one.
    QString shown;
    shown.reserve(qMin(text.size(), maxChars + 1));
    for (qsizetype i = 0; i < text.size() && shown.size() <= maxChars; ++i) {
        const QChar c = text.at(i);
        switch (onOneLine(c)) {
        case OnOneLine::Kept: shown += c; break;
        case OnOneLine::Dropped: break;
        case OnOneLine::Blank:
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            shown += u' ';
            break;
        }
    }
    return cutWithMark(shown, maxChars);
}
