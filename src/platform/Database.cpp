#include "platform/Database.h"

#include "platform/PrivateFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>

DatabaseError::DatabaseError(int code, const QString &message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

QString DatabaseError::userText() const { return code_ == 0 ? message_ : engineErrorText(code_); }

bool DatabaseError::lockedOut() const
{
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString DatabaseError::detailedText() const
{
    if (code_ == 0)
        return message_;
    return engineErrorText(code_) + QStringLiteral(" [") + message_ + QLatin1Char(']');
}

QString engineErrorText(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
        return QString();
    case SQLITE_ERROR:
        return QStringLiteral("La base de datos no acepta la instrucción.");
    case SQLITE_INTERNAL:
        return QStringLiteral("Error interno del motor de la base de datos.");
    case SQLITE_PERM:
        return QStringLiteral("No hay permiso para acceder a la base de datos.");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("La operación con la base de datos se ha interrumpido.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de datos está bloqueada por otra operación. Inténtelo de nuevo.");
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria insuficiente para la base de datos.");
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos es de sólo lectura: no se puede escribir en ella.");
    case SQLITE_IOERR:
        return QStringLiteral("Error de lectura o escritura en el archivo de la base de datos.");
    case SQLITE_CORRUPT:
        return QStringLiteral("El archivo de la base de datos está dañado.");
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno: no se puede escribir en la base de datos.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se puede abrir el archivo de la base de datos.");
    case SQLITE_PROTOCOL:
        return QStringLiteral("No se puede bloquear el archivo de la base de datos.");
    case SQLITE_SCHEMA:
        return QStringLiteral("La estructura de la base de datos ha cambiado durante la operación.");
    case SQLITE_TOOBIG:
        return QStringLiteral("El dato es demasiado grande para la base de datos.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("La base de datos rechaza el dato: está repetido, falta o no es válido.");
    case SQLITE_MISMATCH:
        return QStringLiteral("El tipo del dato no es el de la columna.");
    case SQLITE_MISUSE:
        return QStringLiteral("La base de datos se ha usado de forma incorrecta.");
    case SQLITE_NOLFS:
        return QStringLiteral("El archivo de la base de datos es demasiado grande para este sistema.");
    case SQLITE_AUTH:
        return QStringLiteral("Acceso no autorizado a la base de datos.");
    case SQLITE_RANGE:
        return QStringLiteral("Parámetro fuera de rango en la instrucción de la base de datos.");
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo no es una base de datos del programa, está dañado o la clave no es la correcta.");
    default:
        return QStringLiteral("Error de la base de datos (código %1).").arg(code);
    }
}

// ---------------------------------------------------------------- text folding

QString foldCase(const QString &s) { return s.toCaseFolded(); }

int compareNoCase(const QString &a, const QString &b)
{
    // Qt folds each character with the Unicode case folding, without copying.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool equalsNoCase(const QString &a, const QString &b) { return compareNoCase(a, b) == 0; }

namespace {

QString fromUtf8(const void *data, int len)
{
    return QString::fromUtf8(static_cast<const char *>(data), len);
}

int collateNoCase(void *, int la, const void *a, int lb, const void *b)
{
    return compareNoCase(fromUtf8(a, la), fromUtf8(b, lb));
}


void sqlFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *txt = sqlite3_value_text(argv[0]);
    QByteArray folded = fromUtf8(txt, sqlite3_value_bytes(argv[0])).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}

std::atomic<int> savepointCounter{0};

std::atomic<int> busyTimeoutMs{Database::BusyTimeoutMs};

// Why the engine refused to open a file of the program, and what to say.
struct Refusal {
    // For FolderNotWritable and FileNotWritable: what the refused write is
    // about.
    enum class Changes {
        None,            // no change can be saved
        HalfSavedKept,   // changes left half-saved are still in the file
        HalfSavedUndone, // they were undone in the file, but their journal stays
    };

    Refusal(Database::OpenStatus s = Database::OpenStatus::Ok, Changes c = Changes::None, const QString &f = {})
        : status(s), changes(c), file(f) {}

    Database::OpenStatus status;
    Changes changes;
    // The file that cannot be written, for FileNotWritable.
    QString file;
};

// Whether the connection's file layer lets the engine write in `folder`:
// create its journal there, or write its files at all.
bool folderWritable(sqlite3 *db, const QString &folder)
{
    sqlite3_vfs *vfs = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
        return true;
    int writable = 1;
    const QByteArray name = QFile::encodeName(folder);
    return vfs->xAccess(vfs, name.constData(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK || writable;
}

// A write the file layer refused: the folder's fault when the engine may not
// write there, else the file's (`file`: the one opened for reading only).
Refusal writeRefusal(sqlite3 *db, const QFileInfo &database, const QString &file, Refusal::Changes changes)
{
    if (!folderWritable(db, database.absolutePath()))
        return {Database::OpenStatus::FolderNotWritable, changes};
    return {Database::OpenStatus::FileNotWritable, changes, file};
}

// What the failure of the first read of a file says: the key is checked and
// a hot journal rolled back then, under a shared lock.
Refusal firstReadRefusal(sqlite3 *db, int rc, const QFileInfo &database)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Database::OpenStatus::InUse};
    case SQLITE_READONLY: // the file open for reading only: a journal it cannot roll back
        return writeRefusal(db, database, database.absoluteFilePath(), Refusal::Changes::HalfSavedKept);
    case SQLITE_CANTOPEN: // the journal open for reading only
        return writeRefusal(db, database, database.absoluteFilePath() + QStringLiteral("-journal"),
                            Refusal::Changes::HalfSavedKept);
    case SQLITE_IOERR:
        // The journal was rolled back into the file, which is whole again,
        // but could not be removed from its folder.
        if (rc == SQLITE_IOERR_DELETE)
            return {Database::OpenStatus::FolderNotWritable, Refusal::Changes::HalfSavedUndone};
        return {Database::OpenStatus::Failed};
    default:
        return {Database::OpenStatus::WrongKeyOrDamaged};
    }
}

// Every change the program saves needs the file open for writing and its
// journal made beside it. A change begun and rolled back finds out whether
// the engine can do both before the program counts on it; the file keeps
// every byte.
Refusal writeProbeRefusal(sqlite3 *db, const QFileInfo &database, int *code)
{
    // A journal that an earlier run left in the folder, with nothing to undo
    // in it, lets a change begin there even when the folder cannot be
    // written, but no change could end: its journal could not be removed.
    // Such a folder is refused before anything is written to that journal.
    if (!folderWritable(db, database.absolutePath())) {
        *code = SQLITE_CANTOPEN;
        return {Database::OpenStatus::FolderNotWritable, Refusal::Changes::None};
    }
    const QByteArray probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + QByteArray::number(Database::SchemaVersion) + ';';
    const int rc = sqlite3_exec(db, probe.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                       ? SQLITE_OK
                       : sqlite3_extended_errcode(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    *code = rc;
    switch (rc & 0xff) {
    case SQLITE_OK:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Database::OpenStatus::InUse};
    case SQLITE_READONLY: // the file open for reading only
        return writeRefusal(db, database, database.absoluteFilePath(), Refusal::Changes::None);
    case SQLITE_CANTOPEN: // no journal can be made in the folder
        return {Database::OpenStatus::FolderNotWritable, Refusal::Changes::None};
    default:
        return {Database::OpenStatus::Failed};
    }
}

QString refusalText(const Refusal &refusal, int rc, const QFileInfo &database)
{
    const QString folder = QDir::toNativeSeparators(database.absolutePath());
    const QString journal = database.fileName() + QStringLiteral("-journal");
    switch (refusal.status) {
    case Database::OpenStatus::InUse:
        return QStringLiteral("La base de datos está en uso por otro programa: inténtelo de nuevo o cierre ese programa.");
    case Database::OpenStatus::FolderNotWritable:
        switch (refusal.changes) {
        case Refusal::Changes::None:
            return QStringLiteral("La carpeta %1 no admite escritura: la base de datos no puede guardar ningún cambio "
                                  "sin escribir en ella, donde anota cada cambio en su diario (%2) antes de hacerlo. "
                                  "Permita escribir en ella e inténtelo de nuevo.")
                .arg(folder, journal);
        case Refusal::Changes::HalfSavedKept:
            return QStringLiteral("La carpeta %1 no admite escritura: la base de datos tiene cambios que quedaron a "
                                  "medio guardar y sólo se pueden deshacer escribiendo en esa carpeta. Permita "
                                  "escribir en ella e inténtelo de nuevo.")
                .arg(folder);
        case Refusal::Changes::HalfSavedUndone:
            return QStringLiteral("La carpeta %1 no admite escritura: la base de datos tenía cambios que quedaron a "
                                  "medio guardar; ya se han deshecho y el archivo está completo, pero no se puede "
                                  "borrar de esa carpeta el diario que los guardaba (%2). Permita escribir en ella "
                                  "e inténtelo de nuevo.")
                .arg(folder, journal);
        }
        break;
    case Database::OpenStatus::FileNotWritable:
        return (refusal.changes == Refusal::Changes::None
                    ? QStringLiteral("El archivo %1 no admite escritura: la base de datos no puede guardar en él "
                                     "ningún cambio. Permita escribir en él e inténtelo de nuevo.")
                    : QStringLiteral("El archivo %1 no admite escritura: la base de datos tiene cambios que quedaron "
                                     "a medio guardar y sólo se pueden deshacer escribiendo en él. Permita escribir "
                                     "en él e inténtelo de nuevo."))
            .arg(QDir::toNativeSeparators(refusal.file));
    case Database::OpenStatus::WrongKeyOrDamaged:
        return QStringLiteral("La clave no es válida o el archivo '%1' está dañado.").arg(database.filePath());
    default:
        break;
    }
    return engineErrorText(rc);
}

} // namespace

// ------------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql) : db_(&db)
{
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), utf8.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        db.throwError(rc);
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), done_(other.done_)
{
    other.stmt_ = nullptr;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return *this;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        bindInt64(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        break;
    case QMetaType::QDate:
        bindText(index, value.toDate().toString(Qt::ISODate));
        break;
    case QMetaType::QDateTime:
        bindText(index, value.toDateTime().toString(Qt::ISODate));
        break;
    default:
        bindText(index, value.toString());
        break;
    }
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

void Statement::bindInt64(int index, qint64 value)
{
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        db_->throwError(rc);
}

void Statement::bindDouble(int index, double value)
{
    int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK)
        db_->throwError(rc);
}

void Statement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    int rc = sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_->throwError(rc);
}

