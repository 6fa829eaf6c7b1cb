// The program's own day files into quote rows, the ticker list into the
// company table, the folder memory, and the mailed day files moved into the
// import folder.
#include "import/DayFileImport.h"
#include "import/StoredDays.h"
#include "import/DayTableImport.h"
#include "import/MailDayFiles.h"
#include "FileImportFixture.h"
#include "support/FileSafety.h"
#include "support/RefusedWrites.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class DayFileImportTest : public FileImportFixture {
protected:
    QString dayFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.file(name);
        writeBytes(path, bytes);
        return path;
    }
    void resetDay9()
    {
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (2, '2006-01-09', 9), "
                                  "(34001, '2006-01-09', 500), (2, '2006-01-10', 10)"));
    }
};

} // namespace

TEST_F(DayFileImportTest, DayFileAsATable)
{
    const QString path = dayFile(QStringLiteral("d.txt"),
                                 "tp09/01/2006\r\n"
                                 "TEF,10,10.5,5,2000,11,10,21\r\n"     // by ticker
                                 "REPSOL,20,21,5,100,0,7,2.1\r\n"      // by short name; no high
                                 "TEF,1,1,1,1,1,1,1\r\n"               // a second line of a company
                                 "BAD,1,2,3\r\n"                       // beeps
                                 "ABCDEFGHIJ KL,1,2,3,4,5,6,7\r\n"     // unknown: created from 11 characters
                                 "TOLVENA,1,2,3,4,5,6,7\r\n"           // never into a portfolio series
                                 "   ,1,2,3,4,5,6,7\r\n");             // no company
    Importa_txt(path, hooks);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-09 10 10.5 5 2000 11 10 21"),
                                   QStringLiteral("3 2006-01-09 20 21 5 100 21 21 2.1"),
                                   QStringLiteral("8 2006-01-09 1 2 3 4 5 6 7")}));
    EXPECT_EQ(newCompanies(), QStringList({QStringLiteral("8 [ABCDEFGHIJ ] [ABCDEFGHIJ ]")}));
    EXPECT_EQ(fake->beeps, 1);
    EXPECT_EQ(progress, QStringList({QStringLiteral("lunes, 09-enero-2006")}));
    EXPECT_EQ(eventRuns, 1);
    EXPECT_TRUE(QFile::exists(path)) << "a day file stays in its folder";
}

TEST_F(DayFileImportTest, CompanyCreatedFromAPaddedTextIsFoundAgain)
{
    Importa_txt(dayFile(QStringLiteral("a.txt"), "09/01/2006\nABCDEFGHIJ KL,1,2,3,4,5,6,7\n NUEVA,1,2,3,4,5,6,7\n"), hooks);
    Importa_txt(dayFile(QStringLiteral("b.txt"), "10/01/2006\nABCDEFGHIJ XY,1,2,3,4,5,6,7\nnueva  ,1,2,3,4,5,6,7\n"), hooks);
    EXPECT_EQ(newCompanies(), QStringList({QStringLiteral("8 [ABCDEFGHIJ ] [ABCDEFGHIJ ]"),
                                           QStringLiteral("9 [ NUEVA] [ NUEVA]")}));
    EXPECT_EQ(rows(QStringLiteral("Valor > 7")).size(), 4);
}

