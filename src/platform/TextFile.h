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
