// The online indicator: red and "Desconectado" until the first tick of
// Timer1, which turns the internet flag on, shows the news controls in place
// of the split notes and lights the dot beside the machine's address.
#include "main/windows/RecordingMainWindow.h"

#include "online/LocalAddress.h"
#include "text/Colors.h"
#include "widgets/FilledCircle.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

using OnlineIndicator = WindowFixture;

TEST_F(OnlineIndicator, EachTickTurnsTheFlagOnAndLightsTheDot)
{
    EXPECT_TRUE(p->Timer1->isActive());
    EXPECT_EQ(p->Timer1->interval(), 1000);
    EXPECT_EQ(colorNumber(p->IndicadorOnline->fillColor()), 0x000000FFu);
    EXPECT_EQ(p->LabelOnline->text(), "Desconectado");
    const QList<QWidget *> news = {p->Yahoo, p->Yahoono, p->YahooNoticias};
    const QList<QWidget *> notes = {p->Noticias, p->Incidecaption};
    for (QWidget *w : news)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QWidget *w : notes)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(p->Incidecaption->text(), "Incidencias");
    EXPECT_EQ(p->Yahoo->text(), "Yahoo! Noticias");
    EXPECT_TRUE(p->Yahoono->text().isEmpty());
    EXPECT_FALSE(p->Yahoono->isChecked());

    // An activation copies the login window's permission; the next tick
    // turns the flag on again.
    g().permitirInternet = false;
    p->Form_Activate();
    EXPECT_FALSE(g().internet);
    for (int tick = 0; tick < 2; ++tick) {
        p->Timer1_Timer();
        EXPECT_TRUE(g().internet);
        EXPECT_EQ(colorNumber(p->IndicadorOnline->fillColor()), 0x0000FF00u);
        EXPECT_EQ(p->LabelOnline->text(), LocalAddress::text());
        for (QWidget *w : news)
            EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
        for (QWidget *w : notes)
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(p->LabelOnline->text().isEmpty());
}

} // namespace
