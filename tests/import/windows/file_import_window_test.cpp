// The file import window: what it shows when it opens, the import of a folder
// holding day tables and day files, the mail route, the links, and the
// current trading date set whichever way it closes.
#include "core/windows/FolderPicker.h"
#include "import/DayFile.h"
#include "import/DayTableImport.h"
#include "import/Pop3Settings.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/MailImportWindow.h"
#include "platform/Settings.h"
#include "support/LocalPop3Server.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "../DbfWriter.h"
#include "../FileImportFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class FileImportWindowTest : public FileImportFixture {
protected:
    FileImportWindowTest()
    {
        gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, email) VALUES (1, 'ANA', 'ana@correo.es')"));
        datos = subfolder(QStringLiteral("datos"));
        writeBytes(datos + QStringLiteral("/tickers.txt"), "REPSOL,REP\r\n");
        writeBytes(datos + QStringLiteral("/1.dbf"),
                   dbfBytes(dayTableFields(), {dayRow(QDate(2006, 1, 3), QStringLiteral("TELEFONICA"), 10)}));
        writeBytes(datos + QStringLiteral("/d.txt"), "09/01/2006\r\nREP,1,21,2,3,22,20,4\r\n");
        // One driver for the whole test: the file import window is driven by
        // `drive_`, the windows it opens by `otherDriver`.
        fake->modalDriver = [this](QWidget *w) {
            if (auto *window = qobject_cast<FileImportWindow *>(w)) {
                shown = window->isVisible();
                drive_(*window);
                stillOpen = window->isVisible();
            } else if (otherDriver) {
                otherDriver(w);
            } else {
                w->close();
            }
        };
    }

    QString currentDate() const
    {
        return gDB().scalar(QStringLiteral("SELECT ifnull(fecha_Actual, 'null') FROM Usuario_actual")).toString();
    }

    // Opens the window modally; `drive` acts on it while it is open.
    void open(const std::function<void(FileImportWindow &)> &drive)
    {
        drive_ = drive;
        shown = stillOpen = false;
        showFileImport(nullptr);
    }

    QString datos;
    std::function<void(FileImportWindow &)> drive_;
    std::function<void(QWidget *)> otherDriver;
    bool shown = false;
    bool stillOpen = false;
};

} // namespace

TEST_F(FileImportWindowTest, OpensOnTheLastImportFolder)
{
    writeBytes(folder.file(QStringLiteral("importa.de")), datos.toUtf8() + "\r\nsecond line\r\n");
    open([this](FileImportWindow &w) {
        EXPECT_EQ(w.objectName(), QStringLiteral("Importar"));
        EXPECT_EQ(w.Text1->text(), datos);
        EXPECT_EQ(w.Text1->cursorPosition(), datos.size());
        EXPECT_EQ(w.email->text(), QStringLiteral("ana@correo.es"));
        EXPECT_FALSE(w.Sobre->isChecked());
        w.Label4_Click();
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stillOpen);
}

TEST_F(FileImportWindowTest, ImportsTablesThenDayFilesAndSetsTheTradingDate)
{
    QStringList during;
    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        // Seen while the walk lets events run: a second import and a close
        // are refused until the import ends.
        QTimer::singleShot(0, &w, [&] {
            during << (w.importing() ? QStringLiteral("importing") : QStringLiteral("idle"));
            w.Aceptar1_Click();
            w.Label4_Click();
            during << (w.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        });
        clickWidget(w.Aceptar1);
        // The last day shown in the folder box while the folder was read.
        during << w.Label2->text() << w.Text1->text();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(during, QStringList({QStringLiteral("importing"), QStringLiteral("open"), QStringLiteral("Importando"),
                                   QStringLiteral("lunes, 09-enero-2006")}));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("1 2006-01-03 0 10 0 0 10 10 0"),
                                   QStringLiteral("3 2006-01-09 1 21 2 3 22 20 4")}))
        << "the ticker list first, then the table, then the day file read from the folder chosen";
    EXPECT_FALSE(QFile::exists(datos + QStringLiteral("/tickers.txt")));
    EXPECT_EQ(bytesOf(folder.file(QStringLiteral("importa.de"))), datos.toUtf8() + "\r\n");
    EXPECT_EQ(currentDate(), QStringLiteral("2006-01-09"));
}

