#include "core/ErrorPlaces.h"
#include "core/Globals.h"
#include "core/windows/MissingDatabaseDialog.h"
#include "core/Passwords.h"
#include "core/windows/LoginWindow.h"
#include "support/FileSafety.h"
#include "main/windows/MainWindow.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "support/FakeServices.h"
#include "support/FileBytes.h"
#include "support/OutsideConnection.h"
#include "support/RefusedWrites.h"
#include "support/ModalInput.h"
#include "support/TestProgramFolder.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The main window with the chart, the lists and the web download replaced by
// recorders, so that the start-up can be watched on its own.
struct TestPrincipal : MainWindow {
    int draws = 0;
    int downloads = 0;
    std::function<void()> onDownload;
    std::vector<qint64> userAtCompanyChange;
    std::vector<bool> loadingAtSeriesClick;
    void DibujarGrafica() override { ++draws; }
    void mostrarImportinet() override
    {
        ++downloads;
        if (onDownload)
            onDownload();
    }
    void Text1_Change() override { userAtCompanyChange.push_back(g().user); }
    void Check2_Click(int) override { loadingAtSeriesClick.push_back(Cargando); }
    void Candle_Click() override {}
};

// The engine's view of a folder or file it may not write, for tests that run
// as root, whom no mode of a file or folder keeps from writing: while it
// lives, the engine's file layer finds them as it would for a user.
class Unwritable {
public:
    enum Kind {
        // The folder on a read-only mount: its files open for reading only,
        // none can be made or removed.
        Mount,
        // A folder the user may not write: its files stay writable, but none
        // can be made or removed.
        Folder,
        // The database file alone, in a folder the user may write: it opens
        // for reading only.
        File,
    };

    Unwritable(Kind kind, const QString &database)
        : kind_(kind), underlying_(sqlite3_vfs_find(nullptr)),
          folder_(QFile::encodeName(QFileInfo(database).absolutePath())), file_(QFile::encodeName(database))
    {
        vfs_ = *underlying_;
        vfs_.zName = "unwritable";
        vfs_.pNext = nullptr;
        vfs_.pAppData = this;
        vfs_.xOpen = &Unwritable::open;
        vfs_.xDelete = &Unwritable::remove;
        vfs_.xAccess = &Unwritable::access;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~Unwritable()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(underlying_, 1);
    }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;

private:
    static Unwritable &of(sqlite3_vfs *vfs) { return *static_cast<Unwritable *>(vfs->pAppData); }
    bool inside(const char *name) const { return name && QByteArray(name).startsWith(folder_ + '/'); }
    // A file that opens for reading only.
    bool readOnly(const char *name) const { return kind_ == File ? name && file_ == name : kind_ == Mount && inside(name); }
    // Nothing is made or removed here.
    bool fixed(const char *name) const { return kind_ != File && inside(name); }
    bool exists(const char *name) const
    {
        int found = 0;
        return underlying_->xAccess(underlying_, name, SQLITE_ACCESS_EXISTS, &found) == SQLITE_OK && found;
    }

    // Asked to read and write, the file layer falls back to reading only; a
    // file that cannot be made cannot be opened.
    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        const Unwritable &u = of(vfs);
        if (u.readOnly(name) && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE)) | SQLITE_OPEN_READONLY;
        if (u.fixed(name) && (flags & SQLITE_OPEN_CREATE) && !u.exists(name))
            return SQLITE_CANTOPEN;
        return u.underlying_->xOpen(u.underlying_, name, file, flags, outFlags);
    }
    static int remove(sqlite3_vfs *vfs, const char *name, int syncFolder)
    {
        const Unwritable &u = of(vfs);
        return u.fixed(name) ? SQLITE_IOERR_DELETE : u.underlying_->xDelete(u.underlying_, name, syncFolder);
    }
    static int access(sqlite3_vfs *vfs, const char *name, int flags, int *result)
    {
        const Unwritable &u = of(vfs);
        const bool folder = name && u.folder_ == name;
        if (flags == SQLITE_ACCESS_READWRITE && (u.readOnly(name) || (folder && u.kind_ != File))) {
            *result = 0;
            return SQLITE_OK;
        }
        return u.underlying_->xAccess(u.underlying_, name, flags, result);
    }

    Kind kind_;
    sqlite3_vfs *underlying_;
    QByteArray folder_, file_;
    sqlite3_vfs vfs_{};
};

// The database file as a run killed in the middle of a transaction leaves
// it: part of the transaction already written into the file, and beside it
// the journal that would put the file back as it was.
void leaveHalfSavedTransaction(const QString &path)
{
    sqlite3 *writer = outsideConnection(path);
    // A cache of a few pages spills the transaction into the file before its end.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size = 10; BEGIN; CREATE TABLE relleno (texto TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                           "INSERT INTO relleno SELECT printf('%0200d', i) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QByteArray halfSaved = bytesOf(path);
    const QByteArray journal = bytesOf(path + QStringLiteral("-journal"));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(writer);
    ASSERT_NE(halfSaved, bytesOf(path)) << "the transaction reached the file";
    ASSERT_FALSE(journal.isEmpty());
    writeBytes(path, halfSaved);
    writeBytes(path + QStringLiteral("-journal"), journal);
}

