// The new-user dialog: a name and a password typed twice; the user is added
// only when every check passes.
#pragma once

#include <QDialog>

class LabelButton;
class QLineEdit;

class NewUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewUserDialog(QWidget *parent = nullptr);

    void Aceptar_Click();
    void Cancelar_Click();

    QLineEdit *NOMBRE = nullptr;
    QLineEdit *Clave1 = nullptr;
    QLineEdit *Clave2 = nullptr;
    LabelButton *Aceptar = nullptr;
    LabelButton *Cancelar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
