// The mail check window against a POP3 server of the test's own on
// 127.0.0.1, which sends every reply one byte at a time: the dialogue, its
// messages, the attachments saved into the mail folder and the refusals.
#include "core/UserAccounts.h"
#include "import/Pop3Settings.h"
#include "import/windows/MailImportWindow.h"
#include "platform/Settings.h"
#include "support/BoxTexts.h"
#include "support/FileSafety.h"
#include "support/LocalHttpServer.h"
#include "support/LocalPop3Server.h"
#include "support/ModalInput.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/ShownTexts.h"
#include "support/WindowPlaces.h"
#include "text/ShownLengths.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <algorithm>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

const char *const kProgram = ProgramMailSender;

// The server connects in the clear and offers STLS, with its certificate
// trusted: the check turns the connection to TLS before the login.
class MailImportWindowTest : public ProgramFixture {
protected:
    MailImportWindowTest()
    {
        Settings::setValue(QLatin1String(Pop3Settings::PortKey), server.port());
        Settings::setValue(QLatin1String(Pop3Settings::TlsKey), QStringLiteral("false"));
        server.offerStls = true;
        QDir(folder.path()).mkdir(QStringLiteral("mail"));
    }

    static void fill(MailImportWindow &w, const char *password = "secreta")
    {
        w.txtHost->setText(QStringLiteral("127.0.0.1"));
        w.txtUserName->setText(QStringLiteral("ana"));
        w.txtPassword->setText(QString::fromLatin1(password));
    }
    // Starts a check and waits until its dialogue has ended or failed.
    static void check(MailImportWindow &w)
    {
        w.cmdCheckMail->click();
        EXPECT_TRUE(w.checking());
        runEventsUntil([&w] { return !w.checking(); });
    }
    QString mail(const QString &name = {}) const { return folder.file(QStringLiteral("mail/") + name); }
    QStringList mailFiles() const { return QDir(mail()).entryList(QDir::Files, QDir::Name); }
    QStringList boxes()
    {
        QStringList out;
        for (const auto &b : fake->boxes)
            out << b.prompt;
        return out;
    }

    // Before the window: its socket takes the TLS settings of its making.
    std::optional<TrustTestServer> trust{std::in_place};
    LocalPop3Server server;
    MailImportWindow window;
};

// The RETR commands among the commands a server received.
QList<QByteArray> retrievalsOf(const QList<QByteArray> &commands)
{
    QList<QByteArray> out;
    for (const QByteArray &c : commands)
        if (c.startsWith("RETR "))
            out << c;
    return out;
}

QList<QByteArray> dialogue(std::initializer_list<const char *> lines)
{
    QList<QByteArray> out;
    for (const char *l : lines)
        out << QByteArray(l);
    return out;
}

TEST_F(MailImportWindowTest, SavesTheProgramsAttachmentsAndClosesAfterTheQuit)
{
    server.mailbox = {dayFileMail(kProgram, "Cierres 9-1-2006", "060109.txt", "TEF,10.5\r\n.SAN,8.1\r\n"),
                      dayFileMail("\"Otro remitente\" <x@y>", "Publicidad", "060110.txt", "nada\r\n")};
    fill(window);
    check(window);

    EXPECT_EQ(server.commands,
              dialogue({"CAPA", "STLS", "USER ana", "PASS secreta", "STAT", "RETR 1", "RETR 2", "QUIT"}));
    EXPECT_EQ(server.commandsInClear, dialogue({"CAPA", "STLS"}));
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(window.log().isEmpty());
    // The line that went out dot-stuffed comes back as it was written.
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF,10.5\r\n.SAN,8.1\r\n\r\n"));
    EXPECT_EQ(mailFiles(), (QStringList{"060109.txt", "provisio.tx1"}));
    EXPECT_EQ(window.correo->text(), QStringLiteral("Publicidad"));
}

// While a check reads the mail, the waiting notice and the subject of the
// message being read both stand whole, one apart from the other, in a
// window that a small screen holds.
TEST_F(MailImportWindowTest, TheWaitingNoticeAndTheSubjectStandApart)
{
    server.mailbox = {dayFileMail(kProgram, "Cierres 9-1-2006", "060109.txt", "TEF,10.5\r\n"),
                      dayFileMail(kProgram, "Cierres 10-1-2006", "060110.txt", "TEF,10.6\r\n")};
    fill(window);
    bool looked = false;
    server.onCommand = [&](const QByteArray &command) {
        if (command != "RETR 2")
            return;
        looked = true;
        ASSERT_TRUE(window.espere->isVisibleTo(&window));
        ASSERT_EQ(window.correo->text(), QStringLiteral("Cierres 9-1-2006"));
        expectWholeAndApart(&window);
    };
    check(window);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(QPoint(0, 0), window.size())));
}

