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

bool makePrivateFolder(const QString &path)
{
    if (::mkdir(nativePath(path).constData(), FolderMode) == 0)
        return true;
    return errno == EEXIST && QFileInfo(path).isDir();
}

bool createPrivateFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}
