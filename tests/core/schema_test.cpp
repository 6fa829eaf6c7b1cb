// The contract of the database file: every table, view and column the
// program names exists, the stored queries follow the current-state row, and
// portfolio series codes drop out of joins with the company table.
#include "platform/Database.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Recordset.h"
#include "support/ProgramFixture.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Row = QVariantList;

// Binds params in order, steps through the statement and collects each result row as a list of its
// column values; a query with no rows gives an empty vector.
std::vector<Row> rows(Database &db, const QString &sql, const QVariantList &params = {})
{
    std::vector<Row> out;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        Row r;
        for (int i = 0; i < st.columnCount(); ++i)
            r << st.value(i);
        out.push_back(r);
    }
    return out;
}

// LIMIT 0 fetches no row and only reports column names, so this works on empty tables and on views
// whose rows depend on the current state. The double quotes let names with spaces, such as "Los
// que mas suben", parse.
QStringList columnsOf(Database &db, const QString &name)
{
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(name));
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    return names;
}

// Finds the object in sqlite_master regardless of case and returns "table" or "view"; a missing
// object gives an empty string, because scalar yields an invalid value when no row comes back.
QString objectType(Database &db, const QString &name)
{
    return db.scalar("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE", {name}).toString();
}

// Each test works on the program's database from gDB(). The helpers bind every value as a
// parameter, so accented names and quotes reach the file unchanged.
struct SchemaTest : ProgramFixture {
    Database &db = gDB();

    // An omitted change is bound as an empty QVariant, so the row has no stored Dif. The other
    // figures default to 0.
    void quote(qint64 valor, const QString &fecha, double anterior, double ultimo,
               const QVariant &dif = {}, double volumen = 0, double maximo = 0, double minimo = 0,
               double efect = 0)
    {
        db.exec("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
                "VALUES (?,?,?,?,?,?,?,?,?)",
                {valor, fecha, anterior, ultimo, dif, volumen, maximo, minimo, efect});
    }
    void company(qint64 codigo, const QString &nombre, const QString &abrev11 = {}, const QString &abrev3 = {})
    {
        db.exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?,?,?,?)",
                {codigo, nombre, abrev11, abrev3});
    }
    // With no WHERE clause this rewrites every row of Usuario_actual, which works only because
    // that table holds exactly one row. Empty QVariants store NULL dates.
    void current(qint64 user, const QVariant &fecha, const QVariant &desde = {}, const QVariant &hasta = {})
    {
        db.exec("UPDATE Usuario_actual SET usuario_actual = ?, fecha_Actual = ?, fecha_inicial = ?, fecha_final = ?",
                {user, fecha, desde, hasta});
    }
    // Writes only user, security and quantity; the purchase columns are left out.
    void holding(qint64 user, qint64 valor, double cantidad)
    {
        db.exec("INSERT INTO tolvena (Usuario, Valor, Cantidad) VALUES (?,?,?)", {user, valor, cantidad});
    }
};

// --------------------------------------------------------------- the contract

