/*
 * Describes each machine interface by whether it is up, whether it is the loopback and its
 * addresses, then picks the one address to show, preferring IPv4 over IPv6.
 */
#include "online/LocalAddress.h"

#include <QNetworkInterface>

namespace LocalAddress {

QString choose(const QList<Interface> &interfaces)
{
    // Kept only as a fallback: an IPv4 address on any later interface still wins over it.
    const QHostAddress *ipv6 = nullptr;
    for (const Interface &i : interfaces) {
        if (!i.up || i.loopback)
            continue;
        for (const QHostAddress &a : i.addresses) {
            if (a.isLoopback())
                continue;
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                return a.toString();
            if (!ipv6 && a.protocol() == QAbstractSocket::IPv6Protocol && a.isGlobal() && !a.isLinkLocal())
                ipv6 = &a;
        }
    }
    return ipv6 ? ipv6->toString() : QStringLiteral("127.0.0.1");
}

QString text()
{
    QList<Interface> found;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &n : all) {
        Interface i;
        // testFlags needs both flags set, so an interface that is up but not running counts as
        // down.
        i.up = n.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
        i.loopback = n.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &e : n.addressEntries())
            i.addresses.append(e.ip());
        found.append(i);
    }
    return choose(found);
}

} // namespace LocalAddress
