// The encrypted database file: opening with a key, prepared statements with
// bound values, and transactions. Every value reaches SQL as a bound parameter.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class Database;

// The Spanish description of an engine result code, chosen by its primary
// code (the low byte, so extended codes read as their primary one); empty for
// 0, the code the program gives its own messages.
QString engineErrorText(int code);

// Raised for any failure of the engine, with the engine's code and its own
// (English) message; raised with code 0 for the program's own messages.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString &message);
    int code() const { return code_; }
    // True when another connection or program held the database locked
    // past the wait (the engine's busy or locked codes).
    bool lockedOut() const;
    QString message() const { return message_; }
    // What the user reads: the Spanish description of the engine's code, or
    // the program's own message.
    QString userText() const;
    // The user text followed by the engine's own text in brackets, for logs.
    QString detailedText() const;

private:
    int code_;
    QString message_;
};

// A prepared statement. Values bind by position (1-based); QDate binds as
// ISO text, a null QVariant as NULL. Owns the engine handle.
class Statement {
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value);
    void bindNull(int index);

    // Steps once; true while a row is available.
    bool step();
    // Runs to completion (for writes); returns the rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    qint64 int64(int i) const;
    double real(int i) const;
    QString text(int i) const;
    bool isNull(int i) const;

    sqlite3_stmt *handle() const { return stmt_; }

private:
    Database *db_;
    sqlite3_stmt *stmt_ = nullptr;
    bool done_ = false;
};

class Database {
public:
    // InUse: another program holds the file locked for longer than the
    // wait. FolderNotWritable: the engine may not write in the file's folder,
    // where it keeps the journal of every change (changes left half-saved by
    // an interrupted run included). FileNotWritable: the folder is writable
    // but the file, or the journal left beside it, opens for reading only.
    enum class OpenStatus { Ok, NotFound, NoKey, WrongKeyOrDamaged, InUse, FolderNotWritable, FileNotWritable, Failed };

    // The `PRAGMA user_version` that data/schema.sql gives the program's file.
    static constexpr int SchemaVersion = 1;
    // How long a statement waits for a lock that another connection or
    // program holds (another copy of the program writing, a backup or a
    // database shell reading the file) before it fails with "database is
    // locked". Every write waits so: a single statement takes the write lock
    // as it starts, and a Transaction takes it when it begins, never halfway
    // through, where the engine would refuse at once rather than wait (a
    // connection that has read may not wait for another writer).
    static constexpr int BusyTimeoutMs = 5000;
    // The wait of the connections opened from now on; tests shorten it.
    static void setBusyTimeout(int ms);

    // Opens an existing file of the program read-write with its key. A missing
    // file is never created, and an empty key is refused (the file is always
    // encrypted). A file that the key does not open, or that does not hold the
    // program's schema (an empty file, another program's database), is
    // WrongKeyOrDamaged and is left exactly as it was. A file in a folder
    // that the engine may not write is refused as FolderNotWritable before
    // anything is written (a journal left there could take a change that
    // could never end), and one that the engine could not write (a change is
    // begun and rolled back to find out) as FolderNotWritable or
    // FileNotWritable, and one locked by another program as InUse; the file
    // then keeps every byte, except that changes an interrupted run left
    // half-saved may have been undone in it.
    // On failure returns null and sets status and a message for the user
    // that names the folder or file and the cause.
    static std::unique_ptr<Database> open(const QString &path, const QString &key,
                                          OpenStatus *status = nullptr, QString *message = nullptr);
    // Opens an existing encrypted file of another program (the tax-return
    // export database) the same way, but without asking for this program's
    // schema or trying a write: only a key that does not open it is
    // WrongKeyOrDamaged.
    static std::unique_ptr<Database> openOther(const QString &path, const QString &key,
                                               OpenStatus *status = nullptr, QString *message = nullptr);
    // Creates a new encrypted file (used by the database builder and tests),
    // readable by its owner only from the start; an empty key, or anything
    // standing under the name (a link included), is refused.
    static std::unique_ptr<Database> create(const QString &path, const QString &key);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return path_; }

    // Runs one statement with bound values; returns the rows changed.
    int exec(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements with no parameters (schema files).
    void execScript(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    Statement prepare(const QString &sql) { return Statement(*this, sql); }
    // A statement kept prepared for reuse by its SQL text; reset before return.
    Statement &cached(const QString &sql);

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;

    sqlite3 *handle() const { return db_; }
    // How long this connection waits for a lock (the wait in force when it
    // was opened).
    int lockWaitMs() const { return lockWaitMs_; }
    [[noreturn]] void throwError(int rc) const;

private:
    Database(sqlite3 *db, const QString &path, int lockWaitMs);
    static std::unique_ptr<Database> openFile(const QString &path, const QString &key, OpenStatus *status,
                                              QString *message, bool programSchema);
    static void registerFunctions(sqlite3 *db);

    sqlite3 *db_;
    QString path_;
    int lockWaitMs_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// While it lives, a statement of `db` that meets a lock another connection
// or program holds fails at once (a DatabaseError whose lockedOut() is true)
// instead of waiting for it: for what follows a user's choice not to wait
// for that lock again. The connection's own wait is back when it ends (a busy
// handler set on the connection meanwhile is replaced by it).
class NoLockWait {
public:
    explicit NoLockWait(Database &db);
    ~NoLockWait();
    NoLockWait(const NoLockWait &) = delete;
    NoLockWait &operator=(const NoLockWait &) = delete;

private:
    Database &db_;
};

// Commits on commit(); rolls back when it goes out of scope uncommitted.
// The outermost guard of a write takes the write lock as it begins, waiting
// for another writer as any statement does (a DatabaseError when the wait
// runs out); a read guard only keeps its reads in agreement and takes no
// lock until it reads. Nested guards join the outer transaction through
// savepoints.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Database &db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &db_;
    // Empty for the outermost guard, which begins and ends the transaction.
    QString savepoint_;
    bool done_ = false;
};

// Text compared as the user reads it: case is ignored for every Spanish letter.
int compareNoCase(const QString &a, const QString &b);
bool equalsNoCase(const QString &a, const QString &b);
QString foldCase(const QString &s);
