/*
 * Splits a bank listing's decoded lines into blank-separated words and maps each data line to a
 * StatementRow by its word count and the file's kind. readListingFile takes the kind from the
 * extension, reads the file within a size bound and hands its lines to readListingLines. That
 * function skips everything before the first header and passes each later line to readDataLine.
 * Two-word lines are never rows; a marker among them records its company, and lines that fit no
 * layout are counted and quoted up to a limit.
 */
#include "import/StatementListing.h"

#include "import/ImportNotices.h"
#include "import/StatementMarker.h"
#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

const QString kHeader = QStringLiteral("Fecha operación");

bool isHeader(const QString &line, StatementKind kind)
{
    // Only a screen listing's header is trimmed before the prefix test; a statement's header must
    // start at the line's first character.
    const QString tested = kind == StatementKind::ScreenListing ? trimBlanks(line) : line;
    return tested.left(kHeader.size()) == kHeader;
}

// Words from..to (from 1) joined by single blanks.
QString joinWords(const QStringList &words, int from, int to)
{
    // Converts the 1-based range to mid's index and count: from 2 to 82 takes 81 words starting at
    // index 1.
    return words.mid(from - 1, to - from + 1).join(QLatin1Char(' '));
}

// The unit price of a seven-word screen line: the gross amount over the
// shares. Without shares there is no price, and the box stays empty.
QString computedPrice(const QString &gross, const QString &shares)
{
    const double quantity = SafeCDbl(shares);
    if (quantity == 0)
        return {};
    // The finiteness check drops an infinite or NaN quotient, so such a value never reaches the
    // price box.
    const double price = SafeCDbl(gross) / quantity;
    if (!std::isfinite(price))
        return {};
    return formatNumber(price, QStringLiteral("###,###,##0.00"));
}

// The row a data line makes in its layout; none for a word count the
// file's kind does not know.
std::optional<StatementRow> layoutRow(const QStringList &w, StatementKind kind)
{
    auto word = [&w](int n) { return w.at(n - 1); };
    StatementRow row;
    // The 88-word statement line skips words 85 and 87. The 8-word statement line has no operation
    // text, so statementEntry classes it as None later. In the 8-word screen line, word 3 is both
    // the end of the operation text and the shares.
    if (kind == StatementKind::Statement && w.size() == 88) {
        row = {word(1), joinWords(w, 2, 82), word(83), word(84), word(86), word(88)};
    } else if (kind == StatementKind::Statement && w.size() == 8) {
        row = {word(1), QString(), word(4), word(3), word(6), word(8)};
    } else if (kind == StatementKind::ScreenListing && w.size() == 7) {
        // Word 5 is the gross amount and word 3 the shares; the price is their quotient.
        row = {word(1), word(2), word(3), computedPrice(word(5), word(3)), word(5), word(7)};
    } else if (kind == StatementKind::ScreenListing && w.size() == 8) {
        row = {word(1), joinWords(w, 2, 3), word(3), word(4), word(6), word(8)};
    } else {
        return std::nullopt;
    }
    return row;
}

void readDataLine(const QString &line, StatementKind kind, ListingRead &read)
{
    const QStringList words = lineWords(line);
    if (words.isEmpty())
        return;
    // Two-word lines are passed over without counting as errors; only a pair starting with the
    // marker word records its company, the last one winning.
    if (words.size() == 2) {
        if (words.at(0) == kMarkerWord) {
            read.markerSeen = true;
            read.markerCompany = markerCompany(words.at(1));
        }
        return;
    }
    if (auto row = layoutRow(words, kind))
        read.rows.push_back(*row);
    else if (++read.lineErrors <= ImportNotices::LinesToldOneByOne)
        read.messages << QStringLiteral("Linea error : ") + shownOnOneLine(line, ShownLength::ListingLine);
}

} // namespace

QStringList lineWords(const QString &line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

int ContarPalabras(const QString &line) { return int(lineWords(line).size()); }

QString ExtraerPalabra(const QString &line, int n)
{
    const QStringList words = lineWords(line);
    // A zero, negative or too-large n gives an empty string.
    return n >= 1 && n <= words.size() ? words.at(n - 1) : QString();
}

std::optional<StatementKind> statementKindOf(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == QLatin1String("SCL"))
        return StatementKind::Statement;
    if (extension == QLatin1String("TXT"))
        return StatementKind::ScreenListing;
    return std::nullopt;
}

ListingRead readListingLines(const QStringList &lines, StatementKind kind, const QString &fileName)
{
    ListingRead read;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // With the lines junk, header, d1, header, d2, the junk is skipped, d1 and d2 are read and
        // the second header is passed over. A header directly after a header is read as data.
        if (isHeader(lines.at(i), kind)) {
            read.headerSeen = true;
            // The line after a header is data, with no header test of its
            // own; a header on the last line leaves nothing to read.
            if (++i == lines.size())
                break;
        } else if (!read.headerSeen) {
            continue;
        }
        readDataLine(lines.at(i), kind, read);
    }
    // Added once, after the loop, so the summary follows the quoted lines in the messages.
    if (read.lineErrors > ImportNotices::LinesToldOneByOne)
        read.messages << ImportNotices::moreLinesWithErrors(read.lineErrors - ImportNotices::LinesToldOneByOne);
    // Only a statement file without a header is called invalid; a screen listing without one just
    // yields no rows and no message.
    if (kind == StatementKind::Statement && !read.headerSeen)
        read.messages << QStringLiteral("FICHERO NO VALIDO : ") + shownOnOneLine(fileName, ShownLength::FileName);
    return read;
}

OutsideFile readListingFile(const QString &path, ListingRead *read)
{
    const std::optional<StatementKind> kind = statementKindOf(path);
    if (!kind)
        return OutsideFile::Unreadable;
    QByteArray bytes;
    const OutsideFile status = readOutsideFile(path, StatementListingMaxBytes, &bytes);
    if (status == OutsideFile::Read)
        *read = readListingLines(splitLines(decodeWindows1252(bytes)), *kind, QFileInfo(path).fileName());
    return status;
}

QStringList statementFiles(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    // The empty name is rejected first because a QDir on an empty path refers to the current
    // directory.
    if (folder.isEmpty() || !dir.exists())
        return paths;
    // The patterns run one after the other, so every .SCL file precedes every .TXT file. Without
    // QDir::CaseSensitive the name filters match any letter case.
    for (const QString &pattern : {QStringLiteral("*.SCL"), QStringLiteral("*.TXT")}) {
        const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names)
            paths << dir.filePath(name);
    }
    return paths;
}
