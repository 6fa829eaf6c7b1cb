// The company purge on a small table: groups by ticker regardless of case,
// tickers kept out, a group of three, clashing rows combined, exact progress
// lines, and a second run that finds nothing.
#include "core/CompanyPurge.h"
#include "core/windows/PurgeDialog.h"
#include "core/Globals.h"
#include "widgets/LabelButton.h"
#include "support/QStringPrinter.h"
#include "support/ProgramFixture.h"

#include <QListWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Seeds every table the purge rewrites. The 99 quotes sit on days that the group's kept code, or a
// code merged before them, already has, so seeing 99 after the purge means a clashing row
// survived. Code 12's ticker is corrected to CRI before grouping, which puts it in a group with
// code 13.
class Purge : public ProgramFixture {
protected:
    void SetUp() override
    {
        Database &db = gDB();
        const struct {
            qint64 code;
            const char *name;
            QVariant ticker;
        } companies[] = {
            {1, "BANCO SANTANDER", "SAN"}, {2, "SANTANDER BIS", "san"},    // case differs
            {3, "TELEFONICA", "TEF"},      {4, "TELEFONICA 2", "TEF"},     // a group of three
            {5, "TELEFONICA 3", "Tef"},    {6, "DERECHOS A", "ABC.D"},      // ".D" kept out
            {7, "DERECHOS B", "ABC.D"},    {8, "PRUEBA A", "ZZXX"},         // "XX" kept out
            {9, "PRUEBA B", "ZZXX"},       {10, "SIN TICKER A", ""},        // blank kept out
            {11, "SIN TICKER B", QVariant()}, {12, "SOGECABLE", "SGOB"},   // SGOB becomes CRI
            {13, "CRITERIA", "CRI"},       {14, "DERECHOS C", "abc.d"},    // would pull in ABC.D
            {15, "REPSOL", "REP"},
        };
        for (const auto &c : companies)
            db.exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)",
                    {c.code, c.name, c.name, c.ticker});

        const struct {
            qint64 code;
            const char *date;
            double ultimo;
        } quotes[] = {{1, "2005-01-03", 10.1}, {1, "2005-01-04", 10.2}, {2, "2005-01-04", 99},
                      {2, "2005-01-05", 10.3}, {3, "2005-01-03", 20.1}, {4, "2005-01-03", 99},
                      {4, "2005-01-04", 20.2}, {5, "2005-01-04", 99},   {5, "2005-01-05", 20.3},
                      {6, "2005-01-03", 1.5}};
        for (const auto &q : quotes)
            db.exec("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (?, ?, ?)", {q.code, q.date, q.ultimo});

        const struct {
            qint64 user, code;
            double shares, price, total;
            const char *date;
        } holdings[] = {{1, 1, 10, 5.0, 52, "2005-03-01"}, {1, 2, 30, 7.0, 215, "2005-01-10"},
                        {2, 2, 5, 8.0, 41, "2005-02-01"},  {1, 4, 10, 2.0, 21, "2004-06-01"},
                        {1, 5, 10, 4.0, 41, "2004-07-01"}};
        for (const auto &h : holdings)
            db.exec("INSERT INTO tolvena (Usuario, Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {h.user, h.code, h.shares, h.price, h.total, h.date});

        for (auto [user, code] : {std::pair{1, 1}, {1, 2}, {2, 2}, {1, 5}})
            db.exec("INSERT INTO faboritos (Usuario, Valor) VALUES (?, ?)", {user, code});
        for (auto [code, note] : {std::pair{1, "nota uno"}, {2, "nota dos"}, {5, "nota cinco"}, {13, "nota cri"}})
            db.exec("INSERT INTO comentarios (codigo, Comentario) VALUES (?, ?)", {code, note});
        db.exec("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum) VALUES (1, 2, 30, 2)");
        db.exec("INSERT INTO noticias (VALOR) VALUES (2)");
        for (int code : {1, 2, 4})
            db.exec("INSERT INTO ibex (VALOR) VALUES (?)", {code});
        for (auto [cat, code] : {std::pair{"Banca", 1}, {"Banca", 2}, {"Telecos", 5}})
            db.exec("INSERT INTO categoriasvalores (usuario, categoria, Valor) VALUES (0, ?, ?)", {cat, code});
    }

    // Renders each row as its columns joined by '|', writing NULL for SQL null so an empty ticker
    // (code 10) and a null one (code 11) stay distinct.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        Statement st = gDB().prepare(sql);
        while (st.step()) {
            QStringList cols;
            for (int i = 0; i < st.columnCount(); ++i)
                cols << (st.isNull(i) ? QStringLiteral("NULL") : st.value(i).toString());
            out << cols.join('|');
        }
        return out;
    }
    // Collects an ordered listing of every table the purge touches, each preceded by its query, so
    // two dumps compare equal only if no table changed and a difference names its table.
    QStringList dump()
    {
        QStringList all;
        for (const char *sql :
             {"SELECT * FROM Codigo_Empresas ORDER BY Codigo", "SELECT Valor, Fecha, Ultimo FROM bolsa ORDER BY 1, 2",
              "SELECT Usuario, Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra FROM tolvena ORDER BY 1, 2",
              "SELECT Usuario, Valor FROM faboritos ORDER BY 1, 2", "SELECT codigo, Comentario FROM comentarios ORDER BY 1",
              "SELECT Usuario, Valor FROM historico", "SELECT VALOR FROM noticias", "SELECT VALOR FROM ibex ORDER BY 1",
              "SELECT usuario, categoria, Valor FROM categoriasvalores ORDER BY 2, 3"})
            all << sql << rows(sql);
        return all;
    }
};