TEST_F(MailImportWindowTest, TheLaterOfTwoAttachmentsOfOneNameStaysAndAHostileNameIsRefused)
{
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "primero\r\n"),
                      dayFileMail(kProgram, "malo", "../../x.t", "fuera\r\n"),
                      dayFileMail(kProgram, "dos", "060109.txt", "segundo\r\n")};
    fill(window);
    check(window);

    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("segundo\r\n\r\n"));
    EXPECT_EQ(mailFiles(), (QStringList{"060109.txt", "provisio.tx1"}));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("x*")}, QDir::Files), QStringList{});
}

// Anyone can send a mail under the program's name: of its attachments only
// a day file's name is written, and every other one is named in the log,
// shown as plain text on one line, as is the subject.
TEST_F(MailImportWindowTest, AForgedMailWritesNoFileButADayFileAndTheLogNamesTheRest)
{
    server.mailbox = {dayFileMail(kProgram, "notas", "notas.txt", "dos l\xedneas\r\ndel atacante\r\n"),
                      dayFileMail(kProgram, "fuera", "../x.txt", "fuera\r\n"),
                      dayFileMail(kProgram, "programa", "123456.txt.exe", "MZ\r\n"),
                      dayFileMail(kProgram, "mayusculas", "061214.TXT", "14/12/2006\r\n"),
                      dayFileMail(kProgram, "control", "06\x1b[2J1215\t.txt", "borra\r\n"),
                      dayFileMail(kProgram, "<b>Cierres</b>\x1b 15-12-2006", "061215.txt", "15/12/2006\r\nTEF,1\r\n")};
    fill(window);
    check(window);

    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(mailFiles(), (QStringList{"061215.txt", "provisio.tx1"}));
    EXPECT_EQ(bytesOf(mail(QStringLiteral("061215.txt"))), QByteArray("15/12/2006\r\nTEF,1\r\n\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("x*")}, QDir::Files), QStringList{});
    const QString notSaved = QStringLiteral("Adjunto no guardado (no es un fichero de día): ");
    const QStringList expected = {notSaved + "notas.txt", notSaved + "../x.txt", notSaved + "123456.txt.exe",
                                  notSaved + "061214.TXT", notSaved + "06[2J1215 .txt"};
    EXPECT_EQ(window.log(), expected);
    EXPECT_EQ(boxes(), QStringList{expected.join(QStringLiteral("\r\n"))});
    EXPECT_EQ(window.correo->text(), QStringLiteral("<b>Cierres</b> 15-12-2006"));
    EXPECT_EQ(window.correo->textFormat(), Qt::PlainText);
}

// A forged mail may be megabytes long: the attachment's name, the subject
// and the transfer encoding it writes reach the log and the window cut,
// "…" at their end, and on one line.
TEST_F(MailImportWindowTest, AForgedMailsHugeNameSubjectAndEncodingReachTheWindowCut)
{
    const QByteArray name = QByteArray(1'000'000, 'n') + ".txt";
    const QByteArray subject = "Cierres\x0b" + QByteArray(10'000, 's');
    QByteArray undecodable = dayFileMail(kProgram, "codificado", "060109.txt", "TEF\r\n");
    undecodable.replace("Content-Transfer-Encoding: 7bit", "Content-Transfer-Encoding: x-" + QByteArray(10'000, 'e'));
    server.mailbox = {dayFileMail(kProgram, subject.constData(), name.constData(), "nada\r\n"), undecodable};
    server.chunkBytes = 64 * 1024;
    fill(window);
    QString subjectShown;
    server.onCommand = [&](const QByteArray &command) {
        if (command == "RETR 2")
            subjectShown = window.correo->text();
    };
    check(window);

    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(mailFiles(), QStringList{"provisio.tx1"});
    const QChar mark(0x2026);
    const QString notSaved = QStringLiteral("Adjunto no guardado (no es un fichero de día): ");
    ASSERT_EQ(window.log().size(), 2);
    EXPECT_EQ(window.log().at(0), notSaved + QString(ShownLength::FileName - 1, QLatin1Char('n')) + mark);
    const QString encoding = QStringLiteral("x-") + QString(ShownLength::TransferEncoding - 3, QLatin1Char('e')) + mark;
    EXPECT_EQ(window.log().at(1),
              QStringLiteral("El adjunto 060109.txt del mensaje \"codificado\" no se puede descodificar (%1) y no se "
                             "ha guardado.").arg(encoding));
    // The subject of the first message stood in the window while the
    // second was asked for.
    const QString shownSubject = QStringLiteral("Cierres ") + QString(ShownLength::MailSubject - 9, QLatin1Char('s')) + mark;
    EXPECT_TRUE(subjectShown == shownSubject) << subjectShown.size() << " characters";
    EXPECT_EQ(window.correo->text(), QStringLiteral("codificado"));
    EXPECT_EQ(boxes(), QStringList{window.log().join(QStringLiteral("\r\n"))});
}

// Hundreds of forged mails make as many lines of the log: its box shows as
// many as a screen holds and counts the rest.
TEST_F(MailImportWindowTest, TheLogsBoxShowsWhatAScreenHoldsOfAFloodOfForgedMails)
{
    const int forged = 200;
    server.generatedCount = forged;
    server.generate = [](int n) {
        return dayFileMail(kProgram, "falso", ("nota" + QByteArray::number(n) + ".txt").constData(), "x\r\n");
    };
    server.chunkBytes = 4096;
    fill(window);
    check(window);

    ASSERT_EQ(window.log().size(), forged);
    QStringList shown = window.log().mid(0, ShownLength::MailLogLines - 1);
    shown << QStringLiteral("... y %1 avisos más.").arg(forged - ShownLength::MailLogLines + 1);
    EXPECT_EQ(boxes(), QStringList{shown.join(QStringLiteral("\r\n"))});
    EXPECT_EQ(shown.at(1), QStringLiteral("Adjunto no guardado (no es un fichero de día): nota2.txt"));
}

// A server's reply quoted in a box is cut and put on one line as well.
TEST_F(MailImportWindowTest, ALongServerReplyIsShownCut)
{
    server.greeting = "-ERR fuera\x0b" + QByteArray(4000, 'r') + "\r\n";
    fill(window);
    check(window);

    ASSERT_EQ(fake->boxes.size(), 1u);
    const QString reply = QStringLiteral("-ERR fuera ") + QString(ShownLength::ServerReply - 12, QLatin1Char('r')) + QChar(0x2026);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("POP3 Error: ") + reply);
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("POP3 Error"));
}

// A mail folder that went missing is made again, the user's alone, and so
// are the files saved into it.
TEST_F(MailImportWindowTest, TheMailFolderAndItsFilesAreTheOwnersOnly)
{
    const PermissiveUmask umask;
    ASSERT_TRUE(QDir(mail()).removeRecursively());
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    fill(window);
    check(window);
    EXPECT_EQ(modeOf(mail()), 0700u);
    for (const QString &name : mailFiles())
        EXPECT_EQ(modeOf(mail(name)), 0600u) << name.toStdString();
    EXPECT_EQ(mailFiles(), (QStringList{"060109.txt", "provisio.tx1"}));
}

// A mail folder that is a link, planted before the check or while it runs,
// would have the attachments land in someone else's folder, where they could
// be swapped before the import reads them: nothing goes through it, and the
// user reads which folder is wrong.
TEST_F(MailImportWindowTest, AMailFolderThatIsALinkGetsNothingAndIsNamed)
{
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    for (const bool duringTheCheck : {false, true}) {
        SCOPED_TRACE(duringTheCheck ? "planted during the check" : "planted before the check");
        fake->boxes.clear();
        server.commands.clear();
        const QTemporaryDir elsewhere;
        const auto plant = [&] {
            ASSERT_TRUE(QDir(mail()).removeRecursively());
            ASSERT_TRUE(QFile::link(elsewhere.path(), folder.file(QStringLiteral("mail"))));
        };
        fill(window);
        if (!duringTheCheck)
            plant();
        window.cmdCheckMail->click();
        if (duringTheCheck) {
            ASSERT_TRUE(window.checking());
            plant();
        }
        runEventsUntil([this] { return !window.checking(); });

        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ASSERT_EQ(fake->boxes.size(), 1u) << boxes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(fake->boxes[0].prompt,
                  QStringLiteral("No se puede usar la carpeta %1: es un enlace.").arg(QDir::toNativeSeparators(mail().chopped(1))));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        if (!duringTheCheck) {
            EXPECT_EQ(server.commands, QList<QByteArray>()) << "the password never went out";
        }
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("mail"))));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("mail")));
    }
}

