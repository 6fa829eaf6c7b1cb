// The folder import while another copy of the program writes to the same
// file: every day is stored once the other copy lets its lock go, and the days
// that stay locked out past the wait are told with the reason.
#include "core/ErrorPlaces.h"
#include "import/windows/FileImportWindow.h"
#include "platform/TextFile.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "../FileImportFixture.h"

#include <QLineEdit>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

constexpr int kDays = 12;

// Another copy of the program on the same file, on a thread and a connection
// of its own. It takes the write lock (a transaction with a write, as its
// start-up does); its construction returns once it holds it. LetsGoOnce
// commits when the program's connection is seen waiting for the lock;
// LetsGoEveryDay then takes the lock again as soon as the program has
// committed, so that every day of the import meets it; KeepsIt keeps the lock
// until release().
class OtherCopy {
public:
    enum class Mode { LetsGoOnce, LetsGoEveryDay, KeepsIt };

    OtherCopy(const QString &path, Mode mode) : mode_(mode)
    {
        std::future<void> held = locked_.get_future();
        thread_ = std::thread([this, path] { run(path); });
        held.wait();
    }
    ~OtherCopy() { release(); }

    // Ends the other copy: its last transaction commits and its connection closes.
    void release()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    // Called by the program's connection each time it must wait for the
    // lock, and each time it commits.
    void programWaits() { waitedFor_ = true; }
    void programCommits() { ++programCommits_; }

    // Returns once the other copy holds the lock (again), or has ended.
    void waitUntilHolding() const
    {
        while (!holding_ && !finished_)
            std::this_thread::yield();
    }

    int commits() const { return commits_; }
    QString failure() const { return failure_; }

private:
    void run(const QString &path)
    {
        bool told = false;
        try {
            const auto db = Database::open(path, TestProgramFolder::password());
            if (!db)
                throw DatabaseError(0, QStringLiteral("the other copy could not open the file"));
            while (!stop_) {
                Transaction transaction(*db);
                db->exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = '2006-01-01'"));
                // A wait told before the lock was taken was for an earlier one.
                waitedFor_ = false;
                holding_ = true;
                if (!told) {
                    told = true;
                    locked_.set_value();
                }
                while (!stop_ && (mode_ == Mode::KeepsIt || !waitedFor_.exchange(false)))
                    std::this_thread::yield();
                // The program cannot commit before this commit.
                const int programCommits = programCommits_;
                holding_ = false;
                transaction.commit();
                ++commits_;
                if (mode_ != Mode::LetsGoEveryDay)
                    break;
                while (!stop_ && programCommits_ == programCommits)
                    std::this_thread::yield();
            }
        } catch (const std::exception &e) {
            failure_ = QString::fromUtf8(e.what());
        }
        if (!told)
            locked_.set_value();
        finished_ = true;
    }

    const Mode mode_;
    std::promise<void> locked_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waitedFor_{false};
    std::atomic<int> programCommits_{0};
    std::atomic<bool> holding_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> commits_{0};
    QString failure_;
};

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

// The program's connection waits for a lock as its busy wait does, and tells
// the other copy each time it has to wait and each time it commits.
class WaitWatch {
public:
    WaitWatch(Database &db, OtherCopy &other) : db_(db), other_(other)
    {
        sqlite3_busy_handler(db_.handle(), &WaitWatch::wait, this);
        sqlite3_commit_hook(db_.handle(), &WaitWatch::committed, this);
    }
    ~WaitWatch()
    {
        sqlite3_commit_hook(db_.handle(), nullptr, nullptr);
        sqlite3_busy_timeout(db_.handle(), Database::BusyTimeoutMs);
    }
    WaitWatch(const WaitWatch &) = delete;
    WaitWatch &operator=(const WaitWatch &) = delete;

    int waits = 0;

private:
    static int wait(void *arg, int attempt)
    {
        auto *watch = static_cast<WaitWatch *>(arg);
        if (attempt == 0)
            ++watch->waits;
        watch->other_.programWaits();
        std::this_thread::yield();
        return attempt < 10000000;
    }
    static int committed(void *arg)
    {
        static_cast<WaitWatch *>(arg)->other_.programCommits();
        return 0;
    }

    Database &db_;
    OtherCopy &other_;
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

// The wait for another copy's lock, short for the connections the test opens
// (the program's among them): set before the fixture opens its connection.
struct ShortLockWait {
    ShortLockWait() { Database::setBusyTimeout(100); }
    ~ShortLockWait() { Database::setBusyTimeout(Database::BusyTimeoutMs); }
};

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
