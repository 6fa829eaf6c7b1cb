// The holdings report tolvena.htm, byte for byte.
#include "holdings/HoldingsReport.h"
#include "support/FileSafety.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The sample page's inputs. The user name and the site address hold &, < and >, which the page
// must escape. The company name holds an accented letter and an Ω, which is not in Windows-1252,
// so the page must write it as a numeric character reference. The row and total strings already
// carry the trailing spaces the window pads its cells with, and the page keeps them ahead of its
// own &nbsp;.
HoldingsReportContent sample()
{
    HoldingsReportContent c;
    c.usuario = QStringLiteral("José & <Ana>");
    c.today = QDate(2006, 1, 9);
    c.siteName = QStringLiteral("www.example.org");
    c.siteAddress = QStringLiteral("https://www.example.org/t?a=1&b=2");
    // The ten cells follow the page's ten column headings in order, from Fecha Compra to %; the
    // page writes each of them as given, except the first.
    c.rows.push_back({"09-01-2003  ", "1.500  ", "  TELEFÓNICA Ω", "60,98 %  ", "12,50   ", "12,35   ",
                      "1.010,00   ", "1.250,00   ", "240,00   ", "25, %"});
    // The totals fill the second table: cost, current value, gain and percent. The gain's text
    // also picks that table's third heading, as the next test checks.
    c.totals = {"2.020,00 ", "2.050,00 ", "30,00 ", "1,49 % "};
    return c;
}

// The expected page is written with \n so it stays readable, then turned into CRLF, because the
// comparison is byte for byte.
QByteArray crlf(const char *text) { return QByteArray(text).replace("\n", "\r\n"); }

