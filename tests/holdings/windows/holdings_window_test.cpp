// The holdings window driven as the user drives it, headless.
#include "holdings/windows/HoldingsWindow.h"
#include "core/Passwords.h"
#include "holdings/AccessCode.h"
#include "holdings/HoldingsFixture.h"
#include "holdings/windows/AccessCodePrompt.h"
#include "holdings/windows/HoldingEditor.h"
#include "ledger/windows/BuyDialog.h"
#include "ledger/windows/TradeForm.h"
#include "platform/Settings.h"
#include "support/FakeMainWindow.h"
#include "support/ModalInput.h"
#include "support/ShownTexts.h"
#include "support/WidgetInput.h"
#include "text/Colors.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "widgets/TypeAheadList.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The trading date the fixture sets and the window shows.
const QDate kShownDay(2006, 1, 9);

// The window with the history and statement-import windows recorded.
struct RecordingHoldingsWindow : HoldingsWindow {
    // The names of the windows that would have opened, in order. The two overrides record a name
    // instead of opening a window.
    QStringList opened;
    // Runs while the other window would be open. A test can change the tables here and then check
    // what the holdings window shows once that window has returned.
    std::function<void()> during;
    void mostrarHistorico() override { record(QStringLiteral("Historico")); }
    void mostrarImportarOp() override { record(QStringLiteral("ImportarOp")); }
    void record(const QString &name)
    {
        opened << name;
        if (during)
            during();
    }
};

struct HoldingsWindowTest : HoldingsFixture {
    FakeMainWindow mainWindow;

    HoldingsWindowTest()
    {
        // The link is cleared in the destructor, so no later test reaches this main window after
        // it is gone.
        setMainWindowLink(&mainWindow);
        setTradingDate(kShownDay);
        // Telefónica gains 25 %, Santander loses 20 %, BBVA gains 10 %.
        holding(kTef, 100, 10, 1010, QDate(2005, 12, 30));
        holding(kSan, 100, 10, 1010, QDate(2006, 1, 9));
        holding(kBbva, 10, 20, 205, QDate(2005, 1, 3));
        quote(kTef, kShownDay, 12.5, 12);
        quote(kSan, kShownDay, 8, 8.5);
        // BBVA: 10 × 22 = 220 against a cost of 205, a gain of 15 and a ratio of (22 - 20) / 20 =
        // 0.1. Repsol is quoted but not held, so it gives no row.
        quote(kBbva, kShownDay, 22, 21);
        quote(kRep, kShownDay, 15, 14);
    }
    ~HoldingsWindowTest() override { setMainWindowLink(nullptr); }

    static std::vector<qint64> codes(const HoldingsWindow &w)
    {
        std::vector<qint64> out;
        // Rows are numbered from 1 up to the holding count, and the blank rows after them are
        // skipped.
        for (int i = 1; i <= w.holdingCount(); ++i)
            out.push_back(w.rowCode(i));
        return out;
    }
    // rowTexts gives one text per GridColumn, so a column value indexes it directly.
    static QString cell(const HoldingsWindow &w, int row, GridColumn c) { return w.rowTexts(row)[size_t(c)]; }
};

