#include "import/DayFileImport.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/DayFile.h"
#include "platform/Database.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "text/SpanishDates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kMemoryFile = QStringLiteral("importa.de");

// The first company of the short name gets the ticker.
const QString kSetTicker = QStringLiteral(
    "UPDATE Codigo_Empresas SET ABREVIATURA3 = ? WHERE Codigo = "
    "(SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA11 = ? ORDER BY Codigo LIMIT 1)");

} // namespace

void Importa_txt(const QString &path, const FileImportHooks &hooks)
{
    DayFile file;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        file = readDayFile(f);
    }
    if (!file.day.isValid())
        return;
    storeDayOrTell(file.day, hooks, [&] {
        if (!dayWanted(file.day, hooks))
            return;
        QList<DayQuoteRow> rows;
        rows.reserve(file.lines.size());
        for (const DayFileLine &line : file.lines)
            rows << DayQuoteRow{line.company, file.day, line.anterior, line.ultimo, line.dif,
                                line.volumen, line.maximo, line.minimo, line.efect};
        importDayRows(file.day, formatDate(file.day, QStringLiteral("dddd, dd-mmmm-yyyy")), rows,
                      CompanyText::TickerThenShortName, hooks, [&file] {
                          for (int i = 0; i < file.badLines; ++i)
                              services().beep();
                      });
    });
}

QString fileInFolder(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QString();
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
    const QStringList found = dir.entryList({name}, files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return dir.filePath(found.first());
    for (const QString &entry : dir.entryList(files, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

void ImportarTicker(const QString &folder)
{
    const QString path = fileInFolder(folder, QStringLiteral("tickers.txt"));
    if (path.isEmpty())
        return;
    QList<TickerPair> pairs;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        pairs = readTickerList(f);
    }
    Database &db = gDB();
    Transaction transaction(db);
    for (const TickerPair &pair : pairs)
        db.exec(kSetTicker, {pair.ticker, pair.shortName});
    transaction.commit();
    OpenCompanies();
    QFile::remove(path);
}

void GuardarImporta(const QString &programFolder, const QString &folder)
{
    writeTextLines(QDir(programFolder).filePath(kMemoryFile), {folder});
}

QString ImportaDe(const QString &programFolder)
{
    QStringList lines;
    if (!readTextLines(QDir(programFolder).filePath(kMemoryFile), &lines) || lines.isEmpty())
        return QString();
    return lines.first();
}
