#include "import/DayFile.h"

#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"
#include "text/TypedDate.h"
#include "import/WebDayFile.h"

#include <QByteArrayView>
#include <QIODevice>
#include <algorithm>

namespace {

// A company line is some eighty characters; anything this long is not one.
constexpr int kMaxLineBytes = 4096;
constexpr int kMaxLines = 100000;

// The next line of the device, ending in CR, LF or CRLF. False at the end of
// the device. A line longer than kMaxLineBytes is read to its end but comes
// back marked as overlong, with its text dropped.
bool nextLine(QIODevice &device, QByteArray *line, bool *overlong)
{
    line->clear();
    *overlong = false;
    char c = 0;
    bool any = false;
    while (device.getChar(&c)) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            char n = 0;
            if (device.peek(&n, 1) == 1 && n == '\n')
                device.getChar(&n);
            return true;
        }
        if (line->size() < kMaxLineBytes)
            line->append(c);
        else
            *overlong = true;
    }
    return any;
}

double numberField(const QString &line, int n) { return SafeVal(Enlacolumna(line, n)); }

// Whether the device's lines, from where it stands, are all UTF-8 (a
// byte-order mark included); the device is put back where it stood. Lines
// too long to be read do not count. A device that cannot go back is taken
// for windows-1252 without being read.
bool linesAreUtf8(QIODevice &device)
{
    if (device.isSequential())
        return false;
    const qint64 start = device.pos();
    QByteArray bytes;
    bool overlong = false;
    bool utf8 = true;
    while (utf8 && nextLine(device, &bytes, &overlong))
        utf8 = overlong || QByteArrayView(bytes).isValidUtf8();
    return device.seek(start) && utf8;
}

} // namespace

DayFile readDayFile(QIODevice &device)
{
    DayFile file;
    const bool utf8 = linesAreUtf8(device);
    auto decode = [utf8](const QByteArray &bytes) { return utf8 ? decodeUtf8(bytes) : decodeWindows1252(bytes); };
    QByteArray bytes;
    bool overlong = false;
    if (!nextLine(device, &bytes, &overlong) || overlong)
        return file;
    QString first = decode(bytes);
    // Only the lower-case mark is the program's own; "TP" is no mark.
    if (first.startsWith(QLatin1String("tp")))
        first.remove(0, 2);
    file.day = readTypedDate(first.trimmed());
    if (!file.day.isValid())
        return file;
    while (file.lines.size() < kMaxLines && nextLine(device, &bytes, &overlong)) {
        const QString line = decode(bytes);
        if (overlong || CuantasComas(line) != 7) {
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

QList<TickerPair> readTickerList(QIODevice &device, qint64 maxBytes)
{
    // Read in small parts: a read of the whole cap would take a megabyte of
    // memory for a list of a few lines.
    QByteArray bytes;
    while (bytes.size() < maxBytes) {
        const QByteArray part = device.read(std::min<qint64>(4096, maxBytes - bytes.size()));
        if (part.isEmpty())
            break;
        bytes += part;
    }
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
    QList<TickerPair> pairs;
    for (qsizetype f = 0; f + 1 < fields.size(); f += 2)
        pairs << TickerPair{fields.at(f), fields.at(f + 1)};
    return pairs;
}
