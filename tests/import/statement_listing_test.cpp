// The bank's listings read into grid rows: the layouts by word count, the
// header and marker lines, the messages, the files of a folder and the
// marker line appended to a listing.
#include "import/StatementListing.h"
#include "import/StatementMarker.h"
#include "import/StatementFixtures.h"
#include "support/FileSafety.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace statement_lines;
using Kind = StatementKind;

// Builds a line of n tokens joined by single blanks, so it counts as exactly n words and can fit a
// layout only by that count; words(3) gives "w1 w2 w3".
QString words(int n)
{
    QStringList w;
    for (int i = 1; i <= n; ++i)
        w << QStringLiteral("w%1").arg(i);
    return w.join(QLatin1Char(' '));
}

// Words are runs between blanks, numbered from 1. Leading, trailing and repeated blanks make no
// empty words, so the line counts 3. An index of 0 or past the last word gives a null string.
TEST(StatementWords, RunsOfNonBlanks)
{
    const QString line = QStringLiteral("  uno   dos\ttres  cuatro ");
    EXPECT_EQ(ContarPalabras(line), 3);
    EXPECT_EQ(ExtraerPalabra(line, 1), QStringLiteral("uno"));
    EXPECT_EQ(ExtraerPalabra(line, 2), QStringLiteral("dos\ttres")); // a tab belongs to its word
    EXPECT_EQ(ExtraerPalabra(line, 3), QStringLiteral("cuatro"));
    EXPECT_EQ(ExtraerPalabra(line, 4), QString());
    EXPECT_EQ(ExtraerPalabra(line, 0), QString());
    EXPECT_EQ(ContarPalabras(QStringLiteral("    ")), 0);
    EXPECT_EQ(ContarPalabras(QString()), 0);
}

// Each case reads the header for its kind and then one data line. It compares the whole row: date,
// operation, quantity, price, the amount and the total.
TEST(StatementListing, EachLayoutFillsItsColumns)
{
    struct Case {
        const char *what;
        Kind kind;
        QString line;
        StatementRow row;
    };
    // A 7-word screen line gets its price by dividing the amount by the quantity: 1.500,00 / 100
    // gives 15,00 and 3.703,50 / 3 gives 1.234,50, with a dot for thousands and a comma for
    // decimals. A quantity of 0 leaves the price empty.
    const std::vector<Case> cases = {
        {"88-word statement line, description with repeated blanks", Kind::Statement,
         sclLine("05/01/2006", "COMPRA", "100", "15,00", "1.500,00", "1.510,25"),
         {"05/01/2006", sclDescription("COMPRA"), "100", "15,00", "1.500,00", "1.510,25"}},
        {"8-word statement line: price word 3, quantity word 4, no operation", Kind::Statement,
         "06/01/2006 X 12,50 40 EUR 500,00 1,00 499,00",
         {"06/01/2006", "", "40", "12,50", "500,00", "499,00"}},
        {"7-word screen line: the price is computed", Kind::ScreenListing,
         "  09/01/2006   VENTA 100 EUR 1.500,00 3,00 1.497,00",
         {"09/01/2006", "VENTA", "100", "15,00", "1.500,00", "1.497,00"}},
        {"7-word screen line with thousands in the price", Kind::ScreenListing,
         "09/01/2006 COMPRA 3 EUR 3.703,50 1,00 3.704,50",
         {"09/01/2006", "COMPRA", "3", "1.234,50", "3.703,50", "3.704,50"}},
        {"7-word screen line without shares: no price", Kind::ScreenListing,
         "09/01/2006 ALTA 0 EUR 1.500,00 0,00 1.500,00",
         {"09/01/2006", "ALTA", "0", "", "1.500,00", "1.500,00"}},
        {"8-word screen line: words 2 and 3 make the operation", Kind::ScreenListing,
         "10/01/2006 ALTA 25 8,00 EUR 200,00 0,00 200,00",
         {"10/01/2006", "ALTA 25", "25", "8,00", "200,00", "200,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString header = c.kind == Kind::Statement ? kSclHeader : kTxtHeader;
        // The file name goes into messages such as the invalid-file one; here none is expected.
        const ListingRead read = readListingLines({header, c.line}, c.kind, QStringLiteral("f"));
        EXPECT_TRUE(read.messages.isEmpty()) << read.messages.join('|').toStdString();
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0], c.row);
    }
}