TEST_F(DayFileImportTest, StoredDayOverwriteAndForeignFiles)
{
    const QStringList day9 = {QStringLiteral("2 2006-01-09 null 9 null null null null null"),
                              QStringLiteral("34001 2006-01-09 null 500 null null null null null")};
    const struct {
        const char *name;
        bool sobre;
        QByteArray bytes;
        QStringList day9; // the rows of 9 January afterwards
        int companies;    // companies created
        int storedDays;   // days counted as stored for the windows that show quotes
        bool shown;       // the day shown as it is imported
        QString notStored; // why the day was told as not stored
    } cases[] = {
        {"stored day, not overwritten", false, "09/01/2006\nNEWCO,1,2,3,4,5,6,7\nBAD\n", day9, 0, 0, false, {}},
        // Nothing to put in place of the stored rows: they stay.
        {"first line only, overwritten", true, "09/01/2006\r\n", day9, 0, 0, true,
         QStringLiteral("sin cotizaciones que guardar")},
        {"overwritten", true, "tp09/01/2006\nTEF,1,2,3,4,5,6,7\n", {"1 2006-01-09 1 2 3 4 5 6 7"}, 0, 1, true, {}},
        {"foreign file", true, "TP09/01/2006\nNEWCO,1,2,3,4,5,6,7\n", day9, 0, 0, false, {}},
    };
    QStringList told;
    hooks.notStored = [&told](const QDate &day, const DatabaseError &failure, const QString &) {
        told << day.toString(Qt::ISODate) + QStringLiteral(": ") + failure.userText();
    };
    for (const auto &c : cases) {
        resetDay9();
        sobre = c.sobre;
        progress.clear();
        told.clear();
        fake->beeps = 0;
        const int stored = StoredDays::count();
        Importa_txt(dayFile(QStringLiteral("d.txt"), c.bytes), hooks);
        EXPECT_EQ(StoredDays::count() - stored, c.storedDays) << c.name;
        EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-09'")), c.day9) << c.name;
        EXPECT_EQ(rows(QStringLiteral("Fecha <> '2006-01-09'")),
                  QStringList({QStringLiteral("2 2006-01-10 null 10 null null null null null")}))
            << c.name;
        EXPECT_EQ(newCompanies().size(), c.companies) << c.name;
        EXPECT_EQ(told, c.notStored.isEmpty() ? QStringList() : QStringList{QStringLiteral("2006-01-09: ") + c.notStored})
            << c.name;
        // Nothing is shown or signalled for a file that is passed over.
        EXPECT_EQ(!progress.isEmpty(), c.shown) << c.name;
        EXPECT_EQ(fake->beeps, 0) << c.name;
    }
    Importa_txt(folder.file(QStringLiteral("missing.txt")), hooks);
}

TEST_F(DayFileImportTest, ARefusedRowUndoesTheWholeDayAndTheFolderGoesOn)
{
    resetDay9();
    sobre = true;
    gDB().exec(QStringLiteral("CREATE TRIGGER refuse666 BEFORE INSERT ON bolsa WHEN NEW.Ultimo = 666 "
                              "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QString days = subfolder(QStringLiteral("days"));
    writeBytes(days + QStringLiteral("/a.txt"), "09/01/2006\nTEF,1,2,3,4,5,6,7\nSAN,1,666,3,4,5,6,7\n");
    writeBytes(days + QStringLiteral("/b.TXT"), "11/01/2006\nTEF,1,2,3,4,5,6,7\n");
    EXPECT_THROW(Importa_txt(days + QStringLiteral("/a.txt"), hooks), DatabaseError);
    const QStringList day9 = {QStringLiteral("2 2006-01-09 null 9 null null null null null"),
                              QStringLiteral("34001 2006-01-09 null 500 null null null null null")};
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-09'")), day9) << "the deletion is undone with the rows";
    Importar_(days, ImportKind::TXT, hooks);
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-09'")), day9);
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-11'")),
              QStringList({QStringLiteral("1 2006-01-11 1 2 3 4 5 6 7")}));
}

TEST_F(DayFileImportTest, TickerListSetsTickersAndIsDeletedOnceCommitted)
{
    const QString tickers = folder.file(QStringLiteral("tickers.txt"));
    writeBytes(tickers, "REPSOL,REP\r\nNOSUCH,NSH\r\n");
    refuseWrites(gDB(), {QStringLiteral("Codigo_Empresas")});
    EXPECT_THROW(ImportarTicker(folder.path()), DatabaseError);
    EXPECT_TRUE(QFile::exists(tickers)) << "kept while its tickers are not stored";
    allowWrites(gDB(), {QStringLiteral("Codigo_Empresas")});

    ImportarTicker(folder.path());
    EXPECT_EQ(FindCompanyCode(QStringLiteral("REP"), ByTicker), 3);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("NSH"), ByTicker), 0);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM Codigo_Empresas WHERE ABREVIATURA3 = 'NSH'")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(tickers));
    ImportarTicker(folder.path()); // no file: nothing
    ImportarTicker(folder.file(QStringLiteral("nowhere")));
}

