#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include "support/QStringPrinter.h"
#include "support/WindowPlaces.h"

#include <gtest/gtest.h>

namespace {

struct Form {
    QWidget window;
    QLabel *plain = new QLabel(QStringLiteral("Cotizaciones"), &window);
    QLabel *framed = new QLabel(QStringLiteral("x"), &window);
    QLabel *centred = new QLabel(QStringLiteral("Notas"), &window);
    QLabel *right = new QLabel(QStringLiteral("2.007"), &window);
    QLineEdit *edit = new QLineEdit(&window);
    QWidget *frame = new QWidget(&window);
    QLineEdit *inner = new QLineEdit(frame);
    QWidget *unnamed = new QWidget(&window);

    Form()
    {
        plain->setObjectName("Label1");
        framed->setObjectName("Label2");
        framed->setFrameShape(QFrame::Box);
        centred->setObjectName("Pestanas");
        centred->setAlignment(Qt::AlignCenter);
        right->setObjectName("titular");
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setObjectName("Text1");
        frame->setObjectName("Frame1");
        inner->setObjectName("Text2");
        plain->setGeometry(100, 50, 300, 40);
        framed->setGeometry(10, 20, 30, 40);
        centred->setGeometry(300, 400, 82, 28);
        right->setGeometry(500, 600, 130, 16);
        edit->setGeometry(200, 100, 120, 24);
        frame->setGeometry(400, 300, 200, 100);
        inner->setGeometry(10, 10, 50, 20);
        unnamed->setGeometry(5, 5, 5, 5);
    }
};

} // namespace

// The window with its frame (the one a window manager will draw, none for a
// frameless window) in the middle of the screen it is given, or, larger than
// that screen, at its top-left corner with the frame on the screen.
TEST(FormLayout, CenterFormPlacesTheWindowFrameIncludedInTheMiddleOfTheScreen)
{
    for (const QSize size : {QSize(640, 480), QSize(1280, 1024)}) {
        const ScreenOfSize screen(size);
        const QRect area(QPoint(0, 0), size);
        for (const Qt::WindowFlags flags : {Qt::WindowFlags(Qt::Window), Qt::Window | Qt::FramelessWindowHint}) {
            for (const QSize window : {QSize(400, 300), QSize(1000, 900), size}) {
                SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height() << " on " << size.width()
                                                << "x" << size.height()
                                                << (flags & Qt::FramelessWindowHint ? ", frameless" : ""));
                QWidget w(nullptr, flags);
                w.resize(window);
                CenterForm(&w);
                const QRect framed = w.geometry().marginsAdded(windowFrame(&w));
                if (framed.width() <= size.width() && framed.height() <= size.height()) {
                    EXPECT_LE((framed.center() - area.center()).manhattanLength(), 1);
                } else {
                    EXPECT_EQ(framed.topLeft(), QPoint(0, 0));
                }
            }
        }
    }
}

// A full-screen window fills the area the screen leaves it, its frame
// included, wherever a panel puts that area.
TEST(FormLayout, AFullScreenWindowFillsTheScreenAreaFrameIncluded)
{
    const QRect area(0, 40, 800, 560);
    const ScreenOfSize screen(area);
    for (const Qt::WindowFlags flags : {Qt::WindowFlags(Qt::Window), Qt::Window | Qt::FramelessWindowHint}) {
        SCOPED_TRACE(flags & Qt::FramelessWindowHint ? "frameless" : "framed");
        QWidget w(nullptr, flags);
        fillScreenArea(&w);
        EXPECT_EQ(w.geometry().marginsAdded(windowFrame(&w)), area);
    }
}

// The room where a control's caption is drawn: a label's and a button's; a
// control of another kind has no caption, and no room for one.
TEST(FormLayout, OnlyLabelsAndButtonsHaveRoomForACaption)
{
    QWidget window;
    const struct {
        const char *kind;
        QWidget *control;
        bool hasRoom;
    } controls[] = {
        {"label", new QLabel(QStringLiteral("Cierre"), &window), true},
        {"push button", new QPushButton(QStringLiteral("Aceptar"), &window), true},
        {"check box", new QCheckBox(QStringLiteral("Splits"), &window), true},
        {"line edit", new QLineEdit(QStringLiteral("Telefonica"), &window), false},
        {"combo box", new QComboBox(&window), false},
        {"plain widget", new QWidget(&window), false},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.kind);
        c.control->setGeometry(10, 10, 120, 30);
        const QRect room = captionRoom(c.control);
        EXPECT_EQ(!room.isEmpty(), c.hasRoom);
        EXPECT_TRUE(c.control->rect().contains(room) || room.isEmpty());
    }
}

