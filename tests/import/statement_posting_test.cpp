// The rows of a confirmed listing posted as buys and sales: keywords, the
// walking order, the descriptions, and the holdings and history a listing
// leaves in the database.
#include "core/CompanyLookup.h"
#include "import/StatementPosting.h"
#include "platform/Recordset.h"
#include "platform/Services.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

namespace {

using Kind = StatementKind;

// Sets the amount column to 0; the defaults 10, 5,00 and 50,00 suit rows whose numbers do not
// matter.
StatementRow row(const QString &fecha, const QString &operacion, const QString &cantidad = QStringLiteral("10"),
                 const QString &precio = QStringLiteral("5,00"), const QString &total = QStringLiteral("50,00"))
{
    return {fecha, operacion, cantidad, precio, QStringLiteral("0"), total};
}

// Only the first word counts, upper-cased, with leading blanks ignored. COMPRA, ALTA, EQUIPARA,
// ALTAPORCANJE and SUBSCRIPCION (with or without the accent) buy, and VENTA, BAJA and BAJAPORCANJE
// sell. An empty or blank text is None, and any other word, including COMPRAS and SUSCRIPCION, is
// Unknown.
TEST(StatementEntries, TheFirstWordUpperCasedDecides)
{
    const std::vector<std::pair<const char *, StatementEntry>> cases = {
        {"COMPRA", StatementEntry::Buy},
        {"compra contado", StatementEntry::Buy},
        {"Alta", StatementEntry::Buy},
        {"EQUIPARA", StatementEntry::Buy},
        {"subscripción", StatementEntry::Buy},
        {"Subscripción d2 d3", StatementEntry::Buy},
        {"SUBSCRIPCION", StatementEntry::Buy},
        {"altaporcanje", StatementEntry::Buy},
        {"VENTA", StatementEntry::Sale},
        {"  baja  parcial", StatementEntry::Sale},
        {"BAJAPORCANJE", StatementEntry::Sale},
        {"", StatementEntry::None},
        {"    ", StatementEntry::None},
        {"DIVIDENDO", StatementEntry::Unknown},
        {"COMPRAS", StatementEntry::Unknown},
        {"SUSCRIPCION", StatementEntry::Unknown},
    };
    for (const auto &[text, entry] : cases)
        EXPECT_EQ(statementEntry(QString::fromUtf8(text)), entry) << text;
}

// Only the two end dates decide the direction. A statement is walked backwards unless its first
// date is strictly earlier than its last; a screen listing is walked forwards unless its last date
// is strictly earlier than its first. Equal or unreadable ends keep each kind's default, and dates
// in the middle are ignored.
TEST(StatementWalk, FromTheEarlierEndToTheLaterOne)
{
    struct Case {
        const char *what;
        Kind kind;
        std::vector<const char *> dates;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"statement, newest first", Kind::Statement, {"09/01/2006", "05/01/2006", "02/01/2006"}, {2, 1, 0}},
        {"statement, oldest first", Kind::Statement, {"02/01/2006", "09/01/2006", "05/01/2006"}, {0, 1, 2}},
        {"screen, oldest first", Kind::ScreenListing, {"02/01/06", "05/01/06", "09/01/06"}, {0, 1, 2}},
        {"screen, last older than first", Kind::ScreenListing, {"09/01/2006", "02/02/2006", "05/01/2006"}, {2, 1, 0}},
        {"statement, same date at both ends", Kind::Statement, {"05/01/2006", "01/01/2006", "05/01/2006"}, {2, 1, 0}},
        {"screen, same date at both ends", Kind::ScreenListing, {"05/01/2006", "09/01/2006", "5/1/06"}, {0, 1, 2}},
        {"statement, an end that is no date", Kind::Statement, {"", "05/01/2006", "02/01/2006"}, {2, 1, 0}},
        {"screen, an end that is no date", Kind::ScreenListing, {"09/01/2006", "05/01/2006", "32/01/2006"}, {0, 1, 2}},
        {"one row", Kind::Statement, {"05/01/2006"}, {0}},
        {"no rows", Kind::Statement, {}, {}},
    };
    for (const Case &c : cases) {
        std::vector<StatementRow> rows;
        for (const char *d : c.dates)
            rows.push_back(row(QString::fromLatin1(d), QStringLiteral("COMPRA")));
        EXPECT_EQ(walkingOrder(rows, c.kind), c.order) << c.what;
    }
}

