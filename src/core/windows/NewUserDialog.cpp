/*
 * Collects a new user's name and a password typed twice, hands all three texts to
 * UserAccounts::newUserProblem, and adds the user only when that returns no problem text. The
 * three boxes are built from one table. An event filter moves the focus down the boxes on Enter,
 * and Esc is swallowed. That leaves Aceptar, which accepts after the add, and Cancelar, which
 * rejects; LoginWindow shows the dialog modally and lists the users again afterwards.
 */
#include "core/windows/NewUserDialog.h"

#include "core/MainWindowLink.h"
#include "core/SlotGuard.h"
#include "core/UserAccounts.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

NewUserDialog::NewUserDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewUser"));
    setWindowTitle(QStringLiteral("Usuario Nuevo"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(6015), twipsToPixels(2220));

    struct Field {
        // This is a reference to the member pointer, so assigning f.box below sets NOMBRE, Clave1
        // or Clave2 themselves.
        QLineEdit *&box;
        const char *name;
        const char *label;
        int top;
        int width;
        int maxLength;
        bool secret;
    };
    // The name takes up to 50 characters and each password up to 10; each label sits 30 twips
    // lower than its box.
    Field fields[] = {{NOMBRE, "NOMBRE", "Nombre", 180, 3900, 50, false},
                      {Clave1, "Clave1", "Clave", 630, 1800, 10, true},
                      {Clave2, "Clave2", "Reentrar clave", 1080, 1800, 10, true}};
    for (Field &f : fields) {
        auto *label = new QLabel(QString::fromUtf8(f.label), this);
        label->setGeometry(twipsRect(240, f.top + 30, 1560, 285));
        f.box = new QLineEdit(this);
        f.box->setObjectName(QString::fromLatin1(f.name));
        f.box->setGeometry(twipsRect(1860, f.top, f.width, 345));
        f.box->setMaxLength(f.maxLength);
        if (f.secret) {
            f.box->setEchoMode(QLineEdit::Password);
            f.box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
        }
        f.box->installEventFilter(this);
    }
    // Tab follows the same order as Enter does in eventFilter.
    setTabOrder(NOMBRE, Clave1);
    setTabOrder(Clave1, Clave2);

    Aceptar = new LabelButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setGeometry(twipsRect(4080, 1680, 900, 300));
    Cancelar = new LabelButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(twipsRect(4980, 1680, 900, 300));
    for (LabelButton *b : {Aceptar, Cancelar}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setForeColor(colorFromNumber(0x00800000));
    }
    connect(Aceptar, &LabelButton::clicked, this, &NewUserDialog::Aceptar_Click);
    connect(Cancelar, &LabelButton::clicked, this, &NewUserDialog::Cancelar_Click);

    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    CenterForm(this);
}

void NewUserDialog::Aceptar_Click()
{
    // A refused write is reported and the dialog stays open with its texts.
    guarded(ErrorPlace::NewUserAccept, [this] {
        // An empty text means every check passed. Anything else is shown as it is, and the dialog
        // stays open for a correction.
        const QString problem = UserAccounts::newUserProblem(NOMBRE->text(), Clave1->text(), Clave2->text());
        if (!problem.isEmpty()) {
            services().msgBox(problem, Msg::Information, QStringLiteral("Atención"));
            return;
        }
        // accept() runs only after addUser has returned.
        UserAccounts::addUser(NOMBRE->text(), Clave1->text());
        accept();
    });
}

void NewUserDialog::Cancelar_Click() { reject(); }

bool NewUserDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on Clave2 is also consumed but moves nothing, so it never submits; the user has to
        // click Aceptar.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == NOMBRE)
                Clave1->setFocus();
            else if (watched == Clave1)
                Clave2->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NewUserDialog::keyPressEvent(QKeyEvent *event)
{
    // The dialog closes only through its two labels.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
