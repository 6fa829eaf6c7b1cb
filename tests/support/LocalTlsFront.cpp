#include "support/LocalTlsFront.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <stdexcept>

// Made for these tests only.
const char LocalTlsFront::certificatePem[] = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUBokFDK+jGp8Q/WYeXNdD+sMQhUgwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNDEyMjYyN1oYDzIxMjYxMTIw
MTIyNjI3WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQSz8IJAMSZexk63ygjmRFJAsGSkxyI/OkIi4zj4Mrz295lmjPxnJUm
+VSD9u806DDIXh52pTqe/TQhW8qvm8a0o2QwYjAdBgNVHQ4EFgQUXTxaUfeZh9+/
C3M43G55j/hveRswHwYDVR0jBBgwFoAUXTxaUfeZh9+/C3M43G55j/hveRswDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IGKYhYkI8rezzqcHIg0A/alLK1buUg4j8wIsHl9nWMXeAiA3ZQwH1C7CkYKNOA/b
z/A6tGsARW5ObawwnlRFa4MaAA==
-----END CERTIFICATE-----
)";

namespace {

const char keyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg2DhMS+hoGf4qGZlg
D6Nm/hNmQkGzh9KVtO8M/awpT0KhRANCAAQSz8IJAMSZexk63ygjmRFJAsGSkxyI
/OkIi4zj4Mrz295lmjPxnJUm+VSD9u806DDIXh52pTqe/TQhW8qvm8a0
-----END PRIVATE KEY-----
)";

} // namespace

LocalTlsFront::LocalTlsFront(quint16 backendPort) : backendPort_(backendPort)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(QByteArray(certificatePem)));
    config.setPrivateKey(QSslKey(QByteArray(keyPem), QSsl::Ec));
    server_.setSslConfiguration(config);
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the TLS front cannot listen on 127.0.0.1");
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            pipe(static_cast<QSslSocket *>(socket));
    });
}

QString LocalTlsFront::url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void LocalTlsFront::pipe(QSslSocket *tls)
{
    auto *plain = new QTcpSocket(tls);
    const auto forward = [tls, plain] { plain->write(tls->readAll()); };
    connect(tls, &QIODevice::readyRead, plain, forward);
    connect(plain, &QIODevice::readyRead, tls, [tls, plain] { tls->write(plain->readAll()); });
    connect(plain, &QAbstractSocket::disconnected, tls, [tls, plain] {
        tls->write(plain->readAll());
        tls->disconnectFromHost();
    });
    connect(tls, &QAbstractSocket::disconnected, tls, [tls] { tls->deleteLater(); });
    plain->connectToHost(QHostAddress::LocalHost, backendPort_);
    forward();
}
