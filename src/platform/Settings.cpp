/*
 * Settings come from tolvena.ini in the folder given to setProgramFolder, and any key that file
 * lacks is answered by the shipped :/tolvena.ini defaults. The folder's file is opened anew for
 * every read and write, so nothing is cached.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>

namespace {
QString &folder()
{
    static QString f;
    return f;
}

QSettings &defaults()
{
    static QSettings s(QStringLiteral(":/tolvena.ini"), QSettings::IniFormat);
    return s;
}

QString iniPath() { return QDir(folder()).filePath(QStringLiteral("tolvena.ini")); }
} // namespace

namespace Settings {

void setProgramFolder(const QString &f) { folder() = f; }
QString programFolder() { return folder(); }
QString filePath() { return iniPath(); }

QVariant defaultValue(const QString &key) { return defaults().value(key); }

QVariant value(const QString &key)
{
    // With no folder set, the local file is skipped and only the shipped default answers.
    if (!folder().isEmpty()) {
        QSettings local(iniPath(), QSettings::IniFormat);
        if (local.contains(key))
            return local.value(key);
    }
    return defaultValue(key);
}

QString text(const QString &key) { return value(key).toString(); }

void setValue(const QString &key, const QVariant &v)
{
    QSettings local(iniPath(), QSettings::IniFormat);
    local.setValue(key, v);
    local.sync();
}

} // namespace Settings
