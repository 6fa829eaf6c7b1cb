/*
 * Tests ProgramDatabase's key handling: the shipped settings hold no key, and drawKey gives a new
 * key on each call. ensureKey writes a drawn key into the [database] group of a settings file,
 * keeps every other byte and takes the group and other permissions away. When the file already
 * holds a key, ensureKey returns it and writes nothing. open reports a missing or wrong key with a
 * message that names the setting and its file. Each test works in its own TestProgramFolder, and
 * the helpers below judge keys and permission bits.
 */
#include "platform/ProgramDatabase.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The only permission bits ensureKey may leave. The tests add group and other read bits to these,
// so they can see ensureKey remove them.
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The permission bits that the group and others would have.
QFile::Permissions othersOf(const QString &path)
{
    // Masks out the owner bits, so an empty result means owner-only whatever the owner's own bits
    // are.
    return QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther);
}

bool isDrawnKey(const QString &key)
{
    // A drawn key is exactly 64 characters, each 0-9 or a-f. Uppercase hex, a 63-character string
    // or surrounding spaces all fail the match.
    return QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(key).hasMatch();
}

} // namespace

TEST(ProgramDatabase, NoKeyIsShippedWithTheProgram)
{
    // The default for DatabasePassword is empty, so each installation has to draw its own key and
    // none comes with the program.
    EXPECT_TRUE(Settings::defaultValue(QString::fromLatin1(Settings::DatabasePassword)).toString().isEmpty());
    const QString a = ProgramDatabase::drawKey();
    const QString b = ProgramDatabase::drawKey();
    EXPECT_TRUE(isDrawnKey(a)) << a.toStdString();
    // A key that repeated across draws would fail here.
    EXPECT_NE(a, b);
}

