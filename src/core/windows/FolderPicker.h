// The folder picker. A caller sets gExaminarCancel to no, shows the picker
// modally and, unless gExaminarCancel came back yes, reads the folder from
// Dir1Path(). "Aceptar" only hides the picker, which lives on, so the next
// showing opens where the last choice left it; "Cancelar" (or Esc) and the
// close box unload it, and the next instance() loads a fresh one.
#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

class FolderList;
class LabelButton;
class QComboBox;

class FolderPicker : public QDialog {
    Q_OBJECT
public:
    // The program's one picker, loaded afresh when it was unloaded.
    static FolderPicker *instance();
    // The caller's side: shows the picker modally and returns the folder
    // chosen, or nothing when the user cancelled.
    static std::optional<QString> choose();

    void Drive1_Change();
    void Aceptar_Click();
    void Cancelar_Click();

    // The folder that the folder list shows as chosen.
    QString Dir1Path() const { return path_; }
    void setDir1Path(const QString &path);

    QComboBox *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    LabelButton *Aceptar = nullptr;
    LabelButton *Cancelar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit FolderPicker(QWidget *parent = nullptr);
    QString path_;
    bool unloaded_ = false;
    static QPointer<FolderPicker> instance_;
};
