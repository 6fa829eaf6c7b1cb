// The program the database-backed fuzz targets run against: a temporary
// program folder holding a fresh encrypted database built from the schema,
// with three companies, opened as the program's own database. Made once, in
// LLVMFuzzerInitialize, and kept for the whole run.
#pragma once

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzzprogram {

// Stops the run as a finding: the fuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

inline QString schemaSql()
{
    QFile f(QStringLiteral(TOLVENA_DATA_DIR "/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        fail("data/schema.sql cannot be read");
    return QString::fromUtf8(f.readAll());
}

// The program folder; starts the application object, the settings and the
// database.
inline QTemporaryDir &start(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run, as the program's own application object is.
    new QCoreApplication(*argc, *argv);

    auto *folder = new QTemporaryDir;
    check(folder->isValid(), "no temporary folder");
    Settings::setProgramFolder(folder->path());
    const QString password = QStringLiteral("clave-del-fuzzer");
    const QString dbPath = folder->filePath(QStringLiteral("base1.mdb"));
    DatabaseBuilder::build(dbPath, password, schemaSql(), {});

    Globals::reset();
    Globals::state().db = Database::open(dbPath, password);
    // A scratch database: nothing to keep if the run stops, so no disk
    // flush at every commit.
    gDB().execScript(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;"));
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                              "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN'), "
                              "(7, 'INDITEX', 'INDITEX', 'ITX')"));
    OpenCompanies();
    return *folder;
}

// Writes the input as the file at `path`.
inline void writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("the input file cannot be written");
    if (f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("the input file cannot be written whole");
}

} // namespace fuzzprogram