TEST_F(MailImportWindowTest, AnEmptyMailboxSaysSoAndClosesWithoutSaving)
{
    fill(window);
    check(window);

    EXPECT_EQ(server.commands, dialogue({"CAPA", "STLS", "USER ana", "PASS secreta", "STAT", "QUIT"}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("You have not mail."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Information));
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(mailFiles(), QStringList{});
}

TEST_F(MailImportWindowTest, ARefusedPasswordIsShownAndASecondCheckStartsAfresh)
{
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    fill(window, "equivocada");
    window.show();
    check(window);

    EXPECT_EQ(server.commands, dialogue({"CAPA", "STLS", "USER ana", "PASS equivocada"}));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("POP3 Error: -ERR clave incorrecta"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Exclamation));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("POP3 Error"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.waitTimer->isActive());

    server.commands.clear();
    window.txtPassword->setText(QStringLiteral("secreta"));
    check(window);
    EXPECT_EQ(server.connections, 2);
    EXPECT_EQ(server.commands, dialogue({"CAPA", "STLS", "USER ana", "PASS secreta", "STAT", "RETR 1", "QUIT"}));
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF\r\n\r\n"));
}

TEST_F(MailImportWindowTest, ARefusedRetrievalIsShownInsteadOfWaitingForever)
{
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    server.refusedRetrievals = {1};
    fill(window);
    window.show();
    check(window);

    EXPECT_EQ(boxes(), QStringList{QStringLiteral("POP3 Error: -ERR no existe ese mensaje")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(mailFiles(), QStringList{});
}

TEST_F(MailImportWindowTest, AnEmptyBoxIsNamedAndNothingIsSent)
{
    struct {
        const char *host, *user, *password, *named;
    } const table[] = {
        {"127.0.0.1", "ana", "", "txtPassword"},
        {"127.0.0.1", "", "", "txtPassword"},
        {"127.0.0.1", "", "secreta", "txtUserName"},
        {"", "ana", "secreta", "txtHost"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.named);
        fake->boxes.clear();
        window.txtHost->setText(QString::fromLatin1(row.host));
        window.txtUserName->setText(QString::fromLatin1(row.user));
        window.txtPassword->setText(QString::fromLatin1(row.password));
        window.cmdCheckMail_Click();
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt, QString::fromLatin1(row.named) + QStringLiteral(" No puede ser nulo"));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        EXPECT_FALSE(window.checking());
        EXPECT_TRUE(window.espere->isHidden());
    }
    EXPECT_EQ(server.connections, 0);
}

TEST_F(MailImportWindowTest, EnterInThePasswordBoxStartsACheck)
{
    fill(window);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(window.txtPassword, &enter);
    EXPECT_TRUE(window.checking());
    EXPECT_FALSE(window.espere->isHidden());
    runEventsUntil([this] { return !window.checking(); });
    EXPECT_EQ(server.commands, dialogue({"CAPA", "STLS", "USER ana", "PASS secreta", "STAT", "QUIT"}));
}

TEST_F(MailImportWindowTest, AServerThatNeverAnswersEndsAtTheTimeOut)
{
    Settings::setValue(QLatin1String(Pop3Settings::TimeoutKey), 654321);
    server.silent = true;
    fill(window);
    window.show();
    window.cmdCheckMail_Click();
    runEventsUntil([this] { return server.connections == 1; });
    ASSERT_TRUE(window.waitTimer->isActive());
    EXPECT_EQ(window.waitTimer->interval(), 654321);
    ASSERT_TRUE(window.checkTimer->isActive());
    EXPECT_EQ(window.checkTimer->interval(), Pop3Settings::CheckLimitMs);

    window.waitTimer_Timer();
    EXPECT_FALSE(window.checking());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt,
              QStringLiteral("Winsock Error: #10060\r\nEl servidor de correo no ha respondido a tiempo."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly));
    EXPECT_EQ(window.Winsock1->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MailImportWindowTest, ARefusedConnectionIsASocketError)
{
    Settings::setValue(QLatin1String(Pop3Settings::PortKey), LocalHttpServer::refusingPort());
    fill(window);
    check(window);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(fake->boxes[0].prompt.startsWith(QStringLiteral("Winsock Error: #10061\r\n")))
        << fake->boxes[0].prompt.toStdString();
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly));
}