// A file past the cap of its kind is not read: the import names it with
// the cap in one box at its end, which lists as many as it shows at once
// and counts the rest.
TEST_F(FileImportWindowTest, FilesPastTheirCapsAreToldInOneBoxAndNotRead)
{
    const auto grow = [](const QString &path, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.resize(size)) << path.toStdString();
    };
    grow(datos + QStringLiteral("/tickers.txt"), TickerListMaxBytes + 1);
    grow(datos + QStringLiteral("/1.dbf"), DayTableMaxBytes + 1);
    QStringList expected = {QStringLiteral("tickers.txt: pasa de 1 MB y no se ha leído"),
                            QStringLiteral("1.dbf: pasa de 8 MB y no se ha leído")};
    for (int i = 1; i <= 21; ++i) {
        const QString name = QStringLiteral("grande%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        writeBytes(datos + QLatin1Char('/') + name, "10/01/2006\r\nTEF,1,2,3,4,5,6,7\r\n");
        grow(datos + QLatin1Char('/') + name, i == 1 ? DayFileMaxBytes : DayFileMaxBytes + 1);
        if (i > 1 && expected.size() < 20)
            expected << name + QStringLiteral(": pasa de 4 MB y no se ha leído");
    }
    expected << QStringLiteral("... y 2 avisos más");
    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        clickWidget(w.Aceptar1);
    });
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt.split(QStringLiteral("\r\n")), expected);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Exclamation));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(QFile::exists(datos + QStringLiteral("/tickers.txt"))) << "a list not read is not deleted";
    EXPECT_TRUE(rows(QStringLiteral("Fecha = '2006-01-03'")).isEmpty());
    // A file of the cap itself is read.
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-10'")), QStringList{QStringLiteral("1 2006-01-10 1 2 3 4 5 6 7")});
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-09'")).size(), 1);
}

// A day file of blank lines beeps a few times and counts the rest; its bad
// lines count toward the lines read, so a company line past the limit is
// not stored. A ticker is stored on one line without control characters,
// and one longer than a ticker can be is refused, the first few by name.
TEST_F(FileImportWindowTest, BadLinesAndRefusedTickersAreToldOnceWithTheirCount)
{
    QByteArray tickers = "REPSOL,\"R\x1b" "EP\"\r\n";
    for (int i = 1; i <= 7; ++i)
        tickers += "NOMBRE" + QByteArray::number(i) + "," + QByteArray(TickerMaxChars + i, 'T') + "\r\n";
    writeBytes(datos + QStringLiteral("/tickers.txt"), tickers);
    writeBytes(datos + QStringLiteral("/blancos.txt"),
               "11/01/2006\r\n" + QByteArray(DayFileMaxLines, '\n') + "TEF,1,2,3,4,5,6,7\r\n");
    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        clickWidget(w.Aceptar1);
    });
    EXPECT_EQ(fake->beeps, 5);
    QStringList expected;
    for (int i = 1; i <= 5; ++i)
        expected << QStringLiteral("tickers.txt: el ticker de NOMBRE%1 pasa de 20 caracteres y no se ha guardado").arg(i);
    expected << QStringLiteral("tickers.txt: ... y 2 líneas más con error")
             << QStringLiteral("blancos.txt: ... y 99.995 líneas más con error")
             << QStringLiteral("blancos.txt: pasa de 100.000 líneas y las demás no se han leído");
    ASSERT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(fake->boxes[0].prompt.split(QStringLiteral("\r\n")), expected);
    // A day of blank lines has nothing to store: told as not stored.
    EXPECT_TRUE(fake->boxes[1].prompt.startsWith(
        QStringLiteral("No se ha podido guardar un día:\r\n11/01/2006: sin cotizaciones que guardar\r\n")))
        << fake->boxes[1].prompt.toStdString();
    EXPECT_EQ(FindCompanyCode(QStringLiteral("REP"), ByTicker), 3);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM Codigo_Empresas WHERE length(ABREVIATURA3) > 20")).toInt(), 0);
    EXPECT_TRUE(rows(QStringLiteral("Fecha = '2006-01-11'")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-09'")), QStringList{QStringLiteral("3 2006-01-09 1 21 2 3 22 20 4")});
}

// A day file naming hundreds of new companies creates them all in one
// transaction beside the one of its rows, and a company named twice in
// another letter case or with blanks around it is created once.
TEST_F(FileImportWindowTest, ADayOfManyNewCompaniesCreatesThemInOneTransaction)
{
    constexpr int kNew = 300;
    const QString many = subfolder(QStringLiteral("muchas"));
    QByteArray day = "09/01/2006\r\n";
    for (int i = 0; i < kNew; ++i)
        day += "NUEVA" + QByteArray::number(i) + ",1,2,3,4,5,6,7\r\n";
    day += " nueva7 ,9,9,9,9,9,9,9\r\nTEF,1,2,3,4,5,6,7\r\n";
    writeBytes(many + QStringLiteral("/d.txt"), day);
    int commits = 0;
    open([&](FileImportWindow &w) {
        w.Text1->setText(many);
        sqlite3_commit_hook(
            gDB().handle(), [](void *count) { ++*static_cast<int *>(count); return 0; }, &commits);
        clickWidget(w.Aceptar1);
        sqlite3_commit_hook(gDB().handle(), nullptr, nullptr);
    });
    // The companies, the rows, and the trading date set as the window closes.
    EXPECT_LE(commits, 3);
    EXPECT_EQ(newCompanies().size(), kNew);
    EXPECT_EQ(newCompanies().at(7), QStringLiteral("15 [NUEVA7] [NUEVA7]"));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Fecha = '2006-01-09'")).toInt(), kNew + 1);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Ultimo FROM bolsa WHERE Valor = 15")).toDouble(), 2.0);
    EXPECT_EQ(g().empresas.RecordCount(), 4 + kNew);
}

