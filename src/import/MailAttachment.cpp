#include "import/MailAttachment.h"

#include "platform/TextFile.h"

#include <QDir>

namespace MailAttachment {

bool fromProgram(const CMessage &message)
{
    return message.From().mid(1, 15) == QLatin1String(SenderName);
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                           u == '_' || u == '-';
        if (!plain)
            return false;
    }
    return true;
}

namespace {

bool blankLine(const QString &line)
{
    for (const QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

Extraction extractAttachment(const QString &body, qsizetype maxBytes)
{
    Extraction result;
    const QStringList lines = splitLines(body + QStringLiteral("\r\n"));
    qsizetype at = 0;
    while (at < lines.size() && !lines.at(at).contains(QStringLiteral("name=")))
        ++at;
    if (at == lines.size())
        return result;
    result.fileName = lines.at(at).mid(7, 10);
    if (!isPlainFileName(result.fileName)) {
        result.outcome = Extraction::Outcome::UnsafeName;
        return result;
    }
    at += 1 + 4;
    qsizetype bytes = 0;
    for (; at < lines.size(); ++at) {
        const QString &line = lines.at(at);
        bytes += line.size() + 2;
        if (bytes > maxBytes) {
            result.outcome = Extraction::Outcome::TooLarge;
            result.lines.clear();
            return result;
        }
        result.lines << line;
        if (blankLine(line))
            break;
    }
    result.outcome = Extraction::Outcome::Found;
    return result;
}

Saved saveMailAttachment(const CMessage &message, const QString &mailFolder)
{
    const QDir folder(mailFolder);
    writeTextFile(folder.filePath(QLatin1String(BodyFile)), message.MessageBody() + QStringLiteral("\r\n"));
    const Extraction found = extractAttachment(message.MessageBody());
    Saved saved{found.outcome, found.fileName, false};
    if (found.outcome == Extraction::Outcome::Found) {
        QString text;
        for (const QString &line : found.lines)
            text += line + QStringLiteral("\r\n");
        saved.written = writeTextFile(folder.filePath(found.fileName), text);
    }
    return saved;
}

} // namespace MailAttachment