TEST_F(HoldingsWindowTest, OpensByGainRatioLargestFirstInEurosWithTotalsAndTheDaysChange)
{
    RecordingHoldingsWindow w;
    EXPECT_EQ(w.objectName(), QStringLiteral("tolvena11"));
    EXPECT_TRUE(w.SSOption1->isChecked());
    EXPECT_TRUE(w.SSOption5->isChecked());
    EXPECT_TRUE(w.Euros->isChecked());
    EXPECT_EQ(w.Usuario->text(), QStringLiteral("Ana"));
    EXPECT_EQ(w.Fecha->text(), QStringLiteral("09/01/2006"));
    // The default order is gain ratio, descending: 0.25, 0.1, -0.2.
    EXPECT_EQ(codes(w), (std::vector<qint64>{kTef, kBbva, kSan}));
    // The grid's share column divides by the final total value, not by the running total: 1250 /
    // 2270 = 55,07 %. The days column counts from 30-12-2005 to 09-01-2006: 10.
    const std::array<QString, GridColumnCount> first = {"30-12-2005  ", "10  ", "100  ", "  TELEFÓNICA", "55,07 %  ",
                                                         "10,00   ", "12,50   ", "1.010,00   ", "1.250,00   ",
                                                         "240,00   ", "25, %"};
    EXPECT_EQ(w.rowTexts(1), first);
    EXPECT_EQ(cell(w, 3, ColDias), QStringLiteral("  ")); // bought today
    // The ratio of the losing row and the ratio of a gaining row take different text colours.
    EXPECT_EQ(w.TantoGanancia[3]->foreColor(), colorFromNumber(0xFF));
    EXPECT_EQ(w.TantoGanancia[1]->foreColor(), colorFromNumber(0));
    // Rows up to 16, the ones after the holdings blank, one step to scroll.
    EXPECT_EQ(w.rowCount(), 16);
    EXPECT_EQ(w.rowTexts(4), (std::array<QString, GridColumnCount>{}));
    EXPECT_EQ(w.VScroll1->maximum(), 1);
    EXPECT_EQ(w.FechaCompra[2]->palette().color(QPalette::Window), colorFromNumber(0xE0E0E0));
    // Row 3, bought on the shown date, has a back colour different from the other rows.
    EXPECT_EQ(w.FechaCompra[3]->palette().color(QPalette::Window), colorFromNumber(0xFFC0C0));
    // Adjacent rows overlap by one pixel, so their borders coincide and the row pitch is the
    // height minus 1.
    EXPECT_EQ(w.FechaCompra[2]->y() - w.FechaCompra[1]->y(), w.FechaCompra[1]->height() - 1);

    // The totals: cost 1010 + 1010 + 205 = 2225, value 2270, gain 45, and 45 / 2225 = 2,02 %.
    EXPECT_EQ(w.Label1[1300]->text(), QStringLiteral("2.225,00 "));
    EXPECT_EQ(w.Label1[1400]->text(), QStringLiteral("2.270,00 "));
    EXPECT_EQ(w.Label1[800]->text(), QStringLiteral("45,00 "));
    EXPECT_EQ(w.Label1[700]->text(), QStringLiteral("2,02 % "));
    // The day's change uses the previous closes: 100 × 12 + 100 × 8.5 + 10 × 21 = 2260, against
    // 2270 now. That gives 10, and 10 / 2260 = 0,44 %.
    EXPECT_EQ(w.TolvenaLabel[0]->text(), QStringLiteral("2.260,00   "));
    EXPECT_EQ(w.TolvenaLabel[1]->text(), QStringLiteral("2.270,00   "));
    EXPECT_EQ(w.TolvenaDif->text(), QStringLiteral("10,00   "));
    EXPECT_EQ(w.TolvenaTanto->text(), QStringLiteral("0,44  "));
    EXPECT_EQ(w.LabelDif->palette().color(QPalette::WindowText), colorFromNumber(0x8000));

    // Scrolling moves the rows by one pitch a step.
    w.VScroll1->setValue(1);
    // One step moves the container up by one row pitch.
    EXPECT_EQ(w.Contenedor->y(), -(w.FechaCompra[1]->height() - 1));
}

// A loss writes its ratio in red; the cell's border stays the grid's colour.
TEST_F(HoldingsWindowTest, ANegativeRatioIsRedTextInsideTheGridsBorder)
{
    RecordingHoldingsWindow w;
    w.show();
    ASSERT_EQ(codes(w).back(), kSan);
    // A loose red test, so anti-aliased text pixels still count.
    const auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        // Each ratio cell is grabbed next to the gain cell beside it. Their outermost columns and
        // their inner back colour must match, so only the text colour can differ.
        const QImage ratio = w.TantoGanancia[row]->grab().toImage();
        const QImage beside = w.Beneficio[row]->grab().toImage();
        const int middle = ratio.height() / 2;
        EXPECT_EQ(ratio.pixelColor(0, middle), beside.pixelColor(0, middle)) << "left border";
        EXPECT_EQ(ratio.pixelColor(ratio.width() - 1, middle), beside.pixelColor(beside.width() - 1, middle))
            << "right border";
        EXPECT_FALSE(isRed(ratio.pixelColor(0, middle)));
        EXPECT_EQ(ratio.pixelColor(2, 2), beside.pixelColor(2, 2)) << "the row's back colour";
        int redPixels = 0;
        for (int x = 1; x < ratio.width() - 1; ++x)
            for (int y = 1; y < ratio.height() - 1; ++y)
                redPixels += isRed(ratio.pixelColor(x, y));
        EXPECT_EQ(redPixels > 0, row == 3) << "only the loss is written in red";
    }
}

