// The program's writes: never through a link planted under the name, and
// readable by the owner only from the start, whatever the umask lets through.
#include "platform/DatabaseBuilder.h"
#include "platform/PrivateFile.h"
#include "platform/ProgramDatabase.h"
#include "platform/StateFile.h"
#include "platform/TextFile.h"
#include "support/FileSafety.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// A permissive umask, so every 0600 or 0700 mode checked here comes from the code under test and
// not from the process's umask.
struct PrivateFileTest : ::testing::Test {
    TestProgramFolder folder{false};
    PermissiveUmask umask;
};

// Each writer of the platform layer, given a name where a link stands.
struct Writer {
    const char *what;
    const char *name;
    std::function<bool(const QString &path)> write;
};

// Both tests below run over every entry, so a writer added here is checked for links and for its
// mode alike.
const Writer platformWriters[] = {
    {"a file replaced whole", "a.txt", [](const QString &p) { return replaceFile(p, "nuevo"); }},
    {"text lines (reports, error.txt, importa.de)", "tolvena.htm",
     [](const QString &p) { return writeTextLines(p, {QStringLiteral("nuevo")}); }},
    {"the state file", StateFile::FileName,
     [](const QString &) {
         // StateFile::setValue signals failure by throwing std::runtime_error, so the lambda turns
         // that into false.
         try {
             StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("ab12"));
             return true;
         } catch (const std::runtime_error &) {
             return false;
         }
     }},
    {"the key added to settings without one", "ajustes.ini",
     [](const QString &p) { return !ProgramDatabase::ensureKey(p).isEmpty(); }},
};

TEST_F(PrivateFileTest, EveryWriterReplacesALinkInsteadOfWritingThroughIt)
{
    for (const Writer &w : platformWriters) {
        // A link stands at the writer's name. The writer must succeed, leave the link's victim as
        // it was and put an owner-only regular file in the link's place.
        const PlantedLink link(folder.file(QString::fromLatin1(w.name)));
        EXPECT_TRUE(w.write(link.name())) << w.what;
        EXPECT_TRUE(link.victimUntouched()) << w.what;
        // The mode is printed in octal so that a failure reads as a permission mask.
        EXPECT_TRUE(link.replacedByPrivateFile()) << w.what << ": mode " << std::oct << modeOf(link.name());
        QFile::remove(link.name());
    }
}

TEST_F(PrivateFileTest, EveryWriterMakesItsFileTheOwnersOnly)
{
    for (const Writer &w : platformWriters) {
        const QString path = folder.file(QString::fromLatin1(w.name));
        // New, and replacing one that others could read.
        for (const bool existing : {false, true}) {
            // Removed first so the new-file pass starts with nothing at the name, whatever an
            // earlier pass left.
            QFile::remove(path);
            if (existing) {
                writeBytes(path, "[x]\n");
                // Mode 0644: group and others can read it, and the writer must still end with
                // 0600.
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            }
            EXPECT_TRUE(w.write(path)) << w.what;
            EXPECT_EQ(modeOf(path), 0600u) << w.what << (existing ? ", replacing a file" : ", new");
        }
    }
    // Nothing is left behind beside the files.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".tolvena-*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PrivateFileTest, AReplacementThatFailsLeavesTheNameAsItWas)
{
    const QString path = folder.file(QStringLiteral("a.txt"));
    writeBytes(path, "antes");
    {
        // A FileReplacement writes away from the name, and only commit puts its bytes there.
        // Dropped uncommitted, it leaves the name's old contents.
        FileReplacement file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("a medias"));
        // Dropped without a commit.
    }
    EXPECT_EQ(bytesOf(path), QByteArray("antes"));
    // A folder in the name's place is not replaced.
    const QString folderInTheWay = folder.file(QStringLiteral("carpeta"));
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    // replaceFile refuses a folder at the name, leaving the folder as it is, and refuses a name
    // whose parent folder does not exist.
    EXPECT_FALSE(replaceFile(folderInTheWay, "x"));
    EXPECT_TRUE(QFileInfo(folderInTheWay).isDir());
    EXPECT_FALSE(replaceFile(folder.file(QStringLiteral("no/existe.txt")), "x"));
    // No hidden .tolvena-* file remains, so a dropped or failed replacement removes its temporary.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".tolvena-*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PrivateFileTest, AnAppendGoesOnlyToAFileUnderItsOwnName)
{
    const QString path = folder.file(QStringLiteral("extracto.TXT"));
    writeBytes(path, "linea\r\n");
    EXPECT_TRUE(appendToFile(path, "otra\r\n"));
    EXPECT_EQ(bytesOf(path), QByteArray("linea\r\notra\r\n"));

    const PlantedLink link(folder.file(QStringLiteral("enlace.TXT")));
    // Unlike the writers, an append does not replace a link: it fails, and the link stays a link
    // to an untouched victim.
    EXPECT_FALSE(appendToFile(link.name(), "otra\r\n"));
    EXPECT_TRUE(link.victimUntouched());
    EXPECT_TRUE(link.stillALink());

    // An append never creates its file: a missing name fails and stays missing.
    EXPECT_FALSE(appendToFile(folder.file(QStringLiteral("falta.TXT")), "x"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("falta.TXT"))));
}

