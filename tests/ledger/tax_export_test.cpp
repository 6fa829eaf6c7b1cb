// The tax-return export into a database of the outside program's shape.
#include "ledger/TaxExport.h"

#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

namespace {

// Each test starts from the fixture's own folder, with the export database path derived from it
// and the fixture's fake services recording prompts and message boxes.
struct TaxExportTest : ProgramFixture {
    QString path() { return exportDatabasePath(folder.path()); }

    // The outside program's database, made here as that program would have it.
    void makeExportDatabase(const QString &extra = {})
    {
        // The parent folders are made first so that creating the database does not depend on them
        // already existing under the test folder.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        // The database is created with the same password the settings give by default, so
        // ExportarRenta can open it unless a case changes the setting.
        auto db = Database::create(path(), QStringLiteral("QUBINOX7318"));
        // Only the two tables and the columns the export writes are made. Any extra SQL runs in
        // the same script after them, so a test can seed a holder or add a trigger.
        db->execScript(QStringLiteral(
                           "CREATE TABLE Titulares (IDTitular INTEGER PRIMARY KEY AUTOINCREMENT, NOMBRE TEXT);"
                           "CREATE TABLE operaciones (IDTitular INTEGER, Descripcion TEXT, Fecha TEXT, "
                           "Operacion TEXT, ntitulos1 REAL, importee REAL);") +
                       extra);
    }
    // The database is reopened with the default password on every call, so the checks read what
    // the export committed, whatever password the settings hold at the time.
    std::unique_ptr<Database> exported() { return Database::openOther(path(), QStringLiteral("QUBINOX7318")); }
    int count(Database &db, const char *table)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    // The second line has no operation and the third has no company. The checks below expect three
    // exported rows, not four.
    const std::vector<HistoryLine> rows = {
        {"09/01/2006", "compré", "100", "CONSTRUCCAF", "9,40", "940,40", "en Banco"},
        {"10/01/2006", "", "5", "BBVA", "1,00", "5,00", "en "},
        {"11/01/2006", "vendí", "100", "", "0,08", "7,60", "en "},
        {"12/01/2006", "compré", "1", "BBVA", "9,40", "9,40", "en "},
    };
};

// This pins the default password and the relative location the export looks for.
TEST_F(TaxExportTest, TheSettingsNameTheOutsideDatabaseAndItsPassword)
{
    EXPECT_EQ(Settings::defaultValue(QString::fromLatin1(ExportDatabasePasswordKey)).toString(),
              QStringLiteral("QUBINOX7318"));
    EXPECT_EQ(path(), QDir(folder.path()).absoluteFilePath("AEAT/tp2005/Tolvenas2005.mdb"));
}

TEST_F(TaxExportTest, BuysAndSellsGoUnderANewHolderAndTheMessageFollowsTheCommit)
{
    // The seeded holder takes the first IDTitular, so the exported holder must get 2 from the
    // autoincrement rather than a fixed value.
    makeExportDatabase(QStringLiteral("INSERT INTO Titulares (NOMBRE) VALUES ('Otro');"));
    // This single queued answer is the reply to the holder-name prompt.
    fake->inputs = {QStringLiteral("Ana")};
    ASSERT_TRUE(ExportarRenta(folder.path(), rows));
    EXPECT_EQ(g().errLugar, 200204);
    EXPECT_EQ(fake->inputPrompts, QStringList{QStringLiteral("Introduzca nombre del Titular : ")});
    // The one box is the success message; no other box may appear before it.
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Exportación realizada con exito, compruebe los importes"));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("TPE"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Information));

    auto db = exported();
    ASSERT_TRUE(db);
    // The typed name is stored with " [TPE]" appended.
    Recordset holder = Recordset::query(*db, "SELECT * FROM Titulares WHERE NOMBRE = 'Ana [TPE]'");
    ASSERT_EQ(holder.RecordCount(), 1);
    EXPECT_EQ(holder.integer("IDTitular"), 2);
    Recordset ops = Recordset::query(*db, "SELECT * FROM operaciones ORDER BY rowid");
    struct Expected {
        const char *descripcion, *fecha, *operacion;
        double titulos, importee;
    };
    // Dates go from day/month/year to ISO form. Descriptions are cut to ten characters
    // ("CONSTRUCCAF" becomes "CONSTRUCCA"). An empty company becomes "DESCO". "compré" maps to AD
    // and "vendí" to TR. Amounts lose their decimal comma: "940,40" becomes 94040 and "7,60"
    // becomes 760.
    const std::vector<Expected> expected = {
        {"CONSTRUCCA", "2006-01-09", "AD", 100, 94040},
        {"DESCO", "2006-01-11", "TR", 100, 760},
        {"BBVA", "2006-01-12", "AD", 1, 940},
    };
    // The line with an empty operation is skipped, leaving three of the four.
    ASSERT_EQ(ops.RecordCount(), int(expected.size()));
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.descripcion);
        EXPECT_EQ(ops.integer("IDTitular"), 2);
        EXPECT_EQ(ops.text("Descripcion"), QString::fromLatin1(e.descripcion));
        EXPECT_EQ(ops.text("Fecha"), QString::fromLatin1(e.fecha));
        EXPECT_EQ(ops.text("Operacion"), QString::fromLatin1(e.operacion));
        EXPECT_EQ(ops.number("ntitulos1"), e.titulos);
        EXPECT_EQ(ops.number("importee"), e.importee);
        ops.MoveNext();
    }

    // An empty list still adds its holder.
    fake->inputs = {QStringLiteral("Ana")};
    // Run again with no lines, the export adds a third holder and no operations.
    ASSERT_TRUE(ExportarRenta(folder.path(), {}));
    EXPECT_EQ(count(*db, "Titulares"), 3);
    EXPECT_EQ(count(*db, "operaciones"), 3);
}

