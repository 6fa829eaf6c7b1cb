/*
 * Shows a fixed-size notice that the database file cannot be found, naming the program folder
 * taken from the globals when the dialog is built. Its one push button is the default button; it
 * asks the platform services to exit and then closes the dialog.
 */
#include "core/windows/MissingDatabaseDialog.h"

#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "widgets/LabelButton.h"
#include "platform/Services.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

MissingDatabaseDialog::MissingDatabaseDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NoHay"));
    setWindowTitle(QStringLiteral("Base de datos ausente..."));
    setFixedSize(twipsToPixels(6600), twipsToPixels(3300));

    Label2 = new QLabel(QStringLiteral("El programa no puede localizar el archivo base1.mdb imprescindible para la "
                                       "ejecución del programa."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(twipsRect(240, 180, 6120, 600));

    Label1 = new QLabel(QStringLiteral("Directorio "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(240, 960, 1000, 285));
    Directorio = new QLabel(this);
    Directorio->setObjectName(QStringLiteral("Directorio"));
    Directorio->setGeometry(twipsRect(1260, 960, 5100, 285));
    QFont bold = Directorio->font();
    bold.setBold(true);
    Directorio->setFont(bold);

    Label3 = new QLabel(QStringLiteral("Puede obtener una copia del archivo en la página web del programa."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setGeometry(twipsRect(240, 1500, 4500, 600));
    Label4 = new LabelButton(QStringLiteral("Click Aquí"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twipsRect(4860, 1500, 1500, 285));
    Label4->setForeColor(colorFromNumber(0x00FF0000));

    Command1 = new QPushButton(QStringLiteral("Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(2700, 2520, 1200, 420));
    // As the default button it answers Enter; Esc rejects through QDialog without reaching
    // Command1_Click.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &MissingDatabaseDialog::Command1_Click);

    // Load.
    Directorio->setText(QStringLiteral(" ") + QDir::toNativeSeparators(g().programFolder));
    CenterForm(this);
}

void MissingDatabaseDialog::Command1_Click()
{
    // The exit request comes first; close() runs only once exitProgram has returned.
    services().exitProgram(0);
    close();
}
