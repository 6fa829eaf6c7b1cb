// The holding editor driven as the user drives it, headless.
#include "holdings/windows/HoldingEditor.h"
#include "holdings/HoldingsFixture.h"
#include "platform/Recordset.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Two holdings: Telefónica with a purchase date, and Santander with a null date, which shows as an
// empty box. In the editor's stepping order, Telefónica is first and Santander last.
struct HoldingEditorTest : HoldingsFixture {
    HoldingEditorTest()
    {
        holding(kTef, 100, 12.5, 1262.4, QDate(2006, 1, 5));
        holding(kSan, 50, 8, 405, QVariant());
    }
    // The editor picks its holding from g().valorSeleccionado as it is built, so the selection
    // must be set before construction.
    std::unique_ptr<HoldingEditor> open(qint64 selected)
    {
        g().valorSeleccionado = selected;
        auto e = std::make_unique<HoldingEditor>();
        e->show();
        return e;
    }
    // The five boxes in form order, compared as one list.
    static QStringList boxes(const HoldingEditor &e)
    {
        return {e.FechaCompra->text(), e.Cantidad->text(), e.Valor->text(), e.PrecioCompra->text(),
                e.CosteInversion->text()};
    }
};

TEST_F(HoldingEditorTest, ShowsTheChosenHoldingAndStepsDroppingWhatWasTyped)
{
    auto e = open(kSan);
    EXPECT_EQ(e->objectName(), QStringLiteral("ModifTolvena"));
    // Numbers are shown with a decimal comma and without padding.
    EXPECT_EQ(boxes(*e), (QStringList{"", "50", "SANTANDER", "8", "405"}));
    EXPECT_EQ(e->Valor->property("Tag").toString(), QString::number(kSan));
    e->Cantidad->setText(QStringLiteral("999"));
    // On the last holding, ">" stays on Santander and refills the boxes from the stored row, so
    // the 999 typed into the box is lost.
    clickWidget(e->Label4); // ">" on the last
    EXPECT_EQ(e->Cantidad->text(), QStringLiteral("50"));
    clickWidget(e->Label5);
    EXPECT_EQ(boxes(*e), (QStringList{"05/01/2006", "100", "TELEFÓNICA", "12,5", "1262,4"}));
    // Kept stored rows, nothing else: Repsol is not held, so the editor opens on the first
    // holding.
    EXPECT_EQ(boxes(*open(kRep)), boxes(*e)); // not held: the first holding
}

TEST_F(HoldingEditorTest, AQuickPairOfClicksOnAnArrowStepsTwice)
{
    holding(kBbva, 10, 20, 205, QDate(2005, 1, 3));
    holding(kRep, 5, 14, 72, QDate(2005, 2, 3));
    // From Telefónica, two ">" steps reach BBVA. From Repsol, the other arrow steps back twice to
    // Santander. A double click must land where two slow single clicks land, and not where the
    // editor opened.
    for (LabelButton *HoldingEditor::*arrow : {&HoldingEditor::Label4, &HoldingEditor::Label5}) {
        const qint64 from = arrow == &HoldingEditor::Label4 ? kTef : kRep;
        auto slow = open(from);
        // Waiting for the window to be exposed lets the clicks go through real input events rather
        // than straight to the slots.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(slow.get()));
        userClick((*slow).*arrow);
        userClick((*slow).*arrow);
        auto quick = open(from);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quick.get()));
        userDoubleClick((*quick).*arrow);
        EXPECT_NE(boxes(*quick), boxes(*open(from)));
        EXPECT_EQ(boxes(*quick), boxes(*slow));
    }
}

TEST_F(HoldingEditorTest, ADateThatIsNoDateIsRefusedAndAGoodOneIsSaved)
{
    auto e = open(kTef);
    e->FechaCompra->setText(QStringLiteral("32/01/2006"));
    e->Cantidad->setText(QStringLiteral("150"));
    // The day 32 makes the date invalid: one Critical message, the editor stays open, and nothing
    // is saved, not even the new quantity.
    clickWidget(e->Aceptar[0]);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena WHERE Cantidad = 150"), 0);

    e->FechaCompra->setText(QStringLiteral("07/01/2006"));
    clickWidget(e->Aceptar[1]); // the grey area confirms too
    EXPECT_FALSE(e->isVisible());
    Recordset row = Recordset::query(db(), "SELECT * FROM tolvena WHERE Valor = ?", {kTef});
    // The date is typed day first and stored as ISO. The quantity changes to 150 but Total_Compra
    // keeps 1262.4: the cost is not recomputed from the quantity.
    EXPECT_EQ(row.text("Fecha_Compra"), QStringLiteral("2006-01-07"));
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), 150);
    EXPECT_DOUBLE_EQ(row.number("Total_Compra"), 1262.4);
}

TEST_F(HoldingEditorTest, DeletingAsksFirstAndNoKeepsTheHolding)
{
    auto e = open(kSan);
    // The answers are used in order, so the first delete click gets No and the second gets Yes.
    fake->answers = {Msg::No, Msg::Yes};
    clickWidget(e->Eliminar[0]);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("¿Desea Eliminar SANTANDER de su Tolvena?"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::YesNo) + int(Msg::Question));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena"), 2);
    clickWidget(e->Eliminar[1]);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena WHERE Valor = ?", {kSan}), 0);
    // Deleting a holding writes no history row.
    EXPECT_EQ(count("SELECT count(*) FROM historico"), 0);
}

TEST_F(HoldingEditorTest, AUserWithoutHoldingsSeesEmptyBoxesAndNothingIsWritten)
{
    // kUser + 1 has no holdings, so the boxes are empty and the Tag is "0". Accepting even the
    // non-date "nada" closes the editor without a message.
    g().user = kUser + 1;
    auto e = open(0);
    EXPECT_EQ(boxes(*e), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(e->Valor->property("Tag").toString(), QStringLiteral("0"));
    e->FechaCompra->setText(QStringLiteral("nada"));
    clickWidget(e->Aceptar[0]);
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(fake->boxes.empty());

    e = open(0);
    clickWidget(e->Eliminar[0]);
    ASSERT_EQ(fake->boxes.size(), 1u);
    // With no holding, the question still asks, with an empty name, and the editor closes without
    // deleting anything; both stored holdings remain.
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("¿Desea Eliminar  de su Tolvena?"));
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena"), 2);
}

TEST_F(HoldingEditorTest, TheHistoryLinkClosesTheEditor)
{
    auto e = open(kTef);
    // The history link closes the editor.
    clickWidget(e->Label6);
    EXPECT_FALSE(e->isVisible());
}

} // namespace
