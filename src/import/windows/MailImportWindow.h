// The mail check window: reads the user's POP3 mailbox and, as each message
// arrives, saves the day file that a message sent under the program's own
// sender name carries into the program folder's `mail` folder, from where
// the file import takes it; no message is kept. Messages are only read,
// never deleted from the server. What the check leaves on the server, an
// attachment it cannot decode or that is not under a day file's name, and a
// password sent unprotected go into the check's log, shown when the check
// ends.
#pragma once

#include "import/Pop3Session.h"

#include <QAbstractSocket>
#include <QDialog>
#include <QStringList>

class LabelButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSslSocket;
class QTimer;

class MailImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit MailImportWindow(QWidget *parent = nullptr);
    ~MailImportWindow() override;

    // The most bytes one step of the dialogue reads: what came beyond them
    // is read in the next step, once the window's pending events have run,
    // so that a message of megabytes does not hold the window while it
    // arrives.
    static constexpr qint64 ReadChunkBytes = 64 * 1024;
    // The most bytes the socket takes from the network ahead of the
    // dialogue: what the server sends beyond them waits with the network
    // until the window has read what came before, so that a check holds no
    // more however much and however fast a server sends.
    static constexpr qint64 ReadBufferBytes = ReadChunkBytes;

    // Shows the window modally and returns when it closes.
    static void showModal(QWidget *parent);

    // Fills the server and user boxes from the logged-in user's mail settings.
    void Form_Load();
    // Starts a check (also Enter in the password box).
    void cmdCheckMail_Click();
    // One step of the dialogue with what the server has sent (at most
    // ReadChunkBytes of it; the next step is due while more waits).
    void Winsock1_DataArrival();
    void Winsock1_Error(QAbstractSocket::SocketError error);
    // The server kept the check waiting longer than the time-out: the
    // connection is dropped and the failure shown as a socket error.
    void waitTimer_Timer();
    // The whole check took longer than its bound: likewise.
    void checkTimer_Timer();
    void cerrar_Click();
    // The check is over: shows its log and closes the window.
    void GuardaAdjuntos();

    // True from the start of a check until its dialogue ends or fails.
    bool checking() const { return checking_; }
    const Pop3Session &session() const { return session_; }
    // The lines of the check's log, from the start of the last check.
    const QStringList &log() const { return log_; }

    QLabel *Label1, *Label2, *Label3, *Label4, *espere, *correo;
    LabelButton *cerrar;
    QLineEdit *txtHost, *txtUserName, *txtPassword;
    QPushButton *cmdCheckMail;
    QSslSocket *Winsock1;
    QTimer *waitTimer;
    QTimer *checkTimer;
    // The zero timer of the next step of the dialogue.
    QTimer *nextStep;

private:
    void handle(const Pop3Session::Event &event);
    void handleAll(const std::vector<Pop3Session::Event> &events);
    void saveAttachment(const CMessage &message);
    // The folder `mail` of the program folder, where the attachments go.
    QString mailFolder() const;
    void fail(const QString &message, int style, const QString &title);
    void showLog();
    void dropConnection();

    Pop3Session session_;
    QStringList log_;
    bool checking_ = false;
    bool handling_ = false;
};

// Shows the mail check window modally over `parent` and returns when it
// closes; the file import window's "E-Mail :" and "Comprobar" call it.
void showMailImport(QWidget *parent);
