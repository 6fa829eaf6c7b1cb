// The user-data window's sign-up page: its address comes from the settings
// and leaves the program only as a web address.
#include "core/windows/UserDataDialog.h"
#include "platform/Settings.h"
#include "support/ProgramFixture.h"

#include <QUrl>

namespace {

using UserDataSignup = ProgramFixture;

TEST_F(UserDataSignup, OpensOnlyAWebAddress)
{
    const struct {
        const char *setting;
        bool opens;
    } cases[] = {
        {"https://alta.example.es/signup", true}, {"http://alta.example.es/", true},
        {"file:///etc/passwd", false},            {"/usr/bin/xterm", false},
        {"mailto:alta@example.es", false},        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto &c : cases) {
        fake->opened.clear();
        Settings::setValue(QStringLiteral("mail/signup"), QString::fromLatin1(c.setting));
        UserDataDialog dialog;
        dialog.AbrirAlta();
        if (c.opens) {
            ASSERT_EQ(fake->opened.size(), 1u) << c.setting;
            EXPECT_EQ(fake->opened[0], QUrl(QString::fromLatin1(c.setting)));
        } else {
            EXPECT_TRUE(fake->opened.empty()) << c.setting;
        }
    }
}

} // namespace
