// The production message box as a user meets it: a long word of its message
// (an address, a path, a file's name) breaks at its edge, and what the user
// selects or copies from it is the message as it was given; the box is made
// over the window it speaks for.
#include "platform/Services.h"
#include "support/BoxTexts.h"
#include "support/FakeServices.h"
#include "support/ModalInput.h"
#include "support/QStringPrinter.h"
#include "support/WindowPlaces.h"

#include <QDialog>
#include <QLayout>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString kAddress = QStringLiteral("departamento.de.sugerencias.y.reclamaciones@tolvena-pelmaro.example");
const QString kPath = QStringLiteral("/home/usuario/proyectos/tolvena-pelmaro/build-release/historico.htm");
// A name cut to its length with its mark, far wider than any screen.
const QString kName = QStringLiteral("cotizaciones_diarias_").repeated(24) + QChar(0x2026);

struct LongMessage {
    const char *what;
    QString message;
    QString word; // a word of it, double-clicked in its middle
};

const LongMessage kMessages[] = {
    {"an address", QStringLiteral("No se ha podido abrir el programa de correo; escriba a ") + kAddress + QStringLiteral("."),
     QStringLiteral("sugerencias")},
    {"a path", QStringLiteral("No se ha podido abrir el informe; está guardado en ") + kPath, QStringLiteral("historico")},
    {"a name", QStringLiteral("Adjunto no guardado: ") + kName, QStringLiteral("diarias")},
};

int middleOf(const LongMessage &m)
{
    return int(m.message.lastIndexOf(m.word) + m.word.size() / 2);
}

// Reads the next production message box as a user would, then closes it.
void whenMessageShown(const LongMessage &m, bool *read)
{
    whenShown(QStringLiteral("QMessageBox"), [m, read](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        *read = true;
        EXPECT_EQ(box->text(), m.message);
        expectBoxGivesItsText(box, m.message, middleOf(m));
        userClick(box->defaultButton());
    });
}

// The program's window shown at `place`, and a dialog of its, "Ventana",
// not shown yet.
struct WindowAndDialog {
    QWidget principal;
    QDialog window{&principal};
    explicit WindowAndDialog(const QRect &place)
    {
        principal.setObjectName(QStringLiteral("Principal"));
        principal.setGeometry(place);
        principal.show();
        window.setObjectName(QStringLiteral("Ventana"));
        window.setFixedSize(300, 200);
    }
};

} // namespace

TEST(MessageBox, EveryKindOfBoxBreaksALongWordAndCopiesTheMessageAsGiven)
{
    QWidget principal;
    principal.resize(600, 400);
    principal.show();
    setProgramMainWindow(&principal);
    const struct {
        const char *kind;
        int style;
    } kinds[] = {
        {"information", int(Msg::OKOnly) + int(Msg::Information)},
        {"warning", int(Msg::OKOnly) + int(Msg::Exclamation)},
        {"question", int(Msg::YesNo) + int(Msg::Question)},
        {"error", int(Msg::OKOnly) + int(Msg::Critical)},
        {"the error reporter's", int(Msg::AbortRetryIgnore) + int(Msg::Critical)},
    };
    for (const auto &kind : kinds) {
        for (const LongMessage &m : kMessages) {
            SCOPED_TRACE(std::string(kind.kind) + " box with " + m.what);
            bool read = false;
            whenMessageShown(m, &read);
            desktopServices().msgBox(m.message, kind.style, QStringLiteral("Atención"));
            EXPECT_TRUE(read);
        }
    }
    setProgramMainWindow(nullptr);
}