TEST(StatementListing, AStatementFileKeepsEachLinesOwnLayoutInFileOrder)
{
    // An 8-word line after an 88-word one still takes its price from word 3.
    const ListingRead read = readListingLines(
        {kSclHeader, sclLine("02/01/2006", "VENTA", "10", "9,00", "90,00", "89,00"),
         "03/01/2006 X 7,00 20 EUR 140,00 0,00 140,00", sclLine("04/01/2006", "COMPRA", "5", "8,00", "40,00", "41,00")},
        Kind::Statement, QStringLiteral("a.SCL"));
    // The layout is chosen line by line from the word count, so the three lines come back as three
    // rows in file order.
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].operacion, sclDescription("VENTA"));
    // The middle 8-word row leaves the operation empty and takes its quantity from word 4, as a
    // lone 8-word line would.
    EXPECT_EQ(read.rows[1], (StatementRow{"03/01/2006", "", "20", "7,00", "140,00", "140,00"}));
    EXPECT_EQ(read.rows[2].fecha, QStringLiteral("04/01/2006"));
    EXPECT_EQ(read.rows[2].total, QStringLiteral("41,00"));
}

// A statement accepts only 8- and 88-word lines and a screen listing only 7- and 8-word ones. Each
// case puts one line of another count between the header and a good line.
TEST(StatementListing, LinesThatFitNoLayoutAreToldAndTheReadingGoesOn)
{
    struct Case {
        const char *what;
        Kind kind;
        QString bad;
    };
    const std::vector<Case> cases = {
        {"87 words", Kind::Statement, sclLine("05/01/2006", "COMPRA", "1", "1", "1", "1", 80)},
        {"89 words", Kind::Statement, sclLine("05/01/2006", "COMPRA", "1", "1", "1", "1", 82)},
        {"7 words in a statement", Kind::Statement, words(7)},
        {"9 words in a screen listing", Kind::ScreenListing, words(9)},
        {"88 words in a screen listing", Kind::ScreenListing, sclLine("05/01/2006", "COMPRA", "1", "1", "1", "1")},
        {"one word", Kind::ScreenListing, QStringLiteral("   suelta ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString header = c.kind == Kind::Statement ? kSclHeader : kTxtHeader;
        const QString good = c.kind == Kind::Statement ? QStringLiteral("03/01/2006 X 7,00 20 EUR 140,00 0,00 140,00")
                                                       : QStringLiteral("09/01/2006 COMPRA 4 EUR 40,00 0,00 40,00");
        const ListingRead read = readListingLines({header, c.bad, good}, c.kind, QStringLiteral("f"));
        // Each bad line gives exactly one message: "Linea error : " followed by the line quoted
        // untrimmed, as "   suelta " shows.
        EXPECT_EQ(read.messages, QStringList{QStringLiteral("Linea error : ") + c.bad});
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].fecha, ExtraerPalabra(good, 1));
    }
}

