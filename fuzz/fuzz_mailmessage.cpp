// libFuzzer target for a retrieved mail: the input, read as windows-1252 as a
// mail check reads it, is split into header part and body, and the body's
// attachment is taken out. The split must give the text back, a name the
// attachment would be saved under must be a day file's name, one entry of
// the mail folder, and the attachment's bytes, decoded or plain, keep to the
// cap and to the rules of their transfer encoding. The first byte chooses the
// size cap of the attachment.
#include "FuzzProgram.h"

#include "import/MailAttachment.h"
#include "import/MailMessage.h"
#include "platform/TextFile.h"

#include <cstdint>

namespace {

using fuzzprogram::check;

void checkSplit(const CMessage &message, const QString &text)
{
    check(message.MessageText() == text, "the message text is not the text read");
    check(message.Headers() + QStringLiteral("\r\n\r\n") + message.MessageBody() == text,
          "header part and body do not make the text");
    check(!message.Headers().contains(QStringLiteral("\r\n\r\n")), "the split is not at the first empty line");
    check(message.Size() == text.size(), "the size is not the text's");
    for (const QString &field : {message.Subject(), message.From(), message.MessageTo(), message.CC(), message.BCC(),
                                 message.Sender(), message.ReplyTo(), message.SendDate(), message.MessageID(),
                                 message.Received(), message.ReturnPath(), message.InReplyTo(), message.References(),
                                 message.Keywords(), message.Comments(), message.Encrypted()}) {
        check(!field.contains(QStringLiteral("\r\n")), "a header field holds a line end");
        check(!field.startsWith(QLatin1Char(' ')) && !field.endsWith(QLatin1Char(' ')), "a header field not trimmed");
        check(message.Headers().contains(field), "a header field that is not in the header part");
    }
}

// The name, told apart from isDayFileName: it stays one entry of the folder
// it is written in.
bool staysInFolder(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c.unicode() < 0x20 ||
            c.unicode() > 0x7E)
            return false;
    return true;
}

bool plainEncoding(const QString &encoding)
{
    return encoding.isEmpty() || encoding == QLatin1String("7bit") || encoding == QLatin1String("8bit") ||
           encoding == QLatin1String("binary");
}

void checkAttachment(const QString &body, qsizetype cap)
{
    const MailAttachment::Extraction found = MailAttachment::extractAttachment(body, cap);
    using Outcome = MailAttachment::Extraction::Outcome;
    check(found.encoding == found.encoding.toLower() && !found.encoding.contains(QLatin1Char(' ')),
          "a transfer encoding not in lower case or holding a blank");
    switch (found.outcome) {
    case Outcome::NoName:
        check(found.fileName.isEmpty() && found.bytes.isEmpty(), "no name but a file");
        break;
    case Outcome::NotDayFile:
        check(!MailAttachment::isDayFileName(found.fileName), "a day file's name refused");
        check(found.bytes.isEmpty(), "bytes kept for a refused name");
        break;
    case Outcome::TooLarge:
        check(found.bytes.isEmpty(), "bytes kept for an attachment beyond the cap");
        break;
    case Outcome::Undecodable:
        check(found.bytes.isEmpty(), "bytes kept for an attachment that cannot be decoded");
        check(!plainEncoding(found.encoding), "a plain attachment taken as undecodable");
        break;
    case Outcome::Found: {
        check(MailAttachment::isDayFileName(found.fileName), "an attachment found under a name that is no day file's");
        check(staysInFolder(found.fileName) && !found.fileName.startsWith(QLatin1Char('.')),
              "an attachment name that leaves the mail folder");
        check(found.bytes.size() <= cap, "an attachment beyond the cap");
        if (plainEncoding(found.encoding)) {
            check(found.bytes.isEmpty() || found.bytes.endsWith("\r\n"), "a plain attachment not ended by a line end");
            check(found.bytes.count("\r\n") == found.bytes.count('\n') && found.bytes.count('\r') == found.bytes.count('\n'),
                  "a plain attachment with a line end other than CR LF");
        } else {
            check(found.encoding == QLatin1String("base64") || found.encoding == QLatin1String("quoted-printable"),
                  "an attachment decoded from an encoding not known");
        }
        // The same body gives the same attachment.
        const MailAttachment::Extraction again = MailAttachment::extractAttachment(body, cap);
        check(again.bytes == found.bytes && again.fileName == found.fileName, "the extraction is not repeatable");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // Caps from a few bytes up; 255 stands for the program's own.
    const qsizetype cap = data[0] == 255 ? MailAttachment::MaxBytes : qsizetype(data[0]) * 4;
    const QString text = decodeWindows1252(QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)));
    CMessage message;
    try {
        message.CreateFromText(text);
    } catch (const MailMessageError &) {
        check(!text.contains(QStringLiteral("\r\n\r\n")), "a text with an empty line refused");
        check(message.Subject().isEmpty() && message.From().isEmpty() && message.MessageText().isEmpty(),
              "a refused text changed the message");
        // The attachment is looked for in the whole text then.
        checkAttachment(text, cap);
        return 0;
    }
    checkSplit(message, text);
    checkAttachment(message.MessageBody(), cap);
    return 0;
}
