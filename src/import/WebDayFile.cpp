#include "import/WebDayFile.h"

#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"
#include "text/TextConversions.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A day file line is some fifty characters; anything this long is not one,
// and reading stops there as at any other malformed line.
constexpr int kMaxLineBytes = 4096;

// Lines of a file ending in CR, LF or CRLF, read a block at a time so that a
// file of any size or content is taken in bounded pieces.
class DayFileLines {
public:
    enum Result { Line, End, TooLong };

    explicit DayFileLines(const QString &path) : file_(path) {}
    bool open() { return file_.open(QIODevice::ReadOnly); }

    Result next(QString *line)
    {
        QByteArray bytes;
        bool started = false;
        for (;;) {
            if (pos_ == buffer_.size()) {
                buffer_ = file_.read(64 * 1024);
                pos_ = 0;
                if (buffer_.isEmpty()) {
                    if (!started)
                        return End;
                    *line = decode(bytes);
                    return Line;
                }
            }
            if (afterCR_) {
                afterCR_ = false;
                if (buffer_.at(pos_) == '\n') {
                    ++pos_;
                    continue;
                }
            }
            // The rest of the line within this block.
            qsizetype end = pos_;
            while (end < buffer_.size() && buffer_.at(end) != '\r' && buffer_.at(end) != '\n')
                ++end;
            if (end > pos_)
                started = true;
            bytes.append(buffer_.constData() + pos_, end - pos_);
            if (bytes.size() > kMaxLineBytes)
                return TooLong;
            if (end == buffer_.size()) {
                pos_ = end;
                continue;
            }
            afterCR_ = buffer_.at(end) == '\r';
            pos_ = end + 1;
            *line = decode(bytes);
            return Line;
        }
    }

private:
    // One decoder for the whole file; the code page keeps no state between lines.
    QString decode(const QByteArray &bytes) { return decoder_.isValid() ? decoder_.decode(bytes) : decodeWindows1252(bytes); }

    QFile file_;
    QStringDecoder decoder_{"windows-1252"};
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool afterCR_ = false;
};

} // namespace

int CuantasComas(const QString &line) { return int(line.count(QLatin1Char(','))); }

QString Enlacolumna(const QString &line, int n)
{
    int commas = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char(','))
            continue;
        if (++commas == n)
            return line.mid(start, i - start);
        start = i + 1;
    }
    return line.mid(start);
}

WebDayFile readWebDayFile(const QString &path, const QDate &day)
{
    WebDayFile file;
    DayFileLines lines(path);
    if (!lines.open())
        return file;
    const QString dayDigits = day.toString(QStringLiteral("yyyyMMdd"));
    QString line;
    for (;;) {
        const DayFileLines::Result r = lines.next(&line);
        if (r == DayFileLines::End) {
            file.wholeFile = true;
            return file;
        }
        // A day file holds a line per listed company, a few hundred; the
        // lines are kept in memory until they are stored. Any line past the
        // limit stops the reading as one too many, whatever it holds.
        if (file.lines.size() == WebDayFileMaxLines) {
            file.tooManyLines = true;
            return file;
        }
        if (r == DayFileLines::TooLong || CuantasComas(line) != 6)
            return file;
        if (trimBlanks(Enlacolumna(line, 2)) != dayDigits)
            return file;
        WebDayLine data;
        data.ticker = trimBlanks(Enlacolumna(line, 1));
        data.ultimo = SafeVal(Enlacolumna(line, 6));
        data.volumen = SafeVal(Enlacolumna(line, 7));
        data.maximo = SafeVal(Enlacolumna(line, 4));
        data.minimo = SafeVal(Enlacolumna(line, 5));
        // Some services leave the range empty on days without trades.
        if (data.maximo == 0 && data.ultimo != 0) {
            data.maximo = data.ultimo;
            data.minimo = data.ultimo;
        }
        file.lines << data;
    }
}