TEST(StatementListing, HeadersStartTheDataByKind)
{
    const QString data = QStringLiteral("09/01/2006 COMPRA 4 EUR 40,00 0,00 40,00");
    const QString sclData = QStringLiteral("03/01/2006 X 7,00 20 EUR 140,00 0,00 140,00");
    // An indented header counts in a screen listing only.
    ListingRead read = readListingLines({"basura de cabecera", "  " + kTxtHeader + "  ", data}, Kind::ScreenListing,
                                        QStringLiteral("p.TXT"));
    EXPECT_TRUE(read.headerSeen);
    EXPECT_EQ(read.rows.size(), 1u);
    EXPECT_TRUE(read.messages.isEmpty());

    // A statement header must start at the first column, so this file finds none. The result is no
    // rows, headerSeen false and one message naming the file.
    read = readListingLines({"  " + kSclHeader, sclData}, Kind::Statement, QStringLiteral("e.SCL"));
    EXPECT_FALSE(read.headerSeen);
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.messages, QStringList{QStringLiteral("FICHERO NO VALIDO : e.SCL")});

    // Only the first 15 characters count, accents and case as written.
    read = readListingLines({QStringLiteral("Fecha operaciónXYZ"), sclData}, Kind::Statement, QStringLiteral("e.SCL"));
    EXPECT_EQ(read.rows.size(), 1u);
    // Without the accent, the first 15 characters no longer match, so the file is invalid.
    read = readListingLines({QStringLiteral("Fecha operacion   Descripción"), sclData}, Kind::Statement,
                            QStringLiteral("e.SCL"));
    EXPECT_EQ(read.messages, QStringList{QStringLiteral("FICHERO NO VALIDO : e.SCL")});

    // A screen listing without header reads nothing and says nothing.
    read = readListingLines({data}, Kind::ScreenListing, QStringLiteral("p.TXT"));
    EXPECT_TRUE(read.rows.empty());
    EXPECT_TRUE(read.messages.isEmpty());

    // A header with no data after it, or as the last line of the file.
    for (const QStringList &lines : {QStringList{kSclHeader}, QStringList{kSclHeader, "", "   "}}) {
        read = readListingLines(lines, Kind::Statement, QStringLiteral("e.SCL"));
        EXPECT_TRUE(read.headerSeen);
        EXPECT_TRUE(read.rows.empty());
        EXPECT_TRUE(read.messages.isEmpty());
    }

    // The line after a header is data even when it is a header again; the
    // header after that is skipped as a header.
    read = readListingLines({kTxtHeader, kTxtHeader, data, kTxtHeader, data}, Kind::ScreenListing,
                            QStringLiteral("p.TXT"));
    // Trace: the first header starts the data and the second is refused as a data line of the
    // wrong count. The first data line is a row, the third header is skipped, and the last data
    // line is the second row.
    EXPECT_EQ(read.messages, QStringList{QStringLiteral("Linea error : ") + kTxtHeader});
    EXPECT_EQ(read.rows.size(), 2u);
}

TEST(StatementListing, MarkerLinesNameTheCompanyAfterTheHeader)
{
    const QString data = QStringLiteral("09/01/2006 COMPRA 4 EUR 40,00 0,00 40,00");
    // After the header, a two-word line starting exactly with codigoTP sets the marker. Its
    // company has underscores turned into blanks, so Banco_X becomes Banco X; the blank line
    // before it is skipped.
    ListingRead read = readListingLines({kTxtHeader, data, "", QStringLiteral("codigoTP Banco_X")},
                                        Kind::ScreenListing, QStringLiteral("p.TXT"));
    EXPECT_TRUE(read.markerSeen);
    EXPECT_EQ(read.markerCompany, QStringLiteral("Banco X"));
    EXPECT_EQ(read.rows.size(), 1u);
    EXPECT_TRUE(read.messages.isEmpty());

    // Before the header a marker is not read; in other letter case it is an
    // ordinary two-word line, skipped without a message.
    for (const QStringList &lines : {QStringList{"codigoTP Banco_X", kTxtHeader, data},
                                     QStringList{kTxtHeader, "CODIGOTP Banco_X", "otra cosa"}}) {
        // Neither list may give a marker or a message. Before the header nothing is read, and
        // "CODIGOTP Banco_X" and "otra cosa" are two-word lines that are dropped.
        read = readListingLines(lines, Kind::ScreenListing, QStringLiteral("p.TXT"));
        EXPECT_FALSE(read.markerSeen);
        EXPECT_TRUE(read.messages.isEmpty());
    }
    // A marker of three words is a line error.
    read = readListingLines({kTxtHeader, "codigoTP Banco X"}, Kind::ScreenListing, QStringLiteral("p.TXT"));
    EXPECT_FALSE(read.markerSeen);
    EXPECT_EQ(read.messages.size(), 1);
}