void Statement::bindNull(int index)
{
    int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        db_->throwError(rc);
}

bool Statement::step()
{
    if (done_)
        return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        db_->throwError(rc);
    }
    return false;
}

int Statement::exec()
{
    while (step()) {
    }
    return sqlite3_changes(db_->handle());
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    done_ = false;
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(i));
    }
}

qint64 Statement::int64(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::real(int i) const { return sqlite3_column_double(stmt_, i); }

QString Statement::text(int i) const
{
    const auto *p = sqlite3_column_text(stmt_, i);
    if (!p)
        return QString();
    return fromUtf8(p, sqlite3_column_bytes(stmt_, i));
}

bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

// -------------------------------------------------------------------- Database

Database::Database(sqlite3 *db, const QString &path, int lockWaitMs)
    : db_(db), path_(path), lockWaitMs_(lockWaitMs)
{
}

Database::~Database()
{
    cache_.clear();
    sqlite3_close_v2(db_);
}

void Database::registerFunctions(sqlite3 *db)
{
    sqlite3_create_collation(db, "NOCASE_ES", SQLITE_UTF8, nullptr, collateNoCase);
    sqlite3_create_function(db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlFold,
                            nullptr, nullptr);
}

static bool applyKey(sqlite3 *db, const QString &key)
{
    const QByteArray k = key.toUtf8();
    return sqlite3_key(db, k.constData(), k.size()) == SQLITE_OK;
}

// The tables that every program file has and that the start-up reads.
static const char *const kProgramTables[] = {"bolsa", "Codigo_Empresas", "Usuario", "Usuario_actual"};

// True when the opened file carries the program's schema version and tables.
// Reads only: an empty file, which the engine takes for an empty database,
// stays empty.
static bool holdsProgramSchema(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool versionOk = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == Database::SchemaVersion;
    sqlite3_finalize(st);
    if (!versionOk)
        return false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", -1,
                           &st, nullptr) != SQLITE_OK)
        return false;
    bool all = true;
    for (const char *table : kProgramTables) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW) {
            all = false;
            break;
        }
    }
    sqlite3_finalize(st);
    return all;
}

