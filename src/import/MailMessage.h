// One Internet mail message as a POP3 server delivers it: the raw text split
// at its first empty line into the header part and the body, with the header
// fields in common use taken out. Plain data: no database, screen or network.
#pragma once

#include <QString>
#include <stdexcept>

// The refusal of a text that has no empty line between header and body.
class MailMessageError : public std::runtime_error {
public:
    MailMessageError();
    // The number, source and description the refusal carries: 613 above the
    // base of object-defined errors, "CMessage.CreateFromText",
    // "Invalid message format".
    static constexpr long Number = -2147221504L + 613L;
    QString source() const;
    QString description() const;
};

class CMessage {
public:
    // Splits `text` at its first CR LF CR LF: the text before it becomes
    // Headers, the text after it MessageBody, the whole text MessageText.
    // Each header line's name is the text before its first colon, lower-cased
    // as it stands (not trimmed); its value the text after that colon with
    // the blanks at both ends removed. The 16 known names fill their
    // properties, a later line replacing an earlier one; every other line
    // (continuation lines included) is passed over. A text without an empty
    // line throws MailMessageError and leaves the object as it was.
    void CreateFromText(const QString &text);
    // Kept for callers that join a message back together; always empty.
    QString CombineMessage() const { return {}; }

    // Every property stores a text unchanged and returns it as stored.
#define TOLVENA_MAIL_PROPERTY(Name, member)                                                                            \
    void set##Name(const QString &value) { member = value; }                                                          \
    QString Name() const { return member; }
    TOLVENA_MAIL_PROPERTY(Headers, headers_)
    TOLVENA_MAIL_PROPERTY(MessageBody, messageBody_)
    TOLVENA_MAIL_PROPERTY(MessageText, messageText_)
    TOLVENA_MAIL_PROPERTY(Encrypted, encrypted_)
    TOLVENA_MAIL_PROPERTY(Comments, comments_)
    TOLVENA_MAIL_PROPERTY(Keywords, keywords_)
    TOLVENA_MAIL_PROPERTY(References, references_)
    TOLVENA_MAIL_PROPERTY(InReplyTo, inReplyTo_)
    TOLVENA_MAIL_PROPERTY(BCC, bcc_)
    TOLVENA_MAIL_PROPERTY(CC, cc_)
    TOLVENA_MAIL_PROPERTY(Sender, sender_)
    TOLVENA_MAIL_PROPERTY(ReplyTo, replyTo_)
    TOLVENA_MAIL_PROPERTY(Subject, subject_)
    TOLVENA_MAIL_PROPERTY(From, from_)
    TOLVENA_MAIL_PROPERTY(MessageTo, messageTo_)
    TOLVENA_MAIL_PROPERTY(MessageID, messageID_)
    TOLVENA_MAIL_PROPERTY(SendDate, sendDate_)
    TOLVENA_MAIL_PROPERTY(Received, received_)
    TOLVENA_MAIL_PROPERTY(ReturnPath, returnPath_)
#undef TOLVENA_MAIL_PROPERTY

    // The length of MessageText in characters.
    qint32 Size() const { return qint32(messageText_.size()); }

private:
    // The property a lower-cased header name fills, or null.
    QString *fieldNamed(const QString &name);

    QString headers_, messageBody_, messageText_;
    QString encrypted_, comments_, keywords_, references_, inReplyTo_, bcc_, cc_, sender_, replyTo_, subject_, from_,
        messageTo_, messageID_, sendDate_, received_, returnPath_;
};
