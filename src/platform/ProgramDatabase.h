// The program's own database file, base1.mdb, and its key: the key is drawn
// for each install by tools/makedb and kept only in the program folder's
// tolvena.ini, as the setting database/password.
#pragma once

#include "platform/Database.h"

#include <QString>
#include <memory>

namespace ProgramDatabase {

// A new key: 32 bytes from the system's random source as 64 lowercase
// hexadecimal digits.
QString drawKey();

// The key that the settings file at `iniPath` holds. When it holds none, a
// new key is drawn and written into it: a missing file is created holding
// only the key; an existing one gets the key line at the end of its
// [database] group (the group is added when missing) and keeps every other
// line as it was. The file is left readable by its owner only (mode 0600),
// one that already holds a key too (its bytes kept). Returns the key, or an
// empty text with `error` set when the file cannot be read or written.
QString ensureKey(const QString &iniPath, QString *error = nullptr);

// Opens the database file at `path` with the key of the program's settings.
// On failure returns null and sets `status` and a message for the user that
// names the file and, when the key is missing or does not open the file, the
// setting database/password and the settings file that should hold it.
std::unique_ptr<Database> open(const QString &path, Database::OpenStatus *status, QString *message);

} // namespace ProgramDatabase
