// Builds the database file base1.mdb that comes with the program: the schema,
// the stored queries and the reference data, encrypted with the key of the
// folder's tolvena.ini. A settings file without a key gets a new random one
// (a missing file is created for it, readable by its owner only), so that
// every install has a key of its own. Usage: makedb FOLDER
#include "platform/DatabaseBuilder.h"
#include "platform/ProgramDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

static QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(0, QStringLiteral("missing resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedb FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString path = QDir(folder).filePath(QStringLiteral("base1.mdb"));
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "makedb: %s already exists; it is left as it is\n", qPrintable(path));
        return 1;
    }
    QString error;
    const QString key = ProgramDatabase::ensureKey(QDir(folder).filePath(QStringLiteral("tolvena.ini")), &error);
    if (key.isEmpty()) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(error));
        return 1;
    }
    try {
        DatabaseBuilder::build(path, key, resourceText(QStringLiteral("schema.sql")),
                               DatabaseBuilder::readReferenceTables(QStringLiteral(":/reference")));
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