// Each settings file the key can meet: the key goes into its [database]
// group, every line of the user's stays, and the file is its owner's only.
TEST(ProgramDatabase, AKeyIsAddedToSettingsThatHaveNone)
{
    // An empty `before` means no file is written, so ensureKey has to create the file itself.
    struct Case {
        const char *name;
        QByteArray before; // empty: no file
        QByteArray after;  // with KEY for the drawn key
    } cases[] = {
        {"no file", QByteArray(), "[database]\npassword=KEY\n"},
        {"the shipped file",
         "; Ajustes\n[database]\n; La clave.\n\n[download]\n; Tiempo.\ntimeout=30000\n",
         "; Ajustes\n[database]\n; La clave.\npassword=KEY\n\n[download]\n; Tiempo.\ntimeout=30000\n"},
        {"an empty key line, line ends of Windows",
         "[download]\r\nservice1=http://a/cierres/\r\n[database]\r\npassword=\r\n; fin\r\n",
         "[download]\r\nservice1=http://a/cierres/\r\n[database]\r\npassword=KEY\r\n; fin\r\n"},
        {"no database group, no last line end",
         "[download]\ntimeout=1000",
         "[download]\ntimeout=1000\n\n[database]\npassword=KEY\n"},
        {"a last line of 0x85 and 0xA0 bytes, text in the user's code page",
         "[download]\ntimeout=1\n\x85\xa0\n",
         "[download]\ntimeout=1\n\x85\xa0\n\n[database]\npassword=KEY\n"},
        {"a lone CR ends a line, and the line after it stays",
         "[database]\r\npassword=\rtimeout=5\r\n",
         "[database]\r\npassword=KEY\r\ntimeout=5\r\n"},
        {"bytes that are no UTF-8, kept as they are",
         "; Configuraci\xf3n\n[downlo\xa3" "d]\ntimeout=1000\n",
         "; Configuraci\xf3n\n[downlo\xa3" "d]\ntimeout=1000\n\n[database]\npassword=KEY\n"},
    };
    for (const Case &c : cases) {
        // A fresh folder for each case, so no case reads a file left by another.
        TestProgramFolder folder(false);
        const QString ini = folder.file("ajustes.ini");
        if (!c.before.isEmpty()) {
            writeBytes(ini, c.before);
            // Readable by group and others before the call, so the check on othersOf shows
            // ensureKey stripping them.
            QFile::setPermissions(ini, kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
        }
        QString error;
        const QString key = ProgramDatabase::ensureKey(ini, &error);
        EXPECT_TRUE(isDrawnKey(key)) << c.name << ": " << error.toStdString();
        // The placeholder is swapped for the real key, e.g. "password=KEY\r\n" becomes the
        // 64-character key followed by CRLF. The comparison is byte for byte, so line ends and
        // non-UTF-8 bytes must survive exactly.
        EXPECT_EQ(bytesOf(ini), QByteArray(c.after).replace("KEY", key.toLatin1())) << c.name;
        // Reading the file back through QSettings checks that the written file still parses and
        // yields the key under database/password.
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/password")).toString(), key)
            << c.name;
        EXPECT_EQ(othersOf(ini), QFile::Permissions()) << c.name;
        // Asked again, the file's key is the answer and nothing is written.
        const QByteArray written = bytesOf(ini);
        EXPECT_EQ(ProgramDatabase::ensureKey(ini), key) << c.name;
        EXPECT_EQ(bytesOf(ini), written) << c.name;
    }
}

// The file keeps its key and every byte; as it holds the key, it becomes its
// owner's only if it was not.
TEST(ProgramDatabase, AKeyAlreadyThereIsUsedAndTheFileMadeTheOwnersOnly)
{
    TestProgramFolder folder(false);
    // The folder's own settings file, which already holds TestProgramFolder::password().
    const QString ini = Settings::filePath();
    const QByteArray before = bytesOf(ini);
    QFile::setPermissions(ini, kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(ProgramDatabase::ensureKey(ini), TestProgramFolder::password());
    EXPECT_EQ(bytesOf(ini), before);
    EXPECT_EQ(othersOf(ini), QFile::Permissions());
}

// A folder whose settings hold no key, or a key that does not open the
// file, is told which setting of which file holds the key.
TEST(ProgramDatabase, OpeningNamesTheSettingThatHoldsTheKey)
{
    TestProgramFolder folder;
    // The test folder's database is closed so that ProgramDatabase::open has to open the file on
    // its own.
    folder.closeDatabase();
    const QString path = folder.databasePath();
    const QString settings = QDir::toNativeSeparators(Settings::filePath());
    Database::OpenStatus status{};
    QString message;
    // A baseline: with the folder's settings unchanged, the open succeeds.
    EXPECT_NE(ProgramDatabase::open(path, &status, &message), nullptr);
    EXPECT_EQ(status, Database::OpenStatus::Ok);

    // Captured so each failed open can be shown to leave the database file's bytes untouched.
    const QByteArray before = bytesOf(path);
    struct Case {
        const char *settings;
        Database::OpenStatus status;
        const char *says;
    } cases[] = {
        {"[download]\ntimeout=1000\n", Database::OpenStatus::NoKey, "Falta su clave"},
        {"[database]\npassword=\n", Database::OpenStatus::NoKey, "Falta su clave"},
        {"[database]\npassword=otra\n", Database::OpenStatus::WrongKeyOrDamaged, "no es la correcta"},
    };
    for (const Case &c : cases) {
        writeBytes(Settings::filePath(), c.settings);
        // Cleared so each case checks only the message from its own open.
        message.clear();
        EXPECT_EQ(ProgramDatabase::open(path, &status, &message), nullptr) << c.settings;
        EXPECT_EQ(status, c.status) << c.settings;
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("No se puede abrir la base de datos %1.\n").arg(QDir::toNativeSeparators(path))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
        // The settings path is expected in native separators, as the user would see it.
        EXPECT_TRUE(message.contains(QStringLiteral("database/password del archivo de configuración ") + settings))
            << message.toStdString();
        EXPECT_EQ(bytesOf(path), before) << c.settings;
    }
}