// The boxes that name an address or a report for the user to open by hand,
// raised as the program raises them when the desktop cannot open them.
TEST(MessageBox, TheAddressAndTheReportNotOpenedAreCopiedAsNamed)
{
    FakeServices::Scope fake;
    fake->realBoxes = true;
    fake->refuseOpen = true;
    const struct {
        const LongMessage &expected;
        std::function<void()> raise;
    } cases[] = {
        {kMessages[0], [] { openMailAddress(QUrl(QStringLiteral("mailto:") + kAddress)); }},
        {kMessages[1], [] { showProgramReport(kPath); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.what);
        bool read = false;
        whenMessageShown(c.expected, &read);
        c.raise();
        EXPECT_TRUE(read);
    }
}

// A dialog the program shows and both boxes are placed over their window
// before they are first shown, from that window's own geometry: each window
// is made where it stands, where the toolkit would otherwise place it only
// once made, from where the window system last reported its owner, which a
// window manager that has just mapped the owner may give as the screen's
// corner.
TEST(MessageBox, DialogsAndBothBoxesAreMadeOverTheirWindow)
{
    WindowAndDialog shown(QRect(100, 120, 640, 480));
    QWidget &principal = shown.principal;
    QDialog &window = shown.window;
    MadeAt windowMadeAt([&window](QWidget *w) { return w == &window; });
    const struct {
        const char *kind;
        std::function<void()> raise;
    } boxes[] = {
        {"QMessageBox",
         [] {
             desktopServices().msgBox(QStringLiteral("La clave se ha enviado sin cifrar: el servidor no ofrece TLS ni STLS."),
                                      int(Msg::OKOnly) + int(Msg::Exclamation), QStringLiteral("Atención"));
         }},
        {"QInputDialog",
         [] { desktopServices().inputBox(QStringLiteral("Introduzca nombre del Titular : "), QStringLiteral("Titular"), {}); }},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.kind);
        const QString kind = QString::fromLatin1(b.kind);
        MadeAt boxMadeAt([kind](QWidget *w) { return QLatin1String(w->metaObject()->className()) == kind; });
        QRect stands;
        whenShown(QStringLiteral("Ventana"), [&](QWidget *) {
            EXPECT_TRUE(standsOver(&window, &principal));
            whenShown(kind, [&](QWidget *box) {
                EXPECT_TRUE(standsOver(box, &window));
                stands = box->geometry();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            b.raise();
            window.reject();
        });
        desktopServices().showModal(&window);
        EXPECT_FALSE(stands.isNull());
        EXPECT_EQ(boxMadeAt.place, stands);
    }
    EXPECT_EQ(windowMadeAt.place, window.geometry());
}

namespace {

const QString kSuggestions = QStringLiteral("sugerencias@example.org");

} // namespace

// The box a user gets each time a link cannot be opened, one after the
// other, on small screens where its message wraps: each box's window is made
// where the box stands, over the main window, and keeps that place and size
// while it is on the screen. A window moved or resized right after it is
// mapped may be sent by a window manager that is still framing it to the
// screen's corner, its title bar off the screen.
TEST(MessageBox, RepeatedWrappedBoxesAreMadeWhereTheyStandOverTheirWindow)
{
    FakeServices::Scope fake;
    fake->realBoxes = true;
    fake->refuseOpen = true;
    for (const QSize size : {QSize(640, 480), QSize(800, 600)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const ScreenOfSize screen(size);
        QWidget principal(nullptr, Qt::FramelessWindowHint);
        principal.setObjectName(QStringLiteral("Principal"));
        principal.setGeometry(QRect(QPoint(0, 0), size));
        principal.show();
        setProgramMainWindow(&principal);
        ShownPlaces boxes([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; });
        std::vector<QRect> stood;
        for (int click = 1; click <= 3; ++click) {
            SCOPED_TRACE(testing::Message() << "box " << click);
            whenShown(QStringLiteral("QMessageBox"), [&](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->text().contains(kSuggestions));
                EXPECT_GT(linesShown(box), 1) << "the message is not wrapped";
                EXPECT_TRUE(standsOver(box, &principal));
                EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(box->frameGeometry()))
                    << "the box stands at " << placeText(box->frameGeometry());
                // Its layout is asked again once it is on the screen, as the
                // polish of its buttons does on a desktop.
                box->layout()->invalidate();
                QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
                stood.push_back(box->geometry());
                userClick(box->defaultButton());
            });
            EXPECT_FALSE(openMailAddress(QUrl(QStringLiteral("mailto:") + kSuggestions)));
        }
        setProgramMainWindow(nullptr);
        ASSERT_EQ(boxes.shown.size(), stood.size());
        for (size_t k = 0; k < stood.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "box " << k + 1);
            EXPECT_EQ(boxes.shown[k].made, stood[k]);
            for (const QRect &later : boxes.shown[k].later)
                ADD_FAILURE() << "made at " << placeText(boxes.shown[k].made) << ", then given "
                              << placeText(later) << " on the screen";
        }
    }
}

