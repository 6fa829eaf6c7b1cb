// libFuzzer target for the program's own day file and the ticker list that
// travels with it: the input is read as both, from memory, and what was read
// is checked against the bytes it came from.
#include "FuzzProgram.h"

#include "import/DayFile.h"

#include <cstdint>

namespace {

using fuzzprogram::check;

// The lines a reading may find: one per line end, and a last one without.
qsizetype lineCount(const QByteArray &bytes)
{
    qsizetype lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n')))
            ++lines;
    }
    return lines;
}

void readAsDayFile(const QByteArray &bytes)
{
    const DayFile file = readDayFile(bytes);
    if (!file.day.isValid()) {
        check(file.lines.isEmpty() && file.badLines == 0, "company lines read from a file without a day");
        return;
    }
    check(file.lines.size() + file.badLines <= DayFileMaxLines, "more lines read than the limit");
    check(!file.cutAtLineLimit || file.lines.size() + file.badLines == DayFileMaxLines,
          "a file cut short of the limit");
    // The first line is the day's; every other line is a company or a bad one.
    check(file.lines.size() + file.badLines < lineCount(bytes), "more lines read than the file holds");
    for (const DayFileLine &line : file.lines) {
        check(line.company.size() <= 11, "a company field longer than 11 characters");
        check(line.maximo != 0 || line.ultimo == 0, "an empty range kept beside a close");
    }
}

void readAsTickerList(const QByteArray &bytes)
{
    const TickerList list = readTickerList(bytes);
    // Every field takes at least one byte of the text (its delimiter or a
    // character of its own).
    check((list.pairs.size() + list.refused.size()) * 2 <= bytes.size(), "more fields than bytes");
    for (const TickerPair &pair : list.pairs) {
        check(pair.shortName.size() + pair.ticker.size() <= bytes.size(), "a field longer than the list");
        check(pair.ticker.size() <= TickerMaxChars, "a ticker longer than a ticker can be");
        for (QChar c : pair.ticker)
            check(c.category() != QChar::Other_Control, "a control character kept in a ticker");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAsDayFile(bytes);
    readAsTickerList(bytes);
    return 0;
}