TEST_F(FileImportWindowTest, ClosingSetsTheNewestTradingDate)
{
    // Without any quote the current-state row is left as it was.
    for (auto close : {&FileImportWindow::Label4_Click, &FileImportWindow::Cancelar_Click})
        open([close](FileImportWindow &w) { (w.*close)(); });
    EXPECT_EQ(currentDate(), QStringLiteral("null"));
    gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, '2006-01-05', 1), (1, '2006-01-02', 1)"));
    open([](FileImportWindow &w) { w.reject(); });
    EXPECT_EQ(currentDate(), QStringLiteral("2006-01-05"));
}

TEST_F(FileImportWindowTest, MailRouteChecksTheFolderThenMovesAndImports)
{
    const QString mail = subfolder(QStringLiteral("mail"));
    QFile::rename(datos + QStringLiteral("/d.txt"), mail + QStringLiteral("/060109.txt"));
    open([&](FileImportWindow &w) {
        w.Text1->setText(folder.file(QStringLiteral("nowhere")));
        clickWidget(w.Label8);
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Subdirectorio no valido"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(QFile::exists(mail + QStringLiteral("/060109.txt")));
    EXPECT_TRUE(rows().isEmpty());

    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        clickWidget(w.Label8);
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(QFile::exists(mail + QStringLiteral("/060109.txt")));
    EXPECT_TRUE(QFile::exists(datos + QStringLiteral("/060109.txt")));
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(currentDate(), QStringLiteral("2006-01-09"));
}

// "Comprobar" with a mail forged under the program's name: the file it
// carries under the name of a file of the import folder never gets there,
// the check's log names it, and the day file of a genuine mail is moved and
// imported.
TEST_F(FileImportWindowTest, MailRouteReplacesNoFileOfTheImportFolderButADayFile)
{
    const TrustTestServer trust;
    LocalPop3Server server;
    server.offerStls = true;
    server.mailbox = {dayFileMail(ProgramMailSender, "notas", "notas.txt", "dos l\xedneas\r\ndel atacante\r\n"),
                      dayFileMail(ProgramMailSender, "fuera", "../x.txt", "fuera\r\n"),
                      dayFileMail(ProgramMailSender, "programa", "123456.txt.exe", "MZ\r\n"),
                      dayFileMail(ProgramMailSender, "Cierres", "061215.txt",
                                  "15/12/2006\r\nTEF,1,21,2,3,22,20,4\r\n")};
    Settings::setValue(QLatin1String(Pop3Settings::PortKey), server.port());
    Settings::setValue(QLatin1String(Pop3Settings::TlsKey), QStringLiteral("false"));
    writeBytes(datos + QStringLiteral("/notas.txt"), "mis notas\r\n");
    bool checked = false;
    otherDriver = [&](QWidget *w) {
        auto *check = qobject_cast<MailImportWindow *>(w);
        ASSERT_NE(check, nullptr);
        check->txtHost->setText(QStringLiteral("127.0.0.1"));
        check->txtUserName->setText(QStringLiteral("ana"));
        check->txtPassword->setText(QStringLiteral("secreta"));
        check->cmdCheckMail->click();
        checked = runEventsUntil([check] { return !check->checking(); }) && check->result() == QDialog::Accepted;
    };
    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        clickWidget(w.Label8);
    });

    EXPECT_TRUE(checked);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(bytesOf(datos + QStringLiteral("/notas.txt")), QByteArray("mis notas\r\n"));
    EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-12-15'")),
              QStringList{QStringLiteral("1 2006-12-15 1 21 2 3 22 20 4")});
    const QString mail = folder.file(QStringLiteral("mail"));
    EXPECT_EQ(QDir(mail).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("provisio.tx1")});
    for (const QString &dir : {folder.path(), datos})
        EXPECT_EQ(QDir(dir).entryList({QStringLiteral("x.txt"), QStringLiteral("123456*")}, QDir::Files), QStringList{})
            << dir.toStdString();
    const QString notSaved = QStringLiteral("Adjunto no guardado (no es un fichero de día): ");
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringList({notSaved + "notas.txt", notSaved + "../x.txt",
                                                  notSaved + "123456.txt.exe"})
                                         .join(QStringLiteral("\r\n")));
}