TEST_F(Purge, MergesEachGroupIntoItsLowestCodeWithExactProgressLines)
{
    QStringList lines;
    // Each merged code adds a progress line naming the kept code and its name. The group of three
    // gives two lines for code 3, and "ok ok ok" ends the run.
    purgeCompanies([&](const QString &line) { lines << line; });
    EXPECT_EQ(lines, (QStringList{" 1 BANCO SANTANDER OK OK OK OK", " 3 TELEFONICA OK OK OK OK",
                                  " 3 TELEFONICA OK OK OK OK", " 12 SOGECABLE OK OK OK OK", "ok ok ok"}));

    // Codes 2, 4, 5 and 13 are gone. Codes 6, 7, 8, 9, 10 and 11 stay because their tickers are
    // kept out. Code 14's ticker is purgeable, but it does not join the kept-out ABC.D rows and so
    // stays alone.
    EXPECT_EQ(rows("SELECT Codigo, ABREVIATURA3 FROM Codigo_Empresas ORDER BY Codigo"),
              (QStringList{"1|SAN", "3|TEF", "6|ABC.D", "7|ABC.D", "8|ZZXX", "9|ZZXX", "10|", "11|NULL", "12|CRI",
                           "14|abc.d", "15|REP"}));
    // Where both codes had a quote for a day, the kept code's row stays.
    EXPECT_EQ(rows("SELECT Valor, Fecha, Ultimo FROM bolsa WHERE Valor IN (1, 3) ORDER BY 1, 2"),
              (QStringList{"1|2005-01-03|10.1", "1|2005-01-04|10.2", "1|2005-01-05|10.3", "3|2005-01-03|20.1",
                           "3|2005-01-04|20.2", "3|2005-01-05|20.3"}));
    // Two holdings of one user become one: shares and cost added, price
    // weighted by shares, the latest purchase date.
    EXPECT_EQ(rows("SELECT Usuario, Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra FROM tolvena "
                   "ORDER BY 1, 2"),
              (QStringList{"1|1|40|6.5|267|2005-03-01", "1|3|20|3|62|2004-07-01", "2|1|5|8|41|2005-02-01"}));
    EXPECT_EQ(rows("SELECT Usuario, Valor FROM faboritos ORDER BY 1, 2"), (QStringList{"1|1", "1|3", "2|1"}));
    // Comments of merged codes are appended to the kept code's comment after a CR-LF; code 13's
    // comment moves to 12, its group's lowest code.
    EXPECT_EQ(rows("SELECT codigo, Comentario FROM comentarios ORDER BY 1"),
              (QStringList{"1|nota uno\r\nnota dos", "3|nota cinco", "12|nota cri"}));
    EXPECT_EQ(rows("SELECT Valor FROM historico"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT VALOR FROM noticias"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT VALOR FROM ibex ORDER BY 1"), (QStringList{"1", "3"}));
    EXPECT_EQ(rows("SELECT categoria, Valor FROM categoriasvalores ORDER BY 1, 2"),
              (QStringList{"Banca|1", "Telecos|3"}));

    // Nothing names a merged code, and no pair is there twice.
    for (const char *sql : {"SELECT Valor FROM bolsa WHERE Valor NOT IN (SELECT Codigo FROM Codigo_Empresas)",
                            "SELECT Valor FROM tolvena WHERE Valor NOT IN (SELECT Codigo FROM Codigo_Empresas)",
                            "SELECT Valor, Fecha FROM bolsa GROUP BY Valor, Fecha HAVING count(*) > 1",
                            "SELECT Usuario, Valor FROM tolvena GROUP BY 1, 2 HAVING count(*) > 1",
                            "SELECT Usuario, Valor FROM faboritos GROUP BY 1, 2 HAVING count(*) > 1",
                            "SELECT codigo FROM comentarios GROUP BY 1 HAVING count(*) > 1"})
        EXPECT_TRUE(rows(sql).isEmpty()) << sql;
}

