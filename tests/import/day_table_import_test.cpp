// dBASE day tables of a folder tree into quote rows: the rows of one table,
// the day decided by its first record, and the walk of the tree (at most 12
// entries per folder, depth first, never through a symbolic link).
#include "import/DayTableImport.h"
#include "DbfWriter.h"
#include "FileImportFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Two neighbouring days: in the table cases 3 January is the day a first record names, and 4
// January marks rows that carry another day.
const QDate kJan3(2006, 1, 3);
const QDate kJan4(2006, 1, 4);

// Adds two things to FileImportFixture's folder, database and hooks: writers of day tables, and a
// reader of the days that reached the bolsa table.
class DayTableImportTest : public FileImportFixture {
protected:
    // Writes a day table of the rows into `dir`/`name`.
    void table(const QString &dir, const QString &name, const QList<DbfRecord> &records)
    {
        // Every table gets the fields of dayTableFields, so only the records differ from one case
        // to the next.
        writeBytes(dir + QLatin1Char('/') + name, dbfBytes(dayTableFields(), records));
    }
    // A table holding one row of TELEFONICA on `day`.
    void oneDay(const QString &dir, const QString &name, const QDate &day)
    {
        // The walk cases only ask which days got stored, so one row per table, with a close of 1,
        // is enough to mark its day.
        table(dir, name, {dayRow(day, QStringLiteral("TELEFONICA"), 1)});
    }
    // The days stored, in date order, as "dd".
    QStringList days() const
    {
        QStringList out;
        // DISTINCT makes a day stored by several rows count once, and ORDER BY Fecha gives date
        // order whatever order the walk took.
        Statement st = gDB().prepare(QStringLiteral("SELECT DISTINCT Fecha FROM bolsa ORDER BY Fecha"));
        while (st.step())
            out << st.text(0).right(5);
        return out;
    }
};

} // namespace

TEST_F(DayTableImportTest, TableAsRows)
{
    const QString dir = subfolder(QStringLiteral("t"));
    DbfRecord deleted = dayRow(kJan3, QStringLiteral("INDITEX"), 50);
    // This INDITEX record is marked deleted in the file, so it must leave no row, though its
    // company and close are like any other's.
    deleted.deleted = true;
    table(dir, QStringLiteral("1.dbf"),
          {dayRow(kJan3, QStringLiteral("REPSOL"), 7.5, 7, 7.14, 1000, 0, 3, 7.5),   // no high: the close for both
           dayRow(kJan3, QVariant(), 9),                                              // no company
           deleted,
           dayRow(kJan3, QStringLiteral("NUEVA EMPRESA SA"), 2, 1, 100, 10, 2.5, 1.5, 0.02),
           dayRow(kJan3, QStringLiteral("TEF"), 4),                                   // short names only
           dayRow(kJan3, QStringLiteral("REPSOL"), 99),                               // a second row: passed over
           dayRow(kJan4, QStringLiteral("TELEFONICA"), 12, 11, 9.09, 5, 12.5, 11.5, 0.06)});
    // The table is imported alone, outside any walk, so progress holds just its own line.
    importDayTable(dir + QStringLiteral("/1.dbf"), hooks);
    // Rows come ordered by company number. TELEFONICA and REPSOL keep 1 and 3, and the two new
    // names get 8 and 9. TELEFONICA's row keeps its own date of 4 January, though the table's day
    // is the 3rd. TEF had only a close of 4, so its high and low are 4 and its other values 0.
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-04 11 12 9.09 5 12.5 11.5 0.06"),
                                   QStringLiteral("3 2006-01-03 7 7.5 7.14 1000 7.5 7.5 7.5"),
                                   QStringLiteral("8 2006-01-03 1 2 100 10 2.5 1.5 0.02"),
                                   QStringLiteral("9 2006-01-03 0 4 0 0 4 4 0")}));
    // New names are cut to 11 characters: NUEVA EMPRESA SA becomes NUEVA EMPRE in both bracketed
    // fields.
    EXPECT_EQ(newCompanies(), QStringList({QStringLiteral("8 [NUEVA EMPRE] [NUEVA EMPRE]"), QStringLiteral("9 [TEF] [TEF]")}));
    // There is one progress line for the table, dated by its first record; the row of 4 January
    // adds none.
    EXPECT_EQ(progress, QStringList({QStringLiteral("martes 03, enero 3 2006")}));
}