TEST_F(SchemaTest, EveryTableAndViewHasItsColumns)
{
    // Each column only has to be present, compared without case, in any order and possibly among
    // others.
    struct Expect {
        const char *name;
        const char *type;
        QStringList columns;
    };
    const std::vector<Expect> expected = {
        {"bolsa", "table", {"Valor", "Fecha", "Anterior", "Ultimo", "Dif", "Volumen", "Maximo", "minimo", "Efect"}},
        {"Codigo_Empresas", "table", {"Codigo", "NOMBRE", "ABREVIATURA11", "ABREVIATURA3", "Invertia"}},
        {"tolvena", "table", {"Usuario", "Valor", "Cantidad", "Precio_Compra", "Total_Compra", "Fecha_Compra"}},
        {"tolvena1", "table", {"Valor", "Cantidad", "Precio_Compra", "coste_total", "Valor_Actual", "Ultimo",
                               "Diferencial", "Beneficio", "porcentage", "Fecha"}},
        {"historico", "table", {"Usuario", "Valor", "Cantidad", "operacionNum", "Operacion", "Entidad",
                                "precio_operacion", "Fecha_operacion", "Total_operacion"}},
        {"operadores", "table", {"codigo", "NOMBRE"}},
        {"comisiones", "table", {"entidad", "NOMBRE", "Tanto", "minimo", "desde", "Hasta"}},
        {"faboritos", "table", {"Usuario", "Valor"}},
        {"comentarios", "table", {"codigo", "Comentario"}},
        {"noticias", "table", {"VALOR"}},
        {"ibex", "table", {"VALOR"}},
        {"www", "table", {"Campo2", "Campo3", "Web"}},
        {"NombreCategorias", "table", {"usuario", "Categoria"}},
        {"categoriastodo", "view", {"usuario", "categoria", "Valor"}},
        {"Usuario", "table", {"Clave", "NOMBRE", "Password", "Configuracion", "Maximo_dias", "email", "Direccion",
                              "Poblacion", "CodigoPost"}},
        {"Usuario_actual", "table", {"usuario_actual", "fecha_Actual", "fecha_inicial", "fecha_final"}},
        {"intervalo", "table", {"Usuario", "FechaInicial", "FechaFinal"}},
        {"bolsa_de_un_dia", "view", {"VALOR", "Fecha", "Anterior", "ULTIMO", "Dif", "Volumen", "Maximo", "minimo",
                                     "Efect"}},
        {"Fechas", "view", {"Fecha"}},
        {"Ultimodia", "view", {QStringLiteral("Máxdefecha")}},
        {"primerdia", "view", {"Fecha"}},
        {"Valores_intervalo", "view", {"VALOR", "ANTERIOR", "ULTIMO", "DIF", "VOLUMEN", "MAXIMO", "MINIMO", "EFECT"}},
        {"TOLVENA_actual", "view", {"VALOR"}},
        {"Faboritos_actual", "view", {"VALOR"}},
        {"Tolvena_Flotante_Total", "view", {"Fecha", "Anterior", "Ultimo", "Volumen", "Maximo", "minimo", "Efect"}},
        {"total_operaciones", "view", {}},
        {"Los que mas suben", "view", {"Valor"}},
    };
    // SCOPED_TRACE adds the object's name to every failure, because a missing column alone would
    // not say which table or view lacks it.
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(objectType(db, e.name), QString::fromLatin1(e.type));
        const QStringList cols = columnsOf(db, e.name);
        for (const QString &c : e.columns)
            EXPECT_TRUE(cols.contains(c, Qt::CaseInsensitive)) << qPrintable(c) << " missing";
    }
    // The view names the program opens are spelled exactly (also in case,
    // since the accented one cannot be matched any other way).
    EXPECT_EQ(columnsOf(db, "Ultimodia"), QStringList{QStringLiteral("Máxdefecha")});
    // This lookup uses the default binary comparison, so it passes only if the stored name matches
    // exactly, spaces and case included.
    EXPECT_EQ(db.scalar("SELECT name FROM sqlite_master WHERE name = 'Los que mas suben'").toString(),
              "Los que mas suben");
}

TEST_F(SchemaTest, ColumnsReadByPositionKeepTheirPlace)
{
    const QStringList empresas = columnsOf(db, "Codigo_Empresas");
    // Asserting the size first makes mid() below compare a full five-name prefix, not a shorter
    // list.
    ASSERT_GE(empresas.size(), 5);
    EXPECT_EQ(empresas.mid(0, 5), (QStringList{"Codigo", "NOMBRE", "ABREVIATURA11", "ABREVIATURA3", "Invertia"}));
    // The security lists show the second column of these two sources.
    EXPECT_EQ(columnsOf(db, "Los que mas suben").value(0), "Valor");
    EXPECT_EQ(columnsOf(db, "Los que mas suben").value(1), "Dif");
    EXPECT_EQ(columnsOf(db, "categoriastodo").value(0), "Valor");
}

TEST_F(SchemaTest, FileStartsWithTheSingleCurrentStateRowAndNoUsers)
{
    const auto r = rows(db, "SELECT usuario_actual, fecha_Actual, fecha_inicial, fecha_final FROM Usuario_actual");
    // Exactly one row exists from the start: user code 0 and a NULL current date. The user views
    // and day views read their user and dates from this row.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 0);
    EXPECT_TRUE(r[0][1].isNull());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Usuario").toInt(), 0);
    // A second current-state row is refused.
    EXPECT_THROW(db.exec("INSERT INTO Usuario_actual (usuario_actual) VALUES (1)"), DatabaseError);
}

