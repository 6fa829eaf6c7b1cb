// The dBASE reader over bytes: fields by name and position, live records in
// file order, blank values as nulls, and bytes that are no table.
#include "import/DbfTable.h"
#include "support/QStringPrinter.h"
#include "DbfWriter.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Reads every live record of the bytes through a QBuffer, one string per record, with the asked
// columns joined by '|'. A null becomes null, a date takes ISO form and anything else goes through
// toString. Bytes that do not open as a table give the single entry <no table>.
QStringList readAll(const QByteArray &bytes, const QStringList &columns)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DbfTable table;
    if (!table.open(&buffer))
        return {QStringLiteral("<no table>")};
    QStringList out;
    while (table.next()) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant v = table.value(c);
            cells << (v.isNull() ? QStringLiteral("null") : v.typeId() == QMetaType::QDate
                                                               ? v.toDate().toString(Qt::ISODate)
                                                               : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TEST(DbfTable, FieldsByNameAndPosition)
{
    const QByteArray bytes = dbfBytes(dayTableFields(), {dayRow(QDate(2006, 1, 3), QStringLiteral("REPSOL"), 7.5)});
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DbfTable table;
    ASSERT_TRUE(table.open(&buffer));
    // fields() keeps the file's order, so CIERRE is the third field, and fieldIndex finds names
    // whatever their case.
    ASSERT_EQ(table.fields().size(), 9);
    EXPECT_EQ(table.fields().at(2).name, QStringLiteral("CIERRE"));
    EXPECT_EQ(table.fieldIndex(QStringLiteral("minimo")), 7);
    EXPECT_EQ(table.fieldIndex(QStringLiteral("Fecha")), 0);
    EXPECT_EQ(table.fieldIndex(QStringLiteral("nada")), -1);
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.value(2).toDouble(), 7.5);
    EXPECT_EQ(table.value(QStringLiteral("valor")).toString(), QStringLiteral("REPSOL"));
    EXPECT_EQ(table.value(0).toDate(), QDate(2006, 1, 3));
    // A position past the last field gives a null value.
    EXPECT_TRUE(table.value(99).isNull());
    // After the last record, next() stays false on a second call too.
    EXPECT_FALSE(table.next());
    EXPECT_FALSE(table.next());
}

TEST(DbfTable, LiveRecordsInFileOrderWithNulls)
{
    // Each field is given as name, type and length, plus decimals for N.
    const QList<DbfField> fields = {{"VALOR", 'C', 12}, {"N", 'N', 8, 2}, {"D", 'D', 8}, {"L", 'L', 1}};
    QList<DbfRecord> records = {
        {{QStringLiteral("  UNO"), 1.25, QDate(2006, 1, 2), true}},
        {{QStringLiteral("BORRADO"), 2.0, QDate(2006, 1, 2), false}, true},
        {{QVariant(), QVariant(), QVariant(), QVariant()}},
        {{QStringLiteral("CAÑA"), -3.5, QDate(2006, 1, 4), false}},
    };
    // The deleted BORRADO record is left out. Blanks leading a character value are kept, and a
    // record of nulls comes back as null in every field type.
    EXPECT_EQ(readAll(dbfBytes(fields, records), {"VALOR", "N", "D", "L"}),
              QStringList({QStringLiteral("  UNO|1.25|2006-01-02|true"), QStringLiteral("null|null|null|null"),
                           QStringLiteral("CAÑA|-3.5|2006-01-04|false")}));
}

TEST(DbfTable, BytesThatAreNoTableOrEndEarly)
{
    const QByteArray table = dbfBytes({{"VALOR", 'C', 8}}, {{{QStringLiteral("A")}}, {{QStringLiteral("B")}}});
    QByteArray countTooHigh = table;
    // Byte 4 is the low byte of the record count, so the header now claims 200 records where two
    // are written.
    countTooHigh[4] = char(200);
    QByteArray fieldBeyondRecord = table;
    // Byte 10 is the low byte of the record length.
    fieldBeyondRecord[10] = 4; // record length shorter than its field
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"empty", QByteArray(), {QStringLiteral("<no table>")}},
        {"text", QByteArray("02/01/2006\r\nTEF,1,2,3,4,5,6,7\r\n"), {QStringLiteral("<no table>")}},
        {"header only", table.left(20), {QStringLiteral("<no table>")}},
        {"field beyond the record", fieldBeyondRecord, {QStringLiteral("<no table>")}},
        {"cut in a record", table.left(table.size() - 5), {QStringLiteral("A")}},
        {"count beyond the records", countTooHigh, {QStringLiteral("A"), QStringLiteral("B")}},
        {"end mark first", table.left(table.size() - 19) + '\x1A', {}},
    };
    // A record is one deletion byte plus eight of VALOR. Cutting the last five bytes, end mark
    // included, leaves B incomplete, so only A is read. The two nine-byte records and the end mark
    // make 19 bytes, so "end mark first" keeps the header and puts 0x1A right after it. A count
    // beyond the records stops at the two that are there.
    for (const auto &c : cases)
        EXPECT_EQ(readAll(c.bytes, {"VALOR"}), c.rows) << c.name;
}
