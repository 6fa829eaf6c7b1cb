// The operations report, byte for byte, and how it is written and opened.
#include "ledger/OperationsReport.h"

#include "support/FileSafety.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

namespace {

struct OperationsReportTest : ProgramFixture {
    // Reads the report back; a file that cannot be opened yields marker text, so the failure
    // output shows it.
    QByteArray written()
    {
        QFile f(operationsReportPath(folder.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

// The page's fixed head, as bytes.
QByteArray head()
{
    // Every line ends in CRLF and the page declares windows-1252, the encoding of the non-ASCII
    // bytes in the rows below.
    return "<HTML>\r\n"
           "<HEAD>\r\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
           "<META NAME=\"Generator\" CONTENT=\"www.example.org\">\r\n"
           "</HEAD>\r\n"
           "<BODY LINK=\"#0000ff\" VLINK=\"#800080\">\r\n"
           "<P><FONT SIZE=\"6\"><A HREF=\"https://www.example.org/tolvena-pelmaro/\">Tolvena Pelmaro</A> "
           "</FONT></P>\r\n"
           "<P><FONT SIZE=\"2\">Operaciones &nbsp;</FONT></P>\r\n"
           "<TABLE FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"100%\" BORDER=\"1\">\r\n"
           "<TR ALIGN=\"CENTER\" VALIGN=\"Top\">\r\n"
           "<TH WIDTH=\"10%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Fecha"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"4%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">"
           "Operaci&oacute;n</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"8%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Cantidad"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"16%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Valor"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"8%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Precio"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"8%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Comisiones"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "<TH WIDTH=\"10%\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\"><P ALIGN=\"CENTER\"><B><FONT SIZE=\"2\">Total"
           "</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>\r\n"
           "</TR>\r\n";
}

// One table row with its seven cells in column order; spacing inside the tags differs from cell to
// cell and must match byte for byte.
QByteArray row(const QByteArray &fecha, const QByteArray &verb, const QByteArray &cantidad, const QByteArray &valor,
               const QByteArray &precio, const QByteArray &comisiones, const QByteArray &total)
{
    return "<TR>\r\n"
           "<TD ALIGN = \"CENTER\"  VALIGN=\"TOP\"><P>&nbsp;" + fecha + "</P></TD>\r\n"
           "<TD ALIGN = \"RIGHT\" VALIGN=\"TOP\"><P>" + verb + "&nbsp;&nbsp; </P></TD>\r\n"
           "<TD ALIGN=\"RIGHT\"  VALIGN=\"TOP\"><P>" + cantidad + "&nbsp;</P></TD>\r\n"
           "<TD VALIGN=\"TOP\"><P>&nbsp;" + valor + "</P></TD>\r\n"
           "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>" + precio + "&nbsp;</P></TD>\r\n"
           "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>" + comisiones + "&nbsp;</P></TD>\r\n"
           "<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>" + total + "&nbsp;</P></TD>\r\n"
           "</TR>\r\n";
}

const QByteArray kEnd = "</TABLE></BODY></HTML>\r\n";

TEST_F(OperationsReportTest, WritesTheListedRowsByteForByteAndOpensThePage)
{
    // The eighth field is the commission; the broker text is not written to the page.
    const std::vector<HistoryLine> rows = {
        {"09/01/2006", "compré", "100", "TELEFÓNICA", "12,50", "1262,40", "en Banco", 12.4},
        {"10/01/2006", "vendí", "100", "A&B <Cía>", "12,50", "1237,60", "en ", -12.4},
        {"11/01/2006", "", "3", "BBVA", "7,00", "21,00", "en ", 0},
        {"12/01/2006", "compré", "10", "ŁÓDŹ", "1,00", "10,25", "en ", 0.25},
    };
    ASSERT_TRUE(InformeHtml(folder.path(), rows));
    // 09/01/2006 becomes 09/01/06; commission 12.4 prints 12,4, -12.4 keeps its sign, 0 prints
    // "0," and 0.25 prints 0,25; the amount fills Total; &, < and > are escaped; characters
    // windows-1252 has become single bytes, the others numeric references.
    const QByteArray expected = head() +
                                row("09/01/06", "compr\xE9", "100", "TELEF\xD3NICA", "12,50", "12,4", "1262,40") +
                                row("10/01/06", "vend\xED", "100", "A&amp;B &lt;C\xED" "a&gt;", "12,50", "-12,4",
                                    "1237,60") +
                                row("11/01/06", "", "3", "BBVA", "7,00", "0,", "21,00") +
                                row("12/01/06", "compr\xE9", "10", "&#321;\xD3" "D&#377;", "1,00", "0,25", "10,25") +
                                kEnd;
    EXPECT_EQ(written(), expected);
    // The fake records the report's absolute path, once per report.
    ASSERT_EQ(fake->reports.size(), 1u);
    EXPECT_EQ(fake->reports[0], QDir(folder.path()).absoluteFilePath("historico.htm"));

    // A second report replaces the first; an empty list keeps the header row.
    ASSERT_TRUE(InformeHtml(folder.path(), {}));
    // head() holds the header row, so an empty list still gives a table with no data rows.
    EXPECT_EQ(written(), head() + kEnd);
    EXPECT_EQ(fake->reports.size(), 2u);
}

TEST_F(OperationsReportTest, APageTheDesktopCannotOpenIsToldWithItsFullPath)
{
    // The fake desktop now fails to open the page.
    fake->refuseOpen = true;
    // The page was written, so the call still reports true and tells the user where to find it.
    EXPECT_TRUE(InformeHtml(folder.path(), {}));
    const QString path = QDir(folder.path()).absoluteFilePath("historico.htm");
    ASSERT_EQ(fake->reports.size(), 1u);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(fake->boxes[0].prompt.endsWith(QDir::toNativeSeparators(path))) << fake->boxes[0].prompt.toStdString();
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Information));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
}

TEST_F(OperationsReportTest, APageThatCannotBeWrittenIsToldAndNotOpened)
{
    // A path inside folders that do not exist, so the file cannot be created.
    const QString missing = folder.file("no/such/folder");
    EXPECT_FALSE(InformeHtml(missing, {}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(fake->boxes[0].prompt.startsWith(QStringLiteral("No se ha podido escribir el informe")));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    // Nothing is handed to the desktop once the write failed.
    EXPECT_TRUE(fake->opened.empty());
}

TEST_F(OperationsReportTest, ThePageIsTheOwnersOnlyAndNeverWrittenThroughALink)
{
    // With PermissiveUmask in scope and a PlantedLink at the report's path, the write must leave
    // the link's victim as it was and put a private file in the link's place; on failure the mode
    // prints in octal.
    const PermissiveUmask umask;
    const PlantedLink link(operationsReportPath(folder.path()));
    EXPECT_TRUE(InformeHtml(folder.path(), {}));
    EXPECT_TRUE(link.victimUntouched());
    EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
}

} // namespace
