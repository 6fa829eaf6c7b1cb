#include "text/Colors.h"
#include "widgets/FormLayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include "support/QStringPrinter.h"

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

TEST(FormLayout, CenterFormPlacesTheWindowInTheMiddleOfTheScreen)
{
    QWidget w;
    w.resize(400, 300);
    CenterForm(&w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.pos(), QPoint(screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 300) / 2));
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
    EXPECT_EQ(f.unnamed->geometry(), QRect(5, 5, 5, 5));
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
