/*
 * Builds a temporary program folder for a test. The constructor points Settings at it, writes
 * tolvena.ini with the tests' key and, when asked, creates the encrypted database and runs the
 * schema script on it. The destructor undoes both in reverse order.
 */
#include "support/TestProgramFolder.h"

#include "platform/Settings.h"

#include <QFile>
#include <stdexcept>

QString TestProgramFolder::schemaSql()
{
    QFile f(QStringLiteral(TOLVENA_DATA_DIR "/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("data/schema.sql cannot be read");
    return QString::fromUtf8(f.readAll());
}

QString TestProgramFolder::password() { return QStringLiteral("clave-de-las-pruebas"); }

TestProgramFolder::TestProgramFolder(bool withDatabase)
{
    Settings::setProgramFolder(dir_.path());
    QFile ini(file(QStringLiteral("tolvena.ini")));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[database]\npassword=" + password().toUtf8() + "\n") < 0)
        throw std::runtime_error("tolvena.ini cannot be written");
    ini.close();
    if (withDatabase) {
        db_ = Database::create(databasePath(), password());
        db_->execScript(schemaSql());
    }
}

TestProgramFolder::~TestProgramFolder()
{
    // The connection closes before the program folder setting is cleared and before dir_ removes
    // the files.
    db_.reset();
    Settings::setProgramFolder(QString());
}