TEST_F(SchemaTest, CountersAndCompanyCodes)
{
    db.exec("INSERT INTO Usuario (NOMBRE, Password) VALUES ('ana', 'x')");
    db.exec("INSERT INTO Usuario (NOMBRE, Password) VALUES ('luis', 'y')");
    // luis took Clave 2 and is deleted here, so eva below must get 3.
    db.exec("DELETE FROM Usuario WHERE NOMBRE = 'luis'");
    db.exec("INSERT INTO Usuario (NOMBRE, Password) VALUES ('eva', 'z')");
    // A counter never gives a deleted number again.
    EXPECT_EQ(db.scalar("SELECT Clave FROM Usuario WHERE NOMBRE = 'eva'").toInt(), 3);
    // The settings row of the default user repeats a user's name.
    EXPECT_NO_THROW(db.exec("INSERT INTO Usuario (NOMBRE, Password) VALUES ('ana', 'MARCA00001')"));

    db.exec("INSERT INTO operadores (NOMBRE) VALUES ('Broker')");
    // On an empty table the operator numbers start at 1.
    EXPECT_EQ(db.scalar("SELECT codigo FROM operadores").toInt(), 1);

    // Company codes go up to 33999: 34000 is refused, as are 0 and a second row with a code
    // already used. Codes above the range appear only as portfolio series rows in bolsa.
    company(33999, "Última");
    EXPECT_THROW(company(34000, "Cartera"), DatabaseError);
    EXPECT_THROW(company(0, "Cero"), DatabaseError);
    EXPECT_THROW(company(33999, "Repetida"), DatabaseError);

    // One quote row per company and day: a second one is refused, another
    // company or another day is not.
    quote(1, "2024-01-02", 1, 1);
    EXPECT_THROW(quote(1, "2024-01-02", 2, 2), DatabaseError);
    EXPECT_NO_THROW(quote(2, "2024-01-02", 1, 1));
    EXPECT_NO_THROW(quote(1, "2024-01-03", 1, 1));
    // The refused duplicate left the first row untouched: Ultimo is still 1, not 2.
    EXPECT_EQ(db.scalar("SELECT Ultimo FROM bolsa WHERE Valor = 1 AND Fecha = '2024-01-02'").toDouble(), 1.0);
}