// Windows and boxes stand by one rule on the screen they are given: a dialog
// over a window near the screen's corner, and the box over that dialog, are
// centred on it as far as their frames stay on the screen.
TEST(MessageBox, DialogsAndBoxesOverAWindowAtTheCornerStayOnTheScreenTheyAreGiven)
{
    const QSize size(640, 480);
    const ScreenOfSize screen(size);
    WindowAndDialog shown(QRect(420, 300, 400, 300));
    QDialog &window = shown.window;
    bool boxShown = false;
    whenShown(QStringLiteral("Ventana"), [&](QWidget *) {
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(window.frameGeometry()))
            << "the dialog stands at " << placeText(window.frameGeometry());
        whenShown(QStringLiteral("QMessageBox"), [&](QWidget *box) {
            boxShown = true;
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(box->frameGeometry()))
                << "the box stands at " << placeText(box->frameGeometry());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        desktopServices().msgBox(QStringLiteral("No se ha podido abrir el programa de correo; escriba a ") +
                                     kSuggestions + QStringLiteral("."),
                                 int(Msg::OKOnly) + int(Msg::Information), QStringLiteral("Atención"));
        window.reject();
    });
    desktopServices().showModal(&window);
    EXPECT_TRUE(boxShown);
}

// Every key that answers a box as it is shown answers it too once the user
// has clicked into its text (to select and copy it): Return and Enter press
// the default button, Escape the cancelling one, a button's letter that
// button, and the space the button it presses as shown, the default one.
TEST(MessageBox, TheKeysThatAnswerABoxAnswerItAfterAClickIntoItsText)
{
    const struct {
        const char *key;
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        int style;
        int answer;
    } keys[] = {
        {"space", Qt::Key_Space, Qt::NoModifier, int(Msg::OKOnly) + int(Msg::Exclamation), int(Msg::OK)},
        {"space", Qt::Key_Space, Qt::NoModifier, int(Msg::YesNo) + int(Msg::Question), int(Msg::Yes)},
        {"space", Qt::Key_Space, Qt::NoModifier, int(Msg::OKCancel), int(Msg::OK)},
        {"Return", Qt::Key_Return, Qt::NoModifier, int(Msg::YesNo) + int(Msg::Question), int(Msg::Yes)},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, int(Msg::YesNo) + int(Msg::Question), int(Msg::Yes)},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, int(Msg::OKCancel), int(Msg::Cancel)},
        {"N", Qt::Key_N, Qt::NoModifier, int(Msg::YesNo) + int(Msg::Question), int(Msg::No)},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(testing::Message() << k.key << " in a box of style " << k.style);
        bool clicked = false;
        whenShown(QStringLiteral("QMessageBox"), [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(clickIntoText(box));
            const ShownMessage shown = shownMessage(box);
            clicked = QApplication::focusWidget() && QApplication::focusWidget()->isAncestorOf(shown.area);
            QTest::keyClick(box->windowHandle(), k.code, k.modifiers);
            // A button's letter presses it as a click would, shown pressed a moment.
            EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); })) << "the box is still open";
        });
        EXPECT_EQ(desktopServices().msgBox(QStringLiteral("La operación se ha guardado."), k.style,
                                           QStringLiteral("Atención")),
                  k.answer);
        EXPECT_TRUE(clicked) << "the click did not reach the text";
    }
}
