// The login window: lists the users, checks the chosen user's password and
// makes that user the current user; remembers a default user and a login;
// opens the new-user dialog; carries the internet-permission box.
#pragma once

#include <QDialog>
#include <QMap>

class LabelButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);

    void Listar();
    void movimiento(const QString &Tipo);
    static void PonerBackcolor(LabelButton *Control, const QColor &Color);

    void Entrar_Click();
    void nuevo_usuario_Click();
    void PredeUser_Click();
    void Label1_Click();
    void Check1_Click();
    void List1_Click();

    // True while the password box shows the mask of the remembered login.
    bool showsRememberedLogin() const { return claveRecordada_; }

    // The word the password box opens with, and the mask of a remembered login.
    static QString placeholderWord() { return QStringLiteral("clave"); }
    static QString rememberedMask() { return QStringLiteral("recordada"); }

    QListWidget *List1 = nullptr;
    QLineEdit *Clave = nullptr;
    QMap<int, LabelButton *> Entrar;
    QMap<int, LabelButton *> nuevo_usuario;
    LabelButton *PredeUser = nullptr;
    LabelButton *Label1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QMap<int, LabelButton *> fondo;
    QLabel *Label2 = nullptr;
    QLabel *Image2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveSelection(int step);
    bool claveRecordada_ = false;
    // The user has typed into the password box since it was filled or its
    // text was refused.
    bool claveTyped_ = false;
};
