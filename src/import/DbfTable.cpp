/*
 * Reads a dBASE table from a QIODevice. open() parses the 32-byte header and the 32-byte field
 * descriptors into fields with running offsets. next() then reads one fixed-length record at a
 * time, passing over deleted ones. value() decodes a field of the current record according to its
 * type letter. open() and then next() must succeed before value() returns anything but null.
 */
#include "import/DbfTable.h"

#include "platform/TextFile.h"

#include <QDate>
#include <QIODevice>
#include <cmath>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kMaxFields = 255;

// Little-endian; the caller keeps at + 3 within the array.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8 | quint32(quint8(b.at(at + 2))) << 16 |
           quint32(quint8(b.at(at + 3))) << 24;
}

int le16(const QByteArray &b, int at) { return int(quint8(b.at(at))) | int(quint8(b.at(at + 1))) << 8; }

// Reads exactly `size` bytes, also from a sequential device; false when the
// bytes end first.
bool readExactly(QIODevice *device, qint64 size, QByteArray *out)
{
    // A sequential device may return fewer bytes than asked, so reading loops until the size is
    // met; an empty read means the bytes ran out.
    out->clear();
    while (out->size() < size) {
        const QByteArray part = device->read(size - out->size());
        if (part.isEmpty())
            return false;
        out->append(part);
    }
    return true;
}

QByteArray trimmedAscii(const QByteArray &bytes)
{
    // NULs are not whitespace, so they are trimmed, chopped and trimmed again: " 12\0\0" becomes
    // "12\0\0", then "12".
    QByteArray t = bytes.trimmed();
    while (!t.isEmpty() && t.back() == '\0')
        t.chop(1);
    return t.trimmed();
}

} // namespace

bool DbfTable::open(QIODevice *device)
{
    // Cleared first so that a failed open leaves no fields, and a null device makes next() return
    // false.
    device_ = nullptr;
    fields_.clear();
    recordsRead_ = 0;
    QByteArray header;
    if (!device || !readExactly(device, kHeaderSize, &header))
        return false;
    const quint8 version = quint8(header.at(0));
    // dBASE III to 7, FoxBase and FoxPro tables carry their level in the low
    // bits; text files and other formats do not start this way.
    if ((version & 0x07) < 2 && version != 0x30 && version != 0x31)
        return false;
    const int headerLength = le16(header, 8);
    const int recordLength = le16(header, 10);
    // The header must hold at least the descriptor terminator, and a record at least its deletion
    // mark and one byte.
    if (headerLength < kHeaderSize + 1 || recordLength < 2)
        return false;
    QByteArray descriptors;
    if (!readExactly(device, headerLength - kHeaderSize, &descriptors))
        return false;
    QList<Field> fields;
    int offset = 0;
    // Descriptors are read until the 0x0D terminator or the end of the header bytes; a trailing
    // partial descriptor is ignored.
    for (int at = 0; at + kDescriptorSize <= descriptors.size() && descriptors.at(at) != '\x0D'; at += kDescriptorSize) {
        if (fields.size() == kMaxFields)
            return false;
        Field f;
        const QByteArray rawName = descriptors.mid(at, 11);
        const qsizetype nul = rawName.indexOf('\0');
        f.name = QString::fromLatin1(nul < 0 ? rawName : rawName.left(nul)).trimmed();
        f.type = char(QChar::fromLatin1(descriptors.at(at + 11)).toUpper().toLatin1());
        f.length = quint8(descriptors.at(at + 16));
        f.decimals = quint8(descriptors.at(at + 17));
        // Offsets are the running sum of the field lengths: lengths 8 and 10 give offsets 0 and 8
        // and need a record length of at least 19.
        f.offset = offset;
        if (f.name.isEmpty() || f.length == 0)
            return false;
        offset += f.length;
        fields << f;
    }
    // Every field must lie within the record, after its deletion mark.
    if (fields.isEmpty() || offset + 1 > recordLength)
        return false;
    fields_ = fields;
    recordCount_ = le32(header, 4);
    recordLength_ = recordLength;
    // The device is stored last, so only a successful open makes next() read.
    device_ = device;
    return true;
}

int DbfTable::fieldIndex(const QString &name) const
{
    // Returns the first match, so of two fields whose names differ only in case, the first wins.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DbfTable::next()
{
    while (device_ && recordsRead_ < recordCount_) {
        // A short read or the 0x1A end mark drops the device, so every later call returns false
        // without reading.
        if (!readExactly(device_, recordLength_, &record_) || record_.at(0) == '\x1A') {
            device_ = nullptr;
            break;
        }
        ++recordsRead_;
        // A record marked '*' is deleted; it still counts against the header's record count.
        if (record_.at(0) != '*')
            return true;
    }
    // A cleared record makes value() null once the table has ended.
    record_.clear();
    return false;
}

QVariant DbfTable::value(int index) const
{
    if (index < 0 || index >= fields_.size() || record_.isEmpty())
        return QVariant();
    const Field &f = fields_.at(index);
    // The 1 skips the deletion mark.
    const QByteArray raw = record_.mid(1 + f.offset, f.length);
    switch (f.type) {
    case 'C': {
        QByteArray text = raw;
        // Only trailing blanks and NULs go; leading blanks stay, and the bytes are passed to
        // decodeWindows1252.
        while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
            text.chop(1);
        if (text.isEmpty())
            return QVariant();
        return decodeWindows1252(text);
    }
    case 'N':
    case 'F': {
        QByteArray text = trimmedAscii(raw);
        // A comma reads as the decimal point, so "12,5" gives 12.5; infinities and NaN come back
        // null.
        text.replace(',', '.');
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && std::isfinite(number) ? QVariant(number) : QVariant();
    }
    case 'I':
        // Four bytes, read as a little-endian signed integer and returned as a double.
        return raw.size() == 4 ? QVariant(double(qint32(le32(raw, 0)))) : QVariant();
    case 'D': {
        const QDate day = QDate::fromString(QString::fromLatin1(trimmedAscii(raw)), QStringLiteral("yyyyMMdd"));
        return day.isValid() ? QVariant(day) : QVariant();
    }
    case 'L': {
        // The appended '?' gives an empty field a letter that falls through to null; " t" gives
        // 'T' and true.
        const char c = trimmedAscii(raw).left(1).toUpper().append('?').at(0);
        if (c == 'T' || c == 'Y')
            return true;
        if (c == 'F' || c == 'N')
            return false;
        return QVariant();
    }
    default:
        return QVariant();
    }
}
