// The production message box as a user meets it: a long word of its message
// (an address, a path, a file's name) breaks at its edge, and what the user
// selects or copies from it is the message as it was given; the box is made
// over the window it speaks for.
#include "platform/Services.h"
#include "support/FakeServices.h"
#include "support/ModalInput.h"
#include "support/QStringPrinter.h"

#include <QDialog>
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
    QWidget principal;
    principal.setObjectName(QStringLiteral("Principal"));
    principal.setGeometry(100, 120, 640, 480);
    principal.show();
    QDialog window(&principal);
    window.setObjectName(QStringLiteral("Ventana"));
    window.setFixedSize(300, 200);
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
