#include "import/MailAttachment.h"

#include "platform/PrivateFile.h"
#include "platform/TextFile.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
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

bool blankLine(QByteArrayView line)
{
    for (const char c : line)
        if (c != ' ')
            return false;
    return true;
}

bool delimiterLine(QStringView line) { return line.startsWith(QStringLiteral("--")); }

// The offset of the first line, at `from` (a line's start) or after it, that
// begins with "--"; -1 when there is none. Found by searching for "--", not
// line by line: a body may be a million short lines.
qsizetype delimiterLineFrom(QStringView text, qsizetype from)
{
    for (qsizetype at = from;;) {
        const qsizetype hit = text.indexOf(u"--", at);
        if (hit < 0)
            return -1;
        if (hit == from || text[hit - 1] == u'\r' || text[hit - 1] == u'\n')
            return hit;
        at = hit + 1;
    }
}

// The offset of the line after the one that ends at `end`: past its line
// end, or past the text's end for its last line.
qsizetype nextLine(QStringView text, qsizetype end)
{
    if (end >= text.size())
        return text.size() + 1;
    if (text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n'))
        return end + 2;
    return end + 1;
}

// The value of the first name= parameter of the line: quoted, up to the
// closing quote (or the line's end); bare, up to a ";" or a blank.
QString parameterValue(QStringView line)
{
    qsizetype at = line.indexOf(QStringLiteral("name=")) + 5;
    if (at < line.size() && line.at(at) == QLatin1Char('"')) {
        ++at;
        const qsizetype close = line.indexOf(QLatin1Char('"'), at);
        return line.mid(at, close < 0 ? -1 : close - at).toString();
    }
    qsizetype end = at;
    while (end < line.size() && line.at(end) != QLatin1Char(';') && !line.at(end).isSpace())
        ++end;
    return line.mid(at, end - at).toString();
}

// The Content-Transfer-Encoding of a part's header, in lower case, without
// parameters or comments; "" when none is given.
QString transferEncoding(QStringView header)
{
    static const QString key = QStringLiteral("content-transfer-encoding:");
    QString found;
    forEachLine(header, false, [&found](QStringView line, qsizetype) {
        if (!line.startsWith(key, Qt::CaseInsensitive))
            return true;
        found = line.mid(key.size()).trimmed().toString().toLower();
        const qsizetype end = found.indexOf(QRegularExpression(QStringLiteral("[\\s;(]")));
        if (end >= 0)
            found.truncate(end);
        return false;
    });
    return found;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The content's lines, as bytes of windows-1252: the text is encoded once,
// not line by line.
struct Content {
    QByteArray bytes;
    bool endIsLine; // the content runs to the body's end (see forEachLine)
};

// Quoted-printable lines to bytes: "=" and two hexadecimal digits is one
// byte, "=" at a line's end joins it to the next; blanks at a line's end are
// padding. Any other "=" makes the text invalid.
std::optional<QByteArray> decodeQuotedPrintable(const Content &content)
{
    QByteArray out;
    out.reserve(content.bytes.size());
    bool valid = true, first = true, joined = false;
    forEachLine(QByteArrayView(content.bytes), content.endIsLine, [&](QByteArrayView line, qsizetype) {
        if (!first && !joined)
            out.append("\r\n", 2);
        first = false;
        joined = false;
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        for (qsizetype k = 0; k < end; ++k) {
            if (line[k] != '=') {
                // The run up to the next "=" goes over whole.
                const char *equals = std::find(line.data() + k, line.data() + end, '=');
                out.append(line.data() + k, equals - (line.data() + k));
                k = equals - line.data() - 1;
            } else if (k + 1 == end) {
                joined = true;
            } else if (k + 2 < end && hexValue(line[k + 1]) >= 0 && hexValue(line[k + 2]) >= 0) {
                out.append(char(hexValue(line[k + 1]) * 16 + hexValue(line[k + 2])));
                k += 2;
            } else {
                valid = false;
                return false;
            }
        }
        return true;
    });
    if (!valid)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> decodeBase64(const Content &content)
{
    QByteArray text;
    text.reserve(content.bytes.size());
    forEachLine(QByteArrayView(content.bytes), content.endIsLine, [&text](QByteArrayView line, qsizetype) {
        for (const char c : line)
            if (c != ' ' && c != '\t')
                text.append(c);
        return true;
    });
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// A plain part: its lines, each ended by CR LF, up to and including the
// first empty or blank one, and no further once past the cap.
QByteArray plainText(const Content &content, qsizetype maxBytes)
{
    QByteArray text;
    forEachLine(QByteArrayView(content.bytes), content.endIsLine, [&](QByteArrayView line, qsizetype) {
        text.append(line);
        text.append("\r\n", 2);
        return text.size() <= maxBytes && !blankLine(line);
    });
    return text;
}

} // namespace

Extraction extractAttachment(const QString &body, qsizetype maxBytes)
{
    Extraction result;
    const QStringView text(body);
    // The first part's header begins at the body's start only when no
    // delimiter line shows the body to be made of parts.
    const bool parts = delimiterLineFrom(text, 0) >= 0;
    // Where the attachment's part begins, its name line, and where its
    // content begins: after the header's empty line (past the body's end
    // when that line is the body's last, so no content follows), -1 when
    // the header never ends.
    bool inHeader = !parts;
    qsizetype partStart = 0, contentStart = -1;
    QStringView nameLine;
    bool named = false;
    forEachLine(text, true, [&](QStringView line, qsizetype at) {
        const qsizetype next = nextLine(text, at + line.size());
        if (delimiterLine(line)) {
            if (named)
                return false;
            inHeader = true;
            partStart = std::min(next, text.size());
        } else if (inHeader && line.isEmpty()) {
            inHeader = false;
            if (named) {
                contentStart = next;
                return false;
            }
        } else if (inHeader && !named && line.contains(QStringLiteral("name="))) {
            nameLine = line;
            named = true;
        }
        return true;
    });
    if (!named)
        return result;
    result.fileName = parameterValue(nameLine);
    if (!isDayFileName(result.fileName)) {
        result.outcome = Extraction::Outcome::NotDayFile;
        return result;
    }
    const qsizetype headerEnd = contentStart < 0 ? text.size() : std::min(contentStart, text.size());
    result.encoding = transferEncoding(text.sliced(partStart, headerEnd - partStart));

    // The content runs from the line after the header's empty line to the
    // next delimiter line, or to the body's end.
    Content content{{}, false};
    if (contentStart >= 0 && contentStart <= text.size()) {
        const qsizetype end = delimiterLineFrom(text, contentStart);
        content.endIsLine = end < 0;
        const QStringView rest = text.sliced(contentStart, (end < 0 ? text.size() : end) - contentStart);
        content.bytes = encodeWindows1252(rest.toString());
    }
    std::optional<QByteArray> bytes;
    if (result.encoding == QLatin1String("base64")) {
        bytes = decodeBase64(content);
    } else if (result.encoding == QLatin1String("quoted-printable")) {
        bytes = decodeQuotedPrintable(content);
    } else if (result.encoding.isEmpty() || result.encoding == QLatin1String("7bit") ||
               result.encoding == QLatin1String("8bit") || result.encoding == QLatin1String("binary")) {
        bytes = plainText(content, maxBytes);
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