// What a copy of the database file alone, without the journal beside it,
// holds: the engine's check of it and its tables.
QString contentAlone(const QString &path)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copia.mdb"));
    if (!QFile::copy(path, copy))
        return QStringLiteral("<no copy>");
    const std::unique_ptr<Database> db = Database::openOther(copy, TestProgramFolder::password());
    if (!db)
        return QStringLiteral("<not opened>");
    QString content;
    for (const char *sql : {"PRAGMA integrity_check", "SELECT name FROM sqlite_master ORDER BY name"}) {
        try {
            Statement st = db->prepare(QString::fromLatin1(sql));
            while (st.step())
                content += st.text(0) + QLatin1Char('\n');
        } catch (const DatabaseError &e) {
            content += e.message() + QLatin1Char('\n');
        }
    }
    return content;
}

// Another program's connection holding the file locked against every other.
std::shared_ptr<void> holdLocked(const QString &path)
{
    sqlite3 *other = outsideConnection(path);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    return std::shared_ptr<sqlite3>(other, [](sqlite3 *db) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    });
}

// The wait for another program's lock, short while a test runs.
struct ShortLockWait {
    ShortLockWait() { Database::setBusyTimeout(50); }
    ~ShortLockWait() { Database::setBusyTimeout(Database::BusyTimeoutMs); }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::reset();
        Passwords::setDefaultCost(Passwords::minimumCost());
    }
    void TearDown() override
    {
        Passwords::setDefaultCost(Passwords::interactiveCost());
        Globals::reset();
    }
    // A fresh program folder; with a database its connection seeds the data.
    void makeFolder(bool withDatabase = true)
    {
        folder = std::make_unique<TestProgramFolder>(withDatabase);
        g().programFolder = folder->path();
    }
    Database &seed() { return *folder->db(); }
    void quote(qint64 code, const char *day, double close = 10)
    {
        seed().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (?, ?, ?)"),
                    {code, QString::fromLatin1(day), close});
    }
    void company(qint64 code, const char *name)
    {
        seed().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)"),
                    {code, QString::fromUtf8(name), QString::fromUtf8(name).left(11), QStringLiteral("T%1").arg(code)});
    }
    qint64 addUser(const char *name, const char *password)
    {
        seed().exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password) VALUES (?, ?)"),
                    {QString::fromUtf8(name), Passwords::hash(QString::fromUtf8(password))});
        return seed().lastInsertId();
    }
    QVariant currentState(const char *column)
    {
        return seed().scalar(QStringLiteral("SELECT %1 FROM Usuario_actual").arg(QString::fromLatin1(column)));
    }
    // A fresh folder whose database holds a company quoted on one day,
    // closed so that the start opens it alone; returns its path.
    QString closedDatabase()
    {
        makeFolder();
        company(1, "Zeltia");
        quote(1, "2006-01-09");
        folder->closeDatabase();
        return folder->databasePath();
    }
    // Scripts the login window: choose the user and type the password, or press Esc.
    void scriptLogin(const QString &name, const QString &password)
    {
        fake->modalDriver = [name, password](QWidget *window) {
            auto *login = qobject_cast<LoginWindow *>(window);
            ASSERT_NE(login, nullptr);
            g().permitirInternet = true;
            if (name.isEmpty()) {
                press(login->Clave, Qt::Key_Escape);
                return;
            }
            const auto found = login->List1->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            login->List1->setCurrentItem(found.first());
            login->Clave->setText(password);
            press(login->Clave, Qt::Key_Return);
        };
    }

    std::unique_ptr<TestProgramFolder> folder;
    FakeServices::Scope fake;
};

