// What the program remembers from one run to the next (the remembered-login
// token): tolvena.state beside tolvena.ini, one "key=value" line per entry,
// UTF-8. The program never rewrites the user's tolvena.ini; this file is its
// own, readable by its owner only (mode 0600), and replaced whole or not at
// all.
#pragma once

#include <QString>

namespace StateFile {

inline constexpr const char *FileName = "tolvena.state";

// The state file of the program folder the settings are read from.
QString path();

// The value of `key`; "" when the file or the entry is missing, or the file
// cannot be read.
QString value(const QString &key);

// Sets one entry and writes the file whole (an empty value removes the
// entry); the other entries are kept. Throws std::runtime_error when the
// file cannot be written, and then the file keeps what it held. A key must
// not hold "=" or a line end, nor a value a line end (std::invalid_argument).
void setValue(const QString &key, const QString &value);

} // namespace StateFile
