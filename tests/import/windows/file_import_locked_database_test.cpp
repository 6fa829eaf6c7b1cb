// The folder import while another copy of the program writes to the same
// file: every day is stored once the other copy lets its lock go; a lock that
// outlasts the wait is told at the first day (or the ticker list) it keeps out,
// and the user tries again or stops; the days not stored are told with the
// reason, every time, and can be imported again.
#include "core/ErrorPlaces.h"
#include "import/StoredDays.h"
#include "import/windows/FileImportWindow.h"
#include "platform/TextFile.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "../DbfWriter.h"
#include "../FileImportFixture.h"
#include "../OtherCopy.h"

#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <optional>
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
    // shows each day, before the day is stored; `beforeAceptar` once the
    // window is open, before "Aceptar".
    void importFolder(const std::function<void()> &eachDay = {}, const std::function<void()> &beforeAceptar = {})
    {
        fake->modalDriver = [this, eachDay, beforeAceptar](QWidget *w) {
            auto *window = qobject_cast<FileImportWindow *>(w);
            ASSERT_NE(window, nullptr);
            window->Text1->setText(datos);
            window->Sobre->setChecked(overwrite);
            if (eachDay)
                QObject::connect(window->Text1, &QLineEdit::textChanged, window, eachDay);
            if (beforeAceptar)
                beforeAceptar();
            clickWidget(window->Aceptar1);
        };
        showFileImport(nullptr);
    }

    int storedDays() const { return gDB().scalar(QStringLiteral("SELECT count(DISTINCT Fecha) FROM bolsa")).toInt(); }

    QString datos;
    // "Sobreescribir datos" as the user leaves it before "Aceptar".
    bool overwrite = false;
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

// The box that tells a lock held past the wait at `what`: "el día
// dd/mm/yyyy" or "la lista de tickers <file>".
QString lockedBoxAt(const QString &what)
{
    return QStringLiteral("La base de datos está bloqueada por otro programa y no se ha podido guardar %1.\r\n"
                          "Pulse Reintentar para intentarlo de nuevo, o Cancelar para interrumpir la importación: no "
                          "se importará nada más y los archivos que falten por importar se quedarán en su carpeta.")
        .arg(what);
}

// The box that tells a lock held past the wait at `day` (dd/mm/yyyy).
QString lockedBox(const QString &day) { return lockedBoxAt(QStringLiteral("el día ") + day); }

const QString kSummaryQuestion =
    QStringLiteral("\r\n\r\nPulse Reintentar para importar esos días de nuevo, o Cancelar para dejarlos sin importar.");

class FileImportLockedPastTheWaitTest : public FileImportLockedTest {
protected:
    // Watches the boxes of an import: the waits for the lock before the
    // first and the busy cursor as it shows. The other copy ends while the
    // user reads box number `releaseAt` (0: never).
    void watchBoxes(OtherCopy &other, const WaitWatch &watch, size_t releaseAt)
    {
        waitsAtTheBox = -1;
        busyAtTheBox = -1;
        fake->onBox = [this, &other, &watch, releaseAt](const FakeServices::Box &) {
            if (waitsAtTheBox < 0) {
                waitsAtTheBox = watch.waits;
                busyAtTheBox = fake->busyDepth;
            }
            if (fake->boxes.size() == releaseAt)
                other.release();
        };
    }

    // The first box is `prompt`, told at once: after one wait for the lock,
    // under the busy cursor, with the cursor down for the box; nothing
    // after it waited again.
    void expectToldAtOnce(const WaitWatch &watch, const QString &prompt)
    {
        ASSERT_FALSE(fake->boxes.empty());
        EXPECT_EQ(fake->boxes[0].prompt, prompt);
        EXPECT_EQ(fake->boxes[0].style, int(Msg::RetryCancel) + int(Msg::Exclamation));
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(waitsAtTheBox, 1);
        EXPECT_EQ(busyAtTheBox, 0);
        EXPECT_EQ(watch.waits, 1);
        EXPECT_EQ(watch.waitsUnderBusyCursor, watch.waits);
        EXPECT_EQ(fake->busyDepth, 0);
    }

