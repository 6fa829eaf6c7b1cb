/*
 * Tests the broker and commission-scale helpers against the fixture's database. They add and find
 * brokers whose names must be unique regardless of case, also for Spanish letters. They turn the
 * editor's grid texts into stored rows, checking each box and producing a message that names the
 * box and row. They also check that saving a scale and deleting a broker fail as a whole:
 * temporary triggers abort an insert or delete partway through.
 */
#include "ledger/BrokerScales.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace {

struct BrokerScalesTest : ProgramFixture {
    // Bound once per test to the global database that the fixture sets up.
    Database &db = gDB();
    int count(const char *table) { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
};

TEST_F(BrokerScalesTest, NamesAreUniqueWithoutRegardToCaseForSpanishLetters)
{
    ASSERT_TRUE(addBroker(db, QStringLiteral("Caja Ñandú")));
    ASSERT_TRUE(addBroker(db, QStringLiteral("O'Neill & Cía")));
    ASSERT_TRUE(addBroker(db, QStringLiteral("ábaco")));
    // Case folding covers Ñ, Ú and Í, so these two repeat earlier names.
    EXPECT_FALSE(addBroker(db, QStringLiteral("CAJA ÑANDÚ")));
    EXPECT_FALSE(addBroker(db, QStringLiteral("o'neill & CÍA")));
    // A name that is only blanks counts as empty and is refused, like a null one.
    EXPECT_FALSE(addBroker(db, QStringLiteral("  ")));
    EXPECT_FALSE(addBroker(db, QString()));
    // N and Ñ are different letters, so this name is new even though it differs only by the tilde.
    EXPECT_TRUE(addBroker(db, QStringLiteral("Caja Nandu"))); // other letters, not other case

    const std::vector<Broker> all = loadBrokers(db);
    QStringList names;
    for (const Broker &b : all)
        names << b.nombre;
    // The order ignores case and sorts accented letters with their base letters: byte order would
    // put "ábaco" last, after every capital.
    EXPECT_EQ(names, (QStringList{"ábaco", "Caja Nandu", "Caja Ñandú", "O'Neill & Cía"}));
    ASSERT_TRUE(findBroker(all, QStringLiteral("o'neill & cía")));
    // The lookup ignores case but returns the spelling that was stored.
    EXPECT_EQ(findBroker(all, QStringLiteral("o'neill & cía"))->nombre, QStringLiteral("O'Neill & Cía"));
    EXPECT_FALSE(findBroker(all, QStringLiteral("Otro")));
}

TEST_F(BrokerScalesTest, GridTextsBecomeStoredRows)
{
    struct Case {
        const char *what;
        std::vector<ScaleRowTexts> grid;
        // Each stored row is name, rate, minimum, lower band and upper band, in the grid's column
        // order.
        std::vector<ScaleRow> stored; // empty with `error` set when nothing can be stored
        const char *error;            // the message naming the box; none when the grid is stored
    };
    // Numbers use dot groups and a decimal comma, so "1.500,00" is 1500 and "60.5" is refused.
    // Rows are counted from 1 in the grid as given, so "x" is in row 2. The rate must be 0 to 100;
    // the other columns must be 0 to 9.999.999.999.999,99.
    const std::vector<Case> cases = {
        {"bands alone are dropped, a name alone has zeros, a rate alone a blank name",
         {{"", "", "", "0", "1000"}, {"Canon", "", "", "", ""}, {"", "0,25", "", "", ""}},
         {{"Canon", 0, 0, 0, 0}, {" ", 0.25, 0, 0, 0}},
         nullptr},
        {"blank rows close up; grouped numbers as the editor shows them",
         {{"A", "0,25", "1.000", "", "1.500,00"}, {}, {"B", "1", "", "0,50", ""}, {}, {"C", "", "6", "", ""}},
         {{"A", 0.25, 1000, 0, 1500}, {"B", 1, 0, 0.5, 0}, {"C", 0, 6, 0, 0}},
         nullptr},
        {"zeros in any form are numbers", {{"Z", "0,00", "-0", "0.000", "  "}}, {{"Z", 0, 0, 0, 0}}, nullptr},
        {"a box that is no number stores nothing", {{"A", "0,25", "", "", ""}, {"B", "x", "", "", ""}}, {},
         "La casilla «%» de la fila 2 no es un número válido: \"x\". No se ha grabado nada."},
        {"even in a band of a saved row", {{"A", "1", "", "", "12abc"}}, {},
         "La casilla «Hasta» de la fila 1 no es un número válido: \"12abc\". No se ha grabado nada."},
        {"a decimal point is no regional decimal", {{"A", "1", "60.5", "", ""}}, {},
         "La casilla «Min» de la fila 1 no es un número válido: \"60.5\". No se ha grabado nada."},
        {"the largest value of every column is stored",
         {{"Tope", "100", "9.999.999.999.999,99", "9.999.999.999.999,99", "9.999.999.999.999,99"}},
         {{"Tope", 100, 9999999999999.99, 9999999999999.99, 9999999999999.99}},
         nullptr},
        {"a rate above 100 %", {{"A", "100,01", "", "", ""}}, {},
         "La casilla «%» de la fila 1 admite de 0 a 100,00: \"100,01\". No se ha grabado nada."},
        {"an open last band up to a thousand million", {{"A", "1", "", "100.000", "1.000.000.000"}},
         {{"A", 1, 0, 100000, 1e9}},
         nullptr},
        {"a band bound of fourteen whole digits", {{"A", "1", "", "", "10.000.000.000.000"}}, {},
         "La casilla «Hasta» de la fila 1 admite de 0 a 9.999.999.999.999,99: \"10.000.000.000.000\". "
         "No se ha grabado nada."},
        {"a negative minimum", {{"A", "1", "-1", "", ""}}, {},
         "La casilla «Min» de la fila 1 admite de 0 a 9.999.999.999.999,99: \"-1\". No se ha grabado nada."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto rows = scaleFromTexts(c.grid, &error);
        // A value comes back exactly when no message is expected, and the message stays empty on
        // success.
        ASSERT_EQ(rows.has_value(), c.error == nullptr);
        EXPECT_EQ(error, c.error ? QString::fromUtf8(c.error) : QString());
        if (!rows)
            continue;
        ASSERT_EQ(rows->size(), c.stored.size());
        for (size_t i = 0; i < rows->size(); ++i) {
            EXPECT_EQ((*rows)[i].nombre, c.stored[i].nombre);
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so the 13-digit upper limits
            // compare equal.
            EXPECT_DOUBLE_EQ((*rows)[i].tanto, c.stored[i].tanto);
            EXPECT_DOUBLE_EQ((*rows)[i].minimo, c.stored[i].minimo);
            EXPECT_DOUBLE_EQ((*rows)[i].desde, c.stored[i].desde);
            EXPECT_DOUBLE_EQ((*rows)[i].hasta, c.stored[i].hasta);
        }
    }
    EXPECT_EQ(scaleNumberText(0.5), QStringLiteral("0,50"));
    EXPECT_EQ(scaleNumberText(1500), QStringLiteral("1.500,00"));
    // Two decimals after rounding, with dot groups: 1234567.891 becomes "1.234.567,89".
    EXPECT_EQ(scaleNumberText(1234567.891), QStringLiteral("1.234.567,89"));
}

TEST_F(BrokerScalesTest, ScaleSaveAndBrokerDeletionAreAllOrNothing)
{
    const qint64 a = addBroker(db, QStringLiteral("A"))->codigo;
    const qint64 b = addBroker(db, QStringLiteral("B"))->codigo;
    ASSERT_TRUE(saveScale(db, a, {{"uno", 1, 2, 3, 4}, {"dos", 0.5, 0, 0, 100}}));
    ASSERT_TRUE(saveScale(db, b, {{"otro", 1, 1, 1, 1}}));
    // Saving again for A replaces A's two rows with one and leaves B's row alone.
    ASSERT_TRUE(saveScale(db, a, {{"tres", 0.25, 6, 0, 1e6}}));
    auto scale = loadScale(db, a);
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0].nombre, QStringLiteral("tres"));
    EXPECT_EQ(loadScale(db, b).size(), 1u);

