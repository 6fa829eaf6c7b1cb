// The folder import while another copy of the program writes to the same
// file: every day is stored once the other copy lets its lock go, and the days
// that stay locked out past the wait are told with the reason.
#include "core/ErrorPlaces.h"
#include "import/windows/FileImportWindow.h"
#include "platform/TextFile.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "../FileImportFixture.h"
#include "../OtherCopy.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

constexpr int kDays = 12;

class FileImportLockedTest : public FileImportFixture {
protected:
    FileImportLockedTest()
    {
        gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE) VALUES (1, 'ANA')"));
        datos = subfolder(QStringLiteral("datos"));
        for (int d = 1; d <= kDays; ++d)
            writeBytes(datos + QStringLiteral("/%1.txt").arg(d, 2, 10, QLatin1Char('0')),
                       QStringLiteral("%1/01/2006\r\nTEF,1,2,3,4,5,6,7\r\nSAN,1,2,3,4,5,6,7\r\nITX,1,2,3,4,5,6,7\r\n")
                           .arg(d + 1, 2, 10, QLatin1Char('0'))
                           .toLatin1());
    }

    // The import of the folder as the user starts it: the folder typed, then
    // "Aceptar"; the window closes at its end. `eachDay` runs as the window
    // shows each day, before the day is stored.
    void importFolder(const std::function<void()> &eachDay = {})
    {
        fake->modalDriver = [this, eachDay](QWidget *w) {
            auto *window = qobject_cast<FileImportWindow *>(w);
            ASSERT_NE(window, nullptr);
            window->Text1->setText(datos);
            if (eachDay)
                QObject::connect(window->Text1, &QLineEdit::textChanged, window, eachDay);
            clickWidget(window->Aceptar1);
        };
        showFileImport(nullptr);
    }

    int storedDays() const { return gDB().scalar(QStringLiteral("SELECT count(DISTINCT Fecha) FROM bolsa")).toInt(); }

    QString datos;
};

} // namespace

TEST_F(FileImportLockedTest, EveryDayIsStoredOnceTheOtherCopyLetsItsLockGo)
{
    for (const OtherCopy::Mode mode : {OtherCopy::Mode::LetsGoOnce, OtherCopy::Mode::LetsGoEveryDay}) {
        const bool everyDay = mode == OtherCopy::Mode::LetsGoEveryDay;
        SCOPED_TRACE(everyDay ? "the other copy commits each time the program waits" : "the other copy holds the lock once");
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        fake->boxes.clear();
        OtherCopy other(folder.databasePath(), mode);
        int waits = 0;
        {
            WaitWatch watch(gDB(), other);
            // Every day meets the other copy's lock: it has taken it again
            // before the day is stored.
            importFolder([&other] { other.waitUntilHolding(); });
            waits = watch.waits;
        }
        other.release();

        EXPECT_EQ(other.failure(), QString());
        EXPECT_EQ(storedDays(), kDays);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3 * kDays);
        EXPECT_TRUE(fake->boxes.empty()) << fake->boxes.front().prompt.toStdString();
        // The import did meet the other copy's lock: once, or for every day.
        EXPECT_GE(waits, everyDay ? kDays : 1);
        EXPECT_GE(other.commits(), everyDay ? kDays : 1);
    }
}

namespace {

class FileImportLockedPastTheWaitTest : private ShortLockWait, public FileImportLockedTest {};

} // namespace

TEST_F(FileImportLockedPastTheWaitTest, TheDaysNotStoredAreToldWithTheReason)
{
    OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
    // The other copy ends while the user reads the box.
    fake->onBox = [&other](const FakeServices::Box &) { other.release(); };
    importFolder();
    other.release();

    EXPECT_EQ(other.failure(), QString());
    EXPECT_EQ(storedDays(), 0);
    ASSERT_EQ(fake->boxes.size(), 1u);
    const QString locked = QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");
    QStringList told = {QStringLiteral("No se han podido guardar 12 días:")};
    for (int d = 2; d <= 11; ++d)
        told << QStringLiteral("%1/01/2006: ").arg(d, 2, 10, QLatin1Char('0')) + locked;
    told << QStringLiteral("... y 2 días más.");
    EXPECT_EQ(fake->boxes[0].prompt, QLatin1Char(' ') + told.join(QStringLiteral("\r\n")));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + int(Msg::Critical));
    // error.txt keeps the same on one line, with the engine's code and the place.
    QStringList logged;
    ASSERT_TRUE(readTextLines(folder.file(QStringLiteral("error.txt")), &logged));
    EXPECT_EQ(logged, QStringList({QStringLiteral("\"01-09-2006\",\"10:30:15\",5,\"") + told.join(QLatin1Char(' ')) +
                                   QStringLiteral("\",%1").arg(ErrorPlace::FileImportDays)}));
}

// A ticker list that the other copy keeps locked out past the wait is told
// with the reason and left in its folder for the next import, and the import
// goes on with the days: here the other copy ends as the first day shows.
TEST_F(FileImportLockedPastTheWaitTest, ATickerListLockedOutIsToldAndTheDaysGoOn)
{
    writeBytes(datos + QStringLiteral("/tickers.txt"), "REPSOL,REP\r\n");
    OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
    importFolder([&other] { other.release(); });
    other.release();

    EXPECT_EQ(other.failure(), QString());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt,
              QStringLiteral("tickers.txt: no se han podido guardar sus tickers y se ha dejado en la carpeta: La base de "
                             "datos está bloqueada por otra operación. Inténtelo de nuevo."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Exclamation));
    EXPECT_EQ(storedDays(), kDays);
    EXPECT_TRUE(QFile::exists(datos + QStringLiteral("/tickers.txt")));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM Codigo_Empresas WHERE ABREVIATURA3 = 'REP'")).toInt(), 0);
}
