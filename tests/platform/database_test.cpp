/*
 * Exercises the keyed database layer over SQLite. It covers the status that opening reports for
 * missing, keyless, wrong-key and foreign files, and lock waits between the program's connection
 * and outside ones. It also covers bound parameters, Spanish case folding, nested transactions,
 * Spanish engine error texts, and the Recordset snapshot: its cursor, finds, write-through edits,
 * filters, kept count and number lookup. DatabaseTest cases get a fresh keyed file holding a
 * three-row empresas table. DatabaseOpen cases build a TestProgramFolder with the program's
 * schema, close its connection and open the file themselves.
 */
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "support/FileBytes.h"
#include "support/OutsideConnection.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

struct DatabaseTest : ::testing::Test {
    TestProgramFolder folder{false};
    // Created in the member initialiser, before SetUp runs, so SetUp can fill it. The key is this
    // fixture's own, not the program folder's password.
    std::unique_ptr<Database> db = Database::create(folder.databasePath(), QStringLiteral("secreto"));

    void SetUp() override
    {
        // Codes 1 to 3. Later tests rely on the accent, the Ñ and the doubled quote in O''Brien,
        // which stores a single apostrophe.
        db->execScript(QStringLiteral(
            "CREATE TABLE empresas (Codigo INTEGER, Nombre TEXT, Abrev3 TEXT);"
            "INSERT INTO empresas VALUES (1,'Telefónica','TEF'),(2,'Ñ Compañía','NCO'),(3,'O''Brien','OBR');"));
    }
};

// A plain SQLite file of some other program: no key, its own table.
void writePlainSqlite(const QString &path)
{
    // Goes around Database to the bare SQLite API, so the file gets no key and the plain header.
    // An ASSERT in this void helper leaves only the helper, not the calling test.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE notas (texto TEXT); INSERT INTO notas VALUES ('hola');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(raw);
}

TEST(DatabaseOpen, DistinguishesMissingFileMissingKeyAndWrongKey)
{
    TestProgramFolder folder; // base1.mdb with the program's schema
    folder.db()->exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE) VALUES (1, 'Telefónica')");
    // Closing the folder's own connection means the open calls below are the only ones this folder
    // makes on the file.
    folder.closeDatabase();
    const QString key = TestProgramFolder::password();
    Database::OpenStatus status{};
    QString message;
    // A missing path reports NotFound, and the next check shows that the attempt does not create
    // the file.
    EXPECT_EQ(Database::open(folder.file("nada.mdb"), key, &status, &message), nullptr);
    EXPECT_EQ(status, Database::OpenStatus::NotFound);
    EXPECT_FALSE(QFile::exists(folder.file("nada.mdb")));

    // An empty key reports NoKey, a status kept apart from a wrong key.
    EXPECT_EQ(Database::open(folder.databasePath(), QString(), &status, &message), nullptr);
    EXPECT_EQ(status, Database::OpenStatus::NoKey);

    // A wrong key cannot be told from damage, so both share one status and one message naming the
    // path.
    EXPECT_EQ(Database::open(folder.databasePath(), "otra", &status, &message), nullptr);
    EXPECT_EQ(status, Database::OpenStatus::WrongKeyOrDamaged);
    EXPECT_EQ(message, QStringLiteral("La clave no es válida o el archivo '%1' está dañado.").arg(folder.databasePath()));

    auto reopened = Database::open(folder.databasePath(), key, &status);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(status, Database::OpenStatus::Ok);
    EXPECT_EQ(reopened->scalar("SELECT count(*) FROM Codigo_Empresas").toInt(), 1);
}

