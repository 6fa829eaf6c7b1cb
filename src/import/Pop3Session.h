// The POP3 dialogue of a mail check, over bytes only: it is fed what the
// server sends and answers with the commands to send and the outcomes to
// show, so that a socket, a window or a test can drive it alike. On a
// connection not yet encrypted it asks the server's capabilities (CAPA) and
// turns to TLS with STLS when the server offers it; it then logs in with
// USER and PASS, asks the mailbox status, retrieves the messages in turn
// and quits; messages are only read, never deleted.
//
// A check is bounded: it retrieves at most MaxRetrieved messages (the
// newest ones, those the server numbers last) and at most its cap of
// message data in all (MaxCheckBytes unless the caller sets another); a
// message beyond the size cap of one message is passed over. Each message is
// handed on as it arrives and nothing of it is kept. What stays on the
// server, and a password that went out unprotected, are said in notices for
// the check's log.
#pragma once

#include "import/MailMessage.h"
#include "import/Pop3Reply.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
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
        CapaSent = 7,   // the capabilities asked, on a connection in the clear
        StlsSent = 8,   // TLS asked for
        TlsStarting = 9, // the server agreed: the connection turns to TLS
        Ended = -1,     // the quit was answered, or the dialogue failed
    };

    struct Event {
        enum class Kind {
            Send,         // write `bytes` (a command line ended by CR LF)
            NoMail,       // the mailbox holds no message
            Pop3Error,    // the server refused: `bytes` is its reply line
            QuitAnswered, // the dialogue is over
            Message,      // `message` was retrieved: handle it now, it is not kept
            StartTls,     // encrypt the connection, then call tlsStarted()
            Notice,       // `text` is a line for the check's log
        };
        Kind kind;
        QByteArray bytes;
        std::shared_ptr<const CMessage> message;
        QString text;
    };

    // The most messages a mailbox may announce: the count is a 16-bit number.
    static constexpr qint16 MaxMessages = 32767;
    // The most messages one check retrieves, and the most message bytes.
    static constexpr qint16 MaxRetrieved = 200;
    static constexpr qsizetype MaxCheckBytes = 32 * 1024 * 1024;

    explicit Pop3Session(qsizetype maxMessageBytes = Pop3ReplyReader::DefaultMaxDataBytes,
                         qsizetype maxCheckBytes = MaxCheckBytes, qint16 maxRetrieved = MaxRetrieved);

    // The most message bytes a check reads (MaxCheckBytes until set); set
    // it between checks.
    void setMaxCheckBytes(qsizetype bytes) { maxCheckBytes_ = std::max<qsizetype>(1, bytes); }

    // A new dialogue on a new connection: state 0, message number 0.
    // `encrypted` tells that the connection is TLS from its start; without
    // it the dialogue asks for STLS. The password is kept only until PASS is
    // sent. CR, LF and NUL are removed from both, so that neither can add a
    // command of its own.
    void start(const QString &user, const QString &password, bool encrypted);
    // Feeds bytes as they arrive and acts on every reply they complete.
    std::vector<Event> received(QByteArrayView bytes);
    // The connection has turned to TLS after StartTls: the login goes on.
    std::vector<Event> tlsStarted();

    int state() const { return state_; }
    qint16 messageCount() const { return count_; }
    qint16 messageNumber() const { return number_; }
    // The first message this check retrieves (1 unless the mailbox holds
    // more than the check retrieves).
    qint16 firstRetrieved() const { return first_; }
    // True once PASS went out on a connection that is not encrypted.
    bool passwordInClear() const { return passwordInClear_; }
    // The message bytes retrieved so far in this check.
    qsizetype bytesRetrieved() const { return bytes_; }

    // The notices' texts.
    static QString olderLeftNotice(qint16 count, qint16 first);
    static QString checkBytesNotice(qsizetype maxCheckBytes, qint16 from, qint16 to);
    static QString messageTooLargeNotice(qsizetype maxMessageBytes, qint16 number);
    static QString passwordInClearNotice();

private:
    void act(const Pop3Reply &reply, std::vector<Event> &events);
    void send(std::vector<Event> &events, const QByteArray &line);
    void notice(std::vector<Event> &events, const QString &text);
    void sendUser(std::vector<Event> &events);
    void retrieve(std::vector<Event> &events);
    void quit(std::vector<Event> &events);
    void fail(std::vector<Event> &events, const Pop3Reply &reply);
    void retrieved(const Pop3Reply &reply, std::vector<Event> &events);

    Pop3ReplyReader reader_;
    qsizetype maxMessageBytes_;
    qsizetype maxCheckBytes_;
    qint16 maxRetrieved_;
    int state_ = Ended;
    qint16 count_ = 0;
    qint16 number_ = 0;
    qint16 first_ = 0;
    qsizetype bytes_ = 0;
    bool encrypted_ = false;
    bool passwordInClear_ = false;
    QByteArray user_;
    QByteArray password_;
};

// The message count of a status reply: the digits that begin at its fifth
// character ("+OK 3 1200" gives 3), 0 when none are there, MaxMessages when
// it is larger.
qint16 pop3StatusCount(QByteArrayView status);

// True when a CAPA reply's lines name the STLS capability.
bool pop3OffersStls(QByteArrayView capabilities);
