// Another copy of the program holding the database's write lock, on a
// thread and a connection of its own, and the program's connection watched
// as it waits for that lock and commits: for the tests of the imports that
// meet another copy's lock.
#pragma once

#include "platform/Database.h"
#include "support/FakeServices.h"
#include "support/TestProgramFolder.h"

#include <atomic>
#include <future>
#include <optional>
#include <sqlite3.h>
#include <thread>

// Another copy of the program on the same file, on a thread and a connection
// of its own. It takes the write lock (a transaction with a write, as its
// start-up does); its construction returns once it holds it. LetsGoOnce
// commits when the program's connection is seen waiting for the lock;
// LetsGoEveryDay then takes the lock again as soon as the program has
// committed, so that every day of the import meets it; KeepsIt keeps the lock
// until release(). With Lock::Exclusive it holds the file as another program's
// exclusive transaction does, which keeps the program's reads out too.
class OtherCopy {
public:
    enum class Mode { LetsGoOnce, LetsGoEveryDay, KeepsIt };
    enum class Lock { Write, Exclusive };

    OtherCopy(const QString &path, Mode mode, Lock lock = Lock::Write) : mode_(mode), lock_(lock)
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
                std::optional<Transaction> transaction;
                if (lock_ == Lock::Exclusive)
                    db->execScript(QStringLiteral("BEGIN EXCLUSIVE"));
                else
                    transaction.emplace(*db);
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
                if (transaction)
                    transaction->commit();
                else
                    db->execScript(QStringLiteral("COMMIT"));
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
    const Lock lock_;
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

// The program's connection waits for a lock as its busy wait does, and tells
// the other copy each time it has to wait and each time it commits. With
// Wait::RunsOut the wait ends at once, as one that outlasts the busy time.
class WaitWatch {
public:
    enum class Wait { UntilFree, RunsOut };

    WaitWatch(Database &db, OtherCopy &other, const FakeServices &services, Wait mode = Wait::UntilFree)
        : db_(db), other_(other), services_(services), mode_(mode)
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
    // The waits that began with the busy cursor up.
    int waitsUnderBusyCursor = 0;

private:
    static int wait(void *arg, int attempt)
    {
        auto *watch = static_cast<WaitWatch *>(arg);
        if (attempt == 0) {
            ++watch->waits;
            if (watch->services_.busyDepth > 0)
                ++watch->waitsUnderBusyCursor;
        }
        if (watch->mode_ == Wait::RunsOut)
            return 0;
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
    const FakeServices &services_;
    const Wait mode_;
};

// The wait for another copy's lock, short for the connections the test opens
// (the program's among them): set before the fixture opens its connection.
struct ShortLockWait {
    ShortLockWait() { Database::setBusyTimeout(100); }
    ~ShortLockWait() { Database::setBusyTimeout(Database::BusyTimeoutMs); }
};

