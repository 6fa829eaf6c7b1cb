#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t FileMode = 0600;
constexpr mode_t FolderMode = 0700;

// A replacement's temporary is named by mkostemp after this pattern: a short
// fixed name (one derived from the target's could pass the longest name the
// folder allows), its X's turned into letters and digits.
constexpr char TemporaryPattern[] = ".tolvena-XXXXXX";
constexpr size_t TemporaryPrefixLength = sizeof ".tolvena-" - 1;

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

bool isTemporaryName(const char *name)
{
    if (std::strlen(name) != sizeof TemporaryPattern - 1 ||
        std::strncmp(name, TemporaryPattern, TemporaryPrefixLength) != 0)
        return false;
    for (const char *c = name + TemporaryPrefixLength; *c; ++c) {
        const bool letterOrDigit = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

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
    QByteArray pattern = nativePath(QDir(QFileInfo(path_).absolutePath()).filePath(QLatin1String(TemporaryPattern)));
    // mkostemp makes the file with O_EXCL and mode 0600.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // Held while the file is written, so that the clearing of leftovers by
    // another run of the program passes it by; the system lets go of it when
    // the process ends, however it ends.
    [[maybe_unused]] const int held = ::flock(fd_, LOCK_EX | LOCK_NB);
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

bool FileReplacement::commit(Sync sync)
{
    if (fd_ < 0 || failed_) {
        cancel();
        return false;
    }
    const bool synced = sync == Sync::Skip || ::fsync(fd_) == 0;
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

bool replaceFile(const QString &path, const QByteArray &bytes, FileReplacement::Sync sync)
{
    FileReplacement file(path);
    return file.open() && file.write(bytes) && file.commit(sync);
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

int removeLeftoverTemporaries(const QString &folder)
{
    const int dir = ::open(nativePath(QDir::cleanPath(folder)).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return 0;
    struct stat st {};
    DIR *entries = ::fstat(dir, &st) == 0 && isOwnFolder(st) ? ::fdopendir(dir) : nullptr;
    if (!entries) {
        ::close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(entries)) {
        const char *name = entry->d_name;
        struct stat named {};
        // Looked at before it is opened: a device or a FIFO is never opened.
        if (!isTemporaryName(name) || ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode))
            continue;
        const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        // A replacement under way holds its file; the one opened must still
        // be the one under the name.
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dir, name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(entries); // closes `dir` too
    return removed;
}

bool createPrivateFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}