TEST_F(SchemaTest, NamesCompareWithoutCaseForSpanishLetters)
{
    // "compañía española" against "Compañía Española" differs only in ASCII letters, but "cía
    // españa" against "CÍA ESPAÑA" needs Í and Ñ folded too. So the comparison has to fold
    // accented capitals as well as plain ones.
    company(1, QStringLiteral("Telefónica, S.A."), "TELEFÓNICA", "TEF");
    company(2, QStringLiteral("Compañía Española"), "CÍA ESPAÑA", "CES");
    db.exec("INSERT INTO www (Campo2, Web) VALUES (?, ?)",
            {QStringLiteral("TELEFÓNICA, S.A."), "telefonica.com#https://www.telefonica.com/#"});
    EXPECT_EQ(db.scalar("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = ?", {QStringLiteral("compañía española")}).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA3 = 'tef'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT Codigo FROM Codigo_Empresas WHERE ABREVIATURA11 = ?", {QStringLiteral("cía españa")}).toInt(), 2);
    // The site row's Campo2 is in capitals with Ó, so this join finds company 1 only if the
    // comparison folds accented letters.
    EXPECT_EQ(db.scalar("SELECT e.Codigo FROM Codigo_Empresas e JOIN www ON e.NOMBRE = www.Campo2").toInt(), 1);
    // Accents still count: a different letter is a different name.
    EXPECT_FALSE(db.scalar("SELECT Codigo FROM Codigo_Empresas WHERE NOMBRE = 'Telefonica, S.A.'").isValid());

    // The row goes into categoriasvalores and is read back through the categoriastodo view. The
    // lower-case category is found by the capital, accented query.
    db.exec("INSERT INTO categoriasvalores (usuario, categoria, Valor) VALUES (0, ?, 1)", {QStringLiteral("Telecomunicación")});
    EXPECT_EQ(db.scalar("SELECT Valor FROM categoriastodo WHERE usuario = 0 AND categoria = ?",
                        {QStringLiteral("TELECOMUNICACIÓN")}).toInt(), 1);
}

// ------------------------------------------- views follow the current state

TEST_F(SchemaTest, DayViewsFollowTheCurrentTradingDate)
{
    company(1, "Uno");
    company(2, "Dos");
    quote(1, "2024-01-02", 10, 11);
    quote(2, "2024-01-02", 20, 19);
    quote(1, "2024-01-03", 11, 12);
    quote(34001, "2024-01-03", 5, 6); // a portfolio series row

    // Reads the first column of every row of a query as security codes.
    auto codes = [&](const QString &sql) {
        QList<qint64> out;
        for (const auto &r : rows(db, sql))
            out << r[0].toLongLong();
        return out;
    };
    // bolsa_de_un_dia holds only quotes whose Fecha equals fecha_Actual. For 2024-01-02 that is
    // companies 1 and 2; for 2024-01-03 it is company 1 and the series row 34001.
    current(1, "2024-01-02");
    EXPECT_EQ(codes("SELECT VALOR FROM bolsa_de_un_dia ORDER BY VALOR"), (QList<qint64>{1, 2}));
    current(1, "2024-01-03");
    EXPECT_EQ(codes("SELECT VALOR FROM bolsa_de_un_dia ORDER BY VALOR"), (QList<qint64>{1, 34001}));
    // Joined with the company table, the portfolio series drops out.
    EXPECT_EQ(codes("SELECT d.VALOR FROM bolsa_de_un_dia d JOIN Codigo_Empresas e ON d.VALOR = e.Codigo"),
              (QList<qint64>{1}));
    current(1, "2024-01-06"); // a day without quotes
    EXPECT_TRUE(codes("SELECT VALOR FROM bolsa_de_un_dia").isEmpty());

    // Trading dates, oldest first even without an order, and their ends.
    EXPECT_EQ(rows(db, "SELECT Fecha FROM Fechas").size(), 2u);
    EXPECT_EQ(db.scalar("SELECT Fecha FROM Fechas").toString(), "2024-01-02");
    // Ultimodia gives the latest quoted date and primerdia the earliest. Both look at every quote,
    // not at fecha_Actual, which is 2024-01-06 at this point.
    EXPECT_EQ(db.scalar("SELECT \"Máxdefecha\" FROM Ultimodia").toString(), "2024-01-03");
    EXPECT_EQ(db.scalar("SELECT Fecha FROM primerdia").toString(), "2024-01-02");
}

TEST_F(SchemaTest, EmptyQuotesGiveEmptyDates)
{
    // With no quotes, Fechas has no rows and reading either end gives a null value, which callers
    // have to accept.
    EXPECT_TRUE(rows(db, "SELECT * FROM Fechas").empty());
    EXPECT_TRUE(db.scalar("SELECT \"Máxdefecha\" FROM Ultimodia").isNull());
    EXPECT_TRUE(db.scalar("SELECT Fecha FROM primerdia").isNull());
}

TEST_F(SchemaTest, UserViewsFollowTheCurrentUser)
{
    holding(1, 10, 5);
    holding(1, 11, 5);
    holding(2, 12, 5);
    db.exec("INSERT INTO faboritos (Usuario, Valor) VALUES (1, 20), (1, 20), (2, 21), (2, 22)");

    // Reads the VALOR column of the named view, sorted, as codes.
    auto codes = [&](const char *view) {
        QList<qint64> out;
        for (const auto &r : rows(db, QStringLiteral("SELECT VALOR FROM %1 ORDER BY VALOR").arg(view)))
            out << r[0].toLongLong();
        return out;
    };
    current(1, {});
    EXPECT_EQ(codes("TOLVENA_actual"), (QList<qint64>{10, 11}));
    EXPECT_EQ(codes("Faboritos_actual"), (QList<qint64>{20})); // a repeated pair counts once
    current(2, {});
    EXPECT_EQ(codes("TOLVENA_actual"), (QList<qint64>{12}));
    EXPECT_EQ(codes("Faboritos_actual"), (QList<qint64>{21, 22}));
    // User code 0 owns nothing here, so both views come back empty rather than listing every
    // user's rows.
    current(0, {});
    EXPECT_TRUE(codes("TOLVENA_actual").isEmpty());
    EXPECT_TRUE(codes("Faboritos_actual").isEmpty());
}

// ------------------------------------------------------ the decided queries

TEST_F(SchemaTest, IntervalValuesPerCompany)
{
    // Company 1: previous close on its first day, close of its last day.
    quote(1, "2024-01-01", 9, 9.5, {}, 1, 9.9, 9.1, 0.1);   // before the interval
    quote(1, "2024-01-02", 10, 11, {}, 100, 11.5, 9.5, 1.1);
    quote(1, "2024-01-03", 0, 12, {}, 200, 12.5, 10.5, 2.4); // web download row: Anterior 0
    quote(1, "2024-01-05", 12, 20, {}, 1, 21, 19, 1);        // after it
    // Company 2: its first day has no previous close, so that day's close counts.
    quote(2, "2024-01-03", 0, 8, {}, 10, 8.2, 7.9, 0.08);
    quote(2, "2024-01-04", 0, 10, {}, 30, 10.5, 7.5, 0.3);
    // Company 3: nothing to compare with.
    quote(3, "2024-01-02", 0, 0);
    quote(4, "2024-01-05", 5, 6); // only outside the interval
    // The interval runs from 2024-01-02 to 2024-01-04. The current date 2024-01-05 does not widen
    // it, so company 4 and company 1's 01-05 row stay out.
    current(1, "2024-01-05", "2024-01-02", "2024-01-04");

    const auto r = rows(db, "SELECT VALOR, ANTERIOR, ULTIMO, DIF, VOLUMEN, MAXIMO, MINIMO, EFECT "
                            "FROM Valores_intervalo ORDER BY VALOR");
    ASSERT_EQ(r.size(), 3u);
    // Company 1: ANTERIOR 10 is the previous close on 01-02 and ULTIMO 12 the close on 01-03, so
    // DIF = (12-10)/10·100 = 20. VOLUMEN is 100+200 = 300, MAXIMO and MINIMO are the extremes 12.5
    // and 9.5, and EFECT is 1.1+2.4 = 3.5. Company 2: its first Anterior is 0, so that day's close
    // 8 stands in, giving DIF (10-8)/8·100 = 25, VOLUMEN 40 and EFECT 0.38.
    const std::vector<std::vector<double>> want = {
        {1, 10, 12, 20, 300, 12.5, 9.5, 3.5},
        {2, 8, 10, 25, 40, 10.5, 7.5, 0.38},
    };
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t c = 0; c < want[i].size(); ++c)
            EXPECT_NEAR(r[i][int(c)].toDouble(), want[i][c], 1e-9) << "row " << i << " column " << c;
    // Company 3 is still listed though both its figures are 0; its ANTERIOR stays 0.
    EXPECT_EQ(r[2][0].toInt(), 3);
    EXPECT_EQ(r[2][1].toDouble(), 0.0);
    EXPECT_TRUE(r[2][3].isNull()); // no change in percent from a previous close of 0

    // The board joins it with the index on VALOR.
    db.exec("INSERT INTO ibex (VALOR) VALUES (2)");
    EXPECT_EQ(db.scalar("SELECT Valores_intervalo.VALOR FROM Valores_intervalo INNER JOIN Ibex "
                        "ON Valores_intervalo.VALOR = Ibex.VALOR").toInt(), 2);

    // A one-day interval on 2024-01-05 catches companies 1 and 4. With NULL interval dates the
    // view is empty instead of spanning every quote.
    current(1, "2024-01-05", "2024-01-05", "2024-01-05");
    EXPECT_EQ(rows(db, "SELECT VALOR FROM Valores_intervalo").size(), 2u);
    current(1, "2024-01-05", {}, {});
    EXPECT_TRUE(rows(db, "SELECT VALOR FROM Valores_intervalo").empty());
}

