// The address the online indicator shows, chosen from the machine's
// interfaces.
#include "online/LocalAddress.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using LocalAddress::Interface;

// An unparsable text would give a null address, but every text used here parses.
QHostAddress ip(const char *text) { return QHostAddress(QString::fromLatin1(text)); }

TEST(LocalAddress, TheFirstIPv4AddressOfAnInterfaceInUse)
{
    const Interface loopback{true, true, {ip("127.0.0.1"), ip("::1")}};
    const Interface down{false, false, {ip("10.0.0.9")}};
    const Interface eth{true, false, {ip("fe80::1"), ip("192.168.1.20"), ip("192.168.1.21")}};
    const Interface wifi{true, false, {ip("10.1.2.3")}};
    const Interface v6only{true, false, {ip("fe80::2"), ip("2a00:1450::5")}};
    const Interface linkLocalOnly{true, false, {ip("fe80::3")}};
    const struct {
        const char *name;
        QList<Interface> interfaces;
        const char *shown;
    } cases[] = {
        {"skips the loopback and interfaces that are down", {loopback, down, eth, wifi}, "192.168.1.20"},
        {"an IPv4 address comes before a global IPv6 one", {v6only, wifi}, "10.1.2.3"},
        {"a global IPv6 address when there is no IPv4 one", {loopback, linkLocalOnly, v6only}, "2a00:1450::5"},
        {"no network at all", {loopback, down, linkLocalOnly}, "127.0.0.1"},
        {"no interfaces", {}, "127.0.0.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalAddress::choose(c.interfaces), QString::fromLatin1(c.shown)) << c.name;
}

} // namespace
