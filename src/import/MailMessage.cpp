/*
 * Splits a raw mail text into its header part and body, and fills the known header fields.
 * fieldNamed maps a lower-cased header name to the member it fills, through a static table of
 * member pointers. CreateFromText consults that table once for each header line.
 */
#include "import/MailMessage.h"

#include "text/TextConversions.h"

#include <QStringList>

MailMessageError::MailMessageError() : std::runtime_error("Invalid message format") {}

QString MailMessageError::source() const { return QStringLiteral("CMessage.CreateFromText"); }

QString MailMessageError::description() const { return QStringLiteral("Invalid message format"); }

QString *CMessage::fieldNamed(const QString &name)
{
    struct Field {
        const char *name;
        QString CMessage::*member;
    };
    static const Field fields[] = {
        {"encrypted", &CMessage::encrypted_}, {"comments", &CMessage::comments_},
        {"keywords", &CMessage::keywords_},   {"references", &CMessage::references_},
        {"in-reply-to", &CMessage::inReplyTo_}, {"bcc", &CMessage::bcc_},
        {"cc", &CMessage::cc_},               {"sender", &CMessage::sender_},
        {"reply-to", &CMessage::replyTo_},    {"subject", &CMessage::subject_},
        {"from", &CMessage::from_},           {"to", &CMessage::messageTo_},
        {"message-id", &CMessage::messageID_}, {"date", &CMessage::sendDate_},
        {"received", &CMessage::received_},   {"return-path", &CMessage::returnPath_},
    };
    for (const Field &f : fields)
        if (name == QLatin1String(f.name))
            return &(this->*f.member);
    return nullptr;
}

void CMessage::CreateFromText(const QString &text)
{
    static const QString kBlankLine = QStringLiteral("\r\n\r\n");
    // The split is the first CR LF CR LF; when there is none, the throw comes before any member is
    // assigned.
    const qsizetype split = text.indexOf(kBlankLine);
    if (split < 0)
        throw MailMessageError();

    headers_ = text.left(split);
    messageBody_ = text.mid(split + kBlankLine.size());
    messageText_ = text;

    const QStringList lines = headers_.split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A line without a colon gets an empty name, which matches no table entry, so it is
        // skipped. In "From: x" the colon is at index 4, the name is "from", and trimBlanks gets "
        // x".
        const QString name = colon < 0 ? QString() : line.left(colon).toLower();
        if (QString *field = fieldNamed(name))
            *field = trimBlanks(line.mid(colon + 1));
    }
}