// The mailed days are taken only from the user's own mail folder: through a
// link, files someone else put or swapped there would be imported.
TEST_F(FileImportWindowTest, MailRouteTakesNothingThroughAMailFolderThatIsALink)
{
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::rename(datos + QStringLiteral("/d.txt"), elsewhere.filePath(QStringLiteral("060109.txt"))));
    const QString mail = folder.file(QStringLiteral("mail"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), mail));
    open([&](FileImportWindow &w) {
        w.Text1->setText(datos);
        clickWidget(w.Label8);
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt,
              QStringLiteral("No se puede usar la carpeta %1: es un enlace.").arg(QDir::toNativeSeparators(mail)));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("060109.txt"))));
    EXPECT_FALSE(QFile::exists(datos + QStringLiteral("/060109.txt")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FileImportWindowTest, FolderPickerAndLinks)
{
    Settings::setValue(QStringLiteral("sites/program"), QStringLiteral("https://tolvena.example/"));
    open([&](FileImportWindow &w) {
        w.Text1->setText(QStringLiteral("antes"));
        otherDriver = [&](QWidget *window) {
            auto *picker = qobject_cast<FolderPicker *>(window);
            ASSERT_NE(picker, nullptr);
            picker->setDir1Path(datos);
            picker->Cancelar_Click();
        };
        w.Label6_Click();
        EXPECT_EQ(w.Text1->text(), QStringLiteral("antes"));
        otherDriver = [&](QWidget *window) {
            auto *picker = qobject_cast<FolderPicker *>(window);
            ASSERT_NE(picker, nullptr);
            picker->setDir1Path(datos);
            picker->Aceptar_Click();
        };
        w.Label6_Click();
        EXPECT_EQ(w.Text1->text(), datos);

        clickWidget(w.Label12);
        ASSERT_EQ(fake->opened.size(), 1u);
        EXPECT_EQ(fake->opened[0], QUrl(QStringLiteral("https://tolvena.example/datos/2002/todo.exe")));
        EXPECT_TRUE(w.isVisible());

        QStringList modal;
        otherDriver = [&](QWidget *window) {
            modal << window->objectName();
            window->close();
        };
        clickWidget(w.Label9);
        clickWidget(w.Label13);
        EXPECT_EQ(modal, QStringList({QStringLiteral("DatosUsuario"), QStringLiteral("Importinet")}));
        EXPECT_FALSE(w.isVisible()) << "AUTOMATICA closes the window after the web download";
    });
}

TEST_F(FileImportWindowTest, AHistoryLinkTheDesktopCannotOpenNamesItsAddress)
{
    // With no web browser the user is told where to download the history.
    Settings::setValue(QStringLiteral("sites/program"), QStringLiteral("https://tolvena.example/"));
    fake->refuseOpen = true;
    open([&](FileImportWindow &w) {
        clickWidget(w.Label12);
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(fake->opened.size(), 1u);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("No se ha podido abrir la dirección "
                                                    "https://tolvena.example/datos/2002/todo.exe; ábrala en el navegador."));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
}