TEST_F(SchemaTest, PortfolioOfTheCurrentUserOnTheCurrentDate)
{
    quote(1, "2024-01-02", 10, 12, {}, 1000, 13, 9, 12);
    quote(2, "2024-01-02", 0, 4, {}, 500, 5, 3, 2); // web row: previous close taken as the close
    quote(1, "2024-01-03", 12, 14, {}, 10, 15, 11, 0.14);
    holding(1, 1, 100);
    holding(1, 2, 50);
    holding(1, 3, 70); // not quoted that day: adds nothing
    holding(2, 1, 1);  // another user's holding

    // For user 1 on 2024-01-02 each price column is the sum of quantity × price divided by 1000.
    // Company 2's zero Anterior is replaced by its close 4, so Anterior = (100·10 + 50·4)/1000 =
    // 1.2 and Ultimo = (1200+200)/1000 = 1.4. Volumen (1000+500) and Efect (12+2) are plain sums.
    // Holding 3 has no quote, and user 2's holding is not counted.
    current(1, "2024-01-02");
    auto r = rows(db, "SELECT Fecha, Anterior, Ultimo, Volumen, Maximo, minimo, Efect FROM Tolvena_Flotante_Total");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "2024-01-02");
    EXPECT_NEAR(r[0][1].toDouble(), (100 * 10 + 50 * 4) / 1000.0, 1e-12);
    EXPECT_NEAR(r[0][2].toDouble(), (100 * 12 + 50 * 4) / 1000.0, 1e-12);
    EXPECT_NEAR(r[0][3].toDouble(), 1500, 1e-12);
    EXPECT_NEAR(r[0][4].toDouble(), (100 * 13 + 50 * 5) / 1000.0, 1e-12);
    EXPECT_NEAR(r[0][5].toDouble(), (100 * 9 + 50 * 3) / 1000.0, 1e-12);
    EXPECT_NEAR(r[0][6].toDouble(), 14, 1e-12);

    // On 2024-01-03 only company 1 is quoted: user 1 gets 100·14/1000 = 1.4 and user 2 gets
    // 1·14/1000 = 0.014.
    current(1, "2024-01-03");
    EXPECT_NEAR(db.scalar("SELECT Ultimo FROM Tolvena_Flotante_Total").toDouble(), 1.4, 1e-12);
    current(2, "2024-01-03");
    EXPECT_NEAR(db.scalar("SELECT Ultimo FROM Tolvena_Flotante_Total").toDouble(), 0.014, 1e-12);

    // A day without quotes still gives one row, valued at zero.
    current(1, "2024-01-09");
    r = rows(db, "SELECT Fecha, Ultimo FROM Tolvena_Flotante_Total");
    ASSERT_EQ(r.size(), 1u);
    // The date comes from fecha_Actual, not from any quote, so the row exists even though nothing
    // matches.
    EXPECT_EQ(r[0][0].toString(), "2024-01-09");
    EXPECT_EQ(r[0][1].toDouble(), 0.0);
}

