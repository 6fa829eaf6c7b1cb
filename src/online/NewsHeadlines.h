// The news page of a company as the news tab reads it: the address of the
// page, the rewrite of its line ends and the headline lines that give a
// title and a link each. Plain functions over text and bytes; nothing here
// touches a file, the network or a window.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace News {

// The setting that holds the news site's address (the part before "/n/").
inline constexpr const char *SiteKey = "sites/news";

// The news page of a ticker: the site's address, "/n/", the ticker's first
// character, "/", the ticker and ".mc.html". The ticker enters the path
// percent-encoded. Empty when the ticker is empty or the site is not an
// http or https address: then nothing is fetched.
QString newsPageAddress(const QString &site, const QString &ticker);

// The page with its line ends rewritten: the page is read as lines that end
// at a carriage return or a carriage return and line feed (a bare line feed
// stays inside its line); inside each line every line feed and every
// character 1 become a carriage return and line feed, and each line is
// written followed by a carriage return and line feed. An empty page gives
// an empty result.
QByteArray rewriteLineEnds(const QByteArray &page);

// The text between the first opening character and the next closing one
// (the same character may open and close). When found, `remainder` becomes
// what follows the closing character and `*found` is set true; otherwise
// the result is "", `remainder` is left as it was and `*found` is false.
QString obtener_desde_hasta(const QString &text, QChar opening, QChar closing, QString &remainder,
                            bool *found = nullptr);

// The most headlines one page gives: a real news page lists a few dozen, and
// the list shows about ten at a time, so five hundred is many screens of
// them; a page of hundreds of thousands of headline lines would otherwise
// hold the window while the list fills and keep them all in memory.
inline constexpr qsizetype MaxHeadlines = 500;

struct Headlines {
    QStringList titles; // in page order
    QStringList links;  // links[k] belongs to titles[k]
};

// The headlines of a rewritten page. A headline is a line whose first 12
// characters are exactly "<li><a href="; from it the first "<li><a href=",
// "s</b></a>", "</a>" and "<b>" are removed in this order, the link is the
// text between the first two double quotes and the title what follows them
// with its first ">" removed. A headline line without a quoted link is left
// out. The page is read as UTF-8 when it is valid UTF-8 and as
// windows-1252 otherwise; titles are plain text as they stand. The first
// MaxHeadlines headlines are taken and the rest of the page is not read.
Headlines parseHeadlines(const QByteArray &rewrittenPage);

} // namespace News
