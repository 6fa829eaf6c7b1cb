#include "support/SilentNameServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Set in the child only: the network namespace of the test's own process,
// which the child's must differ from.
constexpr const char *OwnNetworkVariable = "TOLVENA_SILENT_NAME_SERVER_PARENT_NETWORK";
constexpr const char *HostName = "sin-respuesta.example";
// One question of 30 seconds, the longest a resolver waits.
constexpr const char *ResolverSettings = "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n";

// The link target names the namespace, so two processes share a network exactly when their targets
// are equal.
QString networkNamespace() { return QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net")); }

QString currentTestName()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
}

// The lines between gtest's "Skipped" and its "[  SKIPPED ]".
QString skipReason(const QString &output)
{
    const qsizetype from = output.indexOf(QLatin1String(": Skipped\n"));
    const qsizetype to = output.indexOf(QLatin1String("[  SKIPPED ]"));
    if (from < 0 || to < from)
        return output;
    // ": Skipped\n" is 10 characters, so the text starts just past it and ends where the skip
    // marker begins. With either mark missing, or the two out of order, the whole output is
    // returned.
    return output.mid(from + 10, to - from - 10).trimmed();
}

void runAgainInNetworkOfItsOwn()
{
    QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (unshare.isEmpty())
        GTEST_SKIP() << "No network of the test's own can be made here: unshare (util-linux) is missing.";

    QStringList arguments;
    // Without root, a new user namespace that maps this user to root gives the right to make the
    // network and mount namespaces.
    if (geteuid() != 0)
        arguments << QStringLiteral("--user") << QStringLiteral("--map-root-user");
    // The mount namespace keeps the bind mount of /etc/resolv.conf inside the child, and the
    // filter runs this one test alone there.
    arguments << QStringLiteral("--net") << QStringLiteral("--mount") << QCoreApplication::applicationFilePath()
              << QStringLiteral("--gtest_filter=") + currentTestName();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The parent's namespace both marks the run as the child and lets setUp check that the network
    // really changed.
    environment.insert(QString::fromLatin1(OwnNetworkVariable), networkNamespace());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unshare, arguments);
    // The test's time limit bounds the wait.
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1)) {
        ADD_FAILURE() << "unshare did not run: " << child.errorString().toStdString();
        return;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Output that begins with unshare's own message means it could not make the namespaces, so the
    // test is skipped rather than failed.
    if (output.startsWith(QLatin1String("unshare:")))
        GTEST_SKIP() << "No network of the test's own can be made here: " << output.trimmed().toStdString();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        ADD_FAILURE() << "In a network of its own:\n" << output.toStdString();
        return;
    }
    if (output.contains(QLatin1String("[  SKIPPED ]")))
        GTEST_SKIP() << skipReason(output).toStdString();
    // A skip inside the child is passed on with its reason. Any outcome other than gtest's line
    // for one passing test is a failure that carries the child's output.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test."))) << "In a network of its own:\n"
                                                                       << output.toStdString();
}

bool bringLoopbackUp()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first so that the write adds IFF_UP without clearing the others. Any
    // failed call gives false.
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return up;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

std::unique_ptr<SilentNameServer> SilentNameServer::inNetworkOfItsOwn()
{
    if (!qEnvironmentVariableIsSet(OwnNetworkVariable)) {
        runAgainInNetworkOfItsOwn();
        return nullptr;
    }
    // setUp leaves ready_ false when an assertion or skip in it returns early. The half-set server
    // is then destroyed, which undoes any mount it made.
    std::unique_ptr<SilentNameServer> server(new SilentNameServer);
    server->setUp();
    return server->ready_ ? std::move(server) : nullptr;
}

void SilentNameServer::setUp()
{
    // Never a question to the machine's own name servers.
    ASSERT_NE(networkNamespace(), qEnvironmentVariable(OwnNetworkVariable))
        << "the child runs in the network of the test's own process";
    if (!bringLoopbackUp())
        GTEST_SKIP() << "The loopback interface of a network of the test's own cannot be brought up: "
                     << std::strerror(errno);
    ASSERT_TRUE(folder_.isValid());
    const QString settings = folder_.filePath(QStringLiteral("resolv.conf"));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ResolverSettings);
    }
    // The bind mount exists only in the child's mount namespace. The read-back check confirms that
    // the resolver will see the new settings.
    if (::mount(QFile::encodeName(settings).constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "The name server settings of a network of the test's own cannot be put in place: "
                     << std::strerror(errno);
    mounted_ = true;
    ASSERT_EQ(contentOf(QStringLiteral("/etc/resolv.conf")), QByteArray(ResolverSettings));
    // DontShareAddress makes the bind fail rather than share port 53 with another listener.
    if (!socket_.bind(QHostAddress::LocalHost, 53, QAbstractSocket::DontShareAddress))
        GTEST_SKIP() << "No name server can listen in a network of the test's own: "
                     << socket_.errorString().toStdString();
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { take(); });
    ready_ = true;
}

SilentNameServer::~SilentNameServer()
{
    if (mounted_)
        ::umount2("/etc/resolv.conf", MNT_DETACH);
}

QString SilentNameServer::url(const QString &path) { return QStringLiteral("http://") + QLatin1String(HostName) + path; }

void SilentNameServer::take()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram question = socket_.receiveDatagram();
        // Only the first question's port is kept; later questions are counted but not remembered.
        if (++questions_ == 1)
            firstAsker_ = quint16(question.senderPort());
        if (onQuestion)
            onQuestion();
    }
}

bool SilentNameServer::lookUpPending() const
{
    if (firstAsker_ == 0)
        return false;
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(firstAsker_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The asker's socket still holds its port.
    const bool held = ::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 && errno == EADDRINUSE;
    ::close(s);
    return held;
}
