#include "support/LocalChatServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <stdexcept>

LocalChatServer::LocalChatServer()
{
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test chat server cannot listen on 127.0.0.1");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            client_ = socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!reading_)
                    return;
                const QByteArray bytes = socket->readAll();
                received += bytes;
                transcript += bytes;
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LocalChatServer::~LocalChatServer()
{
    server_.close();
    if (client_)
        client_->abort();
}

bool LocalChatServer::hasClient() const { return client_ && client_->state() == QAbstractSocket::ConnectedState; }

void LocalChatServer::send(const QByteArray &bytes)
{
    if (!hasClient())
        throw std::logic_error("the test chat server has no client to send to");
    client_->write(bytes);
    client_->flush();
}

void LocalChatServer::closeClient()
{
    if (client_)
        client_->disconnectFromHost();
}

void LocalChatServer::stopReading()
{
    reading_ = false;
    if (client_) {
        client_->setReadBufferSize(1);
        client_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    }
}

qint64 LocalChatServer::unsentBytes() const { return client_ ? client_->bytesToWrite() : 0; }

bool LocalChatServer::waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer patience(20000);
    while (!done()) {
        if (patience.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