TEST_F(HoldingsWindowTest, OrdersAndDirectionsCombineAndCurrencyOnlyRewritesTheTexts)
{
    RecordingHoldingsWindow w;
    // Ascending by ratio: Santander -0.2, BBVA 0.1, Telefónica 0.25. The direction label is
    // emptied.
    w.SSOption6->click(); // Ascendente
    EXPECT_EQ(w.desc->text(), QString());
    EXPECT_EQ(codes(w), (std::vector<qint64>{kSan, kBbva, kTef}));
    w.SSOption3->click(); // Beneficio: -210, 15, 240
    EXPECT_EQ(codes(w), (std::vector<qint64>{kSan, kBbva, kTef}));
    w.SSOption2->click(); // Valor actual: 220, 800, 1250
    EXPECT_EQ(codes(w), (std::vector<qint64>{kBbva, kSan, kTef}));
    w.SSOption5->click(); // Descendente
    EXPECT_EQ(codes(w), (std::vector<qint64>{kTef, kSan, kBbva}));
    w.SSOption4->click(); // Fecha de compra, newest first
    // Descending by purchase date: Santander 2006-01-09, Telefónica 2005-12-30, BBVA 2005-01-03.
    EXPECT_EQ(codes(w), (std::vector<qint64>{kSan, kTef, kBbva}));

    const auto euros = w.rowTexts(2);
    // New quotes arrive meanwhile; the currency switch reads none of them.
    db().exec("UPDATE bolsa SET Ultimo = 1");
    // The pesetas are converted from the values already held, not from the changed table. They are
    // shown as whole numbers with no decimals: 12,50 euros becomes 2.080 and the total of 2270
    // becomes 377.696.
    w.pesetas->click();
    EXPECT_EQ(w.Moneda->text(), QStringLiteral("P"));
    EXPECT_EQ(cell(w, 2, ColUltimo), QStringLiteral("2.080   "));
    EXPECT_EQ(cell(w, 2, ColValorActual), QStringLiteral("207.983   ")); // 1250 euros
    EXPECT_EQ(w.Label1[1400]->text(), QStringLiteral("377.696 "));
    // Writing the hidden currency box checks the matching option and restores the exact euro
    // texts.
    w.Moneda->setText(QStringLiteral("E")); // the hidden box keeps the options in step
    EXPECT_TRUE(w.Euros->isChecked());
    EXPECT_EQ(w.rowTexts(2), euros);
}

TEST_F(HoldingsWindowTest, ABuyThroughTheWindowIsValuedWhenItsDialogCloses)
{
    // Loads the companies, so the buy dialog can find REPSOL by name.
    OpenCompanies();
    fake->modalDriver = [](QWidget *window) {
        auto *buy = qobject_cast<BuyDialog *>(window);
        ASSERT_NE(buy, nullptr);
        buy->Combo1->setText(QStringLiteral("REPSOL"));
        buy->Cantidad->setText(QStringLiteral("10"));
        buy->Precio->setText(QStringLiteral("14"));
        buy->Aceptar_Click();
        window->close();
    };
    RecordingHoldingsWindow w;
    clickWidget(w.Command1[1]);
    ASSERT_EQ(fake->modalShown.size(), 1u);
    // The window values the holdings again once the dialog closes: 4 holdings, and a value of 2270
    // + 10 × 15 = 2420.
    EXPECT_EQ(w.holdingCount(), 4);
    EXPECT_EQ(w.Label1[1400]->text(), QStringLiteral("2.420,00 "));
}