TEST_F(MailImportWindowTest, WithTlsAskedNothingGoesOutInTheClearToAPlainServer)
{
    Settings::setValue(QLatin1String(Pop3Settings::TlsKey), QStringLiteral("true"));
    fill(window);
    check(window);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(fake->boxes[0].prompt.startsWith(QStringLiteral("Winsock Error: #")))
        << fake->boxes[0].prompt.toStdString();
    EXPECT_FALSE(server.received.contains("USER"));
    EXPECT_FALSE(server.received.contains("secreta"));
}

TEST_F(MailImportWindowTest, OverTlsTheWholeDialogueRunsEncrypted)
{
    LocalPop3Server tls(LocalPop3Server::Transport::Tls);
    tls.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    Settings::setValue(QLatin1String(Pop3Settings::PortKey), tls.port());
    Settings::setValue(QLatin1String(Pop3Settings::TlsKey), QStringLiteral("true"));
    TrustTestServer trust;
    MailImportWindow encrypted;
    fill(encrypted);
    check(encrypted);

    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(tls.commands, dialogue({"USER ana", "PASS secreta", "STAT", "RETR 1", "QUIT"}));
    EXPECT_EQ(encrypted.result(), int(QDialog::Accepted));
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF\r\n\r\n"));
}

TEST_F(MailImportWindowTest, AnUntrustedCertificateStopsTheCheckBeforeTheLogin)
{
    trust.reset();
    LocalPop3Server tls(LocalPop3Server::Transport::Tls);
    Settings::setValue(QLatin1String(Pop3Settings::PortKey), tls.port());
    Settings::setValue(QLatin1String(Pop3Settings::TlsKey), QStringLiteral("true"));
    MailImportWindow encrypted;
    fill(encrypted);
    check(encrypted);

    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(fake->boxes[0].prompt.startsWith(QStringLiteral("Winsock Error: #")))
        << fake->boxes[0].prompt.toStdString();
    EXPECT_TRUE(tls.commands.isEmpty());
}

