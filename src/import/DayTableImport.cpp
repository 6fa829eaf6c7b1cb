/*
 * Imports quotes into the quotes table from dBASE day tables found by walking a folder tree, or
 * from the .txt day files of one folder. walkTables recurses depth first through extensionless
 * entries, then hands each numbered table to importDayTable. importDayTable opens the file under a
 * byte cap and takes the day from the first record's Fecha. It then gives storeDayOrTell a closure
 * that reads the rows once. importFile catches a std::exception from any one file so the walk goes
 * on, and EventTurns lets pending events run between files.
 */
#include "import/DayTableImport.h"

#include "import/DayFileImport.h"
#include "import/DbfTable.h"
#include "import/ImportNotices.h"
#include "platform/EventTurns.h"
#include "platform/OutsideFile.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

namespace {

// Entries without extension walked per folder.
constexpr int kMaxEntries = 12;
// Far deeper than any tree of day tables; a guard against bind mounts and
// the like that make a tree endless without a symbolic link.
constexpr int kMaxDepth = 32;
// A day table holds a row per listed company, a few hundred.
constexpr int kMaxRows = 100000;

// A Fecha given as a date passes through and one given as text goes to readTypedDate; any other
// type, a number included, gives an invalid date.
QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QString)
        return readTypedDate(v.toString());
    return QDate();
}

bool isNumber(const QVariant &v, double *out)
{
    if (v.typeId() != QMetaType::Double)
        return false;
    *out = v.toDouble();
    return true;
}

// The quote rows of a day table, from the record the table stands on.
QList<DayQuoteRow> tableRows(DbfTable &table)
{
    // A missing column gives -1, and value(-1) is null, so each row then carries a null in that
    // field.
    const int fecha = table.fieldIndex(QStringLiteral("Fecha"));
    const int valor = table.fieldIndex(QStringLiteral("Valor"));
    const int anterior = table.fieldIndex(QStringLiteral("Anterior"));
    const int dif = table.fieldIndex(QStringLiteral("Dif"));
    const int volumen = table.fieldIndex(QStringLiteral("Volumen"));
    const int maximo = table.fieldIndex(QStringLiteral("Maximo"));
    const int minimo = table.fieldIndex(QStringLiteral("minimo"));
    const int efect = table.fieldIndex(QStringLiteral("Efect"));
    // The close is the third column, whatever its name.
    const int close = 2;
    QList<DayQuoteRow> rows;
    // A do-while because importDayTable has already moved the table onto its first live record,
    // which must be read before any next().
    do {
        const QVariant company = table.value(valor);
        // continue in a do-while jumps to its condition, so a skipped record still advances the
        // table, and it does not count toward kMaxRows.
        if (company.isNull())
            continue;
        DayQuoteRow row;
        row.company = company.toString().left(11);
        const QDate rowDay = dateOf(table.value(fecha));
        row.fecha = rowDay.isValid() ? QVariant(rowDay) : QVariant();
        row.anterior = table.value(anterior);
        row.ultimo = table.value(close);
        row.dif = table.value(dif);
        row.volumen = table.value(volumen);
        row.maximo = table.value(maximo);
        row.minimo = table.value(minimo);
        row.efect = table.value(efect);
        double high = 0, last = 0;
        // A zero high with a nonzero close sets both high and low to the close, whatever the low
        // held: Maximo 0 and close 12.5 give 12.5 for both.
        if (isNumber(row.maximo, &high) && high == 0 && isNumber(row.ultimo, &last) && last != 0) {
            row.maximo = last;
            row.minimo = last;
        }
        rows << row;
    } while (rows.size() < kMaxRows && table.next());
    return rows;
}

void importFile(const std::function<void()> &import)
{
    try {
        import();
    } catch (const std::exception &) {
        // The day was rolled back as a whole; the walk goes on with the next file.
    }
}

