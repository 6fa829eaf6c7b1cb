// The folder import while another copy of the program writes to the same
// file: every day is stored once the other copy lets its lock go; a lock that
// outlasts the wait is told at the first day it keeps out, and the user tries
// again or stops; the days not stored are told with the reason, every time,
// and can be imported again.
#include "core/ErrorPlaces.h"
#include "import/windows/FileImportWindow.h"
#include "platform/TextFile.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "../DbfWriter.h"
#include "../FileImportFixture.h"
#include "../OtherCopy.h"

#include <QDir>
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
            WaitWatch watch(gDB(), other, *fake);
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

const QString kLocked = QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");

// The box that tells a lock held past the wait at `day` (dd/mm/yyyy).
QString lockedBox(const QString &day)
{
    return QStringLiteral("La base de datos está bloqueada por otro programa y no se ha podido guardar el día %1.\r\n"
                          "Pulse Reintentar para intentarlo de nuevo, o Cancelar para interrumpir la importación: "
                          "los días que faltan no se importarán y sus archivos se quedarán en su carpeta.")
        .arg(day);
}

const QString kSummaryQuestion =
    QStringLiteral("\r\n\r\nPulse Reintentar para importar esos días de nuevo, o Cancelar para dejarlos sin importar.");

class FileImportLockedPastTheWaitTest : public FileImportLockedTest {
protected:
    QStringList dayFiles() const { return QDir(datos).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name); }

    QStringList errorLog() const
    {
        QStringList logged;
        readTextLines(folder.file(QStringLiteral("error.txt")), &logged);
        return logged;
    }
};

class TickerListLockedTest : private ShortLockWait, public FileImportLockedTest {};

} // namespace

TEST_F(FileImportLockedPastTheWaitTest, TheLockIsToldAtTheFirstDayAndTheUserRetriesOrStops)
{
    struct Case {
        const char *name;
        int answer;
        int storedDays;
        size_t boxes;
    };
    for (const Case &c : {Case{"retry once the other copy has ended", Msg::Retry, kDays, 1},
                          Case{"stop", Msg::Cancel, 0, 2}}) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        fake->boxes.clear();
        fake->answers = {c.answer, Msg::Cancel};
        OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
        WaitWatch watch(gDB(), other, *fake, WaitWatch::Wait::RunsOut);
        int waitsAtTheBox = -1;
        int busyAtTheBox = -1;
        fake->onBox = [&](const FakeServices::Box &) {
            if (waitsAtTheBox >= 0)
                return;
            waitsAtTheBox = watch.waits;
            busyAtTheBox = fake->busyDepth;
            // The other copy ends while the user reads the box.
            if (c.answer == Msg::Retry)
                other.release();
        };
        importFolder();
        other.release();

        EXPECT_EQ(other.failure(), QString());
        ASSERT_EQ(fake->boxes.size(), c.boxes);
        EXPECT_EQ(fake->boxes[0].prompt, lockedBox(QStringLiteral("02/01/2006")));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::RetryCancel) + int(Msg::Exclamation));
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
        // Told at the first day the lock kept out, after one wait, with the
        // busy cursor down; no later day waits again.
        EXPECT_EQ(waitsAtTheBox, 1);
        EXPECT_EQ(busyAtTheBox, 0);
        EXPECT_EQ(watch.waits, 1);
        EXPECT_EQ(watch.waitsUnderBusyCursor, watch.waits);
        EXPECT_EQ(fake->busyDepth, 0);
        EXPECT_EQ(storedDays(), c.storedDays);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3 * c.storedDays);
        // The import never moves or removes a day file.
        EXPECT_EQ(dayFiles().size(), kDays);
        fake->onBox = nullptr;
    }
}

TEST_F(FileImportLockedPastTheWaitTest, TheDaysNotStoredAreToldAtEveryImportWithTheReason)
{
    // The second import has one day less, and is told at another time.
    struct Case {
        int days;
        QString more;
        QDateTime when;
        QString loggedWhen;
    };
    const Case cases[] = {
        {kDays, QStringLiteral("... y 2 días más."), QDateTime(QDate(2006, 1, 9), QTime(10, 30, 15)),
         QStringLiteral("\"01-09-2006\",\"10:30:15\"")},
        {kDays - 1, QStringLiteral("... y 1 día más."), QDateTime(QDate(2006, 1, 10), QTime(11, 0, 0)),
         QStringLiteral("\"01-10-2006\",\"11:00:00\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        for (const QString &file : dayFiles().mid(c.days))
            ASSERT_TRUE(QFile::remove(datos + QLatin1Char('/') + file));
        fake->boxes.clear();
        fake->clock = c.when;
        OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
        {
            WaitWatch watch(gDB(), other, *fake, WaitWatch::Wait::RunsOut);
            // The user stops at the lock and leaves the days unimported: the
            // boxes' own answers, which once silenced the next summary.
            importFolder();
        }
        other.release();

        EXPECT_EQ(other.failure(), QString());
        EXPECT_EQ(storedDays(), 0);
        ASSERT_EQ(fake->boxes.size(), 2u);
        QStringList told = {QStringLiteral("No se han podido guardar %1 días:").arg(c.days),
                            QStringLiteral("02/01/2006: ") + kLocked};
        for (int d = 3; d <= 11; ++d)
            told << QStringLiteral("%1/01/2006: importación interrumpida").arg(d, 2, 10, QLatin1Char('0'));
        told << c.more;
        EXPECT_EQ(fake->boxes[1].prompt, told.join(QStringLiteral("\r\n")) + kSummaryQuestion);
        EXPECT_EQ(fake->boxes[1].title, QStringLiteral("Atención"));
        // No Ignorar that would silence the next import's summary.
        EXPECT_EQ(fake->boxes[1].style, int(Msg::RetryCancel) + int(Msg::Critical));
        // error.txt holds this import's summary on one line, with the engine's
        // code and the place.
        EXPECT_EQ(errorLog(), QStringList({c.loggedWhen + QStringLiteral(",5,\"") + told.join(QLatin1Char(' ')) +
                                           QStringLiteral("\",%1").arg(ErrorPlace::FileImportDays)}));
    }
}

TEST_F(FileImportLockedPastTheWaitTest, RetryingTheDaysNotStoredStoresThem)
{
    // A day table beside the day files, imported first.
    writeBytes(datos + QStringLiteral("/1.dbf"),
               dbfBytes(dayTableFields(), {dayRow(QDate(2006, 1, 20), QStringLiteral("TELEFONICA"), 10)}));
    OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
    WaitWatch watch(gDB(), other, *fake, WaitWatch::Wait::RunsOut);
    // Stop at the lock; the other copy ends while the user reads the summary,
    // and the user retries.
    fake->answers = {Msg::Cancel, Msg::Retry};
    fake->onBox = [&](const FakeServices::Box &) {
        if (fake->boxes.size() == 2)
            other.release();
    };
    importFolder();
    other.release();

    EXPECT_EQ(other.failure(), QString());
    ASSERT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(fake->boxes[0].prompt, lockedBox(QStringLiteral("20/01/2006")));
    EXPECT_TRUE(fake->boxes[1].prompt.startsWith(QStringLiteral("No se han podido guardar 13 días:")))
        << fake->boxes[1].prompt.toStdString();
    EXPECT_EQ(storedDays(), kDays + 1);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3 * kDays + 1);
}

// A ticker list that the other copy keeps locked out past the wait is told
// with the reason and left in its folder for the next import, and the import
// goes on with the days: here the other copy ends as the first day shows.
TEST_F(TickerListLockedTest, ATickerListLockedOutIsToldAndTheDaysGoOn)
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
