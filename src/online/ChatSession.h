// The chat client's side of a conversation, with no socket and no window:
// the log, the nicks connected, what the server's messages do to them and
// the replies they call for. The client feeds it the bytes that arrive and
// sends what it returns; a view follows the changes through the listener.
#pragma once

#include "online/ChatFramer.h"
#include "text/ShownLengths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ChatSession {
public:
    ChatSession() { startLog(initialLog()); }

    // The log's text before the first connection.
    static QString initialLog() { return QStringLiteral("Sin Conexión ..."); }
    // The lines the log receives.
    static QString refusedLine() { return QStringLiteral("Conexión rechazada. Nombre de usuario en uso"); }
    static QString closedLine() { return QStringLiteral("Desconectado"); }
    static QString notConnectedLine() { return QStringLiteral("Sin Conexión..."); }
    static QString notReadingLine()
    {
        return QStringLiteral("El servidor no lee lo que se le envía: se cierra la conexión.");
    }

    // What the connection is to do after the session handled bytes.
    struct Reaction {
        QList<QByteArray> replies;    // to send, in order
        bool closeConnection = false; // the nick was refused: close, without another event
    };

    // The most nicks the user list holds and the most lines the log keeps:
    // beyond them the oldest go, so no server can make either grow without
    // bound.
    static constexpr qsizetype MaxUsers = 2000;
    static constexpr qsizetype MaxLogLines = 5000;
    // What one message may put on screen: a line of the log or an entry of
    // the list. Its line breaks become blanks and its other control
    // characters go, so that one message is one line of the log, and a
    // longer line or nick is cut to these lengths, "…" as its last
    // character, before any view sees it (ShownLengths.h).
    static constexpr qsizetype MaxLineChars = ShownLength::ChatLine;
    static constexpr qsizetype MaxNickChars = ShownLength::ChatNick;
    // The log's characters in all, a line break counting as one: beyond
    // them the oldest lines go too. Room for the whole MaxLogLines of an
    // ordinary conversation (up to a hundred characters a line), and for
    // some 250 lines cut at MaxLineChars.
    static constexpr qsizetype MaxLogChars = 500000;
    // The most messages one turn handles (handleWaiting): a hundred messages,
    // even each a full line of the log, are handled and laid out in a few
    // milliseconds, so that the window answers between turns however many
    // messages one arrival brings.
    static constexpr qsizetype MaxMessagesPerTurn = 100;

    // Told of every change a view shows: the user list one entry at a
    // time, the log once for all the lines of one turn (or one line the
    // user sent), so that a view lays out only the lines that stay.
    struct Listener {
        // The first `dropped` lines of what the view shows went (all of
        // them, maybe), to keep the log within MaxLogLines and MaxLogChars,
        // and `appended` came after the rest, oldest first.
        std::function<void(qsizetype dropped, const QStringList &appended)> logChanged;
        std::function<void()> logCleared;
        std::function<void(const QString &nick)> userAdded; // at the end of the list
        std::function<void(qsizetype index)> userRemoved;
        std::function<void()> usersCleared;
    };
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The log: lines joined by CR LF, as a text box holds them.
    QString log() const { return log_.join(QStringLiteral("\r\n")); }
    // The nicks the server announced, in the order it announced them, each
    // as the list shows it (on one line, cut at MaxNickChars).
    const QStringList &users() const { return users_; }
    // The nick this connection announced (sanitised).
    const QString &nick() const { return nick_; }
    // From the connection being made to the disconnection steps.
    bool isConnected() const { return connected_; }

    // The connection is made: remembers the nick, empties the log and returns
    // the nick announcement to send.
    QByteArray connectionMade(const QString &typedNick);

    // Handles the bytes of one arrival, every message they complete;
    // `version` is the program's version caption, for the version reply.
    // Bytes that arrive while not connected are ignored. After a refused
    // nick the rest is not read.
    Reaction received(const QByteArray &bytes, const QString &version);
    // The same in turns: take() cuts the bytes into messages that wait, and
    // each handleWaiting() handles at most `most` of them, in order, and
    // tells the view once. The client handles a turn at a time and lets the
    // window answer in between.
    void take(const QByteArray &bytes);
    Reaction handleWaiting(const QString &version, qsizetype most = MaxMessagesPerTurn);
    // True while whole messages wait for their turn.
    bool hasWaiting() const { return waitingAt_ < waiting_.size(); }
    // True while the start of a message waits for the rest.
    bool hasPending() const { return !framer_.pending().isEmpty(); }
    // The server has gone quiet without ending its last message: handles
    // what waits as a whole message.
    Reaction quiet(const QString &version);

    // The connection has ended, closed by the server or lost: a message left
    // waiting is handled first, then the disconnection steps run: the line
    // "Desconectado" and an empty user list. They run once per connection;
    // true when they ran now.
    bool connectionClosed();

    // The chat line to send for what the user typed.
    QByteArray lineToSend(const QString &typed) const;
    // The line went out: the log shows it as "<nick> line".
    void lineSent(const QString &typed);
    // The line could not go out: the log says so.
    void sendRefused();
    // The server has left more unread than the client keeps waiting to be
    // sent: the log says so, then the disconnection steps run. The client
    // drops the connection.
    void serverNotReading();

private:
    // Handles one message; false when the nick was refused.
    bool handle(const QByteArray &message, const QString &version, Reaction &reaction);
    void disconnectionSteps();
    void dropWaiting();
    void startLog(const QString &firstLine);
    // Appends a line to the log: the log, CR LF, the line (on one line, cut
    // at MaxLineChars); beyond MaxLogLines or MaxLogChars the oldest lines
    // go. The view hears of it from tellLog.
    void appendLog(const QString &line);
    // Tells the view what the log gained and lost since it was last told.
    void tellLog();
    void addUser(const QString &nick);
    void removeUser(qsizetype index);
    void removeUsers(const QString &nick);

    QStringList log_;
    qsizetype logChars_ = 0; // the lines' characters, each with its line break
    // The log as the view was last told of it: its lines then, and the
    // lines appended and dropped since.
    qsizetype toldLines_ = 0;
    qsizetype untoldAppended_ = 0;
    qsizetype untoldDropped_ = 0;
    QStringList users_;
    // Beside each shown nick, for a nick shown otherwise than it came (cut
    // or cleaned), a digest of the whole nick, so that "ni-" still removes
    // only the nick it names; empty for a nick shown as it came.
    QList<QByteArray> wholeNickDigests_;
    QString nick_;
    bool connected_ = false;
    ChatFramer framer_;
    // Whole messages not handled yet; those before waitingAt_ are done.
    QList<QByteArray> waiting_;
    qsizetype waitingAt_ = 0;
    Listener listener_;
};
