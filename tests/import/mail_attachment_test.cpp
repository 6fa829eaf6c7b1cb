// The day file carried by the program's own mails: which messages are the
// program's, where the attachment lies in a body, which names may be written,
// and what lands in the mail folder.
#include "import/MailAttachment.h"
#include "support/FileBytes.h"
#include "platform/TextFile.h"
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
    // Only the name line varies, while the disposition's filename= stays 060109.txt. The hostile
    // cases below show that the name line, coming first, is the name taken.
    return QStringLiteral("This is a multi-part message in MIME format.\r\n\r\n------=_Parte\r\n"
                          "Content-Type: text/plain;\r\n") +
           QString::fromLatin1(nameLine) +
           QStringLiteral("\r\nContent-Transfer-Encoding: 7bit\r\nContent-Disposition: attachment;\r\n"
                          "\tfilename=\"060109.txt\"\r\n\r\n") +
           QString::fromLatin1(fileLines) + QStringLiteral("\r\n------=_Parte--\r\n");
}

TEST(MailAttachment, FindsTheFileNameAndContentInTheBody)
{
    // A file ends at its first blank line, a line of blanks included, or at the next part's
    // delimiter. A name that is not a day file's is still reported, with no bytes.
    struct {
        const char *what;
        QString body;
        Outcome outcome;
        const char *name;
        QByteArray bytes;
    } const table[] = {
        {"the day file with the blank line that ends it", programBody("\tname=\"060109.txt\""), Outcome::Found,
         "060109.txt", "TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"},
        {"a line of blanks ends it too", programBody("\tname=\"060109.txt\"", "TEF,1\r\n   \r\nSAN,2\r\n"),
         Outcome::Found, "060109.txt", "TEF,1\r\n   \r\n"},
        {"a body without parts and without a blank line has no content",
         QStringLiteral("\tname=\"060110.txt\"\r\n1\r\n2\r\n3\r\n4\r\nTEF,1\r\nSAN,2"), Outcome::Found, "060110.txt",
         ""},
        {"a body without parts: the content follows the header's end",
         QStringLiteral("Content-Type: text/plain; name=060110.txt\r\n\r\nTEF,1\r\n\r\nresto\r\n"), Outcome::Found,
         "060110.txt", "TEF,1\r\n\r\n"},
        {"a body that ends right after the name", QStringLiteral("x\r\n\tname=\"060111.txt\""), Outcome::Found,
         "060111.txt", ""},
        {"the file stops at the next part's delimiter",
         QStringLiteral("--b\r\nContent-Type: text/plain;\r\n\tname=\"060109.txt\"\r\n\r\nTEF,1\r\n--b--\r\n"),
         Outcome::Found, "060109.txt", "TEF,1\r\n"},
        {"no line holds name=", QStringLiteral("hola\r\nfilename\r\n"), Outcome::NoName, "", ""},
        {"name= in the text of a part is not a header", QStringLiteral("--b\r\nContent-Type: text/plain\r\n\r\n"
                                                                       "name=\"060109.txt\"\r\n--b--\r\n"),
         Outcome::NoName, "", ""},
        {"a name= line before the first part is not a header",
         QStringLiteral("Content-Type: text/plain; name=\"060108.txt\"\r\n") + programBody("\tname=\"060109.txt\""),
         Outcome::Found, "060109.txt", "TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"},
        {"the filename= of a disposition names it too",
         QStringLiteral("--b\r\nContent-Disposition: attachment; filename=060109.txt; size=6\r\n\r\nTEF,1\r\n--b--"),
         Outcome::Found, "060109.txt", "TEF,1\r\n"},
        {"a name that climbs out of the folder", programBody("\tname=\"../../.bas\""), Outcome::NotDayFile,
         "../../.bas", ""},
        {"an absolute path", programBody("\tname=\"/etc/group\""), Outcome::NotDayFile, "/etc/group", ""},
        {"a backslash", programBody("\tname=\"..\\win.ini\""), Outcome::NotDayFile, "..\\win.ini", ""},
        {"a plain name that is no day file's", programBody("\tname=\"notas.txt\""), Outcome::NotDayFile,
         "notas.txt", ""},
        {"a name without its closing quote ends with its line",
         QStringLiteral("--b\r\n\tname=\"060109.txt\r\n\r\nx\r\n"), Outcome::Found, "060109.txt", "x\r\n\r\n"},
        {"a hidden file", programBody("\tname=\".profile\""), Outcome::NotDayFile, ".profile", ""},
        {"an empty name", programBody("\tname=\"\""), Outcome::NotDayFile, "", ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        // extractAttachment works on the body text alone; no sender is involved here.
        const MailAttachment::Extraction got = MailAttachment::extractAttachment(row.body);
        EXPECT_EQ(int(got.outcome), int(row.outcome));
        EXPECT_EQ(got.fileName, QString::fromLatin1(row.name));
        EXPECT_EQ(got.bytes, row.bytes);
    }
}

// Attachments in every transfer encoding: base64 and quoted-printable are
// decoded, a plain one is kept as it stands, and one that cannot be decoded
// is said so, without content.
TEST(MailAttachment, DecodesTheTransferEncodings)
{
    // Builds one part: the name line, the given header line, a blank line, the content as given
    // and the closing delimiter straight after it, so the content brings its own line ends.
    const auto part = [](const char *encoding, const char *content) {
        return QStringLiteral("--b\r\nContent-Type: text/plain;\r\n\tname=\"060109.txt\"\r\n") +
               QString::fromLatin1(encoding) + QStringLiteral("\r\n\r\n") + QString::fromLatin1(content) +
               QStringLiteral("--b--\r\n");
    };
    // The encoding is reported lower-cased and without its trailing comment, even when the outcome
    // is Undecodable. A part without Content-Transfer-Encoding reports an empty one and keeps its
    // bytes.
    struct {
        const char *what;
        QString body;
        Outcome outcome;
        const char *encoding;
        QByteArray bytes;
    } const table[] = {
        {"base64 over lines", part("Content-Transfer-Encoding: base64", "VEVGLDEwLjUNCkVOQUfB\r\nUywxNS4wDQo=\r\n\r\n"),
         Outcome::Found, "base64", "TEF,10.5\r\nENAG\xc1S,15.0\r\n"},
        {"base64 named in capitals, with a comment",
         part("content-transfer-encoding:  BASE64 (binario)", "VEVGLDEwLjUNCg==\r\n"), Outcome::Found, "base64",
         "TEF,10.5\r\n"},
        {"base64 with a character outside its alphabet", part("Content-Transfer-Encoding: base64", "VEVG*LDEw\r\n"),
         Outcome::Undecodable, "base64", ""},
        {"base64 with its padding in the middle", part("Content-Transfer-Encoding: base64", "VE==VEVG\r\n"),
         Outcome::Undecodable, "base64", ""},
        {"quoted-printable: escapes, a soft line break and the hard ones",
         part("Content-Transfer-Encoding: quoted-printable", "TEF,10.5=0D=0AENAG=\r\n=C1S,15.0  \r\nSAN,8=3D8\r\n\r\n"),
         Outcome::Found, "quoted-printable", "TEF,10.5\r\nENAG\xc1S,15.0\r\nSAN,8=8\r\n"},
        {"quoted-printable with a bad escape", part("Content-Transfer-Encoding: quoted-printable", "TEF=G1\r\n"),
         Outcome::Undecodable, "quoted-printable", ""},
        {"quoted-printable with an escape cut short", part("Content-Transfer-Encoding: quoted-printable", "TEF=4\r\n"),
         Outcome::Undecodable, "quoted-printable", ""},
        {"7bit as it stands", part("Content-Transfer-Encoding: 7bit", "TEF,1\r\n\r\n"), Outcome::Found, "7bit",
         "TEF,1\r\n\r\n"},
        {"8bit keeps its bytes", part("Content-Transfer-Encoding: 8bit", "ENAG\xc1S,1\r\n\r\n"), Outcome::Found, "8bit",
         "ENAG\xc1S,1\r\n\r\n"},
        {"binary as it stands", part("Content-Transfer-Encoding: binary", "a=b\r\n\r\n"), Outcome::Found, "binary",
         "a=b\r\n\r\n"},
        {"no encoding given", part("X-Otro: 1", "TEF=1\r\n\r\n"), Outcome::Found, "", "TEF=1\r\n\r\n"},
        {"an encoding the import does not know", part("Content-Transfer-Encoding: x-uuencode", "begin 644 x\r\n"),
         Outcome::Undecodable, "x-uuencode", ""},
    };
    // Quoted-printable drops the blanks before a hard line break and joins a soft one. Decoded
    // files lose the blank line that plain ones keep.
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        const MailAttachment::Extraction got = MailAttachment::extractAttachment(row.body);
        EXPECT_EQ(int(got.outcome), int(row.outcome));
        EXPECT_EQ(got.fileName, QStringLiteral("060109.txt"));
        EXPECT_EQ(got.encoding, QString::fromLatin1(row.encoding));
        EXPECT_EQ(got.bytes, row.bytes);
    }
}