// Both texts copy the grid strings as shown, with the company between quantity and total: the
// total 15.020,50 appears, not the amount 15.000,00.
TEST(StatementDescriptions, TheGridsTextsAsShown)
{
    const StatementRow r{"05/01/2006", "COMPRA", "1.000", "15,00", "15.000,00", "15.020,50"};
    EXPECT_EQ(statementBuyDescription(r, QStringLiteral("BANCO X")),
              QStringLiteral("05/01/2006: Compra 1.000 BANCO X x 15.020,50"));
    EXPECT_EQ(statementSaleDescription(r, QStringLiteral("BANCO X")),
              QStringLiteral("05/01/2006: Venta de 1.000 BANCO X x 15.020,50"));
}

// Puts the program on user 3 and adds two companies, code 12 with short name BANCO X, before
// OpenCompanies is called.
class StatementPostingTest : public ProgramFixture {
protected:
    static constexpr qint64 kUser = 3, kBanco = 12, kBroker = 7;

    StatementPostingTest()
    {
        g().user = kUser;
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(12, 'Banco X S.A.', 'BANCO X', 'BNX'), (13, 'Otra', 'OTRA', 'OTR')"));
        OpenCompanies();
    }

    // Clears earlier notices so each check sees only this posting's. The company is the box text
    // as typed, and the result is the number of rows posted.
    int post(const std::vector<StatementRow> &rows, Kind kind, const QString &company = QStringLiteral("banco x"))
    {
        notices.clear();
        return postStatementRows(gDB(), rows, {kUser, company, kBroker, kind},
                                 [this](const StatementNotice &n) { notices.push_back(n); });
    }
    QStringList noticeTexts() const
    {
        QStringList out;
        for (const StatementNotice &n : notices)
            out << n.text;
        return out;
    }
    // "Valor Cantidad Precio_Compra Total_Compra Fecha_Compra" of the user's holdings.
    QStringList holdings()
    {
        QStringList out;
        Statement st = gDB().prepare(QStringLiteral(
            "SELECT Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra FROM tolvena WHERE Usuario = ? "
            "ORDER BY Valor"));
        st.bindInt64(1, kUser);
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(st.int64(0)).arg(st.real(1)).arg(st.real(2)).arg(st.real(3))
                       .arg(st.text(4));
        return out;
    }
    // "Valor Cantidad operacionNum Entidad precio Fecha Total | Operacion" in posting order.
    QStringList history()
    {
        QStringList out;
        Statement st = gDB().prepare(QStringLiteral(
            "SELECT Valor, Cantidad, operacionNum, Entidad, precio_operacion, Fecha_operacion, Total_operacion, "
            "Operacion FROM historico WHERE Usuario = ? ORDER BY rowid"));
        st.bindInt64(1, kUser);
        while (st.step())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 | %8")
                       .arg(st.int64(0)).arg(st.real(1)).arg(st.int64(2)).arg(st.int64(3)).arg(st.real(4))
                       .arg(st.text(5)).arg(st.real(6)).arg(st.text(7));
        return out;
    }

    std::vector<StatementNotice> notices;
};

// The statement lists the sale first and the screen listing lists the buy first. The walking order
// turns the statement round, so both kinds post the buy before the sale.
TEST_F(StatementPostingTest, ABuyAndALaterSaleArePostedInDateOrderWhicheverWayTheListingRuns)
{
    const StatementRow buy{"02/01/2006", "COMPRA", "1.000", "10,00", "10.000,00", "10.025,00"};
    const StatementRow sale{"09/01/2006", "VENTA", "400", "12,50", "5.000,00", "4.990,00"};
    // The lower-case box text finds company 12 but appears in the descriptions as typed.
    // operacionNum is 2 for the buy and 4 for the sale, Entidad is the broker, and the sale's
    // quantity and total are negative.
    const QStringList expectedHistory = {
        "12 1000 2 7 10 2006-01-02 10025 | 02/01/2006: Compra 1.000 banco x x 10.025,00",
        "12 -400 4 7 12.5 2006-01-09 -4990 | 09/01/2006: Venta de 400 banco x x 4.990,00",
    };
    for (const auto &[kind, rows] : std::vector<std::pair<Kind, std::vector<StatementRow>>>{
             {Kind::Statement, {sale, buy}}, {Kind::ScreenListing, {buy, sale}}}) {
        gDB().exec(QStringLiteral("DELETE FROM tolvena"));
        gDB().exec(QStringLiteral("DELETE FROM historico"));
        EXPECT_EQ(post(rows, kind), 2);
        EXPECT_TRUE(notices.empty());
        // After selling 400 of 1.000, the holding keeps the buy price and date, and its cost
        // shrinks in proportion: 10.025 × 600 / 1.000 = 6.015.
        EXPECT_EQ(holdings(), QStringList{"12 600 10 6015 2006-01-02"});
        EXPECT_EQ(history(), expectedHistory);
    }
}