TEST_F(HoldingsWindowTest, TheTradeDialogsAndTheAccessCodeThroughTheRealModalShow)
{
    Settings::setValue(QLatin1String(AccessCodeKey), Passwords::hash(QStringLiteral("brelomun"), Passwords::minimumCost()));
    // The dialogs go through the real modal show. whenShown drives each one by its object name
    // while it is up.
    fake->realModal = true;
    RecordingHoldingsWindow w;
    // In a trade dialog: the company typed into its list, the quantity and
    // the price typed over the boxes' texts, then "Aceptar".
    auto trade = [](QWidget *dialog, const char *company, const char *quantity, const char *price) {
        // Ctrl+A selects each box's existing text, so the typed text replaces it instead of being
        // appended.
        auto *form = static_cast<TradeForm *>(dialog);
        userClick(form->Combo1->Flecha);
        userClick(form->Combo1->Text1);
        QTest::keyClick(form->Combo1->Text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->Combo1->Text1, QString::fromLatin1(company));
        QTest::keyClick(form->Combo1->Text1, Qt::Key_Return);
        for (auto [box, text] : {std::pair{form->Cantidad, quantity}, std::pair{form->Precio, price}}) {
            userClick(box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        userClick(dialog->findChild<LabelButton *>(QStringLiteral("Label11")));
    };
    whenShown(QStringLiteral("Comprar"), [&](QWidget *d) { trade(d, "REP", "10", "14"); });
    w.Command1_Click(1);
    // Buying 10 Repsol at 14 adds a holding.
    EXPECT_EQ(w.holdingCount(), 4);
    whenShown(QStringLiteral("Vender"), [&](QWidget *d) { trade(d, "BB", "10", "22"); });
    w.Command1_Click(2);
    // Selling all 10 BBVA shares removes that holding. Each of the two trades writes one history
    // row.
    EXPECT_EQ(w.holdingCount(), 3);
    EXPECT_EQ(count("SELECT count(*) FROM historico WHERE Valor IN (?, ?)", {kRep, kBbva}), 2);

    // The access code typed into its prompt opens the statement import.
    whenShown(QStringLiteral("AccessCodePrompt"), [](QWidget *prompt) {
        auto *box = prompt->findChild<QLineEdit *>(QStringLiteral("Clave"));
        // The prompt opens with the focus on its code box, so Return right after typing accepts
        // it.
        EXPECT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("brelomun"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    w.Importa_Click();
    EXPECT_EQ(w.opened, QStringList{"ImportarOp"});
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(HoldingsWindowTest, AfterTheLastHoldingGoesNothingStaleIsShownOrReported)
{
    RecordingHoldingsWindow w;
    // All holdings are deleted while the history window is "open".
    w.during = [this] { db().exec("DELETE FROM tolvena"); };
    clickWidget(w.Command1[3]);
    EXPECT_EQ(w.opened, QStringList{"Historico"});
    EXPECT_EQ(w.holdingCount(), 0);
    // After it returns, the window values the holdings again. Every row and every total is blank,
    // not left over from before and not zero.
    for (int i = 1; i <= w.rowCount(); ++i)
        EXPECT_EQ(w.rowTexts(i), (std::array<QString, GridColumnCount>{})) << i;
    for (int k : {1300, 1400, 800, 700})
        EXPECT_EQ(w.Label1[k]->text(), QString()) << k;
    for (QLabel *l : {w.TolvenaLabel[0], w.TolvenaLabel[1], w.TolvenaDif, w.TolvenaTanto})
        EXPECT_EQ(l->text(), QString());

    w.html_Click();
    QFile report(folder.file(QStringLiteral("tolvena.htm")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray page = report.readAll();
    // The report then has only the totals row and no company name.
    EXPECT_EQ(page.count("<TR>"), 1); // the totals row only
    EXPECT_FALSE(page.contains("TELEF"));
}

TEST_F(HoldingsWindowTest, RowsAreAddedAsNeededAndBlankedWhenHoldingsGo)
{
    // Codes 101 to 117 add 17 holdings to the three, for 20 in all.
    for (qint64 c = 101; c <= 117; ++c) {
        holding(c, 1, 1, 1, kShownDay);
        quote(c, kShownDay, 1 + c / 1000.0);
    }
    RecordingHoldingsWindow w;
    EXPECT_EQ(w.holdingCount(), 20);
    EXPECT_EQ(w.rowCount(), 20);
    // 20 - 15 = 5 scroll steps.
    EXPECT_EQ(w.VScroll1->maximum(), 5);
    db().exec("DELETE FROM tolvena WHERE Valor > 112");
    // Clicking the history button revalues the holdings: 3 + 12 = 15 are left. Rows are blanked,
    // not removed, so the row count stays 20.
    w.Command1_Click(3);
    EXPECT_EQ(w.holdingCount(), 15);
    EXPECT_EQ(w.rowCount(), 20);
    EXPECT_NE(cell(w, 15, ColValor), QString());
    for (int i = 16; i <= 20; ++i)
        EXPECT_EQ(w.rowTexts(i), (std::array<QString, GridColumnCount>{})) << i;
    // A click on the grid frame outside the cells adds one.
    clickWidget(w.Picture1);
    // Each click on the frame adds one row and one scroll step.
    EXPECT_EQ(w.rowCount(), 21);
    EXPECT_EQ(w.VScroll1->maximum(), 6);
}

TEST_F(HoldingsWindowTest, DoubleClickOnACompanyOpensTheEditorOnThatHolding)
{
    QString shown;
    fake->modalDriver = [&](QWidget *window) {
        auto *editor = qobject_cast<HoldingEditor *>(window);
        ASSERT_NE(editor, nullptr);
        shown = editor->Valor->text();
        db().exec("UPDATE tolvena SET Cantidad = 200 WHERE Valor = ?", {kSan});
        window->close();
    };
    RecordingHoldingsWindow w;
    // The last argument makes this a double click. Row 3 is Santander, last by ratio.
    clickWidget(w.Valor[3], QPoint(3, 3), true);
    EXPECT_EQ(g().valorSeleccionado, kSan);
    EXPECT_EQ(shown, QStringLiteral("SANTANDER"));
    // After the editor closes, the holdings are valued again. With 200 shares Santander still has
    // the ratio -0.2, so it stays in the last row.
    EXPECT_EQ(cell(w, w.holdingCount(), ColTitulos), QStringLiteral("200  ")); // valued again
}

// 1.000 shares bought at 4,10 and 500 at 4,17 cost 4,1233... each: the price
// is longer than its box, and the editor shows its start, as it shows every
// box it fills, also after stepping with its arrows.
TEST_F(HoldingsWindowTest, TheEditorShowsEveryBoxFromTheStartOfItsText)
{
    // 6185 / 1500 = 4,12333…, a price longer than its box.
    db().exec("UPDATE tolvena SET Cantidad = 1500, Precio_Compra = ?, Total_Compra = 6185 WHERE Valor = ?",
              {6185.0 / 1500, kSan});
    QStringList shown;
    // Through the real modal show: the box that takes the focus as the
    // editor opens must not select its text and scroll to its end either.
    fake->realModal = true;
    whenShown(QStringLiteral("ModifTolvena"), [&](QWidget *window) {
        auto *editor = qobject_cast<HoldingEditor *>(window);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->PrecioCompra->text().startsWith(QStringLiteral("4,12333333333")));
        ASSERT_GT(editor->PrecioCompra->fontMetrics().horizontalAdvance(editor->PrecioCompra->text()),
                  editor->PrecioCompra->width())
            << "the price does not fit its box";
        // Before each of the three steps (">", then "<" twice), every box must have its cursor at
        // 0. That checks the holding as opened and after each of the first two steps.
        for (LabelButton *step : {editor->Label4, editor->Label5, editor->Label5}) {
            for (QLineEdit *box : {editor->FechaCompra, editor->Cantidad, editor->Valor, editor->PrecioCompra,
                                   editor->CosteInversion}) {
                if (box->cursorPosition() != 0)
                    shown << box->objectName() + QStringLiteral(" of ") + editor->Valor->text();
            }
            clickWidget(step);
        }
        window->close();
    });
    RecordingHoldingsWindow w;
    const std::vector<qint64> rows = codes(w);
    // The window's row for Santander, counted from 1.
    const int row = int(std::find(rows.begin(), rows.end(), kSan) - rows.begin()) + 1;
    clickWidget(w.Valor[row], QPoint(3, 3), true);
    ASSERT_EQ(fake->modalShown.size(), 1u);
    EXPECT_EQ(shown, QStringList()) << "boxes scrolled away from the start of their text";
}

TEST_F(HoldingsWindowTest, TheStatementImportOpensOnlyForTheExactAccessCode)
{
    Settings::setValue(QLatin1String(AccessCodeKey), Passwords::hash(QStringLiteral("brelomun"), Passwords::minimumCost()));
    RecordingHoldingsWindow w;
    // Telefónica is deleted only while the import is "open", so the holding count shows whether it
    // ran.
    w.during = [this] { db().exec("DELETE FROM tolvena WHERE Valor = ?", {kTef}); };
    QStringList typed;
    fake->modalDriver = [&](QWidget *window) {
        auto *prompt = qobject_cast<AccessCodePrompt *>(window);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->Clave->echoMode(), QLineEdit::Password);
        // The texts are used one per prompt, in order. A null text cancels the prompt.
        const QString text = typed.takeFirst();
        if (text.isNull()) {
            prompt->Cancelar->click();
            return;
        }
        prompt->Clave->setText(text);
        prompt->Aceptar->click();
    };
    // The code is case-sensitive, so "Brelomun" is refused. The second prompt is cancelled.
    // Neither opens the import, and the holdings stay at 3.
    typed = {QStringLiteral("Brelomun"), QString(), QStringLiteral("brelomun")};
    w.Importa->click();
    w.Importa->click();
    EXPECT_TRUE(w.opened.isEmpty());
    EXPECT_EQ(w.holdingCount(), 3);
    w.Importa->click();
    EXPECT_EQ(w.opened, QStringList{"ImportarOp"});
    // After the import, 3 - 1 = 2 holdings.
    EXPECT_EQ(w.holdingCount(), 2); // valued again after the import
    EXPECT_TRUE(fake->boxes.empty());
}

// The code takes a good part of a second to check: the busy cursor is up
// meanwhile. The stored code becomes the typed one as the cursor goes up, so
// only a check made under the cursor opens the import.
TEST_F(HoldingsWindowTest, TheAccessCodeIsCheckedUnderTheBusyCursor)
{
    const QString key = QLatin1String(AccessCodeKey);
    // The stored code starts as another code's hash, so the typed one can match only after onBusy
    // swaps it.
    Settings::setValue(key, Passwords::hash(QStringLiteral("otra"), Passwords::minimumCost()));
    const QString typedHash = Passwords::hash(QStringLiteral("brelomun"), Passwords::minimumCost());
    RecordingHoldingsWindow w;
    fake->modalDriver = [](QWidget *window) {
        auto *prompt = qobject_cast<AccessCodePrompt *>(window);
        ASSERT_NE(prompt, nullptr);
        prompt->Clave->setText(QStringLiteral("brelomun"));
        prompt->Aceptar->click();
    };
    // The swap happens the first time the busy cursor goes up before the import opens. The import
    // opens only if the typed code is compared after that moment.
    fake->onBusy = [&](bool busy) {
        if (busy && w.opened.isEmpty())
            Settings::setValue(key, typedHash);
    };
    w.Importa->click();
    fake->onBusy = nullptr;
    EXPECT_EQ(w.opened, QStringList{"ImportarOp"});
    // The busy cursor is lowered as often as it was raised.
    EXPECT_EQ(fake->busyDepth, 0);
}

TEST_F(HoldingsWindowTest, TheReportIsWrittenInTheProgramFolderAndOpenedOrTheUserIsTold)
{
    RecordingHoldingsWindow w;
    w.pesetas->click();
    // The report is written with pesetas shown, to check that it copies the window's texts.
    clickWidget(w.html[0]);
    const QString path = folder.file(QStringLiteral("tolvena.htm"));
    // reports records each path the window asked the desktop to open.
    ASSERT_EQ(fake->reports.size(), 1u);
    EXPECT_EQ(fake->reports[0], path);
    QFile report(path);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray page = report.readAll();
    EXPECT_TRUE(page.contains("<TD VALIGN=\"TOP\"><P>&nbsp;  TELEF\xD3NICA</P></TD>\r\n"));
    EXPECT_TRUE(page.contains("<P>207.983   &nbsp;</P>")); // the pesetas as shown
    EXPECT_TRUE(page.contains("Tolvena : Ana a 09/01/2006&nbsp;"));
    EXPECT_LT(page.indexOf("TELEF"), page.indexOf("BBVA")); // the window's order
    report.close();

    // A desktop that cannot open it: the user is told where the report is.
    fake->refuseOpen = true;
    w.html_Click();
    ASSERT_EQ(fake->reports.size(), 2u);
    ASSERT_EQ(fake->boxes.size(), 1u);
    // When the desktop refuses, an Information message ends with the path in native separators.
    EXPECT_TRUE(fake->boxes[0].prompt.endsWith(QDir::toNativeSeparators(path))) << fake->boxes[0].prompt.toStdString();
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Information));
    fake->refuseOpen = false;
    fake->boxes.clear();
    fake->reports.clear();

    QFile::remove(path);
    // With a folder in the file's place, no open is attempted. The Critical message appends the
    // path as given.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("tolvena.htm")));
    w.html_Click();
    EXPECT_EQ(fake->reports.size(), 0u);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("No se ha podido escribir el informe ") + path);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
}

TEST_F(HoldingsWindowTest, TheLineUnderAButtonFollowsThePointer)
{
    RecordingHoldingsWindow w;
    w.show();
    QMouseEvent over(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Command1[2], &over);
    // A button's underline is the line one index below it, drawn in the button's own colour.
    EXPECT_TRUE(w.Subralla[1]->isVisible());
    EXPECT_EQ(w.Subralla[1]->borderColor(), w.Command1[2]->foreColor());
    QApplication::sendEvent(w.fondo[0], &over);
    // Moving onto the background hides the line again.
    EXPECT_FALSE(w.Subralla[1]->isVisible());
}

// On every screen the window fills, each figure, date and caption is written
// whole and apart from the others, seven-digit amounts included, and a click
// on a button's caption reaches that button alone.
TEST_F(HoldingsWindowTest, EveryFigureAndCaptionIsWholeAndEachButtonTakesItsOwnClicksOnEveryScreen)
{
    // Repsol: 150.000 shares bought on 25-06-2005 for 6.750.000,00, now at
    // 52,35 (from 15): the totals and the day's change run to seven digits.
    holding(kRep, 150000, 45, 6750000, QDate(2005, 6, 25));
    // Repsol: 150.000 × 52,35 = 7.852.500,00. Its ratio of 0,163 places it second, between
    // Telefónica and BBVA. Now 7.852.500 + 2.270 = 7.854.770, and the day before 150.000 × 14 +
    // 2.260 = 2.102.260. The difference is 5.752.510.
    db().exec("UPDATE bolsa SET Ultimo = 52.35 WHERE Valor = ?", {kRep});
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const ScreenOfSize screen(size);
        RecordingHoldingsWindow w;
        w.show();
        // The window takes the whole screen at each size.
        ASSERT_EQ(w.size(), size);
        ASSERT_EQ(codes(w)[1], kRep);
        ASSERT_EQ(cell(w, 2, ColValorActual), QStringLiteral("7.852.500,00   "));
        ASSERT_EQ(cell(w, 2, ColFechaCompra), QStringLiteral("25-06-2005  "));
        ASSERT_EQ(w.TolvenaDif->text(), QStringLiteral("5.752.510,00   "));
        expectWholeAndApart(&w);

        // Each entry listed must take only the clicks made on its own caption.
        expectEachEntryTakesItsOwnClicks(&w, {w.Command1[3], w.Command1[1], w.Command1[2], w.Command1[0], w.html[0]});
    }
}

// Below a panel at the top of the screen the window fills the area the panel
// leaves, not the screen's top.
TEST_F(HoldingsWindowTest, FillsTheScreenAreaBelowAPanel)
{
    // A panel takes the top 40 pixels, and the frame, title bar included, must equal the area left
    // below it.
    const QRect area(0, 40, 800, 560);
    const ScreenOfSize screen(area);
    RecordingHoldingsWindow w;
    w.show();
    EXPECT_EQ(w.frameGeometry(), area);
}

} // namespace
