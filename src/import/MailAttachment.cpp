#include "import/MailAttachment.h"

#include "platform/PrivateFile.h"
#include "platform/TextFile.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <optional>

namespace MailAttachment {

bool fromProgram(const CMessage &message)
{
    return message.From().mid(1, 15) == QLatin1String(SenderName);
}

bool isDayFileName(const QString &name)
{
    static const QRegularExpression dayFile(QStringLiteral("\\A[0-9]{6}\\.txt\\z"));
    return dayFile.match(name).hasMatch();
}

namespace {

bool blankLine(const QString &line)
{
    for (const QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool delimiterLine(const QString &line) { return line.startsWith(QStringLiteral("--")); }

// The body's lines as if a line end followed it: a body that ends in a line
// end (or is empty) gets a last empty line. The body, which may be
// megabytes, is not copied to add the line end.
QStringList linesWithEndAdded(const QString &body)
{
    QStringList lines = splitLines(body);
    if (body.isEmpty() || body.endsWith(QLatin1Char('\r')) || body.endsWith(QLatin1Char('\n')))
        lines << QString();
    return lines;
}

// The value of the first name= parameter of the line: quoted, up to the
// closing quote (or the line's end); bare, up to a ";" or a blank.
QString parameterValue(const QString &line)
{
    qsizetype at = line.indexOf(QStringLiteral("name=")) + 5;
    if (at < line.size() && line.at(at) == QLatin1Char('"')) {
        ++at;
        const qsizetype close = line.indexOf(QLatin1Char('"'), at);
        return line.mid(at, close < 0 ? -1 : close - at);
    }
    qsizetype end = at;
    while (end < line.size() && line.at(end) != QLatin1Char(';') && !line.at(end).isSpace())
        ++end;
    return line.mid(at, end - at);
}

// The Content-Transfer-Encoding of a part's header lines, in lower case,
// without parameters or comments; "" when none is given.
QString transferEncoding(const QStringList &header)
{
    static const QString key = QStringLiteral("content-transfer-encoding:");
    for (const QString &line : header) {
        if (!line.startsWith(key, Qt::CaseInsensitive))
            continue;
        QString value = line.mid(key.size()).trimmed().toLower();
        const qsizetype end = value.indexOf(QRegularExpression(QStringLiteral("[\\s;(]")));
        return end < 0 ? value : value.left(end);
    }
    return {};
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Quoted-printable lines to bytes: "=" and two hexadecimal digits is one
// byte, "=" at a line's end joins it to the next; blanks at a line's end are
// padding. Any other "=" makes the text invalid.
std::optional<QByteArray> decodeQuotedPrintable(const QStringList &lines)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = encodeWindows1252(lines.at(i));
        qsizetype end = line.size();
        while (end > 0 && (line.at(end - 1) == ' ' || line.at(end - 1) == '\t'))
            --end;
        bool soft = false;
        for (qsizetype k = 0; k < end; ++k) {
            if (line.at(k) != '=') {
                out += line.at(k);
            } else if (k + 1 == end) {
                soft = true;
            } else if (k + 2 < end && isHexDigit(line.at(k + 1)) && isHexDigit(line.at(k + 2))) {
                out += QByteArray::fromHex(line.mid(k + 1, 2));
                k += 2;
            } else {
                return std::nullopt;
            }
        }
        if (!soft && i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> decodeBase64(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLatin1();
    text.removeIf([](char c) { return c == ' ' || c == '\t'; });
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

Extraction extractAttachment(const QString &body, qsizetype maxBytes)
{
    Extraction result;
    const QStringList lines = linesWithEndAdded(body);
    // The first part's header begins at the body's start only when no
    // delimiter line shows the body to be made of parts.
    bool inHeader = std::none_of(lines.begin(), lines.end(), delimiterLine);
    qsizetype partStart = 0, nameLine = -1, contentStart = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (delimiterLine(line)) {
            if (nameLine >= 0)
                break;
            inHeader = true;
            partStart = i + 1;
        } else if (inHeader && line.isEmpty()) {
            inHeader = false;
            if (nameLine >= 0) {
                contentStart = i + 1;
                break;
            }
        } else if (inHeader && nameLine < 0 && line.contains(QStringLiteral("name="))) {
            nameLine = i;
        }
    }
    if (nameLine < 0)
        return result;
    result.fileName = parameterValue(lines.at(nameLine));
    if (!isDayFileName(result.fileName)) {
        result.outcome = Extraction::Outcome::NotDayFile;
        return result;
    }
    result.encoding = transferEncoding(lines.mid(partStart, nameLine - partStart) +
                                       lines.mid(nameLine, std::min(contentStart, lines.size()) - nameLine));
    qsizetype contentEnd = contentStart;
    while (contentEnd < lines.size() && !delimiterLine(lines.at(contentEnd)))
        ++contentEnd;
    const QStringList content = lines.mid(contentStart, contentEnd - contentStart);

    std::optional<QByteArray> bytes;
    if (result.encoding == QLatin1String("base64")) {
        bytes = decodeBase64(content);
    } else if (result.encoding == QLatin1String("quoted-printable")) {
        bytes = decodeQuotedPrintable(content);
    } else if (result.encoding.isEmpty() || result.encoding == QLatin1String("7bit") ||
               result.encoding == QLatin1String("8bit") || result.encoding == QLatin1String("binary")) {
        QString text;
        for (const QString &line : content) {
            text += line + QStringLiteral("\r\n");
            if (text.size() > maxBytes)
                break;
            if (blankLine(line))
                break;
        }
        bytes = encodeWindows1252(text);
    }
    if (!bytes) {
        result.outcome = Extraction::Outcome::Undecodable;
        return result;
    }
    if (bytes->size() > maxBytes) {
        result.outcome = Extraction::Outcome::TooLarge;
        return result;
    }
    result.bytes = std::move(*bytes);
    result.outcome = Extraction::Outcome::Found;
    return result;
}

Saved saveMailAttachment(const CMessage &message, const QString &mailFolder)
{
    const QDir folder(mailFolder);
    QByteArray bodyFile = encodeWindows1252(message.MessageBody());
    bodyFile += "\r\n";
    replaceFile(folder.filePath(QLatin1String(BodyFile)), bodyFile);
    const Extraction found = extractAttachment(message.MessageBody());
    Saved saved{found.outcome, found.fileName, found.encoding, false};
    if (found.outcome == Extraction::Outcome::Found)
        saved.written = replaceFile(folder.filePath(found.fileName), found.bytes);
    return saved;
}

QString unsavedLine(const Saved &saved, const QString &subject)
{
    const QString name = shownOnOneLine(saved.fileName, ShownLength::FileName);
    const QString about = shownOnOneLine(subject, ShownLength::MailSubject);
    switch (saved.outcome) {
    case Extraction::Outcome::NoName:
        return {};
    case Extraction::Outcome::NotDayFile:
        return QStringLiteral("Adjunto no guardado (no es un fichero de día): ") + name;
    case Extraction::Outcome::TooLarge:
        return QStringLiteral("El adjunto %1 del mensaje \"%2\" pasa de %3 MB y no se ha guardado.")
            .arg(name, about)
            .arg(MaxBytes / (1024 * 1024));
    case Extraction::Outcome::Undecodable:
        return QStringLiteral("El adjunto %1 del mensaje \"%2\" no se puede descodificar (%3) y no se ha guardado.")
            .arg(name, about,
                 saved.encoding.isEmpty() ? QStringLiteral("sin codificación")
                                          : shownOnOneLine(saved.encoding, ShownLength::TransferEncoding));
    case Extraction::Outcome::Found:
        if (saved.written)
            return {};
        return QStringLiteral("El adjunto %1 del mensaje \"%2\" no se ha podido escribir en la carpeta mail.")
            .arg(name, about);
    }
    return {};
}

} // namespace MailAttachment