TEST_F(MailImportWindowTest, OpensModallyWithTheUsersServerAndClosesAfterACheck)
{
    const qint64 clave = UserAccounts::addUser(QStringLiteral("ana"), QStringLiteral("uno1"));
    UserAccounts::saveMailSettings(clave, {QStringLiteral("ana"), QStringLiteral("ana@example.org"),
                                           QStringLiteral("127.0.0.1"), QStringLiteral("smtp.example.org"),
                                           QStringLiteral("ana")});
    g().user = clave;
    server.mailbox = {dayFileMail(kProgram, "uno", "060109.txt", "TEF\r\n")};
    bool closed = false;
    fake->modalDriver = [&](QWidget *w) {
        auto *shown = qobject_cast<MailImportWindow *>(w);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->objectName(), QStringLiteral("ImportCorreo"));
        EXPECT_EQ(shown->txtHost->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(shown->txtUserName->text(), QStringLiteral("ana"));
        EXPECT_TRUE(shown->txtPassword->text().isEmpty());
        EXPECT_EQ(shown->txtPassword->echoMode(), QLineEdit::Password);
        shown->txtPassword->setText(QStringLiteral("secreta"));
        shown->cmdCheckMail->click();
        runEventsUntil([shown] { return !shown->isVisible(); });
        closed = shown->result() == QDialog::Accepted;
    };
    showMailImport(nullptr);
    EXPECT_EQ(fake->modalShown.size(), 1u);
    EXPECT_TRUE(closed);
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("TEF\r\n\r\n"));
}

TEST_F(MailImportWindowTest, TheCloseLabelEndsACheckUnderWay)
{
    server.silent = true;
    fill(window);
    window.show();
    window.cmdCheckMail_Click();
    window.cerrar_Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.checking());
    EXPECT_FALSE(window.waitTimer->isActive());
    EXPECT_EQ(window.Winsock1->state(), QAbstractSocket::UnconnectedState);
}

// A server that offers no STLS (or does not know CAPA) gets the password in
// the clear, and the check's log says so; a server that offers STLS with a
// certificate not trusted gets no login at all.
TEST_F(MailImportWindowTest, WithoutTlsThePasswordInTheClearIsSaidInTheLog)
{
    const QString clear = Pop3Session::passwordInClearNotice();
    struct {
        const char *what;
        bool knowsCapa, offerStls, trusted;
        QList<QByteArray> commands;
        QStringList log;
    } const table[] = {
        {"STLS offered", true, true, true, dialogue({"CAPA", "STLS", "USER ana", "PASS secreta", "STAT", "QUIT"}), {}},
        {"no STLS among the capabilities", true, false, true, dialogue({"CAPA", "USER ana", "PASS secreta", "STAT", "QUIT"}),
         {clear}},
        {"CAPA unknown", false, false, true, dialogue({"CAPA", "USER ana", "PASS secreta", "STAT", "QUIT"}), {clear}},
        {"STLS offered, certificate not trusted", true, true, false, dialogue({"CAPA", "STLS"}), {}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.what);
        LocalPop3Server other;
        other.knowsCapa = row.knowsCapa;
        other.offerStls = row.offerStls;
        Settings::setValue(QLatin1String(Pop3Settings::PortKey), other.port());
        if (row.trusted)
            trust.emplace();
        else
            trust.reset();
        fake->boxes.clear();
        MailImportWindow w;
        fill(w);
        check(w);
        EXPECT_EQ(other.commands, row.commands);
        EXPECT_EQ(w.log(), row.log);
        if (!row.log.isEmpty()) {
            EXPECT_EQ(boxes().back(), row.log.join(QStringLiteral("\r\n")));
        }
        EXPECT_EQ(w.session().passwordInClear(), !row.log.isEmpty());
        if (!row.trusted) {
            EXPECT_TRUE(boxes().value(0).startsWith(QStringLiteral("Winsock Error: #"))) << boxes().value(0).toStdString();
        }
    }
}

