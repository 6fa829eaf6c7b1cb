// The program's settings: tolvena.ini in the program folder, falling back to
// the defaults shipped with the program for every key the file lacks.
#pragma once

#include <QString>
#include <QVariant>

namespace Settings {
// Keys (group/name) used across the program.
inline constexpr const char *DatabasePassword = "database/password";

// The program folder whose tolvena.ini is read; set at start-up and by tests.
void setProgramFolder(const QString &folder);
QString programFolder();
// The program folder's tolvena.ini.
QString filePath();

QVariant value(const QString &key);
QString text(const QString &key);
// Writes one key into tolvena.ini, for tests that set up a folder's settings:
// the program itself never rewrites the user's file (what it remembers goes
// to platform/StateFile.h).
void setValue(const QString &key, const QVariant &value);
// The shipped default of a key (invalid when there is none).
QVariant defaultValue(const QString &key);
} // namespace Settings
