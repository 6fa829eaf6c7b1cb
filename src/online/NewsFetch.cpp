#include "online/NewsFetch.h"

#include "platform/HttpDownload.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>

namespace News {

namespace {

QString inFolder(const QString &folder, const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

bool readAll(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

Download downloadNewsPage(const QString &programFolder, const QString &address)
{
    const QString page = inFolder(programFolder, PageFile);
    // A page from an earlier fetch must not pass for this one's.
    if (QFile::exists(page))
        QFile::remove(page);
    // The news give way to the closing-price download.
    if (address.isEmpty() || !DownloadUrlToFile(address, page, DownloadPriority::Yielding).delivered())
        return Download::Failed;
    QByteArray bytes;
    if (!QFile::exists(page) || !readAll(page, &bytes))
        return Download::Missing;
    if (!replaceFile(inFolder(programFolder, RewrittenFile), rewriteLineEnds(bytes)))
        return Download::Missing;
    return Download::Rewritten;
}

Headlines readHeadlines(const QString &programFolder)
{
    QByteArray bytes;
    if (!readAll(inFolder(programFolder, RewrittenFile), &bytes))
        return {};
    return parseHeadlines(bytes);
}

} // namespace News
