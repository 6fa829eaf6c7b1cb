// The day files of an import folder: a closing-price day file into the quotes
// table, the ticker list tickers.txt into the company table, and the folder
// memory importa.de in the program folder.
#pragma once

#include "import/DayQuotesImport.h"

#include <QString>

// Imports the day file at `path`, read once and only when it holds at most
// DayFileMaxBytes (a larger one is told and passed over). A file whose first
// line holds no date, or whose day is stored already (the overwrite option
// unticked), is passed over unchanged. A line with another number of fields
// than eight adds nothing: the first few beep, the rest are told once with
// their count, and all count toward the lines read. The companies are found
// by ticker, then by short name, and created when unknown; the day's rows go
// in in one transaction. The file stays where it is. A day that cannot be
// stored goes to hooks.notStored (a DatabaseError is raised without that
// hook).
void Importa_txt(const QString &path, const FileImportHooks &hooks);

// Applies the folder's tickers.txt: each short name that a company has gets
// the ticker that follows it, in one transaction; the file is deleted once
// the tickers are committed. Nothing happens without the file; a list past
// TickerListMaxBytes is told and left unread in its folder; the pairs past
// TickerListMaxPairs are told and not read. A ticker longer than
// TickerMaxChars is not stored and is told (the first few by their short
// names, the rest with their count). The tickers are stored under the busy
// cursor; another program's lock held past the wait goes to
// hooks.retryLocked, which stores them again or stops the import with the
// file left in its folder. Tickers the database refuses otherwise (or with
// no hooks.retryLocked) are rolled back and told with the reason through
// hooks.tell, the file left in its folder; without that hook the failure is
// raised.
void ImportarTicker(const QString &folder, const FileImportHooks &hooks = {});

// The file of a folder whose name is `name` in any letter case; "" when the
// folder has none. A link is no file of the folder.
QString fileInFolder(const QString &folder, const QString &name);

// Stores `folder` as the one line of importa.de in the program folder; when
// the file cannot be written its old content stays.
void GuardarImporta(const QString &programFolder, const QString &folder);
// The first line of importa.de in the program folder; "" when it is missing
// or unreadable.
QString ImportaDe(const QString &programFolder);
