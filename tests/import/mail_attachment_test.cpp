// The day file carried by the program's own mails: which messages are the
// program's, where the attachment lies in a body, which names may be written,
// and what lands in the mail folder.
#include "import/MailAttachment.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Outcome = MailAttachment::Extraction::Outcome;

// A body as the program's mails carry a day file: the name line, four lines
// before the file's lines, then the file and the blank line that ends it.
QString programBody(const char *nameLine, const char *fileLines = "TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n")
{
    return QStringLiteral("This is a multi-part message in MIME format.\r\n\r\n------=_Parte\r\n"
                          "Content-Type: text/plain;\r\n") +
           QString::fromLatin1(nameLine) +
           QStringLiteral("\r\nContent-Transfer-Encoding: 7bit\r\nContent-Disposition: attachment;\r\n"
                          "\tfilename=\"060109.txt\"\r\n\r\n") +
           QString::fromLatin1(fileLines) + QStringLiteral("\r\n------=_Parte--\r\n");
}

TEST(MailAttachment, FindsTheFileNameAndLinesInTheBody)
{
    struct {
        const char *what;
        QString body;
        Outcome outcome;
        const char *name;
        QStringList lines;
    } const table[] = {
        {"the day file with the blank line that ends it", programBody("\tname=\"060109.txt\""), Outcome::Found,
         "060109.txt", {"TEF,10.5,10.7", "SAN,8.1,8.2", ""}},
        {"a line of blanks ends it too", programBody("\tname=\"060109.txt\"", "TEF,1\r\n   \r\nSAN,2\r\n"),
         Outcome::Found, "060109.txt", {"TEF,1", "   "}},
        {"a body that ends without a blank line: up to its end",
         QStringLiteral("\tname=\"060110.txt\"\r\n1\r\n2\r\n3\r\n4\r\nTEF,1\r\nSAN,2"), Outcome::Found, "060110.txt",
         {"TEF,1", "SAN,2"}},
        {"a body that ends right after the name", QStringLiteral("x\r\n\tname=\"060111.txt\""), Outcome::Found,
         "060111.txt", {}},
        {"no line holds name=", QStringLiteral("hola\r\nfilename\r\n"), Outcome::NoName, "", {}},
        {"the first line with name= counts, although its name is not in place",
         QStringLiteral("Content-Type: text/plain; name=\"060109.txt\"\r\n") + programBody("\tname=\"060109.txt\""),
         Outcome::UnsafeName, "-Type: tex", {}},
        {"a name that climbs out of the folder", programBody("\tname=\"../../.bas\""), Outcome::UnsafeName,
         "../../.bas", {}},
        {"an absolute path", programBody("\tname=\"/etc/group\""), Outcome::UnsafeName, "/etc/group", {}},
        {"a backslash", programBody("\tname=\"..\\win.ini\""), Outcome::UnsafeName, "..\\win.ini", {}},
        {"a short name takes the closing quote along", programBody("\tname=\"a.txt\""), Outcome::UnsafeName,
         "a.txt\"", {}},
        {"a hidden file", programBody("\tname=\".profile1\""), Outcome::UnsafeName, ".profile1\"", {}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        const MailAttachment::Extraction got = MailAttachment::extractAttachment(row.body);
        EXPECT_EQ(int(got.outcome), int(row.outcome));
        EXPECT_EQ(got.fileName, QString::fromLatin1(row.name));
        EXPECT_EQ(got.lines, row.lines);
    }
}

TEST(MailAttachment, AnAttachmentBeyondTheCapIsRefused)
{
    const QString body = programBody("\tname=\"060109.txt\"", "0123456789\r\n0123456789\r\n");
    // Each line counts with its line end: two lines and the blank one are 26.
    EXPECT_EQ(int(MailAttachment::extractAttachment(body, 26).outcome), int(Outcome::Found));
    const MailAttachment::Extraction over = MailAttachment::extractAttachment(body, 25);
    EXPECT_EQ(int(over.outcome), int(Outcome::TooLarge));
    EXPECT_TRUE(over.lines.isEmpty());
}

TEST(MailAttachment, PlainNamesAndTheProgramsSender)
{
    for (const char *name : {"060109.txt", "a", "A-b_c.TXT", "x.y.z"})
        EXPECT_TRUE(MailAttachment::isPlainFileName(QString::fromLatin1(name))) << name;
    for (const char *name : {"", ".", "..", "a..b", ".txt", "a/b", "a\\b", "c:x", "a b", "a\"", "a*", "\t"})
        EXPECT_FALSE(MailAttachment::isPlainFileName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(MailAttachment::isPlainFileName(QStringLiteral("dí.txt")));

    struct {
        const char *from;
        bool program;
    } const senders[] = {
        {"\"Tolvena Pelmaro\" <cierres@example.org>", true},
        {"<Tolvena Pelmaro>", true},
        {"\"Tolvena Pelmaro", true},
        {"Tolvena Pelmaro <x@y>", false},
        {"\"tolvena pelmaro\" <x@y>", false},
        {"\"TOLVENA PELMARO\" <x@y>", false},
        {"\"Tolvena Pelmar\" <x@y>", false},
        {"", false},
    };
    for (const auto &s : senders) {
        CMessage m;
        m.setFrom(QString::fromLatin1(s.from));
        EXPECT_EQ(MailAttachment::fromProgram(m), s.program) << s.from;
    }
}

class MailFolderTest : public ::testing::Test {
protected:
    MailFolderTest() { QDir(dir.path()).mkdir(QStringLiteral("mail")); }
    QString mail(const QString &name = {}) const { return QDir(dir.path()).filePath(QStringLiteral("mail/") + name); }
    static CMessage messageWithBody(const QString &body)
    {
        CMessage m;
        m.CreateFromText(QStringLiteral("From: \"Tolvena Pelmaro\" <x@y>\r\n\r\n") + body);
        return m;
    }
    QTemporaryDir dir;
};

TEST_F(MailFolderTest, WritesTheBodyAndTheAttachmentReplacingEarlierFiles)
{
    writeBytes(mail(QStringLiteral("060109.txt")), "de un correo anterior\r\n");
    const MailAttachment::Saved saved =
        MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"060109.txt\"")), mail());
    EXPECT_EQ(int(saved.outcome), int(Outcome::Found));
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"));
    EXPECT_EQ(bytesOf(mail(QStringLiteral("provisio.tx1"))),
              programBody("\tname=\"060109.txt\"").toLatin1() + "\r\n");
}

TEST_F(MailFolderTest, AHostileNameWritesNothingButTheBody)
{
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("fuera.txt"));
    const MailAttachment::Saved saved =
        MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"../fuera.txt\"")), mail());
    EXPECT_EQ(int(saved.outcome), int(Outcome::UnsafeName));
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(QDir(mail()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("provisio.tx1")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

TEST_F(MailFolderTest, ALinkUnderTheAttachmentsNameIsReplacedNotFollowed)
{
    const QString target = QDir(dir.path()).filePath(QStringLiteral("objetivo"));
    writeBytes(target, "intacto");
    ASSERT_TRUE(QFile::link(target, mail(QStringLiteral("060109.txt"))));
    MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"060109.txt\"")), mail());
    EXPECT_EQ(bytesOf(target), QByteArray("intacto"));
    EXPECT_FALSE(QFileInfo(mail(QStringLiteral("060109.txt"))).isSymLink());
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"));
}

} // namespace
