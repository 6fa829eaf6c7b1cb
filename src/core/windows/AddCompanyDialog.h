// The dialog that adds one company to the company table: its ticker, short
// name, full name and the link to its page on the company-information site.
// A caller may preset the ticker box before showing it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class LabelButton;

class AddCompanyDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddCompanyDialog(QWidget *parent = nullptr);

    QLabel *Titulo;
    QLabel *Label1; // " TICKER"
    QLabel *Label2; // " EMPRESA (11)"
    QLabel *Label3; // "NOMBRE EMPRESA"
    QLabel *Label4; // "  Enlace a Invertía"
    QLineEdit *ABREVIATURA3;
    QLineEdit *ABREVIATURA11;
    QLineEdit *NOMBRE;
    QLineEdit *Invertia;
    LabelButton *Aceptar;
    LabelButton *Cancelar;

    void Aceptar_Click();
    void Cancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
