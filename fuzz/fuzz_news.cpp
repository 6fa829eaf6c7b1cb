// libFuzzer target for the news page and the export request: the input is
// read as a company's news page (its line ends rewritten, then its headlines
// taken) and as the bytes a local program sends to ask for an export, whole
// and as they would arrive byte by byte.
#include "FuzzProgram.h"

#include "online/ExportRequestServer.h"
#include "online/NewsHeadlines.h"

#include <cstdint>

namespace {

using fuzzprogram::check;

// Every line ends in CR LF, and nothing else holds a CR, an LF or a 1.
bool rewritten(const QByteArray &page)
{
    for (qsizetype i = 0; i < page.size(); ++i) {
        const char c = page.at(i);
        if (c == '\x01')
            return false;
        if (c == '\r' && (i + 1 == page.size() || page.at(i + 1) != '\n'))
            return false;
        if (c == '\n' && (i == 0 || page.at(i - 1) != '\r'))
            return false;
    }
    return page.isEmpty() || page.endsWith("\r\n");
}

void readNewsPage(const QByteArray &page)
{
    const QByteArray once = News::rewriteLineEnds(page);
    check(page.isEmpty() == once.isEmpty(), "an empty page rewritten to bytes, or a page to nothing");
    check(rewritten(once), "a line end left as it was");
    check(News::rewriteLineEnds(once) == once, "rewriting a rewritten page changes it");
    const News::Headlines found = News::parseHeadlines(once);
    check(found.titles.size() == found.links.size(), "titles and links do not pair up");
    check(found.titles.size() <= once.count("<li><a href="), "more headlines than headline lines");
    for (qsizetype k = 0; k < found.titles.size(); ++k) {
        check(!found.links.at(k).contains(QLatin1Char('"')), "a link holding a quote");
        for (const QString &s : {found.titles.at(k), found.links.at(k)})
            check(!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')), "a headline holding a line end");
    }
}

void readExportRequest(const QByteArray &bytes)
{
    using State = ExportRequestServer::Request::State;
    const ExportRequestServer::Request whole = ExportRequestServer::readRequest(bytes);
    const qsizetype lineEnd = bytes.indexOf('\n');
    switch (whole.state) {
    case State::Incomplete:
        check(lineEnd < 0 && bytes.size() < ExportRequestServer::MaxRequestBytes, "a whole request not taken");
        break;
    case State::Text:
        check(lineEnd >= 0 && lineEnd < ExportRequestServer::MaxRequestBytes, "a request taken beyond its limit");
        check(!whole.text.contains(QLatin1Char('\n')), "a request holding a line feed");
        check(whole.text.toUtf8().size() <= lineEnd, "a request longer than its line");
        break;
    case State::Refused:
        check(whole.text.isEmpty(), "a refused request with a text");
        break;
    }
    // The server reads again with every arrival: the first reading that is
    // not incomplete is the reading of all the bytes.
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        const ExportRequestServer::Request part = ExportRequestServer::readRequest(bytes.first(n));
        if (part.state == State::Incomplete)
            continue;
        check(part.state == whole.state && part.text == whole.text, "the request depends on how the bytes arrived");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readNewsPage(bytes);
    readExportRequest(bytes);
    return 0;
}