TEST_F(SchemaTest, BiggestRisersOfTheCurrentDate)
{
    // 27 risers with a stored change, the biggest last.
    for (int i = 1; i <= 27; ++i)
        quote(i, "2024-01-03", 10, 10 + i / 10.0, i);
    quote(100, "2024-01-03", 10, 9, -10);   // a fall
    quote(101, "2024-01-03", 10, 10, 0);    // unchanged
    quote(34001, "2024-01-03", 1, 5, 400);  // portfolio series: never listed
    // A web row without change: computed from the previous stored close.
    quote(200, "2024-01-02", 0, 10);
    quote(200, "2024-01-03", 0, 15);
    // A web row with no earlier day: no change, not listed.
    quote(201, "2024-01-03", 0, 15);
    quote(1, "2024-01-04", 10, 30, 200);    // another day

    // Expected: 200 first with (15-10)/10·100 = 50, then 27 down to 4 by their stored changes, 25
    // rows in all. Companies 3, 2 and 1 fall past the 25th place, and the fall, the unchanged one,
    // series 34001 and company 201 are not listed.
    current(0, "2024-01-03");
    // Square brackets quote the name with spaces; the later query uses double quotes, and both
    // must reach the same view.
    const auto r = rows(db, "SELECT * FROM [Los que mas suben]");
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(r[0][0].toInt(), 200);
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 50.0);
    EXPECT_EQ(r[1][0].toInt(), 27);
    EXPECT_EQ(r[24][0].toInt(), 4);
    // The change column must not rise from one row to the next.
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_GE(r[i - 1][1].toDouble(), r[i][1].toDouble());

    // On 2024-01-04 only company 1 has a quote, so the earlier day's risers all drop out.
    current(0, "2024-01-04");
    const auto next = rows(db, "SELECT Valor, Dif FROM \"Los que mas suben\"");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0][0].toInt(), 1);
}

