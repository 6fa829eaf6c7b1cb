// The brokers and scales editor driven headless.
#include "ledger/windows/BrokersEditor.h"
#include "widgets/LabelButton.h"
#include "ledger/BrokerScales.h"
#include "ledger/TradingFixture.h"

#include <QLineEdit>
#include <QMenu>

namespace {

struct OperadoresTest : TradingFixture {
    qint64 banco = 0, caja = 0, agencia = 0;
    void SetUp() override
    {
        TradingFixture::SetUp();
        caja = broker("Caja", {{{"Corretaje", 0.25, 6, 0, 1500}}, {{"Canon", 0.0, 1.1, 0, 1e6}}});
        banco = broker("banco", {{{"Fijo", 0.0, 10, 0, 0}}});
        agencia = broker("Agencia", {});
    }
    std::unique_ptr<BrokersEditor> open()
    {
        auto w = std::make_unique<BrokersEditor>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QStringList names(const BrokersEditor &w)
    {
        QStringList out;
        for (int i = 0; i < w.List1->count(); ++i)
            out << w.List1->item(i)->text();
        return out;
    }
    static QStringList gridRow(const BrokersEditor &w, int r)
    {
        const size_t i = size_t(r);
        return {w.NOMBRE[i]->text(), w.Tanto[i]->text(), w.minimo[i]->text(), w.desde[i]->text(), w.Hasta[i]->text()};
    }
    void setRow(BrokersEditor &w, int r, const QStringList &texts)
    {
        const size_t i = size_t(r);
        QLineEdit *boxes[5] = {w.NOMBRE[i], w.Tanto[i], w.minimo[i], w.desde[i], w.Hasta[i]};
        for (int c = 0; c < 5; ++c)
            boxes[c]->setText(texts.value(c));
    }
    // The x of the text cursor at `position` as the box draws it.
    static int cursorX(QLineEdit *box, int position)
    {
        box->setCursorPosition(position);
        box->grab(); // lays the text out as a paint does
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    }
    // True when the box shows its whole text where a short number ends: the
    // text does not scroll as the cursor goes from its end to its start, and
    // it ends at the right edge like "0".
    static bool showsWholeRightAligned(QLineEdit *box)
    {
        const QString text = box->text();
        const int end = cursorX(box, int(text.size()));
        const int start = cursorX(box, 0);
        box->setText(QStringLiteral("0"));
        const int shortEnd = cursorX(box, 1);
        box->setText(text);
        return end - start >= box->fontMetrics().horizontalAdvance(text) - 1 && end == shortEnd;
    }
    QStringList stored(qint64 code)
    {
        QStringList out;
        for (const ScaleRow &r : loadScale(db(), code))
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(r.nombre).arg(r.tanto).arg(r.minimo).arg(r.desde).arg(r.hasta);
        return out;
    }
};

TEST_F(OperadoresTest, OpensOnTheFirstBrokerWithItsScaleInTheLoadFormat)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_EQ(w->windowIcon().cacheKey(), mainWindow.icon.cacheKey());
    EXPECT_EQ(names(*w), (QStringList{"Agencia", "banco", "Caja"}));
    EXPECT_EQ(w->List1->currentRow(), 0);
    EXPECT_EQ(gridRow(*w, 1), QStringList(5, QString()));
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(gridRow(*w, 0), (QStringList{" Nombre", "%", "Min", "Desde", "Hasta"}));