// The check's log opens over the mail check window, also when the window
// system has left the focus on another window of the program meanwhile; the
// box is made where it stands, never moved there once made.
TEST_F(MailImportWindowTest, TheLogBoxStandsOverTheMailCheckWindow)
{
    server.offerStls = false;
    server.mailbox = {dayFileMail("\"Otro remitente\" <x@y>", "Publicidad", "060110.txt", "nada\r\n")};
    fake->realModal = true;
    fake->realBoxes = true;
    QWidget principal;
    principal.show();
    bool read = false;
    MadeAt madeAt([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; });
    QRect stands;
    whenShown(QStringLiteral("ImportCorreo"), [&](QWidget *) {
        fill(window);
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        whenBoxShown(&window, [&](QMessageBox *box) {
            read = true;
            EXPECT_EQ(box->text(), Pop3Session::passwordInClearNotice());
            EXPECT_TRUE(standsOver(box, &window));
            stands = box->geometry();
        });
        userClick(window.cmdCheckMail);
        runEventsUntil([this] { return !window.isVisible(); });
    });
    services().showModal(&window);
    EXPECT_TRUE(read);
    EXPECT_EQ(madeAt.place, stands);
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
}

// A cut name and a cut server reply are single words far wider than the box
// that shows them: the box breaks them at its edge, so that their ends and
// their marks of the cut stay in sight, and the text is the one the check
// gave.
TEST_F(MailImportWindowTest, ABoxBreaksALongWordAtItsEdge)
{
    const QByteArray name = QByteArray(1000, 'n') + ".txt";
    const struct {
        const char *what;
        QByteArray greeting;
        QByteArrayList mailbox;
    } cases[] = {
        {"the log", "+OK hola\r\n", {dayFileMail(kProgram, "Cierres", name.constData(), "nada\r\n")}},
        {"a server's reply", "-ERR " + QByteArray(4000, 'W') + "\r\n", {}},
    };
    fake->realBoxes = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake->boxes.clear();
        server.greeting = c.greeting;
        server.mailbox = c.mailbox;
        MailImportWindow w;
        fill(w);
        bool read = false;
        whenBoxShown(&w, [&](QMessageBox *box) {
            read = true;
            EXPECT_TRUE(messageFits(box));
            ASSERT_EQ(fake->boxes.size(), 1u);
            EXPECT_EQ(copiedFromBox(box), fake->boxes[0].prompt);
            EXPECT_TRUE(box->text().endsWith(QChar(0x2026)));
        });
        check(w);
        EXPECT_TRUE(read);
    }
}

// A mailbox that announces more messages than one check reads: the newest
// are read, the others stay on the server and the log says so.
TEST_F(MailImportWindowTest, ACheckReadsAtMostItsCapOfMessages)
{
    server.chunkBytes = 64 * 1024;
    server.generatedCount = 300;
    server.generate = [](int n) {
        return dayFileMail(n == 300 ? kProgram : "\"Otro\" <x@y>", "m", "060109.txt",
                           QByteArray::number(n).append("\r\n").constData());
    };
    fill(window);
    check(window);

    const QList<QByteArray> retrievals = retrievalsOf(server.commands);
    ASSERT_EQ(retrievals.size(), Pop3Session::MaxRetrieved);
    EXPECT_EQ(retrievals.front(), "RETR 101");
    EXPECT_EQ(retrievals.back(), "RETR 300");
    EXPECT_EQ(server.commands.back(), "QUIT");
    EXPECT_EQ(window.log(), QStringList{Pop3Session::olderLeftNotice(300, 101)});
    EXPECT_EQ(bytesOf(mail(QStringLiteral("060109.txt"))), QByteArray("300\r\n\r\n"));
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
}

