// The news page as the news tab reads it: its address, the rewrite of its
// line ends and the headlines that give a title and a link each.
#include "online/NewsHeadlines.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using News::Headlines;

// The ticker's first character names a folder: TEF gives /n/T/TEF.mc.html. Both segments are
// percent-encoded, so / and .. stay inside them and Ñ goes as its UTF-8 bytes. An empty ticker, or
// a site that is not an http or https address with a scheme, gives an empty address.
TEST(NewsAddress, TheTickerNamesItsPageUnderTheSite)
{
    const struct {
        const char *site;
        QString ticker;
        const char *address;
    } cases[] = {
        {"https://news.example.org", QStringLiteral("TEF"), "https://news.example.org/n/T/TEF.mc.html"},
        {"http://127.0.0.1:8080", QStringLiteral("B10"), "http://127.0.0.1:8080/n/B/B10.mc.html"},
        // Outside characters stay inside their path segment.
        {"https://news.example.org", QStringLiteral("A/../B"), "https://news.example.org/n/A/A%2F..%2FB.mc.html"},
        {"https://news.example.org", QStringLiteral("Ñ?"), "https://news.example.org/n/%C3%91/%C3%91%3F.mc.html"},
        // No ticker, or no web site to ask: nothing to fetch.
        {"https://news.example.org", QString(), ""},
        {"", QStringLiteral("TEF"), ""},
        {"file:///etc", QStringLiteral("TEF"), ""},
        {"news.example.org", QStringLiteral("TEF"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(News::newsPageAddress(QString::fromUtf8(c.site), c.ticker), QString::fromUtf8(c.address))
            << c.site << " " << c.ticker.toStdString();
}

// On reading, a line ends at CR, CRLF or byte 1, but not at a bare LF. On writing, each LF left
// inside a line becomes CRLF, and every line, the last included, ends in CRLF. Tracing "a\n": it
// is one line, "a\n", written as "a", CRLF, CRLF. An empty page writes nothing.
TEST(NewsRewrite, LineFeedsInsideALineBecomeLineBreaks)
{
    const struct {
        QByteArray page;
        QByteArray rewritten;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb\r\n"},
        // Bare line feeds do not end a line when reading; each one becomes a
        // carriage return and line feed when writing.
        {"a\nb\nc", "a\r\nb\r\nc\r\n"},
        {"a\n", "a\r\n\r\n"},
        {"a\n\r\nb", "a\r\n\r\nb\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"\n", "\r\n\r\n"},
        // Character 1 is a line break too.
        {"a\x01" "b\r\n", "a\r\nb\r\n"},
        {"\r\r", "\r\n\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(News::rewriteLineEnds(c.page), c.rewritten) << c.page.toStdString();
}

// The result runs from the first opening character to the next closing one, with inner opening
// characters dropped: "(a(b)c)" gives "ab" and leaves "c)". A closing before any opening is
// skipped, as "a)b(c)" shows. Without both, found is false and the remainder is left alone.
TEST(NewsHeadlines, DelimitedTextAndItsRemainder)
{
    const struct {
        const char *text, *opening, *closing;
        const char *result;
        bool found;
        const char *remainder; // "<kept>" when left as it was
    } cases[] = {
        {"x\"ab\"cd", "\"", "\"", "ab", true, "cd"},
        {"\"\"rest", "\"", "\"", "", true, "rest"},
        {"(a(b)c)", "(", ")", "ab", true, "c)"},
        {"a)b(c)", "(", ")", "c", true, ""},
        {"only \"one", "\"", "\"", "", false, "<kept>"},
        {"none", "\"", "\"", "", false, "<kept>"},
        {"", "\"", "\"", "", false, "<kept>"},
    };
    for (const auto &c : cases) {
        QString remainder = QStringLiteral("<kept>");
        // found and remainder start at values the call must overwrite, so an untouched output
        // fails the checks.
        bool found = !c.found;
        const QString result = News::obtener_desde_hasta(QString::fromUtf8(c.text), QChar::fromLatin1(*c.opening),
                                                         QChar::fromLatin1(*c.closing), remainder, &found);
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(remainder, QString::fromUtf8(c.remainder)) << c.text;
    }
}

// A headline is a line starting exactly with lowercase <li><a href= and a quoted link; capitals, a
// leading blank or an unquoted link are skipped. The link is the quoted text, and the title is the
// text after it with some tags removed, as the first two rows show. Neither is unescaped or
// filtered, and single-byte and UTF-8 accents both decode.
TEST(NewsHeadlines, HeadlineLinesGiveATitleAndALink)
{
    const struct {
        const char *name;
        QByteArray page; // already rewritten
        QStringList titles, links;
    } cases[] = {
        {"the layout of the page",
         "<ul>\r\n<li><a href=\"https://n.example/a1.html\"><b>Alza del Ibex</b></a> (EFE) 10:30\r\n</ul>\r\n",
         {"Alza del Ibex</b> (EFE) 10:30"},
         {"https://n.example/a1.html"}},
        {"a title ending in s loses it with the closing tags",
         "<li><a href=\"http://n.example/r\"><b>Resultados</b></a> del trimestre\r\n",
         {"Resultado del trimestre"},
         {"http://n.example/r"}},
        {"the last line, without a line end, counts",
         "x\r\n<li><a href=\"http://n.example/1\">Uno</a>",
         {"Uno"},
         {"http://n.example/1"}},
        {"two headlines",
         "<li><a href=\"http://n.example/1\">Uno</a>\r\n<li><a href=\"http://n.example/2\">Dos</a>\r\n",
         {"Uno", "Dos"},
         {"http://n.example/1", "http://n.example/2"}},
        {"case counts and the start must be exact",
         "<LI><A HREF=\"http://n.example/1\">Uno</A>\r\n <li><a href=\"http://n.example/2\">Dos</a>\r\n",
         {},
         {}},
        {"a headline without a quoted link is left out",
         "<li><a href=\"http://n.example/1\">Uno</a>\r\n<li><a href=sin-comillas>Dos</a>\r\n"
         "<li><a href=\"abierta>Tres</a>\r\n",
         {"Uno"},
         {"http://n.example/1"}},
        {"markup and other schemes are kept as plain text",
         "<li><a href=\"javascript:alert(1)\"><img src=x onerror=y></a>\r\n<li><a href=\"\">&amp;</a>\r\n",
         {"<img src=x onerror=y>", "&amp;"},
         {"javascript:alert(1)", ""}},
        {"windows-1252 text is read as such", "<li><a href=\"http://n.example/\xf1\">Espa\xf1" "a</a>\r\n",
         {QStringLiteral("España")},
         {QStringLiteral("http://n.example/ñ")}},
        {"UTF-8 text is read as such", "<li><a href=\"http://n.example/\">Espa\xc3\xb1" "a \xe2\x82\xac</a>\r\n",
         {QStringLiteral("España €")},
         {"http://n.example/"}},
        {"a page without headlines", "<html><body>nada</body></html>\r\n", {}, {}},
        {"an empty page", "", {}, {}},
    };
    for (const auto &c : cases) {
        const Headlines h = News::parseHeadlines(c.page);
        EXPECT_EQ(h.titles, c.titles) << c.name;
        EXPECT_EQ(h.links, c.links) << c.name;
    }
}

TEST(NewsHeadlines, TwoHeadlinesOnOneLongLineBecomeTwoTitlesAfterTheRewrite)
{
    // Bare LFs do not end lines, so before the rewrite the page reads as one line starting with
    // <ul> and holds no headline.
    const QByteArray page = "<ul>\n<li><a href=\"http://n.example/1\">Uno</a>\n"
                            "<li><a href=\"http://n.example/2\">Dos</a>\n</ul>";
    EXPECT_TRUE(News::parseHeadlines(page).titles.isEmpty()) << "read as one line before the rewrite";
    // The rewrite turns each LF into a line end, which gives two headline lines.
    const Headlines h = News::parseHeadlines(News::rewriteLineEnds(page));
    EXPECT_EQ(h.titles, QStringList({"Uno", "Dos"}));
    EXPECT_EQ(h.links, QStringList({"http://n.example/1", "http://n.example/2"}));
}

} // namespace
