// libFuzzer target for putting the database key into a settings file the
// user may have edited by hand: every input is the tolvena.ini that
// ProgramDatabase::ensureKey meets. A key it returns is the one the file
// then holds, asked again it is the same and nothing is written, and every
// line of the user's (but an empty key line it fills) is kept byte for byte
// and in order.
#include "platform/ProgramDatabase.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    check(f.open(QIODevice::ReadOnly), "the settings file cannot be read");
    return f.readAll();
}

// The lines that must survive, split at every line end the settings
// reader knows (CR, LF, CRLF), blank ones and lines setting the key left
// out: a line end may change, a line may not.
QByteArrayList keptLines(QByteArray bytes)
{
    QByteArrayList kept;
    for (const QByteArray &line : bytes.replace('\r', '\n').split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.isEmpty() || (t.startsWith("password") && t.mid(8).trimmed().startsWith('=')))
            continue;
        kept << line;
    }
    return kept;
}

bool inOrderWithin(const QByteArrayList &lines, const QByteArrayList &within)
{
    qsizetype at = 0;
    for (const QByteArray &line : lines) {
        while (at < within.size() && within.at(at) != line)
            ++at;
        if (at == within.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = new QTemporaryDir;
    check(folder->isValid(), "no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString ini = folder->filePath(QStringLiteral("tolvena.ini"));
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(ini);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(before) == before.size(),
              "the settings file cannot be written");
        // The settings reader keeps what it parsed of a path until the file's
        // size or time changes; two inputs of one size written within the
        // same moment would look unchanged to it, so each gets a time of its
        // own.
        static qint64 inputs = 0;
        check(f.setFileTime(QDateTime::fromSecsSinceEpoch(946684800 + ++inputs, Qt::UTC),
                            QFileDevice::FileModificationTime),
              "the settings file's time cannot be set");
    }
    QString error;
    const QString key = ProgramDatabase::ensureKey(ini, &error);
    const QByteArray after = bytesOf(ini);
    if (!key.isEmpty()) {
        check(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/password")).toString() == key,
              "the key returned is not the file's");
        check(ProgramDatabase::ensureKey(ini) == key, "asked again, another key");
        check(bytesOf(ini) == after, "asked again, the file was written");
    }
    if (after != before)
        check(inOrderWithin(keptLines(before), keptLines(after)), "a line of the user's was changed or lost");
    QFile::remove(ini);
    return 0;
}
