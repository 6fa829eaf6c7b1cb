// A small POP3 server on 127.0.0.1 (an ephemeral port) for mail tests. It runs
// on the test's own thread and answers while the code under test waits in its
// event loop. Everything it sends goes out one byte at a time (chunkBytes at
// a time when a test sets it), each piece on a later turn of the event loop
// once the network has taken the last, so that replies reach the client in
// pieces and never faster than it reads them.
// It records every command line it receives, in order, and answers from a
// mailbox of raw message texts (dot-stuffed on the way out). With TLS it
// speaks over an encrypted connection, with a certificate for 127.0.0.1 that
// clients trust only once a test adds testCertificate() to their
// certificate authorities; without it, it answers CAPA and, when told to
// offer it, turns a connection to TLS with STLS (the same certificate).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>
#include <memory>

class QTcpSocket;

class LocalPop3Server : public QObject {
public:
    enum class Transport { Plain, Tls };
    explicit LocalPop3Server(Transport transport = Transport::Plain);
    ~LocalPop3Server() override;

    quint16 port() const { return server_->serverPort(); }
    // The certificate the server shows over TLS (its own authority).
    static QSslCertificate testCertificate();

    // The mailbox: one raw message text (lines ended by CR LF) each.
    QList<QByteArray> mailbox;
    QByteArray user = "ana";
    QByteArray password = "secreta";
    QByteArray greeting = "+OK Tolvena POP3 de pruebas preparado\r\n";
    // When set, the server accepts connections and never says a word.
    bool silent = false;
    // Message numbers whose retrieval is refused with -ERR.
    QList<int> refusedRetrievals;
    // A mailbox too large to hold: when set, the server announces
    // generatedCount messages and makes message n with generate(n).
    std::function<QByteArray(int n)> generate;
    int generatedCount = 0;
    // CAPA is answered (else refused as unknown), with STLS among the
    // capabilities when offerStls is set.
    bool knowsCapa = true;
    bool offerStls = false;
    // The most bytes sent on one turn of the event loop.
    qsizetype chunkBytes = 1;
    // Called with every command line as it arrives, before it is answered. It
    // may run event loops of its own and close connections: the server's
    // sockets live as long as the server.
    std::function<void(const QByteArray &command)> onCommand;

    // Every command line received, without its line end, in order, and
    // those of them that arrived on a connection not encrypted.
    QList<QByteArray> commands;
    QList<QByteArray> commandsInClear;
    // The bytes received from and sent to clients so far (all connections).
    QByteArray received;
    QByteArray sent;
    // Connections accepted so far.
    int connections = 0;

private:
    void onConnection();
    void onData(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &line);
    enum class After { Nothing, Close, StartTls };
    // Queues bytes for the socket; they go out chunkBytes at a time.
    void say(QTcpSocket *socket, const QByteArray &bytes, After after = After::Nothing);
    void dribble();

    Transport transport_;
    std::unique_ptr<QTcpServer> server_;
    struct Outgoing {
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
        qsizetype at = 0;
        After after = After::Nothing;
    };
    QList<Outgoing> outgoing_;
    bool dribbling_ = false;
    QHash<QTcpSocket *, QByteArray> pending_;
};

// The program's default TLS settings with the test server's certificate
// trusted, for the life of the guard.
class TrustTestServer {
public:
    TrustTestServer();
    ~TrustTestServer();
    TrustTestServer(const TrustTestServer &) = delete;
    TrustTestServer &operator=(const TrustTestServer &) = delete;

private:
    QSslConfiguration before_;
};

// The sender the program's own mails go out under, as a From field.
inline constexpr const char *ProgramMailSender = "\"Tolvena Pelmaro\" <cierres@example.org>";

// A mail with a day file attached, as the program's mails carry it: the file
// in a plain part of its own under `fileName`, its lines followed by a blank
// line.
QByteArray dayFileMail(const char *from, const char *subject, const char *fileName, const char *fileLines);

// Runs the event loop until `done` holds; false (and a test failure) when a
// generous guard ran out first, so that a broken dialogue fails the test
// instead of hanging it. The guard never decides an outcome.
bool runEventsUntil(const std::function<bool()> &done);