TEST_F(StartupTest, AMissingDatabaseShowsNoHayAndEndsWithoutCreatingTheFile)
{
    makeFolder(false);
    TestPrincipal p;
    p.Form_Load();
    ASSERT_EQ(fake->modalShown.size(), 1u);
    auto *dialog = qobject_cast<MissingDatabaseDialog *>(fake->modalShown[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(fake->exits.empty()); // closed without its button: the program ends all the same
    EXPECT_FALSE(p.Timer1->isActive());
    EXPECT_FALSE(QFile::exists(folder->databasePath()));
    EXPECT_EQ(g().db, nullptr);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(p.downloads, 0);
}

// A file the key does not open, or that is not the program's, is named with
// the setting that holds the key; the program ends and the file is untouched.
TEST_F(StartupTest, ADatabaseThatCannotBeOpenedIsNamedAndEndsTheProgram)
{
    const std::pair<const char *, std::function<void(const QString &)>> cases[] = {
        {"garbage", [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         }},
        {"empty", [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"another database with the key", [](const QString &p) {
             Database::create(p, TestProgramFolder::password())->execScript(QStringLiteral("CREATE TABLE notas (texto TEXT);"));
         }},
    };
    for (const auto &[name, make] : cases) {
        Globals::reset();
        fake->boxes.clear();
        fake->exits.clear();
        folder.reset(); // its end clears the settings folder, so before the next one
        makeFolder(false);
        make(folder->databasePath());
        QFile file(folder->databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        TestPrincipal p;
        p.Form_Load();
        EXPECT_TRUE(fake->modalShown.empty()) << name;
        ASSERT_EQ(fake->boxes.size(), 1u) << name;
        const QString prompt = fake->boxes[0].prompt;
        EXPECT_TRUE(prompt.contains(QDir::toNativeSeparators(folder->databasePath()))) << name;
        EXPECT_TRUE(prompt.contains(QStringLiteral("no es la correcta o el archivo está dañado"))) << name;
        EXPECT_TRUE(prompt.contains(QStringLiteral("database/password"))) << name;
        EXPECT_TRUE(prompt.contains(QDir::toNativeSeparators(folder->file(QStringLiteral("tolvena.ini"))))) << name;
        EXPECT_EQ(fake->boxes[0].style, int(Msg::Critical)) << name;
        EXPECT_FALSE(prompt.contains(TestProgramFolder::password())) << name;
        EXPECT_EQ(fake->exits, std::vector<int>{1}) << name;
        EXPECT_EQ(g().db, nullptr) << name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << name;
    }
}

// A file held by another program, one that cannot be written, or one whose
// half-saved changes cannot be undone where it lies, is no wrong key: the
// start says what it is, naming the folder or the file, ends, and the file
// keeps every byte.
TEST_F(StartupTest, TheStartNamesWhyTheDatabaseDoesNotOpenAndLeavesItAsItWas)
{
    const ShortLockWait shortWait;
    const QString keyMessage = QStringLiteral("La clave de la base de datos no es la correcta o el archivo está dañado.");
    const QString folderRefuses = QStringLiteral(
        "La carpeta %1 no admite escritura: la base de datos no puede guardar ningún cambio sin escribir en ella, "
        "donde anota cada cambio en su diario (base1.mdb-journal) antes de hacerlo. Permita escribir en ella e "
        "inténtelo de nuevo.");
    const auto unwritable = [](Unwritable::Kind kind, bool halfSaved) {
        return [kind, halfSaved](const QString &path) -> std::shared_ptr<void> {
            if (halfSaved)
                leaveHalfSavedTransaction(path);
            return std::make_shared<Unwritable>(kind, path);
        };
    };
    struct Case {
        const char *name;
        // Sets the fault up; what it returns keeps it until the start has run.
        std::function<std::shared_ptr<void>(const QString &path)> fault;
        QString says; // %1: the program folder, %2: the database file
    } cases[] = {
        {"another program holds the file locked", holdLocked,
         QStringLiteral("La base de datos está en uso por otro programa: inténtelo de nuevo o cierre ese programa.")},
        {"a read-only mount", unwritable(Unwritable::Mount, false), folderRefuses},
        {"a folder the user may not write", unwritable(Unwritable::Folder, false), folderRefuses},
        {"a folder the user may not write, holding a writable journal with nothing to undo",
         [](const QString &path) -> std::shared_ptr<void> {
             // As an interrupted change can leave it: its first byte 0.
             writeBytes(path + QStringLiteral("-journal"), QByteArray(1024, '\0'));
             return std::make_shared<Unwritable>(Unwritable::Folder, path);
         },
         folderRefuses},
        {"a database file the user may not write", unwritable(Unwritable::File, false),
         QStringLiteral("El archivo %2 no admite escritura: la base de datos no puede guardar en él ningún cambio. "
                        "Permita escribir en él e inténtelo de nuevo.")},
        {"a half-saved transaction on a read-only mount", unwritable(Unwritable::Mount, true),
         QStringLiteral("La carpeta %1 no admite escritura: la base de datos tiene cambios que quedaron a medio "
                        "guardar y sólo se pueden deshacer escribiendo en esa carpeta. Permita escribir en ella e "
                        "inténtelo de nuevo.")},
        {"a half-saved transaction in a database file the user may not write", unwritable(Unwritable::File, true),
         QStringLiteral("El archivo %2 no admite escritura: la base de datos tiene cambios que quedaron a medio "
                        "guardar y sólo se pueden deshacer escribiendo en él. Permita escribir en él e inténtelo de "
                        "nuevo.")},
        {"a wrong key",
         [](const QString &) -> std::shared_ptr<void> {
             Settings::setValue(QString::fromLatin1(Settings::DatabasePassword), QStringLiteral("otra"));
             return nullptr;
         },
         keyMessage},
    };
    for (const Case &c : cases) {
        Globals::reset();
        fake->boxes.clear();
        fake->exits.clear();
        folder.reset(); // its end clears the settings folder, so before the next one
        const QString path = closedDatabase();
        const QString journal = path + QStringLiteral("-journal");
        const std::shared_ptr<void> held = c.fault(path);
        if (HasFatalFailure())
            return;
        const QByteArray before = bytesOf(path), journalBefore = bytesOf(journal);

        TestPrincipal p;
        p.Form_Load();
        ASSERT_EQ(fake->boxes.size(), 1u) << c.name;
        const QString prompt = fake->boxes[0].prompt;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("No se puede abrir la base de datos %1.\n").arg(QDir::toNativeSeparators(path))))
            << c.name << ": " << prompt.toStdString();
        const QString says = QString(c.says)
                                 .replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder->path()))
                                 .replace(QStringLiteral("%2"), QDir::toNativeSeparators(path));
        EXPECT_TRUE(prompt.contains(says)) << c.name << ": " << prompt.toStdString();
        EXPECT_EQ(prompt.contains(keyMessage), c.says == keyMessage) << c.name << ": " << prompt.toStdString();
        EXPECT_EQ(fake->exits, std::vector<int>{1}) << c.name;
        EXPECT_EQ(g().db, nullptr) << c.name;
        EXPECT_EQ(p.downloads, 0) << c.name;
        EXPECT_EQ(bytesOf(path), before) << c.name;
        EXPECT_EQ(bytesOf(journal), journalBefore) << c.name;
    }
}

