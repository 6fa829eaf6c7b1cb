// The operation editor on the history window's current row, headless.
#include "ledger/windows/OperationEditor.h"

#include "ledger/HistoryFixture.h"
#include "widgets/LabelButton.h"
#include "widgets/TypeAheadList.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The two operations are listed by date, so the SANTANDER purchase is row 1 and the imported
// TELEFÓNICA sale is row 2; sale keeps that row's Id.
struct OperationEditorTest : HistoryFixture {
    qint64 sale = 0;

    OperationEditorTest()
    {
        op(kSan, QDate(2006, 1, 2), 5, 1, 5);
        sale = op(kTef, QDate(2006, 3, 15), -100, 15, -1500, banco, 0, kUser, QStringLiteral("Venta importada"));
    }
    // The editor on the listed row k, as the history window opens it.
    std::unique_ptr<OperationEditor> openOn(int k)
    {
        // The editor is built with no arguments, so the row it shows is the current row of this
        // shared recordset, which must be opened and positioned before construction. Positions are
        // zero-based: openOn(2) moves to position 1.
        g().historico = openHistory(db(), kUser, HistoryFilter::none(), HistoryOrder::DateThenCompany);
        g().historico.setAbsolutePosition(k - 1);
        auto e = std::make_unique<OperationEditor>();
        e->show();
        QApplication::processEvents();
        return e;
    }
    // Reads the sale by its Id, so the check does not depend on where the list cursor stands.
    Recordset stored() { return Recordset::query(db(), "SELECT * FROM historico WHERE Id = ?", {sale}); }
    static QStringList entries(TypeAheadList *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->List1->count(); ++i)
            out << combo->List1->item(i)->text();
        return out;
    }
};

// The stored quantity and total are negative, yet the boxes show 100 and 1500: the sign is carried
// by the kind "Venta". Saving without a change keeps the imported description instead of
// rebuilding it.
TEST_F(OperationEditorTest, LoadsTheRowAndKeepsItsDescriptionWhenSavedUnchanged)
{
    auto e = openOn(2);
    EXPECT_EQ(e->objectName(), QStringLiteral("ModifHistorico"));
    EXPECT_EQ(e->Label7->text(), QStringLiteral("Modificar Historico"));
    EXPECT_EQ(e->Fecha->text(), QStringLiteral("15/03/2006"));
    EXPECT_EQ(e->Operacion->Text(), QStringLiteral("Venta"));
    EXPECT_EQ(e->Cantidad->text(), QStringLiteral("100"));
    EXPECT_EQ(e->Valor->Text(), QStringLiteral("TELEFÓNICA"));
    EXPECT_EQ(e->Precio->text(), QStringLiteral("15"));
    EXPECT_EQ(e->Importe->text(), QStringLiteral("1500"));
    EXPECT_EQ(e->Entidad->Text(), QStringLiteral("Banco"));
    EXPECT_EQ(e->Descripcion->text(), QStringLiteral("Venta importada"));
    EXPECT_EQ(entries(e->Operacion), (QStringList{"Compra", "Venta"}));
    EXPECT_EQ(entries(e->Entidad), (QStringList{" ", "Agencia", "Banco"}));
    // BBVA and CONSTRUCCAF are offered though this fixture records no operation on them. The
    // broker and company lists both begin with a blank entry.
    EXPECT_EQ(entries(e->Valor), (QStringList{" ", "BBVA", "CONSTRUCCAF", "SANTANDER", "TELEFÓNICA"}));

    clickWidget(e->Aceptar);
    EXPECT_FALSE(e->isVisible());
    Recordset row = stored();
    EXPECT_EQ(row.text("Operacion"), QStringLiteral("Venta importada"));
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), -100);
    EXPECT_DOUBLE_EQ(row.number("Total_operacion"), -1500);
    // 4 is the sale's stored kind; the next test shows a purchase stored as 2.
    EXPECT_EQ(row.integer("operacionNum"), 4);
    EXPECT_EQ(row.integer("Entidad"), banco);
}

