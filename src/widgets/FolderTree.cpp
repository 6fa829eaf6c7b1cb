#include "widgets/FolderTree.h"

#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <algorithm>
#include <utility>

struct FolderTree::Node {
    QString name;
    QString path;
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    int row = 0;  // among its parent's children
    bool read = false;
    // Its last reading found it unreadable, so that it listed nothing.
    bool unreadable = false;
    bool watched = false;
    // Named by a path asked for: listed even when hidden, while it exists.
    bool named = false;

    // Numbers the children from `first` on, after a change there.
    void numberFrom(int first)
    {
        for (size_t k = size_t(first); k < children.size(); ++k)
            children[k]->row = int(k);
    }
    Node *child(const QString &childName) const
    {
        const auto it = std::find_if(children.begin(), children.end(), [&](const auto &n) { return n->name == childName; });
        return it == children.end() ? nullptr : it->get();
    }
};

namespace {

// The names of a folder's subfolders in the order the list shows them: by
// name whatever the letter case, the digits in a name read as numbers
// ("2024-9" before "2024-10").
QStringList subfolders(const QString &path, const QStringList &alsoNamed)
{
    QStringList names = QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QDir folder(path);
    for (const QString &name : alsoNamed)
        if (!names.contains(name) && QFileInfo(folder.filePath(name)).isDir())
            names << name;
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    byName.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&byName](const QString &a, const QString &b) {
        const int order = byName.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

const QFileIconProvider &icons()
{
    static const QFileIconProvider provider;
    return provider;
}

} // namespace

FolderTree::FolderTree(QObject *parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>())
{
    root_->read = true;
    for (const QFileInfo &drive : QDir::drives()) {
        auto node = std::make_unique<Node>();
        node->path = QDir::cleanPath(drive.absoluteFilePath());
        node->name = QDir::toNativeSeparators(node->path);
        node->parent = root_.get();
        root_->children.push_back(std::move(node));
    }
    root_->numberFrom(0);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FolderTree::showChanges);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        changed_.insert(path);
        if (!settle_.isActive())
            settle_.start();
    });
}

FolderTree::~FolderTree() = default;

FolderTree::Node *FolderTree::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTree::indexOf(const Node *node) const
{
    return node == root_.get() ? QModelIndex() : createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex FolderTree::index(int row, int column, const QModelIndex &parent) const
{
    const Node *above = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(above->children.size()))
        return QModelIndex();
    return createIndex(row, 0, above->children[size_t(row)].get());
}

QModelIndex FolderTree::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOf(nodeOf(child)->parent) : QModelIndex();
}

int FolderTree::rowCount(const QModelIndex &parent) const { return int(nodeOf(parent)->children.size()); }

int FolderTree::columnCount(const QModelIndex &) const { return 1; }

QVariant FolderTree::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->name;
    case Qt::DecorationRole:
        return icons().icon(node->parent == root_.get() ? QFileIconProvider::Drive : QFileIconProvider::Folder);
    default:
        return QVariant();
    }
}

// A folder not read yet may have subfolders: it shows that it can open.
bool FolderTree::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    return !node->read || !node->children.empty();
}

bool FolderTree::canFetchMore(const QModelIndex &parent) const { return !nodeOf(parent)->read; }

void FolderTree::fetchMore(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (!node->read)
        read(node);
}

QString FolderTree::filePath(const QModelIndex &index) const { return index.isValid() ? nodeOf(index)->path : QString(); }

FolderTree::Node *FolderTree::walk(const QString &path, bool reading)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return nullptr;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    Node *node = nullptr;
    for (const auto &drive : root_->children)
        if (clean.startsWith(drive->path, Qt::CaseInsensitive) && (!node || drive->path.size() > node->path.size()))
            node = drive.get();
    if (!node)
        return nullptr;
    for (const QString &step : clean.mid(node->path.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (reading && !node->read)
            read(node);
        Node *next = node->child(step);
        // Made since its folder was read, or hidden: read again with it.
        if (!next && reading) {
            read(node, step);
            next = node->child(step);
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QModelIndex FolderTree::index(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return QModelIndex();
    const Node *node = walk(path, true);
    return node ? indexOf(node) : QModelIndex();
}

void FolderTree::openAgain(const QModelIndex &index)
{
    if (Node *node = nodeOf(index); node->read && node->unreadable)
        read(node);
}

void FolderTree::read(Node *node, const QString &alsoNamed)
{
    QStringList named;
    for (const auto &child : node->children)
        if (child->named)
            named << child->name;
    if (!alsoNamed.isEmpty())
        named << alsoNamed;
    // A folder that may be passed through but not listed lists only the
    // subfolders a path named: each is found by its own name.
    node->unreadable = !QFileInfo(node->path).isReadable();
    const QStringList names = subfolders(node->path, named);
    const QSet<QString> present(names.begin(), names.end());
    const QModelIndex parent = indexOf(node);

    // The rows whose folder is gone, from the last up; the others keep
    // their order, which is the order of the names read.
    for (int row = int(node->children.size()) - 1; row >= 0; --row) {
        if (present.contains(node->children[size_t(row)]->name))
            continue;
        beginRemoveRows(parent, row, row);
        unwatch(node->children[size_t(row)].get());
        node->children.erase(node->children.begin() + row);
        node->numberFrom(row);
        endRemoveRows();
    }
    // Each run of new folders where it stands among them.
    for (int row = 0; row < names.size();) {
        const QString kept = row < int(node->children.size()) ? node->children[size_t(row)]->name : QString();
        if (names[row] == kept) {
            ++row;
            continue;
        }
        int last = row;
        while (last + 1 < names.size() && names[last + 1] != kept)
            ++last;
        beginInsertRows(parent, row, last);
        for (int k = row; k <= last; ++k) {
            auto child = std::make_unique<Node>();
            child->name = names[k];
            child->path = QDir(node->path).filePath(names[k]);
            child->parent = node;
            node->children.insert(node->children.begin() + k, std::move(child));
        }
        node->numberFrom(row);
        endInsertRows();
        row = last + 1;
    }
    if (!alsoNamed.isEmpty())
        if (Node *asked = node->child(alsoNamed))
            asked->named = true;
    node->read = true;
    // A folder that cannot be read may not be watched either: it is watched
    // from the first reading that can.
    if (!node->watched)
        node->watched = watcher_.addPath(node->path);
    // A change of a folder's permissions is reported to the folder above
    // it: the subfolders found unreadable are read again.
    for (const auto &child : node->children)
        if (child->unreadable && QFileInfo(child->path).isReadable())
            read(child.get());
}

void FolderTree::unwatch(const Node *node)
{
    if (!node->read)
        return;
    if (node->watched)
        watcher_.removePath(node->path);
    changed_.remove(node->path);
    for (const auto &child : node->children)
        unwatch(child.get());
}

void FolderTree::showChanges()
{
    const QSet<QString> changed = std::exchange(changed_, {});
    for (const QString &path : changed)
        if (Node *node = walk(path, false); node && node->read)
            read(node);
}
