// Another program's connection to a database file of the tests, with the
// tests' key and without a busy time-out: a locked file answers it at once.
#pragma once

#include "support/TestProgramFolder.h"

#include <QString>
#include <sqlite3.h>

inline sqlite3 *outsideConnection(const QString &path)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = TestProgramFolder::password().toUtf8();
    sqlite3_key(raw, key.constData(), key.size());
    return raw;
}
