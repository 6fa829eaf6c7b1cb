#include "import/DayFile.h"

#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"
#include "text/TypedDate.h"
#include "text/TextConversions.h"
#include "import/WebDayFile.h"

#include <QByteArrayView>
#include <algorithm>

namespace {

// A company line is some eighty characters; anything this long is not one.
constexpr qsizetype kMaxLineBytes = 4096;

// One line of the bytes: where it starts and how long it is, its end (CR,
// LF or CRLF) left out.
struct LineSpan {
    qsizetype start = 0;
    qsizetype size = 0;
    bool overlong() const { return size > kMaxLineBytes; }
};

// The lines of a day file, from the first up to `maxLines` after it; `cut`
// tells whether more followed.
QList<LineSpan> lineSpans(const QByteArray &bytes, qsizetype maxLines, bool *cut)
{
    QList<LineSpan> spans;
    *cut = false;
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        if (spans.size() == maxLines + 1) {
            *cut = true;
            break;
        }
        qsizetype end = start;
        while (end < size && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        spans << LineSpan{start, end - start};
        start = end + 1;
        if (end + 1 < size && bytes.at(end) == '\r' && bytes.at(end + 1) == '\n')
            ++start;
    }
    return spans;
}

double numberField(const QString &line, int n) { return SafeVal(Enlacolumna(line, n)); }

} // namespace

DayFile readDayFile(const QByteArray &bytes)
{
    DayFile file;
    const QList<LineSpan> spans = lineSpans(bytes, DayFileMaxLines, &file.cutAtLineLimit);
    if (spans.isEmpty() || spans.first().overlong())
        return {};
    auto view = [&bytes](const LineSpan &l) { return QByteArrayView(bytes).sliced(l.start, l.size); };
    // UTF-8 when every line that can be read is; an overlong line, never
    // read, does not count.
    const bool utf8 = std::all_of(spans.cbegin(), spans.cend(),
                                  [&](const LineSpan &l) { return l.overlong() || view(l).isValidUtf8(); });
    auto decode = [&](const LineSpan &l) {
        const QByteArray line = view(l).toByteArray();
        return utf8 ? decodeUtf8(line) : decodeWindows1252(line);
    };
    QString first = decode(spans.first());
    // Only the lower-case mark is the program's own; "TP" is no mark.
    if (first.startsWith(QLatin1String("tp")))
        first.remove(0, 2);
    file.day = readTypedDate(first.trimmed());
    if (!file.day.isValid())
        return {};
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const QString line = spans.at(i).overlong() ? QString() : decode(spans.at(i));
        if (spans.at(i).overlong() || CuantasComas(line) != 7) {
            ++file.badLines;
            continue;
        }
        DayFileLine data;
        data.company = Enlacolumna(line, 1).left(11);
        data.anterior = numberField(line, 2);
        data.ultimo = numberField(line, 3);
        data.dif = numberField(line, 4);
        data.volumen = numberField(line, 5);
        data.maximo = numberField(line, 6);
        data.minimo = numberField(line, 7);
        data.efect = numberField(line, 8);
        // A day without trades may leave the range empty: the close stands
        // for both ends of it then.
        if (data.maximo == 0 && data.ultimo != 0) {
            data.maximo = data.ultimo;
            data.minimo = data.ultimo;
        }
        file.lines << data;
    }
    return file;
}

TickerList readTickerList(const QByteArray &bytes)
{
    const QString text = decodeUtf8OrWindows1252(bytes);
    QStringList fields;
    const qsizetype size = text.size();
    auto isLineEnd = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // Past the delimiter that ends a field: a comma, or a line end (CRLF as one).
    auto skipDelimiter = [&](qsizetype i) {
        while (i < size && text.at(i) != QLatin1Char(',') && !isLineEnd(text.at(i)))
            ++i;
        if (i < size && text.at(i) == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            return i + 2;
        return i < size ? i + 1 : i;
    };
    TickerList list;
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isBlank(text.at(i)))
            ++i;
        if (i == size)
            break;
        // An empty line holds no field.
        if (isLineEnd(text.at(i))) {
            ++i;
            continue;
        }
        if (fields.size() == 2 * TickerListMaxPairs) {
            list.cut = true;
            break;
        }
        if (text.at(i) == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? size : close;
            fields << text.mid(i + 1, end - i - 1);
            i = skipDelimiter(end);
            continue;
        }
        qsizetype end = i;
        while (end < size && text.at(end) != QLatin1Char(',') && !isLineEnd(text.at(end)))
            ++end;
        fields << text.mid(i, end - i).trimmed();
        i = skipDelimiter(end);
    }
    for (qsizetype f = 0; f + 1 < fields.size(); f += 2) {
        // Cleaned as any text from outside, and read no further than one
        // character past the longest ticker: a field of megabytes costs no
        // more than a short one.
        const QString ticker = shownOnOneLine(fields.at(f + 1), TickerMaxChars + 1);
        if (ticker.size() > TickerMaxChars)
            list.refused << fields.at(f);
        else
            list.pairs << TickerPair{fields.at(f), ticker};
    }
    return list;
}
