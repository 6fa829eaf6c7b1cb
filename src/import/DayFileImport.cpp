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
#include <QHash>
#include <QMap>
#include <algorithm>

namespace {

const QString kMemoryFile = QStringLiteral("importa.de");

const QString kShortNames = QStringLiteral(
    "SELECT Codigo, ABREVIATURA11 FROM Codigo_Empresas WHERE ABREVIATURA11 IS NOT NULL ORDER BY Codigo");
const QString kSetTicker = QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = ? WHERE Codigo = ?");

// The ticker each company gets from the pairs: the first company (by code)
// whose short name is the pair's, letter case aside as the table compares
// it, and of the pairs that name a company the last. The short names are
// looked up in one pass: a list of many thousand pairs, each compared with
// every short name of the table, would hold the window for seconds.
QMap<qint64, QString> tickersByCompany(Database &db, const QList<TickerPair> &pairs)
{
    QHash<QString, qint64> companyOf;
    Statement names = db.prepare(kShortNames);
    while (names.step()) {
        const QString key = names.text(1).toCaseFolded();
        if (!companyOf.contains(key))
            companyOf.insert(key, names.int64(0));
    }
    QMap<qint64, QString> tickers;
    for (const TickerPair &pair : pairs) {
        const auto it = companyOf.constFind(pair.shortName.toCaseFolded());
        if (it != companyOf.constEnd())
            tickers.insert(it.value(), pair.ticker);
    }
    return tickers;
}

void tell(const FileImportHooks &hooks, const QString &notice)
{
    if (hooks.tell)
        hooks.tell(notice);
}

// The bytes of a file of the folder when it holds at most `maxBytes`; a
// larger one is told and not read. False when there is nothing to read.
bool readWithinCap(const QString &path, qint64 maxBytes, const FileImportHooks &hooks, QByteArray *bytes)
{
    const OutsideFile read = readOutsideFile(path, maxBytes, bytes);
    if (read == OutsideFile::TooLarge)
        tell(hooks, ImportNotices::fileTooLarge(path, maxBytes));
    return read == OutsideFile::Read;
}

} // namespace

void Importa_txt(const QString &path, const FileImportHooks &hooks)
{
    DayFile file;
    {
        QByteArray bytes;
        if (!readWithinCap(path, DayFileMaxBytes, hooks, &bytes))
            return;
        file = readDayFile(bytes);
    }
    if (!file.day.isValid())
        return;
    storeDayOrTell(file.day, path, hooks, [&] {
        if (!dayWanted(file.day, hooks))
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
        // A list past its cap stays unread in its folder, as one that does
        // not open.
        QByteArray bytes;
        if (!readWithinCap(path, TickerListMaxBytes, hooks, &bytes))
            return;
        list = readTickerList(bytes);
    }
    const QString name = ImportNotices::shownFileName(path) + QStringLiteral(": ");
    const RetryQuestion retry = retryWhenLocked(hooks, QDate(), path);
    try {
        storeRetrying(
            [&] {
                Database &db = gDB();
                Transaction transaction(db);
                Statement &setTicker = db.cached(kSetTicker);
                const QMap<qint64, QString> tickers = tickersByCompany(db, list.pairs);
                for (auto it = tickers.cbegin(); it != tickers.cend(); ++it) {
                    setTicker.reset();
                    setTicker.bindText(1, it.value());
                    setTicker.bindInt64(2, it.key());
                    setTicker.exec();
                }
                transaction.commit();
            },
            retry);
    } catch (const DatabaseError &e) {
        // A lock the user chose not to wait out has stopped the import: no
        // day may go in without the tickers the list would have set, or its
        // lines would make new companies of those tickers. The list stays in
        // its folder for the next import.
        if (e.lockedOut() && retry)
            return;
        // Any other failure is told, the list left in its folder, and the
        // days go on.
        if (!hooks.tell)
            throw;
        tell(hooks, name + QStringLiteral("no se han podido guardar sus tickers y se ha dejado en la carpeta: ") +
                        e.userText());
        return;
    }
    OpenCompanies();
    QFile::remove(path);
    const qsizetype each = std::min<qsizetype>(list.refused.size(), ImportNotices::LinesToldOneByOne);
    for (qsizetype i = 0; i < each; ++i)
        tell(hooks, name + QStringLiteral("el ticker de %1 pasa de %2 caracteres y no se ha guardado")
                               .arg(shownOnOneLine(list.refused.at(i), ShownLength::CompanyName))
                               .arg(TickerMaxChars));
    if (list.refused.size() > each)
        tell(hooks, name + ImportNotices::moreLinesWithErrors(list.refused.size() - each));
    if (list.cut)
        tell(hooks, name + QStringLiteral("pasa de %1 pares y los demás no se han leído")
                               .arg(ImportNotices::countText(TickerListMaxPairs)));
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