// Mails built by Python's email package (tests/import/mail/make_mails.py
// makes them): each is read as a mail check reads it, and the attachment
// found in it.
TEST(MailAttachment, MailsBuiltByAMailLibrary)
{
    const QString dir = QStringLiteral(TOLVENA_TESTS_DIR "/import/mail/");
    const QByteArray dayFile = bytesOf(dir + QStringLiteral("060102.txt"));
    ASSERT_TRUE(dayFile.startsWith("02/01/2006\r\n"));
    QByteArray asciiDayFile = dayFile;
    // 7bit carries only ASCII, so that mail holds ENAGAS where the day file has the byte C1, and
    // its expected bytes make the same swap.
    asciiDayFile.replace("ENAG\xc1S", "ENAGAS");
    struct {
        const char *file;
        Outcome outcome;
        const char *encoding;
        QByteArray bytes;
    } const table[] = {
        {"base64.eml", Outcome::Found, "base64", dayFile},
        {"quoted-printable.eml", Outcome::Found, "quoted-printable", dayFile},
        // A plain part keeps the blank line that ends it, as the program's own mails do.
        {"7bit.eml", Outcome::Found, "7bit", asciiDayFile + "\r\n"},
        {"broken-base64.eml", Outcome::Undecodable, "base64", ""},
        {"x-uuencode.eml", Outcome::Undecodable, "x-uuencode", ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.file);
        const QByteArray raw = bytesOf(dir + QString::fromLatin1(row.file));
        CMessage message;
        // The raw bytes are decoded as windows-1252 and parsed into a CMessage before anything
        // else looks at them.
        message.CreateFromText(decodeWindows1252(raw));
        // Every mail's From passes fromProgram, so each one reaches extraction as the program's
        // own.
        EXPECT_TRUE(MailAttachment::fromProgram(message));
        const MailAttachment::Extraction got = MailAttachment::extractAttachment(message.MessageBody());
        EXPECT_EQ(int(got.outcome), int(row.outcome));
        EXPECT_EQ(got.fileName, QStringLiteral("060102.txt"));
        EXPECT_EQ(got.encoding, QString::fromLatin1(row.encoding));
        EXPECT_EQ(got.bytes, row.bytes);
    }
}

