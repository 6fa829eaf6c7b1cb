#include "main/windows/ChatPanel.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/windows/MainWindow.h"
#include "online/ChatClient.h"
#include "online/ChatProtocol.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr quint32 kTitleBack = 0x00804000;  // the window's title colour
constexpr quint32 kLoginBack = 0x00FAF1FA;  // like a tab not selected
constexpr quint32 kLinkText = 0x00C00000;
constexpr quint32 kCaptionText = 0x00757575;

void setBack(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, QRect geometry)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setFont(windowFont(8));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colorFromNumber(kCaptionText));
    l->setPalette(p);
    l->setGeometry(geometry);
    return l;
}

QLineEdit *box(QWidget *parent, const QString &name, QRect geometry)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setFont(windowFont(8));
    e->setGeometry(geometry);
    return e;
}

} // namespace

ChatPanel::ChatPanel(MainWindow &window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("ChatPanel"));
    Winsock1 = new ChatClient(this);
    Winsock1->version = [this] { return window_.Version ? window_.Version->text() : QString(); };
    buildControls(window.MarcoChat);
    connectHandlers();
}

void ChatPanel::buildControls(QWidget *panel)
{
    Label3 = named(new QLabel(QStringLiteral("   Charla      [ v.0126 ]     "), panel), QStringLiteral("Label3"));
    Label3->setFont(windowFont(8.25, true));
    QPalette titlePalette = Label3->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    Label3->setPalette(titlePalette);
    setBack(Label3, kTitleBack);
    Label3->setGeometry(twipsRect(0, 0, 11700, 255));

    Chat = named(new QPlainTextEdit(panel), QStringLiteral("Chat"));
    Chat->setFont(windowFont(8));
    Chat->setReadOnly(true);
    Chat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The session bounds the log and cuts long lines; the box follows it
    // line for line, and keeps no undo history that would hold on to the
    // lines it drops.
    Chat->document()->setUndoRedoEnabled(false);
    Chat->setPlainText(Winsock1->session().log());
    Chat->setGeometry(twipsRect(60, 300, 8340, 1440));

    Charla = box(panel, QStringLiteral("Charla"), twipsRect(60, 1800, 8340, 330));

    UsuariosChat = named(new QListWidget(panel), QStringLiteral("UsuariosChat"));
    UsuariosChat->setFont(windowFont(8));
    UsuariosChat->setGeometry(twipsRect(8460, 300, 3180, 1830));

    // The login panel covers the user list while there is no connection, so
    // the log stays in view.
    EntradaChat = named(new QWidget(panel), QStringLiteral("EntradaChat"));
    EntradaChat->setGeometry(twipsRect(8460, 300, 3180, 1830));
    setBack(EntradaChat, kLoginBack);
    LabelNick = caption(EntradaChat, QStringLiteral("LabelNick"), QStringLiteral("Nick"), twipsRect(120, 150, 780, 255));
    Nickchat = box(EntradaChat, QStringLiteral("Nickchat"), twipsRect(900, 120, 2160, 315));
    Label6 = caption(EntradaChat, QStringLiteral("Label6"), QStringLiteral("Email"), twipsRect(120, 540, 780, 255));
    EmailChat = box(EntradaChat, QStringLiteral("EmailChat"), twipsRect(900, 510, 2160, 315));
    Label7 = caption(EntradaChat, QStringLiteral("Label7"), QStringLiteral("Clave"), twipsRect(120, 930, 780, 255));
    PaswordChat = box(EntradaChat, QStringLiteral("PaswordChat"), twipsRect(900, 900, 2160, 315));
    PaswordChat->setEchoMode(QLineEdit::Password);
    PaswordChat->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    EntrarAlChat = named(new LabelButton(QStringLiteral("Entrar"), EntradaChat), QStringLiteral("EntrarAlChat"));
    EntrarAlChat->setFont(windowFont(9, true));
    EntrarAlChat->setForeColor(colorFromNumber(kLinkText));
    EntrarAlChat->setGeometry(twipsRect(900, 1380, 900, 300));
    EntrarAlChat->adjustSize(); // the line under it spans the caption
    EntrarAlChat->setCursor(Qt::PointingHandCursor);

    // The line under "Entrar" lies in the login panel with the label it
    // serves, so it goes away with the panel once the connection is made.
    auto *line = named(new LineShape(EntradaChat), QStringLiteral("Subralla"), 3);
    line->hide();
    window_.Subralla[3] = line;
}