TEST_F(PrivateFileTest, FoldersAndEmptyFilesAreTheOwnersOnlyFromTheStart)
{
    const QString made = folder.file(QStringLiteral("mail"));
    EXPECT_TRUE(makePrivateFolder(made));
    EXPECT_EQ(modeOf(made), 0700u);
    EXPECT_TRUE(makePrivateFolder(made)) << "a folder already there will do";
    const QString file = folder.file(QStringLiteral("archivo"));
    writeBytes(file, "x");
    // A file in the folder's place is refused and its contents are kept.
    EXPECT_FALSE(makePrivateFolder(file));
    EXPECT_EQ(bytesOf(file), QByteArray("x"));

    const QString created = folder.file(QStringLiteral("vacio"));
    EXPECT_TRUE(createPrivateFile(created));
    EXPECT_EQ(modeOf(created), 0600u);
    // createPrivateFile only makes a new file: a second call on the same name fails, and so does a
    // call on a link, whose victim stays untouched.
    EXPECT_FALSE(createPrivateFile(created));
    const PlantedLink link(folder.file(QStringLiteral("enlace")));
    EXPECT_FALSE(createPrivateFile(link.name()));
    EXPECT_TRUE(link.victimUntouched());
}

// A folder the program keeps its files in is refused, untouched, when
// someone else could have it lead elsewhere or swap what it holds; the user
// reads which folder and why.
TEST_F(PrivateFileTest, AWorkFolderIsOnlyAFolderOfTheUsersThatNoOneElseWrites)
{
    // The links' target: it must stay empty, which shows that nothing was made through a link.
    const QTemporaryDir elsewhere;
    struct Case {
        const char *what;
        std::function<bool(const QString &path)> make; // false: not possible here
        const char *why;
    } cases[] = {
        {"a link to another folder", [&](const QString &p) { return QFile::link(elsewhere.path(), p); },
         "es un enlace"},
        {"a link to nothing yet",
         [&](const QString &p) { return QFile::link(elsewhere.filePath(QStringLiteral("luego")), p); },
         "es un enlace"},
        {"a file",
         [](const QString &p) {
             writeBytes(p, "x");
             return true;
         },
         "no es una carpeta"},
        {"a folder others may write in",
         [](const QString &p) { return QDir().mkdir(p) && ::chmod(QFile::encodeName(p).constData(), 0777) == 0; },
         "otros usuarios pueden escribir en ella"},
        {"a folder its group may write in",
         [](const QString &p) { return QDir().mkdir(p) && ::chmod(QFile::encodeName(p).constData(), 0770) == 0; },
         "otros usuarios pueden escribir en ella"},
        // Only root may give a folder away.
        {"another user's folder",
         [](const QString &p) { return QDir().mkdir(p) && ::chown(QFile::encodeName(p).constData(), 65534, 65534) == 0; },
         "no es del usuario"},
    };
    for (const Case &c : cases) {
        const QString path = folder.file(QStringLiteral("mail"));
        // A case this user cannot set up, such as the chown only root can do, is reported as
        // skipped. Its partial folder is cleared so the next case starts from an empty name.
        if (!c.make(path)) {
            std::cout << "[ SKIPPED  ] " << c.what << ": cannot be made by this user\n";
            QDir(path).removeRecursively();
            continue;
        }
        // Taken before the call so the check below shows that the refusal changed no permissions.
        const unsigned mode = modeOf(path);
        QString problem;
        EXPECT_FALSE(makePrivateFolder(path, &problem)) << c.what;
        // The message names the folder with native separators, followed by the case's reason.
        EXPECT_EQ(problem, QStringLiteral("No se puede usar la carpeta %1: %2.")
                               .arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.why)))
            << c.what;
        EXPECT_EQ(modeOf(path), mode) << c.what;
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << c.what;
        // QFile::remove takes links and files; a folder needs removeRecursively.
        if (!QFile::remove(path))
            QDir(path).removeRecursively();
    }
    QString problem;
    // With every case cleared, a fresh folder at the same name is accepted and no problem is
    // reported.
    EXPECT_TRUE(makePrivateFolder(folder.file(QStringLiteral("mail")), &problem));
    EXPECT_EQ(problem, QString());
}

// Another run of the program clearing leftovers passes by the temporary of a
// replacement still being written, which then lands as it should.
TEST_F(PrivateFileTest, ATemporaryStillBeingWrittenIsNoLeftover)
{
    const QString path = folder.file(QStringLiteral("110106.txt"));
    FileReplacement file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("TEF,10\r\n"));
    // The replacement's temporary is still open, so clearing leftovers must count nothing, and the
    // commit after it still lands the bytes under the name.
    EXPECT_EQ(removeLeftoverTemporaries(folder.path()), 0);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(path), QByteArray("TEF,10\r\n"));
}

TEST_F(PrivateFileTest, TheDatabaseFileIsTheOwnersOnlyFromItsCreation)
{
    // The database file comes out 0600 under the permissive umask, so its mode is set when it is
    // made.
    DatabaseBuilder::build(folder.databasePath(), QStringLiteral("clave"), TestProgramFolder::schemaSql(), {});
    EXPECT_EQ(modeOf(folder.databasePath()), 0600u);
    // A link to where no file is yet: the engine would make the file there.
    const QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("base1.mdb"));
    const QString name = folder.file(QStringLiteral("otra.mdb"));
    // The link leads to a name with no file yet in another folder. Database::create must throw
    // DatabaseError, and no file may appear at the victim.
    ASSERT_TRUE(QFile::link(victim, name));
    EXPECT_THROW(Database::create(name, QStringLiteral("clave")), DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(victim));
}

} // namespace