TEST_F(SchemaTest, TotalOperationsPerUser)
{
    // Amounts add with their signs: user 1 has 1000 + (-450.5) = 549.5, and user 2 has only 20.
    db.exec("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Total_operacion) VALUES "
            "(1, 5, 10, 2, 1000), (1, 5, -4, 4, -450.5), (2, 6, 1, 2, 20)");
    const auto r = rows(db, "SELECT Usuario, Total_operacion FROM total_operaciones ORDER BY Usuario");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 549.5);
    EXPECT_DOUBLE_EQ(r[1][1].toDouble(), 20.0);
}

TEST_F(SchemaTest, CategoryMembersShowTheDaysChange)
{
    // User 3's "Mías" holds company 1 as well, which the query on user 0 must not return.
    db.exec("INSERT INTO NombreCategorias (usuario, Categoria) VALUES (0, 'Banca'), (3, 'Mías')");
    db.exec("INSERT INTO categoriasvalores (usuario, categoria, Valor) VALUES "
            "(0, 'Banca', 1), (0, 'Banca', 2), (3, 'Mías', 1)");
    quote(1, "2024-01-02", 10, 10);
    quote(1, "2024-01-03", 10, 10.123, 1.23);
    current(0, "2024-01-03");

    // The category compares without case, so "banca" finds 'Banca'. Of the two members, company 1
    // was quoted on the current date and company 2 was not.
    Recordset rs = Recordset::query(db, "SELECT * FROM categoriastodo WHERE usuario = ? AND categoria = ? ORDER BY Valor",
                                    {0, QStringLiteral("banca")});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.integer("Valor"), 1);
    // field(1) is the member's stored change for fecha_Actual: 1.23 from the 2024-01-03 row, not
    // the 01-02 row.
    EXPECT_DOUBLE_EQ(rs.field(1).toDouble(), 1.23);
    rs.MoveNext();
    EXPECT_EQ(rs.integer("Valor"), 2);
    EXPECT_TRUE(rs.field(1).isNull()); // no quote that day
    EXPECT_EQ(rows(db, "SELECT * FROM categoriastodo WHERE usuario = 3").size(), 1u);
}

} // namespace

// ---------------------------------------------- the file that comes with it

namespace {

// One database is built from the schema SQL and the reference tables once for the whole suite. Its
// tests share it through these static members and only read from it.
struct ShippedDatabaseTest : ::testing::Test {
    static std::unique_ptr<TestProgramFolder> folder;
    static std::unique_ptr<Database> db;

