#include "platform/Services.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(Services, OnlyWebMailAndLocalAddressesOpen)
{
    struct Case { const char *url; bool ok; } cases[] = {
        {"http://www.example.es/", true}, {"https://example.es/a?b=c", true},
        {"mailto:alguien@example.es", true}, {"file:///tmp/tolvena.htm", true},
        {"javascript:alert(1)", false}, {"ftp://example.es/", false}, {"cmd.exe /c dir", false},
        {"http://", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOpenableUrl(QUrl(QString::fromLatin1(c.url))), c.ok) << c.url;
}
