#include "platform/ProgramDatabase.h"

#include "platform/PrivateFile.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <sodium.h>
#include <sys/stat.h>

namespace ProgramDatabase {

namespace {

const QString kGroup = QStringLiteral("[database]");
const QString kName = QStringLiteral("password");

QString setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return QString();
}

// Lines hold the file's bytes one per character, so only ASCII blanks are
// blanks: a byte such as 0x85 or 0xA0 is text in the user's code page.
QString blanksTrimmed(const QString &line)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); };
    qsizetype from = 0, to = line.size();
    while (from < to && blank(line.at(from)))
        ++from;
    while (to > from && blank(line.at(to - 1)))
        --to;
    return line.mid(from, to - from);
}

bool isOwnerOnly(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 07777) == 0600;
}

bool isGroupHeader(const QString &line) { return blanksTrimmed(line).startsWith(QLatin1Char('[')); }

// True for a line that sets `password` (with or without blanks around "=").
bool isKeyLine(const QString &line)
{
    const QString t = blanksTrimmed(line);
    if (!t.startsWith(kName))
        return false;
    return blanksTrimmed(t.mid(kName.size())).startsWith(QLatin1Char('='));
}

// The lines of the file with the key line put in: an empty key line of the
// group is replaced, otherwise the line follows the group's last non-blank
// line; a file without the group gets it at its end.
QStringList withKey(QStringList lines, const QString &key)
{
    const QString keyLine = kName + QLatin1Char('=') + key;
    const qsizetype header = lines.indexOf(kGroup);
    if (header < 0) {
        while (!lines.isEmpty() && blanksTrimmed(lines.last()).isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines << QString();
        lines << kGroup << keyLine;
        return lines;
    }
    qsizetype end = header + 1;
    while (end < lines.size() && !isGroupHeader(lines[end]))
        ++end;
    qsizetype last = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (isKeyLine(lines[i])) {
            lines[i] = keyLine;
            return lines;
        }
        if (!blanksTrimmed(lines[i]).isEmpty())
            last = i;
    }
    lines.insert(last + 1, keyLine);
    return lines;
}

} // namespace

QString drawKey()
{
    if (sodium_init() < 0)
        return QString();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    const QString key = QString::fromLatin1(hex);
    sodium_memzero(hex, sizeof hex);
    return key;
}

QString ensureKey(const QString &iniPath, QString *error)
{
    const QString keyName = QString::fromLatin1(Settings::DatabasePassword);
    QByteArray content;
    if (QFileInfo::exists(iniPath)) {
        QFile in(iniPath);
        if (!in.open(QIODevice::ReadOnly))
            return setError(error, QStringLiteral("%1 cannot be read").arg(iniPath));
        content = in.readAll();
        const QString existing = QSettings(iniPath, QSettings::IniFormat).value(keyName).toString();
        if (!existing.isEmpty()) {
            // The file holds the key: it is made its owner's only, its bytes
            // kept as they are.
            if (!isOwnerOnly(iniPath) && !replaceFile(iniPath, content))
                return setError(error, QStringLiteral("%1 cannot be written").arg(iniPath));
            return existing;
        }
    }

    const QString key = drawKey();
    if (key.isEmpty())
        return setError(error, QStringLiteral("no random source for the key"));
    const bool crlf = content.contains("\r\n");
    // Byte for byte: a file written in another code page keeps its bytes
    // (the key, the group and the key name are plain ASCII).
    QString text = QString::fromLatin1(content);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR ends a line too, as the settings reader takes it.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file's last line end
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QByteArray out = (withKey(lines, key).join(eol) + eol).toLatin1();

    if (!replaceFile(iniPath, out))
        return setError(error, QStringLiteral("%1 cannot be written").arg(iniPath));
    // Read back as the program will read it.
    if (QSettings(iniPath, QSettings::IniFormat).value(keyName).toString() != key)
        return setError(error, QStringLiteral("%1: the key written cannot be read back").arg(iniPath));
    return key;
}

std::unique_ptr<Database> open(const QString &path, Database::OpenStatus *status, QString *message)
{
    Database::OpenStatus s = Database::OpenStatus::Ok;
    QString detail;
    std::unique_ptr<Database> db =
        Database::open(path, Settings::text(QString::fromLatin1(Settings::DatabasePassword)), &s, &detail);
    if (status)
        *status = s;
    if (db || !message)
        return db;
    const QString file = QDir::toNativeSeparators(path);
    const QString settings = QDir::toNativeSeparators(Settings::filePath());
    switch (s) {
    case Database::OpenStatus::NotFound:
        *message = detail;
        break;
    case Database::OpenStatus::NoKey:
        *message = QStringLiteral("No se puede abrir la base de datos %1.\n"
                                  "Falta su clave: el valor database/password del archivo de configuración %2.")
                       .arg(file, settings);
        break;
    case Database::OpenStatus::WrongKeyOrDamaged:
        *message = QStringLiteral("No se puede abrir la base de datos %1.\n"
                                  "La clave de la base de datos no es la correcta o el archivo está dañado.\n"
                                  "La clave es el valor database/password del archivo de configuración %2.")
                       .arg(file, settings);
        break;
    default:
        *message = QStringLiteral("No se puede abrir la base de datos %1.\n%2").arg(file, detail);
        break;
    }
    return db;
}

} // namespace ProgramDatabase
