// The machine's own network address as the online indicator shows it, taken
// from the machine's interfaces (a socket has no local address of its own
// before it connects).
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace LocalAddress {

struct Interface {
    bool up = false;       // up and running
    bool loopback = false;
    QList<QHostAddress> addresses;
};

// The address to show for these interfaces: the first IPv4 address of an
// interface that is up and not the loopback; failing that the first global
// IPv6 address of such an interface; failing that "127.0.0.1", as with no
// network at all.
QString choose(const QList<Interface> &interfaces);

// choose() over the machine's interfaces.
QString text();

} // namespace LocalAddress
