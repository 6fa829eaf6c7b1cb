/*
 * Keeps key=value entries in the program folder's state file. readEntries parses the whole file on
 * every call, value scans those entries, and setValue rebuilds every entry and hands the bytes to
 * replaceFile, which swaps the file whole.
 */
#include "platform/StateFile.h"

#include "platform/PrivateFile.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

Entries readEntries(const QString &file)
{
    Entries out;
    QFile f(file);
    // A missing or unreadable file reads as no entries, so the first setValue starts an empty
    // file.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', or starting with it, are skipped; the value keeps any later '=', so
        // "a=b=c" gives key "a" and value "b=c".
        if (eq <= 0)
            continue;
        out.emplace_back(line.left(eq), line.mid(eq + 1));
    }
    return out;
}

bool hasLineEnd(const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); }

} // namespace

namespace StateFile {

QString path() { return QDir(Settings::programFolder()).filePath(QString::fromLatin1(FileName)); }

QString value(const QString &key)
{
    for (const auto &[k, v] : readEntries(path()))
        if (k == key)
            return v;
    return QString();
}

void setValue(const QString &key, const QString &value)
{
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || hasLineEnd(key) || hasLineEnd(value))
        throw std::invalid_argument("state file entry with a line end or a bad key");
    const QString file = path();
    Entries entries = readEntries(file);
    bool placed = false;
    // Only the first entry with the key is updated; later duplicates are erased, and an empty
    // value erases them all, so a key found twice is written back once.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->first != key) {
            ++it;
        } else if (placed || value.isEmpty()) {
            it = entries.erase(it);
        } else {
            it->second = value;
            placed = true;
            ++it;
        }
    }
    // A new key goes last, after the entries kept in their old order.
    if (!placed && !value.isEmpty())
        entries.emplace_back(key, value);

    QByteArray bytes;
    for (const auto &[k, v] : entries)
        bytes += (k + QLatin1Char('=') + v + QLatin1Char('\n')).toUtf8();
    // The token in it logs a user in: only the owner may read it, from the
    // moment the file exists, which replaceFile sees to.
    if (!replaceFile(file, bytes))
        throw std::runtime_error(QStringLiteral("No se puede guardar el archivo %1.")
                                     .arg(QDir::toNativeSeparators(file))
                                     .toStdString());
}

} // namespace StateFile
