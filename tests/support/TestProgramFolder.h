// A temporary program folder for a test: a tolvena.ini holding the tests'
// database key, and a fresh encrypted base1.mdb built from data/schema.sql.
#pragma once

#include "platform/Database.h"

#include <QTemporaryDir>
#include <memory>

class TestProgramFolder {
public:
    // With `withDatabase` the folder holds base1.mdb with the schema and the
    // shipped reference data left out (tests add the rows they need).
    explicit TestProgramFolder(bool withDatabase = true);
    ~TestProgramFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    QString databasePath() const { return file(QStringLiteral("base1.mdb")); }
    // The database opened by the fixture (null without one).
    Database *db() const { return db_.get(); }
    // Closes the fixture's connection (for tests that open the file themselves).
    void closeDatabase() { db_.reset(); }
    // Hands the fixture's connection over (to become the program database).
    std::unique_ptr<Database> takeDatabase() { return std::move(db_); }

    static QString schemaSql();
    // The database key that the folder's tolvena.ini holds.
    static QString password();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};