TEST(MailAttachment, AnAttachmentBeyondTheCapIsRefused)
{
    const QString body = programBody("\tname=\"060109.txt\"", "0123456789\r\n0123456789\r\n");
    // Each line counts with its line end: two lines and the blank one are 26.
    EXPECT_EQ(int(MailAttachment::extractAttachment(body, 26).outcome), int(Outcome::Found));
    // At 25 the file is refused as TooLarge, and no bytes are kept.
    const MailAttachment::Extraction over = MailAttachment::extractAttachment(body, 25);
    EXPECT_EQ(int(over.outcome), int(Outcome::TooLarge));
    EXPECT_TRUE(over.bytes.isEmpty());
    // A decoded file counts with its decoded size.
    const QString encoded =
        QStringLiteral("--b\r\n\tname=\"060109.txt\"\r\nContent-Transfer-Encoding: base64\r\n\r\nMDEyMzQ1\r\n--b--");
    // Eight base64 characters without padding decode to six bytes. A cap of 6 admits the file and
    // 5 refuses it, even though the encoded text is longer.
    EXPECT_EQ(int(MailAttachment::extractAttachment(encoded, 6).outcome), int(Outcome::Found));
    EXPECT_EQ(int(MailAttachment::extractAttachment(encoded, 5).outcome), int(Outcome::TooLarge));
}