    // Imports the folder while another copy keeps its lock past the wait;
    // the copy ends while the user reads box number `releaseAt` (0: after
    // the import). `heldLock` keeps the program's waits for the checks.
    void importFolderLockedOut(size_t releaseAt)
    {
        heldLock.reset();
        otherCopy.reset();
        otherCopy.emplace(folder.databasePath(), OtherCopy::Mode::KeepsIt);
        heldLock.emplace(gDB(), *otherCopy, *fake, WaitWatch::Wait::RunsOut);
        watchBoxes(*otherCopy, *heldLock, releaseAt);
        importFolder();
        fake->onBox = nullptr;
        otherCopy->release();
        EXPECT_EQ(otherCopy->failure(), QString());
    }

    QStringList dayFiles() const { return QDir(datos).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name); }

    QStringList errorLog() const
    {
        QStringList logged;
        readTextLines(folder.file(QStringLiteral("error.txt")), &logged);
        return logged;
    }

    int waitsAtTheBox = -1;
    int busyAtTheBox = -1;
    std::optional<OtherCopy> otherCopy;
    std::optional<WaitWatch> heldLock;
};

// The folder's ticker list gives REPSOL the ticker REP, and every day has a
// line of REP: a day stored without the list's tickers would make a new
// company of REP.
class TickerListLockedTest : public FileImportLockedPastTheWaitTest {
protected:
    TickerListLockedTest()
    {
        for (const QString &file : dayFiles()) {
            const QString path = datos + QLatin1Char('/') + file;
            writeBytes(path, bytesOf(path) + "REP,1,2,3,4,5,6,7\r\n");
        }
    }

    QString tickerList() const { return datos + QStringLiteral("/tickers.txt"); }
};

