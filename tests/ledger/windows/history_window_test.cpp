// The operations history window driven as the user drives it, headless.
#include "ledger/windows/HistoryWindow.h"

#include "core/ErrorPlaces.h"
#include "ledger/HistoryFixture.h"
#include "ledger/windows/OperationEditor.h"
#include "support/FileBytes.h"
#include "support/ModalInput.h"
#include "support/RefusedWrites.h"
#include "support/ShownTexts.h"
#include "support/WidgetInput.h"
#include "text/Colors.h"
#include "text/TypedDate.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/TypeAheadList.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

struct HistoryWindowTest : HistoryFixture {
    // A screen that holds the window at its designed size, rows one designed
    // pitch apart (smaller screens are the screens test's).
    const ScreenOfSize screen{QSize(1280, 1024)};
    std::unique_ptr<HistoryWindow> open()
    {
        auto w = std::make_unique<HistoryWindow>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Opens the company list with its arrow and double-clicks the entry.
    static void choose(TypeAheadList *combo, const QString &entry)
    {
        clickWidget(combo->Flecha);
        const auto items = combo->List1->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        clickWidget(combo->List1->viewport(), combo->List1->visualItemRect(items[0]).center(), true);
    }
    static QStringList companies(const HistoryWindow &w)
    {
        QStringList out;
        for (int k = 1; k <= w.rowCount(); ++k)
            out << w.Valor.value(k)->text();
        return out;
    }
    static QString sentence(const HistoryWindow &w, int k)
    {
        const HistoryLine l = w.rowTexts(k);
        return QStringList{w.El_dia.value(k)->text(), l.fecha, l.operacion, l.cantidad, w.Acciones.value(k)->text(),
                           l.valor, w.a.value(k)->text(), l.precio, w.Por_un_total.value(k)->text(), l.importe,
                           l.entidad}
            .join(QLatin1Char('|'));
    }
    // Row k of the list exists as fourteen controls carrying index k.
    static int controlsOfRow(const HistoryWindow &w, int k)
    {
        int n = 0;
        for (QWidget *c : w.Contenedor->findChildren<QWidget *>())
            n += c->property("Index").toInt() == k ? 1 : 0;
        return n;
    }
    // Several operations on several companies, one day apart.
    void operations(qint64 valor, int n, int firstDay = 1)
    {
        for (int i = 0; i < n; ++i)
            op(valor, QDate(2006, 1, 1).addDays(firstDay + i), 10, 1, 10);
    }
};

TEST_F(HistoryWindowTest, ListsTheUsersOperationsAsSentences)
{
    op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4, banco);
    op(kSan, QDate(2006, 1, 10), -100, 12.5, -1237.6);
    op(kBbva, QDate(2006, 1, 11), 3, 7, 21, 999, 3);
    op(kTef, QDate(2006, 1, 12), 1, 1, 1, 0, 0, kOther);
    auto w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("Historico"));
    EXPECT_EQ(w->rowCount(), 3);
    EXPECT_EQ(sentence(*w, 1), QStringLiteral("El |09/01/2006|compré|100|acciones de|TELEFÓNICA|a|12,50|por |1262,40|en Banco"));
    EXPECT_EQ(sentence(*w, 2), QStringLiteral("El |10/01/2006|vendí|100|acciones de|SANTANDER|a|12,50|por |1237,60|en "));
    EXPECT_EQ(sentence(*w, 3), QStringLiteral("El |11/01/2006||3|acciones de|BBVA|a|7,00|por |21,00|en "));
    EXPECT_EQ(controlsOfRow(*w, 3), 14);
    // The company list names each company of the user once, sorted.
    QStringList names;
    for (int i = 0; i < w->Filtro->List1->count(); ++i)
        names << w->Filtro->List1->item(i)->text();
    EXPECT_EQ(names, (QStringList{"BBVA", "SANTANDER", "TELEFÓNICA"}));
    // What nothing shows stays hidden.
    EXPECT_TRUE(w->Command1[3]->isHidden());
    EXPECT_TRUE(w->Command2->isHidden());
    EXPECT_TRUE(w->Label3->isHidden());
    EXPECT_TRUE(w->letra->isHidden());
    EXPECT_EQ(w->letra->text(), QStringLiteral("D:"));
    EXPECT_TRUE(w->Option1[0]->isChecked());
}

