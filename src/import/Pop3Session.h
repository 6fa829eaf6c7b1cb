// The POP3 dialogue of a mail check, over bytes only: it is fed what the
// server sends and answers with the commands to send and the outcomes to
// show, so that a socket, a window or a test can drive it alike. It logs in
// with USER and PASS, asks the mailbox status, retrieves every message in
// turn and quits; messages are only read, never deleted.
#pragma once

#include "import/MailMessages.h"
#include "import/Pop3Reply.h"

#include <QByteArray>
#include <QString>
#include <vector>

class Pop3Session {
public:
    // The dialogue states (5 is not used).
    enum State : int {
        Connecting = 0, // awaiting the server's greeting
        UserSent = 1,
        PassSent = 2,
        StatusAsked = 3,
        Retrieving = 4,
        QuitSent = 6,
        Ended = -1, // the quit was answered, or the dialogue failed
    };

    struct Event {
        enum class Kind {
            Send,         // write `bytes` (a command line ended by CR LF)
            NoMail,       // the mailbox holds no message
            Pop3Error,    // the server refused: `bytes` is its reply line
            QuitAnswered, // the dialogue is over: save what was retrieved
        };
        Kind kind;
        QByteArray bytes;
    };

    // The most messages one check retrieves: the count is a 16-bit number.
    static constexpr qint16 MaxMessages = 32767;

    explicit Pop3Session(qsizetype maxMessageBytes = Pop3ReplyReader::DefaultMaxDataBytes);

    // A new dialogue on a new connection: state 0, message number 0, an
    // empty message list. The password is kept only until PASS is sent.
    // CR, LF and NUL are removed from both, so that neither can add a
    // command of its own.
    void start(const QString &user, const QString &password);
    // Feeds bytes as they arrive and acts on every reply they complete.
    std::vector<Event> received(QByteArrayView bytes);

    int state() const { return state_; }
    qint16 messageCount() const { return count_; }
    qint16 messageNumber() const { return number_; }
    // The messages retrieved so far, in order. A retrieved text without an
    // empty line, or one beyond the size cap, is not a message and is left
    // out.
    const CMessages &messages() const { return messages_; }

private:
    void act(const Pop3Reply &reply, std::vector<Event> &events);
    void send(std::vector<Event> &events, const QByteArray &line);
    void retrieve(std::vector<Event> &events);
    void fail(std::vector<Event> &events, const Pop3Reply &reply);
    void storeMessage(const Pop3Reply &reply);

    Pop3ReplyReader reader_;
    int state_ = Ended;
    qint16 count_ = 0;
    qint16 number_ = 0;
    QByteArray user_;
    QByteArray password_;
    CMessages messages_;
};

// The message count of a status reply: the digits that begin at its fifth
// character ("+OK 3 1200" gives 3), 0 when none are there, MaxMessages when
// it is larger.
qint16 pop3StatusCount(QByteArrayView status);