// Half-saved changes in a folder the user may not write, beside a file the
// user may: the engine undoes them in the file, which is whole again, but
// cannot remove their journal. The start says so, naming the folder, and ends.
TEST_F(StartupTest, HalfSavedChangesUndoneInAFolderThatKeepsTheirJournalAreTold)
{
    const QString path = closedDatabase();
    const QString journal = path + QStringLiteral("-journal");
    const QString whole = contentAlone(path);
    leaveHalfSavedTransaction(path);
    if (HasFatalFailure())
        return;
    const QByteArray journalBefore = bytesOf(journal);
    ASSERT_NE(contentAlone(path), whole);
    {
        const Unwritable refused(Unwritable::Folder, path);
        TestPrincipal p;
        p.Form_Load();
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt,
                  QStringLiteral("No se puede abrir la base de datos %1.\n"
                                 "La carpeta %2 no admite escritura: la base de datos tenía cambios que quedaron a "
                                 "medio guardar; ya se han deshecho y el archivo está completo, pero no se puede "
                                 "borrar de esa carpeta el diario que los guardaba (base1.mdb-journal). Permita "
                                 "escribir en ella e inténtelo de nuevo.")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder->path())));
        EXPECT_EQ(fake->exits, std::vector<int>{1});
        EXPECT_EQ(g().db, nullptr);
        EXPECT_EQ(p.downloads, 0);
    }
    EXPECT_EQ(contentAlone(path), whole);
    EXPECT_EQ(bytesOf(journal), journalBefore);

    // Once the folder may be written, the next start opens the file and the
    // journal goes.
    Globals::reset();
    g().programFolder = folder->path();
    fake->boxes.clear();
    TestPrincipal p;
    p.Form_Load();
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_NE(g().db, nullptr);
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(StartupTest, SettingsWithoutTheKeyAreNamedAndEndTheProgram)
{
    makeFolder();
    folder->closeDatabase();
    {
        QFile ini(folder->file(QStringLiteral("tolvena.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[download]\ntimeout=1000\n");
    }
    TestPrincipal p;
    p.Form_Load();
    EXPECT_TRUE(fake->modalShown.empty());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt,
              QStringLiteral("No se puede abrir la base de datos %1.\n"
                             "Falta su clave: el valor database/password del archivo de configuración %2.")
                  .arg(QDir::toNativeSeparators(folder->databasePath()),
                       QDir::toNativeSeparators(folder->file(QStringLiteral("tolvena.ini")))));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(fake->exits, std::vector<int>{1});
    EXPECT_EQ(g().db, nullptr);
    EXPECT_EQ(p.downloads, 0);
}

TEST_F(StartupTest, TheWorkFoldersAreMadeWhenMissingAndAnyEntryOfTheirNameIsLeftAlone)
{
    makeFolder();
    quote(1, "2006-01-09");
    {
        QFile f(QDir(folder->path()).filePath(QStringLiteral("tmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    TestPrincipal p;
    p.Form_Load();
    EXPECT_TRUE(QFileInfo(QDir(folder->path()).filePath(QStringLiteral("tmp"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(folder->path()).filePath(QStringLiteral("mail"))).isDir());
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_TRUE(fake->exits.empty());
}

// A run killed in the middle of a transfer leaves the transfer's temporary
// behind; the next start removes those where the program writes, and nothing
// else: not a link or folder of such a name, not a name that only looks like
// one, not one in a folder further down or behind a link.
TEST_F(StartupTest, TheTemporariesOfAKilledRunAreRemovedAtTheStart)
{
    makeFolder();
    quote(1, "2006-01-09");
    const QDir program(folder->path());
    for (const char *name : {"txt", "mail", "txt/viejos"})
        ASSERT_TRUE(program.mkdir(QString::fromLatin1(name)));
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), program.filePath(QStringLiteral("tmp"))));
    writeBytes(elsewhere.filePath(QStringLiteral(".tolvena-F0era1")), "ajeno");
    writeBytes(elsewhere.filePath(QStringLiteral("victima")), "ajeno");

    const QStringList leftovers = {".tolvena-a1B2c3", "txt/.tolvena-Zz9Yy8", "mail/.tolvena-000000"};
    const QStringList kept = {"txt/.tolvena-a1B2c", "txt/.tolvena-a1B2c3d", "txt/tolvena-a1B2c3", "txt/.tolvena-a1B2c_",
                              "mail/.Tolvena-a1B2c3", "txt/viejos/.tolvena-a1B2c3", "txt/110106.txt"};
    for (const QString &name : leftovers + kept)
        writeBytes(program.filePath(name), "TEF,20060109,10,11");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victima")), program.filePath(QStringLiteral("mail/.tolvena-Enl4ce"))));
    ASSERT_TRUE(program.mkdir(QStringLiteral("txt/.tolvena-Carp3t")));

    TestPrincipal p;
    p.Form_Load();
    ASSERT_NE(g().db, nullptr);
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(program.filePath(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_EQ(bytesOf(program.filePath(name)), QByteArray("TEF,20060109,10,11")) << name.toStdString();
    EXPECT_EQ(bytesOf(elsewhere.filePath(QStringLiteral(".tolvena-F0era1"))), QByteArray("ajeno"));
    EXPECT_TRUE(QFileInfo(program.filePath(QStringLiteral("mail/.tolvena-Enl4ce"))).isSymLink());
    EXPECT_EQ(bytesOf(elsewhere.filePath(QStringLiteral("victima"))), QByteArray("ajeno"));
    EXPECT_TRUE(QFileInfo(program.filePath(QStringLiteral("txt/.tolvena-Carp3t"))).isDir());
    EXPECT_TRUE(fake->boxes.empty());
}

// The work folders hold the user's downloads and mail: theirs alone from the
// moment they are made.
TEST_F(StartupTest, TheWorkFoldersAreTheOwnersOnly)
{
    makeFolder();
    quote(1, "2006-01-09");
    const PermissiveUmask umask;
    TestPrincipal p;
    p.Form_Load();
    for (const char *name : {"tmp", "mail"})
        EXPECT_EQ(modeOf(folder->file(QString::fromLatin1(name))), 0700u) << name;
}

TEST_F(StartupTest, TheNewestTradingDateBecomesCurrentAtEveryStart)
{
    makeFolder();
    quote(1, "2006-01-05");
    quote(1, "2006-01-09");
    quote(2, "2005-12-30");
    seed().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2005-12-30'"));
    TestPrincipal p;
    p.Form_Load();
    EXPECT_EQ(p.downloads, 0);
    EXPECT_EQ(currentState("fecha_Actual").toString(), QStringLiteral("2006-01-09"));
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_NE(g().db, nullptr);
    EXPECT_TRUE(g().empresas.isOpen());
}

TEST_F(StartupTest, AnEmptyQuotesTableRunsTheDownloadFirst)
{
    makeFolder();
    TestPrincipal p;
    p.onDownload = [this] {
        quote(1, "2006-01-05");
        quote(1, "2006-01-06");
    };
    p.Form_Load();
    EXPECT_EQ(p.downloads, 1);
    EXPECT_EQ(currentState("fecha_Actual").toString(), QStringLiteral("2006-01-06"));
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(StartupTest, ADownloadThatBringsNothingIsReportedAndTheStartGoesOn)
{
    makeFolder();
    seed().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2005-12-30'"));
    TestPrincipal p;
    p.Form_Load();
    EXPECT_EQ(p.downloads, 1);
    ASSERT_EQ(fake->boxes.size(), 1u); // the reported failure of the step that reads the newest date
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(currentState("fecha_Actual").toString(), QStringLiteral("2005-12-30"));
    EXPECT_TRUE(fake->exits.empty());
}

class ActivationTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        makeFolder();
        company(1, "Zeltia");
        company(2, "Acerinox");
        company(3, "Mapfre");
        company(4, "Sin cotizar");
        for (qint64 code : {1, 2, 3, 34001})
            quote(code, "2006-01-09");
        ana = addUser("ana", "uno1");
        seed().exec(QStringLiteral("UPDATE Usuario SET Configuracion = '101011211', Maximo_dias = 120 WHERE Clave = ?"), {ana});
        p = std::make_unique<TestPrincipal>();
        p->Form_Load();
        ASSERT_TRUE(fake->boxes.empty());
    }
    QVariant userColumn(const char *column)
    {
        return seed().scalar(QStringLiteral("SELECT %1 FROM Usuario WHERE Clave = ?").arg(QString::fromLatin1(column)), {ana});
    }

    qint64 ana = 0;
    std::unique_ptr<TestPrincipal> p;
};

TEST_F(ActivationTest, TheFirstActivationChartsACompanyAsNobodyThenLogsInAndAppliesTheSettings)
{
    scriptLogin(QStringLiteral("ana"), QStringLiteral("uno1"));
    p->Form_Activate();
    // A random company of the day, chosen before anyone logged in, drawn for nobody.
    EXPECT_EQ(p->Text1->text(), QStringLiteral("Acerinox"));
    EXPECT_EQ(p->userAtCompanyChange, std::vector<qint64>{0});
    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(g().user, ana);
    EXPECT_EQ(g().maximoDias, 120);
    EXPECT_EQ(p->Configuracion->text(), QStringLiteral("101011211"));
    // The settings, drawn once at the end.
    EXPECT_TRUE(p->Check2[1]->isChecked());
    EXPECT_FALSE(p->Check2[2]->isChecked());
    EXPECT_TRUE(p->Check2[3]->isChecked());
    EXPECT_FALSE(p->Check2[4]->isChecked());
    EXPECT_TRUE(p->Check2[5]->isChecked());
    EXPECT_EQ(p->Valores->currentIndex(), 1);
    EXPECT_EQ(p->TipoIndicador, QStringLiteral("2"));
    EXPECT_TRUE(p->Candle->isChecked());
    EXPECT_TRUE(p->MostrarOperaciones->isChecked());
    EXPECT_EQ(p->draws, 1);
    EXPECT_FALSE(p->Cargando);
    EXPECT_FALSE(p->loadingAtSeriesClick.empty());
    for (bool loading : p->loadingAtSeriesClick)
        EXPECT_TRUE(loading);
    // The activation when the login closed copied its internet box.
    EXPECT_TRUE(g().internet);
    EXPECT_NE(g().usuario, nullptr);
    EXPECT_EQ(p->ControlConFoco, p->List1);
    EXPECT_TRUE(p->Version->text().endsWith(QStringLiteral(" - Revisión  1")));
    EXPECT_TRUE(fake->exits.empty());

    // Later activations renew the shared objects and show no login.
    const auto before = g().usuario;
    fake->modalDriver = nullptr;
    QWidget other;
    p->mostrarModal(&other);
    EXPECT_NE(g().usuario, before);
    EXPECT_EQ(fake->modalShown.size(), 2u);
    EXPECT_EQ(p->draws, 1);
}

// The first chart with the window's own company change and drawing.
struct ChartCountingPrincipal : MainWindow {
    int draws = 0;
    void DibujarGrafica() override
    {
        ++draws;
        MainWindow::DibujarGrafica();
    }
};

TEST_F(ActivationTest, TheFirstChartIsDrawnBehindTheLoginWindow)
{
    for (bool eventsRunDuringLogin : {true, false}) {
        ChartCountingPrincipal w;
        w.Form_Load();
        int drawsWhenShown = -1, drawsBehindIt = -1;
        scriptLogin(QStringLiteral("ana"), QStringLiteral("uno1"));
        const auto logIn = fake->modalDriver;
        fake->modalDriver = [&](QWidget *window) {
            drawsWhenShown = w.draws;
            if (eventsRunDuringLogin)
                QCoreApplication::processEvents();
            drawsBehindIt = w.draws;
            logIn(window);
        };
        w.Form_Activate();
        EXPECT_EQ(w.Text1->text(), QStringLiteral("Acerinox"));
        // The login shows before the chart; the chart follows while it is
        // open, as soon as the window's events run.
        EXPECT_EQ(drawsWhenShown, 0);
        EXPECT_EQ(drawsBehindIt, eventsRunDuringLogin ? 1 : 0);
        ASSERT_EQ(g().user, ana);
        const int afterLogin = w.draws;
        EXPECT_EQ(afterLogin, drawsBehindIt + 1);  // the user's settings
        // A drawing that came first leaves nothing waiting.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.draws, afterLogin);
        w.Form_QueryUnload();
        Globals::state().user = 0;
    }
}

TEST_F(ActivationTest, ACancelledLoginEndsTheProgramWithoutWriting)
{
    scriptLogin(QString(), QString());
    p->Form_Activate();
    EXPECT_EQ(fake->exits, std::vector<int>{0});
    EXPECT_EQ(g().user, 0);
    EXPECT_EQ(userColumn("Configuracion").toString(), QStringLiteral("101011211"));
    EXPECT_EQ(currentState("usuario_actual").toLongLong(), 0);
}

TEST_F(ActivationTest, ClosingStoresTheUsersSettingsAndDays)
{
    scriptLogin(QStringLiteral("ana"), QStringLiteral("uno1"));
    p->Form_Activate();
    p->Check2[1]->setChecked(false);
    p->Check2[4]->setChecked(true);
    p->Valores->setCurrentIndex(3);
    p->TipoIndicador = QStringLiteral("0");
    p->Candle->setChecked(false);
    g().maximoDias = 90;
    p->close();
    EXPECT_EQ(userColumn("Configuracion").toString(), QStringLiteral("001113001"));
    EXPECT_EQ(userColumn("Maximo_dias").toLongLong(), 90);
}

TEST_F(ActivationTest, ClosingWithNobodyLoggedInWritesNothing)
{
    g().maximoDias = 90;
    p->Form_QueryUnload();
    EXPECT_EQ(userColumn("Configuracion").toString(), QStringLiteral("101011211"));
    EXPECT_EQ(userColumn("Maximo_dias").toLongLong(), 120);
}

// The login window as the program shows it, through its real modal show:
// the user picks the name, clicks into the password box unless picking
// took the caret there, types and presses Enter; no name leaves it with Esc.
void logInThroughTheWindow(const QString &name, const QString &password)
{
    whenShown(QStringLiteral("form4"), [name, password](QWidget *window) {
        auto *login = qobject_cast<LoginWindow *>(window);
        ASSERT_NE(login, nullptr);
        if (name.isEmpty()) {
            QTest::keyClick(login->Clave, Qt::Key_Escape);
            return;
        }
        const auto found = login->List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(login->List1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          login->List1->visualItemRect(found.first()).center());
        if (!login->Clave->hasFocus())
            userClick(login->Clave);
        QTest::keyClicks(login->Clave, password);
        QTest::keyClick(login->Clave, Qt::Key_Return);
    });
}

// What a user changed in the run survives a log-in from the chart's title,
// by another user, by the same one, or left with nobody chosen: the next
// run shows it to that user again.
TEST_F(ActivationTest, ARelogInKeepsWhatThePreviousUserChanged)
{
    const qint64 bea = addUser("bea", "dos2");
    seed().exec(QStringLiteral("UPDATE Usuario SET Configuracion = '000000000', Maximo_dias = 0 WHERE Clave = ?"), {bea});
    fake->realModal = true;
    // A run of the program up to ana's log-in.
    const auto startAsAna = [this] {
        auto run = std::make_unique<TestPrincipal>();
        run->Form_Load();
        run->show();
        logInThroughTheWindow(QStringLiteral("ana"), QStringLiteral("uno1"));
        run->Form_Activate();
        EXPECT_EQ(g().user, ana);
        return run;
    };
    const struct {
        const char *name, *password;
    } relogins[] = {{"bea", "dos2"}, {"ana", "uno1"}, {"", ""}};
    for (const auto &relogin : relogins) {
        SCOPED_TRACE(*relogin.name ? relogin.name : "nobody chosen");
        // ana's stored settings: "Cierre" unticked, 120 days.
        seed().exec(QStringLiteral("UPDATE Usuario SET Configuracion = '100011211', Maximo_dias = 120 WHERE Clave = ?"), {ana});
        {
            const auto run = startAsAna();
            ASSERT_FALSE(run->Check2[3]->isChecked());
            // ana ticks "Cierre" and shows fewer days.
            userClick(run->Check2[3]);
            ASSERT_TRUE(run->Check2[3]->isChecked());
            userClick(run->Lupa_menos);
            ASSERT_EQ(g().maximoDias, 5);

            logInThroughTheWindow(QString::fromLatin1(relogin.name), QString::fromLatin1(relogin.password));
            userDoubleClick(run->Titulo);
            ASSERT_EQ(fake->modalShown.size(), 2u);
            if (QLatin1String(relogin.name) == QLatin1String("bea")) {
                ASSERT_EQ(g().user, bea);
                EXPECT_FALSE(run->Check2[3]->isChecked()) << "bea's own settings";
                EXPECT_EQ(g().maximoDias, 0);
            } else {
                ASSERT_EQ(g().user, ana);
                EXPECT_TRUE(run->Check2[3]->isChecked()) << "ana's settings as she left them";
                EXPECT_EQ(g().maximoDias, 5);
            }
            run->close();
        }
        // Closing stored the last user's settings as that user's.
        EXPECT_EQ(seed().scalar(QStringLiteral("SELECT Configuracion FROM Usuario WHERE Clave = ?"), {bea}).toString(),
                  QStringLiteral("000000000"));

        const auto next = startAsAna();
        EXPECT_TRUE(next->Check2[3]->isChecked());
        EXPECT_EQ(g().maximoDias, 5);
        next->close();
        fake->modalShown.clear();
    }
}

TEST_F(ActivationTest, ARandomCompanyOfTheCurrentDateInNameOrder)
{
    // Acerinox, Mapfre, Zeltia quoted; the portfolio series and an unquoted company never.
    fake->randoms = {0.0, 0.5, 0.999, 0.34};
    EXPECT_EQ(p->qualquier_valor(), 2);
    EXPECT_EQ(p->qualquier_valor(), 3);
    EXPECT_EQ(p->qualquier_valor(), 1);
    EXPECT_EQ(p->qualquier_valor(), 3);
    seed().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2006-01-08'"));
    EXPECT_EQ(p->qualquier_valor(), 0);
}

TEST_F(ActivationTest, ApplyingAStringAndSavingGivesItBack)
{
    const char *strings[] = {"000000000", "111113311", "010102100", "101010001"};
    int draws = p->draws;
    for (const char *s : strings) {
        p->Configuracion->setText(QString::fromLatin1(s));
        p->Cargar_configuracion();
        EXPECT_EQ(p->draws, ++draws);
        EXPECT_EQ(p->grabar_configuracion(), QString::fromLatin1(s));
    }
    // A new user's empty string: every box unticked, "Todos", MACD, lines, no markers.
    p->Configuracion->setText(QString());
    p->Cargar_configuracion();
    EXPECT_EQ(p->Valores->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(p->grabar_configuracion(), QStringLiteral("000000000"));
    // No list selected saves as "Todos".
    p->Valores->setCurrentIndex(-1);
    EXPECT_EQ(p->grabar_configuracion(), QStringLiteral("000000000"));
}

TEST_F(ActivationTest, NoPasswordHashIsHeldAfterLoginAndClose)
{
    scriptLogin(QStringLiteral("ana"), QStringLiteral("uno1"));
    p->Form_Activate();
    ASSERT_EQ(g().user, ana);
    p->close();
    EXPECT_EQ(userColumn("Configuracion").toString(), p->grabar_configuracion());
    Globals::State &s = g();
    for (Recordset *rs : {&s.empresas, &s.bolsa, &s.historico, &s.fechas, &s.usuarioActualCot, &s.usuarioActualImp}) {
        if (!rs->isOpen())
            continue;
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                EXPECT_FALSE(rs->field(i).toString().startsWith(QStringLiteral("$argon2"))) << rs->fieldName(i).toStdString();
    }
}

// A database file the program cannot use never ends it with an uncaught
// error: each failure is shown, and the program ends cleanly once the login
// is left with nobody logged in.
TEST_F(StartupTest, AnEmptyDatabaseFileIsReportedAndTheProgramEndsCleanly)
{
    makeFolder(false);
    {
        QFile f(folder->databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    scriptLogin(QString(), QString());
    TestPrincipal p;
    p.Form_Load();
    p.Form_Activate();
    EXPECT_FALSE(fake->boxes.empty());
    EXPECT_FALSE(fake->exits.empty());
    EXPECT_EQ(g().user, 0);
}

TEST_F(StartupTest, AReadOnlyDatabaseFileIsReportedAndRefusesTheLoginCleanly)
{
    makeFolder();
    company(1, "Zeltia");
    quote(1, "2006-01-09");
    seed().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2005-12-30'"));
    addUser("ana", "uno1");
    // Writes refused once the start has opened the file: triggers refuse
    // them, whoever runs the test (a file that opens for reading only is
    // refused by the start itself).
    refuseWrites(seed(), allTables(seed()));
    fake->answers = {Msg::Retry, Msg::Retry, Msg::Retry, Msg::Retry};
    bool loginStayedOpen = false;
    fake->modalDriver = [&loginStayedOpen](QWidget *window) {
        auto *login = qobject_cast<LoginWindow *>(window);
        ASSERT_NE(login, nullptr);
        ASSERT_EQ(login->List1->count(), 1);
        login->Clave->setText(QStringLiteral("uno1"));
        press(login->Clave, Qt::Key_Return);
        loginStayedOpen = login->isVisible();
        press(login->Clave, Qt::Key_Escape);
    };
    TestPrincipal p;
    p.Form_Load();
    p.Form_Activate();
    // The current date could not be stored, nor the login: both were shown.
    EXPECT_GE(fake->boxes.size(), 2u);
    EXPECT_TRUE(loginStayedOpen);
    EXPECT_EQ(currentState("fecha_Actual").toString(), QStringLiteral("2005-12-30"));
    EXPECT_EQ(currentState("usuario_actual").toLongLong(), 0);
    EXPECT_EQ(g().user, 0);
    EXPECT_EQ(fake->exits, std::vector<int>{0});
}

// Ignore at the start-up silences the start-up's place only: a login that
// then fails is shown, and error.txt names the login's place.
TEST_F(StartupTest, IgnoreAtTheStartLeavesAFailingLoginShownAndLogged)
{
    makeFolder();
    company(1, "Zeltia");
    quote(1, "2006-01-09");
    addUser("ana", "uno1");
    refuseWrites(seed(), allTables(seed()));
    const auto errorLog = [this] { return bytesOf(folder->file(QStringLiteral("error.txt"))); };
    std::vector<FakeServices::Box> atEnter;
    QByteArray loggedAtEnter;
    fake->modalDriver = [&](QWidget *window) {
        auto *login = qobject_cast<LoginWindow *>(window);
        ASSERT_NE(login, nullptr);
        login->Clave->setText(QStringLiteral("uno1"));
        const size_t before = fake->boxes.size();
        fake->answers = {Msg::Retry};
        emit login->Entrar[1]->clicked();
        atEnter.assign(fake->boxes.begin() + std::ptrdiff_t(before), fake->boxes.end());
        loggedAtEnter = errorLog();
        press(login->Clave, Qt::Key_Escape);
    };
    fake->answers = {Msg::Ignore};
    TestPrincipal p;
    p.Form_Load();
    ASSERT_EQ(fake->boxes.size(), 1u); // the current trading date could not be stored
    EXPECT_TRUE(errorLog().endsWith(",0\r\n")) << errorLog().constData();

    p.Form_Activate();
    ASSERT_EQ(atEnter.size(), 1u);
    EXPECT_EQ(atEnter[0].prompt, refusedWriteBoxText());
    EXPECT_EQ(atEnter[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(loggedAtEnter.endsWith("," + QByteArray::number(ErrorPlace::LoginEnter) + "\r\n")) << loggedAtEnter.constData();
    EXPECT_EQ(g().user, 0);
}

} // namespace
