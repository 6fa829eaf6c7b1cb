// What the tests of the program's writes check: a symbolic link planted under
// the name a file is written to, and the mode a file or folder is created with.
#pragma once

#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The permission bits of the entry itself (a link is not followed); 0 when
// nothing is there.
inline unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A umask that lets group and others read (022) while the test runs, so that
// a mode that is only the umask's doing does not pass for the program's.
class PermissiveUmask {
public:
    PermissiveUmask() : before_(::umask(022)) {}
    ~PermissiveUmask() { ::umask(before_); }
    PermissiveUmask(const PermissiveUmask &) = delete;
    PermissiveUmask &operator=(const PermissiveUmask &) = delete;

private:
    mode_t before_;
};

// A link planted under `name`, pointing at a file of another folder that
// holds known bytes: the victim a write through the link would change.
class PlantedLink {
public:
    explicit PlantedLink(const QString &name) : name_(name)
    {
        writeBytes(victim(), victimBytes());
        EXPECT_TRUE(QFile::link(victim(), name)) << name.toStdString();
    }

    QString name() const { return name_; }
    QString victim() const { return outside_.filePath(QStringLiteral("victima")); }
    static QByteArray victimBytes() { return QByteArrayLiteral("intacto\n"); }

    bool victimUntouched() const { return bytesOf(victim()) == victimBytes(); }
    bool stillALink() const { return QFileInfo(name_).isSymLink(); }
    // The write replaced the link by a file of its own, its owner's only.
    bool replacedByPrivateFile() const
    {
        return !stillALink() && QFileInfo(name_).isFile() && modeOf(name_) == 0600u;
    }

private:
    QString name_;
    QTemporaryDir outside_;
};
