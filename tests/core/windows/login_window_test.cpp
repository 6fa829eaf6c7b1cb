/*
 * Drives LoginWindow and NewUserDialog against the Usuario table through ProgramFixture, whose
 * fake services record message boxes, busy-cursor calls and modal runs, and can queue answers for
 * boxes. Most tests add users with the fixture's user helper, set the list row and password box,
 * and then call a handler or send keys. Tests that set fake->realModal run the window in a real
 * modal loop, and a whenShown callback does the user's input while it is open. A login is judged
 * by g(), by the FakeMainWindow's configuracion and by the usuario_actual row. SetUp lowers the
 * password hashing cost and TearDown restores it.
 */
#include "core/Globals.h"
#include "core/Passwords.h"
#include "core/UserAccounts.h"
#include "core/windows/LoginWindow.h"
#include "core/windows/NewUserDialog.h"
#include "support/FakeMainWindow.h"
#include "support/ModalInput.h"
#include "support/ProgramFixture.h"
#include "support/RefusedWrites.h"
#include "support/WidgetInput.h"
#include "support/WindowPlaces.h"
#include "widgets/LabelButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

class LoginTest : public ProgramFixture {
protected:
    // The minimum cost keeps each hash and check in these tests fast. The main window link lets a
    // login hand its configuration to the fixture's FakeMainWindow.
    void SetUp() override
    {
        Passwords::setDefaultCost(Passwords::minimumCost());
        setMainWindowLink(&main);
    }
    void TearDown() override
    {
        // The link is cleared before the fixture's window is destroyed, and the interactive cost
        // is restored so later tests start from the program's own setting.
        setMainWindowLink(nullptr);
        Passwords::setDefaultCost(Passwords::interactiveCost());
    }
    qint64 user(const char *name, const char *password, const char *config = nullptr, int days = 0)
    {
        // The account is made by UserAccounts first; the UPDATE then sets the extra columns. A
        // null config or zero days is stored as NULL, not as an empty string or 0.
        const qint64 clave = UserAccounts::addUser(QString::fromUtf8(name), QString::fromUtf8(password));
        gDB().exec(QStringLiteral("UPDATE Usuario SET Configuracion = ?, Maximo_dias = ? WHERE Clave = ?"),
                   {config ? QVariant(QString::fromLatin1(config)) : QVariant(), days ? QVariant(days) : QVariant(), clave});
        return clave;
    }
    qint64 currentStateUser() { return gDB().scalar(QStringLiteral("SELECT usuario_actual FROM Usuario_actual")).toLongLong(); }
    static QStringList entries(const LoginWindow &w)
    {
        QStringList out;
        // Texts are collected in list order, so tests can compare both membership and order.
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->text();
        return out;
    }

    // The reports of a refused write: the error reporter's box.
    int reports()
    {
        // A box counts only if it has both the critical abort/retry/ignore style and the
        // refused-write text; each match adds 1 because the bool converts to 0 or 1.
        int n = 0;
        for (const FakeServices::Box &b : fake->boxes)
            n += b.style == int(Msg::AbortRetryIgnore) + Msg::Critical && b.prompt == refusedWriteBoxText();
        return n;
    }

    // Receives the configuration a login delivers; tests expect "untouched" while no login has
    // succeeded.
    FakeMainWindow main;
};

TEST_F(LoginTest, TheRightPasswordMakesTheUserCurrent)
{
    user("ana", "uno1");
    // The apostrophe in the name and the quotes in the password mean the login only works if both
    // reach the database intact, and the config and day count must be copied out on success.
    const qint64 obrien = user("O'Brien", "x' or 'a'='a", "101010311", 250);
    LoginWindow w;
    // The list follows insertion order, its first row is selected, and the box opens holding the
    // placeholder word.
    EXPECT_EQ(entries(w), (QStringList{QStringLiteral("ana"), QStringLiteral("O'Brien")}));
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_EQ(w.Clave->text(), LoginWindow::placeholderWord());
    w.List1->setCurrentRow(1);
    w.Clave->setText(QStringLiteral("x' or 'a'='a"));
    // Return in the password box logs in, just as Entrar does.
    press(w.Clave, Qt::Key_Return);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(g().user, obrien);
    EXPECT_EQ(g().userName, QStringLiteral("O'Brien"));
    EXPECT_EQ(g().maximoDias, 250);
    EXPECT_EQ(main.configuracion, QStringLiteral("101010311"));
    EXPECT_EQ(currentStateUser(), obrien);
}

