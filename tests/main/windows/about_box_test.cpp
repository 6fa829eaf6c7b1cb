// The about box: its texts, its two-label button, and a link that opens only
// web addresses through the desktop.
#include "main/windows/AboutBox.h"

#include "widgets/LabelButton.h"
#include "platform/Settings.h"
#include "support/FakeServices.h"
#include "support/ModalInput.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"
#include "support/WindowPlaces.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(Acercade, ShowsItsTextsCentredAndClosesFromEitherElement)
{
    for (int index : {0, 1}) {
        TestProgramFolder folder(false);
        AboutBox box;
        box.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(box.x(), (screen.width() - box.width()) / 2);
        EXPECT_EQ(box.y(), (screen.height() - box.height()) / 2);
        EXPECT_EQ(box.Label4->text(), "Programa de seguimiento de tolvenas de valores de renta variable.");
        EXPECT_EQ(box.Label5->text(), "Idea original, diseño y desarollo:");
        EXPECT_EQ(box.Volver[1]->text(), "Aceptar");
        EXPECT_EQ(box.Volver[0]->geometry(), box.Volver[1]->geometry());
        EXPECT_FALSE(box.Imagen->pixmap().isNull());
        emit box.Volver[index]->clicked();
        EXPECT_FALSE(box.isVisible()) << "element " << index;
    }
}

TEST(Acercade, LinkOpensOnlyAWebAddressAndTheBoxStaysOpen)
{
    TestProgramFolder folder(false);
    FakeServices::Scope fake;
    AboutBox box;
    box.show();
    EXPECT_TRUE(AboutBox::programWebSite().startsWith("https://")) << "a web address ships as the default";
    EXPECT_EQ(box.TolvenaPelmaro->text(), AboutBox::programWebSite());
    emit box.TolvenaPelmaro->clicked();
    ASSERT_EQ(fake->opened.size(), 1u);
    EXPECT_EQ(fake->opened[0], QUrl(AboutBox::programWebSite()));
    EXPECT_TRUE(box.isVisible());

    for (const char *address : {"file:///etc/passwd", "calc.exe", "mailto:a@b.es", "javascript:alert(1)"}) {
        Settings::setValue("sites/program", QString::fromLatin1(address));
        emit box.TolvenaPelmaro->clicked();
    }
    EXPECT_EQ(fake->opened.size(), 1u) << "nothing but http and https is opened";
}

// Without a browser the desktop refuses the site: the box that names the
// address stands over the about box, centred on it, as the boxes of the
// other links stand over their windows. The about box's window is made where
// it stands: a window moved after it is made may be reported by a window
// manager at the screen's corner, and the box then opens there.
TEST(Acercade, TheBoxOfALinkNotOpenedStandsOverTheAboutBox)
{
    TestProgramFolder folder(false);
    FakeServices::Scope fake;
    fake->realModal = true;
    fake->realBoxes = true;
    fake->refuseOpen = true;
    AboutBox about;
    MadeAt madeAt([&about](QWidget *w) { return w == &about; });
    bool read = false;
    whenShown(QStringLiteral("acercade"), [&](QWidget *) {
        whenBoxShown(&about, [&](QMessageBox *box) {
            read = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Atención"));
            EXPECT_TRUE(box->text().contains(AboutBox::programWebSite()));
            EXPECT_TRUE(standsOver(box, &about));
        });
        userClick(about.TolvenaPelmaro);
        EXPECT_TRUE(about.isVisible());
        userClick(about.Volver[1]);
    });
    services().showModal(&about);
    EXPECT_TRUE(read);
    EXPECT_EQ(fake->opened.size(), 1u);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(madeAt.place, QRect(QPoint((screen.width() - about.width()) / 2, (screen.height() - about.height()) / 2),
                                  about.size()));
}

} // namespace
