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
    bytes->reserve(file.size());
    // In pieces up to one byte past the cap, so that a file that grows while
    // it is read is caught without taking more than the cap.
    for (;;) {
        const QByteArray part = file.read(std::min<qint64>(64 * 1024, maxBytes + 1 - bytes->size()));
        if (part.isEmpty())
            break;
        bytes->append(part);
        if (bytes->size() > maxBytes) {
            bytes->clear();
            bytes->squeeze();
            return OutsideFile::TooLarge;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        bytes->clear();
        return OutsideFile::Unreadable;
    }
    return OutsideFile::Read;
}
