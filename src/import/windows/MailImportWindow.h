// The mail check window: reads the user's POP3 mailbox, keeps the messages
// sent under the program's own sender name and saves the day file each one
// carries into the program folder's `mail` folder, from where the file import
// takes it. Messages are only read, never deleted from the server.
#pragma once

#include "import/Pop3Session.h"

#include <QAbstractSocket>
#include <QDialog>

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

    // Shows the window modally and returns when it closes.
    static void showModal(QWidget *parent);

    // Fills the server and user boxes from the logged-in user's mail settings.
    void Form_Load();
    // Starts a check (also Enter in the password box).
    void cmdCheckMail_Click();
    // One step of the dialogue with what the server has sent.
    void Winsock1_DataArrival();
    void Winsock1_Error(QAbstractSocket::SocketError error);
    // The server kept the check waiting longer than the time-out: the
    // connection is dropped and the failure shown as a socket error.
    void waitTimer_Timer();
    void cerrar_Click();
    // Saves the attachments of the program's messages and closes the window.
    void GuardaAdjuntos();

    // True from the start of a check until its dialogue ends or fails.
    bool checking() const { return checking_; }
    const Pop3Session &session() const { return session_; }

    QLabel *Label1, *Label2, *Label3, *Label4, *espere, *correo;
    LabelButton *cerrar;
    QLineEdit *txtHost, *txtUserName, *txtPassword;
    QPushButton *cmdCheckMail;
    QSslSocket *Winsock1;
    QTimer *waitTimer;

private:
    void handle(const Pop3Session::Event &event);
    void fail(const QString &message, int style, const QString &title);
    void dropConnection();

    Pop3Session session_;
    bool checking_ = false;
    bool handling_ = false;
};

// Shows the mail check window modally over `parent` and returns when it
// closes; the file import window's "E-Mail :" and "Comprobar" call it.
void showMailImport(QWidget *parent);