TEST_F(DayTableImportTest, TheFirstRecordDecidesTheDay)
{
    const QString dir = subfolder(QStringLiteral("t"));
    table(dir, QStringLiteral("1.dbf"),
          {dayRow(kJan3, QStringLiteral("REPSOL"), 7), dayRow(kJan4, QStringLiteral("TELEFONICA"), 12)});
    // Company 7 already has a row on the table's day, and TELEFONICA (1) has one on 4 January;
    // both hold only a close.
    gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (7, '2006-01-03', 50), (1, '2006-01-04', 10)"));

    importDayTable(dir + QStringLiteral("/1.dbf"), hooks);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-04 null 10 null null null null null"),
                                   QStringLiteral("7 2006-01-03 null 50 null null null null null")}))
        << "3 January is stored: the table is passed over";
    // Since nothing was imported, no progress line was written either.
    EXPECT_TRUE(progress.isEmpty());

    // With sobre set, the stored 3 January is taken out and refilled from the table: company 7's
    // row goes and REPSOL's comes in.
    sobre = true;
    importDayTable(dir + QStringLiteral("/1.dbf"), hooks);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-04 null 10 null null null null null"),
                                   QStringLiteral("3 2006-01-03 0 7 0 0 7 7 0")}))
        << "3 January is replaced; the row of 4 January stored before stays";

    // A table whose first record has no date, and bytes that are no table, add nothing.
    table(dir, QStringLiteral("2.dbf"), {dayRow(QDate(), QStringLiteral("REPSOL"), 1), dayRow(kJan4, QStringLiteral("INDITEX"), 1)});
    // Text bytes sit under a .dbf name, and 4.dbf is never written at all.
    writeBytes(dir + QStringLiteral("/3.dbf"), "not a table");
    importDayTable(dir + QStringLiteral("/2.dbf"), hooks);
    importDayTable(dir + QStringLiteral("/3.dbf"), hooks);
    importDayTable(dir + QStringLiteral("/4.dbf"), hooks);
    // The two rows left by the second import are all that remain.
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(DayTableImportTest, AtMostTwelveEntriesPerFolder)
{
    const QString root = subfolder(QStringLiteral("root"));
    // Fifteen subfolders, s01 to s15, are zero-padded so their names sort as numbers; each holds
    // one day of February.
    for (int i = 1; i <= 15; ++i)
        oneDay(subfolder(QStringLiteral("root/s%1").arg(i, 2, 10, QLatin1Char('0'))), QStringLiteral("1.dbf"),
               QDate(2006, 2, i));
    // The root's own table is named in capitals and dated 1 March. It is still imported, while
    // only twelve of the fifteen subfolders are walked.
    oneDay(root, QStringLiteral("1.DBF"), QDate(2006, 3, 1));
    Importar_(root, ImportKind::DBASE, hooks);
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("02-%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("03-01");
    // Days 13 to 15 of February are missing because s13, s14 and s15 are never walked.
    EXPECT_EQ(days(), expected);
    // Events run at the start of every folder walked and once per table.
    EXPECT_EQ(eventRuns, 13 + 13);
}

TEST_F(DayTableImportTest, DepthFirstAndWhatIsNotWalked)
{
    const QString root = subfolder(QStringLiteral("root"));
    oneDay(root, QStringLiteral("1.dbf"), QDate(2006, 1, 10));
    oneDay(subfolder(QStringLiteral("root/a")), QStringLiteral("1.dbf"), QDate(2006, 1, 11));
    oneDay(subfolder(QStringLiteral("root/a/b")), QStringLiteral("1.dbf"), QDate(2006, 1, 12));
    oneDay(subfolder(QStringLiteral("root/a/b/c")), QStringLiteral("1.dbf"), QDate(2006, 1, 13));
    oneDay(subfolder(QStringLiteral("root/z")), QStringLiteral("7.dbf"), QDate(2006, 1, 14));
    // Led by its number to 7.dbf of its folder, already imported then.
    oneDay(subfolder(QStringLiteral("root/z")), QStringLiteral("0007x.dbf"), QDate(2006, 1, 15));
    oneDay(root, QStringLiteral("abc.dbf"), QDate(2006, 1, 16));       // no number
    oneDay(root, QStringLiteral("0.dbf"), QDate(2006, 1, 17));         // the number 0
    oneDay(root, QStringLiteral("25x.dbf"), QDate(2006, 1, 18));       // no table 25
    oneDay(subfolder(QStringLiteral("root/dir.old")), QStringLiteral("1.dbf"), QDate(2006, 1, 19)); // an extension
    writeBytes(root + QStringLiteral("/a/20.txt"), "20/01/2006\nTEF,1,2,3,4,5,6,7\n"); // day files of a subfolder
    writeBytes(root + QStringLiteral("/21.txt"), "21/01/2006\nTEF,1,2,3,4,5,6,7\n");

    // The DBASE walk imports a folder's subfolders before its own tables. Progress therefore runs
    // from root/a/b/c back up to root, with root/z after root/a. The TXT walk then finds only the
    // root's 21.txt, and its progress line has a form of its own.
    Importar_(root, ImportKind::DBASE, hooks);
    Importar_(root, ImportKind::TXT, hooks);
    EXPECT_EQ(progress, QStringList({QStringLiteral("viernes 13, enero 13 2006"), QStringLiteral("jueves 12, enero 12 2006"),
                                     QStringLiteral("miércoles 11, enero 11 2006"), QStringLiteral("sábado 14, enero 14 2006"),
                                     QStringLiteral("martes 10, enero 10 2006"), QStringLiteral("sábado, 21-enero-2006")}));
    // None of the days 15 to 20 is stored: 0007x.dbf, abc.dbf, 0.dbf, 25x.dbf, the dir.old folder
    // and a/20.txt add nothing.
    EXPECT_EQ(days(), QStringList({QStringLiteral("01-10"), QStringLiteral("01-11"), QStringLiteral("01-12"),
                                   QStringLiteral("01-13"), QStringLiteral("01-14"), QStringLiteral("01-21")}));
    // Both kinds are walked over a root that does not exist; nothing is asserted, and the calls
    // only have to return.
    Importar_(folder.file(QStringLiteral("nowhere")), ImportKind::DBASE, hooks);
    Importar_(folder.file(QStringLiteral("nowhere")), ImportKind::TXT, hooks);
}

TEST_F(DayTableImportTest, SymbolicLinksAreNotFollowed)
{
    const QString root = subfolder(QStringLiteral("root"));
    const QString outside = subfolder(QStringLiteral("outside"));
    oneDay(subfolder(QStringLiteral("root/a")), QStringLiteral("1.dbf"), QDate(2006, 1, 10));
    oneDay(outside, QStringLiteral("1.dbf"), QDate(2006, 1, 11));
    // A link from root/a back to root would make any walk that followed it loop.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/loop")));
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/elsewhere")));
    // A link named 2.dbf points to a real table outside; its name alone would make it the root's
    // table 2.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/1.dbf"), root + QStringLiteral("/2.dbf")));
    Importar_(root, ImportKind::DBASE, hooks);
    // Only root/a's table is stored. Neither the folder links nor the file link is taken, and
    // exactly one progress line was written.
    EXPECT_EQ(days(), QStringList({QStringLiteral("01-10")}));
    EXPECT_EQ(progress.size(), 1);
}

TEST_F(DayTableImportTest, ATableThatFailsIsPassedOverAndTheWalkGoesOn)
{
    const QString root = subfolder(QStringLiteral("root"));
    table(subfolder(QStringLiteral("root/a")), QStringLiteral("1.dbf"),
          {dayRow(kJan3, QStringLiteral("TELEFONICA"), 1), dayRow(kJan3, QStringLiteral("REPSOL"), 666)});
    oneDay(subfolder(QStringLiteral("root/b")), QStringLiteral("1.dbf"), kJan4);
    // The trigger aborts any insert with a close of 666, so the second record of root/a's table
    // cannot be stored.
    gDB().exec(QStringLiteral("CREATE TRIGGER refuse666 BEFORE INSERT ON bolsa WHEN NEW.Ultimo = 666 "
                              "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Importar_(root, ImportKind::DBASE, hooks);
    // No row of 3 January is left, TELEFONICA's included: the failed table adds nothing, and the
    // walk still reaches root/b.
    EXPECT_EQ(days(), QStringList({QStringLiteral("01-04")}));
}