TEST(FormLayout, AtTheDesignSizeOnlyBorderlessLabelsChange)
{
    Form f;
    f.window.resize(twipsToPixels(DesignWidthTwips), twipsToPixels(DesignHeightTwips));
    ScaleFormControls(&f.window, 0);
    EXPECT_EQ(f.framed->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(f.edit->geometry(), QRect(200, 100, 120, 24));
    EXPECT_EQ(f.inner->geometry(), QRect(10, 10, 50, 20));
    EXPECT_EQ(f.plain->pos(), QPoint(100, 50));
    EXPECT_EQ(f.plain->size(), f.plain->sizeHint());
    EXPECT_TRUE(f.plain->property("autoSize").toBool());
}

TEST(FormLayout, ScalesFromTheDesignSizeThenFromTheRecordedSize)
{
    Form f;
    f.window.resize(1600, 975); // twice as wide, one and a half times as high
    ScaleFormControls(&f.window, 0);
    EXPECT_EQ(f.framed->geometry(), QRect(20, 30, 60, 60));
    EXPECT_EQ(f.edit->geometry(), QRect(400, 150, 240, 36));
    EXPECT_EQ(f.frame->geometry(), QRect(800, 450, 400, 150));
    EXPECT_EQ(f.inner->geometry(), QRect(20, 15, 100, 30));
    EXPECT_EQ(f.plain->pos(), QPoint(200, 75));
    EXPECT_EQ(f.unnamed->geometry(), QRect(10, 8, 10, 7)) << "a part without a name scales as the named ones";
    // Labels laid out to a width keep their box, so their captions stay
    // centred or right-aligned in it and a click anywhere on it reaches them.
    EXPECT_EQ(f.centred->geometry(), QRect(600, 600, 164, 42));
    EXPECT_EQ(f.right->geometry(), QRect(1000, 900, 260, 24));
    EXPECT_FALSE(f.centred->property("autoSize").toBool());

    // A later call with a non-zero flag scales from the size recorded last.
    f.window.resize(800, 975);
    ScaleFormControls(&f.window, 1);
    EXPECT_EQ(f.edit->geometry(), QRect(200, 150, 120, 36));
}

// A frame without a name and what it holds scale with the window; the parts
// a toolkit widget makes for itself (a combo box's line edit, a text box's
// viewport and scroll bars) are its own to lay out, and another window is
// left alone.
TEST(FormLayout, EveryPartScalesNamedOrNotButNotTheToolkitWidgetsOwnParts)
{
    QWidget window;
    auto *frame = new QFrame(&window);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(100, 100, 200, 80);
    auto *held = new QLineEdit(frame);
    held->setGeometry(10, 10, 100, 20);
    auto *combo = named(new QComboBox(&window), QStringLiteral("Combo1"));
    combo->setEditable(true);
    combo->setGeometry(400, 100, 150, 24);
    auto *text = named(new QPlainTextEdit(&window), QStringLiteral("Text1"));
    text->setGeometry(400, 200, 200, 100);
    QWidget other(&window, Qt::Tool);
    other.setObjectName(QStringLiteral("Form2"));
    other.setGeometry(50, 60, 70, 80);
    const std::vector<QWidget *> ownParts = {combo->lineEdit(), text->viewport(),
                                             text->verticalScrollBar()->parentWidget(),
                                             text->horizontalScrollBar()->parentWidget()};
    std::vector<QRect> laidOut;
    for (const QWidget *part : ownParts)
        laidOut.push_back(part->geometry());

    window.resize(1600, 975); // twice as wide, one and a half times as high
    ScaleFormControls(&window, 0);
    EXPECT_EQ(frame->geometry(), QRect(200, 150, 400, 120));
    EXPECT_EQ(held->geometry(), QRect(20, 15, 200, 30));
    EXPECT_EQ(combo->geometry(), QRect(800, 150, 300, 36));
    EXPECT_EQ(text->geometry(), QRect(800, 300, 400, 150));
    for (size_t k = 0; k < ownParts.size(); ++k)
        EXPECT_EQ(ownParts[k]->geometry(), laidOut[k]) << ownParts[k]->objectName().toStdString() << " was moved";
    EXPECT_EQ(other.geometry(), QRect(50, 60, 70, 80));
}

// A part that places what it holds whenever it is resized (the marks over a
// chart fill their picture) has them in place after a window already on
// the screen is scaled, as after one scaled before it is shown.
TEST(FormLayout, APartThatPlacesWhatItHoldsHasTheLastWordOnAShownWindow)
{
    QWidget window;
    auto *picture = named(new QWidget(&window), QStringLiteral("Picture1"));
    picture->setGeometry(100, 100, 400, 200);
    auto *layer = new QWidget(picture);
    layer->setGeometry(picture->rect());
    EventHook::on(picture, QEvent::Resize, [picture, layer](QEvent *) {
        layer->setGeometry(picture->rect());
        return false;
    });
    window.resize(800, 650);
    window.show();
    window.resize(1600, 975);
    ScaleFormControls(&window, 0);
    EXPECT_EQ(picture->geometry(), QRect(200, 150, 800, 300));
    EXPECT_EQ(layer->geometry(), picture->rect());
}

TEST(FormLayout, TextsKeepTheirDesignedSizeOnLargerWindowsAndShrinkWithSmallerOnes)
{
    const struct {
        QSize window;
        double points; // of a caption with room to spare
    } cases[] = {{{800, 650}, 10}, {{1600, 975}, 10}, {{640, 520}, 8}, {{800, 325}, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        Form f;
        QFont font = f.edit->font();
        font.setPointSizeF(10);
        for (QWidget *w : std::initializer_list<QWidget *>{f.framed, f.edit})
            w->setFont(font);
        f.framed->setGeometry(10, 20, 300, 40);
        f.window.resize(c.window);
        ScaleFormControls(&f.window, 0);
        EXPECT_DOUBLE_EQ(f.framed->font().pointSizeF(), c.points);
        EXPECT_DOUBLE_EQ(f.edit->font().pointSizeF(), c.points);
    }
}

TEST(FormLayout, ACaptionIsWrittenSmallerUntilItFitsItsBoxOrItsRowAndNeverShortened)
{
    // Two captions sized to their texts in a row, the first one's text far
    // wider than the room before the second; and a box too narrow for its
    // figure.
    QWidget window;
    auto *first = new QLabel(QStringLiteral("Histórico de operaciones"), &window);
    auto *second = new QLabel(QStringLiteral("Comprar"), &window);
    auto *box = new QLabel(QStringLiteral("18.858,00   "), &window);
    first->setObjectName("Command1");
    second->setObjectName("Command2");
    box->setObjectName("TolvenaDif");
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    for (QLabel *l : {first, second, box})
        l->setFont(font);
    first->setGeometry(10, 10, 100, 24);
    second->setGeometry(110, 10, 100, 24);
    box->setGeometry(10, 100, 60, 24);
    window.resize(twipsToPixels(DesignWidthTwips), twipsToPixels(DesignHeightTwips));
    ScaleFormControls(&window, 0);

    EXPECT_EQ(first->text(), QStringLiteral("Histórico de operaciones"));
    EXPECT_LT(first->font().pointSizeF(), 12);
    EXPECT_LE(first->x() + first->width(), second->x() - 1);
    EXPECT_EQ(first->size(), first->sizeHint());
    EXPECT_DOUBLE_EQ(second->font().pointSizeF(), 12);
    EXPECT_LT(box->font().pointSizeF(), 12);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());

    // A shorter figure written later is back at the designed size.
    setFittedText(box, QStringLiteral("8,00 "));
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 12);
}

TEST(Colors, ColourNumbersAndPalette)
{
    EXPECT_EQ(colorFromNumber(0x8080FF), QColor(255, 128, 128));
    EXPECT_EQ(colorFromNumber(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(colorFromNumber(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(colorNumber(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(colorFromNumber(colorNumber(QColor(1, 2, 3))), QColor(1, 2, 3));
    EXPECT_EQ(paletteColor(0), QColor(0, 0, 0));
    EXPECT_EQ(paletteColor(1), colorFromNumber(0x800000));
    EXPECT_EQ(paletteColor(2), QColor(0, 128, 0));
    EXPECT_EQ(paletteColor(4), colorFromNumber(0x000080));
    EXPECT_EQ(paletteColor(15), QColor(255, 255, 255));
    EXPECT_EQ(colorFromNumber(0x80000005), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(colorFromNumber(0x80000008), QGuiApplication::palette().color(QPalette::Text));
}