// A mailbox of large messages, most of them not the program's: each is
// handled as it arrives (the day file of one is saved before the next is
// asked for) and none is kept; once the check's bytes are spent the rest
// stays on the server and the log says so. The test sets a cap of its own;
// the shipped one is checked in ShippedMailSettings.
TEST_F(MailImportWindowTest, ACheckReadsAtMostItsCapOfBytes)
{
    const int cap = 320 * 1024;
    const int large = 30 * 1024;
    Settings::setValue(QLatin1String(Pop3Settings::MaxCheckBytesKey), cap);
    server.chunkBytes = 4 * 1024;
    server.generatedCount = 40;
    server.generate = [large](int n) {
        if (n == 2)
            return dayFileMail(kProgram, "dia", "060109.txt", "TEF,10.5\r\n");
        QByteArray filler;
        filler.reserve(large);
        while (filler.size() < large)
            filler += QByteArray(78, char('a' + n % 26)) + "\r\n";
        return dayFileMail("\"Publicidad\" <x@y>", "grande", "060110.txt", filler.constData());
    };
    bool savedBeforeNext = false;
    server.onCommand = [&](const QByteArray &command) {
        if (command == "RETR 3")
            savedBeforeNext = QFile::exists(mail(QStringLiteral("060109.txt")));
    };
    fill(window);
    check(window);

    const QList<QByteArray> retrievals = retrievalsOf(server.commands);
    // Ten messages of 30 KB and the small one fit in 320 KB; the next is cut.
    ASSERT_EQ(retrievals.size(), 12);
    EXPECT_EQ(server.commands.back(), "QUIT");
    EXPECT_TRUE(savedBeforeNext);
    EXPECT_GT(window.session().bytesRetrieved(), 10 * large);
    EXPECT_LE(window.session().bytesRetrieved(), cap);
    EXPECT_EQ(window.log(), QStringList{Pop3Session::checkBytesNotice(cap, 12, 40)});
    EXPECT_EQ(boxes(), window.log());
    EXPECT_EQ(mailFiles(), (QStringList{"060109.txt", "provisio.tx1"}));
}

// A server that sends far past the check's cap, as fast as the check reads:
// at every turn of the event loop the socket holds no more than its bound,
// in the clear, after STLS and over TLS, and the check ends with the cap's
// notice.
TEST_F(MailImportWindowTest, TheSocketHoldsNoMoreThanItsBoundWhateverTheServerSends)
{
    // A cap of the check set small, so that what the server sends is far past
    // both it and the socket's bound without moving megabytes.
    const qsizetype smallCap = 256 * 1024;
    const qsizetype far = 3 * smallCap;
    const QString capOfTheCheck = Pop3Session::checkBytesNotice(smallCap, 1, 1);
    const QByteArray oneLine = "Subject: una linea\r\n\r\n" + QByteArray(far, 'x') + "\r\n";
    QByteArray lines = "Subject: lineas\r\n\r\n";
    lines.reserve(far + 100);
    while (lines.size() < far)
        lines += QByteArray(78, 'y') + "\r\n";
    using Transport = LocalPop3Server::Transport;
    const struct {
        const char *what;
        Transport transport;
        bool offerStls;
        const QByteArray &message;
    } rows[] = {
        {"one line past the cap, in the clear", Transport::Plain, false, oneLine},
        {"lines past the cap, after STLS", Transport::Plain, true, lines},
        {"one line past the cap, over TLS", Transport::Tls, false, oneLine},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        fake->boxes.clear();
        LocalPop3Server other(row.transport);
        other.offerStls = row.offerStls;
        other.chunkBytes = 256 * 1024;
        other.mailbox = {row.message};
        Settings::setValue(QLatin1String(Pop3Settings::PortKey), other.port());
        Settings::setValue(QLatin1String(Pop3Settings::TlsKey),
                           row.transport == Transport::Tls ? QStringLiteral("true") : QStringLiteral("false"));
        Settings::setValue(QLatin1String(Pop3Settings::MaxCheckBytesKey), qint64(smallCap));
        MailImportWindow w;
        qint64 held = 0;
        // Over TLS the connection under the socket holds what waits to be
        // decrypted.
        const auto sample = [&] {
            held = std::max(held, w.Winsock1->bytesAvailable() + w.Winsock1->encryptedBytesAvailable());
        };
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, sample);
        QObject::connect(w.Winsock1, &QIODevice::readyRead, &turns, sample);
        turns.start();
        fill(w);
        check(w);
        turns.stop();

        EXPECT_GT(other.sent.size(), far);
        EXPECT_LE(held, MailImportWindow::ReadBufferBytes);
        ASSERT_FALSE(w.log().isEmpty());
        EXPECT_EQ(w.log().back(), capOfTheCheck);
        EXPECT_EQ(boxes(), QStringList{w.log().join(QStringLiteral("\r\n"))});
        EXPECT_EQ(other.commands.back(), "QUIT");
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
}