TEST_F(HistoryWindowTest, RefillingAddsAndRemovesRowsAndColoursThem)
{
    operations(kTef, 3);
    operations(kSan, 1, 10);
    operations(kBbva, 3, 20);
    auto w = open();
    ASSERT_EQ(w->rowCount(), 7);

    // A company with none hides row 1; one with one shows that row; one
    // with three shows three.
    w->Filtro->setText(QStringLiteral("NADIE"));
    w->Filtro_Click();
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_TRUE(w->Fecha[1]->isHidden());
    EXPECT_EQ(controlsOfRow(*w, 2), 0);
    choose(w->Filtro, QStringLiteral("SANTANDER"));
    EXPECT_EQ(w->rowCount(), 1);
    EXPECT_FALSE(w->Fecha[1]->isHidden());
    EXPECT_EQ(companies(*w), QStringList{"SANTANDER"});
    choose(w->Filtro, QStringLiteral("BBVA"));
    EXPECT_EQ(companies(*w), (QStringList{"BBVA", "BBVA", "BBVA"}));
    EXPECT_EQ(controlsOfRow(*w, 3), 14);
    EXPECT_EQ(controlsOfRow(*w, 4), 0);
    EXPECT_EQ(w->Fecha.keys(), (QList<int>{1, 2, 3}));

    // Back to all seven: rows 4 to 7 are made again, even and odd coloured,
    // each one pitch below the one before.
    w->Option1[1]->click();
    EXPECT_EQ(w->Filtro->Text(), QString());
    EXPECT_EQ(w->rowCount(), 7);
    EXPECT_EQ(companies(*w), (QStringList{"TELEFÓNICA", "TELEFÓNICA", "TELEFÓNICA", "SANTANDER", "BBVA", "BBVA",
                                          "BBVA"}));
    for (int k : {6, 7}) {
        SCOPED_TRACE(k);
        const bool even = k % 2 == 0;
        EXPECT_EQ(controlsOfRow(*w, k), 14);
        EXPECT_EQ(colorNumber(w->Fecha[k]->palette().color(QPalette::Base)), even ? 0xC0FFFF : 0xC0FFC0);
        EXPECT_EQ(colorNumber(w->Shape1[k]->palette().color(QPalette::Window)), even ? 0xC0FFFF : 0xC0FFC0);
        EXPECT_EQ(colorNumber(w->Borrar[k]->foreColor()), even ? 0xC0FFFF : 0xFFFFFF);
        EXPECT_EQ(w->Fecha[k]->y() - w->Fecha[k - 1]->y(), 32);
        EXPECT_TRUE(w->Fecha[k]->isVisible());
    }
    EXPECT_EQ(w->Contenedor->height(), twipsToPixels(500 + 500 * (6 + 1 + 2 + 4)));
}

TEST_F(HistoryWindowTest, TheScrollBarShowsTenRowsAtATime)
{
    operations(kTef, 25);
    auto w = open();
    EXPECT_EQ(w->VScroll1->minimum(), 1);
    EXPECT_EQ(w->VScroll1->maximum(), 16);
    w->VScroll1->setValue(16);
    // Row 16 stands at the top of the viewport, row 25 is the last shown.
    EXPECT_EQ(w->Fecha[16]->mapTo(w->Picture1, QPoint(0, 0)).y(), w->Fecha[1]->y());
    EXPECT_LT(w->Shape1[25]->mapTo(w->Picture1, QPoint(0, w->Shape1[25]->height())).y(),
              w->Picture1->height() + 2);

    w->Filtro->setText(QStringLiteral("NADIE"));
    w->Filtro_Click();
    EXPECT_EQ(w->VScroll1->maximum(), 1);
    EXPECT_EQ(w->Contenedor->y(), 0);
    db().exec("DELETE FROM historico WHERE Id > 10");
    w->Option1[1]->click();
    EXPECT_EQ(w->rowCount(), 10);
    EXPECT_EQ(w->VScroll1->minimum(), 1);
    EXPECT_EQ(w->VScroll1->maximum(), 1);
}