// A lock that another program holds only briefly (a backup, the database
// shell) is waited for five seconds before a statement gives up.
TEST(DatabaseOpen, AConnectionWaitsFiveSecondsForALock)
{
    TestProgramFolder folder;
    folder.closeDatabase();
    auto db = Database::open(folder.databasePath(), TestProgramFolder::password());
    ASSERT_NE(db, nullptr);
    // busy_timeout reports the wait in milliseconds. Both an opened connection and a freshly
    // created one must read 5000.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
    const auto created = Database::create(folder.file(QStringLiteral("nueva.mdb")), TestProgramFolder::password());
    EXPECT_EQ(created->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
}

// A short read by another program (a backup, the database shell) only delays
// a write through the program's connection. The reader ends its transaction
// once the write is seen waiting: the waiting write holds the file's pending
// lock, which turns away any new reader.
TEST(DatabaseOpen, AWriteWaitsForAnOutsideReaderToFinish)
{
    TestProgramFolder folder;
    folder.closeDatabase();
    auto program = Database::open(folder.databasePath(), TestProgramFolder::password());
    ASSERT_NE(program, nullptr);

    sqlite3 *reader = outsideConnection(folder.databasePath());
    // BEGIN followed by a SELECT leaves the reader holding a shared lock inside an open
    // transaction, so the program's INSERT has to wait.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM operadores;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::atomic<bool> writeOver{false};
    // The probe's SELECT returns SQLITE_BUSY only once the program's write holds the pending lock.
    // Only then does the reader commit, which proves the write waited and did not find the file
    // free.
    std::thread outside([&] {
        sqlite3 *probe = outsideConnection(folder.databasePath());
        // writeOver ends the loop if the write finished or failed without ever being seen waiting,
        // so the thread cannot spin forever.
        while (!writeOver &&
               sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_BUSY)
            std::this_thread::yield();
        sqlite3_close_v2(probe);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });
    QString failure;
    try {
        program->exec("INSERT INTO operadores (NOMBRE) VALUES ('Banco')");
    } catch (const DatabaseError &e) {
        failure = e.message();
    }
    // Set whatever the exec did, so the probe loop can end before the join.
    writeOver = true;
    outside.join();
    sqlite3_close_v2(reader);
    // An empty failure means the write outlasted the reader's lock within the busy timeout and
    // went through.
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(program->scalar("SELECT count(*) FROM operadores").toInt(), 1);
}

// Whatever is not the program's file is refused as a wrong key is, and the
// file keeps every byte (no header written into an empty file, no journal).
TEST(DatabaseOpen, RefusesAFileThatIsNotTheProgramsAndLeavesItAsItWas)
{
    const QString key = TestProgramFolder::password();
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"empty", [](const QString &p) { writeBytes(p, QByteArray()); }},
        {"garbage", [](const QString &p) { writeBytes(p, QByteArray(8192, 'x')); }},
        {"plain SQLite of another program", writePlainSqlite},
        {"encrypted with the key, another schema",
         [&key](const QString &p) { Database::create(p, key)->execScript("CREATE TABLE notas (texto TEXT);"); }},
        {"the program's tables, no schema version",
         [&key](const QString &p) {
             auto db = Database::create(p, key);
             db->execScript(TestProgramFolder::schemaSql());
             // A user_version of 0 makes an otherwise complete schema read as unversioned.
             db->execScript("PRAGMA user_version = 0;");
         }},
        {"the schema version, a key table missing",
         [&key](const QString &p) {
             auto db = Database::create(p, key);
             db->execScript(TestProgramFolder::schemaSql());
             db->execScript("DROP TABLE Usuario_actual;");
         }},
    };
    for (const Case &c : cases) {
        // Each case gets its own folder, so no file from one case can reach the next.
        TestProgramFolder folder(false);
        const QString path = folder.databasePath();
        c.make(path);
        // The bytes and the directory listing are taken before the open, so the checks after it
        // catch any written header, journal or extra file.
        const QByteArray before = bytesOf(path);
        const QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        Database::OpenStatus status{};
        QString message;
        EXPECT_EQ(Database::open(path, key, &status, &message), nullptr) << c.name;
        EXPECT_EQ(status, Database::OpenStatus::WrongKeyOrDamaged) << c.name;
        EXPECT_EQ(message, QStringLiteral("La clave no es válida o el archivo '%1' está dañado.").arg(path)) << c.name;
        EXPECT_EQ(bytesOf(path), before) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), entries) << c.name;
    }
}

