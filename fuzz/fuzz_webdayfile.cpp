// libFuzzer target for the web day-file import: every input is written as the
// day file of a fixed day in a temporary program folder and imported into a
// fresh encrypted database; the quote rows it adds are removed again so that
// the next input finds the day empty.
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/WebDayFileImport.h"
#include "platform/Database.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

const QDate kDay(2006, 1, 9);

struct Harness {
    QTemporaryDir folder;
    QString dayFile;
};

Harness *harness = nullptr;

QString schemaSql()
{
    QFile f(QStringLiteral(TOLVENA_DATA_DIR "/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "data/schema.sql cannot be read\n");
        std::abort();
    }
    return QString::fromUtf8(f.readAll());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run, as the program's own application object is.
    new QCoreApplication(*argc, *argv);

    harness = new Harness;
    if (!harness->folder.isValid())
        std::abort();
    Settings::setProgramFolder(harness->folder.path());
    const QString password = QStringLiteral("clave-del-fuzzer");
    const QString dbPath = harness->folder.filePath(QStringLiteral("base1.mdb"));
    DatabaseBuilder::build(dbPath, password, schemaSql(), {});

    Globals::reset();
    Globals::state().db = Database::open(dbPath, password);
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                              "(1, 'TELEFONICA', 'TELEFONICA', 'TEF'), (2, 'BANCO SANTANDER', 'SANTANDER', 'SAN'), "
                              "(7, 'INDITEX', 'INDITEX', 'ITX')"));
    OpenCompanies();

    harness->dayFile = harness->folder.filePath(QStringLiteral("090106.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(harness->dayFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    // An unknown ticker is offered for creation; the fuzzer's user declines
    // every time.
    Importa_txt_inet(harness->dayFile, kDay, [](const QString &) {});
    // The import deletes the file once its rows are committed.
    if (QFile::exists(harness->dayFile))
        std::abort();
    gDB().exec(QStringLiteral("DELETE FROM bolsa"));
    return 0;
}