// Walked forwards: the buy of 100 is posted and DIVIDENDO is refused as an unknown format. The
// blank operation is skipped silently, and selling 300 is refused for lack of shares. ALTA 0 is
// refused for its quantity and 31/02 for its date. BAJA 100 sells the whole holding, and BAJA 5 is
// refused because no holding is left.
TEST_F(StatementPostingTest, RowsThatCannotBePostedAreToldAndTheWalkGoesOn)
{
    const std::vector<StatementRow> rows = {
        row("02/01/2006", "COMPRA", "100", "10,00", "1.005,00"),
        row("03/01/2006", "DIVIDENDO", "100", "0,20", "20,00"),
        row("04/01/2006", "", "1", "1", "1"),
        row("05/01/2006", "VENTA", "300", "11,00", "3.300,00"),
        row("06/01/2006", "ALTA", "0", "0", "0"),
        row("31/02/2006", "COMPRA", "10", "1", "10"),
        row("07/01/2006", "BAJA", "100", "11,00", "1.095,00"),
        row("08/01/2006", "BAJA", "5", "11,00", "55,00"),
    };
    EXPECT_EQ(post(rows, Kind::ScreenListing), 2);
    EXPECT_EQ(noticeTexts(), (QStringList{
                                 "El formato no es el esperado, no se garantiza una importación satisfactoria ",
                                 "Sólo constan 100 acciones de banco x, apunte rechazado",
                                 "Cantidad no válida, apunte rechazado",
                                 "Fecha no válida, apunte rechazado",
                                 "Valor no encontrado, apunte rechazado",
                             }));
    // The first title is spelled Atensión and the second Atención; both are critical OK-only
    // boxes.
    EXPECT_EQ(notices[0].title, QStringLiteral("Atensión"));
    EXPECT_EQ(notices[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(notices[1].title, QStringLiteral("Atención"));
    EXPECT_EQ(notices[1].style, int(Msg::OKOnly) + int(Msg::Critical));
    // The buy and the sale of the whole holding.
    EXPECT_TRUE(holdings().isEmpty());
    EXPECT_EQ(history().size(), 2);
}

// Neither box text matches a short name, so every row is refused before anything is written.
// Because post clears the notices, the check sees only the second text's two.
TEST_F(StatementPostingTest, ACompanyBoxThatNamesNoCompanyPostsNothing)
{
    const std::vector<StatementRow> rows = {row("02/01/2006", "COMPRA"), row("03/01/2006", "VENTA")};
    for (const QString &company : {QStringLiteral("NO EXISTE"), QStringLiteral("TOLVENA")}) {
        EXPECT_EQ(post(rows, Kind::ScreenListing, company), 0);
        EXPECT_EQ(noticeTexts(), QStringList(2, QStringLiteral("Valor no encontrado, apunte rechazado")));
    }
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM tolvena")).toInt(), 0);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT count(*) FROM historico")).toInt(), 0);
}

TEST_F(StatementPostingTest, ARowWhoseHistoryWriteFailsLeavesItsHoldingAsItWas)
{
    // The ledger refuses one row's history line; that row's holding change
    // must go with it, while the rows around it are posted.
    gDB().exec(QStringLiteral("CREATE TRIGGER refuse_seven BEFORE INSERT ON historico WHEN NEW.Cantidad = 7 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // With the middle row refused, the holding is 100 at 1.000 plus 100 at 1.200: 200 shares
    // costing 2.200, price 11, dated at the last buy. A count of 207 would show that the refused
    // buy had stayed.
    const std::vector<StatementRow> rows = {row("02/01/2006", "COMPRA", "100", "10", "1000"),
                                            row("03/01/2006", "COMPRA", "7", "50", "350"),
                                            row("04/01/2006", "COMPRA", "100", "12", "1200")};
    EXPECT_EQ(post(rows, Kind::ScreenListing), 2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.startsWith(QStringLiteral("No se ha podido grabar el apunte")));
    EXPECT_EQ(holdings(), QStringList{"12 200 11 2200 2006-01-04"});
    EXPECT_EQ(history().size(), 2);
}

// Each company contributes its ABREVIATURA11, and the one without a short name contributes an
// empty string. Sorting makes the check independent of the order the names come back in.
TEST_F(StatementPostingTest, TheCompanyBoxOffersEveryShortName)
{
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE) VALUES (14, 'Sin abreviatura')"));
    QStringList names = statementCompanyNames(gDB());
    names.sort();
    EXPECT_EQ(names, (QStringList{"", "BANCO X", "OTRA"}));
}

} // namespace
