/*
 * Builds the frameless login window, fills its user list from UserAccounts and, on Entrar, checks
 * either the remembered login or the typed password. It then makes that account the current user
 * in CurrentState, the main window link and the globals, and accepts. Two flags describe the
 * password box: claveRecordada_ sends Entrar to the remembered-login check, and claveTyped_
 * decides whether a click selects the box text again. The event filter gives the password box its
 * keys (Enter enters, Esc rejects, Up and Down move through the list), while keyPressEvent
 * swallows Enter and Esc everywhere else. Pointer moves over the buttons, the background labels,
 * the list and the window all go through movimiento, which recolours the two button rectangles.
 */
#include "core/windows/LoginWindow.h"

#include "core/CurrentState.h"
#include "core/Globals.h"
#include "core/MainWindowLink.h"
#include "core/SlotGuard.h"
#include "core/UserAccounts.h"
#include "core/windows/NewUserDialog.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/ProgramPicture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace {

// Back colours of the two button rectangles: as designed, and under the
// pointer (&HBBGGRR colour numbers).
constexpr quint32 kEntrarDesign = 0x00C0C000;
constexpr quint32 kNuevoDesign = 0x0080FF80;
// The design colours are set only at construction, because movimiento uses just the Hover and
// Other pairs. After the first pointer move, each rectangle shows its Hover colour while the
// pointer is on its button and its Other colour otherwise.
constexpr quint32 kEntrarHover = 0x00AB9A25;
constexpr quint32 kEntrarOther = 0x00CBBA45;
constexpr quint32 kNuevoHover = 0x00C7BE56;
constexpr quint32 kNuevoOther = 0x00E7DE76;
constexpr quint32 kFondo = 0x00FFFFFF;
constexpr quint32 kBorde = 0x00AB9A25;

} // namespace

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form4"));
    // Without a frame the window has no edge of its own, so paintEvent draws the border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twipsToPixels(6675), twipsToPixels(8220));
    // Tracking lets mouseMoveEvent run with no button held, so moving over the bare window resets
    // both rectangles to their Other colours.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromNumber(kFondo));
    setPalette(pal);
    setAutoFillBackground(true);

    Image2 = named(new QLabel(this), QStringLiteral("Image2"));
    Image2->setPixmap(programPicture());
    Image2->setGeometry(twipsToPixels(1050), twipsToPixels(240), 305, 136);

    fondo[0] = named(new LabelButton(QStringLiteral("Lista de Usuarios"), this), QStringLiteral("fondo"), 0);
    fondo[0]->setGeometry(twipsRect(600, 2400, 5475, 285));
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    List1->setGeometry(twipsRect(600, 2700, 5475, 2310));
    List1->setFont(windowFont(10));
    List1->setMouseTracking(true);
    // The list's viewport takes the moves over its rows, so it needs its own tracking and this
    // filter to reset the button colours as well.
    List1->viewport()->setMouseTracking(true);
    List1->viewport()->installEventFilter(this);

    fondo[1] = named(new LabelButton(QStringLiteral("Clave :"), this), QStringLiteral("fondo"), 1);
    fondo[1]->setGeometry(twipsRect(600, 5250, 1000, 345));
    // The box opens holding the placeholder word as real text; the focus and click selection in
    // eventFilter let the first typed key replace it.
    Clave = named(new QLineEdit(placeholderWord(), this), QStringLiteral("Clave"));
    Clave->setEchoMode(QLineEdit::Password);
    Clave->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
    Clave->setGeometry(twipsRect(1650, 5220, 4425, 375));
    Clave->installEventFilter(this);
    for (LabelButton *l : {fondo[0], fondo[1]})
        l->setFont(windowFont(9, true));

    PredeUser = named(new LabelButton(QStringLiteral("Predeterminar Usuario"), this), QStringLiteral("PredeUser"));
    PredeUser->setGeometry(twipsRect(600, 5730, 2700, 285));
    Label1 = named(new LabelButton(QStringLiteral("Predeterminar Clave"), this), QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(3600, 5730, 2475, 285));
    for (LabelButton *l : {PredeUser, Label1}) {
        l->setFont(windowFont(8));
        l->setForeColor(colorFromNumber(0x00800000));
    }
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Check1 = named(new QCheckBox(QStringLiteral("Permitir conexión a internet"), this), QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(600, 6120, 5475, 300));
    Check1->setChecked(true);

    // Each button is two labels on one rectangle: entry 0 carries the back colour that movimiento
    // changes, and entry 1 the caption, created later so it lies above the rectangle.
    struct Button {
        QMap<int, LabelButton *> &array;
        const char *name;
        const char *caption;
        int left;
        quint32 colour;
    };
    Button buttons[] = {{Entrar, "Entrar", "Entrar", 600, kEntrarDesign},
                        {nuevo_usuario, "nuevo_usuario", "Añadir Usuario", 3495, kNuevoDesign}};
    for (Button &b : buttons) {
        auto *rect = named(new LabelButton(this), QString::fromLatin1(b.name), 0);
        rect->setGeometry(twipsRect(b.left, 6600, 2580, 600));
        rect->setBackColor(colorFromNumber(b.colour));
        auto *caption = named(new LabelButton(QString::fromUtf8(b.caption), this), QString::fromLatin1(b.name), 1);
        caption->setGeometry(twipsRect(b.left, 6600, 2580, 600));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(windowFont(10, true));
        caption->setTransparent();
        // Both halves go into the caller's map through the reference in Button, so Entrar and
        // nuevo_usuario get keys 0 and 1 here.
        b.array[0] = rect;
        b.array[1] = caption;
    }

    Label2 = named(new QLabel(QStringLiteral("(2.007)"), this), QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(600, 7560, 5475, 285));
    Label2->setFont(windowFont(7));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Both halves share the click and move handlers, so a click on the caption or on the rectangle
    // behind it does the same thing. Moves over either background label send "0", which resets
    // both buttons.
    for (int i : {0, 1}) {
        connect(Entrar[i], &LabelButton::clicked, this, &LoginWindow::Entrar_Click);
        connect(nuevo_usuario[i], &LabelButton::clicked, this, &LoginWindow::nuevo_usuario_Click);
        connect(Entrar[i], &LabelButton::mouseMoved, this, [this] { movimiento(QStringLiteral("E")); });
        connect(nuevo_usuario[i], &LabelButton::mouseMoved, this, [this] { movimiento(QStringLiteral("N")); });
        connect(fondo[i], &LabelButton::mouseMoved, this, [this] { movimiento(QStringLiteral("0")); });
    }
    connect(PredeUser, &LabelButton::clicked, this, &LoginWindow::PredeUser_Click);
    connect(Label1, &LabelButton::clicked, this, &LoginWindow::Label1_Click);
    connect(Check1, &QCheckBox::clicked, this, &LoginWindow::Check1_Click);
    // List1_Click moves the focus only while the window is visible, so the row chosen by Listar
    // during construction leaves the focus alone.
    connect(List1, &QListWidget::currentRowChanged, this, &LoginWindow::List1_Click);
    // Typing over the remembered login's mask makes it a password to check.
    connect(Clave, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for the user's own edits only, not for the setText call in Listar, so
        // showing the mask keeps claveRecordada_ set.
        claveRecordada_ = false;
        claveTyped_ = true;
    });

    // Load.
    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    // A users table that cannot be read is reported; the window still opens,
    // so that the user can leave it (and the program end) with Esc.
    Listar();
    FitFormToScreen(this);
    CenterForm(this);
    // Tab goes from the list straight to the password box.
    setTabOrder(List1, Clave);
}

