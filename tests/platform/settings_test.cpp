#include "platform/Settings.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

TEST(Settings, LocalFileOverridesShippedDefaults)
{
    TestProgramFolder folder(false);
    EXPECT_FALSE(Settings::text(Settings::DatabasePassword).isEmpty());
    Settings::setValue(Settings::DatabasePassword, "otra");
    EXPECT_EQ(Settings::text(Settings::DatabasePassword), "otra");
    EXPECT_NE(Settings::defaultValue(Settings::DatabasePassword).toString(), "otra");
}
