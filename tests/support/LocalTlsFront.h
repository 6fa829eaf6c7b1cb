// A TLS front for a local HTTP server, on 127.0.0.1 (an ephemeral port) of
// its own: it takes TLS connections with a certificate for 127.0.0.1 that
// signs itself, and passes the bytes both ways to the server, closing each
// side when the other closes. Clients trust it only once a test makes
// `certificatePem` one of their certificate authorities.
#pragma once

#include <QSslServer>
#include <QString>

class QSslSocket;

class LocalTlsFront : public QObject {
public:
    explicit LocalTlsFront(quint16 backendPort);

    // "https://127.0.0.1:PORT" followed by `path`.
    QString url(const QString &path) const;

    // The front's certificate in PEM.
    static const char certificatePem[];

private:
    void pipe(QSslSocket *tls);

    QSslServer server_;
    quint16 backendPort_;
};
