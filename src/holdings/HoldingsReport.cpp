/*
 * Builds the holdings page tolvena.htm as a list of HTML lines and writes it to a folder.
 * holdingsReportLines lays out a heading with the user and the date, a ten-column table made from
 * the window's row texts and a four-cell totals table. reportSite reads the site for the page head
 * from the settings. writeHoldingsReport joins the folder and the file name, writes the lines and
 * returns an empty text when writing fails. The row texts are used as the window shows them, so
 * the report keeps the window's order and currency.
 */
#include "holdings/HoldingsReport.h"

#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "text/HtmlReport.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

#include <QDir>
#include <QUrl>

namespace {

// Every right-aligned number cell uses this opening, and kRightEnd closes it with a non-breaking
// space as right padding.
const QString kRight = QStringLiteral("<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>");
const QString kRightEnd = QStringLiteral("&nbsp;</P></TD>");

} // namespace

QStringList holdingsReportLines(const HoldingsReportContent &c)
{
    QStringList l;
    l << htmlReportHead(c.siteName, c.siteAddress)
      << QStringLiteral("<P><FONT SIZE=\"2\">Tolvena : ") + htmlText(c.usuario) + QStringLiteral(" a ") +
             formatDate(c.today, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("&nbsp;</FONT></P>")
      << QStringLiteral("<TABLE FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"100%\" BORDER=\"1\">")
      << QStringLiteral("<TR ALIGN=\"CENTER\" VALIGN=\"Top\">");
    // The ten header cells with their width shares match the ten row texts in order; the grid's
    // days-held column is not among them.
    const char *headers[10][2] = {{"Fecha Compra", "10%"}, {"T&iacute;tulos", "4%"}, {"Valor", "16%"},
                                  {"% Tolvena", "8%"},     {"P. Compra", "8%"},     {"&Uacute;ltimo", "8%"},
                                  {"Coste Inversi&oacute;n", "10%"}, {"Valor actual", "10%"},
                                  {"Beneficio", "10%"},    {"%", "8%"}};
    for (const auto &h : headers)
        l << Cabecera(QLatin1String(h[0]), QLatin1String(h[1]));
    l << QStringLiteral("</TR>");

    for (const auto &row : c.rows) {
        l << QStringLiteral("<TR>");
        // The purchase date cell shows "dd-mm-yyyy"; the report writes it short.
        const QDate bought = readTypedDate(row[0].trimmed());
        l << QStringLiteral("<TD ALIGN = \"CENTER\"  VALIGN=\"TOP\"><P>&nbsp;") +
                 formatDate(bought, QStringLiteral("dd/mm/yy")) + QStringLiteral("</P></TD>");
        l << QStringLiteral("<TD ALIGN = \"RIGHT\" VALIGN=\"TOP\"><P>") + htmlText(row[1]) +
                 QStringLiteral("&nbsp;&nbsp; </P></TD>");
        l << QStringLiteral("<TD VALIGN=\"TOP\"><P>&nbsp;") + htmlText(row[2]) + QStringLiteral("</P></TD>");
        l << QStringLiteral("<TD ALIGN=\"RIGHT\"  VALIGN=\"TOP\"><P>") + htmlText(row[3]) + kRightEnd;
        // Cells 4 to 9 (share, price, close, cost, value and gain %) all use the same
        // right-aligned cell.
        for (int k = 4; k < 10; ++k)
            l << kRight + htmlText(row[size_t(k)]) + kRightEnd;
        l << QStringLiteral("</TR>");
    }

    l << QStringLiteral(" </TABLE><P>")
      << QStringLiteral("<TABLE ALIGN=\"CENTER\" FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"55%\" "
                        "BORDER=\"1\">")
      << QStringLiteral("<TR ALIGN=\"CENTER\" VALIGN=\"Top\">");
    // The gain heading follows the sign of the total gain text as SafeCDbl reads it, so a total of
    // 0 or an unreadable text is headed Plusvalias Latentes.
    l << Cabecera(QStringLiteral("Coste Inversi&oacute;n"), QStringLiteral("10%"))
      << Cabecera(QStringLiteral("Valor Actual"), QStringLiteral("10%"))
      << Cabecera(SafeCDbl(c.totals[2]) >= 0 ? QStringLiteral("Plusvalias Latentes")
                                              : QStringLiteral("Minusvalias Latentes"),
                  QStringLiteral("10%"))
      << Cabecera(QStringLiteral("% "), QStringLiteral("8%")) << QStringLiteral("</TR>");
    l << QStringLiteral("<TR>");
    for (const QString &t : c.totals)
        l << kRight + htmlText(t) + kRightEnd;
    l << QStringLiteral("</TR>") << QStringLiteral("</TABLE></BODY></HTML>");
    return l;
}

// Both pointers are written without any check, so each must point to a string; the name is the
// host part that QUrl finds in the stored address.
void reportSite(QString *name, QString *address)
{
    *address = Settings::text(QStringLiteral("sites/program"));
    *name = QUrl(*address).host();
}

QString writeHoldingsReport(const QString &folder, const HoldingsReportContent &content)
{
    // The file name is fixed, so each report replaces the previous one in the same folder.
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("tolvena.htm"));
    // An empty return is the only sign of failure; a non-empty one is the absolute path just
    // written.
    return writeTextLines(path, holdingsReportLines(content)) ? path : QString();
}