TEST_F(MailImportWindowTest, TheWholeCheckIsBoundedInTime)
{
    // The wait for each answer restarts with every byte the server sends;
    // the check's own bound runs from the check's start, whatever arrives.
    server.silent = true;
    fill(window);
    window.show();
    window.cmdCheckMail_Click();
    runEventsUntil([this] { return server.connections == 1; });
    ASSERT_TRUE(window.checkTimer->isActive());
    EXPECT_EQ(window.checkTimer->interval(), Pop3Settings::CheckLimitMs);
    window.checkTimer_Timer();
    EXPECT_FALSE(window.checking());
    EXPECT_FALSE(window.checkTimer->isActive());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0], QStringLiteral("Winsock Error: #10060\r\nLa comprobación del correo no ha terminado a tiempo."));
    EXPECT_EQ(window.Winsock1->state(), QAbstractSocket::UnconnectedState);
}

// Mails built by Python's email package (tests/import/mail/make_mails.py):
// the day file attached as base64 or quoted-printable is saved decoded; one
// that cannot be decoded is left out and named in the log.
TEST_F(MailImportWindowTest, SavesDecodedDayFilesAndNamesTheOnesItCannotDecode)
{
    const QString dir = QStringLiteral(TOLVENA_TESTS_DIR "/import/mail/");
    const QByteArray dayFile = bytesOf(dir + QStringLiteral("060102.txt"));
    for (const char *first : {"base64.eml", "quoted-printable.eml"}) {
        SCOPED_TRACE(first);
        fake->boxes.clear();
        QFile::remove(mail(QStringLiteral("060102.txt")));
        server.mailbox = {bytesOf(dir + QString::fromLatin1(first)), bytesOf(dir + QStringLiteral("x-uuencode.eml")),
                          bytesOf(dir + QStringLiteral("broken-base64.eml"))};
        MailImportWindow w;
        fill(w);
        check(w);
        EXPECT_EQ(bytesOf(mail(QStringLiteral("060102.txt"))), dayFile);
        const QStringList expected = {
            QStringLiteral("El adjunto 060102.txt del mensaje \"Cierres uuencode\" no se puede descodificar "
                           "(x-uuencode) y no se ha guardado."),
            QStringLiteral("El adjunto 060102.txt del mensaje \"Cierres rotos\" no se puede descodificar (base64) y "
                           "no se ha guardado.")};
        EXPECT_EQ(w.log(), expected);
        EXPECT_EQ(boxes(), QStringList{expected.join(QStringLiteral("\r\n"))});
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
}

// The shipped settings encrypt the mail check from the start, on port 995,
// and let one check read 32 MB of messages.
class ShippedMailSettings : public ProgramFixture {};

TEST_F(ShippedMailSettings, EncryptOnPort995AndReadAtMost32MB)
{
    EXPECT_EQ(Settings::defaultValue(QLatin1String(Pop3Settings::TlsKey)).toString(), QStringLiteral("true"));
    EXPECT_EQ(Settings::defaultValue(QLatin1String(Pop3Settings::PortKey)).toInt(), 995);
    EXPECT_TRUE(Pop3Settings::useTls());
    EXPECT_EQ(Pop3Settings::port(), 995);
    EXPECT_EQ(Settings::defaultValue(QLatin1String(Pop3Settings::MaxCheckBytesKey)).toLongLong(), 32 * 1024 * 1024);
    EXPECT_EQ(Pop3Settings::maxCheckBytes(), 32 * 1024 * 1024);
}

// A cap that is no number of the range falls back to the shipped one.
TEST_F(ShippedMailSettings, AByteCapOutOfRangeIsTheShippedOne)
{
    for (const char *value : {"0", "-5", "mucho", "1073741825", ""}) {
        Settings::setValue(QLatin1String(Pop3Settings::MaxCheckBytesKey), QString::fromLatin1(value));
        EXPECT_EQ(Pop3Settings::maxCheckBytes(), Pop3Session::MaxCheckBytes) << value;
    }
    Settings::setValue(QLatin1String(Pop3Settings::MaxCheckBytesKey), 1 << 30);
    EXPECT_EQ(Pop3Settings::maxCheckBytes(), 1 << 30);
}

} // namespace
