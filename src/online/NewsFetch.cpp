#include "online/NewsFetch.h"

#include "platform/HttpDownload.h"
#include "platform/OutsideFile.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>

namespace News {

namespace {

QString inFolder(const QString &folder, const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

// The rewrite of a page of `pageBytes` at most: each byte may become a line
// end of two, and the last line gains one.
qint64 rewriteMaxBytes(qint64 pageBytes) { return 2 * pageBytes + 2; }

} // namespace

Download downloadNewsPage(const QString &programFolder, const QString &address)
{
    const QString page = inFolder(programFolder, PageFile);
    // A page from an earlier fetch must not pass for this one's.
    if (QFile::exists(page))
        QFile::remove(page);
    if (address.isEmpty())
        return Download::Failed;
    // The news give way to the closing-price download.
    const DownloadResult result = DownloadUrlToFile(address, page, DownloadPriority::Yielding);
    if (result.failure == DownloadFailure::TooLarge)
        return Download::TooLarge;
    if (!result.delivered())
        return Download::Failed;
    QByteArray bytes;
    switch (readOutsideFile(page, downloadMaxBytes(), &bytes)) {
    case OutsideFile::Read: break;
    case OutsideFile::TooLarge: return Download::TooLarge;
    case OutsideFile::Unreadable: return Download::Missing;
    }
    if (!replaceFile(inFolder(programFolder, RewrittenFile), rewriteLineEnds(bytes)))
        return Download::Missing;
    return Download::Rewritten;
}

Headlines readHeadlines(const QString &programFolder)
{
    QByteArray bytes;
    if (readOutsideFile(inFolder(programFolder, RewrittenFile), rewriteMaxBytes(downloadMaxBytes()), &bytes) !=
        OutsideFile::Read)
        return {};
    return parseHeadlines(bytes);
}

} // namespace News