std::unique_ptr<Database> Database::open(const QString &path, const QString &key,
                                         OpenStatus *status, QString *message)
{
    return openFile(path, key, status, message, true);
}

std::unique_ptr<Database> Database::openOther(const QString &path, const QString &key,
                                              OpenStatus *status, QString *message)
{
    return openFile(path, key, status, message, false);
}

std::unique_ptr<Database> Database::openFile(const QString &path, const QString &key,
                                             OpenStatus *status, QString *message, bool programSchema)
{
    auto fail = [&](OpenStatus s, const QString &m) -> std::unique_ptr<Database> {
        if (status)
            *status = s;
        if (message)
            *message = m;
        return nullptr;
    };
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(OpenStatus::NotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(path));
    if (key.isEmpty())
        return fail(OpenStatus::NoKey, QStringLiteral("Falta la clave de la base de datos."));

    sqlite3 *db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return fail(OpenStatus::Failed, engineErrorText(rc));
    }
    // Set first: the check of the key below reads the file too.
    const int wait = busyTimeoutMs;
    sqlite3_busy_timeout(db, wait);
    if (!applyKey(db, key)) {
        sqlite3_close_v2(db);
        return fail(OpenStatus::Failed, QStringLiteral("No se puede aplicar la clave."));
    }
    // The key is only checked when the first page is read. A file that is
    // not the program's is refused as a damaged one, before anything could
    // write to it. A lock held by another program past the wait, or a
    // journal that cannot be rolled back, fails this read too: the engine's
    // code tells them from a wrong key.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    Refusal refused;
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db);
        refused = firstReadRefusal(db, rc, info);
    } else if (programSchema && !holdsProgramSchema(db)) {
        refused = {OpenStatus::WrongKeyOrDamaged};
    } else if (programSchema) {
        // The program saves changes from its start on.
        refused = writeProbeRefusal(db, info, &rc);
    }
    if (refused.status != OpenStatus::Ok) {
        sqlite3_close_v2(db);
        return fail(refused.status, refusalText(refused, rc, info));
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    registerFunctions(db);
    if (status)
        *status = OpenStatus::Ok;
    return std::unique_ptr<Database>(new Database(db, path, wait));
}

