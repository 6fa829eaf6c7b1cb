// libFuzzer target for the dBASE reader: the input is opened as a table, its
// fields listed, every record walked and every value read by position and by
// name. A value must be of its field's type, the reading by name must be the
// reading of the first field of that name, and the records read must fit in
// the bytes.
#include "FuzzProgram.h"

#include "import/DbfTable.h"

#include <QBuffer>
#include <QDate>
#include <cstdint>

namespace {

using fuzzprogram::check;

// The type a value of the field must have when it is not null.
QMetaType::Type valueType(char fieldType)
{
    switch (fieldType) {
    case 'C': return QMetaType::QString;
    case 'N':
    case 'F':
    case 'I': return QMetaType::Double;
    case 'D': return QMetaType::QDate;
    case 'L': return QMetaType::Bool;
    default: return QMetaType::UnknownType;
    }
}

int le16(const QByteArray &b, int at) { return int(quint8(b.at(at))) | int(quint8(b.at(at + 1))) << 8; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device;
    device.setData(bytes);
    check(device.open(QIODevice::ReadOnly), "the buffer does not open");
    DbfTable table;
    if (!table.open(&device)) {
        check(table.fields().isEmpty(), "a table that did not open has fields");
        check(!table.next(), "a table that did not open has records");
        return 0;
    }
    check(bytes.size() >= 32, "a table opened from fewer bytes than its header");
    const int headerLength = le16(bytes, 8);
    const int recordLength = le16(bytes, 10);
    const QList<DbfTable::Field> &fields = table.fields();
    check(!fields.isEmpty() && fields.size() <= 255, "a table without fields or with too many");
    for (const DbfTable::Field &f : fields) {
        check(!f.name.isEmpty() && f.length > 0, "a field without a name or a length");
        check(1 + f.offset + f.length <= recordLength, "a field beyond the end of the record");
        check(table.fieldIndex(f.name) >= 0, "a field not found by its own name");
    }
    check(table.fieldIndex(QString()) == -1, "a field found by an empty name");

    qint64 records = 0;
    while (table.next()) {
        ++records;
        check(headerLength + records * recordLength <= bytes.size(), "more records read than the bytes hold");
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant value = table.value(i);
            if (!value.isNull()) {
                check(value.typeId() == valueType(fields.at(i).type), "a value of another type than its field");
                if (value.typeId() == QMetaType::QString)
                    check(!value.toString().isEmpty(), "an empty text that is not null");
                if (value.typeId() == QMetaType::QDate)
                    check(value.toDate().isValid(), "an invalid date that is not null");
            }
            const int first = table.fieldIndex(fields.at(i).name);
            check(first <= i, "a field found by name after itself");
            check(table.value(fields.at(i).name) == table.value(first), "the value by name is another field's");
        }
        check(table.value(-1).isNull() && table.value(int(fields.size())).isNull(), "a value outside the fields");
    }
    // The end stays the end.
    check(!table.next(), "a record after the end");
    for (int i = 0; i < fields.size(); ++i)
        check(table.value(i).isNull(), "a value after the end");
    return 0;
}