TEST_F(LoginTest, ThePasswordBoxSelectsThePlaceholderWhenItGetsTheFocus)
{
    // A newcomer picks the name, reaches the box by a click or by Tab and
    // types the password: it replaces the placeholder word.
    const qint64 ana = user("ana", "uno1");
    // With realModal, showModal below runs a real modal loop, so the input happens inside the
    // whenShown callback while the window is up.
    fake->realModal = true;
    const struct {
        const char *how;
        std::function<void(LoginWindow *)> reach;
    } ways[] = {
        {"click", [](LoginWindow *w) { userClick(w->Clave); }},
        {"Tab", [](LoginWindow *w) {
             // Focus starts on the list so that Tab moves it into the password box and the box
             // receives a real focus-in.
             w->List1->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(w->List1, Qt::Key_Tab);
         }},
    };
    for (const auto &way : ways) {
        // Resetting the user on each pass makes each login prove itself.
        g().user = 0;
        LoginWindow w;
        QString typed;
        whenShown(QStringLiteral("form4"), [&](QWidget *) {
            // Focus is put on the list first, so that reaching the password box is a fresh focus
            // arrival in both ways.
            w.List1->setFocus(Qt::MouseFocusReason);
            way.reach(&w);
            EXPECT_TRUE(w.Clave->hasFocus()) << way.how;
            QTest::keyClicks(w.Clave, QStringLiteral("uno1"));
            // Read before Return, because a successful login closes the window.
            typed = w.Clave->text();
            QTest::keyClick(w.Clave, Qt::Key_Return);
        });
        // Returns once the Return in the callback has logged in and closed the window.
        services().showModal(&w);
        EXPECT_EQ(typed, QStringLiteral("uno1")) << way.how;
        EXPECT_EQ(g().user, ana) << way.how;
    }
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(LoginTest, AClickIntoThePasswordBoxSelectsWhatTheUserHasNotTyped)
{
    // The user clicks a name, which hands the focus to the password box, and
    // then clicks into the box (no focus arrives: it has it already) and
    // types. What the box held is replaced; once the user has typed, a
    // click places the caret and the typing goes on from there.
    user("ana", "uno1");
    const qint64 bea = user("bea", "dos2");
    fake->realModal = true;
    const struct {
        const char *holds;
        bool rememberAna;
    } cases[] = {{"the placeholder word", false}, {"the remembered login", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.holds);
        if (c.rememberAna) {
            UserAccounts::rememberDefaultUser(QStringLiteral("ana"));
            // The third argument is false; the test only needs rememberLogin to succeed, and the
            // ASSERT stops the pass if it does not.
            ASSERT_TRUE(UserAccounts::rememberLogin(QStringLiteral("ana"), QStringLiteral("uno1"), false));
        }
        g().user = 0;
        LoginWindow w;
        // Row 0 is ana in both cases: she was added first, and in the second case she is also the
        // remembered user.
        ASSERT_EQ(w.List1->currentRow(), 0);
        ASSERT_EQ(w.showsRememberedLogin(), c.rememberAna);
        QString typed;
        whenShown(QStringLiteral("form4"), [&](QWidget *) {
            QListWidget *list = w.List1;
            // Clicking bea's row in the list viewport is what hands the focus to the password box,
            // as the ASSERT checks.
            userClickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
            ASSERT_TRUE(w.Clave->hasFocus());
            // This first click lands in a box that already has the focus; it must still select the
            // old content so "do" replaces it.
            userClick(w.Clave);
            QTest::keyClicks(w.Clave, QStringLiteral("do"));
            // Once the user has typed, a click must not select the text, or "s2" would replace
            // "do" and the result would be "s2".
            userClick(w.Clave);
            QTest::keyClicks(w.Clave, QStringLiteral("s2"));
            typed = w.Clave->text();
            userClick(w.Entrar[1]);
            // If the login failed, reject so that showModal returns and the test reports the
            // mismatch instead of waiting.
            if (w.isVisible())
                w.reject();
        });
        services().showModal(&w);
        EXPECT_EQ(typed, QStringLiteral("dos2"));
        EXPECT_EQ(g().user, bea);
    }
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(LoginTest, APasswordTypedAgainAfterARefusalReplacesTheRefusedOne)
{
    // The user picks a name, clicks into the box, types a wrong password and
    // clicks "Entrar"; the refusal is accepted, the user clicks into the box
    // again and types the right password: it replaces the refused one.
    user("ana", "uno1");
    const qint64 bea = user("bea", "dos2");
    fake->realModal = true;
    // realBoxes shows real QMessageBox windows, so whenBoxShown can read the refusal box's text.
    fake->realBoxes = true;
    LoginWindow w;
    QString refused, retyped;
    bool boxRead = false, refusedAgain = false;
    whenShown(QStringLiteral("form4"), [&](QWidget *) {
        QListWidget *list = w.List1;
        userClickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
        userClick(w.Clave);
        QTest::keyClicks(w.Clave, QStringLiteral("mala"));
        // Registered before the click, so it catches the box that the wrong password brings up.
        whenBoxShown(&w, [&](QMessageBox *box) {
            boxRead = box->text() == QStringLiteral("Clave incorrecta, intentelo de nuevo");
        });
        userClick(w.Entrar[1]);
        // The window system hands the window back once the box is gone.
        w.activateWindow();
        // Waiting until the window is active makes the focus check below see the state the user
        // would see.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The refused password is expected to stay in the box, not be cleared.
        refused = w.Clave->text();
        ASSERT_TRUE(w.Clave->hasFocus());
        // This click after the refusal must select "mala", so that "dos2" replaces it rather than
        // being appended to it.
        userClick(w.Clave);
        QTest::keyClicks(w.Clave, QStringLiteral("dos2"));
        retyped = w.Clave->text();
        // Any second box would mean the right password had been refused too.
        whenBoxShown(&w, [&](QMessageBox *) { refusedAgain = true; });
        userClick(w.Entrar[1]);
        if (w.isVisible())
            w.reject();
    });
    services().showModal(&w);
    EXPECT_TRUE(boxRead);
    EXPECT_FALSE(refusedAgain);
    EXPECT_EQ(refused, QStringLiteral("mala")) << "the refused password stays in the box";
    EXPECT_EQ(retyped, QStringLiteral("dos2"));
    EXPECT_EQ(g().user, bea);
}

TEST_F(LoginTest, AWrongPasswordOrNoEntryChangesNothing)
{
    // ana gets a config and day count so the test can show that none of it reaches main or g().
    user("ana", "uno1", "111111111", 30);
    user("bea", "dos2");
    // A nonzero sentinel: a refused attempt must leave g().user as it was.
    g().user = 7;
    LoginWindow w;
    struct Attempt {
        int row;
        const char *password;
    } attempts[] = {{0, "dos2"}, {0, "UNO1"}, {0, "' or ''='"}, {1, "uno1"}, {0, "clave"}, {-1, "uno1"}};
    for (const Attempt &a : attempts) {
        // Cleared on each attempt so that exactly one box per attempt is counted.
        fake->boxes.clear();
        w.List1->setCurrentRow(a.row);
        w.Clave->setText(QString::fromUtf8(a.password));
        w.Entrar_Click();
        ASSERT_EQ(fake->boxes.size(), 1u) << a.password;
        EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Clave incorrecta, intentelo de nuevo"));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::Information));
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Información"));
        // A refusal leaves both the typed password and the selected row as they were.
        EXPECT_EQ(w.Clave->text(), QString::fromUtf8(a.password));
        EXPECT_EQ(w.List1->currentRow(), a.row);
    }
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(g().user, 7);
    EXPECT_EQ(main.configuracion, QStringLiteral("untouched"));
    EXPECT_EQ(currentStateUser(), 0);
}

TEST_F(LoginTest, TheWrongPasswordBoxStandsOverTheLoginWindow)
{
    // The window system may keep the focus on the main window for a while
    // after the login window shows; the box speaks for the login window.
    user("ana", "uno1");
    fake->realModal = true;
    fake->realBoxes = true;
    // The main window is shown and activated so that it, not the login window, is active when the
    // box appears; the box must still stand over the login window.
    main.window.show();
    LoginWindow w;
    bool read = false;
    whenShown(QStringLiteral("form4"), [&](QWidget *) {
        main.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
        whenBoxShown(&w, [&](QMessageBox *box) {
            read = true;
            EXPECT_EQ(box->text(), QStringLiteral("Clave incorrecta, intentelo de nuevo"));
            EXPECT_TRUE(standsOver(box, &w));
        });
        QTest::keyClicks(w.Clave, QStringLiteral("mala"));
        userClick(w.Entrar[1]);
        // Ends the modal loop after the refusal so showModal returns.
        w.reject();
    });
    services().showModal(&w);
    EXPECT_TRUE(read);
    EXPECT_EQ(g().user, 0);
}

TEST_F(LoginTest, KeysOfThePasswordBox)
{
    user("ana", "uno1");
    user("bea", "dos2");
    user("carla", "tres");
    LoginWindow w;
    w.show();
    struct Step {
        int key;
        int rowAfter;
    } steps[] = {{Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 0}, {Qt::Key_Down, 1}};
    for (const Step &s : steps) {
        press(w.Clave, s.key);
        EXPECT_EQ(w.List1->currentRow(), s.rowAfter);
    }
    // Enter and Esc reach only the password box.
    press(w.List1, Qt::Key_Escape);
    press(w.List1, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(fake->boxes.empty());
    // Esc in the password box rejects the window; nobody is logged in and usuario_actual stays 0.
    press(w.Clave, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(g().user, 0);
    EXPECT_EQ(currentStateUser(), 0);
}

TEST_F(LoginTest, AnEmptyListSelectsNothingAndArrowsDoNothing)
{
    // The remembered name matches no listed user, so the empty list has no selection to restore.
    UserAccounts::rememberDefaultUser(QStringLiteral("ana"));
    LoginWindow w;
    EXPECT_EQ(w.List1->count(), 0);
    press(w.Clave, Qt::Key_Up);
    press(w.Clave, Qt::Key_Down);
    EXPECT_EQ(w.List1->currentRow(), -1);
    // With no row selected, Return still answers with the wrong-password box.
    press(w.Clave, Qt::Key_Return);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Clave incorrecta, intentelo de nuevo"));
}

TEST_F(LoginTest, TheRememberedUserAndLogin)
{
    const qint64 bea = user("bea", "dos2");
    user("ana", "uno1");
    {
        LoginWindow w;
        // Row 0 is bea, who was added first; PredeUser_Click remembers her as the default user and
        // Label1_Click remembers her login without showing any box.
        w.List1->setCurrentRow(0);
        w.Clave->setText(QStringLiteral("dos2"));
        w.PredeUser_Click();
        w.Label1_Click();
        EXPECT_TRUE(fake->boxes.empty());
    }
    LoginWindow w;
    // The new window selects the remembered user and shows the mask in place of her password.
    EXPECT_EQ(w.List1->currentItem()->text(), QStringLiteral("bea"));
    EXPECT_TRUE(w.showsRememberedLogin());
    EXPECT_EQ(w.Clave->text(), LoginWindow::rememberedMask());
    // The mask logs in nobody but its user.
    w.List1->setCurrentRow(1);
    w.Entrar_Click();
    // The mask against ana's row is refused with one box; against bea's row it logs her in without
    // a second box.
    EXPECT_EQ(fake->boxes.size(), 1u);
    w.List1->setCurrentRow(0);
    w.Entrar_Click();
    EXPECT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(g().user, bea);
    EXPECT_EQ(currentStateUser(), bea);

    // Anything typed over the mask is checked as a password, the mask's own text included.
    LoginWindow again;
    again.Clave->clear();
    again.Clave->insert(LoginWindow::rememberedMask());
    // Text put in with clear() and insert() counts as typed, so the box no longer shows the
    // remembered login and the mask's text is checked as a plain password.
    EXPECT_FALSE(again.showsRememberedLogin());
    again.Entrar_Click();
    EXPECT_EQ(fake->boxes.size(), 2u);
}

TEST_F(LoginTest, TheInternetBoxStaysTicked)
{
    LoginWindow w;
    // The box starts ticked while g().permitirInternet is still false; unticking shows the
    // firewall notice, ticks it again and sets the flag.
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_FALSE(g().permitirInternet);
    w.Check1->click(); // the user unticks it
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Utilice un cortafuegos para inabilitar la conexión"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::Information));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(g().permitirInternet);
}

TEST_F(LoginTest, ANewUserIsListedButTheSelectionRuleStays)
{
    user("bea", "dos2");
    user("ana", "uno1");
    UserAccounts::rememberDefaultUser(QStringLiteral("ana"));
    LoginWindow w;
    // Row 1 is ana, the remembered default user, even though bea is listed first.
    ASSERT_EQ(w.List1->currentRow(), 1);
    // Runs in place of the modal loop: it fills the NewUserDialog and accepts it, so
    // nuevo_usuario_Click returns with Zoe added.
    fake->modalDriver = [](QWidget *window) {
        auto *dialog = qobject_cast<NewUserDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->NOMBRE->setText(QStringLiteral("Zoe"));
        dialog->Clave1->setText(QStringLiteral("cuatro"));
        dialog->Clave2->setText(QStringLiteral("cuatro"));
        dialog->Aceptar_Click();
    };
    w.nuevo_usuario_Click();
    // The new user is appended at the end of the list and the selection stays on the remembered
    // user.
    EXPECT_EQ(entries(w), (QStringList{QStringLiteral("bea"), QStringLiteral("ana"), QStringLiteral("Zoe")}));
    EXPECT_EQ(w.List1->currentRow(), 1);
    w.List1->setCurrentRow(2);
    w.Clave->setText(QStringLiteral("cuatro"));
    w.Entrar_Click();
    EXPECT_EQ(g().userName, QStringLiteral("Zoe"));
    // A new user has no configuration and no day count, so the login hands on an empty
    // configuration and 0.
    EXPECT_EQ(main.configuracion, QString());
    EXPECT_EQ(g().maximoDias, 0);
}

TEST_F(LoginTest, TheNewUserDialogKeepsARejectedEntryAndStoresOnlyAHash)
{
    user("ana", "uno1");
    NewUserDialog d;
    d.show();
    d.NOMBRE->setText(QStringLiteral("Pedro"));
    d.Clave1->setText(QStringLiteral("abcd"));
    // The passwords differ only in case, which is enough for the dialog to refuse.
    d.Clave2->setText(QStringLiteral("abcD"));
    d.Aceptar_Click();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("La claves no coinciden. "));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::Information));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NOMBRE->text(), QStringLiteral("Pedro"));
    // A refusal keeps the dialog open with everything typed still in place and adds no row.
    EXPECT_EQ(d.Clave2->text(), QStringLiteral("abcD"));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario")).toInt(), 1);
    EXPECT_EQ(d.Clave1->maxLength(), 10);
    EXPECT_EQ(d.NOMBRE->maxLength(), 50);

    // Enter moves from the name to the first and then the second password; there it adds nothing.
    d.NOMBRE->setFocus();
    press(d.NOMBRE, Qt::Key_Return);
    press(d.Clave1, Qt::Key_Return);
    // Enter in the second password box does not accept the dialog.
    press(d.Clave2, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario")).toInt(), 1);

    d.Clave2->setText(QStringLiteral("abcd"));
    d.Aceptar_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString stored = gDB().scalar(QStringLiteral("SELECT Password FROM Usuario WHERE NOMBRE = 'Pedro'")).toString();
    // Only an Argon2id hash is stored, and it verifies against the typed password.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(Passwords::verify(stored, QStringLiteral("abcd")));
    EXPECT_TRUE(gDB().scalar(QStringLiteral("SELECT Configuracion FROM Usuario WHERE NOMBRE = 'Pedro'")).isNull());
}

// A password check or hash takes a good part of a second: the busy cursor is
// up meanwhile. The stored password becomes the typed one as the cursor goes
// up, so only a check made under the cursor accepts it.
TEST_F(LoginTest, PasswordsAreCheckedAndHashedUnderTheBusyCursor)
{
    // Each pass first sets the stored hash to that of "otra", so "uno1" fails unless it is checked
    // after onBusy has swapped in its own hash; the swap happens only when the busy cursor goes
    // up.
    const qint64 ana = user("ana", "otra");
    const QString otherHash = gDB().scalar(QStringLiteral("SELECT Password FROM Usuario WHERE Clave = ?"), {ana}).toString();
    const QString typedHash = Passwords::hash(QStringLiteral("uno1"));
    const struct {
        const char *click;
        // Entrar is reached as Entrar[1], which a member pointer cannot name, so its entry holds
        // nullptr and the click goes to Entrar[1].
        LabelButton *LoginWindow::*button;
        std::function<bool()> accepted;
    } checks[] = {
        {"Entrar", nullptr, [&] { return g().user == ana; }},
        {"Label1", &LoginWindow::Label1, [] { return UserAccounts::listUsers().rememberedLogin; }},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.click);
        gDB().exec(QStringLiteral("UPDATE Usuario SET Password = ? WHERE Clave = ?"), {otherHash, ana});
        LoginWindow w;
        w.List1->setCurrentRow(0);
        w.Clave->setText(QStringLiteral("uno1"));
        fake->busyCalls = 0;
        fake->onBusy = [&](bool busy) {
            if (busy)
                gDB().exec(QStringLiteral("UPDATE Usuario SET Password = ? WHERE Clave = ?"), {typedHash, ana});
        };
        clickWidget(c.button ? w.*c.button : w.Entrar[1]);
        fake->onBusy = nullptr;
        EXPECT_TRUE(c.accepted());
        // One busy call recorded and the depth back at zero mean the cursor went up once and was
        // restored after the check.
        EXPECT_EQ(fake->busyCalls, 1);
        EXPECT_EQ(fake->busyDepth, 0);
    }

    // A new user: the hash is made and stored between the cursor's going up
    // and its going down.
    NewUserDialog d;
    d.show();
    d.NOMBRE->setText(QStringLiteral("Zoe"));
    d.Clave1->setText(QStringLiteral("cuatro"));
    d.Clave2->setText(QStringLiteral("cuatro"));
    QList<int> stored;
    // Records Zoe's row count each time the cursor changes: 0 when it goes up and 1 when it goes
    // down, so the row is written while the cursor is up.
    fake->onBusy = [&](bool) {
        stored << gDB().scalar(QStringLiteral("SELECT count(*) FROM Usuario WHERE NOMBRE = 'Zoe'")).toInt();
    };
    clickWidget(d.Aceptar);
    fake->onBusy = nullptr;
    EXPECT_EQ(stored, (QList<int>{0, 1}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(LoginTest, ARefusedLoginWriteIsReportedLogsNobodyInAndTheWindowStaysUsable)
{
    const qint64 ana = user("ana", "uno1", "111111111", 30);
    LoginWindow w;
    w.show();
    w.Clave->setText(QStringLiteral("uno1"));
    // One Retry answer for each of the two refused-write reports that follow.
    fake->answers = {Msg::Retry, Msg::Retry};
    refuseWrites(gDB(), {QStringLiteral("Usuario_actual"), QStringLiteral("Usuario")});
    clickWidget(w.Entrar[1]);
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(w.isVisible());
    // A refused write leaves nobody logged in and no name or configuration handed on.
    EXPECT_EQ(g().user, 0);
    EXPECT_EQ(g().userName, QString());
    EXPECT_EQ(main.configuracion, QStringLiteral("untouched"));
    // The remember commands are refused the same way.
    w.PredeUser_Click();
    EXPECT_EQ(reports(), 2);

    // Once writes are allowed again, the same window and entry log in normally.
    allowWrites(gDB(), {QStringLiteral("Usuario_actual"), QStringLiteral("Usuario")});
    clickWidget(w.Entrar[1]);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(g().user, ana);
    EXPECT_EQ(currentStateUser(), ana);
    EXPECT_EQ(main.configuracion, QStringLiteral("111111111"));
}

TEST_F(LoginTest, AnUnreadableUsersTableIsReportedAndEscStillLeaves)
{
    // Renaming the table makes every read of Usuario fail, so the window opens with one critical
    // box and an empty list.
    gDB().exec(QStringLiteral("ALTER TABLE Usuario RENAME TO Usuario_perdido"));
    LoginWindow w;
    w.show();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + Msg::Critical);
    EXPECT_EQ(w.List1->count(), 0);
    // Esc still rejects the window even though the list could not be loaded.
    press(w.Clave, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(g().user, 0);
}

TEST_F(LoginTest, ARefusedNewUserIsReportedAndTheDialogKeepsItsEntry)
{
    NewUserDialog d;
    d.show();
    d.NOMBRE->setText(QStringLiteral("Pedro"));
    d.Clave1->setText(QStringLiteral("abcd"));
    d.Clave2->setText(QStringLiteral("abcd"));
    // One Retry answer for the report of the refused insert.
    fake->answers = {Msg::Retry};
    refuseWrites(gDB(), {QStringLiteral("Usuario")});
    clickWidget(d.Aceptar);
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NOMBRE->text(), QStringLiteral("Pedro"));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario")).toInt(), 0);

    allowWrites(gDB(), {QStringLiteral("Usuario")});
    // The same dialog, with its entry kept, succeeds once writes are allowed again.
    clickWidget(d.Aceptar);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE NOMBRE = 'Pedro'")).toInt(), 1);
}

} // namespace