std::unique_ptr<Database> Database::create(const QString &path, const QString &key)
{
    if (QFileInfo::exists(path))
        throw DatabaseError(0, QStringLiteral("El archivo '%1' ya existe.").arg(path));
    if (key.isEmpty())
        throw DatabaseError(0, QStringLiteral("Falta la clave de la base de datos."));
    // The engine would make the file readable by all, and follow a link
    // standing under the name: the file is made empty first, its owner's
    // only (the engine's journals take the file's mode).
    if (!createPrivateFile(path))
        throw DatabaseError(0, QStringLiteral("No se puede crear el archivo '%1'.").arg(path));
    sqlite3 *db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK || !applyKey(db, key)) {
        QString m = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        QFile::remove(path);
        throw DatabaseError(rc, m);
    }
    const int wait = busyTimeoutMs;
    sqlite3_busy_timeout(db, wait);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    registerFunctions(db);
    return std::unique_ptr<Database>(new Database(db, path, wait));
}

void Database::setBusyTimeout(int ms) { busyTimeoutMs = ms; }

void Database::throwError(int rc) const
{
    throw DatabaseError(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.exec();
}

void Database::execScript(const QString &sql)
{
    char *err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString m = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DatabaseError(rc, m);
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    if (st.step())
        return st.value(0);
    return QVariant();
}

Statement &Database::cached(const QString &sql)
{
    const std::string key = sql.toStdString();
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, std::make_unique<Statement>(*this, sql)).first;
    it->second->reset();
    return *it->second;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// ------------------------------------------------------------------ NoLockWait

NoLockWait::NoLockWait(Database &db) : db_(db)
{
    // Without a busy handler the engine answers a lock at once.
    sqlite3_busy_handler(db_.handle(), nullptr, nullptr);
}

NoLockWait::~NoLockWait() { sqlite3_busy_timeout(db_.handle(), db_.lockWaitMs()); }

// ----------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, Kind kind) : db_(db)
{
    if (!db_.inTransaction()) {
        // A deferred write would take the write lock only at its first
        // write, after its reads, and the engine then fails at once when
        // another connection writes instead of waiting for it.
        db_.execScript(kind == Kind::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        return;
    }
    savepoint_ = QStringLiteral("tp_%1").arg(++savepointCounter);
    db_.execScript(QStringLiteral("SAVEPOINT %1").arg(savepoint_));
}

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        // A failed statement may have ended the transaction already.
        if (savepoint_.isEmpty()) {
            if (db_.inTransaction())
                db_.execScript(QStringLiteral("ROLLBACK"));
        } else {
            db_.execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
        }
    } catch (...) {
        // Nothing more can be done while unwinding.
    }
}

void Transaction::commit()
{
    db_.execScript(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE %1").arg(savepoint_));
    done_ = true;
}
