// The day file and the ticker list read from bytes: the day of the first
// line, the values of each company line, the lines passed over, and the
// pairs of the ticker list.
#include "import/DayFile.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

DayFile read(const QByteArray &bytes) { return readDayFile(bytes); }

QString lineText(const DayFileLine &l)
{
    return QStringLiteral("[%1] %2 %3 %4 %5 %6 %7 %8")
        .arg(l.company)
        .arg(l.anterior)
        .arg(l.ultimo)
        .arg(l.dif)
        .arg(l.volumen)
        .arg(l.maximo)
        .arg(l.minimo)
        .arg(l.efect);
}

} // namespace

TEST(DayFile, FirstLineNamesTheDay)
{
    const struct {
        const char *first;
        QDate day;
    } cases[] = {
        {"02/01/2006", QDate(2006, 1, 2)},
        {"tp02/01/2006", QDate(2006, 1, 2)},
        {"tp 2/1/06", QDate(2006, 1, 2)},
        {"TP02/01/2006", QDate()},
        {"Tp02/01/2006", QDate()},
        {"31/02/2006", QDate()},
        {"TEF,1,2,3,4,5,6,7", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        const DayFile file = read(QByteArray(c.first) + "\r\nTEF,1,2,3,4,5,6,7\r\n");
        EXPECT_EQ(file.day, c.day) << c.first;
        // A foreign file yields no line at all.
        EXPECT_EQ(file.lines.size(), c.day.isValid() ? 1 : 0) << c.first;
    }
}

TEST(DayFile, CompanyLinesAndLinesPassedOver)
{
    const DayFile file = read(
        "tp09/01/2006\r\n"
        "TEF,10.5,10.75,2.38,2000,11,10.25,21.5\r\n"     // as it stands
        "ABCDEFGHIJ KL,1,5.25,0,100,0,4,0.5\r\n"         // 13 characters; no high: the close for both ends
        "ZERO,1,0,0,100,0,4,0\n"                         // no high and no close: the low stays
        "BAD,1,2,3\r\n"                                  // three commas
        "\r\n"                                           // a blank line
        " SAN ,x,12abc,, 1000,13,11.5,-\r"                 // numbers from their leading characters
        "LAST,1,2,3,4,5,6,7");                           // no line end
    EXPECT_EQ(file.day, QDate(2006, 1, 9));
    QStringList lines;
    for (const DayFileLine &l : file.lines)
        lines << lineText(l);
    EXPECT_EQ(lines, QStringList({QStringLiteral("[TEF] 10.5 10.75 2.38 2000 11 10.25 21.5"),
                                  QStringLiteral("[ABCDEFGHIJ ] 1 5.25 0 100 5.25 5.25 0.5"),
                                  QStringLiteral("[ZERO] 1 0 0 100 0 4 0"),
                                  QStringLiteral("[ SAN ] 0 12 0 1000 13 11.5 0"),
                                  QStringLiteral("[LAST] 1 2 3 4 5 6 7")}));
    EXPECT_EQ(file.badLines, 2);
}

TEST(DayFile, OverlongLineIsPassedOverAndReadingGoesOn)
{
    const DayFile file = read("02/01/2006\n" + QByteArray(10000, 'x') + ",1,2,3,4,5,6,7\nTEF,1,2,3,4,5,6,7\n");
    ASSERT_EQ(file.lines.size(), 1);
    EXPECT_EQ(file.lines.first().company, QStringLiteral("TEF"));
    EXPECT_EQ(file.badLines, 1);
}

// Every line after the first counts toward the lines read, a bad one too:
// a file of blank lines cannot hide a company line past the limit.
TEST(DayFile, BadLinesCountTowardTheLineLimit)
{
    const struct {
        int blanks;
        int companies;
        bool cut;
    } cases[] = {
        {DayFileMaxLines - 1, 1, false},
        {DayFileMaxLines, 0, true},
    };
    for (const auto &c : cases) {
        QByteArray bytes = "02/01/2006\n";
        bytes += QByteArray(c.blanks, '\n') + "TEF,1,2,3,4,5,6,7\n";
        const DayFile file = read(bytes);
        EXPECT_EQ(file.lines.size(), c.companies) << c.blanks;
        EXPECT_EQ(file.badLines, c.blanks) << c.blanks;
        EXPECT_EQ(file.cutAtLineLimit, c.cut) << c.blanks;
    }
}

// The whole file decides: UTF-8 when every line is UTF-8, windows-1252 as
// soon as one is not; the first 11 characters are counted after decoding.
TEST(DayFile, ReadAsUtf8OnlyWhenTheWholeFileIsUtf8)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList companies;
    } cases[] = {
        {"UTF-8", "02/01/2006\nENAG\xC3\x81S,1,2,3,4,5,6,7\nCOMPA\xC3\x91\xC3\x8D" "A ESPA,1,2,3,4,5,6,7\n",
         {"ENAGÁS", "COMPAÑÍA ES"}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFtp02/01/2006\nENAG\xC3\x81S,1,2,3,4,5,6,7\n", {"ENAGÁS"}},
        {"windows-1252", "02/01/2006\nENAG\xC1S,1,2,3,4,5,6,7\n", {"ENAGÁS"}},
        {"one windows-1252 line makes the whole file so", "02/01/2006\nENAG\xC3\x81S,1,2,3,4,5,6,7\nCAF\xC9,1,2,3,4,5,6,7\n",
         {"ENAGÃ\u0081S", "CAFÉ"}},
        {"a sequence cut off at the end", "02/01/2006\nENAG\xC3\x81S,1,2,3,4,5,6,7\n\xC3", {"ENAGÃ\u0081S"}},
    };
    for (const auto &c : cases) {
        const DayFile file = read(c.bytes);
        EXPECT_EQ(file.day, QDate(2006, 1, 2)) << c.what;
        QStringList companies;
        for (const DayFileLine &l : file.lines)
            companies << l.company;
        EXPECT_EQ(companies, c.companies) << c.what;
    }
}

