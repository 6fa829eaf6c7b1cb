// Reading a file that someone else made (a day file, a bank listing, a
// ticker list, a web page): its size is checked on the opened file before a
// byte of it is read, against a cap far above what a real file of its kind
// holds, so that a file of any size costs at most its cap in time and
// memory. Each kind's cap is its reader's; what the user is told of a file
// past it is its window's.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

enum class OutsideFile {
    Read,       // opened (and, for readOutsideFile, read whole)
    Unreadable, // missing, not a regular file, or refused to open or read
    TooLarge,   // holds more than the cap: not a byte of it was read
};

// Opens `file` (its name already set) for reading when it is a regular file
// of at most `maxBytes`. A file past the cap is closed again unread.
OutsideFile openOutsideFile(QFile &file, qint64 maxBytes);

// Reads the whole file at `path` once, as openOutsideFile opens it. A file
// that grows past the cap while it is read is TooLarge too, and `bytes` is
// then empty.
OutsideFile readOutsideFile(const QString &path, qint64 maxBytes, QByteArray *bytes);