// Only the names the program's own mails carry: six digits and ".txt" in
// small letters.
TEST(MailAttachment, DayFileNamesAndTheProgramsSender)
{
    for (const char *name : {"060109.txt", "000000.txt", "991231.txt"})
        EXPECT_TRUE(MailAttachment::isDayFileName(QString::fromLatin1(name))) << name;
    // These names sit on the edge of the rule, and all fail: another case, an extra part, seven or
    // five digits, a letter among them, a missing dot, any path part, a leading or trailing blank,
    // and a leading dot.
    for (const char *name :
         {"", "notas.txt", "a.txt", "060109.TXT", "060109.Txt", "060109.txt.exe", "060109.txt\n", "0601090.txt",
          "06010.txt", "06010a.txt", "060109txt", "060109.tx1", "../060109.txt", "/060109.txt", "x/060109.txt",
          " 060109.txt", "060109.txt ", ".060109.txt", "provisio.tx1"})
        EXPECT_FALSE(MailAttachment::isDayFileName(QString::fromLatin1(name))) << name;
    // Digits of other scripts are no day's.
    EXPECT_FALSE(MailAttachment::isDayFileName(QStringLiteral("\u0660\u0666\u0660\u0661\u0660\u0669.txt")));
    EXPECT_FALSE(MailAttachment::isDayFileName(QStringLiteral("\uff10\uff16\uff10\uff11\uff10\uff19.txt")));

    // Across these cases, a sender counts when the program's name, in its own capitals, follows an
    // opening quote or angle bracket. The closing mark and the address are not needed, while an
    // unquoted, recased or shorter name fails.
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
        // Only the From field is set on the message.
        m.setFrom(QString::fromLatin1(s.from));
        EXPECT_EQ(MailAttachment::fromProgram(m), s.program) << s.from;
    }
}

class MailFolderTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory holding an empty mail folder, and both are
    // removed with the directory.
    MailFolderTest() { QDir(dir.path()).mkdir(QStringLiteral("mail")); }
    // With no name, mail() gives the mail folder's own path, ending in a slash.
    QString mail(const QString &name = {}) const { return QDir(dir.path()).filePath(QStringLiteral("mail/") + name); }
    static CMessage messageWithBody(const QString &body)
    {
        CMessage m;
        // The From line carries the program's name in quotes, the form fromProgram accepts; the
        // body follows the blank line.
        m.CreateFromText(QStringLiteral("From: \"Tolvena Pelmaro\" <x@y>\r\n\r\n") + body);
        return m;
    }
    QTemporaryDir dir;
};

TEST_F(MailFolderTest, WritesTheBodyAndTheAttachmentReplacingEarlierFiles)
{
    // A file from an earlier mail under the same name must be replaced.
    writeBytes(mail(QStringLiteral("060109.txt")), "de un correo anterior\r\n");
    const MailAttachment::Saved saved =
        MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"060109.txt\"")), mail());
    EXPECT_EQ(int(saved.outcome), int(Outcome::Found));
    EXPECT_TRUE(saved.written);
    // The day file gets the plain attachment, blank line included.
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"));
    // The whole body goes to provisio.tx1 as Latin-1, followed by one more line end.
    EXPECT_EQ(bytesOf(mail(QStringLiteral("provisio.tx1"))),
              programBody("\tname=\"060109.txt\"").toLatin1() + "\r\n");
}

TEST_F(MailFolderTest, ADecodedAttachmentIsWrittenAsItsBytesAndAnUndecodableOneNotAtAll)
{
    const QString part = QStringLiteral("--b\r\nContent-Type: text/plain;\r\n\tname=\"060109.txt\"\r\n"
                                        "Content-Transfer-Encoding: base64\r\n\r\n");
    MailAttachment::Saved saved =
        MailAttachment::saveMailAttachment(messageWithBody(part + QStringLiteral("RU5BR8FTLDE1DQo=\r\n--b--")), mail());
    EXPECT_TRUE(saved.written);
    // The base64 part lands as its decoded bytes, byte C1 among them.
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("ENAG\xc1S,15\r\n"));

    // A character outside the base64 alphabet makes the same part undecodable.
    saved = MailAttachment::saveMailAttachment(messageWithBody(part + QStringLiteral("RU5B*R8FT\r\n--b--")), mail());
    EXPECT_EQ(int(saved.outcome), int(Outcome::Undecodable));
    EXPECT_EQ(saved.fileName, QStringLiteral("060109.txt"));
    EXPECT_EQ(saved.encoding, QStringLiteral("base64"));
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("ENAG\xc1S,15\r\n")) << "the earlier file stays";
}