    static void SetUpTestSuite()
    {
        folder = std::make_unique<TestProgramFolder>(false);
        DatabaseBuilder::build(folder->databasePath(), TestProgramFolder::password(), TestProgramFolder::schemaSql(),
                               DatabaseBuilder::readReferenceTables(QStringLiteral(TOLVENA_DATA_DIR "/reference")));
        // Opens with the same password the build used. A failed open leaves db null, which the
        // first test asserts against.
        db = Database::open(folder->databasePath(), TestProgramFolder::password());
    }
    static void TearDownTestSuite()
    {
        // Closes the database before the folder that holds its file is released.
        db.reset();
        folder.reset();
    }
    // Runs a single-value query and reads the result as an int; used for counts.
    static int count(const QString &sql) { return db->scalar(sql).toInt(); }
};
std::unique_ptr<TestProgramFolder> ShippedDatabaseTest::folder;
std::unique_ptr<Database> ShippedDatabaseTest::db;

TEST_F(ShippedDatabaseTest, OnlyTheSettingsPasswordOpensIt)
{
    ASSERT_NE(db, nullptr);
    Database::OpenStatus status{};
    // A wrong key and a damaged file report the same status, so the caller cannot tell them apart.
    EXPECT_EQ(Database::open(folder->databasePath(), QStringLiteral("otraclave"), &status), nullptr);
    EXPECT_EQ(status, Database::OpenStatus::WrongKeyOrDamaged);
    EXPECT_EQ(Database::open(folder->databasePath(), QString(), &status), nullptr);
    EXPECT_NE(status, Database::OpenStatus::Ok);
    QFile f(folder->databasePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(4096);
    // The first 4096 bytes hold neither the plain SQLite header nor schema text, so the file's
    // structure cannot be read without the key.
    EXPECT_FALSE(head.startsWith("SQLite format 3"));
    EXPECT_FALSE(head.contains("CREATE TABLE"));
}

TEST_F(ShippedDatabaseTest, CarriesTheReferenceDataAndNoQuotesOrUsers)
{
    // The shipped file carries reference rows only: at least 100 companies, 50 sites and 10
    // categories, no quotes or users, and the single current-state row.
    EXPECT_GE(count("SELECT count(*) FROM Codigo_Empresas"), 100);
    EXPECT_EQ(count("SELECT count(*) FROM bolsa"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Usuario"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Usuario_actual"), 1);
    EXPECT_GE(count("SELECT count(*) FROM www"), 50);
    EXPECT_GE(count("SELECT count(*) FROM NombreCategorias"), 10);
}

TEST_F(ShippedDatabaseTest, CompaniesFitTheirColumns)
{
    // typeof also catches codes stored as text or real, which would pass the range test but not
    // compare as integers.
    EXPECT_EQ(count("SELECT count(*) FROM Codigo_Empresas WHERE Codigo < 1 OR Codigo >= 34000 "
                    "OR typeof(Codigo) <> 'integer'"), 0);
    // NOMBRE fits in 65 characters and ABREVIATURA11 in 11, and none of the three name columns may
    // be null or blank.
    EXPECT_EQ(count("SELECT count(*) FROM Codigo_Empresas WHERE length(NOMBRE) > 65 OR length(ABREVIATURA11) > 11 "
                    "OR trim(NOMBRE) = '' OR trim(ABREVIATURA11) = '' OR trim(ABREVIATURA3) = '' "
                    "OR NOMBRE IS NULL OR ABREVIATURA11 IS NULL OR ABREVIATURA3 IS NULL"), 0);
    // The look-ups take the first match, so names, short names and tickers are
    // unique (compared as the look-ups compare them, without case).
    for (const char *column : {"NOMBRE", "ABREVIATURA11", "ABREVIATURA3"}) {
        SCOPED_TRACE(column);
        // Any repeat makes the difference positive: for example, 3 rows with 2 distinct names give
        // 1.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) - count(DISTINCT %1) FROM Codigo_Empresas").arg(column)), 0);
    }
    // Tickers are the exchange's codes: capitals and digits, no blanks.
    EXPECT_EQ(count("SELECT count(*) FROM Codigo_Empresas WHERE ABREVIATURA3 GLOB '*[^A-Z0-9]*'"), 0);
}

TEST_F(ShippedDatabaseTest, IndexMembersSitesAndCategoriesNameKnownCompanies)
{
    // 35 rows with 35 distinct codes means no index member appears twice.
    EXPECT_EQ(count("SELECT count(DISTINCT VALOR) FROM ibex"), 35);
    EXPECT_EQ(count("SELECT count(*) FROM ibex"), 35);
    EXPECT_EQ(count("SELECT count(*) FROM ibex WHERE VALOR NOT IN (SELECT Codigo FROM Codigo_Empresas)"), 0);

    // The web-site look-up joins on the full name.
    EXPECT_EQ(count("SELECT count(*) FROM www WHERE NOT EXISTS "
                    "(SELECT 1 FROM Codigo_Empresas e WHERE e.NOMBRE = www.Campo2)"), 0);
    Statement web = db->prepare("SELECT Web FROM www");
    const QRegularExpression hyperlink(QStringLiteral("^[^#]+#https?://[^#\\s]+#$"));
    while (web.step())
        EXPECT_TRUE(hyperlink.match(web.text(0)).hasMatch()) << qPrintable(web.text(0));

    // Shipped categories belong to user 0 only and have non-blank names.
    EXPECT_EQ(count("SELECT count(*) FROM NombreCategorias WHERE usuario <> 0 OR trim(Categoria) = ''"), 0);
    // Every member row must name a category of the same user and a known company.
    EXPECT_EQ(count("SELECT count(*) FROM categoriastodo c WHERE NOT EXISTS "
                    "(SELECT 1 FROM NombreCategorias n WHERE n.usuario = c.usuario AND n.Categoria = c.categoria)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM categoriastodo WHERE Valor NOT IN (SELECT Codigo FROM Codigo_Empresas)"), 0);
    // Every company belongs to a sector, and every sector has members.
    EXPECT_EQ(count("SELECT count(*) FROM Codigo_Empresas WHERE Codigo NOT IN (SELECT Valor FROM categoriastodo)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM NombreCategorias n WHERE NOT EXISTS "
                    "(SELECT 1 FROM categoriastodo c WHERE c.categoria = n.Categoria)"), 0);
}

} // namespace
