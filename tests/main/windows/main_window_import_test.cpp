// The main window after an import of closing prices: the days stored show at
// once in the chart, its figures and the list on screen, and a download
// carries a user who was on the newest day on to the newest day it brought.
#include "main/windows/RecordingMainWindow.h"

#include "board/windows/QuotesBoardWindow.h"
#include "core/windows/PurgeDialog.h"
#include "holdings/windows/HoldingsWindow.h"
#include "import/ClosingPriceDownload.h"
#include "import/windows/FileImportWindow.h"
#include "import/windows/WebDownloadWindow.h"
#include "platform/HttpDownload.h"
#include "platform/Settings.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/LocalPop3Server.h"
#include "support/ModalInput.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The main window with its own import window.
struct ImportingMainWindow : RecordingMainWindow {
    void mostrarImportinet() override { MainWindow::mostrarImportinet(); }
};

struct MainWindowImport : WindowFixture {
    ImportingMainWindow w;
    QString datos;

    void SetUp() override
    {
        WindowFixture::SetUp();
        datos = folder.file(QStringLiteral("datos"));
        QDir().mkpath(datos);
        // The file import takes the folder typed into it and closes.
        fake->modalDriver = [this](QWidget *window) {
            auto *import = qobject_cast<FileImportWindow *>(window);
            ASSERT_NE(import, nullptr);
            import->Text1->setText(datos);
            import->Aceptar1_Click();
        };
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < w.List1->count(); ++i)
            texts << w.List1->item(i)->text();
        return texts;
    }
};

TEST_F(MainWindowImport, ImportedDaysRedrawTheCompanyAndTheListShown)
{
    w.Text1->setText(QStringLiteral("Telefónica"));
    w.faboritos();
    ASSERT_EQ(entries(), QStringList({"TELEFONICA  (12,5)", "ÑANDU  (10,04)"}));

    // A folder without new days stores nothing, and nothing is drawn again.
    w.calls.clear();
    clickWidget(w.boton_Importar[1]);
    EXPECT_TRUE(w.calls.isEmpty()) << w.calls.join(QLatin1Char(',')).toStdString();

    writeBytes(datos + QStringLiteral("/d.txt"), "10/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\n");
    clickWidget(w.boton_Importar[1]);
    EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList({"chart Telefónica"}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Titul->text(), QStringLiteral("En Seguimiento"));
    EXPECT_EQ(entries(), QStringList({"TELEFONICA  (14)"})) << "the watch list of the new current day";
}