// A short name is compared as the company table compares it, letter case
// aside; the first company of a short name gets the ticker, and of the
// pairs that name a company the last counts.
TEST_F(DayFileImportTest, TickerListMatchesShortNamesAsTheTableDoes)
{
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11) VALUES "
                              "(9, 'REPSOL BIS', 'REPSOL'), (10, 'CAMPOFRÍO', 'Campofrío')"));
    writeBytes(folder.file(QStringLiteral("tickers.txt")),
               "repsol,R1\r\nTELEFONICA,T1\r\nRePsOl,R2\r\nCAMPOFR\xc3\x8dO,CPF\r\nSANTANDER ,S1\r\nNADIE,N1\r\n");
    ImportarTicker(folder.path());
    QStringList tickers;
    Statement st = gDB().prepare(
        QStringLiteral("SELECT Codigo, ifnull(ABREVIATURA3, 'null') FROM Codigo_Empresas ORDER BY Codigo"));
    while (st.step())
        tickers << st.text(0) + QLatin1Char('=') + st.text(1);
    EXPECT_EQ(tickers, QStringList({"1=T1", "2=S1", "3=R2", "7=ITX", "9=null", "10=CPF"}));
}

// Files saved by other programs come in UTF-8, with a byte-order mark or
// without, or in windows-1252: an accented short name finds its company in
// each, and no company is made from the bytes of another encoding.
TEST_F(DayFileImportTest, UTF8AndWindows1252FilesFindAccentedCompanies)
{
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                              "VALUES (5, 'ENAGAS', 'ENAGÁS', NULL)"));
    OpenCompanies();
    const struct {
        const char *what;
        QByteArray mark;   // before the first line
        QByteArray enagas; // the short name's bytes
    } cases[] = {
        {"UTF-8", "", "ENAG\xC3\x81S"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF", "ENAG\xC3\x81S"},
        {"windows-1252", "", "ENAG\xC1S"},
    };
    int day = 12;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        gDB().exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = NULL WHERE Codigo = 5"));
        OpenCompanies();
        const QDate date(2006, 1, day++);
        Importa_txt(dayFile(QStringLiteral("d.txt"), c.mark + date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() +
                                                         "\r\n" + c.enagas + ",1,2,3,4,5,6,7\r\n"),
                    hooks);
        const QString iso = date.toString(Qt::ISODate);
        EXPECT_EQ(rows(QStringLiteral("Fecha = '%1'").arg(iso)), QStringList{QStringLiteral("5 %1 1 2 3 4 5 6 7").arg(iso)});
        EXPECT_EQ(newCompanies(), QStringList());

        writeBytes(folder.file(QStringLiteral("tickers.txt")), c.mark + c.enagas + ",ENG\r\n");
        ImportarTicker(folder.path());
        EXPECT_EQ(FindCompanyCode(QStringLiteral("ENG"), ByTicker), 5);
    }
}

TEST_F(DayFileImportTest, FolderMemory)
{
    const QString memory = folder.file(QStringLiteral("importa.de"));
    EXPECT_EQ(ImportaDe(folder.path()), QString());
    writeBytes(memory, "C:\\Datos\\Bolsa\r\n/otra/carpeta\r\n");
    EXPECT_EQ(ImportaDe(folder.path()), QStringLiteral("C:\\Datos\\Bolsa"));
    GuardarImporta(folder.path(), QStringLiteral("/home/inversor/días"));
    EXPECT_EQ(bytesOf(memory), QByteArray("/home/inversor/d\xED" "as\r\n"));
    EXPECT_EQ(ImportaDe(folder.path()), QStringLiteral("/home/inversor/días"));
}

