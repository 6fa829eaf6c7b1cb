// A folder list: the tree of the file system's folders with one folder
// current. Folders made or removed by other programs arrive while the list
// is shown, each arrival moving the rows (see FolderTree); so a folder made
// current by setPath is kept in view as they arrive, until the user acts in
// the list, and is brought into view again whenever the list is shown.
#pragma once

#include <QTreeView>

class FolderTree;

class FolderList : public QTreeView {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    // The current folder's path, empty when none is current.
    QString path() const;
    // Makes the folder current, opens the folders above it and scrolls it
    // into view. False (and nothing changes) when the path is no folder.
    bool setPath(const QString &path);
    FolderTree *folders() const { return model_; }

signals:
    // The current folder changed, by the user or by setPath.
    void pathChanged(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void bringIntoView();
    void follow();

    FolderTree *model_ = nullptr;
    // True from setPath until the user acts in the list.
    bool following_ = false;
};
