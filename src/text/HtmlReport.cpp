/*
 * Builds the pieces that the HTML reports share, as strings. htmlReportHead passes the generator
 * and the address through htmlText, while Cabecera inserts its title and width as given. htmlText
 * walks the text by code point, so a character beyond U+FFFF is one unit. Its single reference
 * then holds the full code point, not two surrogates.
 */
#include "text/HtmlReport.h"

namespace {

// The characters windows-1252 places at 0x80 to 0x9F.
const QString kCp1252Extra = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

bool inCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // windows-1252 puts other characters than Unicode's at 0x80 to 0x9F. A code point outside the
    // Latin-1 ranges is therefore kept only when kCp1252Extra lists it.
    return c <= 0xFFFF && kCp1252Extra.contains(QChar(char16_t(c)));
}

} // namespace

QStringList htmlReportHead(const QString &generator, const QString &address)
{
    return {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"),
        QStringLiteral("<META NAME=\"Generator\" CONTENT=\"") + htmlText(generator) + QStringLiteral("\">"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY LINK=\"#0000ff\" VLINK=\"#800080\">"),
        QStringLiteral("<P><FONT SIZE=\"6\"><A HREF=\"") + htmlText(address) +
            QStringLiteral("\">Tolvena Pelmaro</A> </FONT></P>"),
    };
}

QString Cabecera(const QString &title, const QString &width)
{
    return QStringLiteral("<TH WIDTH=\"") + width + QStringLiteral("\" VALIGN=\"Top\" BGCOLOR=\"#FFFFCC\">") +
           QStringLiteral("<P ALIGN=\"CENTER\"><B><FONT ") + QStringLiteral("SIZE=\"2\">") + title +
           QStringLiteral("</FONT></B><FONT SIZE=\"2\"></FONT></P></TH>");
}

QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&': out += QStringLiteral("&amp;"); break;
        case U'<': out += QStringLiteral("&lt;"); break;
        case U'>': out += QStringLiteral("&gt;"); break;
        case U'"': out += QStringLiteral("&quot;"); break;
        default:
            if (inCp1252(c))
                out += QString::fromUcs4(&c, 1);
            else
                out += QStringLiteral("&#") + QString::number(quint32(c)) + QLatin1Char(';');
        }
    }
    return out;
}