// The list names each company by its short name, looked up by code in the
// shared company list: a company an import creates shows under its name at
// once, and after a purge merged a company away and the next import gave its
// code to a new one, the code names the new company.
TEST_F(MainWindowImport, CompaniesCreatedOrMergedAwayShowUnderTheirNamesInTheList)
{
    w.todos();
    ASSERT_EQ(entries(), QStringList({"  (SNC)", "BANCO100  (B10)", "TELEFONICA  (TEF)", "ÑANDU  (NAN)"}));

    writeBytes(datos + QStringLiteral("/d.txt"), "10/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\nNUEVA,1,2,3,4,5,6,7\r\n");
    clickWidget(w.boton_Importar[1]);
    ASSERT_EQ(gDB().scalar(QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = 'NUEVA'")).toInt(), 10);
    EXPECT_EQ(entries(), QStringList({"NUEVA  ()", "TELEFONICA  (TEF)"}));

    // NUEVA shares ÑANDU's ticker: the purge merges it into ÑANDU.
    gDB().exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = 'NAN' WHERE Codigo = 10"));
    fake->modalDriver = [this](QWidget *window) {
        auto *purge = qobject_cast<PurgeDialog *>(window);
        ASSERT_NE(purge, nullptr);
        clickWidget(purge->Depurar);
        window->close();
    };
    clickWidget(w.CorregirCotizaciones);
    ASSERT_TRUE(gDB().scalar(QStringLiteral("SELECT 1 FROM Codigo_Empresas WHERE Codigo = 10")).isNull());
    w.todos();
    EXPECT_EQ(entries(), QStringList({"TELEFONICA  (TEF)", "ÑANDU  (NAN)"}));

    fake->modalDriver = [this](QWidget *window) {
        auto *import = qobject_cast<FileImportWindow *>(window);
        ASSERT_NE(import, nullptr);
        import->Text1->setText(datos);
        import->Aceptar1_Click();
    };
    writeBytes(datos + QStringLiteral("/d.txt"), "11/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\nOTRA,1,2,3,4,5,6,7\r\n");
    clickWidget(w.boton_Importar[1]);
    ASSERT_EQ(gDB().scalar(QStringLiteral("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = 'OTRA'")).toInt(), 10);
    EXPECT_EQ(entries(), QStringList({"OTRA  ()", "TELEFONICA  (TEF)"}));
    EXPECT_EQ(CompanyAbbrev11(10), QStringLiteral("OTRA"));
    EXPECT_TRUE(fake->boxes.empty());
}

// The main window with its own download, quotes board and holdings window.
struct DownloadingMainWindow : ImportingMainWindow {
    void mostrarCotizaciones() override { MainWindow::mostrarCotizaciones(); }
    void mostrarTolvena11() override { MainWindow::mostrarTolvena11(); }
};

TEST_F(ListsFixture, ADownloadFromTheMainWindowMovesOnToItsNewestDayUnlessTheBoardSteppedBack)
{
    // The newest stored day, 9 January, holds one company of the list; the
    // services deliver the 10th, which holds five.
    gDB().exec("DELETE FROM bolsa WHERE Fecha = '2006-01-09' AND Valor NOT IN (1, 34005)");
    fake->clock = QDateTime(QDate(2006, 1, 11), QTime(9, 0));
    LocalHttpServer server;
    server.serve(QStringLiteral("/cierres/060110.txt"), "TEF,20060110,12,13,12,12.75,1000\n"
                                                        "NAN,20060110,10,11,10,10.5,100\n"
                                                        "B10,20060110,13,14,13,13.5,100\n"
                                                        "HNR,20060110,5,6,5,5.5,100\n"
                                                        "LOR,20060110,5,5,4,4.5,100\n");
    Settings::setValue(QString::fromLatin1(DownloadSettings::TimeoutMs), 20000);
    Settings::setValue(ClosingPriceDownload::serviceKey(1), server.url(QStringLiteral("/cierres/")));

    const struct Case {
        const char *user;
        bool stepBack;      // on the quotes board, one day back before the download
        const char *date;   // the current trading date after it
        QStringList todos;  // what "Todos" lists then
    } cases[] = {
        {"stays on the newest day", false, "10/01/2006",
         {"BANCO100  (B10)", "HIERRO  (HNR)", "L'OREAL  (LOR)", "TELEFONICA  (TEF)", "ÑANDU  (NAN)"}},
        {"steps back to the 6th", true, "06/01/2006", {"HIERRO  (HNR)", "L'OREAL  (LOR)", "TELEFONICA  (TEF)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        gDB().exec("DELETE FROM bolsa WHERE Fecha = '2006-01-10'");
        gDB().exec("UPDATE Usuario_actual SET fecha_Actual = '2006-01-09'");
        DownloadingMainWindow w;
        QString holdingsDate;
        bool downloaded = false;
        fake->modalDriver = [&](QWidget *window) {
            if (auto *board = qobject_cast<QuotesBoardWindow *>(window)) {
                clickWidget(board->Command1);
                for (int tick = 0; tick < 9; ++tick)
                    board->Timer1_Timer();
                board->hide();
            } else if (auto *holdings = qobject_cast<HoldingsWindow *>(window)) {
                holdingsDate = holdings->Fecha->text();
                window->close();
            } else {
                ADD_FAILURE() << "unexpected window " << window->objectName().toStdString();
                window->close();
            }
        };
        w.todos();
        ASSERT_EQ(w.List1->count(), 1);
        if (c.stepBack)
            clickWidget(w.boton_cotizaciones[1]);

        // The download window as the user meets it: shown modally, its run
        // under way at once, closed with its button once the run is over.
        fake->realModal = true;
        whenShown(QStringLiteral("Importinet"), [&](QWidget *window) {
            auto *download = static_cast<WebDownloadWindow *>(window);
            ASSERT_TRUE(runEventsUntil([&] { return download->Ok->count() > 0 && !download->isRunning(); }));
            downloaded = download->Ok->count() == 1;
            userClick(download->Command1);
        });
        clickWidget(w.boton_Importar[1]);
        fake->realModal = false;
        EXPECT_TRUE(downloaded);
        QStringList listed;
        for (int i = 0; i < w.List1->count(); ++i)
            listed << w.List1->item(i)->text();
        listed.sort();
        QStringList expected = c.todos;
        expected.sort();
        EXPECT_EQ(listed, expected);
        clickWidget(w.bTolvena[0]);
        EXPECT_EQ(holdingsDate, QString::fromLatin1(c.date));
    }
    EXPECT_TRUE(fake->boxes.empty());
}

} // namespace
