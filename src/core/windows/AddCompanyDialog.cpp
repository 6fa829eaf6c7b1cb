/*
 * Builds the add-company dialog in code, with every position and size given in twips and converted
 * to pixels. Keystrokes in the ticker, short-name and full-name boxes pass through the dialog's
 * event filter, which turns typed letters into capitals. Aceptar gathers the four texts into a
 * NewCompany and hands it to addCompany under the error guard. The dialog closes only when the
 * company was added, and Cancelar rejects it.
 */
#include "core/windows/AddCompanyDialog.h"

#include "core/CompanyCodes.h"
#include "core/SlotGuard.h"
#include "platform/Services.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// A rectangle given in twips.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit *makeBox(QWidget *parent, const char *name, int maxLength, QRect geometry)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // A maxLength of 0 leaves the toolkit's default limit in place, as for the link box.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setGeometry(geometry);
    return box;
}

LabelButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *button = new LabelButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAlignment(Qt::AlignCenter);
    // The label is drawn as a raised panel with a pointing cursor so that it reads as a button.
    button->setFrameStyle(QFrame::Panel | QFrame::Raised);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

AddCompanyDialog::AddCompanyDialog(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AddEmpresa"));
    setWindowTitle(QString());
    // At 15 twips per pixel, 10965 by 2790 twips would be 731 by 186 pixels.
    setFixedSize(twipsToPixels(10965), twipsToPixels(2790));

    Titulo = makeLabel(this, "Titulo", QStringLiteral("Añadir Empresa"), twipsRect(240, 120, 6000, 420));
    QFont big = Titulo->font();
    // The title font is four points larger than the default, and bold.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Titulo->setFont(big);

    Label1 = makeLabel(this, "Label1", QStringLiteral(" TICKER"), twipsRect(240, 720, 1095, 255));
    Label2 = makeLabel(this, "Label2", QStringLiteral(" EMPRESA (11)"), twipsRect(1455, 720, 1935, 255));
    Label3 = makeLabel(this, "Label3", QStringLiteral("NOMBRE EMPRESA"), twipsRect(3510, 720, 7215, 255));
    // The length caps are 5 for the ticker, 11 for the short name (as its label says) and 65 for
    // the full name; the link box has none.
    ABREVIATURA3 = makeBox(this, "ABREVIATURA3", 5, twipsRect(240, 975, 1095, 315));
    ABREVIATURA11 = makeBox(this, "ABREVIATURA11", 11, twipsRect(1455, 975, 1935, 315));
    NOMBRE = makeBox(this, "NOMBRE", 65, twipsRect(3510, 975, 7215, 315));
    Label4 = makeLabel(this, "Label4", QStringLiteral("  Enlace a Invertía"), twipsRect(240, 1440, 4000, 255));
    Invertia = makeBox(this, "Invertia", 0, twipsRect(240, 1695, 10485, 315));
    Aceptar = makeButton(this, "Aceptar", QStringLiteral("Aceptar"), twipsRect(7965, 2220, 1320, 375));
    Cancelar = makeButton(this, "Cancelar", QStringLiteral("Cancelar"), twipsRect(9405, 2220, 1320, 375));

    setTabOrder(ABREVIATURA3, ABREVIATURA11);
    setTabOrder(ABREVIATURA11, NOMBRE);
    setTabOrder(NOMBRE, Invertia);
    // Only these three boxes are filtered, so a typed link keeps its case.
    for (QLineEdit *box : {ABREVIATURA3, ABREVIATURA11, NOMBRE})
        box->installEventFilter(this);

    connect(Aceptar, &LabelButton::clicked, this, &AddCompanyDialog::Aceptar_Click);
    connect(Cancelar, &LabelButton::clicked, this, &AddCompanyDialog::Cancelar_Click);
    // The dialog is fitted to the screen before it is centred, so centring uses its final size.
    FitFormToScreen(this);
    CenterForm(this);
}

// Typed letters become capitals, accented ones included; pasted text and
// text written by a caller keep their case.
bool AddCompanyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only a printable typed character is handled; keys with empty or control text pass on
        // untouched.
        if (box && !typed.isEmpty() && typed.at(0).isPrint()) {
            QString upper = typed;
            for (QChar &c : upper)
                c = c.toUpper();
            // The key is taken over only when capitals change it. Typing "a" inserts "A" at the
            // cursor, replacing any selection, while "A" or "7" goes through normally.
            if (upper != typed) {
                box->insert(upper);
                // Returning true keeps the original lower-case key from also reaching the box.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddCompanyDialog::Aceptar_Click()
{
    // A refused save is reported and the dialog stays open with its texts.
    guarded(ErrorPlace::AddCompanyAccept, [this] {
        const NewCompany company{NOMBRE->text(), ABREVIATURA3->text(), ABREVIATURA11->text(), Invertia->text()};
        // A false result means no free code was left. The message shows and the dialog stays open
        // with its texts; any thrown failure goes to the guard instead.
        if (!addCompany(company)) {
            services().msgBox(QStringLiteral("No se puede añadir la empresa: no quedan códigos libres."),
                              int(Msg::OKOnly) + Msg::Critical, QStringLiteral("Atención"));
            return;
        }
        // The dialog is accepted only after the company was added.
        accept();
    });
}

// Closes the dialog without adding anything.
void AddCompanyDialog::Cancelar_Click() { reject(); }