    // An insert that fails half-way leaves the stored scale as it was.
    db.exec("CREATE TEMP TRIGGER no_cuatro BEFORE INSERT ON comisiones WHEN NEW.NOMBRE = 'cuatro' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The "ok" row goes in before the trigger aborts "cuatro". The false result and the unchanged
    // "tres" row show that the whole save was undone.
    EXPECT_FALSE(saveScale(db, a, {{"ok", 1, 0, 0, 0}, {"cuatro", 1, 0, 0, 0}}));
    scale = loadScale(db, a);
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0].nombre, QStringLiteral("tres"));

    db.exec("CREATE TEMP TRIGGER keep_b BEFORE DELETE ON operadores WHEN OLD.NOMBRE = 'B' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger blocks deleting B from operadores. B's scale row is still there afterwards, so
    // its comisiones rows were not lost either.
    EXPECT_FALSE(deleteBroker(db, b));
    EXPECT_EQ(loadScale(db, b).size(), 1u);
    EXPECT_TRUE(deleteBroker(db, a));
    EXPECT_TRUE(loadScale(db, a).empty());
    // Deleting A removed its "tres" row too, so only B and its single "otro" row remain.
    EXPECT_EQ(count("operadores"), 1);
    EXPECT_EQ(count("comisiones"), 1);
}

} // namespace