// Any box change rebuilds the description as "date: kind de quantity company por total". The date
// is kept as typed (16/03/06), while the stored field becomes 2006-03-16. Changing the price
// triggers the rebuild without appearing in the text.
TEST_F(OperationEditorTest, EveryChangeRebuildsTheDescriptionAndTheKindSetsTheSigns)
{
    auto e = openOn(2);
    e->Precio->setText(QStringLiteral("15,5"));
    EXPECT_EQ(e->Descripcion->text(), QStringLiteral("15/03/2006: Venta de 100 TELEFÓNICA por 1500"));
    e->Fecha->setText(QStringLiteral("16/03/06"));
    EXPECT_EQ(e->Descripcion->text(), QStringLiteral("16/03/06: Venta de 100 TELEFÓNICA por 1500"));

    // Choosing "Compra" from the list and the blank broker.
    clickWidget(e->Operacion->Flecha);
    clickWidget(e->Operacion->List1->viewport(),
                e->Operacion->List1->visualItemRect(e->Operacion->List1->item(0)).center(), true);
    EXPECT_EQ(e->Descripcion->text(), QStringLiteral("16/03/06: Compra de 100 TELEFÓNICA por 1500"));
    // The blank broker entry is stored as broker 0.
    e->Entidad->setText(QStringLiteral(" "));
    clickWidget(e->Aceptar);
    EXPECT_FALSE(e->isVisible());
    Recordset row = stored();
    EXPECT_EQ(row.text("Fecha_operacion"), QStringLiteral("2006-03-16"));
    EXPECT_EQ(row.integer("operacionNum"), 2);
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), 100);
    EXPECT_DOUBLE_EQ(row.number("Total_operacion"), 1500);
    EXPECT_DOUBLE_EQ(row.number("precio_operacion"), 15.5);
    EXPECT_EQ(row.integer("Entidad"), 0);
    EXPECT_EQ(row.text("Operacion"), QStringLiteral("16/03/06: Compra de 100 TELEFÓNICA por 1500"));
    // The other operation and the holdings stay as they were.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM historico WHERE Valor = ? AND Cantidad = 5", {kSan}).toInt(), 1);
    // Editing a history row leaves the holdings table untouched.
    EXPECT_EQ(count("tolvena"), 0);
}

// 31/02/2006 is not a real date, and "Comp" is only the start of a kind. Either way the editor
// stays open with one OK-only box, and the quantity typed (7) is not written.
TEST_F(OperationEditorTest, RefusedOrCancelledEditsWriteNothing)
{
    struct Case {
        const char *what;
        const char *fecha, *kind;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"no date", "31/02/2006", "Compra", "Fecha no reconocida"},
        {"no kind", "15/03/2006", "Comp", "Operación no reconocida"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass clears the recorded boxes so that index 0 is this case's message; the previous
        // pass's editor is destroyed at the end of its iteration.
        fake->boxes.clear();
        auto e = openOn(2);
        e->Cantidad->setText(QStringLiteral("7"));
        e->Fecha->setText(QString::fromUtf8(c.fecha));
        e->Operacion->setText(QString::fromUtf8(c.kind));
        clickWidget(e->Aceptar);
        EXPECT_TRUE(e->isVisible());
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly));
        EXPECT_DOUBLE_EQ(stored().number("Cantidad"), -100);
    }
    auto e = openOn(2);
    e->Cantidad->setText(QStringLiteral("7"));
    e->Operacion->setText(QStringLiteral("Compra"));
    // Cancel closes the editor after changes and writes none of them, the imported description
    // included.
    clickWidget(e->Cancelar);
    EXPECT_FALSE(e->isVisible());
    Recordset row = stored();
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), -100);
    EXPECT_EQ(row.integer("operacionNum"), 4);
    EXPECT_EQ(row.text("Operacion"), QStringLiteral("Venta importada"));
}

} // namespace
