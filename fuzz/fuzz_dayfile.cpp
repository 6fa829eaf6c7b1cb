// libFuzzer target for the program's own day file and the ticker list that
// travels with it: the input is read as both, from memory, and what was read
// is checked against the bytes it came from.
#include "FuzzProgram.h"

#include "import/DayFile.h"

#include <QBuffer>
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
    QBuffer device;
    device.setData(bytes);
    check(device.open(QIODevice::ReadOnly), "the buffer does not open");
    const DayFile file = readDayFile(device);
    if (!file.day.isValid()) {
        check(file.lines.isEmpty() && file.badLines == 0, "company lines read from a file without a day");
        return;
    }
    check(file.lines.size() <= 100000, "more company lines than the limit");
    // The first line is the day's; every other line is a company or a bad one.
    check(file.lines.size() + file.badLines < lineCount(bytes), "more lines read than the file holds");
    for (const DayFileLine &line : file.lines) {
        check(line.company.size() <= 11, "a company field longer than 11 characters");
        check(line.maximo != 0 || line.ultimo == 0, "an empty range kept beside a close");
    }
}

void readAsTickerList(const QByteArray &bytes)
{
    QBuffer device;
    device.setData(bytes);
    check(device.open(QIODevice::ReadOnly), "the buffer does not open");
    const QList<TickerPair> pairs = readTickerList(device);
    // Every field takes at least one byte of the text (its delimiter or a
    // character of its own).
    check(pairs.size() * 2 <= bytes.size(), "more fields than bytes");
    for (const TickerPair &pair : pairs)
        check(pair.shortName.size() + pair.ticker.size() <= bytes.size(), "a field longer than the list");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAsDayFile(bytes);
    readAsTickerList(bytes);
    return 0;
}