void walkTables(const QString &folder, const FileImportHooks &hooks, EventTurns &turns, QSet<QString> &visited,
                int depth)
{
    // Runs before the checks below, so events are processed even for a folder that is then
    // rejected.
    turns.now();
    const QFileInfo info(folder);
    // Visited folders are keyed by canonical path, so two spellings of one folder are walked once;
    // the path is empty when the folder does not exist.
    const QString canonical = info.canonicalFilePath();
    // The root is depth 0, so folders down to depth 32 are walked and a 33rd level is not.
    if (!info.isDir() || canonical.isEmpty() || visited.contains(canonical) || depth > kMaxDepth)
        return;
    visited.insert(canonical);
    const QDir dir(folder);
    QStringList entries;
    // Name order, with symbolic links left out, so the 12 kept entries are the first 12 names
    // without a dot.
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (name.contains(QLatin1Char('.')))
            continue;
        entries << name;
        if (entries.size() == kMaxEntries)
            break;
    }
    // A file without extension counts among the entries and yields nothing.
    for (const QString &name : entries) {
        const QString path = dir.filePath(name);
        // Subfolders are walked before this folder's own tables are imported.
        if (QFileInfo(path).isDir())
            walkTables(path, hooks, turns, visited, depth + 1);
    }
    const QStringList tables = dir.entryList({QStringLiteral("*.dbf")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : tables) {
        // The table imported is the one named by the number alone: "0042.dbf" leads to "42.dbf",
        // and a name such as "0.dbf" or "x1.dbf" is skipped.
        const QString number = leadingNumber(name);
        if (number.isEmpty())
            continue;
        const QString table = fileInFolder(folder, number + QStringLiteral(".dbf"));
        if (table.isEmpty())
            continue;
        importFile([&] { importDayTable(table, hooks); });
        turns.afterPiece();
    }
}

} // namespace

QString leadingNumber(const QString &fileName)
{
    qsizetype end = 0;
    // Scans the leading digits, then drops leading zeros inside them: "0123abc" gives end 4, start
    // 1 and "123", while "000" gives start = end = 3 and "".
    while (end < fileName.size() && fileName.at(end) >= QLatin1Char('0') && fileName.at(end) <= QLatin1Char('9'))
        ++end;
    qsizetype start = 0;
    while (start < end && fileName.at(start) == QLatin1Char('0'))
        ++start;
    return fileName.mid(start, end - start);
}

void importDayTable(const QString &path, const FileImportHooks &hooks)
{
    QFile f(path);
    // Only a fully read file goes on; an oversized one is told when hooks.tell is set, and any
    // other outcome is dropped silently.
    const OutsideFile opened = openOutsideFile(f, DayTableMaxBytes);
    if (opened == OutsideFile::TooLarge && hooks.tell)
        hooks.tell(ImportNotices::fileTooLarge(path, DayTableMaxBytes));
    if (opened != OutsideFile::Read)
        return;
    DbfTable table;
    // next() leaves the table on the first live record, which supplies the day here and the first
    // row in tableRows.
    if (!table.open(&f) || !table.next())
        return;
    const int fecha = table.fieldIndex(QStringLiteral("Fecha"));
    const QDate day = dateOf(table.value(fecha));
    if (!day.isValid())
        return;
    // The rows are read by the first try that wants the day and kept: the
    // table is then read to its end, and a retry stores the same rows.
    std::optional<QList<DayQuoteRow>> rows;
    storeDayOrTell(day, path, hooks, [&] {
        // Checked before reading, so a day that is not wanted leaves the table unread.
        if (!dayWanted(day, hooks))
            return;
        if (!rows) {
            rows = tableRows(table);
            f.close();
        }
        importDayRows(day, formatDate(day, QStringLiteral("dddd dd, mmmm d yyyy")), *rows, CompanyText::ShortName,
                      hooks);
    });
}

void Importar_(const QString &folder, ImportKind kind, const FileImportHooks &hooks)
{
    EventTurns turns(hooks.processEvents);
    // Each DBASE walk starts with an empty visited set; an empty or missing folder is stopped
    // inside walkTables by its empty canonical path.
    if (kind == ImportKind::DBASE) {
        QSet<QString> visited;
        walkTables(folder, hooks, turns, visited, 0);
        return;
    }
    turns.now();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    // TXT imports only the folder's own .txt files, in name order, with no recursion.
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        importFile([&] { Importa_txt(dir.filePath(name), hooks); });
        turns.afterPiece();
    }
}

void importWalkedFile(const QString &path, const FileImportHooks &hooks)
{
    // The file kind is chosen by the .dbf suffix alone, in any letter case; every other name is
    // imported as a day file.
    if (path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        importFile([&] { importDayTable(path, hooks); });
    else
        importFile([&] { Importa_txt(path, hooks); });
}

void importWalkedFiles(const QStringList &paths, const FileImportHooks &hooks)
{
    EventTurns turns(hooks.processEvents);
    for (const QString &path : paths) {
        importWalkedFile(path, hooks);
        turns.afterPiece();
    }
}
