// The chat of the lower tab "Charla": the login panel (nick, e-mail and
// password boxes and "Entrar"), the log, the line being typed with Enter to
// send and Up to recall, and the nicks connected. Its controls live inside
// the main window's MarcoChat; the conversation itself is the chat client's.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ChatClient;
class LabelButton;
class MainWindow;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

class ChatPanel : public QObject {
    Q_OBJECT
public:
    explicit ChatPanel(MainWindow &window);

    // Controls, named as the handlers name them.
    QLabel *Label3 = nullptr;            // the panel's title
    QPlainTextEdit *Chat = nullptr;      // the log
    QLineEdit *Charla = nullptr;         // the line being typed
    QListWidget *UsuariosChat = nullptr; // the nicks connected
    QWidget *EntradaChat = nullptr;      // the login panel
    QLabel *LabelNick = nullptr;         // "Nick"
    QLabel *Label6 = nullptr;            // "Email"
    QLabel *Label7 = nullptr;            // "Clave"
    QLineEdit *Nickchat = nullptr;
    QLineEdit *EmailChat = nullptr;      // never read
    QLineEdit *PaswordChat = nullptr;    // never read
    LabelButton *EntrarAlChat = nullptr;
    ChatClient *Winsock1 = nullptr;

    // The last line sent; "" at start.
    QString UltimaCharla;

    // Handlers.
    void EntrarAlChat_Click();
    void Nickchat_KeyPress(int KeyAscii);
    void Charla_KeyUp(int KeyCode, int Shift);
    void Winsock1_Connect();
    void Winsock1_Close();

private:
    void buildControls(QWidget *panel);
    void connectHandlers();
    void showLogChange(qsizetype dropped, const QStringList &lines);

    MainWindow &window_;
};
