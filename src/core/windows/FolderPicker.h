// The folder picker. A caller sets gExaminarCancel to no, shows the picker
// modally and, unless gExaminarCancel came back yes, reads the folder from
// Dir1Path(). "Aceptar" only hides the picker, so the next showing opens
// where the last choice left it; "Cancelar" and the close box unload it.
#pragma once

#include <QDialog>
#include <QPointer>

class LabelButton;
class QComboBox;
class QFileSystemModel;
class QTreeView;

class FolderPicker : public QDialog {
    Q_OBJECT
public:
    // The program's one picker, loaded afresh when it was unloaded.
    static FolderPicker *instance();

    void Drive1_Change();
    void Aceptar_Click();
    void Cancelar_Click();

    // The folder that the folder list shows as chosen.
    QString Dir1Path() const { return path_; }
    void setDir1Path(const QString &path);

    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    LabelButton *Aceptar = nullptr;
    LabelButton *Cancelar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit FolderPicker(QWidget *parent = nullptr);
    QFileSystemModel *model_ = nullptr;
    QString path_;
    bool unloaded_ = false;
    static QPointer<FolderPicker> instance_;
};