// Only day files move: a file of any other name in the mail folder (one a
// mail of older days left there, one the user put there) stays, and the
// import folder's file of that name is not touched.
TEST_F(DayFileImportTest, MailedDayFilesMoveIntoTheImportFolder)
{
    const QString mail = subfolder(QStringLiteral("mail"));
    const QString target = subfolder(QStringLiteral("datos"));
    writeBytes(mail + QStringLiteral("/060109.txt"), "new 9");
    writeBytes(mail + QStringLiteral("/060110.txt"), "new 10");
    writeBytes(mail + QStringLiteral("/060111.txt"), "new 11");
    QDir().mkpath(target + QStringLiteral("/060111.txt")); // a folder in the way: the copy fails
    writeBytes(target + QStringLiteral("/060109.txt"), "old 9");
    const QStringList others = {"060112.TXT", "123456.txt.exe", "c.dbf", "notas.txt", "provisio.tx1"};
    for (const QString &name : others)
        writeBytes(mail + QLatin1Char('/') + name, "from a mail");
    writeBytes(target + QStringLiteral("/notas.txt"), "the user's notes");

    EXPECT_EQ(moveMailDayFiles(mail, mail), 0);
    EXPECT_EQ(moveMailDayFiles(mail, folder.file(QStringLiteral("nowhere"))), 0);
    EXPECT_EQ(bytesOf(mail + QStringLiteral("/060109.txt")), QByteArray("new 9"));

    EXPECT_EQ(moveMailDayFiles(mail, target), 2);
    EXPECT_EQ(bytesOf(target + QStringLiteral("/060109.txt")), QByteArray("new 9"));
    EXPECT_EQ(bytesOf(target + QStringLiteral("/060110.txt")), QByteArray("new 10"));
    EXPECT_EQ(bytesOf(target + QStringLiteral("/notas.txt")), QByteArray("the user's notes"));
    EXPECT_EQ(QDir(mail).entryList(QDir::Files, QDir::Name), QStringList{"060111.txt"} + others);
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              (QStringList{"060109.txt", "060110.txt", "notas.txt"}));
}

namespace {

// The folder memory and a mailed day file are the user's alone, and a link
// planted under their names, in the program folder or the import folder, is
// replaced, never written through.
TEST_F(DayFileImportTest, FolderMemoryAndMailedDayFilesReplaceALinkAndAreTheOwnersOnly)
{
    const PermissiveUmask umask;
    {
        const PlantedLink link(folder.file(QStringLiteral("importa.de")));
        GuardarImporta(folder.path(), QStringLiteral("/datos"));
        EXPECT_TRUE(link.victimUntouched());
        EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
        EXPECT_EQ(ImportaDe(folder.path()), QStringLiteral("/datos"));
    }
    {
        const QString mail = subfolder(QStringLiteral("mail"));
        const QString target = subfolder(QStringLiteral("datos"));
        writeBytes(mail + QStringLiteral("/060103.txt"), "del correo");
        const PlantedLink link(target + QStringLiteral("/060103.txt"));
        EXPECT_EQ(moveMailDayFiles(mail, target), 1);
        EXPECT_TRUE(link.victimUntouched());
        EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
        EXPECT_EQ(bytesOf(link.name()), QByteArray("del correo"));
    }
}

// A link in an import folder is passed over, whatever it is named: the day
// files, the ticker list and the mailed day files are read only from files
// that lie in the folder itself.
TEST_F(DayFileImportTest, ImportFoldersListNoLinks)
{
    const QTemporaryDir outside;
    const QString day = outside.filePath(QStringLiteral("060110.txt"));
    writeBytes(day, "10/01/2006\r\nTEF,1,2,3,4,5,6,7\r\n");
    const QString tickers = outside.filePath(QStringLiteral("tickers.txt"));
    writeBytes(tickers, "REPSOL,REP\r\n");

    const QString datos = subfolder(QStringLiteral("datos"));
    ASSERT_TRUE(QFile::link(day, datos + QStringLiteral("/060110.txt")));
    ASSERT_TRUE(QFile::link(tickers, datos + QStringLiteral("/tickers.txt")));
    Importar_(datos, ImportKind::TXT, hooks);
    EXPECT_EQ(rows(), QStringList());
    ImportarTicker(datos);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("REP"), ByTicker), 0);
    EXPECT_EQ(bytesOf(tickers), QByteArray("REPSOL,REP\r\n"));

    const QString mail = subfolder(QStringLiteral("mail"));
    ASSERT_TRUE(QFile::link(day, mail + QStringLiteral("/060111.txt")));
    EXPECT_EQ(moveMailDayFiles(mail, datos), 0);
    EXPECT_FALSE(QFileInfo::exists(datos + QStringLiteral("/060111.txt")));
}

} // namespace