// The box that tells a lock held past the wait at the ticker list.
const QString kTickerListLockedBox = lockedBoxAt(QStringLiteral("la lista de tickers tickers.txt"));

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
        // The other copy ends while the user reads the box, and retries.
        importFolderLockedOut(c.answer == Msg::Retry ? 1 : 0);

        ASSERT_EQ(fake->boxes.size(), c.boxes);
        // Told at the first day the lock kept out; no later day waits again.
        expectToldAtOnce(*heldLock, lockedBox(QStringLiteral("02/01/2006")));
        EXPECT_EQ(storedDays(), c.storedDays);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 3 * c.storedDays);
        // The import never moves or removes a day file.
        EXPECT_EQ(dayFiles().size(), kDays);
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
// at once, before any day: the user stores it again once the other copy has
// ended, or stops the import with nothing stored and every file in place; a
// retry of the days not stored stores the list before them.
TEST_F(TickerListLockedTest, ATickerListLockedOutIsToldAtOnceAndTheUserRetriesOrStops)
{
    struct Case {
        const char *name;
        std::deque<int> answers;
        // The box while the user reads which the other copy ends; 0: none.
        size_t releaseAtBox;
        int storedDays;
        size_t boxes;
    };
    const Case cases[] = {
        {"retry once the other copy has ended", {Msg::Retry}, 1, kDays, 1},
        {"stop", {Msg::Cancel, Msg::Cancel}, 0, 0, 2},
        {"stop, then import the days again once the other copy has ended", {Msg::Cancel, Msg::Retry}, 2, kDays, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        gDB().exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = NULL WHERE Codigo = 3"));
        OpenCompanies();
        writeBytes(tickerList(), "REPSOL,REP\r\n");
        fake->boxes.clear();
        fake->answers = c.answers;
        importFolderLockedOut(c.releaseAtBox);

        ASSERT_EQ(fake->boxes.size(), c.boxes);
        // Told before any day; no day waits for the lock.
        expectToldAtOnce(*heldLock, kTickerListLockedBox);

        const bool retried = c.storedDays > 0;
        EXPECT_EQ(FindCompanyCode(QStringLiteral("REP"), ByTicker), retried ? 3 : 0);
        EXPECT_EQ(QFile::exists(tickerList()), !retried);
        EXPECT_EQ(storedDays(), c.storedDays);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa WHERE Valor = 3")).toInt(), c.storedDays);
        EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM bolsa")).toInt(), 4 * c.storedDays);
        EXPECT_EQ(newCompanies(), QStringList());
        EXPECT_EQ(dayFiles().size(), kDays + (retried ? 0 : 1)) << "the day files stay, with the list when it stops";
        if (c.boxes < 2)
            continue;
        QStringList told = {QStringLiteral("No se han podido guardar %1 días:").arg(kDays)};
        for (int d = 2; d <= 11; ++d)
            told << QStringLiteral("%1/01/2006: importación interrumpida").arg(d, 2, 10, QLatin1Char('0'));
        told << QStringLiteral("... y 2 días más.");
        EXPECT_EQ(fake->boxes[1].prompt, told.join(QStringLiteral("\r\n")) + kSummaryQuestion);
    }
}

// After Cancelar at the lock's box, the day of every file left is read for
// the summary; over thousands of files that takes seconds, and the window
// answers all along: its events run at least every 0.2 s of the program's
// clock, each day listed costing a millisecond of it (a real file costs
// less). So too when the summary's Reintentar meets the lock again and the
// user stops once more.
TEST_F(FileImportLockedPastTheWaitTest, TheWindowAnswersWhileThousandsOfDaysNotReachedAreListed)
{
    constexpr int kFiles = 9000;
    constexpr qint64 kListingMs = 1;
    constexpr qint64 kLongestGapMs = 200;
    const QString many = subfolder(QStringLiteral("many"));
    const QDate firstDay(1980, 1, 1);
    for (int i = 0; i < kFiles; ++i) {
        // Unbuffered: a small file written in one call needs no buffer.
        QFile day(many + QStringLiteral("/%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(day.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bytes =
            (firstDay.addDays(i).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\nTEF,1,2,3,4,5,6,7\r\n"))
                .toLatin1();
        ASSERT_EQ(day.write(bytes), bytes.size());
    }
    OtherCopy other(folder.databasePath(), OtherCopy::Mode::KeepsIt);
    WaitWatch watch(gDB(), other, *fake, WaitWatch::Wait::RunsOut);
    // Stop at the lock, import the days again, stop at the lock again, and
    // leave them.
    fake->answers = {Msg::Cancel, Msg::Retry, Msg::Cancel, Msg::Cancel};
    // The program's clock each time the window answers: its events run, or
    // it shows a box.
    QList<qint64> answered;
    fake->onBox = [&](const FakeServices::Box &) { answered << fake->elapsed; };
    QTimer events;
    events.setInterval(0);
    QObject::connect(&events, &QTimer::timeout, [&] { answered << fake->elapsed; });
    fake->modalDriver = [&](QWidget *w) {
        auto *window = qobject_cast<FileImportWindow *>(w);
        ASSERT_NE(window, nullptr);
        window->dayNotStoredProbe = [&] { fake->elapsed += kListingMs; };
        window->Text1->setText(many);
        events.start();
        clickWidget(window->Aceptar1);
        events.stop();
    };
    showFileImport(nullptr);
    other.release();

    EXPECT_EQ(other.failure(), QString());
    EXPECT_EQ(storedDays(), 0);
    ASSERT_EQ(fake->boxes.size(), 4u);
    const QString summary = QStringLiteral("No se han podido guardar 9.000 días:\r\n01/01/1980: ") + kLocked +
                            QStringLiteral("\r\n02/01/1980: importación interrumpida\r\n");
    for (const size_t box : {1u, 3u})
        EXPECT_TRUE(fake->boxes[box].prompt.startsWith(summary)) << fake->boxes[box].prompt.toStdString();
    // Every day of both imports was listed.
    EXPECT_EQ(fake->elapsed, 2 * kFiles * kListingMs);
    answered << fake->elapsed;
    qint64 longest = 0;
    for (qsizetype i = 1; i < answered.size(); ++i)
        longest = std::max(longest, answered[i] - answered[i - 1]);
    EXPECT_LE(longest, kLongestGapMs) << "the window answered " << answered.size() << " times";
}

// A retry at the lock's box stores what the first try would have stored,
// whatever the file: the rows of a day file, and those of a day table, which
// the first try read to its end. With "Sobreescribir datos" a day keeps its
// stored rows when the file gives none to put in their place: it is told as
// not stored, with why, and not counted as stored, without a wait for the
// lock or its box.
TEST_F(FileImportLockedPastTheWaitTest, ARetryStoresWhatTheFirstTryWouldHave)
{
    const QDate day(2006, 1, 20);
    const QStringList before = {QStringLiteral("7 2006-01-20 0 99 0 0 99 99 0")};
    const QStringList fromTheDayFile = {QStringLiteral("1 2006-01-20 1 2 3 4 5 6 7"),
                                        QStringLiteral("2 2006-01-20 1 2 3 4 5 6 7")};
    const QStringList fromTheTable = {QStringLiteral("1 2006-01-20 0 10 0 0 10 10 0"),
                                      QStringLiteral("2 2006-01-20 0 20 0 0 20 20 0")};
    const QByteArray dayFileBytes = "20/01/2006\r\nTEF,1,2,3,4,5,6,7\r\nSAN,1,2,3,4,5,6,7\r\n";
    const QByteArray table =
        dbfBytes(dayTableFields(), {dayRow(day, QStringLiteral("TELEFONICA"), 10), dayRow(day, QStringLiteral("SANTANDER"), 20)});
    struct Case {
        const char *name;
        const char *file;
        QByteArray bytes;
        bool overwrite; // the day has the rows `before` stored, and "Sobreescribir datos" is ticked
        QStringList rows; // the day's rows after the retry
    };
    const Case cases[] = {
        {"a day file", "20.txt", dayFileBytes, false, fromTheDayFile},
        {"a day table", "1.dbf", table, false, fromTheTable},
        {"a day table, overwriting", "1.dbf", table, true, fromTheTable},
        {"a day file without a line to store, overwriting", "20.txt", "20/01/2006\r\nTEF,1,2\r\n", true, before},
        {"a day table without a record to store, overwriting", "1.dbf",
         dbfBytes(dayTableFields(), {dayRow(day, QVariant(), 10), dayRow(day, QVariant(), 20)}), true, before},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        if (c.overwrite)
            gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, "
                                      "Efect) VALUES (7, '2006-01-20', 0, 99, 0, 0, 99, 99, 0)"));
        overwrite = c.overwrite;
        QFile::remove(folder.file(QStringLiteral("error.txt")));
        datos = subfolder(QStringLiteral("uno%1").arg(++n));
        writeBytes(datos + QLatin1Char('/') + QString::fromLatin1(c.file), c.bytes);
        fake->boxes.clear();
        const bool stored = c.rows != before;
        // Reintentar at the lock's box, Cancelar at the summary.
        fake->answers = stored ? std::deque<int>{Msg::Retry} : std::deque<int>{Msg::Cancel};
        const int storedBefore = StoredDays::count();
        // The other copy ends while the user reads the box, and retries.
        importFolderLockedOut(1);

        ASSERT_FALSE(fake->boxes.empty());
        EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-20'")), c.rows);
        EXPECT_EQ(StoredDays::count() - storedBefore, stored ? 1 : 0);
        if (stored) {
            expectToldAtOnce(*heldLock, lockedBox(QStringLiteral("20/01/2006")));
            EXPECT_EQ(fake->boxes.size(), 1u);
            continue;
        }
        EXPECT_EQ(heldLock->waits, 0);
        const QString told = QStringLiteral("No se ha podido guardar un día:\r\n20/01/2006: sin cotizaciones que guardar");
        EXPECT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes.back().prompt, told + kSummaryQuestion);
        EXPECT_EQ(errorLog().size(), 1);
        if (errorLog().isEmpty())
            continue;
        EXPECT_TRUE(errorLog()[0].contains(QStringLiteral(",0,\"No se ha podido guardar un día: 20/01/2006: sin "
                                                          "cotizaciones que guardar\",")))
            << errorLog()[0].toStdString();
    }
}

// A day whose file gives no row to store (a day file of bad lines only, a day
// table without a record naming a company, or whose only such record is of
// another day) stores nothing whatever the lock: it is told in the summary
// without a wait for the other program's lock and without its box, creates
// no company and keeps its stored rows; the day after them that has rows
// meets the lock as before, and a retry stores it.
TEST_F(FileImportLockedPastTheWaitTest, ADayWithoutRowsToStoreNeverMeetsTheLock)
{
    writeBytes(datos + QStringLiteral("/1.dbf"),
               dbfBytes(dayTableFields(), {dayRow(QDate(2006, 1, 19), QVariant(), 10),
                                           dayRow(QDate(2006, 1, 19), QVariant(), 20)}));
    writeBytes(datos + QStringLiteral("/2.dbf"),
               dbfBytes(dayTableFields(), {dayRow(QDate(2006, 1, 22), QVariant(), 10),
                                           dayRow(QDate(2006, 1, 18), QStringLiteral("NUEVA"), 5)}));
    for (const QString &file : dayFiles())
        ASSERT_TRUE(QFile::remove(datos + QLatin1Char('/') + file));
    writeBytes(datos + QStringLiteral("/20.txt"), "20/01/2006\r\nTEF,1,2\r\n\r\nSAN;1;2;3;4;5;6;7\r\n");
    writeBytes(datos + QStringLiteral("/21.txt"), "21/01/2006\r\nTEF,1,2,3,4,5,6,7\r\nSAN,1,2,3,4,5,6,7\r\n");
    const QStringList withoutRows = {QStringLiteral("2006-01-19"), QStringLiteral("2006-01-20"),
                                     QStringLiteral("2006-01-22")};
    const QString dayWithRows = QStringLiteral("Fecha = '2006-01-21'");
    for (const bool overwriting : {false, true}) {
        SCOPED_TRACE(overwriting ? "overwriting days that have rows stored" : "days not stored yet");
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        QStringList before;
        if (overwriting)
            for (const QString &day : withoutRows) {
                gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (7, ?, 99)"), {day});
                before << rows(QStringLiteral("Fecha = '%1'").arg(day));
            }
        overwrite = overwriting;
        fake->boxes.clear();
        fake->answers = {Msg::Retry, Msg::Cancel};
        const int storedBefore = StoredDays::count();
        // The other copy ends while the user reads the lock's box, and retries.
        importFolderLockedOut(1);

        ASSERT_EQ(fake->boxes.size(), 2u);
        // The one wait and the one box are those of the day that has rows.
        expectToldAtOnce(*heldLock, lockedBox(QStringLiteral("21/01/2006")));
        EXPECT_EQ(fake->boxes[1].prompt, QStringLiteral("No se han podido guardar 3 días:\r\n"
                                                        "19/01/2006: sin cotizaciones que guardar\r\n"
                                                        "22/01/2006: sin cotizaciones que guardar\r\n"
                                                        "20/01/2006: sin cotizaciones que guardar") +
                                              kSummaryQuestion);
        EXPECT_EQ(rows(dayWithRows), QStringList({QStringLiteral("1 2006-01-21 1 2 3 4 5 6 7"),
                                                  QStringLiteral("2 2006-01-21 1 2 3 4 5 6 7")}));
        EXPECT_EQ(StoredDays::count() - storedBefore, 1);
        QStringList after;
        for (const QString &day : withoutRows)
            after << rows(QStringLiteral("Fecha = '%1'").arg(day));
        EXPECT_EQ(after, before);
        EXPECT_EQ(rows(QStringLiteral("Fecha = '2006-01-18'")), QStringList());
        EXPECT_EQ(newCompanies(), QStringList());
    }
}

// After the user stops at another program's lock (Cancelar, then Cancelar at
// the summary), closing the window waits for that lock no more: with no day
// stored it writes nothing; with days stored the newest day cannot be made
// current under the lock, and a box says so in words, the current day
// staying; no box that could end the program, and error.txt keeps the
// summary.
TEST_F(FileImportLockedPastTheWaitTest, AfterAStopNothingWaitsForTheLockAgain)
{
    struct Case {
        const char *name;
        int lockAtDay; // the day (1 to kDays) at which the other copy takes its lock
        QString lockedDay;
        QStringList dateBox; // what closing the window says
    };
    const Case cases[] = {
        {"no day stored", 1, QStringLiteral("02/01/2006"), {}},
        {"two days stored", 3, QStringLiteral("04/01/2006"),
         {QStringLiteral("No se ha podido poner el día 03/01/2006 como día actual: ") + kLocked +
          QStringLiteral("\r\nEl día actual sigue siendo el de antes.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        // A day stored before: the newest day until the import stores others.
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, '2005-12-30', 1)"));
        gDB().exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2005-12-29'"));
        QFile::remove(folder.file(QStringLiteral("error.txt")));
        fake->boxes.clear();
        fake->exits.clear();
        fake->answers = {Msg::Cancel, Msg::Cancel};
        std::optional<OtherCopy> other;
        std::optional<WaitWatch> watch;
        int shown = 0;
        importFolder([&] {
            if (++shown == c.lockAtDay) {
                other.emplace(folder.databasePath(), OtherCopy::Mode::KeepsIt);
                watch.emplace(gDB(), *other, *fake, WaitWatch::Wait::RunsOut);
            }
        });
        // Read while the other copy still holds its lock (it writes a date
        // of its own as it ends).
        const QString current = gDB().scalar(QStringLiteral("SELECT fecha_Actual FROM Usuario_actual")).toString();
        ASSERT_TRUE(watch);
        const int waits = watch->waits;
        watch.reset();
        other->release();

        EXPECT_EQ(other->failure(), QString());
        EXPECT_EQ(waits, 1) << "one wait, at the day the box names";
        EXPECT_TRUE(fake->exits.empty());
        EXPECT_EQ(current, QStringLiteral("2005-12-29"));
        EXPECT_EQ(storedDays(), c.lockAtDay);
        QStringList prompts;
        for (const FakeServices::Box &box : fake->boxes)
            prompts << box.prompt;
        EXPECT_EQ(prompts.size(), 2 + c.dateBox.size()) << prompts.join(QStringLiteral("\n---\n")).toStdString();
        if (prompts.size() < 2 + c.dateBox.size())
            continue;
        EXPECT_EQ(prompts[0], lockedBox(c.lockedDay));
        EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("No se han podido guardar %1 días:").arg(kDays + 1 - c.lockAtDay)))
            << prompts[1].toStdString();
        EXPECT_EQ(prompts.mid(2), c.dateBox);
        if (!c.dateBox.isEmpty() && prompts.size() > 2) {
            EXPECT_EQ(fake->boxes[2].style, int(Msg::OKOnly) + int(Msg::Exclamation));
            EXPECT_EQ(fake->boxes[2].title, QStringLiteral("Atención"));
        }
        // error.txt keeps the summary.
        const QStringList logged = errorLog();
        EXPECT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.value(0).contains(QStringLiteral("No se han podido guardar"))) << logged.value(0).toStdString();
    }
}

