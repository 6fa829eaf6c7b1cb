#include "platform/Settings.h"
#include "support/TestProgramFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

TEST(Settings, LocalFileOverridesShippedDefaults)
{
    TestProgramFolder folder(false);
    EXPECT_FALSE(Settings::text(Settings::DatabasePassword).isEmpty());
    Settings::setValue(Settings::DatabasePassword, "otra");
    EXPECT_EQ(Settings::text(Settings::DatabasePassword), "otra");
    EXPECT_NE(Settings::defaultValue(Settings::DatabasePassword).toString(), "otra");
}

// A shipped setting that nothing reads has the user change what changes
// nothing. The program reads a key where its code names it whole
// ("group/name"), or a numbered one by its name and number ("group/name%1").
TEST(Settings, EveryShippedSettingIsOneTheProgramReads)
{
    QString code;
    QDirIterator sources(QStringLiteral(TOLVENA_TESTS_DIR "/../src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile source(sources.next());
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.fileName().toStdString();
        code += QString::fromUtf8(source.readAll());
    }
    const QStringList keys = QSettings(QStringLiteral(TOLVENA_DATA_DIR "/tolvena.ini"), QSettings::IniFormat).allKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const QString &key : keys) {
        QString name = key;
        while (name.back().isDigit())
            name.chop(1);
        const QChar quote = QLatin1Char('"');
        EXPECT_TRUE(code.contains(quote + key + quote) ||
                    (name != key && code.contains(quote + name + QStringLiteral("%1") + quote)))
            << key.toStdString();
    }
}
