// Text files as the program's neighbours write them: windows-1252 bytes,
// lines ending in CR, LF or CRLF when read, CRLF when written. Text that a
// user brings from other programs (day files, ticker lists, news pages) may
// also come as UTF-8.
#pragma once

#include <QString>
#include <QStringList>

// Reads all lines of a file; false when it cannot be opened. A final line
// ending does not add an empty line.
bool readTextLines(const QString &path, QStringList *lines);
// Splits text on CR, LF or CRLF.
QStringList splitLines(const QString &text);

// Hands the lines of `text` (a QStringView or a QByteArrayView) to `take` in
// order, each with the offset where it starts, until `take` returns false. A
// line ends at CR, LF or CR LF; the piece after the last line end is a line
// too, and so is the empty one after a final line end (or of an empty text)
// when `endIsLine`. The text, which may be megabytes of one-letter lines, is
// read in place: no line is copied.
template <class View, class Take>
void forEachLine(View text, bool endIsLine, Take take)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        if (!take(text.sliced(start, i - start), start))
            return;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size || endIsLine)
        take(text.sliced(start), start);
}

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);
// UTF-8 bytes as text, a byte-order mark at the start dropped. Tell valid
// UTF-8 with QByteArrayView::isValidUtf8 (a sequence cut off at the end is
// not).
QString decodeUtf8(const QByteArray &bytes);
// Text from another program: UTF-8 when the bytes are valid UTF-8 (with or
// without a byte-order mark), windows-1252 otherwise.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);
// Replaces the file whole with the lines, each ended by CRLF (see
// replaceFile: the owner's only, never through a link).
bool writeTextLines(const QString &path, const QStringList &lines);
// Replaces the file whole with the text as it stands.
bool writeTextFile(const QString &path, const QString &text);
