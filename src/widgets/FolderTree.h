// The file system's folders as a tree model for a folder list: the drives
// at the top, each folder's subfolders (hidden ones left out, unless a path
// asked for names one) read when the list first needs them, sorted by name.
// A folder found unreadable lists only the subfolders a path named (found
// when it may be passed through), and is read again when it is opened again
// or when its permissions change (reported to the folder above it). Every folder read is watched, from the first reading that can
// read it. A change reported there is not shown at
// once: the folders that changed are read again when the settle timer runs
// out, at most once per interval however often other programs write into
// them, and only the rows that differ are inserted or removed, so files
// written beside the folders shown change nothing on the screen.
#pragma once

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <memory>
#include <vector>

class FolderTree : public QAbstractItemModel {
    Q_OBJECT
public:
    // How long a change waits before it is shown, and before the next one.
    static constexpr int kSettleMs = 400;

    explicit FolderTree(QObject *parent = nullptr);
    ~FolderTree() override;

    // The row of a folder, reading the folders above it as needed; invalid
    // when the path is no folder.
    QModelIndex index(const QString &path);
    QString filePath(const QModelIndex &index) const;
    // A folder opened again by the user: read again when its last reading
    // found it unreadable.
    void openAgain(const QModelIndex &index);

    // Started by the first change reported while it is not running; when
    // it runs out, showChanges runs.
    QTimer &settleTimer() { return settle_; }
    // The folders whose reported changes wait for the settle timer.
    const QSet<QString> &changesWaiting() const { return changed_; }
    // Reads again the folders whose changes were reported and shows what
    // differs in their subfolders.
    void showChanges();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    // The folder's node; with `reading`, the folders on the way are read
    // (again, for one not listed yet). Null when there is none.
    Node *walk(const QString &path, bool reading);
    // Lists the folder's subfolders, and `alsoNamed` even when hidden, and
    // brings its rows to them; a folder read is watched from then on.
    void read(Node *node, const QString &alsoNamed = QString());
    // Stops watching a folder and every folder read under it.
    void unwatch(const Node *node);

    std::unique_ptr<Node> root_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QSet<QString> changed_;
};
