// A name server that takes every question and never answers, the only one of
// a network of the test's own, for tests of a name look-up that never ends.
// Such a test runs again in a child process of its own, inside a new network
// and mount namespace (made with unshare): there the loopback interface is
// up, the process's /etc/resolv.conf names 127.0.0.1 alone, and this server
// listens on its port 53. Nothing is ever asked outside that network.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <functional>
#include <memory>

class SilentNameServer {
public:
    // Called first in a test. In the test's own process: runs the test again
    // in a network of its own, takes its outcome as this test's (a failure
    // with the child's output, or a skip with its reason where no such
    // network can be made: no unshare, no right to make namespaces) and
    // returns null, and the test returns. In the child: sets the network up
    // and returns its name server.
    static std::unique_ptr<SilentNameServer> inNetworkOfItsOwn();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer &) = delete;
    SilentNameServer &operator=(const SilentNameServer &) = delete;

    // "http://" and a host name that only this server is asked about,
    // followed by `path`.
    static QString url(const QString &path = {});

    // Runs for each question as it arrives.
    std::function<void()> onQuestion;
    int questions() const { return questions_; }
    // True while the resolver that asked the first question still waits for
    // the answer: the socket it asked from is still open. It gives up after
    // 30 seconds.
    bool lookUpPending() const;

private:
    SilentNameServer() = default;
    void setUp();
    void take();

    QTemporaryDir folder_;
    QUdpSocket socket_;
    bool mounted_ = false;
    bool ready_ = false;
    int questions_ = 0;
    quint16 firstAsker_ = 0; // the port the first question came from
};