TEST_F(HistoryWindowTest, DeletingUnderAFilterListsEverythingAgainInTheLastOrder)
{
    operations(kSan, 3);
    operations(kTef, 2, 10);
    const qint64 theirs = op(kSan, QDate(2006, 3, 1), 1, 1, 1, 0, 0, kOther);
    auto w = open();
    w->Option1[1]->click(); // by company: TELEFÓNICA (10) before SANTANDER (20)
    // The filter lists by date, and that order is the one remembered.
    choose(w->Filtro, QStringLiteral("SANTANDER"));
    ASSERT_EQ(w->rowCount(), 3);
    const QString second = w->Fecha[2]->text();

    fake->answers = {Msg::No};
    clickWidget(w->Borrar[2]);
    EXPECT_EQ(count("historico"), 6);

    clickWidget(w->Borrar[2]);
    ASSERT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(fake->boxes[1].prompt, QStringLiteral("¿Borrar registro?"));
    EXPECT_EQ(fake->boxes[1].title, QStringLiteral("Atención!"));
    EXPECT_EQ(fake->boxes[1].style, int(Msg::YesNo) + int(Msg::Question));
    EXPECT_EQ(count("historico"), 5);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM historico WHERE Fecha_operacion = ?", {readTypedDate(second)}).toInt(), 0);
    EXPECT_EQ(w->Filtro->Text(), QString()) << "the box names no company once the list shows them all";
    EXPECT_EQ(companies(*w), (QStringList{"SANTANDER", "SANTANDER", "TELEFÓNICA", "TELEFÓNICA"}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // BORRAR TODO takes the listed rows only.
    choose(w->Filtro, QStringLiteral("TELEFÓNICA"));
    clickWidget(w->BorrarTodo);
    EXPECT_EQ(fake->boxes.back().prompt, QStringLiteral("¿Borrar todos los registro?"));
    EXPECT_EQ(fake->boxes.back().title, QStringLiteral("Atención!"));
    EXPECT_EQ(companies(*w), (QStringList{"SANTANDER", "SANTANDER"}));
    EXPECT_EQ(count("historico"), 3);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM historico WHERE Id = ?", {theirs}).toInt(), 1);

    // All of it, then on an empty list: nothing more goes.
    w->Option1[0]->click();
    clickWidget(w->BorrarTodo);
    EXPECT_EQ(w->rowCount(), 0);
    clickWidget(w->BorrarTodo);
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_EQ(count("historico"), 1);
}

TEST_F(HistoryWindowTest, TheEditorChangesTheRowAndTheListFollows)
{
    op(kTef, QDate(2006, 1, 9), 100, 15, 1500, banco);
    op(kSan, QDate(2006, 1, 10), 5, 1, 5);
    auto w = open();
    choose(w->Filtro, QStringLiteral("TELEFÓNICA"));
    fake->modalDriver = [](QWidget *window) {
        auto *editor = qobject_cast<OperationEditor *>(window);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Cantidad->text(), QStringLiteral("100"));
        editor->Operacion->setText(QStringLiteral("Venta"));
        editor->Aceptar_Click();
    };
    clickWidget(w->Editar[1]);
    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(w->rowCount(), 2);
    EXPECT_EQ(sentence(*w, 1), QStringLiteral("El |09/01/2006|vendí|100|acciones de|TELEFÓNICA|a|15,00|por |1500,00|en Banco"));
    Recordset row = Recordset::query(db(), "SELECT * FROM historico WHERE Valor = ?", {kTef});
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), -100);
    EXPECT_DOUBLE_EQ(row.number("Total_operacion"), -1500);
    EXPECT_EQ(count("tolvena"), 0);
}

// Under a company filter, "Editar" and its editor closed: the list shows
// every operation again, so the company box names none, and it stays so
// when the focus leaves the box; "BORRAR TODO" then takes what is shown.
TEST_F(HistoryWindowTest, AfterAnEditTheCompanyBoxNamesNoCompany)
{
    op(kTef, QDate(2006, 1, 9), 100, 15, 1500);
    op(kSan, QDate(2006, 1, 10), 5, 1, 5);
    op(kTef, QDate(2006, 1, 11), 10, 16, 160);
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    choose(w->Filtro, QStringLiteral("TELEFÓNICA"));
    ASSERT_EQ(companies(*w), (QStringList{"TELEFÓNICA", "TELEFÓNICA"}));
    clickWidget(w->Editar[2]);
    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(companies(*w), (QStringList{"TELEFÓNICA", "SANTANDER", "TELEFÓNICA"}));
    EXPECT_EQ(w->Filtro->Text(), QString());

    // The focus leaves the box for the order already chosen.
    ASSERT_TRUE(w->Filtro->isAncestorOf(QApplication::focusWidget()));
    userClick(w->Option1[0]);
    ASSERT_FALSE(w->Filtro->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(w->rowCount(), 3);
    EXPECT_EQ(w->Filtro->Text(), QString());

    clickWidget(w->BorrarTodo);
    EXPECT_EQ(w->rowCount(), 0);
    EXPECT_EQ(count("historico"), 0);
}

// 1.000 shares at 4,10 and 500 at 4,17 bought as one operation at 4,1233...:
// the editor opened from the list shows every box from the start of its
// text, the price included.
TEST_F(HistoryWindowTest, TheEditorShowsEveryBoxFromTheStartOfItsText)
{
    op(kLong, QDate(2006, 1, 9), 1500, 6185.0 / 1500, 6185, agencia);
    auto w = open();
    QStringList scrolled;
    // Through the real modal show: the box that takes the focus as the
    // editor opens must not select its text and scroll to its end either.
    fake->realModal = true;
    whenShown(QStringLiteral("ModifHistorico"), [&](QWidget *window) {
        auto *editor = qobject_cast<OperationEditor *>(window);
        ASSERT_NE(editor, nullptr);
        ASSERT_GT(editor->Precio->fontMetrics().horizontalAdvance(editor->Precio->text()), editor->Precio->width())
            << "the price does not fit its box";
        for (QLineEdit *box : {editor->Fecha, editor->Cantidad, editor->Precio, editor->Importe,
                               editor->Operacion->Text1, editor->Valor->Text1, editor->Entidad->Text1}) {
            if (box->cursorPosition() != 0)
                scrolled << box->objectName() + QLatin1Char(' ') + box->text();
        }
        window->close();
    });
    clickWidget(w->Editar[1]);
    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(scrolled, QStringList());
}

TEST_F(HistoryWindowTest, TheButtonBar)
{
    op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4, banco);
    auto w = open();
    std::vector<int> modes;
    w->rebuildPortfolio = [&](int &mode) { modes.push_back(mode); };

    clickWidget(w->Command1[0]);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("En construcción, disponible en futuras revisiones"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKCancel) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));

    clickWidget(w->Command1[1]);
    EXPECT_EQ(modes, std::vector<int>{0});

    clickWidget(w->Command1[2]);
    ASSERT_EQ(fake->reports.size(), 1u);
    QFile report(fake->reports[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("<TD VALIGN=\"TOP\"><P>&nbsp;TELEF\xD3NICA</P></TD>\r\n"));

    clickWidget(w->cerrar);
    EXPECT_FALSE(w->isVisible());
}

