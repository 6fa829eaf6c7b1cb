#include "online/NewsHeadlines.h"

#include "platform/Services.h"
#include "platform/TextFile.h"

#include <QUrl>

namespace News {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The page's lines as a line-by-line read takes them, handed to `take` one
// at a time until it returns false: a line ends at a carriage return, which
// takes a line feed right after it along; a bare line feed belongs to its
// line. A last line without an end is a line too.
template <class Text, class Char, class Take>
void forEachLine(const Text &text, Char cr, Char lf, Take take)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        const qsizetype found = text.indexOf(cr, start);
        const qsizetype end = found < 0 ? n : found;
        if (!take(text.mid(start, end - start)) || found < 0)
            return;
        start = end + 1;
        if (start < n && text.at(start) == lf)
            ++start;
    }
}

void removeFirst(QString &text, const QString &piece)
{
    const qsizetype at = text.indexOf(piece);
    if (at >= 0)
        text.remove(at, piece.size());
}

} // namespace

QString newsPageAddress(const QString &site, const QString &ticker)
{
    if (ticker.isEmpty() || !isWebAddress(QUrl(site, QUrl::StrictMode)))
        return {};
    // Only the ticker is outside text here: it stays one path segment.
    const QString first = QString::fromLatin1(QUrl::toPercentEncoding(ticker.left(1)));
    const QString whole = QString::fromLatin1(QUrl::toPercentEncoding(ticker));
    return site + QStringLiteral("/n/") + first + QLatin1Char('/') + whole + QStringLiteral(".mc.html");
}

QByteArray rewriteLineEnds(const QByteArray &page)
{
    QByteArray out;
    out.reserve(page.size() + page.size() / 16);
    forEachLine(page, CR, LF, [&out](const QByteArray &line) {
        for (const char c : line) {
            if (c == LF || c == '\x01')
                out.append("\r\n", 2);
            else
                out.append(c);
        }
        out.append("\r\n", 2);
        return true;
    });
    return out;
}

QString obtener_desde_hasta(const QString &text, QChar opening, QChar closing, QString &remainder, bool *found)
{
    bool inside = false;
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bool stop = false;
        if (c == opening) {
            if (opening == closing && inside)
                stop = true;
            else
                inside = true;
        } else if (c == closing) {
            stop = inside;
        } else if (inside) {
            result.append(c);
        }
        if (stop) {
            remainder = text.mid(i + 1);
            if (found)
                *found = true;
            return result;
        }
    }
    if (found)
        *found = false;
    return {};
}

Headlines parseHeadlines(const QByteArray &rewrittenPage)
{
    static const QString start = QStringLiteral("<li><a href=");
    Headlines out;
    forEachLine(decodeUtf8OrWindows1252(rewrittenPage), QChar(u'\r'), QChar(u'\n'), [&out](QString line) {
        if (!line.startsWith(start))
            return true;
        for (const QString &piece : {start, QStringLiteral("s</b></a>"), QStringLiteral("</a>"), QStringLiteral("<b>")})
            removeFirst(line, piece);
        QString title;
        bool found = false;
        const QString link = obtener_desde_hasta(line, QChar(u'"'), QChar(u'"'), title, &found);
        // Without a quoted link there is neither an article nor a title of
        // this line's own.
        if (!found)
            return true;
        removeFirst(title, QStringLiteral(">"));
        out.titles.append(title);
        out.links.append(link);
        return out.titles.size() < MaxHeadlines;
    });
    return out;
}

} // namespace News
