#include "online/NewsHeadlines.h"

#include "platform/Services.h"

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace News {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The page's lines as a line-by-line read takes them, handed to `take` one
// at a time until it returns false: a line ends at a carriage return, which
// takes a line feed right after it along; a bare line feed belongs to its
// line. A last line without an end is a line too. The lines are read where
// they lie: a page of megabytes is not copied line by line.
template <class Take>
void forEachLine(QByteArrayView page, Take take)
{
    const char *const begin = page.data();
    const char *const end = begin + page.size();
    const char *start = begin;
    while (start < end) {
        const char *found = std::find(start, end, CR);
        if (!take(QByteArrayView(start, found)) || found == end)
            return;
        start = found + 1;
        if (start < end && *start == LF)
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
    forEachLine(page, [&out](QByteArrayView line) {
        // Runs without a break are copied whole.
        for (;;) {
            const auto brk = std::find_if(line.begin(), line.end(), [](char c) { return c == LF || c == '\x01'; });
            out.append(QByteArrayView(line.begin(), brk));
            out.append("\r\n", 2);
            if (brk == line.end())
                return true;
            line = QByteArrayView(brk + 1, line.end());
        }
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
    // The page is read in one encoding, chosen for it whole; only the
    // headline lines are decoded, as the prefix that tells them is plain
    // ASCII in either.
    QByteArrayView page(rewrittenPage);
    const bool utf8 = page.isValidUtf8();
    if (utf8 && page.startsWith("\xEF\xBB\xBF"))
        page = page.sliced(3);
    QStringDecoder decoder(utf8 ? QStringConverter::Utf8 : QStringConverter::Latin1);
    if (!utf8)
        decoder = QStringDecoder("windows-1252");
    Headlines out;
    forEachLine(page, [&](QByteArrayView bytes) {
        if (!bytes.startsWith("<li><a href="))
            return true;
        QString line = decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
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
