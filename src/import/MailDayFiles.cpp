/*
 * Moves the mail folder's day files into the import folder by copy, then delete. Each "*.txt"
 * entry that isDayFileName accepts is copied through a FileReplacement, which replaces the target
 * only on commit. The source is removed only after its copy has committed.
 */
#include "import/MailDayFiles.h"

#include "import/MailAttachment.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies the file whole, replacing the target only when every byte is
// written.
bool copyReplacing(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    FileReplacement out(to);
    if (!out.open())
        return false;
    for (;;) {
        const QByteArray block = in.read(64 * 1024);
        if (block.isEmpty())
            break;
        if (!out.write(block))
            return false;
    }
    // A failed read also gives an empty block and ends the loop, so checking in.error() keeps a
    // short copy from being committed as if it were whole.
    return in.error() == QFileDevice::NoError && out.commit();
}

} // namespace

int moveMailDayFiles(const QString &mailFolder, const QString &targetFolder)
{
    const QFileInfo mail(mailFolder), target(targetFolder);
    // Comparing canonical paths catches one folder reached by two names; copying such a file onto
    // itself and then removing the source would lose it.
    if (!mail.isDir() || !target.isDir() || mail.canonicalFilePath() == target.canonicalFilePath())
        return 0;
    const QDir from(mailFolder), to(targetFolder);
    int moved = 0;
    for (const QString &name : from.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (!MailAttachment::isDayFileName(name))
            continue;
        if (copyReplacing(from.filePath(name), to.filePath(name)) && QFile::remove(from.filePath(name)))
            ++moved;
    }
    return moved;
}