    w->List1->setCurrentRow(2);
    EXPECT_EQ(gridRow(*w, 1), (QStringList{"Corretaje", "0,25", "6,00", "0,00", "1.500,00"}));
    EXPECT_EQ(gridRow(*w, 2), (QStringList{"Canon", "0,00", "1,10", "0,00", "1.000.000,00"}));
    EXPECT_EQ(gridRow(*w, 3), QStringList(5, QString()));
    EXPECT_FALSE(w->changed());
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(OperadoresTest, GrabarStoresTheFilledRowsClosedUpAndShowsThemAgain)
{
    auto w = open();
    setRow(*w, 1, {"Corretaje", "0,25", "1.000", "", ""});
    setRow(*w, 3, {"", "", "", "100", "200"}); // bands alone: dropped
    setRow(*w, 5, {"", "0,5"});                // a rate alone: a blank name
    setRow(*w, 7, {"Sólo nombre"});
    EXPECT_TRUE(w->changed());
    clickWidget(w->Label3);
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(stored(agencia), (QStringList{"Corretaje|0.25|1000|0|0", " |0.5|0|0|0", "Sólo nombre|0|0|0|0"}));
    EXPECT_EQ(gridRow(*w, 1), (QStringList{"Corretaje", "0,25", "1.000,00", "0,00", "0,00"}));
    EXPECT_EQ(gridRow(*w, 2)[0], QStringLiteral(" "));
    EXPECT_EQ(gridRow(*w, 3)[0], QStringLiteral("Sólo nombre"));
    EXPECT_EQ(gridRow(*w, 4), QStringList(5, QString()));

    // Clearing a row drops it at the next save.
    clickWidget(w->Borrar[2]);
    EXPECT_EQ(gridRow(*w, 2), QStringList(5, QString()));
    clickWidget(w->Label3);
    EXPECT_EQ(stored(agencia).size(), 2);

    // A box that is no number stores nothing and keeps the grid as typed.
    setRow(*w, 1, {"Corretaje", "0,2x"});
    clickWidget(w->Label3);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt,
              QStringLiteral("La casilla «%» de la fila 1 no es un número válido: \"0,2x\". No se ha grabado nada."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(stored(agencia).size(), 2);
    EXPECT_EQ(gridRow(*w, 1)[1], QStringLiteral("0,2x"));
    EXPECT_TRUE(w->changed());
}

TEST_F(OperadoresTest, EveryNumberBoxShowsTheLargestValueItAcceptsWhole)
{
    auto w = open();
    setRow(*w, 1, {"Mayor", "100", "9.999.999.999.999,99", "9.999.999.999.999,99", "9.999.999.999.999,99"});
    setRow(*w, 2, {"Un millón", "0,25", "1.000.000", "0", "1.000.000"});
    clickWidget(w->Label3);
    ASSERT_TRUE(fake->boxes.empty());
    EXPECT_EQ(gridRow(*w, 1), (QStringList{"Mayor", "100,00", "9.999.999.999.999,99", "9.999.999.999.999,99",
                                           "9.999.999.999.999,99"}));
    EXPECT_EQ(gridRow(*w, 2)[4], QStringLiteral("1.000.000,00"));
    for (int r : {1, 2}) {
        const size_t i = size_t(r);
        for (QLineEdit *box : {w->Tanto[i], w->minimo[i], w->desde[i], w->Hasta[i]}) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + box->text().toStdString());
            EXPECT_TRUE(showsWholeRightAligned(box));
        }
    }
    // The grid still fits in the window, "Grabar" under its last columns.
    EXPECT_LE(w->Borrar[1]->geometry().right(), w->width());
    EXPECT_EQ(w->Label3->geometry().right(), w->Borrar[1]->geometry().right());
    EXPECT_EQ(w->Label2->geometry().right(), w->Borrar[1]->geometry().right());
}

// The last band of a scale is often left open with a bound of a thousand
// million or more: typed, it is stored and shown whole; stored, it is saved
// again as it stands.
TEST_F(OperadoresTest, ALargeOpenUpperBoundIsStoredAndSavedAgain)
{
    const qint64 bolsa = broker("Bolsa", {{{"Corretaje", 0.1, 5, 0, 30000}}, {{"Corretaje", 0.08, 0, 30000, 5e12}}});
    auto w = open();
    ASSERT_EQ(names(*w)[0], QStringLiteral("Agencia"));
    setRow(*w, 1, {"Corretaje", "0,25", "6", "0", "100.000"});
    setRow(*w, 2, {"Corretaje", "0,2", "", "100.000", "1.000.000.000"});
    clickWidget(w->Label3);
    EXPECT_TRUE(fake->boxes.empty()) << (fake->boxes.empty() ? "" : fake->boxes[0].prompt.toStdString());
    const std::vector<ScaleRow> typed = loadScale(db(), agencia);
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_DOUBLE_EQ(typed[1].desde, 100000);
    EXPECT_DOUBLE_EQ(typed[1].hasta, 1e9);
    EXPECT_EQ(gridRow(*w, 2)[4], QStringLiteral("1.000.000.000,00"));

    w->List1->setCurrentRow(names(*w).indexOf(QStringLiteral("Bolsa")));
    EXPECT_EQ(gridRow(*w, 2)[4], QStringLiteral("5.000.000.000.000,00"));
    const QStringList before = stored(bolsa);
    clickWidget(w->Label3);
    EXPECT_TRUE(fake->boxes.empty()) << (fake->boxes.empty() ? "" : fake->boxes[0].prompt.toStdString());
    EXPECT_EQ(stored(bolsa), before);
    EXPECT_FALSE(w->changed());
    EXPECT_TRUE(showsWholeRightAligned(w->Hasta[2]));
}

TEST_F(OperadoresTest, ChangingBrokerAsksToSaveUnderTheBrokerShown)
{
    auto w = open();
    w->List1->setCurrentRow(1); // banco
    setRow(*w, 1, {"Fijo", "0", "12"});
    fake->answers = {Msg::No};
    w->List1->setCurrentRow(2);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::YesNo) + int(Msg::Question));
    EXPECT_EQ(stored(banco), (QStringList{"Fijo|0|10|0|0"}));
    EXPECT_EQ(gridRow(*w, 1)[0], QStringLiteral("Corretaje"));

    setRow(*w, 2, {"Canon", "0", "2"});
    fake->answers = {Msg::Yes};
    w->List1->setCurrentRow(1);
    EXPECT_EQ(stored(caja), (QStringList{"Corretaje|0.25|6|0|1500", "Canon|0|2|0|0"}));
    EXPECT_EQ(stored(banco), (QStringList{"Fijo|0|10|0|0"}));
    EXPECT_EQ(gridRow(*w, 1)[0], QStringLiteral("Fijo"));

    // Yes with a box that cannot be stored keeps the grid on its broker.
    setRow(*w, 1, {"Fijo", "mal"});
    fake->answers = {Msg::Yes};
    w->List1->setCurrentRow(0);
    EXPECT_EQ(w->List1->currentRow(), 1);
    EXPECT_EQ(gridRow(*w, 1)[1], QStringLiteral("mal"));
    EXPECT_EQ(stored(banco), (QStringList{"Fijo|0|10|0|0"}));

    // "Volver" closes without a question, whatever is unsaved.
    const size_t asked = fake->boxes.size();
    w->menu_volver->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fake->boxes.size(), asked);
    EXPECT_EQ(stored(banco), (QStringList{"Fijo|0|10|0|0"}));
}

