// A dBASE table (.dbf) read from its bytes: the field list of its header,
// then its records in file order, deleted ones passed over. Reading only:
// nothing but the device is touched, and memory stays one record whatever
// the header claims.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;

class DbfTable {
public:
    struct Field {
        QString name;
        char type = 'C'; // C character, N and F number, D date, L logical, I integer, others unread
        int length = 0;
        int decimals = 0;
        int offset = 0; // within the record, after its deletion mark
    };

    // Reads the header from the device's current position. False when the
    // bytes are not a dBASE table; the table is then empty.
    bool open(QIODevice *device);

    const QList<Field> &fields() const { return fields_; }
    // Position of a field by its name, without regard to letter case; -1 when
    // the table has none.
    int fieldIndex(const QString &name) const;

    // Moves to the next live record; false at the end of the table (the count
    // in the header, the end mark, or the end of the bytes).
    bool next();

    // A field of the current record: a QString for a character field
    // (trailing blanks dropped), a double for N, F and I, a QDate for D, a
    // bool for L. A blank value, a value that does not read as its type, and
    // a field of another type are null.
    QVariant value(int index) const;
    QVariant value(const QString &name) const { return value(fieldIndex(name)); }

private:
    QIODevice *device_ = nullptr;
    QList<Field> fields_;
    quint32 recordCount_ = 0;
    quint32 recordsRead_ = 0;
    int recordLength_ = 0;
    QByteArray record_;
};
