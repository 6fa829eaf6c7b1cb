/*
 * Wraps a FolderTree in a header-less tree view and reports the current folder's path. setPath
 * opens the folders above, makes the folder current and turns following on. follow then centres it
 * again whenever the model inserts rows or changes its layout, until a mouse press, key, wheel
 * turn or scroll bar drag turns following off.
 */
#include "widgets/FolderList.h"

#include "widgets/FolderTree.h"

#include <QHeaderView>
#include <QScrollBar>

FolderList::FolderList(QWidget *parent) : QTreeView(parent)
{
    model_ = new FolderTree(this);
    setModel(model_);
    header()->hide();

    // Each change of current folder first reads again a folder left unreadable, then emits its
    // path.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        model_->openAgain(current);
        emit pathChanged(current.isValid() ? model_->filePath(current) : QString());
    });
    // A folder clicked or opened again, that may have become readable.
    connect(this, &QAbstractItemView::pressed, model_, &FolderTree::openAgain);
    connect(this, &QAbstractItemView::activated, model_, &FolderTree::openAgain);
    // Connected after the view's own handlers, so the rows are laid out anew
    // when these run.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FolderList::follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &FolderList::follow);
    // Dragging the scroll bar counts as the user acting, as the mouse, keys and wheel do.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { following_ = false; });
}

QString FolderList::path() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

bool FolderList::setPath(const QString &path)
{
    const QModelIndex index = model_->index(path);
    if (!index.isValid())
        return false;
    // The folders above are opened so that the row is shown.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        expand(above);
    // A folder found unreadable earlier is read again before it becomes current.
    model_->openAgain(index);
    setCurrentIndex(index);
    following_ = true;
    bringIntoView();
    return true;
}

void FolderList::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    bringIntoView();
}

void FolderList::mousePressEvent(QMouseEvent *event)
{
    following_ = false;
    QTreeView::mousePressEvent(event);
}

void FolderList::keyPressEvent(QKeyEvent *event)
{
    following_ = false;
    QTreeView::keyPressEvent(event);
}

void FolderList::wheelEvent(QWheelEvent *event)
{
    following_ = false;
    QTreeView::wheelEvent(event);
}

void FolderList::follow()
{
    if (following_)
        bringIntoView();
}

void FolderList::bringIntoView()
{
    const QModelIndex current = currentIndex();
    // Does nothing when no folder is current.
    if (current.isValid())
        scrollTo(current, QAbstractItemView::PositionAtCenter);
}