TEST_F(DatabaseTest, FileIsNotPlainSqlite)
{
    db.reset();
    QFile f(folder.databasePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with this format string in its first 16 bytes; the keyed file
    // must not.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
}

TEST_F(DatabaseTest, ValuesAreBoundNotPasted)
{
    EXPECT_EQ(db->scalar("SELECT Codigo FROM empresas WHERE Nombre=?", {QStringLiteral("O'Brien")}).toInt(), 3);
    // The invalid QVariant binds as NULL. The text with a quote and a statement separator is
    // stored as data, so the table survives and holds exactly 4 rows.
    db->exec("INSERT INTO empresas VALUES (?,?,?)", {4, QStringLiteral("x'); DROP TABLE empresas; --"), QVariant()});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM empresas").toInt(), 4);
    EXPECT_TRUE(db->scalar("SELECT Abrev3 FROM empresas WHERE Codigo=4").isNull());
    // A QDate binds as ISO text, year-month-day.
    EXPECT_EQ(db->scalar("SELECT ?", {QDate(2006, 1, 5)}).toString(), "2006-01-05");
}

TEST_F(DatabaseTest, SpanishLettersCompareWithoutCase)
{
    // NOCASE_ES and fold are not SQLite built-ins, so the connection must supply them. They match
    // Ó and Ñ with their lowercase forms, which the built-in NOCASE, folding ASCII only, leaves
    // apart.
    EXPECT_EQ(db->scalar("SELECT Codigo FROM empresas WHERE Nombre = ? COLLATE NOCASE_ES", {QStringLiteral("TELEFÓNICA")}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT Codigo FROM empresas WHERE fold(Nombre) = fold(?)", {QStringLiteral("ñ compañía")}).toInt(), 2);
    EXPECT_TRUE(equalsNoCase(QStringLiteral("ÑANDÚ"), QStringLiteral("ñandú")));
    // A negative result means the first sorts before the second regardless of case: b comes before
    // T.
    EXPECT_LT(compareNoCase(QStringLiteral("banco"), QStringLiteral("TELEFONICA")), 0);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        // Leaving scope without commit rolls the DELETE back, so all 3 rows remain.
        Transaction t(*db);
        db->exec("DELETE FROM empresas");
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM empresas").toInt(), 3);
    {
        // The inner committed delete of 1 stands, and the uncommitted inner delete of 2 is rolled
        // back on its own. The outer commit then keeps the first, so 3 minus 1 leaves 2.
        Transaction outer(*db);
        {
            Transaction inner(*db);
            db->exec("DELETE FROM empresas WHERE Codigo=1");
            inner.commit();
        }
        {
            Transaction inner(*db);
            db->exec("DELETE FROM empresas WHERE Codigo=2");
        }
        outer.commit();
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM empresas").toInt(), 2);
    EXPECT_FALSE(db->inTransaction());
}

// While another program holds the write lock, a write transaction waits for
// it from its start (here past a short wait, so it fails as it begins, before
// any of its statements), and a read transaction reads as any read does.
TEST(DatabaseOpen, AWriteTransactionTakesTheWriteLockAsItBeginsAndAReadOneDoesNot)
{
    TestProgramFolder folder;
    folder.closeDatabase();
    // The 50 ms wait is given only to the connection opened next. It is restored at once so later
    // opens get the usual value.
    Database::setBusyTimeout(50);
    auto program = Database::open(folder.databasePath(), TestProgramFolder::password());
    Database::setBusyTimeout(Database::BusyTimeoutMs);
    ASSERT_NE(program, nullptr);
    sqlite3 *other = outsideConnection(folder.databasePath());
    // BEGIN IMMEDIATE plus an insert leaves the outside connection holding the write lock until
    // its COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO operadores (NOMBRE) VALUES ('Otro');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    int code = 0;
    try {
        // Constructing the write transaction alone throws SQLITE_BUSY after the 50 ms wait, and
        // leaves no transaction open.
        Transaction write(*program);
    } catch (const DatabaseError &e) {
        code = e.code();
    }
    EXPECT_EQ(code, SQLITE_BUSY);
    EXPECT_FALSE(program->inTransaction());
    {
        // A read transaction takes no write lock, so it starts and sees 0 rows, because the
        // outside insert is still uncommitted.
        Transaction read(*program, Transaction::Kind::Read);
        EXPECT_EQ(program->scalar("SELECT count(*) FROM operadores").toInt(), 0);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    {
        Transaction write(*program);
        program->exec("INSERT INTO operadores (NOMBRE) VALUES ('Banco')");
        write.commit();
    }
    // The outside row plus the program's row makes 2.
    EXPECT_EQ(program->scalar("SELECT count(*) FROM operadores").toInt(), 2);
}

TEST_F(DatabaseTest, ErrorsCarryTheEngineMessage)
{
    try {
        db->exec("SELECT * FROM no_existe");
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        // message carries the engine's own text, which names the missing table.
        EXPECT_TRUE(e.message().contains("no_existe"));
    }
}

// The user reads the engine's errors in Spanish; the engine's own text stays
// for the log, after the Spanish one.
TEST_F(DatabaseTest, EngineErrorsReadInSpanish)
{
    // query_only makes every write fail with SQLITE_READONLY, giving the DELETE below an engine
    // error to report.
    db->execScript("PRAGMA query_only = ON;");
    try {
        db->exec("DELETE FROM empresas");
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), SQLITE_READONLY);
        EXPECT_EQ(e.userText(), QStringLiteral("La base de datos es de sólo lectura: no se puede escribir en ella."));
        // detailedText is the Spanish text followed by the engine's English text in brackets.
        EXPECT_EQ(e.detailedText(), e.userText() + QStringLiteral(" [attempt to write a readonly database]"));
    }
    // Code 0 marks an error of the program's own, so the user and detailed texts are the message
    // itself.
    const DatabaseError own(0, QStringLiteral("No hay ningún registro activo."));
    EXPECT_EQ(own.userText(), own.message());
    EXPECT_EQ(own.detailedText(), own.message());

    // Each primary code must have a non-empty Spanish text that does not contain the engine's
    // English text and is not shared with another code in the list.
    const int codes[] = {SQLITE_ERROR,  SQLITE_PERM,   SQLITE_BUSY,       SQLITE_NOMEM,  SQLITE_READONLY,
                         SQLITE_IOERR,  SQLITE_CORRUPT, SQLITE_FULL,      SQLITE_CANTOPEN, SQLITE_CONSTRAINT,
                         SQLITE_MISMATCH, SQLITE_TOOBIG, SQLITE_NOTADB};
    QStringList seen;
    for (int code : codes) {
        const QString text = engineErrorText(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_FALSE(text.contains(QString::fromUtf8(sqlite3_errstr(code)), Qt::CaseInsensitive)) << code;
        EXPECT_FALSE(seen.contains(text)) << code;
        seen << text;
    }
    // Extended codes read as their primary code; a code without a text of its
    // own still says which it is.
    EXPECT_EQ(engineErrorText(SQLITE_READONLY_DBMOVED), engineErrorText(SQLITE_READONLY));
    EXPECT_EQ(engineErrorText(SQLITE_CONSTRAINT_UNIQUE), engineErrorText(SQLITE_CONSTRAINT));
    EXPECT_EQ(engineErrorText(SQLITE_LOCKED), engineErrorText(SQLITE_BUSY));
    EXPECT_TRUE(engineErrorText(99).contains(QStringLiteral("99")));
    EXPECT_TRUE(engineErrorText(0).isEmpty());
}

TEST_F(DatabaseTest, RecordsetCursorAndFind)
{
    // The arguments are the table, an empty filter with no parameters, and ordering by Codigo, so
    // the rows come as 1, 2, 3.
    Recordset rs = Recordset::table(*db, "empresas", {}, {}, "Codigo");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs["codigo"].toInt(), 1); // names ignore case
    rs.MoveLast();
    EXPECT_EQ(rs.field(0).toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    rs.MoveFirst();
    // MovePrevious from the first row goes before it and sets bof.
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());

    rs.MoveFirst();
    // FindFirst walks from the first row and stops the cursor on the first row the predicate
    // accepts.
    EXPECT_TRUE(rs.FindFirst([](const Recordset &r) { return equalsNoCase(r.text("Abrev3"), "nco"); }));
    EXPECT_EQ(rs.integer("Codigo"), 2);
    EXPECT_FALSE(rs.FindFirst([](const Recordset &r) { return r.text("Abrev3") == "ZZZ"; }));
    // A failed find sets NoMatch rather than moving the cursor.
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.integer("Codigo"), 2); // stays where it was
    // An unknown field name throws instead of returning an invalid value.
    EXPECT_THROW(rs.field("NoHay"), DatabaseError);

    // An empty result is bof and eof at once, with a count of 0.
    Recordset empty = Recordset::query(*db, "SELECT * FROM empresas WHERE Codigo > ?", {99});
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_F(DatabaseTest, RecordsetWritesThrough)
{
    // A snapshot of rows 2 and 3 only, ordered by Codigo.
    Recordset rs = Recordset::table(*db, "empresas", "Codigo >= ?", {2}, "Codigo");
    rs.AddNew();
    rs.setField("Codigo", 7);
    rs.setField("nombre", QStringLiteral("Nueva"));
    // Update inserts into the table and adds the row to the snapshot: 2 rows plus 1 makes 3. Field
    // names ignore case here too.
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(db->scalar("SELECT Nombre FROM empresas WHERE Codigo=7").toString(), "Nueva");

    rs.MoveFirst();
    rs.Edit();
    rs.setField("Abrev3", QStringLiteral("ÑÑÑ"));
    rs.Update();
    EXPECT_EQ(db->scalar("SELECT Abrev3 FROM empresas WHERE Codigo=2").toString(), "ÑÑÑ");

    // Deleting row 2 removes it from both the table and the snapshot. MoveNext then lands on 3,
    // the row after the deleted one.
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveNext();
    EXPECT_EQ(rs.integer("Codigo"), 3);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM empresas WHERE Codigo=2").toInt(), 0);

    Recordset readOnly = Recordset::query(*db, "SELECT * FROM empresas");
    // A query recordset is not tied to one table, so it refuses Edit.
    EXPECT_THROW(readOnly.Edit(), DatabaseError);

    // Of the remaining 3 and 7, only 7 passes, and the filtered recordset starts on it.
    Recordset filtered = rs.Filter([](const Recordset &r) { return r.integer("Codigo") > 3; });
    EXPECT_EQ(filtered.RecordCount(), 1);
    EXPECT_EQ(filtered.integer("Codigo"), 7);
}

// The count is kept through every change rather than counted at each test of
// the ends, so it must follow additions, deletions, filters and requeries.
TEST_F(DatabaseTest, RecordsetKeepsItsCountThroughChanges)
{
    Recordset rs = Recordset::table(*db, "empresas", {}, {}, "Codigo");
    rs.AddNew();
    rs.setField("Codigo", 4);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 4);

    // Deleting every row while walking leaves both ends set.
    int deleted = 0;
    rs.MoveFirst();
    // Each Delete followed by MoveNext walks on, and the count drops by one each time, from 4 down
    // to 0.
    while (!rs.eof()) {
        rs.Delete();
        ++deleted;
        rs.MoveNext();
        EXPECT_EQ(rs.RecordCount(), 4 - deleted);
    }
    EXPECT_EQ(deleted, 4);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    // A filter over an emptied snapshot is empty too.
    EXPECT_EQ(rs.Filter([](const Recordset &) { return true; }).RecordCount(), 0);

    rs.AddNew();
    rs.setField("Codigo", 5);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer("Codigo"), 5);

    db->exec("INSERT INTO empresas (Codigo) VALUES (6), (7)");
    // Requery reads the table again: row 5 plus the outside 6 and 7 makes 3.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 3);
    // odd holds 5 and 7. Deleting 7 through it drops its own count to 1.
    Recordset odd = rs.Filter([](const Recordset &r) { return r.integer("Codigo") % 2 == 1; });
    EXPECT_EQ(odd.RecordCount(), 2);
    odd.MoveLast();
    odd.Delete();
    EXPECT_EQ(odd.RecordCount(), 1);
    EXPECT_EQ(rs.RecordCount(), 3); // the snapshot it came from keeps its rows
}

// The search for a number goes through a map of the column's values; after
// every kind of change it finds the row a walk from the first row finds (the
// first of a repeated number, none for a NULL, a text read as a number as the
// walk reads it) and leaves the cursor where the walk leaves it.
TEST_F(DatabaseTest, RecordsetFindsANumberWhereAWalkFindsItThroughEveryChange)
{
    db->execScript("CREATE TABLE codigos (Codigo, Nombre TEXT);"
                   "INSERT INTO codigos VALUES (1,'uno'),(2,'dos'),(2,'dos bis'),(NULL,'nulo'),('7','siete'),"
                   "(3.0,'tres'),('abc','letras'),(5,'cinco');");
    // Compares FindFirstNumber against a FindFirst walk over a copy, for present, absent and
    // repeated numbers. It checks the result, NoMatch, the cursor position and the found row's
    // name.
    const auto expectAsAWalk = [](Recordset &rs, const char *step) {
        const int column = rs.fieldIndex("codigo");
        for (qint64 number : {0, 1, 2, 3, 4, 5, 6, 7, 9, 42}) {
            // The copy has its own cursor, so the walk does not move rs before FindFirstNumber is
            // asked.
            Recordset walked = rs;
            const bool found = walked.FindFirst([column, number](const Recordset &r) {
                const QVariant v = r.field(column);
                // NULL never matches, and other values are compared through toLongLong. The text
                // '7' matches 7, the real 3.0 matches 3, and 'abc', which toLongLong reads as 0,
                // matches 0.
                return !v.isNull() && v.toLongLong() == number;
            });
            EXPECT_EQ(rs.FindFirstNumber(column, number), found) << step << " " << number;
            EXPECT_EQ(rs.NoMatch(), walked.NoMatch()) << step << " " << number;
            EXPECT_EQ(rs.AbsolutePosition(), walked.AbsolutePosition()) << step << " " << number;
            if (found) {
                EXPECT_EQ(rs.text("Nombre"), walked.text("Nombre")) << step << " " << number;
            }
        }
    };
    Recordset rs = Recordset::table(*db, "codigos");
    // Starting on the last row shows where a failed find leaves the cursor.
    rs.MoveLast();
    expectAsAWalk(rs, "opened");
    // Two rows hold 2; the first, 'dos', is the one found.
    ASSERT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 2));
    EXPECT_EQ(rs.text("Nombre"), "dos");

    // Adds a new 9, a second 1 placed after the first, and a 4.
    for (const auto &[code, name] : {std::pair{9, "nueve"}, std::pair{1, "uno bis"}, std::pair{4, "cuatro"}}) {
        rs.AddNew();
        rs.setField("Codigo", code);
        rs.setField("Nombre", QString::fromUtf8(name));
        rs.Update();
    }
    expectAsAWalk(rs, "added");

    // The first 2 becomes 6: the second 2 is the first now.
    ASSERT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 2));
    rs.Edit();
    rs.setField("Codigo", 6);
    rs.Update();
    expectAsAWalk(rs, "edited");
    EXPECT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 2));
    EXPECT_EQ(rs.text("Nombre"), "dos bis");

    ASSERT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 1));
    // Deleting the first 1 makes the added 'uno bis' the first 1.
    rs.Delete();
    expectAsAWalk(rs, "deleted");
    EXPECT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 1));
    EXPECT_EQ(rs.text("Nombre"), "uno bis");

    // While a row is being added, its fields read the edit buffer.
    rs.AddNew();
    rs.setField("Codigo", 42);
    expectAsAWalk(rs, "adding");
    rs.CancelUpdate();

    // Changed behind the recordset's back: the snapshot keeps its old rows until Requery, and the
    // finds must still agree with a walk over the snapshot.
    db->exec("UPDATE codigos SET Codigo = 42 WHERE Nombre = 'cinco'");
    db->exec("DELETE FROM codigos WHERE Nombre = 'tres'");
    expectAsAWalk(rs, "changed in the table only");
    rs.Requery();
    expectAsAWalk(rs, "read again");
    EXPECT_TRUE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 42));
    EXPECT_FALSE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 3));

    // The SQL filter also drops the NULL row, because NULL <> 42 is not true.
    rs = Recordset::table(*db, "codigos", "Codigo <> 42");
    expectAsAWalk(rs, "opened again");
    EXPECT_FALSE(rs.FindFirstNumber(rs.fieldIndex("Codigo"), 42));
    Recordset odd = rs.Filter([](const Recordset &r) { return r.integer("Codigo") % 2 == 1; });
    // Checks the filtered copy, then rs again to show that filtering left rs's lookup alone.
    expectAsAWalk(odd, "filtered");
    expectAsAWalk(rs, "after the filter");
    // A column index past the last one throws, while a default-constructed recordset just finds
    // nothing.
    EXPECT_THROW(rs.FindFirstNumber(99, 1), DatabaseError);
    Recordset closed;
    EXPECT_FALSE(closed.FindFirstNumber(0, 1));
}

