// A mail message split into header part and body, with its header fields
// taken out; and the ordered message list.
#include "import/MailMessages.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct MessageCase {
    const char *what;
    const char *text;
    // Expected fields; a null pointer means "empty".
    const char *headers;
    const char *body;
    const char *from;
    const char *subject;
    const char *received;
    const char *date;
};

// A null entry becomes a default QString, which compares equal to an empty one, so "no such field"
// matches a getter that returns an empty string.
QString q(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// The cases pin down the parse rules: the header part ends before the first CRLF CRLF; a value
// loses only spaces at either end ("Subject:  x " gives "x"); a repeated name keeps its last
// value; names match regardless of case, but a blank before the colon makes a different name; and
// only CRLF ends a header line.
const MessageCase kCases[] = {
    {"two lines, a value with blanks around it", "From: a\r\nSubject:  x \r\n\r\nbody", "From: a\r\nSubject:  x ",
     "body", "a", "x", nullptr, nullptr},
    {"a later line of the same name replaces an earlier one",
     "Received: from uno\r\nReceived: from dos\r\n\r\n", "Received: from uno\r\nReceived: from dos", "", nullptr,
     nullptr, "from dos", nullptr},
    {"the name is lower-cased", "FROM:x\r\n\r\nb", "FROM:x", "b", "x", nullptr, nullptr, nullptr},
    {"a blank before the colon is part of the name", "From :x\r\n\r\nb", "From :x", "b", nullptr, nullptr, nullptr,
     nullptr},
    {"a value keeps what follows the first colon", "Date: Mon, 2 Jan 2006 10:00:00\r\n\r\n",
     "Date: Mon, 2 Jan 2006 10:00:00", "", nullptr, nullptr, nullptr, "Mon, 2 Jan 2006 10:00:00"},
    {"a text that begins with the empty line", "\r\n\r\nFrom: a\r\n", "", "From: a\r\n", nullptr, nullptr, nullptr,
     nullptr},
    {"the body keeps later empty lines and its line ends", "Subject: s\r\n\r\nuno\r\n\r\ndos\r\n", "Subject: s",
     "uno\r\n\r\ndos\r\n", nullptr, "s", nullptr, nullptr},
    {"continuation lines and lines without a colon are passed over",
     "Subject: uno\r\n dos: tres\r\nsin dos puntos\r\n\r\n", "Subject: uno\r\n dos: tres\r\nsin dos puntos", "",
     nullptr, "uno", nullptr, nullptr},
    {"tabs are not blanks", "Subject:\tx\t\r\n\r\n", "Subject:\tx\t", "", nullptr, "\tx\t", nullptr, nullptr},
    {"a bare LF does not end a header line", "Subject: a\nFrom: b\r\n\r\n", "Subject: a\nFrom: b", "", nullptr,
     "a\nFrom: b", nullptr, nullptr},
};

TEST(MailMessage, SplitsTheTextAndTakesOutTheHeaderFields)
{
    for (const MessageCase &c : kCases) {
        SCOPED_TRACE(c.what);
        CMessage m;
        m.CreateFromText(q(c.text));
        // MessageText keeps the whole input unchanged, next to the split parts.
        EXPECT_EQ(m.MessageText(), q(c.text));
        EXPECT_EQ(m.Headers(), q(c.headers));
        EXPECT_EQ(m.MessageBody(), q(c.body));
        EXPECT_EQ(m.From(), q(c.from));
        EXPECT_EQ(m.Subject(), q(c.subject));
        EXPECT_EQ(m.Received(), q(c.received));
        EXPECT_EQ(m.SendDate(), q(c.date));
        // Size counts the QString characters of the stored text, not bytes.
        EXPECT_EQ(m.Size(), m.MessageText().size());
    }
}

TEST(MailMessage, EveryKnownHeaderFillsItsOwnProperty)
{
    // Each name gets the value v0, v1, ... in order; x-other has no getter, and the checks below
    // show that it fills none of the other properties.
    const char *names[] = {"encrypted", "comments", "keywords", "references", "in-reply-to", "bcc",
                           "cc",        "sender",   "reply-to", "subject",    "from",        "to",
                           "message-id", "date",    "received", "return-path", "x-other"};
    QString text;
    int n = 0;
    for (const char *name : names)
        text += QString::fromLatin1(name) + QStringLiteral(": v%1\r\n").arg(n++);
    text += QStringLiteral("\r\nbody");
    CMessage m;
    m.CreateFromText(text);
    const QString got[] = {m.Encrypted(), m.Comments(), m.Keywords(), m.References(), m.InReplyTo(), m.BCC(),
                           m.CC(),        m.Sender(),   m.ReplyTo(),  m.Subject(),    m.From(),      m.MessageTo(),
                           m.MessageID(), m.SendDate(), m.Received(), m.ReturnPath()};
    // Only the first 16 names have a getter in got, so i stops before x-other and names[i] labels
    // any failure.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got[i], QStringLiteral("v%1").arg(i)) << names[i];
}

TEST(MailMessage, ATextWithoutAnEmptyLineIsRefusedAndChangesNothing)
{
    CMessage m;
    m.CreateFromText(QStringLiteral("Subject: primero\r\n\r\ncuerpo"));
    // No input here has a CRLF CRLF: one is empty, one has no blank line, one has an LF-only blank
    // line, and one has a CRLF followed by a lone CR.
    for (const char *bad : {"", "Subject: x\r\n", "Subject: x\n\nbody", "Subject: x\r\n\rbody"}) {
        SCOPED_TRACE(bad);
        try {
            m.CreateFromText(QString::fromLatin1(bad));
            // Reached only if the call did not throw, which means the text was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const MailMessageError &e) {
            // Number is a class constant, compared with its exact value.
            EXPECT_EQ(MailMessageError::Number, -2147220891L);
            EXPECT_EQ(e.source(), QStringLiteral("CMessage.CreateFromText"));
            EXPECT_EQ(e.description(), QStringLiteral("Invalid message format"));
        }
        // The fields from the earlier good parse must survive every refusal.
        EXPECT_EQ(m.Subject(), QStringLiteral("primero"));
        EXPECT_EQ(m.MessageBody(), QStringLiteral("cuerpo"));
    }
}

TEST(MailMessage, PropertiesStoreTextsUnchangedAndSizeCountsCharacters)
{
    CMessage m;
    EXPECT_EQ(m.Size(), 0);
    // A message that has never been given text has size 0 and an empty combined message.
    EXPECT_TRUE(m.CombineMessage().isEmpty());
    // Setters store the value as given; only parsing trims spaces.
    m.setSubject(QStringLiteral("  con blancos  "));
    EXPECT_EQ(m.Subject(), QStringLiteral("  con blancos  "));
    m.setMessageText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(m.Size(), 1200);
}

// The subject is the only property set, so it is enough to tell list entries apart.
std::shared_ptr<CMessage> messageWithSubject(const char *subject)
{
    auto m = std::make_shared<CMessage>();
    m->setSubject(QString::fromLatin1(subject));
    return m;
}

// Collects the subjects in the list's iteration order.
QStringList subjects(const CMessages &list)
{
    QStringList out;
    for (const CMessages::Entry &m : list)
        out << m->Subject();
    return out;
}

TEST(MailMessages, KeepsEveryMessageInOrderAndRemovesByPosition)
{
    CMessages list;
    const auto a = messageWithSubject("a");
    // Add returns the same pointer it was given.
    EXPECT_EQ(list.Add(a), a);
    list.Add(a); // the same message twice stays twice
    list.Add(messageWithSubject("b"));
    list.Add(messageWithSubject("c"));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(subjects(list), (QStringList{"a", "a", "b", "c"}));
    // Positions start at 1: in a, a, b, c the third is b.
    EXPECT_EQ(list.Item(3)->Subject(), QStringLiteral("b"));

    // Position 2 is the second copy of a; after that, position 3 is c.
    list.Remove(2);
    EXPECT_EQ(subjects(list), (QStringList{"a", "b", "c"}));
    list.Remove(3);
    EXPECT_EQ(subjects(list), (QStringList{"a", "b"}));
    EXPECT_EQ(list.Item(1), a);

    // With two entries, 0, -1 and 3 all fall outside 1..2; they throw and leave the count
    // unchanged.
    for (int outside : {0, -1, 3})
        EXPECT_THROW(list.Item(outside), std::out_of_range) << outside;
    EXPECT_THROW(list.Remove(3), std::out_of_range);
    EXPECT_EQ(list.Count(), 2);
}

} // namespace
