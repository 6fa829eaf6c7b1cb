#include "online/NewsFetch.h"

#include "platform/HttpDownload.h"
#include "platform/OutsideFile.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>

namespace News {

namespace {

QString inFolder(const QString &folder, const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

} // namespace

Download downloadNewsPage(const QString &programFolder, const QString &address, Headlines *headlines)
{
    *headlines = {};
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
    const QByteArray rewritten = rewriteLineEnds(bytes);
    bytes = {};
    // The rewrite is made again from the page at each fetch: a crash that
    // loses it loses nothing, so the disk is not waited for.
    if (!replaceFile(inFolder(programFolder, RewrittenFile), rewritten, FileReplacement::Sync::Skip))
        return Download::Missing;
    *headlines = parseHeadlines(rewritten);
    return Download::Rewritten;
}

} // namespace News
