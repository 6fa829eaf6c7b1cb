#include "holdings/HoldingsReport.h"

#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

#include <QDir>
#include <QUrl>

namespace {

const QString kRight = QStringLiteral("<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>");
const QString kRightEnd = QStringLiteral("&nbsp;</P></TD>");

bool windows1252Carries(QChar c)
{
    if (c.unicode() < 0x80)
        return true;
    return decodeWindows1252(encodeWindows1252(QString(c))) == QString(c);
}

} // namespace

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
                ++i;
            } else if (windows1252Carries(c)) {
                out += c;
            } else {
                out += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
    return out;
}

QString Cabecera(const QString &title, const QString &width)
{
    return QStringLiteral("<TH WIDTH=\"") + width + QStringLiteral("\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\">") +
           QStringLiteral("<P ALIGN=\"CENTER\"><B><FONT ") + QStringLiteral("SIZE=\"2\">") + title +
           QStringLiteral("</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>");
}

QStringList holdingsReportLines(const HoldingsReportContent &c)
{
    QStringList l;
    l << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
      << QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">")
      << QStringLiteral("<META NAME=\"Generator\" CONTENT=\"") + htmlEscaped(c.siteName) + QStringLiteral("\">")
      << QStringLiteral("</HEAD>") << QStringLiteral("<BODY LINK=\"#0000ff\" VLINK=\"#800080\">")
      << QStringLiteral("<P><FONT SIZE=\"6\"><A HREF=\"") + htmlEscaped(c.siteAddress) +
             QStringLiteral("\">Tolvena Pelmaro</A> </FONT></P>")
      << QStringLiteral("<P><FONT SIZE=\"2\">Tolvena : ") + htmlEscaped(c.usuario) + QStringLiteral(" a ") +
             formatDate(c.today, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("&nbsp;</FONT></P>")
      << QStringLiteral("<TABLE FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"100%\" BORDER=\"1\">")
      << QStringLiteral("<TR ALIGN=\"CENTER\" VALIGN=\"Top\">");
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
        l << QStringLiteral("<TD ALIGN = \"RIGHT\" VALIGN=\"TOP\"><P>") + htmlEscaped(row[1]) +
                 QStringLiteral("&nbsp;&nbsp; </P></TD>");
        l << QStringLiteral("<TD VALIGN=\"TOP\"><P>&nbsp;") + htmlEscaped(row[2]) + QStringLiteral("</P></TD>");
        l << QStringLiteral("<TD ALIGN=\"RIGHT\"  VALIGN=\"TOP\"><P>") + htmlEscaped(row[3]) + kRightEnd;
        for (int k = 4; k < 10; ++k)
            l << kRight + htmlEscaped(row[size_t(k)]) + kRightEnd;
        l << QStringLiteral("</TR>");
    }

    l << QStringLiteral(" </TABLE><P>")
      << QStringLiteral("<TABLE ALIGN=\"CENTER\" FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"55%\" "
                        "BORDER=\"1\">")
      << QStringLiteral("<TR ALIGN=\"CENTER\" VALIGN=\"Top\">");
    l << Cabecera(QStringLiteral("Coste Inversi&oacute;n"), QStringLiteral("10%"))
      << Cabecera(QStringLiteral("Valor Actual"), QStringLiteral("10%"))
      << Cabecera(SafeCDbl(c.totals[2]) >= 0 ? QStringLiteral("Plusvalias Latentes")
                                              : QStringLiteral("Minusvalias Latentes"),
                  QStringLiteral("10%"))
      << Cabecera(QStringLiteral("% "), QStringLiteral("8%")) << QStringLiteral("</TR>");
    l << QStringLiteral("<TR>");
    for (const QString &t : c.totals)
        l << kRight + htmlEscaped(t) + kRightEnd;
    l << QStringLiteral("</TR>") << QStringLiteral("</TABLE></BODY></HTML>");
    return l;
}

void reportSite(QString *name, QString *address)
{
    *address = Settings::text(QStringLiteral("sites/program"));
    *name = QUrl(*address).host();
}

QString writeHoldingsReport(const QString &folder, const HoldingsReportContent &content)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("tolvena.htm"));
    return writeTextLines(path, holdingsReportLines(content)) ? path : QString();
}
