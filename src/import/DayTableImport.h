// The walk of an import folder: the dBASE day tables of the folder tree, or
// the day files of the folder itself, into the quotes table.
#pragma once

#include "import/DayQuotesImport.h"

#include <QString>
#include <QStringList>

enum class ImportKind {
    DBASE, // the .DBF day tables of the folder and its subfolders
    TXT,   // the .TXT day files of the folder itself
};

// The most bytes of a dBASE day table that are read: a real one holds a
// record of some hundred bytes per listed company, a few hundred records; a
// larger file is not read at all.
inline constexpr qint64 DayTableMaxBytes = 8 * 1024 * 1024;

// Imports one dBASE day table when it holds at most DayTableMaxBytes (a
// larger one is told and passed over): the day is the first record's Fecha;
// with the overwrite option unticked a day already stored is passed over.
// Records without a Valor add nothing; the company is found by its short
// name (the first 11 characters of Valor) and created when unknown; the
// close comes from the table's third column. One transaction for the table.
// A table that does not read, or whose first record has no date, adds
// nothing. A day that cannot be stored goes to hooks.notStored (a
// DatabaseError is raised without that hook).
void importDayTable(const QString &path, const FileImportHooks &hooks);

// Walks `folder`. DBASE: the entries of each folder whose names have no
// extension (at most 12 per folder, in name order) are walked first, depth
// first, then the folder's own tables: each .DBF file whose name begins with
// a number other than 0 leads to the table named by that number. Symbolic
// links are never followed and no folder is walked twice, so the walk ends on
// any tree. TXT: each .TXT file of the folder is imported as a day file. A
// table or day file that fails is passed over and the walk goes on; a day
// that could not be stored is told through hooks.notStored. Pending
// events (hooks.processEvents) run at the start of every folder, and
// between two files once EventTurns::StepMs have passed since they last
// ran: a stopped import still reads every file left for its day, which
// takes seconds over thousands of files.
void Importar_(const QString &folder, ImportKind kind, const FileImportHooks &hooks);

// Imports again one file that a walk imported, as the walk did: a dBASE day
// table (a name ending in .dbf, in any letter case) or else a day file. A
// file that fails is passed over.
void importWalkedFile(const QString &path, const FileImportHooks &hooks);
// Imports again the files of `paths` in turn, with pending events between two
// of them as the walk has them.
void importWalkedFiles(const QStringList &paths, const FileImportHooks &hooks);

// The number a file name begins with, in decimal without leading zeros; ""
// when it begins with no number other than 0.
QString leadingNumber(const QString &fileName);