TEST_F(Purge, ASecondRunChangesNothing)
{
    // The first run does the merging; the dump is taken after it, so the second run must report
    // only the closing line and leave every table as it was.
    purgeCompanies([](const QString &) {});
    const QStringList before = dump();
    QStringList lines;
    purgeCompanies([&](const QString &line) { lines << line; });
    EXPECT_EQ(lines, QStringList{"ok ok ok"});
    EXPECT_EQ(dump(), before);
}

TEST_F(Purge, AFailedMergeLeavesItsCompaniesWhole)
{
    // The trigger makes every delete from the company table abort, so the first merge fails
    // partway.
    gDB().exec("CREATE TRIGGER refuse BEFORE DELETE ON Codigo_Empresas BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = dump();
    QStringList lines;
    EXPECT_THROW(purgeCompanies([&](const QString &line) { lines << line; }), DatabaseError);
    // No progress line is emitted for a merge that did not finish.
    EXPECT_TRUE(lines.isEmpty()) << "no merge is reported as done";
    QStringList after = dump();
    // Only the fixed SGOB correction ran.
    after.replaceInStrings("12|SOGECABLE|SOGECABLE|CRI", "12|SOGECABLE|SOGECABLE|SGOB");
    EXPECT_EQ(after, before);
}

TEST(PurgeableTicker, BlankDotDAndXXAreKeptOut)
{
    // Only the upper-case endings ".D" and "XX" are kept out, so "abc.d" and "ZZxx" are purgeable;
    // empty or all-blank tickers are kept out too.
    EXPECT_TRUE(isPurgeableTicker("TEF"));
    EXPECT_TRUE(isPurgeableTicker("abc.d")) << "the ending is compared exactly";
    EXPECT_TRUE(isPurgeableTicker("ZZxx"));
    EXPECT_FALSE(isPurgeableTicker("ABC.D"));
    EXPECT_FALSE(isPurgeableTicker("ZZXX"));
    EXPECT_FALSE(isPurgeableTicker(""));
    EXPECT_FALSE(isPurgeableTicker("   "));
}

TEST_F(Purge, TheWindowListsTheLinesAndShowsTheNewest)
{
    PurgeDialog window;
    EXPECT_EQ(window.windowTitle(), "Form1");
    EXPECT_EQ(window.Depurar->text(), "Depurar tabla empresas");
    // A click runs the purge and lists each progress line, selecting the newest. The second click
    // finds nothing to merge, so it adds only its closing line, giving six items, and the second
    // list stays empty.
    emit window.Depurar->clicked();
    ASSERT_EQ(window.List1->count(), 5);
    EXPECT_EQ(window.List1->item(0)->text(), " 1 BANCO SANTANDER OK OK OK OK");
    EXPECT_EQ(window.List1->item(4)->text(), "ok ok ok");
    EXPECT_EQ(window.List1->currentRow(), 4);
    emit window.Depurar->clicked();
    ASSERT_EQ(window.List1->count(), 6);
    EXPECT_EQ(window.List1->item(5)->text(), "ok ok ok");
    EXPECT_EQ(window.List2->count(), 0);
}

TEST_F(Purge, TheWindowReportsAFailedMergeAndClaimsNothing)
{
    gDB().exec("CREATE TRIGGER refuse BEFORE DELETE ON Codigo_Empresas BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Queues the answer for the error box the failed merge will raise.
    fake->answers.push_back(Msg::Ignore);
    PurgeDialog window;
    emit window.Depurar->clicked();
    EXPECT_EQ(window.List1->count(), 0);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].title, "Atención");
    // The engine's refusal reads in Spanish.
    EXPECT_EQ(fake->boxes[0].prompt, QLatin1Char(' ') + engineErrorText(SQLITE_CONSTRAINT));
}

} // namespace
