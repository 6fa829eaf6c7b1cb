#include "import/windows/MailImportWindow.h"

#include "core/CurrentUser.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "import/MailAttachment.h"
#include "import/Pop3Settings.h"
#include "platform/PrivateFile.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "text/Colors.h"
#include "text/ShownLengths.h"
#include "text/TextConversions.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSslSocket>
#include <QTimer>

namespace {

const QString kWaiting = QStringLiteral("Leyendo correo ...   Espere ....");
const QString kNotNull = QStringLiteral(" No puede ser nulo");
const QString kNoMail = QStringLiteral("You have not mail.");
const QString kTimedOut = QStringLiteral("El servidor de correo no ha respondido a tiempo.");
const QString kCheckTooLong = QStringLiteral("La comprobación del correo no ha terminado a tiempo.");

QString programTitle() { return QGuiApplication::applicationDisplayName(); }

// The number under which the socket library the users know reports each
// failure; failures it has no number for keep the toolkit's own.
int socketErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    default: return int(error);
    }
}

QString socketErrorText(int number, const QString &description)
{
    return QStringLiteral("Winsock Error: #") + QString::number(number) + QStringLiteral("\r\n") + description;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = named(new QLabel(text, parent), QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = named(new QLineEdit(parent), QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

} // namespace

MailImportWindow::MailImportWindow(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ImportCorreo"));
    setWindowTitle(programTitle());
    // The subject of the message being read has a line of its own under the
    // waiting notice, both showing while a check runs.
    setFixedSize(twipsToPixels(4275), twipsToPixels(3075));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromNumber(0x00FFFFFF));
    setPalette(p);

    // The frame around the window and the boxes.
    auto *frame = new QFrame(this);
    frame->setGeometry(rect());
    frame->setFrameShape(QFrame::Box);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label1 = caption(this, "Label1", QStringLiteral("Pop Check."), twipsRect(195, 60, 1845, 210));
    Label1->setFont(windowFont(8, true));
    cerrar = named(new LabelButton(QStringLiteral("\u2715"), this), QStringLiteral("cerrar"), 0);
    cerrar->setGeometry(twipsRect(4035, 0, 240, 300));
    cerrar->setFont(windowFont(10, true));
    cerrar->setAlignment(Qt::AlignCenter);
    cerrar->setCursor(Qt::PointingHandCursor);

    // The captions reach up to their boxes: the window's font is wider than
    // the one the design was measured in.
    Label2 = caption(this, "Label2", QStringLiteral("Servidor Pop :"), twipsRect(405, 525, 1350, 225));
    txtHost = textBox(this, "txtHost", twipsRect(1800, 465, 2055, 285));
    Label3 = caption(this, "Label3", QStringLiteral("Usuario :"), twipsRect(405, 945, 1350, 225));
    txtUserName = textBox(this, "txtUserName", twipsRect(1785, 915, 2055, 285));
    Label4 = caption(this, "Label4", QStringLiteral("Password :"), twipsRect(390, 1380, 1350, 225));
    txtPassword = textBox(this, "txtPassword", twipsRect(1770, 1380, 2055, 285));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    for (QLabel *l : {Label2, Label3, Label4})
        l->setFont(windowFont(8));

    cmdCheckMail = named(new QPushButton(QStringLiteral("Comprobar"), this), QStringLiteral("cmdCheckMail"));
    cmdCheckMail->setGeometry(twipsRect(2670, 1875, 1335, 375));
    // Enter counts only in the password box, never as a default button.
    cmdCheckMail->setAutoDefault(false);

    espere = caption(this, "espere", kWaiting, twipsRect(585, 2340, 3060, 390));
    espere->setFont(windowFont(8, true));
    espere->hide();
    correo = caption(this, "correo", QString(), twipsRect(120, 2730, 4005, 300));
    correo->setTextFormat(Qt::PlainText);

    Winsock1 = named(new QSslSocket(this), QStringLiteral("Winsock1"));
    // Bounds both what waits decrypted and the connection under it, in the
    // clear and over TLS alike; reading from the network resumes as each
    // step drains what is held.
    Winsock1->setReadBufferSize(ReadBufferBytes);
    waitTimer = named(new QTimer(this), QStringLiteral("waitTimer"));
    waitTimer->setSingleShot(true);
    checkTimer = named(new QTimer(this), QStringLiteral("checkTimer"));
    checkTimer->setSingleShot(true);
    nextStep = named(new QTimer(this), QStringLiteral("nextStep"));
    nextStep->setSingleShot(true);
    nextStep->setInterval(0);

    connect(cmdCheckMail, &QPushButton::clicked, this, guardedSlot(ErrorPlace::MailCheck, [this](bool) { cmdCheckMail_Click(); }));
    connect(txtPassword, &QLineEdit::returnPressed, this, guardedSlot(ErrorPlace::MailCheck, [this] { cmdCheckMail_Click(); }));
    connect(cerrar, &LabelButton::clicked, this, guardedSlot(ErrorPlace::MailClose, [this] { cerrar_Click(); }));
    connect(Winsock1, &QIODevice::readyRead, this, guardedSlot(ErrorPlace::MailArrival, [this] { Winsock1_DataArrival(); }));
    connect(Winsock1, &QAbstractSocket::errorOccurred, this,
            guardedSlot(ErrorPlace::MailSocketError, [this](QAbstractSocket::SocketError e) { Winsock1_Error(e); }));
    connect(Winsock1, &QSslSocket::encrypted, this, guardedSlot(ErrorPlace::MailTls, [this] {
        if (checking_)
            handleAll(session_.tlsStarted());
    }));
    connect(waitTimer, &QTimer::timeout, this, guardedSlot(ErrorPlace::MailWait, [this] { waitTimer_Timer(); }));
    connect(checkTimer, &QTimer::timeout, this, guardedSlot(ErrorPlace::MailWholeCheck, [this] { checkTimer_Timer(); }));
    connect(nextStep, &QTimer::timeout, this, guardedSlot(ErrorPlace::MailArrival, [this] { Winsock1_DataArrival(); }));
}

MailImportWindow::~MailImportWindow() { Winsock1->abort(); }

void MailImportWindow::showModal(QWidget *parent)
{
    MailImportWindow window(parent);
    if (!guarded(ErrorPlace::MailLoad, [&window] { window.Form_Load(); }))
        return;
    services().showModal(&window);
    window.dropConnection();
}

void showMailImport(QWidget *parent) { MailImportWindow::showModal(parent); }

void MailImportWindow::Form_Load()
{
    CurrentUser user;
    user.Update();
    showBoxText(txtHost, user.Pop());
    showBoxText(txtUserName, user.UsuarioPop());
    txtPassword->clear();
}

void MailImportWindow::cmdCheckMail_Click()
{
    setCursor(Qt::WaitCursor);
    espere->show();

    for (QLineEdit *box : {txtPassword, txtUserName, txtHost}) {
        if (box->text().isEmpty()) {
            services().msgBox(box->objectName() + kNotNull, int(Msg::OKOnly) + int(Msg::Critical), programTitle());
            unsetCursor();
            espere->hide();
            return;
        }
    }
    // Told before the password goes out: the attachments could not be kept.
    QString problem;
    if (!makePrivateFolder(mailFolder(), &problem)) {
        services().msgBox(problem, int(Msg::OKOnly) + int(Msg::Critical), programTitle());
        unsetCursor();
        espere->hide();
        return;
    }

    dropConnection();
    log_.clear();
    const bool tls = Pop3Settings::useTls();
    session_.setMaxCheckBytes(Pop3Settings::maxCheckBytes());
    session_.start(txtUserName->text(), txtPassword->text(), tls);
    checking_ = true;
    waitTimer->start(Pop3Settings::timeoutMs());
    checkTimer->start(Pop3Settings::CheckLimitMs);
    const QString host = txtHost->text().trimmed();
    const auto port = quint16(Pop3Settings::port());
    if (tls)
        Winsock1->connectToHostEncrypted(host, port);
    else
        Winsock1->connectToHost(host, port);
}

void MailImportWindow::Winsock1_DataArrival()
{
    // A message box shown by a step lets the socket report more data; it is
    // taken by the step under way once the box has closed.
    if (handling_)
        return;
    handling_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{handling_};
    if (checking_ && Winsock1->bytesAvailable() > 0) {
        const QByteArray bytes = Winsock1->read(ReadChunkBytes);
        waitTimer->start(Pop3Settings::timeoutMs());
        handleAll(session_.received(bytes));
    }
    if (checking_ && Winsock1->bytesAvailable() > 0)
        nextStep->start();
}

void MailImportWindow::handleAll(const std::vector<Pop3Session::Event> &events)
{
    for (const Pop3Session::Event &event : events) {
        if (!checking_)
            break;
        handle(event);
    }
}

void MailImportWindow::handle(const Pop3Session::Event &event)
{
    switch (event.kind) {
    case Pop3Session::Event::Kind::Send:
        Winsock1->write(event.bytes);
        waitTimer->start(Pop3Settings::timeoutMs());
        break;
    case Pop3Session::Event::Kind::NoMail:
        services().msgBox(kNoMail, int(Msg::OKOnly) + int(Msg::Information), programTitle());
        break;
    case Pop3Session::Event::Kind::Pop3Error:
        fail(QStringLiteral("POP3 Error: ") + shownOnOneLine(decodeWindows1252(event.bytes), ShownLength::ServerReply),
             int(Msg::OKOnly) + int(Msg::Exclamation), QStringLiteral("POP3 Error"));
        break;
    case Pop3Session::Event::Kind::QuitAnswered:
        checking_ = false;
        dropConnection();
        GuardaAdjuntos();
        break;
    case Pop3Session::Event::Kind::Message:
        saveAttachment(*event.message);
        break;
    case Pop3Session::Event::Kind::StartTls:
        // The login goes on once the handshake is over (encrypted); a
        // handshake that fails is a socket error.
        Winsock1->startClientEncryption();
        break;
    case Pop3Session::Event::Kind::Notice:
        log_ << event.text;
        break;
    }
}

void MailImportWindow::saveAttachment(const CMessage &message)
{
    // Whoever sent the mail wrote its subject and the attachment's name:
    // they are shown as plain text on one line, cut to a length a label
    // lays out at once.
    correo->setText(shownOnOneLine(message.Subject(), ShownLength::MailSubject));
    if (!MailAttachment::fromProgram(message))
        return;
    // Checked again at each message: the folder may have changed since the
    // check began.
    QString problem;
    if (!makePrivateFolder(mailFolder(), &problem)) {
        fail(problem, int(Msg::OKOnly) + int(Msg::Critical), programTitle());
        return;
    }
    const MailAttachment::Saved saved = MailAttachment::saveMailAttachment(message, mailFolder());
    const QString unsaved = MailAttachment::unsavedLine(saved, message.Subject());
    if (!unsaved.isEmpty())
        log_ << unsaved;
}

QString MailImportWindow::mailFolder() const { return QDir(g().programFolder).filePath(QStringLiteral("mail")); }

void MailImportWindow::dropConnection()
{
    waitTimer->stop();
    checkTimer->stop();
    nextStep->stop();
    Winsock1->abort();
}

void MailImportWindow::fail(const QString &message, int style, const QString &title)
{
    checking_ = false;
    dropConnection();
    services().msgBox(message, style, title);
    showLog();
}

void MailImportWindow::showLog()
{
    if (log_.isEmpty())
        return;
    QStringList shown = log_;
    if (shown.size() > ShownLength::MailLogLines) {
        const qsizetype more = shown.size() - (ShownLength::MailLogLines - 1);
        shown.resize(ShownLength::MailLogLines - 1);
        shown << QStringLiteral("... y %1 avisos más.").arg(more);
    }
    services().msgBox(shown.join(QStringLiteral("\r\n")), int(Msg::OKOnly) + int(Msg::Exclamation),
                      QStringLiteral("Atención"));
}

void MailImportWindow::Winsock1_Error(QAbstractSocket::SocketError error)
{
    if (!checking_)
        return;
    const QString description = Winsock1->errorString();
    // What the server sent before the line dropped still counts (its answer
    // to the quit, for one).
    while (checking_ && !handling_ && Winsock1->bytesAvailable() > 0)
        Winsock1_DataArrival();
    if (!checking_ || handling_)
        return;
    fail(socketErrorText(socketErrorNumber(error), description), int(Msg::OKOnly), programTitle());
}

void MailImportWindow::waitTimer_Timer()
{
    if (!checking_)
        return;
    if (handling_) {
        // A box of the dialogue is open: the server is not the one waited for.
        waitTimer->start(Pop3Settings::timeoutMs());
        return;
    }
    fail(socketErrorText(socketErrorNumber(QAbstractSocket::SocketTimeoutError), kTimedOut), int(Msg::OKOnly),
         programTitle());
}

void MailImportWindow::checkTimer_Timer()
{
    if (!checking_)
        return;
    if (handling_) {
        // A box of the dialogue is open: the check ends once it closes.
        checkTimer->start(1000);
        return;
    }
    fail(socketErrorText(socketErrorNumber(QAbstractSocket::SocketTimeoutError), kCheckTooLong), int(Msg::OKOnly),
         programTitle());
}

void MailImportWindow::cerrar_Click()
{
    checking_ = false;
    dropConnection();
    reject();
}

void MailImportWindow::GuardaAdjuntos()
{
    showLog();
    accept();
}
