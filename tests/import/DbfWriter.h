// dBASE tables written byte by byte for the tests: a header with its field
// list, then the records, each with its deletion mark.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QVariant>

struct DbfField {
    QByteArray name;
    char type; // 'C', 'N', 'D', 'L'
    int length;
    int decimals = 0;
};

struct DbfRecord {
    QList<QVariant> values; // a null or missing value is written blank
    bool deleted = false;
};

inline QByteArray dbfValue(const DbfField &f, const QVariant &v)
{
    QByteArray text;
    if (!v.isNull() && v.isValid()) {
        switch (f.type) {
        case 'N':
            text = QByteArray::number(v.toDouble(), 'f', f.decimals).rightJustified(f.length, ' ');
            break;
        case 'D':
            text = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
            break;
        case 'L':
            text = v.toBool() ? "T" : "F";
            break;
        default:
            text = v.toString().toLatin1();
        }
    }
    return text.leftJustified(f.length, ' ', true);
}

// The bytes of a dBASE III table with the fields and records.
inline QByteArray dbfBytes(const QList<DbfField> &fields, const QList<DbfRecord> &records)
{
    int recordLength = 1;
    for (const DbfField &f : fields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = 106; // 2006
    out[2] = 1;
    out[3] = 9;
    auto put16 = [&out](int at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    const int count = int(records.size());
    out[4] = char(count & 0xFF);
    out[5] = char((count >> 8) & 0xFF);
    out[6] = char((count >> 16) & 0xFF);
    out[7] = char((count >> 24) & 0xFF);
    put16(8, headerLength);
    put16(10, recordLength);
    for (const DbfField &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, qMin<qsizetype>(f.name.size(), 10), f.name.left(10));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        out += d;
    }
    out += '\x0D';
    for (const DbfRecord &r : records) {
        out += r.deleted ? '*' : ' ';
        for (int i = 0; i < fields.size(); ++i)
            out += dbfValue(fields.at(i), r.values.value(i));
    }
    out += '\x1A';
    return out;
}

// The columns of a day table: the close third, under a name of its own.
inline QList<DbfField> dayTableFields()
{
    return {{"FECHA", 'D', 8},    {"VALOR", 'C', 20},      {"CIERRE", 'N', 12, 3},
            {"ANTERIOR", 'N', 12, 3}, {"DIF", 'N', 8, 2},  {"VOLUMEN", 'N', 14, 0},
            {"MAXIMO", 'N', 12, 3}, {"MINIMO", 'N', 12, 3}, {"EFECT", 'N', 14, 2}};
}

// One row of a day table: day, short name, close, previous, change, volume, high, low, turnover.
inline DbfRecord dayRow(const QDate &day, const QVariant &valor, double close, double anterior = 0, double dif = 0,
                        double volumen = 0, double maximo = 0, double minimo = 0, double efect = 0)
{
    return DbfRecord{{day, valor, close, anterior, dif, volumen, maximo, minimo, efect}};
}