// Another program's exclusive transaction, begun once the window is open,
// keeps the program's reads out too: the first day it keeps out is asked
// about after one wait, the overwrite option ticked or not, and after a stop
// nothing waits again; a retry once it has ended stores every day.
TEST_F(FileImportLockedPastTheWaitTest, AnExclusiveLockIsWaitedForOnceBeforeTheBox)
{
    struct Case {
        const char *name;
        bool overwrite;
        int answer;
    };
    const Case cases[] = {
        {"stop", false, Msg::Cancel},
        {"stop, overwriting", true, Msg::Cancel},
        {"retry once it has ended, overwriting", true, Msg::Retry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gDB().exec(QStringLiteral("DELETE FROM bolsa"));
        // A day stored before, so that closing the window has a date to write.
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, '2005-12-30', 1)"));
        overwrite = c.overwrite;
        fake->boxes.clear();
        fake->answers = {c.answer, Msg::Cancel};
        const bool retry = c.answer == Msg::Retry;
        std::optional<OtherCopy> other;
        std::optional<WaitWatch> watch;
        importFolder({}, [&] {
            other.emplace(folder.databasePath(), OtherCopy::Mode::KeepsIt, OtherCopy::Lock::Exclusive);
            watch.emplace(gDB(), *other, *fake, WaitWatch::Wait::RunsOut);
            watchBoxes(*other, *watch, retry ? 1 : 0);
        });
        fake->onBox = nullptr;
        ASSERT_TRUE(watch);
        const int waits = watch->waits;
        other->release();

        EXPECT_EQ(other->failure(), QString());
        EXPECT_EQ(fake->boxes.size(), retry ? 1u : 2u) << fake->boxes.back().prompt.toStdString();
        expectToldAtOnce(*watch, lockedBox(QStringLiteral("02/01/2006")));
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(storedDays(), retry ? kDays + 1 : 1);
    }
}
