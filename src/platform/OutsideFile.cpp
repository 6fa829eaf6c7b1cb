#include "platform/OutsideFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

OutsideFile openOutsideFile(QFile &file, qint64 maxBytes)
{
    if (!file.open(QIODevice::ReadOnly))
        return OutsideFile::Unreadable;
    // The size is the open file's own (a name swapped meanwhile does not
    // count); a folder, a device or a pipe has none to check and is no file
    // to import.
    if (!QFileInfo(file).isFile() || file.isSequential()) {
        file.close();
        return OutsideFile::Unreadable;
    }
    if (file.size() > maxBytes) {
        file.close();
        return OutsideFile::TooLarge;
    }
    return OutsideFile::Read;
}

OutsideFile readOutsideFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    QFile file(path);
    const OutsideFile opened = openOutsideFile(file, maxBytes);
    if (opened != OutsideFile::Read)
        return opened;
    // Straight into `bytes`, first as large as the file says it is and one
    // byte more, so that its end is seen without a buffer of its own at
    // each read (thousands of day files are read one after another); then
    // in pieces up to one byte past the cap, so that a file that grows while
    // it is read is caught without taking more than the cap.
    qint64 have = 0;
    bytes->resize(std::min(file.size(), maxBytes) + 1);
    for (;;) {
        if (have == bytes->size()) {
            if (have > maxBytes) {
                bytes->clear();
                bytes->squeeze();
                return OutsideFile::TooLarge;
            }
            bytes->resize(std::min<qint64>(have + 64 * 1024, maxBytes + 1));
        }
        const qint64 got = file.read(bytes->data() + have, bytes->size() - have);
        if (got <= 0)
            break;
        have += got;
    }
    bytes->resize(have);
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        return OutsideFile::Unreadable;
    }
    return OutsideFile::Read;
}
