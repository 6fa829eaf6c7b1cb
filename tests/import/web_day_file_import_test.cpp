// A web day file into quote rows: what is added, what stops the reading,
// who is asked about unknown tickers and when, and what happens to the file.
#include "core/CompanyLookup.h"
#include "import/StoredDays.h"
#include "import/WebDayFileImport.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QDate kDay(2006, 1, 9);

class WebDayFileTest : public ProgramFixture {
protected:
    WebDayFileTest()
    {
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN'), "
                                  "(7, 'INDITEX', 'INDITEX', 'ITX')"));
        OpenCompanies();
    }

    // The user's side of the add-company dialog: records the ticker, and
    // creates the company under `createAs` (nothing when it is empty, as a
    // cancelled dialog).
    CompanyAsker asker()
    {
        return [this](const QString &ticker) {
            asked << ticker;
            askedInTransaction = askedInTransaction || gDB().inTransaction();
            if (!createAs.isEmpty())
                gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                                          "VALUES (?, ?, ?, ?)"),
                           {nextCode++, ticker, ticker, createAs});
            return true;
        };
    }
    bool import(const QString &path) { return Importa_txt_inet(path, kDay, asker()); }

    QString dayFile(const QByteArray &content) const
    {
        const QString path = folder.file(QStringLiteral("090106.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    // Every quote row as "Valor Fecha Anterior Ultimo Dif Volumen Maximo minimo Efect".
    QStringList rows() const
    {
        QStringList out;
        Statement st = gDB().prepare(QStringLiteral(
            "SELECT Valor, Fecha, Anterior, Ultimo, ifnull(Dif, 'null'), Volumen, Maximo, minimo, Efect "
            "FROM bolsa ORDER BY rowid"));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << st.value(i).toString();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    QStringList asked;
    bool askedInTransaction = false;
    QString createAs;  // the ticker the fake dialog gives a new company; empty = cancelled
    int nextCode = 100;
};

TEST(WebDayFileFields, CommasAndFields)
{
    EXPECT_EQ(CuantasComas(QStringLiteral("TEF,20060109,1,2,3,4,5")), 6);
    EXPECT_EQ(CuantasComas(QString()), 0);
    EXPECT_EQ(CuantasComas(QStringLiteral(",,")), 2);

    const QString line = QStringLiteral(" TEF ,20060109,1.5,,x,4");
    EXPECT_EQ(Enlacolumna(line, 1), QStringLiteral(" TEF "));
    EXPECT_EQ(Enlacolumna(line, 2), QStringLiteral("20060109"));
    EXPECT_EQ(Enlacolumna(line, 4), QString());
    EXPECT_EQ(Enlacolumna(line, 6), QStringLiteral("4"));
    EXPECT_EQ(Enlacolumna(line, 9), QStringLiteral("4"));  // beyond the last field
    EXPECT_EQ(Enlacolumna(QStringLiteral("abc"), 1), QStringLiteral("abc"));
    EXPECT_EQ(Enlacolumna(QStringLiteral("abc,"), 2), QString());
}

// The rules of a file as a table: its content, the result, the rows added.
TEST_F(WebDayFileTest, FilesAsATable)
{
    struct Case {
        const char *what;
        QByteArray content;
        bool result;
        QStringList rows;
    };
    const QString tef = QStringLiteral("1 2006-01-09 0 10.5 null 2000 11 10 21");
    const QString san = QStringLiteral("2 2006-01-09 0 12.5 null 300 12.5 12.5 3.75");
    const Case cases[] = {
        {"normal file, CRLF, high 0 takes the close",
         "TEF,20060109,10,11,10,10.5,2000\r\nSAN,20060109,12,0,9,12.5,300\r\n", true, {tef, san}},
        {"LF endings and no final line end", "TEF,20060109,10,11,10,10.5,2000\nSAN,20060109,12,0,9,12.5,300", true,
         {tef, san}},
        {"CR endings", "TEF,20060109,10,11,10,10.5,2000\rSAN,20060109,12,0,9,12.5,300\r", true, {tef, san}},
        {"empty file", "", false, {}},
        {"trailing empty line", "TEF,20060109,10,11,10,10.5,2000\r\n\r\n", false, {tef}},
        {"wrong date stops, earlier rows stay", "TEF,20060109,10,11,10,10.5,2000\nSAN,20060110,12,0,9,12.5,300\n",
         false, {tef}},
        {"date with blanks is the day", "TEF, 20060109 ,10,11,10,10.5,2000\n", true, {tef}},
        {"date with hyphens stops", "TEF,2006-01-09,10,11,10,10.5,2000\n", false, {}},
        {"error page", "<html><body>Not found</body></html>\n", false, {}},
        {"one comma too many", "TEF,20060109,10,11,10,10.5,2000,7\n", false, {}},
        {"high and close 0 keep the low", "ITX,20060109,0,0,3,0,0\n", true,
         {QStringLiteral("7 2006-01-09 0 0 null 0 0 3 0")}},
        {"numbers read as far as they go", "ITX,20060109,a,11x,b,25.0x,1 000\n", true,
         {QStringLiteral("7 2006-01-09 0 25 null 1000 11 0 25")}},
        {"ticker in another case, with blanks", " tef ,20060109,10,11,10,10.5,2000\n", true, {tef}},
        {"'.D' ticker skipped without a dialog", "ABC.D,20060109,1,1,1,1,1\nTEF,20060109,10,11,10,10.5,2000\n", true,
         {tef}},
        {"portfolio-like ticker skipped", "TOLVENA,20060109,1,1,1,1,1\n", false, {}},
        {"empty ticker skipped", ",20060109,1,1,1,1,1\n", false, {}},
        {"quote in a ticker is only a value", "T'EF,20060109,1,1,1,1,1\n", false, {}},
        {"overlong line stops", "TEF,20060109,10,11,10,10.5," + QByteArray(100000, '7') + "\n", false, {}},
        {"bytes that are not text", QByteArray("TEF\x00\xff\x81,20060109,1,1,1,1,1\n\x01\x02", 28), false, {}},
        {"a company's later lines skipped", "TEF,20060109,10,11,10,10.5,2000\nSAN,20060109,12,0,9,12.5,300\n"
         " tef ,20060109,99,99,99,99,9\nTEF,20060109,1,1,1,1,1\n", true, {tef, san}},
        {"later line skipped also after a stop", "TEF,20060109,10,11,10,10.5,2000\nTEF,20060109,1,1,1,1,1\nX\n",
         false, {tef}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        const QString path = dayFile(c.content);
        EXPECT_EQ(import(path), c.result);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_FALSE(QFile::exists(path));
    }
    // Only the unknown tickers without ".D" were offered for creation.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0), QStringLiteral("T'EF"));
    EXPECT_EQ(asked.at(1).left(3), QStringLiteral("TEF"));
}

TEST_F(WebDayFileTest, MissingFileAddsNothing)
{
    EXPECT_FALSE(import(folder.file(QStringLiteral("nothing.txt"))));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(WebDayFileTest, DayAlreadyPresentIsRefusedAndTheFileDeleted)
{
    gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (7, '2006-01-09', 3)"));
    const QString path = dayFile("TEF,20060109,10,11,10,10.5,2000\nNEW,20060109,1,1,1,1,1\n");
    const int stored = StoredDays::count();
    EXPECT_FALSE(import(path));
    EXPECT_EQ(StoredDays::count(), stored);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rows(), QStringList{QStringLiteral("7 2006-01-09  3 null    ")});
    EXPECT_FALSE(QFile::exists(path));

    // Another day goes in beside it.
    const QString next = dayFile("TEF,20060110,10,11,10,10.5,2000\n");
    EXPECT_TRUE(Importa_txt_inet(next, kDay.addDays(1), asker()));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(StoredDays::count(), stored + 1) << "the new day counts for the windows that show quotes";
}

// Unknown tickers are offered in file order, before anything is written
// and outside any transaction; a company created at the first offer serves
// its later lines, of which only the first is stored.
TEST_F(WebDayFileTest, UnknownTickersAreAskedFirstInFileOrder)
{
    createAs = QStringLiteral("NEW");
    int rowsWhenAsked = -1;
    const CompanyAsker ask = asker();
    const QString path = dayFile("TEF,20060109,10,11,10,10.5,2000\n NEW ,20060109,1,2,1,2,500\n"
                                 "NEW,20060109,1,4,1,4,500\n");
    EXPECT_TRUE(Importa_txt_inet(path, kDay, [&](const QString &ticker) {
        rowsWhenAsked = int(rows().size());
        return ask(ticker);
    }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("NEW")});
    EXPECT_FALSE(askedInTransaction);
    EXPECT_EQ(rowsWhenAsked, 0);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-09 0 10.5 null 2000 11 10 21"),
                                   QStringLiteral("100 2006-01-09 0 2 null 500 2 1 1")}));
}

TEST_F(WebDayFileTest, UnknownTickerCancelledOrChangedIsSkippedEachTime)
{
    const QByteArray content = "NEW,20060109,1,2,1,2,500\nTEF,20060109,10,11,10,10.5,2000\nNEW,20060109,1,2,1,2,500\n"
                               "OTHER,20060109,1,2,1,2,500\n";
    // Cancelled every time: asked once per line, in file order, the lines
    // skipped, the file still read to its end.
    EXPECT_TRUE(import(dayFile(content)));
    EXPECT_EQ(asked, QStringList({QStringLiteral("NEW"), QStringLiteral("NEW"), QStringLiteral("OTHER")}));
    EXPECT_EQ(rows().size(), 1);

    // The user typed another ticker in the dialog: the line is still
    // skipped, and the day, with no row left to store, is not imported.
    gDB().exec(QStringLiteral("DELETE FROM bolsa"));
    asked.clear();
    createAs = QStringLiteral("OTHER");
    EXPECT_FALSE(import(dayFile("NEW,20060109,1,2,1,2,500\n")));
    EXPECT_EQ(asked, QStringList{QStringLiteral("NEW")});
    EXPECT_TRUE(rows().isEmpty());
}

// A failure while storing rolls the whole file back and keeps it for a
// later run; nothing of the day is left to make it count as present. A
// company the user created on the way stays: it was not part of the day.
TEST_F(WebDayFileTest, StoreFailureRollsBackTheDayAndKeepsTheFile)
{
    gDB().exec(QStringLiteral("CREATE TRIGGER refuse_itx BEFORE INSERT ON bolsa WHEN NEW.Valor = 7 "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    createAs = QStringLiteral("NEW");
    const QString path = dayFile("TEF,20060109,10,11,10,10.5,2000\nNEW,20060109,1,1,1,1,1\nITX,20060109,1,1,1,1,1\n");
    EXPECT_THROW(import(path), DatabaseError);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(gDB().inTransaction());
    EXPECT_EQ(asked, QStringList{QStringLiteral("NEW")});
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM Codigo_Empresas WHERE ABREVIATURA3 = 'NEW'")).toInt(), 1);
}

} // namespace
