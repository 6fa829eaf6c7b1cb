// The main window's hover feedback as a table of moves and what shows after each.
#include "main/windows/HoverFeedback.h"

#include "text/Colors.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two labels sit in a panel placed at (100, 200) and two sit directly on the window, so line
// positions are checked in each label's parent coordinates. line0 and line1 are handed to each
// call, while the bar, the highlights and the zoom labels are wired into h once.
struct Hover : ::testing::Test {
    QWidget window;
    QWidget panel{&window};
    LabelButton comprar{QStringLiteral("Comprar"), &panel};
    LabelButton vender{QStringLiteral("Vender"), &panel};
    LabelButton acerca{QStringLiteral("Acerca de"), &window};
    LabelButton titular{QStringLiteral("Tolvena Pelmaro"), &window};
    LineShape line0{&panel}, line1{&window}, bar{&window};
    QWidget siguiente{&window}, anterior{&window};
    QLabel mas{&window}, menos{&window};
    HoverFeedback h;

    void SetUp() override
    {
        panel.setGeometry(100, 200, 400, 100);
        comprar.setGeometry(10, 20, 60, 15);
        vender.setGeometry(90, 20, 50, 15);
        comprar.setForeColor(QColor(0, 0, 200));
        vender.setForeColor(QColor(200, 0, 0));
        acerca.setGeometry(300, 10, 70, 15);
        titular.setForeColor(QColor(0, 128, 0));
        // All lines and both highlights start hidden, so every one shown in the table was shown by
        // a move.
        for (QWidget *w : std::initializer_list<QWidget *>{&line0, &line1, &bar, &siguiente, &anterior})
            w->hide();
        h.Shape111 = &bar;
        h.ResalteSiguiente = &siguiente;
        h.ResalteAnterior = &anterior;
        h.Lupa_Mas = &mas;
        h.Lupa_menos = &menos;
        window.show();
    }

    // What is shown: the two lines, the bar, the two highlights, and the
    // zoom labels' back colours.
    std::tuple<bool, bool, bool, bool, bool, quint32, quint32> state() const
    {
        // isHidden reads only each widget's own flag, unlike isVisible, which also depends on
        // whether its ancestors are shown.
        return {!line0.isHidden(), !line1.isHidden(), !bar.isHidden(), !siguiente.isHidden(), !anterior.isHidden(),
                backColorNumber(&mas), backColorNumber(&menos)};
    }
};

TEST_F(Hover, EachTagShowsWhatItShould)
{
    // Read the table top to bottom: each move starts from the state the one before left. A
    // Subrallame move shows its line without hiding the earlier one. Lista1 and Grafica hide only
    // the most recent line. A highlight or a lit zoom label lasts only until the next move, and a
    // tag written in another case, such as "siguiente", changes nothing.
    constexpr quint32 M = HoverFeedback::MasNormal, m = HoverFeedback::MenosNormal;
    constexpr quint32 ML = HoverFeedback::MasLit, mL = HoverFeedback::MenosLit;
    const struct {
        const char *what;
        std::function<void()> move;
        std::tuple<bool, bool, bool, bool, bool, quint32, quint32> after;
    } steps[] = {
        {"background before any line", [&] { h.Se_Mueve("", nullptr, nullptr); }, {false, false, false, false, false, M, m}},
        {"Comprar", [&] { h.Se_Mueve("Subrallame", &comprar, &line0); }, {true, false, false, false, false, M, m}},
        {"Acerca de: both lines stay", [&] { h.Se_Mueve("Subrallame", &acerca, &line1); }, {true, true, false, false, false, M, m}},
        {"'>' keeps the lines", [&] { h.Se_Mueve("Siguiente", nullptr, nullptr); }, {true, true, false, true, false, M, m}},
        {"'<'", [&] { h.Se_Mueve("Anterior", nullptr, nullptr); }, {true, true, false, false, true, M, m}},
        {"zoom Mas", [&] { h.Se_Mueve("Mas", nullptr, nullptr); }, {true, true, false, false, false, ML, m}},
        {"zoom Menos", [&] { h.Se_Mueve("Menos", nullptr, nullptr); }, {true, true, false, false, false, M, mL}},
        {"Favorito", [&] { h.Se_Mueve("Favorito", nullptr, nullptr); }, {true, true, false, false, false, M, m}},
        {"list: hides the last line only", [&] { h.Se_Mueve("Lista1", nullptr, nullptr); }, {true, false, false, false, false, M, m}},
        {"title bar", [&] { h.Se_Mueve("Subrallame", &titular, &bar); }, {true, false, true, false, false, M, m}},
        {"chart", [&] { h.Se_Mueve("Grafica", nullptr, nullptr); }, {true, false, false, false, false, M, m}},
        {"tags are exact", [&] { h.Se_Mueve("siguiente", nullptr, nullptr); }, {true, false, false, false, false, M, m}},
    };
    for (const auto &s : steps) {
        s.move();
        EXPECT_EQ(state(), s.after) << s.what;
    }
}

TEST_F(Hover, TheLineMovesUnderTheLabelInItsTextColour)
{
    h.Se_Mueve("Subrallame", &comprar, &line0);
    // Traced: comprar at (10, 20), sized 60x15, gives a flat line from x 10 to 70 at y 35, along
    // the label's bottom edge, in the panel that both share.
    EXPECT_EQ(QRect(line0.X1(), line0.Y1(), line0.X2() - line0.X1(), line0.Y2() - line0.Y1()), QRect(10, 35, 60, 0));
    EXPECT_EQ(line0.borderColor(), QColor(0, 0, 200));
    h.Se_Mueve("Subrallame", &vender, &line0);
    EXPECT_EQ(QRect(line0.X1(), line0.Y1(), line0.X2() - line0.X1(), line0.Y2() - line0.Y1()), QRect(90, 35, 50, 0));
    EXPECT_EQ(line0.borderColor(), QColor(200, 0, 0));
    // UltimaLinea is the line from the latest Subrallame move.
    EXPECT_EQ(h.UltimaLinea(), &line0);

    // The title's bar keeps the place the layout gave it and takes the colour.
    bar.setPoints(5, 50, 105, 50);
    // Unlike the label lines, the bar is not moved under titular: the points set above stay, and
    // only its colour changes.
    h.Se_Mueve("Subrallame", &titular, &bar);
    EXPECT_EQ(bar.X1(), 5);
    EXPECT_EQ(bar.Y1(), 50);
    EXPECT_EQ(bar.borderColor(), QColor(0, 128, 0));
}

} // namespace
