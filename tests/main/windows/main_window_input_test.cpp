// The main window under real input: its shortcuts from a focused text box,
// and quick clicks on the buttons a user clicks in runs (the list arrows and
// the zoom), sent through the shown window as the system sends them.
#include "main/windows/RecordingMainWindow.h"

#include "main/LowerTabs.h"
#include "main/windows/ChatPanel.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

struct MainWindowInput : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        p->show();
        p->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
    }
};

TEST_F(MainWindowInput, CtrlZAndCtrlIWorkWhateverBoxHasTheFocus)
{
    const struct {
        const char *box;
        QWidget *widget;
        int tab; // the lower tab that shows it, -1 for none
    } boxes[] = {{"buscar", p->buscar, -1}, {"Comentario", p->Comentario, LowerTabs::Notes},
                 {"Charla", p->chatPanel->Charla, LowerTabs::Chat}, {"List1", p->List1, -1}};
    for (const auto &b : boxes) {
        if (b.tab >= 0)
            p->Pestanas_Click(b.tab);
        // The box takes the focus as after the user's click in it.
        b.widget->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(b.widget->hasFocus()) << b.box;
        p->calls.clear();
        QTest::keyClick(b.widget, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(b.widget, Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(p->calls, QStringList({"Cotizaciones", "Importinet"})) << b.box;
    }
}

TEST_F(MainWindowInput, QuickClicksOnTheArrowsAndTheZoomAllCount)
{
    // Four clicks in two quick pairs, then one more: five steps each.
    const auto fiveClicks = [](LabelButton *b) {
        userDoubleClick(b);
        userDoubleClick(b);
        userClick(b);
    };
    p->todos();
    fiveClicks(p->boton_siguiente[1]);
    EXPECT_EQ(p->Titul->text(), "Todos") << "five steps round the ring of five";
    userDoubleClick(p->boton_anterior[1]);
    EXPECT_EQ(p->Titul->text(), "En Seguimiento");

    for (LabelButton *zoom : {p->Lupa_Mas, p->Lupa_menos}) {
        const int before = p->draws;
        fiveClicks(zoom);
        EXPECT_EQ(p->draws - before, 5) << zoom->objectName().toStdString();
    }
}

} // namespace