// Values of every kind survive the compact storage, over more rows than one
// block holds, through filters, edits and a second load that reuses the
// first one's memory.
TEST_F(DatabaseTest, RecordsetKeepsEveryValueOfALargeSnapshot)
{
    // x has no declared type, so each value keeps the type it was bound with.
    db->execScript("CREATE TABLE muchas (n INTEGER, t TEXT, r REAL, x);");
    {
        Transaction t(*db);
        // Rows with i divisible by 3 get an empty but non-null t, and only multiples of 5 get 'x'
        // in x. So row 15 has an empty t and x 'x', while row 7 has 'fila 7 ñ' and a NULL x.
        for (int i = 0; i < 3000; ++i)
            db->exec("INSERT INTO muchas VALUES (?, ?, ?, ?)",
                     {i, i % 3 ? QStringLiteral("fila %1 ñ").arg(i) : QString(""), i + 0.5,
                      i % 5 ? QVariant() : QVariant(QStringLiteral("x"))});
        t.commit();
    }
    auto check = [](const Recordset &rs, int i) {
        EXPECT_EQ(rs.field("n").toLongLong(), i);
        const QVariant t = rs.field("t");
        // An empty text must come back as a QString, not as NULL or another type.
        EXPECT_EQ(t.typeId(), QMetaType::QString) << i;
        EXPECT_EQ(t.toString(), i % 3 ? QStringLiteral("fila %1 ñ").arg(i) : QString()) << i;
        EXPECT_EQ(rs.field("r").toDouble(), i + 0.5) << i;
        // NULL reads as an invalid QVariant, so x is valid only on multiples of 5.
        EXPECT_EQ(rs.field("x").isValid(), i % 5 == 0) << i;
    };
    {
        Recordset rs = Recordset::table(*db, "muchas", {}, {}, "n");
        int i = 0;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
            check(rs, i++);
        EXPECT_EQ(i, 3000);

        Recordset odd = rs.Filter([](const Recordset &r) { return r.integer("n") % 2 == 1; });
        // 1500 of the 3000 rows are odd, and the loop expects them as 1, 3, 5 and so on.
        EXPECT_EQ(odd.RecordCount(), 1500);
        i = 1;
        for (odd.MoveFirst(); !odd.eof(); odd.MoveNext(), i += 2)
            check(odd, i);

        // The last row, n 2999, is edited; its t and x change while the row before keeps its
        // values.
        rs.MoveLast();
        rs.Edit();
        rs.setField("t", QStringLiteral("última"));
        rs.setField("x", QVariant());
        rs.Update();
        EXPECT_EQ(rs.text("t"), QStringLiteral("última"));
        EXPECT_FALSE(rs.field("x").isValid());
        rs.MovePrevious();
        check(rs, 2998);
    }
    // Opened after rs and odd are destroyed, reading 40 rows with n from 0 to 39.
    Recordset again = Recordset::query(*db, "SELECT n, t, r, x FROM muchas WHERE n < 40 ORDER BY n");
    int i = 0;
    for (; !again.eof(); again.MoveNext())
        check(again, i++);
    EXPECT_EQ(i, 40);
}

} // namespace
