// libFuzzer target for a retrieved mail: the input, read as windows-1252 as a
// mail check reads it, is split into header part and body, and the body's
// attachment is taken out. The split must give the text back, and a name the
// attachment would be saved under must be a plain file name of the mail
// folder. The first byte chooses the size cap of the attachment.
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

// The name, told apart from isPlainFileName: it stays one entry of the folder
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

void checkAttachment(const QString &body, qsizetype cap)
{
    const MailAttachment::Extraction found = MailAttachment::extractAttachment(body, cap);
    using Outcome = MailAttachment::Extraction::Outcome;
    switch (found.outcome) {
    case Outcome::NoName:
        check(!body.contains(QStringLiteral("name=")), "a body with a name= line has no name");
        check(found.fileName.isEmpty() && found.lines.isEmpty(), "no name but a file");
        break;
    case Outcome::UnsafeName:
        check(!MailAttachment::isPlainFileName(found.fileName), "a plain name refused");
        check(found.lines.isEmpty(), "lines kept for a refused name");
        break;
    case Outcome::TooLarge:
        check(found.lines.isEmpty(), "lines kept for an attachment beyond the cap");
        break;
    case Outcome::Found: {
        check(MailAttachment::isPlainFileName(found.fileName), "an attachment found under a name that is not plain");
        check(staysInFolder(found.fileName) && !found.fileName.startsWith(QLatin1Char('.')),
              "an attachment name that leaves the mail folder");
        check(found.fileName.size() <= 10, "a name longer than 10 characters");
        qsizetype bytes = 0;
        for (const QString &line : found.lines) {
            check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "a line holds a line end");
            bytes += line.size() + 2;
        }
        check(bytes <= cap, "an attachment beyond the cap");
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