TEST(TickerList, PairsOfFields)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList pairs;
    } cases[] = {
        {"lines", "REPSOL,REP\r\nNOSUCH,NSH\r\n", {"REPSOL=REP", "NOSUCH=NSH"}},
        {"one line", "REPSOL,REP,TELEFONICA,TEF", {"REPSOL=REP", "TELEFONICA=TEF"}},
        {"quoted and blanks", "\"BANCO, SA\" , \" B \"\n  IBERDROLA  ,IBE\n", {"BANCO, SA= B ", "IBERDROLA=IBE"}},
        {"last without ticker", "REPSOL,REP\nALONE\n", {"REPSOL=REP"}},
        {"blank lines", "\n\nREPSOL\nREP\n\n", {"REPSOL=REP"}},
        {"empty", "", {}},
        {"UTF-8", "\xEF\xBB\xBF" "ENAG\xC3\x81S,ENG\r\nCAF,CAF\r\n", {"ENAGÁS=ENG", "CAF=CAF"}},
        {"windows-1252", "ENAG\xC1S,ENG\r\n", {"ENAGÁS=ENG"}},
    };
    for (const auto &c : cases) {
        QStringList pairs;
        for (const TickerPair &p : readTickerList(c.bytes).pairs)
            pairs << p.shortName + QLatin1Char('=') + p.ticker;
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
}

// A ticker comes on one line, without control characters, and no longer
// than a ticker can be; a longer one is refused by its short name.
TEST(TickerList, TickersAreCleanedAndOverlongOnesRefused)
{
    const QByteArray twenty(TickerMaxChars, 'T');
    const TickerList list = readTickerList(QByteArray("A,\"R\x1b" "E\r\nP") + '\0' + "\"\r\nB,\"X\tY\x0bZ\"\r\nC," +
                                           twenty + "\r\nD," + twenty + "U\r\nE,\"" + QByteArray(1'000'000, 'M') +
                                           "\"\r\n");
    QStringList pairs;
    for (const TickerPair &p : list.pairs)
        pairs << p.shortName + QLatin1Char('=') + p.ticker;
    EXPECT_EQ(pairs, QStringList({"A=RE P", "B=X Y Z", "C=" + QString::fromLatin1(twenty)}));
    EXPECT_EQ(list.refused, QStringList({"D", "E"}));
}

// A list is read up to its most pairs; blank lines after them cut nothing.
TEST(TickerList, ReadsUpToItsMostPairs)
{
    QByteArray pairs;
    for (qsizetype i = 0; i < TickerListMaxPairs; ++i)
        pairs += "N" + QByteArray::number(i) + ",T\r\n";
    const struct {
        QByteArray after;
        bool cut;
    } cases[] = {
        {"\r\n  \r\n", false},
        {"MAS,M\r\n", true},
        {"SOLO\r\n", true},
    };
    for (const auto &c : cases) {
        const TickerList list = readTickerList(pairs + c.after);
        EXPECT_EQ(list.pairs.size(), TickerListMaxPairs) << c.after.constData();
        EXPECT_EQ(list.pairs.last().shortName, QStringLiteral("N%1").arg(TickerListMaxPairs - 1));
        EXPECT_EQ(list.cut, c.cut) << c.after.constData();
    }
}