TEST_F(TaxExportTest, NothingIsWrittenWhenTheExportCannotBeDone)
{
    // No export database: it is not created, and no name is asked.
    EXPECT_FALSE(ExportarRenta(folder.path(), rows));
    // A missing database is reported, never created.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(fake->inputPrompts.isEmpty());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("No se encuentra la base de datos de exportación ") + path());
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));

    // The trigger refuses only the sale row (importee 760), after the first buy has been inserted.
    // The zero counts below therefore show that an earlier row of a failed export is not kept
    // either.
    makeExportDatabase(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON operaciones WHEN NEW.importee = 760 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    struct Case {
        const char *what;
        QString password;
        QString answer;
        const char *message; // none: nothing is said
    };
    const std::vector<Case> cases = {
        {"a wrong password", QStringLiteral("otra"), QStringLiteral("Ana"),
         "No se puede abrir la base de datos de exportación "},
        {"the name box cancelled", QStringLiteral("QUBINOX7318"), QString(), nullptr},
        {"a row refused", QStringLiteral("QUBINOX7318"), QStringLiteral("Ana"),
         "No se ha podido realizar la exportación; no se ha escrito nada."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The password is set per case, so the wrong one is followed by the right one for the
        // later cases.
        Settings::setValue(QString::fromLatin1(ExportDatabasePasswordKey), c.password);
        fake->boxes.clear();
        fake->inputs = {c.answer};
        EXPECT_FALSE(ExportarRenta(folder.path(), rows));
        if (c.message) {
            ASSERT_EQ(fake->boxes.size(), 1u);
            EXPECT_TRUE(fake->boxes[0].prompt.startsWith(QString::fromUtf8(c.message)));
            EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        } else {
            EXPECT_TRUE(fake->boxes.empty());
        }
        auto db = exported();
        ASSERT_TRUE(db);
        // The counts are checked after every case, including the refused-row case, where one
        // insert had already succeeded.
        EXPECT_EQ(count(*db, "Titulares"), 0);
        EXPECT_EQ(count(*db, "operaciones"), 0);
    }
}

} // namespace