TEST_F(MailFolderTest, AHostileNameWritesNothingButTheBody)
{
    const QString outside = QDir(dir.path()).filePath(QStringLiteral("fuera.txt"));
    const MailAttachment::Saved saved =
        MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"../fuera.txt\"")), mail());
    // The name climbs out of the mail folder, so it is refused as no day file's.
    EXPECT_EQ(int(saved.outcome), int(Outcome::NotDayFile));
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(QFile::exists(outside));
    // Hidden and System files are listed too, so no dot file could slip by; provisio.tx1 is still
    // written with the body.
    EXPECT_EQ(QDir(mail()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("provisio.tx1")});
    // The parent directory holds no file at all: fuera.txt was not written there, and the mail
    // folder is a directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

// Whatever keeps an attachment of the program's mail out of the mail folder
// gets a line of the check's log that names it; a saved one, or a mail
// without one, gets none.
TEST_F(MailFolderTest, EveryAttachmentLeftUnsavedHasALineThatNamesIt)
{
    const QString base64 = QStringLiteral("--b\r\nContent-Type: text/plain;\r\n\tname=\"%1\"\r\n"
                                          "Content-Transfer-Encoding: base64\r\n\r\n%2\r\n--b--");
    // MaxBytes plus 3 bytes, base64-encoded, decode to more than the cap and so trip TooLarge.
    const QString overCap =
        QString::fromLatin1(QByteArray(MailAttachment::MaxBytes + 3, 'x').toBase64());
    // A folder under the day file's name: the file cannot take its place.
    QDir(mail()).mkdir(QStringLiteral("060110.txt"));
    // Each case pairs a body with the log line unsavedLine gives for it, with "Cierres" as the
    // message named in the line. A saved attachment, or a body with no name, gives an empty line.
    const struct {
        QString body;
        QString line;
    } cases[] = {
        {programBody("\tname=\"060109.txt\""), {}},
        {QStringLiteral("sin adjunto\r\n"), {}},
        {programBody("\tname=\"notas.txt\""), QStringLiteral("Adjunto no guardado (no es un fichero de día): notas.txt")},
        {base64.arg(QStringLiteral("060111.txt"), overCap),
         QStringLiteral("El adjunto 060111.txt del mensaje \"Cierres\" pasa de 1 MB y no se ha guardado.")},
        {base64.arg(QStringLiteral("060112.txt"), QStringLiteral("RU5B*R8FT")),
         QStringLiteral("El adjunto 060112.txt del mensaje \"Cierres\" no se puede descodificar (base64) y no se ha guardado.")},
        {programBody("\tname=\"060110.txt\""),
         QStringLiteral("El adjunto 060110.txt del mensaje \"Cierres\" no se ha podido escribir en la carpeta mail.")},
    };
    for (const auto &c : cases) {
        // Every case saves into the same mail folder, so provisio.tx1 is written over case after
        // case.
        const MailAttachment::Saved saved = MailAttachment::saveMailAttachment(messageWithBody(c.body), mail());
        EXPECT_EQ(MailAttachment::unsavedLine(saved, QStringLiteral("Cierres")), c.line) << c.line.toStdString();
    }
    // Only 060109.txt was saved beside the body. 060110.txt stays a folder, which QDir::Files
    // leaves out, and the refused attachments wrote nothing.
    EXPECT_EQ(QDir(mail()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("060109.txt"), QStringLiteral("provisio.tx1")}));
}

TEST_F(MailFolderTest, ALinkUnderTheAttachmentsNameIsReplacedNotFollowed)
{
    const QString target = QDir(dir.path()).filePath(QStringLiteral("objetivo"));
    writeBytes(target, "intacto");
    // A link is placed under the attachment's name, pointing at a file outside the mail folder.
    ASSERT_TRUE(QFile::link(target, mail(QStringLiteral("060109.txt"))));
    MailAttachment::saveMailAttachment(messageWithBody(programBody("\tname=\"060109.txt\"")), mail());
    // The link's target keeps its bytes, because the name was replaced rather than written
    // through.
    EXPECT_EQ(bytesOf(target), QByteArray("intacto"));
    // The name now holds a regular file, not the link, with the attachment's bytes.
    EXPECT_FALSE(QFileInfo(mail(QStringLiteral("060109.txt"))).isSymLink());
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF,10.5,10.7\r\nSAN,8.1,8.2\r\n\r\n"));
}

} // namespace