void LoginWindow::Listar()
{
    // Clearing first lets Listar run again after a new user is added without doubling the rows.
    List1->clear();
    guarded(ErrorPlace::LoginList, [this] {
        const UserAccounts::Listing listing = UserAccounts::listUsers();
        if (listing.rememberedLogin) {
            // Without a remembered login, the box text and both flags stay as they were.
            Clave->setText(rememberedMask());
            claveRecordada_ = true;
            claveTyped_ = false;
        }
        List1->addItems(listing.names);
        // A negative row means no selection; the cleared list then keeps no current row, and
        // Entrar refuses until one is chosen.
        const int selected = UserAccounts::initialSelection(listing.names, listing.defaultName);
        if (selected >= 0)
            List1->setCurrentRow(selected);
    });
}

void LoginWindow::List1_Click()
{
    if (isVisible())
        Clave->setFocus();
}

void LoginWindow::Entrar_Click()
{
    guarded(ErrorPlace::LoginEnter, [this] {
        // With no row chosen the account stays empty and the refusal below follows. With
        // claveRecordada_ set the box holds only the mask, so its text is not passed.
        QListWidgetItem *item = List1->currentItem();
        std::optional<UserAccounts::Account> account;
        const QString name = item ? item->text() : QString();
        if (item) {
            account = claveRecordada_ ? UserAccounts::checkRememberedLogin(name)
                                      : UserAccounts::checkPassword(name, Clave->text());
        }
        if (!account) {
            // The refused text stays in the box, but it is no longer what the
            // user is typing: the next click selects it, so the password
            // typed again replaces it instead of going on from its end.
            claveTyped_ = false;
            services().msgBox(QStringLiteral("Clave incorrecta, intentelo de nuevo"), Msg::Information,
                              QStringLiteral("Información"));
            return;
        }
        // The current-state row first: when it cannot be written nobody is
        // logged in, and the stored queries never follow another user.
        CurrentState::setCurrentUser(account->clave);
        if (MainWindowLink *link = mainWindowLink())
            link->setConfiguracion(account->configuracion);
        // The globals change only after both writes above, and accept() ends the modal run with an
        // accepted result.
        g().userName = name;
        g().user = account->clave;
        g().maximoDias = account->maximoDias;
        accept();
    });
}

