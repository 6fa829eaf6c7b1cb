// The prompt "Clave: " of the holdings window's statement import: one box
// whose characters are masked, accept and cancel. The typed text is handed
// to the access-code check and cleared; it is never stored or logged.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class AccessCodePrompt : public QDialog {
    Q_OBJECT
public:
    explicit AccessCodePrompt(QWidget *parent = nullptr);

    bool accepted() const { return result() == QDialog::Accepted; }
    QString typed() const;
    // Empties the box.
    void clear();

    QLineEdit *Clave;
    QPushButton *Aceptar;
    QPushButton *Cancelar;
};