TEST_F(OperadoresTest, AddingRefusesANameThatDiffersOnlyInCase)
{
    auto w = open();
    w->List1->setCurrentRow(1);
    w->Text1->setText(QStringLiteral("BANCO"));
    w->Text1_KeyPress_Enter();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Ya existe un operador con ese nombre"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Information));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("BANCO"));

    w->Text1->setText(QStringLiteral("D'Ávila Ñ"));
    w->Text1_KeyPress_Enter();
    EXPECT_EQ(names(*w), (QStringList{"Agencia", "banco", "Caja", "D'Ávila Ñ"}));
    EXPECT_EQ(w->List1->currentRow(), 1);
    EXPECT_EQ(w->Text1->text(), QString());
    w->Text1->setText(QStringLiteral("d'ávila ñ"));
    w->Text1_KeyPress_Enter();
    EXPECT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(count("operadores"), 4);

    // The apostrophe name is deleted like any other.
    w->List1->setCurrentRow(3);
    w->menu_operador->trigger();
    EXPECT_EQ(fake->boxes.back().prompt, QStringLiteral("Borrar D'Ávila Ñ"));
    EXPECT_EQ(count("operadores"), 3);
}

TEST_F(OperadoresTest, DeletingABrokerTakesItsScaleAndNeverSavesItsChangesElsewhere)
{
    auto w = open();
    // The right button opens the menu and keeps the selection.
    w->List1->setCurrentRow(2);
    const QRect first = w->List1->visualItemRect(w->List1->item(0));
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(first.center()), w->List1->mapToGlobal(QPointF(first.center())),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w->List1->viewport(), &right);
    EXPECT_EQ(w->List1->currentRow(), 2);
    EXPECT_TRUE(w->menu_operadores->isVisible());
    w->menu_operadores->hide();

    fake->answers = {Msg::No};
    w->menu_operador->trigger();
    EXPECT_EQ(count("operadores"), 3);

    // Unsaved changes of the deleted broker's scale go with it.
    setRow(*w, 1, {"Otro", "1"});
    fake->boxes.clear();
    w->menu_operador->trigger();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Borrar Caja"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::YesNo) + int(Msg::Question));
    EXPECT_EQ(names(*w), (QStringList{"Agencia", "banco"}));
    EXPECT_EQ(w->List1->currentRow(), 1); // the new last one
    EXPECT_EQ(db().scalar("SELECT count(*) FROM comisiones WHERE entidad = ?", {caja}).toInt(), 0);
    EXPECT_EQ(stored(banco), (QStringList{"Fijo|0|10|0|0"}));
    EXPECT_EQ(gridRow(*w, 1)[0], QStringLiteral("Fijo"));

    w->menu_operador->trigger();
    w->menu_operador->trigger();
    EXPECT_EQ(count("operadores"), 0);
    EXPECT_EQ(count("comisiones"), 0);
    // With no broker there is no scale to show or save.
    setRow(*w, 1, {"Suelto", "1"});
    clickWidget(w->Label3);
    EXPECT_EQ(count("comisiones"), 0);
}

} // namespace

namespace {

TEST_F(OperadoresTest, AScaleThatCannotBeReadIsReportedAndNeverSavedBackEmpty)
{
    auto w = open();
    // The scale table is hidden behind a view with none of its columns.
    db().exec("CREATE TEMP VIEW comisiones AS SELECT 1 AS nada");
    fake->answers = {Msg::Retry};
    w->List1->setCurrentRow(2);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + int(Msg::Critical));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->shownBroker());
    // With the table back, "Grabar" must not store the empty grid as Caja's scale.
    db().exec("DROP VIEW temp.comisiones");
    clickWidget(w->Label3);
    EXPECT_EQ(stored(caja), (QStringList{"Corretaje|0.25|6|0|1500", "Canon|0|1.1|0|1e+06"}));
}

} // namespace
