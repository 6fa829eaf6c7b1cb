#include "widgets/FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>

FolderList::FolderList(QWidget *parent) : QTreeView(parent)
{
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        emit pathChanged(current.isValid() ? model_->filePath(current) : QString());
    });
    // Connected after the view's own handlers, so the rows are laid out anew
    // when these run.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FolderList::follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &FolderList::follow);
    connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderList::follow);
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { following_ = false; });
}

QString FolderList::path() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

bool FolderList::setPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QModelIndex index = model_->index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid())
        return false;
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        expand(above);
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
    if (current.isValid())
        scrollTo(current, QAbstractItemView::PositionAtCenter);
}
