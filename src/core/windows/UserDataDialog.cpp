/*
 * Edits the mail settings of the logged-in user. The provider named in the settings is read once
 * into provider_, five boxes are built and filled from the user's stored row, and Aceptar writes
 * them back through Guardar. The boxes' object names are the table's column names while their
 * captions tell what they hold: Direccion holds the POP server, Poblacion the SMTP server and
 * CodigoPost the POP user. Picking the provider in the combo fills those three boxes from the
 * e-mail address through autoConfigure. user_ is set only when the row was read, and Guardar
 * writes only then.
 */
#include "core/windows/UserDataDialog.h"

#include "core/Globals.h"
#include "core/MainWindowLink.h"
#include "core/SlotGuard.h"
#include "core/UserAccounts.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

MailProvider MailProvider::fromSettings()
{
    MailProvider p;
    p.name = Settings::text(QStringLiteral("mail/provider"));
    p.domain = Settings::text(QStringLiteral("mail/domain"));
    p.pop = Settings::text(QStringLiteral("mail/pop"));
    p.smtp = Settings::text(QStringLiteral("mail/smtp"));
    p.signup = Settings::text(QStringLiteral("mail/signup"));
    return p;
}

std::optional<MailServers> autoConfigure(const MailProvider &provider, const QString &address)
{
    if (provider.domain.isEmpty() || !address.contains(QLatin1Char('@') + provider.domain))
        return std::nullopt;
    // The check above guarantees an '@', so the user is everything before the first one.
    return MailServers{provider.pop, provider.smtp, address.left(address.indexOf(QLatin1Char('@')))};
}

namespace {
// The names are in the same order as the boxes built below, and the loop's counter picks each one.
const char *const kColumns[] = {"NOMBRE", "email", "Direccion", "Poblacion", "CodigoPost"};
}

UserDataDialog::UserDataDialog(QWidget *parent) : QDialog(parent), provider_(MailProvider::fromSettings())
{
    setObjectName(QStringLiteral("DatosUsuario"));
    setWindowTitle(QStringLiteral("  Datos Correo Usuario... DCU."));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(5400), twipsToPixels(3780));

    struct Field {
        QLineEdit *&box;
        const char *label;
    };
    Field fields[] = {{NOMBRE, "Nombre Usuario"},  {email, "E-mail"},   {Direccion, "Servidor Pop"},
                      {Poblacion, "Servidor Smtp"}, {CodigoPost, "Usuario"}};
    // Rows are 420 twips apart: boxes at 180, 600, 1020, 1440 and 1860, the combo row at 2280, and
    // the buttons 600 lower at 2880.
    int top = 180;
    int i = 0;
    for (Field &f : fields) {
        auto *label = new QLabel(QString::fromUtf8(f.label), this);
        label->setGeometry(twipsRect(180, top + 30, 1620, 285));
        f.box = new QLineEdit(this);
        f.box->setObjectName(QString::fromLatin1(kColumns[i++]));
        f.box->setGeometry(twipsRect(1860, top, 3300, 330));
        top += 420;
    }
    auto *comboLabel = new QLabel(QStringLiteral("Configuracion automatica para :"), this);
    comboLabel->setGeometry(twipsRect(180, top + 60, 2700, 285));
    // The caption is shown whole whatever the font: the box starts after it
    // and ends with the boxes above; the window widens only when the box
    // would be too narrow for its entries.
    comboLabel->resize(std::max(comboLabel->width(), comboLabel->sizeHint().width()), comboLabel->height());
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The combo starts with neither entry shown; choosing the blank one does nothing in
    // Combo1_Click.
    Combo1->addItems({provider_.name, QStringLiteral(" ")});
    Combo1->setCurrentIndex(-1);
    const QRect combo = twipsRect(2940, top, 2220, 330);
    // Example: a caption ending at pixel 209 with a 4-pixel gap puts the box at 214, even when its
    // designed left is 196. The width then runs to the designed right edge, but never below the
    // combo's minimum size hint.
    const int comboLeft = std::max(combo.left(), comboLabel->geometry().right() + 1 + twipsToPixels(60));
    const int comboWidth = std::max(combo.right() + 1 - comboLeft, Combo1->minimumSizeHint().width());
    Combo1->setGeometry(comboLeft, combo.top(), comboWidth, combo.height());
    // The window keeps a 240-twip margin to the right of the combo, widening only when the combo
    // was pushed past its designed edge.
    setFixedWidth(std::max(width(), Combo1->geometry().right() + 1 + twipsToPixels(240)));
    top += 600;

    Aceptar = new LabelButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setGeometry(twipsRect(3060, top, 1000, 300));
    Cancelar = new LabelButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(twipsRect(4140, top, 1020, 300));
    for (LabelButton *b : {Aceptar, Cancelar}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setForeColor(colorFromNumber(0x00800000));
    }
    connect(Aceptar, &LabelButton::clicked, this, &UserDataDialog::Aceptar_Click);
    connect(Cancelar, &LabelButton::clicked, this, &UserDataDialog::Cancelar_Click);
    // activated fires for the user's choices only, including when the same entry is picked again.
    connect(Combo1, &QComboBox::activated, this, &UserDataDialog::Combo1_Click);

    // Load.
    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    CenterForm(this);
    guarded(ErrorPlace::UserDataLoad, [this] {
        // The row read is that of the user logged in when the dialog opens.
        const qint64 user = g().user;
        const std::optional<UserAccounts::MailSettings> mail = UserAccounts::mailSettings(user);
        if (!mail)
            return;
        showBoxText(NOMBRE, mail->nombre);
        showBoxText(email, mail->email);
        showBoxText(Direccion, mail->pop);
        showBoxText(Poblacion, mail->smtp);
        showBoxText(CodigoPost, mail->usuarioPop);
        // user_ is set last, so an exception while filling the boxes leaves it empty and Guardar
        // writes nothing.
        user_ = user;
    });
}

