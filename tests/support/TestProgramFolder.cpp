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

QString TestProgramFolder::password() { return Settings::defaultValue(QString::fromLatin1(Settings::DatabasePassword)).toString(); }

TestProgramFolder::TestProgramFolder(bool withDatabase)
{
    Settings::setProgramFolder(dir_.path());
    if (withDatabase) {
        db_ = Database::create(databasePath(), password());
        db_->execScript(schemaSql());
    }
}

TestProgramFolder::~TestProgramFolder()
{
    db_.reset();
    Settings::setProgramFolder(QString());
}
