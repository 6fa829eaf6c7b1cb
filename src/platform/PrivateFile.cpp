#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t FileMode = 0600;
constexpr mode_t FolderMode = 0700;

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// A folder, not a link to one, of the user who runs the program.
bool isOwnFolder(const struct stat &st) { return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(); }

// What keeps a folder from holding the program's own files; empty when
// nothing does.
QString folderFault(const struct stat &st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("es un enlace");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("no es una carpeta");
    if (!isOwnFolder(st))
        return QStringLiteral("no es del usuario");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("otros usuarios pueden escribir en ella");
    return QString();
}

// Writes every byte, going on after a partial write or an interruption.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

FileReplacement::FileReplacement(const QString &path) : path_(path) {}

FileReplacement::~FileReplacement() { cancel(); }

bool FileReplacement::open()
{
    cancel();
    // A short fixed name: one derived from the target's could pass the
    // longest name the folder allows.
    QByteArray pattern = nativePath(QDir(QFileInfo(path_).absolutePath()).filePath(QStringLiteral(".tolvena-XXXXXX")));
    // mkostemp makes the file with O_EXCL and mode 0600.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    temporary_ = pattern;
    failed_ = false;
    return true;
}

bool FileReplacement::write(const QByteArray &bytes)
{
    if (fd_ < 0 || failed_)
        return false;
    if (!writeAll(fd_, bytes))
        failed_ = true;
    return !failed_;
}

bool FileReplacement::commit()
{
    if (fd_ < 0 || failed_) {
        cancel();
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || std::rename(temporary_.constData(), nativePath(path_).constData()) != 0) {
        cancel();
        return false;
    }
    temporary_.clear();
    return true;
}

void FileReplacement::cancel()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

bool replaceFile(const QString &path, const QByteArray &bytes)
{
    FileReplacement file(path);
    return file.open() && file.write(bytes) && file.commit();
}

bool appendToFile(const QString &path, const QByteArray &bytes)
{
    // O_NOFOLLOW refuses a link under the name; O_NONBLOCK keeps a FIFO
    // planted there from holding the open.
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool appended = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (appended && !writeAll(fd, bytes)) {
        appended = false;
        [[maybe_unused]] const int taken = ::ftruncate(fd, st.st_size);
    }
    return ::close(fd) == 0 && appended;
}

bool makePrivateFolder(const QString &path, QString *problem)
{
    // Without a last "/", which would have the checks below follow a link.
    const QString clean = QDir::cleanPath(path);
    const QByteArray native = nativePath(clean);
    if (::mkdir(native.constData(), FolderMode) == 0)
        return true;
    const bool existing = errno == EEXIST;
    struct stat st {};
    QString fault;
    if (!existing)
        fault = QStringLiteral("no se puede crear");
    else if (::lstat(native.constData(), &st) != 0)
        fault = QStringLiteral("no se puede comprobar");
    else
        fault = folderFault(st);
    if (fault.isEmpty())
        return true;
    if (problem)
        *problem = QStringLiteral("No se puede usar la carpeta %1: %2.")
                       .arg(QDir::toNativeSeparators(QFileInfo(clean).absoluteFilePath()), fault);
    return false;
}

bool createPrivateFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}
