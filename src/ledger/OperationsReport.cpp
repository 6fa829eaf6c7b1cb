/*
 * Writes the history rows as an HTML table to historico.htm in the program folder, then opens that
 * file. operationsReportLines builds the whole page as lines, starting from the shared report
 * head. InformeHtml writes those lines and reports a failed write to the user.
 */
#include "ledger/OperationsReport.h"

#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "text/HtmlReport.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

#include <QDir>
#include <QUrl>

namespace {

// The program's web site: its address from the settings, its name the
// address's host.
QString siteAddress() { return Settings::text(QStringLiteral("sites/program")); }
// The generator's name is the host part of the site address read from the settings.
QString siteName() { return QUrl(siteAddress()).host(); }

} // namespace

QStringList operationsReportLines(const std::vector<HistoryLine> &rows, const QString &generator,
                                  const QString &address)
{
    QStringList out = htmlReportHead(generator, address);
    out << QStringLiteral("<P><FONT SIZE=\"2\">Operaciones &nbsp;</FONT></P>")
        << QStringLiteral("<TABLE FRAME=\"BORDER\" CELLSPACING=\"0\" CELLPADDING=\"1\" WIDTH=\"100%\" BORDER=\"1\">")
        << QStringLiteral("<TR ALIGN=\"CENTER\" VALIGN=\"Top\">");
    // The titles are in the same order as the cells each row writes below. The "Total" column
    // shows the row's unsigned amount.
    const std::pair<const char *, const char *> headers[] = {
        {"Fecha", "10%"},  {"Operaci&oacute;n", "4%"}, {"Cantidad", "8%"}, {"Valor", "16%"},
        {"Precio", "8%"}, {"Comisiones", "8%"},       {"Total", "10%"},
    };
    for (const auto &[title, width] : headers)
        out << Cabecera(QString::fromLatin1(title), QString::fromLatin1(width));
    out << QStringLiteral("</TR>");

    const QString right = QStringLiteral("<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>");
    const QString rightEnd = QStringLiteral("&nbsp;</P></TD>");
    for (const HistoryLine &r : rows) {
        out << QStringLiteral("<TR>")
            << QStringLiteral("<TD ALIGN = \"CENTER\"  VALIGN=\"TOP\"><P>&nbsp;") +
                   formatDate(readTypedDate(r.fecha), QStringLiteral("dd/mm/yy")) + QStringLiteral("</P></TD>")
            << QStringLiteral("<TD ALIGN = \"RIGHT\" VALIGN=\"TOP\"><P>") + htmlText(r.operacion) +
                   QStringLiteral("&nbsp;&nbsp; </P></TD>")
            << QStringLiteral("<TD ALIGN=\"RIGHT\"  VALIGN=\"TOP\"><P>") + htmlText(r.cantidad) + rightEnd
            << QStringLiteral("<TD VALIGN=\"TOP\"><P>&nbsp;") + htmlText(r.valor) + QStringLiteral("</P></TD>")
            << right + htmlText(r.precio) + rightEnd
            << right + formatNumber(r.comisiones, QStringLiteral("##0.##")) + rightEnd
            << right + htmlText(r.importe) + rightEnd << QStringLiteral("</TR>");
    }
    out << QStringLiteral("</TABLE></BODY></HTML>");
    return out;
}

QString operationsReportPath(const QString &programFolder)
{
    return QDir(programFolder).absoluteFilePath(QStringLiteral("historico.htm"));
}

bool InformeHtml(const QString &programFolder, const std::vector<HistoryLine> &rows)
{
    const QString path = operationsReportPath(programFolder);
    // On a failed write, no report is opened and the function returns false.
    if (!writeTextLines(path, operationsReportLines(rows, siteName(), siteAddress()))) {
        services().msgBox(QStringLiteral("No se ha podido escribir el informe ") + path,
                          int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
        return false;
    }
    showProgramReport(path);
    return true;
}