void ChatPanel::connectHandlers()
{
    Winsock1->session().setListener({
        [this](qsizetype dropped, const QStringList &lines) { showLogChange(dropped, lines); },
        [this] { Chat->clear(); },
        [this](const QString &nick) { UsuariosChat->addItem(nick); },
        [this](qsizetype index) { delete UsuariosChat->takeItem(int(index)); },
        [this] { UsuariosChat->clear(); },
    });
    connect(Winsock1, &ChatClient::connected, this, guardedSlot(ErrorPlace::ChatConnected, [this] { Winsock1_Connect(); }));
    connect(Winsock1, &ChatClient::disconnected, this, guardedSlot(ErrorPlace::ChatClosed, [this] { Winsock1_Close(); }));
    connect(EntrarAlChat, &LabelButton::clicked, this, guardedSlot(ErrorPlace::ChatEnter, [this] { EntrarAlChat_Click(); }));
    connect(Nickchat, &QLineEdit::returnPressed, this, guardedSlot(ErrorPlace::ChatNick, [this] { Nickchat_KeyPress(13); }));
    EventHook::on(Charla, QEvent::KeyRelease, [this](QEvent *e) {
        const auto *key = static_cast<QKeyEvent *>(e);
        if (key->isAutoRepeat())
            return false;
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Up)
            code = 38;
        if (code)
            guarded(ErrorPlace::ChatKey, [&] { Charla_KeyUp(code, int(key->modifiers() & Qt::ShiftModifier ? 1 : 0)); });
        return false;
    });

    // Hover: a line under "Entrar"; the captions of the login panel take it away.
    connect(EntrarAlChat, &LabelButton::mouseMoved, this, [this] {
        window_.Se_Mueve(QStringLiteral("Subrallame"), EntrarAlChat, window_.Subralla.value(3));
    });
    for (QLabel *label : {Label6, Label7}) {
        label->setMouseTracking(true);
        const QString tag = label == Label6 ? QStringLiteral("PanelMax") : QString();
        EventHook::on(label, QEvent::MouseMove, [this, tag](QEvent *) {
            window_.Se_Mueve(tag, window_.titular.value(1), window_.titular.value(1));
            return false;
        });
    }
}

void ChatPanel::EntrarAlChat_Click()
{
    if (!g().internet) {
        services().msgBox(QStringLiteral("No se detecta conexión a internet, no es posible acceder a esta opción"),
                          Msg::Exclamation, QStringLiteral("Atención"));
        return;
    }
    if (ChatProtocol::sanitized(Nickchat->text()).trimmed().isEmpty()) {
        services().msgBox(QStringLiteral("Debe especificar un Nick"), Msg::Exclamation, QStringLiteral("Atención"));
        return;
    }
    // Returns at once; a connection that cannot be made reports nothing and
    // leaves the login panel as it is.
    Winsock1->connectToServer(ChatClient::serverHost(), ChatClient::serverPort(), Nickchat->text());
}

void ChatPanel::Nickchat_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        EmailChat->setFocus();
}

void ChatPanel::Charla_KeyUp(int KeyCode, int)
{
    if (KeyCode == 13) {
        const QString line = Charla->text();
        // Without a connection the log says so and the line stays typed.
        if (!Winsock1->sendLine(line))
            return;
        Chat->moveCursor(QTextCursor::End);
        Chat->ensureCursorVisible();
        UltimaCharla = line;
        Charla->clear();
    } else if (KeyCode == 38) {
        if (Charla->text().isEmpty()) {
            Charla->setText(UltimaCharla);
            Charla->end(false);
        }
    }
}

void ChatPanel::Winsock1_Connect()
{
    // The client has announced the nick and the log is empty.
    EntradaChat->hide();
    Charla->setFocus();
}

void ChatPanel::Winsock1_Close()
{
    // The log says "Desconectado" and the user list is empty.
    EntradaChat->show();
}

void ChatPanel::showLogChange(qsizetype dropped, const QStringList &lines)
{
    // One edit for the whole change: the box lays out the lines once, as
    // it shows them, where a line at a time would lay out each (hundreds of
    // long lines in one arrival would hold the window). The cursor used
    // here is not the reader's, whose caret stays where it was.
    QTextDocument *log = Chat->document();
    QTextCursor edit(log);
    edit.beginEditBlock();
    if (dropped >= log->blockCount()) {
        edit.select(QTextCursor::Document);
        edit.insertText(lines.join(QLatin1Char('\n')));
    } else {
        if (dropped > 0) {
            edit.setPosition(log->findBlockByNumber(int(dropped)).position(), QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        edit.movePosition(QTextCursor::End);
        edit.insertText(QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
    edit.endEditBlock();
}
