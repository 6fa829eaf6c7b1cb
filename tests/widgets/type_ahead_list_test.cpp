// The type-ahead list control driven as a user drives it: keys into its box,
// clicks on its arrow, double-clicks on its list, focus moves in its window.
#include "widgets/TypeAheadList.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window holding the control and one other box; like the program's
// dialogs it calls cerrar when the focus leaves the control.
struct Host {
    QWidget window;
    TypeAheadList *combo;
    QLineEdit *other;
    int clicks = 0;

    Host()
    {
        window.resize(400, 300);
        combo = new TypeAheadList(&window);
        combo->setObjectName(QStringLiteral("Combo1"));
        combo->setGeometry(10, 10, 236, 19); // 3540 x 285 twips
        other = new QLineEdit(&window);
        other->setGeometry(10, 250, 100, 20);
        QObject::connect(combo, &TypeAheadList::Click, [this] { ++clicks; });
        QObject::connect(combo, &TypeAheadList::LostFocus, [this] { combo->cerrar(); });
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    void key(int key, const QString &text = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : combo->Text1;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    void type(const QString &chars)
    {
        for (QChar c : chars)
            key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown, QString(c));
    }
    static void click(QWidget *w, QPoint at, bool twice = false) { clickWidget(w, at, twice); }
    void arrow() { click(combo->Flecha, QPoint(5, 5)); }
    void doubleClick(int row)
    {
        QListWidget *list = combo->List1;
        click(list->viewport(), list->visualItemRect(list->item(row)).center(), true);
    }
    void focus(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

// One step of a scenario, written as the user would: "open" clicks the
// arrow, "box" clicks into the text box, "away" moves the focus to another
// control, "type:XY" types characters, "Enter"/"Backspace"/"Escape"/"Up"
// press those keys, "dbl:N" double-clicks entry N, "set:X" sets Text from
// the host, "cerrar" calls it from the host.
void run(Host &h, const QString &step)
{
    if (step == "open")
        h.arrow();
    else if (step == "box")
        h.focus(h.combo->Text1);
    else if (step == "away")
        h.focus(h.other);
    else if (step.startsWith("type:"))
        h.type(step.mid(5));
    else if (step == "Enter")
        h.key(Qt::Key_Return, "\r");
    else if (step == "Backspace")
        h.key(Qt::Key_Backspace, "\b");
    else if (step == "Escape")
        h.key(Qt::Key_Escape, QString(QChar(27)));
    else if (step == "Delete")
        h.key(Qt::Key_Delete, QString(QChar(127)));
    else if (step == "Up")
        h.key(Qt::Key_Up);
    else if (step.startsWith("dbl:"))
        h.doubleClick(step.mid(4).toInt());
    else if (step.startsWith("set:"))
        h.combo->setText(step.mid(4));
    else if (step == "cerrar")
        h.combo->cerrar();
    else
        FAIL() << "unknown step " << step.toStdString();
}

struct Case {
    const char *name;
    QStringList entries;
    QStringList steps;
    QString text;
    int selection;
    int clicks;
    bool open;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class EnlaceScenario : public ::testing::TestWithParam<Case> {};

TEST_P(EnlaceScenario, EndsWithTextSelectionAndClicks)
{
    const Case &c = GetParam();
    Host h;
    for (const QString &e : c.entries)
        h.combo->Additem(e);
    for (const QString &s : c.steps)
        run(h, s);
    EXPECT_EQ(h.combo->Text(), c.text);
    EXPECT_EQ(h.combo->Listindex(), c.selection);
    EXPECT_EQ(h.clicks, c.clicks);
    EXPECT_EQ(h.combo->isListOpen(), c.open);
}

const QStringList kBancoTelefonica = {"TELEFONICA", "BANCO"};

INSTANTIATE_TEST_SUITE_P(
    Cases, EnlaceScenario,
    ::testing::Values(
        // The search runs on the text before the key: T finds BANCO, E then TELEFONICA.
        Case{"TypeT", kBancoTelefonica, {"box", "open", "box", "type:T"}, "T", 0, 0, true},
        Case{"TypeTE", kBancoTelefonica, {"box", "open", "box", "type:TE"}, "TE", 1, 0, true},
        Case{"BackspaceSearchesFirst", kBancoTelefonica, {"box", "open", "box", "type:TE", "Backspace"}, "T", 1, 0,
             true},
        Case{"EscapeOnlySearches", kBancoTelefonica, {"box", "open", "box", "type:T", "Escape"}, "T", 1, 0, true},
        Case{"UpLeavesSelection", kBancoTelefonica, {"box", "open", "box", "type:TE", "Up"}, "TE", 1, 0, true},
        // With the list closed nothing reaches the box.
        Case{"ClosedSwallowsKeys", kBancoTelefonica,
             {"set:BA", "box", "type:XY", "Backspace", "Delete", "Enter", "Escape"}, "BA", -1, 0, false},
        Case{"ClosedAgainSwallows", kBancoTelefonica, {"box", "open", "open", "type:Q"}, "", 0, 0, false},
        // Enter chooses once, closes the list and types no character.
        Case{"EnterChoosesOnce", kBancoTelefonica, {"box", "open", "box", "type:TEL", "Enter", "Enter"}, "TELEFONICA",
             1, 1, false},
        // Leaving after Enter raises Click again: the choice was an edit.
        Case{"EnterThenLeave", kBancoTelefonica, {"box", "open", "box", "type:TEL", "Enter", "away"}, "TELEFONICA", 1,
             2, false},
        Case{"DoubleClickChooses", kBancoTelefonica, {"box", "open", "dbl:0"}, "BANCO", 0, 1, false},
        Case{"DoubleClickThenLeave", kBancoTelefonica, {"box", "open", "dbl:1", "away"}, "TELEFONICA", 1, 2, false},
        // Typing and leaving raises Click; focusing the box anew forgets the edit.
        Case{"TypedThenLeave", kBancoTelefonica, {"box", "open", "box", "type:BA", "away"}, "BA", 0, 1, false},
        Case{"RefocusForgetsEdit", kBancoTelefonica, {"box", "open", "box", "type:BA", "away", "box", "away"}, "BA",
             0, 1, false},
        Case{"LeaveWithoutEdit", kBancoTelefonica, {"box", "away"}, "", -1, 0, false},
        // The arrow twice: open and closed, no text, no event.
        Case{"ArrowTwice", kBancoTelefonica, {"set:X", "box", "open", "open"}, "X", 1, 0, false},
        // Text set by the host and cerrar before the box ever had the focus.
        Case{"SetTextThenCerrar", kBancoTelefonica, {"set:BANCO", "cerrar"}, "BANCO", -1, 1, false},
        Case{"CerrarRepeats", kBancoTelefonica, {"set:BANCO", "cerrar", "cerrar"}, "BANCO", -1, 2, false},
        Case{"CerrarAfterFocus", kBancoTelefonica, {"away", "set:BANCO", "box", "cerrar"}, "BANCO", -1, 0, false},
        // Search bounds: below every entry, above every entry, one entry, none.
        Case{"BelowAll", {"B", "C"}, {"set:A", "open"}, "A", 0, 0, true},
        Case{"AboveAll", {"B", "C"}, {"set:Z", "open"}, "Z", 1, 0, true},
        Case{"SingleEntry", {"M"}, {"set:Z", "open"}, "Z", 0, 0, true},
        Case{"EmptyList", {}, {"box", "open", "box", "type:X"}, "X", -1, 0, true},
        // By character codes: ABC is below abc, so abc stops at abd.
        Case{"CaseCounts", {"abd", "ABC"}, {"set:abc", "open"}, "abc", 1, 0, true}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(TypeAheadList, KeepsEntriesSortedByCharacterCodes)
{
    TypeAheadList combo;
    for (const char *e : {"TELEFONICA", "abd", "BANCO", "ABC", "Zeta", "BANCO"})
        combo.Additem(e);
    QStringList order;
    for (int i = 0; i < combo.List1->count(); ++i)
        order << combo.List1->item(i)->text();
    EXPECT_EQ(order, (QStringList{"ABC", "BANCO", "BANCO", "TELEFONICA", "Zeta", "abd"}));
    combo.setText("BANCO");
    EXPECT_TRUE(combo.buscar());
    EXPECT_EQ(combo.Listindex(), 1);
    combo.setText("BANCOS");
    EXPECT_FALSE(combo.buscar());
    EXPECT_EQ(combo.Listindex(), 3);
    combo.Clear();
    EXPECT_EQ(combo.List1->count(), 0);
    EXPECT_EQ(combo.Listindex(), -1);
}

TEST(TypeAheadList, LaysOutItsPartsUntilFirstOpened)
{
    Host h;
    TypeAheadList *c = h.combo;
    // 3540 x 285 twips: box 216 wide, arrow over its right border, list 1 less.
    EXPECT_EQ(c->Text1->geometry(), QRect(0, 0, 216, 19));
    EXPECT_EQ(c->Flecha->geometry(), QRect(215, 0, 20, 19));
    EXPECT_EQ(c->List1->geometry(), QRect(0, 19, 235, 80));
    c->resize(300, 19);
    EXPECT_EQ(c->Text1->width(), 280);
    EXPECT_EQ(c->Flecha->x(), 279);
    EXPECT_EQ(c->List1->width(), 299);
    // Narrower than the arrow: the widths stay, the rest still follows.
    c->resize(10, 25);
    EXPECT_EQ(c->Text1->width(), 280);
    EXPECT_EQ(c->Text1->height(), 25);
    EXPECT_EQ(c->Flecha->height(), 25);
    c->resize(300, 19);

    h.arrow();
    EXPECT_TRUE(c->Desplegado());
    EXPECT_EQ(c->height(), 19 + 80);
    EXPECT_TRUE(c->mask().isEmpty()) << "the open list lies inside the control";
    h.arrow();
    EXPECT_EQ(c->height(), 99) << "the control keeps the height of the open list";
    // Closed, the room of the list neither shows nor catches the mouse.
    EXPECT_TRUE(c->mask().contains(QPoint(5, 5)));
    EXPECT_FALSE(c->mask().contains(QPoint(5, 50)));
    const QRect box = c->Text1->geometry(), arrow = c->Flecha->geometry();
    c->resize(400, 150);
    EXPECT_EQ(c->Text1->geometry(), box);
    EXPECT_EQ(c->Flecha->geometry(), arrow);
}

TEST(TypeAheadList, ChoosingFromTheFocusedListKeepsTheFocusInside)
{
    Host h;
    h.combo->Additem("BANCO");
    h.focus(h.other);
    h.arrow();
    ASSERT_TRUE(h.combo->List1->hasFocus());
    h.key(Qt::Key_Return, "\r");
    EXPECT_EQ(h.combo->Text(), "BANCO");
    EXPECT_EQ(h.clicks, 1) << "hiding the list must not push the focus out and raise Click again";
    EXPECT_TRUE(h.combo->isAncestorOf(QApplication::focusWidget()));
    h.focus(h.other);
    EXPECT_EQ(h.clicks, 2);
}

TEST(TypeAheadList, AnotherWindowTakingTheFocusIsNoLeaving)
{
    Host h;
    h.combo->Additem("BANCO");
    h.focus(h.combo->Text1);
    h.arrow();
    h.focus(h.combo->Text1);
    h.type("BA");
    QWidget box; // a message box over the window
    box.show();
    QApplication::setActiveWindow(&box);
    QApplication::processEvents();
    box.close();
    QApplication::setActiveWindow(&h.window);
    QApplication::processEvents();
    ASSERT_TRUE(h.combo->Text1->hasFocus());
    EXPECT_EQ(h.clicks, 0);
    EXPECT_TRUE(h.combo->Editado()) << "the return of the focus is no new entry into the box";
    h.focus(h.other);
    EXPECT_EQ(h.clicks, 1);
}

} // namespace
