// How the program writes a file, whichever file it is: readable and writable
// by its owner only from the moment it exists (files 0600, folders 0700), and
// never through a symbolic link that stands under its name (someone who can
// plant one in a folder the program writes to would have the write land on
// the link's target).
#pragma once

#include <QByteArray>
#include <QString>

// A file written whole under a name. The bytes go to a new file of the same
// folder (mode 0600), which commit() renames over the name: until then the
// name keeps what it held, and the rename replaces a link standing under the
// name instead of following it. A replacement left uncommitted is removed.
class FileReplacement {
public:
    explicit FileReplacement(const QString &path);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    bool open();
    // False once a write failed; the replacement can then only be cancelled.
    bool write(const QByteArray &bytes);
    // Puts the bytes on disk and renames them over the name; false (and the
    // name left as it was) when anything failed on the way. A working copy,
    // made again from another file at each use, skips waiting for the disk:
    // the rename alone keeps a reader from meeting it half written.
    enum class Sync { ToDisk, Skip };
    bool commit(Sync sync = Sync::ToDisk);
    void cancel();

private:
    QString path_;
    QByteArray temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

// Replaces the file at `path` with `bytes`, as FileReplacement does.
bool replaceFile(const QString &path, const QByteArray &bytes,
                 FileReplacement::Sync sync = FileReplacement::Sync::ToDisk);

// Appends `bytes` to an existing regular file. A link under the name, a
// missing file or anything but a regular file is refused (false), and an
// append cut short is taken back, so the file ends as it was or with every
// byte.
bool appendToFile(const QString &path, const QByteArray &bytes);

// Makes the folder readable by its owner only (0700) when nothing stands
// under its name. An existing entry is left as it is, and is used only when
// it is a folder itself (not a link to one), belongs to the user and no one
// else may write in it: whoever could swap the files the program leaves
// there (a day file before its import) must not. False when there is no
// such folder afterwards, with `problem` set to a sentence for the user that
// names the folder and what is wrong with it.
bool makePrivateFolder(const QString &path, QString *problem = nullptr);

// Removes the temporaries that FileReplacement left in `folder` when the
// program was ended before it could commit or cancel them (a killed run):
// the regular files directly in the folder that carry exactly the names it
// gives them, and that no replacement under way holds. Links, folders and
// every other name are left alone, and so is a folder that is a link or not
// the user's. Returns how many were removed.
int removeLeftoverTemporaries(const QString &folder);

// Creates an empty file readable by its owner only (0600); false when
// anything, a link included, already stands under the name.
bool createPrivateFile(const QString &path);