// Each test gets a fresh temporary folder, which is removed with the fixture. write returns the
// full path and records a file that cannot be opened without stopping the test.
class StatementFiles : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray bytes(const QString &name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(StatementFiles, StatementsComeFirstThenScreenListingsEachByName)
{
    // Besides real listings, the folder holds a bare SCL, a .bak, a .doc and a subfolder named
    // carpeta.SCL, none of which may be listed.
    for (const char *name : {"b.txt", "Z.SCL", "a.TXT", "c.scl", "notas.doc", "SCL", "x.SCL.bak"})
        write(QString::fromLatin1(name), "");
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.SCL"));
    QStringList names;
    for (const QString &path : statementFiles(dir.path()))
        names << QFileInfo(path).fileName();
    // Statements (.SCL) come before screen listings (.TXT), and extensions match in any case.
    // Within each group names sort without regard to case, so c.scl precedes Z.SCL and a.TXT
    // precedes b.txt.
    EXPECT_EQ(names, (QStringList{"c.scl", "Z.SCL", "a.TXT", "b.txt"}));
    // A missing folder and an empty path both give an empty list.
    EXPECT_EQ(statementFiles(dir.filePath(QStringLiteral("no-existe"))), QStringList());
    EXPECT_EQ(statementFiles(QString()), QStringList());
}

TEST_F(StatementFiles, AListingIsReadInWindows1252WithCarriageReturnLineEnds)
{
    // "Fecha operación" and "SUBSCRIPCIÓN" in windows-1252, lines ended by a
    // bare carriage return.
    const QString path = write(QStringLiteral("p.TXT"),
                               "  Fecha operaci\xf3n Tipo\r09/01/2006 SUBSCRIPCI\xd3N 4 EUR 40,00 0,00 40,00\r");
    ListingRead read;
    // Read as a screen listing, the indented header counts and the 7-word line gets its price
    // computed: 40,00 / 4 = 10,00.
    ASSERT_EQ(readListingFile(path, &read), OutsideFile::Read);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].operacion, QStringLiteral("SUBSCRIPCIÓN"));
    EXPECT_EQ(read.rows[0].precio, QStringLiteral("10,00"));

    // A missing file and a .doc file both return Unreadable.
    EXPECT_EQ(readListingFile(dir.filePath(QStringLiteral("falta.TXT")), &read), OutsideFile::Unreadable);
    EXPECT_EQ(readListingFile(write(QStringLiteral("otra.doc"), "x"), &read), OutsideFile::Unreadable);
}

TEST_F(StatementFiles, TheMarkerIsAppendedAfterTheLastByteAndReadBack)
{
    // The marker is wrapped in CR LF on both sides, its blanks become underscores, and it is
    // written in windows-1252, so Ñ is the single byte 0xD1.
    EXPECT_EQ(markerLineBytes(QStringLiteral("BANCO X")), QByteArray("\r\ncodigoTP BANCO_X\r\n"));
    EXPECT_EQ(markerLineBytes(QStringLiteral("PEÑA")), QByteArray("\r\ncodigoTP PE\xd1" "A\r\n"));

    // The listing has no line end after its last line, so the marker's leading CR LF is what puts
    // the marker on a line of its own.
    const QByteArray listing = "Fecha operaci\xf3n\r\n09/01/2006 COMPRA 4 EUR 40,00 0,00 40,00";
    const QString path = write(QStringLiteral("p.TXT"), listing);
    ASSERT_TRUE(appendMarkerLine(path, QStringLiteral("BANCO X")));
    EXPECT_EQ(bytes(QStringLiteral("p.TXT")), listing + "\r\ncodigoTP BANCO_X\r\n");
    ListingRead read;
    ASSERT_EQ(readListingFile(path, &read), OutsideFile::Read);
    EXPECT_TRUE(read.markerSeen);
    EXPECT_EQ(read.markerCompany, QStringLiteral("BANCO X"));
    EXPECT_EQ(read.rows.size(), 1u);

    // An underscore of the short name itself comes back as a blank.
    ASSERT_TRUE(appendMarkerLine(path, QStringLiteral("A_B")));
    // The file now holds two marker lines, and the later one is what markerCompany reports.
    ASSERT_EQ(readListingFile(path, &read), OutsideFile::Read);
    EXPECT_EQ(read.markerCompany, QStringLiteral("A B"));

    // A listing that is gone is not created again.
    EXPECT_FALSE(appendMarkerLine(dir.filePath(QStringLiteral("falta.TXT")), QStringLiteral("X")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("falta.TXT"))));
}

// A link in the statements folder is no listing of the folder: it is not
// listed, and a marker line is never appended through one.
TEST_F(StatementFiles, LinksAreNeitherListedNorMarked)
{
    write(QStringLiteral("a.TXT"), "");
    // Both links carry listing extensions, so only their being links keeps them out of the list.
    const PlantedLink listing(dir.filePath(QStringLiteral("b.SCL")));
    const PlantedLink screen(dir.filePath(QStringLiteral("c.TXT")));
    QStringList names;
    for (const QString &path : statementFiles(dir.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, QStringList{QStringLiteral("a.TXT")});

    EXPECT_FALSE(appendMarkerLine(screen.name(), QStringLiteral("BANCO X")));
    EXPECT_TRUE(screen.victimUntouched());
    EXPECT_TRUE(screen.stillALink());
}

} // namespace