void LoginWindow::nuevo_usuario_Click()
{
    guarded(ErrorPlace::LoginNewUser, [this] {
        NewUserDialog dialog(this);
        services().showModal(&dialog);
    });
    // Listar runs outside the guard, after the dialog has closed however it closed. A user added
    // there shows at once, and the initial selection is applied again.
    Listar();
}

void LoginWindow::PredeUser_Click()
{
    guarded(ErrorPlace::LoginDefaultUser, [this] {
        QListWidgetItem *item = List1->currentItem();
        // With no row chosen, an empty name is passed.
        UserAccounts::rememberDefaultUser(item ? item->text() : QString());
    });
}

void LoginWindow::Label1_Click()
{
    guarded(ErrorPlace::LoginRemember, [this] {
        QListWidgetItem *item = List1->currentItem();
        // The flag is passed so the call learns whether the box text is the remembered mask rather
        // than a typed password.
        UserAccounts::rememberLogin(item ? item->text() : QString(), Clave->text(), claveRecordada_);
    });
}

void LoginWindow::Check1_Click()
{
    // Unchecking is undone after the message, so the box is checked whenever the last line runs
    // and permitirInternet always ends true.
    if (!Check1->isChecked()) {
        services().msgBox(QStringLiteral("Utilice un cortafuegos para inabilitar la conexión"),
                          Msg::Information, QStringLiteral("Atención"));
        Check1->setChecked(true);
    }
    g().permitirInternet = Check1->isChecked();
}

void LoginWindow::PonerBackcolor(LabelButton *Control, const QColor &Color)
{
    // The change is skipped when the label already fills its background with this colour, so the
    // stream of move events repaints only on a real change.
    if (Control->autoFillBackground() && Control->palette().color(QPalette::Window) == Color)
        return;
    Control->setBackColor(Color);
}

void LoginWindow::movimiento(const QString &Tipo)
{
    // Example: the pointer over Entrar's caption sends "E", giving Entrar its Hover colour and
    // nuevo_usuario its Other colour. Any value besides "E" and "N" gives both their Other
    // colours.
    if (Tipo == QLatin1String("E")) {
        PonerBackcolor(Entrar[0], colorFromNumber(kEntrarHover));
        PonerBackcolor(nuevo_usuario[0], colorFromNumber(kNuevoOther));
    } else if (Tipo == QLatin1String("N")) {
        PonerBackcolor(Entrar[0], colorFromNumber(kEntrarOther));
        PonerBackcolor(nuevo_usuario[0], colorFromNumber(kNuevoHover));
    } else {
        PonerBackcolor(Entrar[0], colorFromNumber(kEntrarOther));
        PonerBackcolor(nuevo_usuario[0], colorFromNumber(kNuevoOther));
    }
}

void LoginWindow::moveSelection(int step)
{
    const int n = List1->count();
    if (n == 0)
        return;
    const int row = List1->currentRow();
    int next;
    // With no current row, Down picks the first row and Up the last.
    if (row < 0)
        next = step > 0 ? 0 : n - 1;
    else
        next = (row + step + n) % n;
    List1->setCurrentRow(next);
    // The focus goes back to the password box, the only place these keys come from.
    Clave->setFocus();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The password box selects what it holds whenever it gets the focus, so
    // that typing replaces it. What the user has not typed (the placeholder
    // word, the remembered login) is selected again after every click, once
    // the press has placed the caret: the box often has the focus already,
    // handed to it by the list, and then a click brings no focus.
    if (watched == Clave && event->type() == QEvent::FocusIn) {
        Clave->selectAll();
    } else if (watched == Clave && event->type() == QEvent::MouseButtonRelease && !claveTyped_ &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Clave->selectAll();
    }
    // Returning true keeps these keys from reaching the line edit and QDialog, whose own Enter and
    // Esc handling would otherwise act too.
    if (watched == Clave && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Entrar_Click();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Up:
            moveSelection(-1);
            return true;
        case Qt::Key_Down:
            moveSelection(1);
            return true;
        default:
            break;
        }
    } else if (watched == List1->viewport() && event->type() == QEvent::MouseMove) {
        movimiento(QStringLiteral("0"));
    }
    // Focus and mouse events fall through here, so the line edit still places the caret on the
    // press before the release selects the text again.
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::keyPressEvent(QKeyEvent *event)
{
    // Only the password box answers Enter and Esc.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog would otherwise reject on Esc and look for a default button on Enter; accepting
        // the event here stops both when the focus is outside the password box.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginWindow::mouseMoveEvent(QMouseEvent *event)
{
    movimiento(QStringLiteral("0"));
    QDialog::mouseMoveEvent(event);
}

void LoginWindow::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the border is drawn over the filled background.
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(colorFromNumber(kBorde), 2));
    // A 2-pixel pen is centred on its line, so moving the rectangle in by one pixel on each side
    // keeps the border within the window's edge.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}