void UserDataDialog::Guardar()
{
    // A refused write is reported and the window stays open with its texts.
    guarded(ErrorPlace::UserDataSave, [this] {
        // No row was read (nobody logged in, or a read already reported):
        // nothing is written over columns the boxes never showed.
        if (user_) {
            UserAccounts::saveMailSettings(
                *user_, {NOMBRE->text(), email->text(), Direccion->text(), Poblacion->text(), CodigoPost->text()});
        }
        // The dialog is accepted even when nothing was written.
        accept();
    });
}

void UserDataDialog::Aceptar_Click() { Guardar(); }

void UserDataDialog::Cancelar_Click() { reject(); }

void UserDataDialog::Combo1_Click()
{
    const QString choice = Combo1->currentText();
    // The blank entry is ignored, and any text other than the provider's name is refused.
    if (choice == QLatin1String(" "))
        return;
    if (choice != provider_.name) {
        services().msgBox(QStringLiteral("Opcion desconocida"), Msg::Critical, QStringLiteral("Atencion"));
        return;
    }
    // This uses the address as currently typed in the email box, not the stored one; NOMBRE and
    // email stay as they are.
    const std::optional<MailServers> servers = autoConfigure(provider_, email->text());
    if (!servers) {
        services().msgBox(QStringLiteral("Formato de correo no reconocido."), Msg::Critical,
                          QStringLiteral("Atención"));
        return;
    }
    showBoxText(Direccion, servers->pop);
    showBoxText(Poblacion, servers->smtp);
    showBoxText(CodigoPost, servers->user);
}

// The sign-up page comes from the settings: it opens only as a web address.
void UserDataDialog::AbrirAlta()
{
    // The address is provider_.signup as it stands, read from the settings when the dialog was
    // built.
    guarded(ErrorPlace::UserDataSignup, [this] { openWebAddress(QUrl(provider_.signup)); });
}
