// The logged-in user's name and mail settings, with an automatic set-up for
// one public mail provider.
#pragma once

#include <QDialog>
#include <optional>

class LabelButton;
class QComboBox;
class QLineEdit;

// The provider offered by the automatic set-up (from the settings).
struct MailProvider {
    QString name;
    QString domain;
    QString pop;
    QString smtp;
    QString signup;
    static MailProvider fromSettings();
};

// The boxes that the automatic set-up fills for an e-mail address of the
// provider; nothing when the address is not one of the provider's.
struct MailServers {
    QString pop;
    QString smtp;
    QString user;
};
std::optional<MailServers> autoConfigure(const MailProvider &provider, const QString &email);

class UserDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit UserDataDialog(QWidget *parent = nullptr);

    void Aceptar_Click();
    void Cancelar_Click();
    void Combo1_Click();
    // Writes the boxes into the user's row and closes (bound to no control).
    void Guardar();
    // Opens the provider's sign-up page (bound to no control).
    void AbrirAlta();

    QLineEdit *NOMBRE = nullptr;
    QLineEdit *email = nullptr;
    QLineEdit *Direccion = nullptr;
    QLineEdit *Poblacion = nullptr;
    QLineEdit *CodigoPost = nullptr;
    QComboBox *Combo1 = nullptr;
    LabelButton *Aceptar = nullptr;
    LabelButton *Cancelar = nullptr;

private:
    MailProvider provider_;
    // The user whose row was read at load; nothing with nobody logged in or
    // when the row could not be read (then Aceptar writes nothing).
    std::optional<qint64> user_;
};