// The tax export names its own place for what it reports; once it has run,
// each other place of the window reports under its own code again, so that
// Ignore at one of them leaves the next one shown.
TEST_F(HistoryWindowTest, AfterTheTaxExportEachPlaceReportsUnderItsOwnCode)
{
    op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4, banco);
    op(kSan, QDate(2006, 1, 10), 5, 1, 5);
    auto w = open();
    emit w->Command1[3]->clicked(); // "Renta 2007": without the export database it says so and stops
    ASSERT_EQ(fake->boxes.size(), 1u);
    const auto logged = [this] { return bytesOf(folder.file(QStringLiteral("error.txt"))); };
    const auto loggedAt = [](int place) { return "," + QByteArray::number(place) + "\r\n"; };

    refuseWrites(db(), {QStringLiteral("historico")});
    fake->answers = {Msg::Yes, Msg::Ignore};
    clickWidget(w->Borrar[1]);
    ASSERT_EQ(fake->boxes.size(), 3u);
    EXPECT_EQ(fake->boxes[2].prompt, refusedWriteBoxText());
    EXPECT_TRUE(logged().endsWith(loggedAt(ErrorPlace::HistoryDelete))) << logged().constData();

    // Its repeat is silenced; the next place is shown and logged.
    const QByteArray first = logged();
    fake->answers = {Msg::Yes};
    clickWidget(w->Borrar[1]);
    EXPECT_EQ(fake->boxes.size(), 4u);
    EXPECT_EQ(logged(), first);
    fake->answers = {Msg::Yes, Msg::Retry};
    fake->clock = fake->clock.addSecs(1);
    clickWidget(w->BorrarTodo);
    ASSERT_EQ(fake->boxes.size(), 6u);
    EXPECT_EQ(fake->boxes[5].prompt, refusedWriteBoxText());
    EXPECT_TRUE(logged().endsWith(loggedAt(ErrorPlace::HistoryDeleteAll))) << logged().constData();
    EXPECT_EQ(count("historico"), 2);
}

// The report's commissions come from each row's stored quantity, price and
// total, not from the price text, which is rounded to cents.
TEST_F(HistoryWindowTest, TheReportsCommissionsComeFromTheStoredFigures)
{
    const struct {
        const char *what;
        double cantidad, precio, total;
        const char *comisiones;
    } cases[] = {
        {"a buy at a price of three decimals", 1000, 3.215, 3225.35, "10,35"},
        {"a price whose cents round up", 500, 5.432, 2721, "5,"},
        {"a sale, its commissions negated", -400, 3.695, -1473, "-5,"},
    };
    int day = 9;
    for (const auto &c : cases)
        op(kTef, QDate(2006, 1, day++), c.cantidad, c.precio, c.total, banco);
    auto w = open();
    clickWidget(w->Command1[2]);
    ASSERT_EQ(fake->reports.size(), 1u);
    QFile report(fake->reports[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(report.readAll()).split(QStringLiteral("\r\n"));
    // Each table row is "<TR>", then its seven cells; the sixth is the
    // commissions'.
    QStringList cells;
    for (qsizetype i = 0; i + 6 < lines.size(); ++i)
        if (lines[i] == QLatin1String("<TR>"))
            cells << lines[i + 6];
    ASSERT_EQ(cells.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cells[qsizetype(i)], QStringLiteral("<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\"><P>%1&nbsp;</P></TD>")
                                           .arg(QLatin1String(cases[i].comisiones)))
            << cases[i].what;
}

} // namespace