TEST(HoldingsReport, WritesThePageByteForByteInWindows1252WithCrlf)
{
    TestProgramFolder folder(false);
    const QString path = writeHoldingsReport(folder.path(), sample());
    ASSERT_EQ(path, folder.file(QStringLiteral("tolvena.htm")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = "<TH WIDTH=\"";
    const QByteArray mid = "\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">";
    const QByteArray tail = "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n";
    // Every heading cell has one layout and differs only in its title and width. The tail already
    // ends in CRLF, so these pieces are not passed through crlf.
    auto th = [&](const char *title, const char *width) { return head + width + mid + title + tail; };
    // The purchase date is the only cell rewritten: "09-01-2003  " becomes "&nbsp;09/01/03". Every
    // other cell keeps its padding and gains a trailing &nbsp;, and the share count gains two. The
    // accented letters appear as single Windows-1252 bytes, matching the charset the META line
    // declares.
    const QByteArray expected =
        crlf("<HTML>\n<HEAD>\n"
             "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\n"
             "<META NAME=\"Generator\" CONTENT=\"www.example.org\">\n"
             "</HEAD>\n<BODY LINK=\"#0000ff\" VLINK=\"#800080\">\n"
             "<P><FONT SIZE=\"6\"><A HREF=\"https://www.example.org/t?a=1&amp;b=2\">Tolvena Pelmaro</A> </FONT></P>\n"
             "<P><FONT SIZE=\"2\">Tolvena : Jos\xE9 &amp; &lt;Ana&gt; a 09/01/2006&nbsp;</FONT></P>\n"
             "<TABLE FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"100%\" BORDER=\"1\">\n"
             "<TR ALIGN=\"CENTER\" VALIGN=\"Top\">\n") +
        th("Fecha Compra", "10%") + th("T&iacute;tulos", "4%") + th("Valor", "16%") + th("% Tolvena", "8%") +
        th("P. Compra", "8%") + th("&Uacute;ltimo", "8%") + th("Coste Inversi&oacute;n", "10%") +
        th("Valor actual", "10%") + th("Beneficio", "10%") + th("%", "8%") +
        crlf("</TR>\n<TR>\n"
             "<TD ALIGN = \"CENTER\"  VALIGN=\"TOP\"><P>&nbsp;09/01/03</P></TD>\n"
             "<TD ALIGN = \"RIGHT\" VALIGN=\"TOP\"><P>1.500  &nbsp;&nbsp; </P></TD>\n"
             "<TD VALIGN=\"TOP\"><P>&nbsp;  TELEF\xD3NICA &#937;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\"  VALIGN=\"TOP\"><P>60,98 %  &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>12,50   &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>12,35   &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>1.010,00   &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>1.250,00   &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>240,00   &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>25, %&nbsp;</P></TD>\n"
             "</TR>\n"
             " </TABLE><P>\n"
             "<TABLE ALIGN=\"CENTER\" FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"55%\" BORDER=\"1\">\n"
             "<TR ALIGN=\"CENTER\" VALIGN=\"Top\">\n") +
        th("Coste Inversi&oacute;n", "10%") + th("Valor Actual", "10%") + th("Plusvalias Latentes", "10%") +
        th("% ", "8%") +
        crlf("</TR>\n<TR>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>2.020,00 &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>2.050,00 &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>30,00 &nbsp;</P></TD>\n"
             "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>1,49 % &nbsp;</P></TD>\n"
             "</TR>\n</TABLE></BODY></HTML>\n");
    // readAll takes the whole file, so a missing CRLF, a lone \n or an extra trailing byte fails
    // the test.
    EXPECT_EQ(f.readAll(), expected);
}

TEST(HoldingsReport, GainHeadingFollowsTheSignAndAnEmptyPortfolioHasNoRows)
{
    HoldingsReportContent c = sample();
    // With no holding rows, the only <TR> left on the page is the totals row, and the loop counts
    // exactly that.
    c.rows.clear();
    // Zero written as "0,00 " or as ",00 " keeps the Plusvalias heading. Any amount with a leading
    // minus, however small ("-0,01 ") or grouped in thousands ("-1.234 "), gives Minusvalias.
    const struct {
        const char *gain;
        const char *heading;
    } cases[] = {{"0,00 ", "Plusvalias Latentes"}, {",00 ", "Plusvalias Latentes"},
                 {"-0,01 ", "Minusvalias Latentes"}, {"-1.234 ", "Minusvalias Latentes"}};
    for (const auto &k : cases) {
        c.totals[2] = QString::fromLatin1(k.gain);
        // holdingsReportLines gives the page as lines without writing a file. The heading must be
        // the only line that mentions Latentes, and it must equal Cabecera's cell for the expected
        // title at width 10%.
        const QStringList lines = holdingsReportLines(c);
        EXPECT_EQ(lines.filter(QStringLiteral("Latentes")), QStringList{Cabecera(QLatin1String(k.heading), "10%")})
            << k.gain;
        EXPECT_EQ(lines.count(QStringLiteral("<TR>")), 1); // the totals row only
    }
}

TEST(HoldingsReport, AFileThatCannotBeWrittenGivesNoPath)
{
    TestProgramFolder folder(false);
    // A folder stands where the file should go.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("tolvena.htm")));
    // A folder named tolvena.htm stands where the file must be created, so the write fails and an
    // empty path is returned.
    EXPECT_EQ(writeHoldingsReport(folder.path(), sample()), QString());
    // folder.file("missing") names a folder that was never made, so this write also gives an empty
    // path.
    EXPECT_EQ(writeHoldingsReport(folder.file(QStringLiteral("missing")), sample()), QString());
}

// The report names the user and the holdings: it is the user's alone, and a
// link planted under its name is replaced, not written through.
TEST(HoldingsReport, ThePageIsTheOwnersOnlyAndNeverWrittenThroughALink)
{
    TestProgramFolder folder(false);
    // The umask is loosened for the test's span, so the owner-only mode checked below has to come
    // from writeHoldingsReport itself.
    const PermissiveUmask umask;
    const PlantedLink link(folder.file(QStringLiteral("tolvena.htm")));
    // The returned path is the link's own name, so the page takes the link's place.
    // victimUntouched then confirms that the file the link pointed to was not written.
    EXPECT_EQ(writeHoldingsReport(folder.path(), sample()), link.name());
    EXPECT_TRUE(link.victimUntouched());
    // On failure the mode is printed in octal, the form file permissions are usually read in.
    EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
}

} // namespace
