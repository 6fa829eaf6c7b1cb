#include "import/DayFileImport.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "import/DayFile.h"
#include "import/ImportNotices.h"
#include "platform/Database.h"
#include "platform/OutsideFile.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "text/ShownLengths.h"
#include "text/SpanishDates.h"
#include "text/TextConversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kMemoryFile = QStringLiteral("importa.de");

// The first company of the short name gets the ticker.
const QString kSetTicker = QStringLiteral(
    "UPDATE Codigo_Empresas SET ABREVIATURA3 = ? WHERE Codigo = "
    "(SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA11 = ? ORDER BY Codigo LIMIT 1)");

void tell(const FileImportHooks &hooks, const QString &notice)
{
    if (hooks.tell)
        hooks.tell(notice);
}

} // namespace

void Importa_txt(const QString &path, const FileImportHooks &hooks)
{
    DayFile file;
    {
        QByteArray bytes;
        const OutsideFile read = readOutsideFile(path, DayFileMaxBytes, &bytes);
        if (read == OutsideFile::TooLarge)
            tell(hooks, ImportNotices::fileTooLarge(path, DayFileMaxBytes));
        if (read != OutsideFile::Read)
            return;
        file = readDayFile(bytes);
    }
    if (!file.day.isValid() || !dayWanted(file.day, hooks))
        return;
    QList<DayQuoteRow> rows;
    rows.reserve(file.lines.size());
    for (const DayFileLine &line : file.lines)
        rows << DayQuoteRow{line.company, file.day, line.anterior, line.ultimo, line.dif,
                            line.volumen, line.maximo, line.minimo, line.efect};
    importDayRows(file.day, formatDate(file.day, QStringLiteral("dddd, dd-mmmm-yyyy")), rows,
                  CompanyText::TickerThenShortName, hooks, [&] {
                      const int beeps = std::min(file.badLines, ImportNotices::LinesToldOneByOne);
                      for (int i = 0; i < beeps; ++i)
                          services().beep();
                      const QString name = ImportNotices::shownFileName(path) + QStringLiteral(": ");
                      if (file.badLines > beeps)
                          tell(hooks, name + ImportNotices::moreLinesWithErrors(file.badLines - beeps));
                      if (file.cutAtLineLimit)
                          tell(hooks, name + QStringLiteral("pasa de %1 líneas y las demás no se han leído")
                                                 .arg(ImportNotices::countText(DayFileMaxLines)));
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

void ImportarTicker(const QString &folder, const FileImportHooks &hooks)
{
    const QString path = fileInFolder(folder, QStringLiteral("tickers.txt"));
    if (path.isEmpty())
        return;
    TickerList list;
    {
        QByteArray bytes;
        const OutsideFile read = readOutsideFile(path, TickerListMaxBytes, &bytes);
        // A list past its cap stays unread in its folder, as one that does
        // not open.
        if (read == OutsideFile::TooLarge)
            tell(hooks, ImportNotices::fileTooLarge(path, TickerListMaxBytes));
        if (read != OutsideFile::Read)
            return;
        list = readTickerList(bytes);
    }
    Database &db = gDB();
    Transaction transaction(db);
    Statement &setTicker = db.cached(kSetTicker);
    for (const TickerPair &pair : std::as_const(list.pairs)) {
        setTicker.reset();
        setTicker.bindText(1, pair.ticker);
        setTicker.bindText(2, pair.shortName);
        setTicker.exec();
    }
    transaction.commit();
    OpenCompanies();
    QFile::remove(path);
    const QString name = ImportNotices::shownFileName(path) + QStringLiteral(": ");
    const qsizetype each = std::min<qsizetype>(list.refused.size(), ImportNotices::LinesToldOneByOne);
    for (qsizetype i = 0; i < each; ++i)
        tell(hooks, name + QStringLiteral("el ticker de %1 pasa de %2 caracteres y no se ha guardado")
                               .arg(shownOnOneLine(list.refused.at(i), ShownLength::CompanyName))
                               .arg(TickerMaxChars));
    if (list.refused.size() > each)
        tell(hooks, name + ImportNotices::moreLinesWithErrors(list.refused.size() - each));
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
