// The statement import window driven as the user drives it: a folder of
// listings read file by file, each waiting for "VB", posted into the
// database and marked with its company.
#include "core/CompanyLookup.h"
#include "core/windows/FolderPicker.h"
#include "import/StatementFixtures.h"
#include "import/windows/StatementGrid.h"
#include "import/windows/StatementImportWindow.h"
#include "platform/Services.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/WidgetInput.h"
#include "support/ShownTexts.h"
#include "text/ShownLengths.h"
#include "widgets/FolderList.h"
#include "widgets/FolderTree.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/TypeAheadList.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

using namespace statement_lines;

QByteArray encodeLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

const QByteArray kScl = encodeLines({kSclHeader, sclLine("09/01/2006", "VENTA", "400", "12,50", "5.000,00", "4.990,00"),
                                     sclLine("02/01/2006", "COMPRA", "1.000", "10,00", "10.000,00", "10.025,00")});

class ImportarOpTest : public ProgramFixture {
protected:
    static constexpr qint64 kUser = 3;

    ImportarOpTest()
    {
        g().user = kUser;
        gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES "
                                  "(12, 'Banco X S.A.', 'BANCO X', 'BNX'), (13, 'Otra', 'OTRA', 'OTR')"));
        OpenCompanies();
        gDB().exec(QStringLiteral("INSERT INTO operadores (NOMBRE) VALUES ('Zeta Valores'), ('Agencia')"));
        agencia = gDB().lastInsertId();
        listings = QDir(folder.path()).filePath(QStringLiteral("extractos"));
        QDir().mkpath(listings);
        w.Form_Load();
        w.show();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(listings).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray bytes(const QString &name)
    {
        QFile f(QDir(listings).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QStringList log() const { return w.Text2->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList prompts()
    {
        QStringList out;
        for (const auto &b : fake->boxes)
            out << b.prompt;
        return out;
    }
    int count(const char *table)
    {
        return gDB().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    }
    void proceed()
    {
        w.Text1->setText(listings);
        clickWidget(w.Command2);
    }
    void confirm() { w.Command3->click(); }

    qint64 agencia = 0;
    QString listings;
    // A screen that holds the window at its designed size (smaller screens
    // are the screens test's).
    const ScreenOfSize screen{QSize(1280, 1024)};
    StatementImportWindow w;
};

TEST_F(ImportarOpTest, LoadsWithTheProgramFolderTheCompaniesAndTheFirstBroker)
{
    EXPECT_EQ(w.objectName(), QStringLiteral("ImportarOp"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importar OP"));
    EXPECT_TRUE(w.Label1->text().startsWith(QStringLiteral("Importación de datos ")));
    EXPECT_EQ(QDir::fromNativeSeparators(w.Text1->text()), folder.path());
    EXPECT_EQ(w.dirModel()->filePath(w.Dir1->currentIndex()), QDir(folder.path()).absolutePath());
    EXPECT_EQ(w.Valor->text(), QStringLiteral("Label11"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("Text3"));
    EXPECT_TRUE(w.ImportarOp->isChecked());
    EXPECT_TRUE(w.Guardar->isChecked());
    EXPECT_EQ(w.findChild<QCheckBox *>(QStringLiteral("ImportarOp")), w.ImportarOp);
    QStringList companies;
    for (int i = 0; i < w.Combo1->List1->count(); ++i)
        companies << w.Combo1->List1->item(i)->text();
    EXPECT_EQ(companies, (QStringList{"BANCO X", "OTRA"}));
    EXPECT_EQ(w.Combo2->Text(), QStringLiteral("Agencia"));
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0), (StatementRow{"", "", "0", "0", "0", ""}));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ImportarOpTest, AFolderIsImportedFileByFileEachWaitingForVB)
{
    write(QStringLiteral("enero.SCL"), kScl);
    const QByteArray txt = "   " + encodeLines({kTxtHeader, "10/01/2006 COMPRA 100 EUR 1.500,00 3,00 1.503,00", "",
                                                "codigoTP BANCO_X"});
    write(QStringLiteral("pantalla.TXT"), txt);
    write(QStringLiteral("notas.doc"), "COMPRA");
    proceed();

    // The statement file waits first, its newest row on top.
    EXPECT_EQ(log(), (QStringList{"Iniciando Importación de " + listings, "importando :enero.SCL"}));
    EXPECT_EQ(w.Valor->text(), QStringLiteral("enero.SCL"));
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("enero.SCL")));
    EXPECT_FALSE(w.Command2->isEnabled());
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->row(0).fecha, QStringLiteral("09/01/2006"));
    EXPECT_EQ(w.grid->row(1).cantidad, QStringLiteral("1.000"));
    EXPECT_EQ(w.Combo1->Text(), QString());

    // No company while posting is ticked: told, and the same file waits.
    confirm();
    EXPECT_EQ(prompts(), QStringList{"Debe seleccionar un valor o desmarcar la opción de importar los datos"});
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly));
    EXPECT_EQ(fake->boxes[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("enero.SCL")));
    EXPECT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(count("historico"), 0);

    // Company chosen; clearing "Guardar código" meanwhile changes nothing.
    w.Combo1->setText(QStringLiteral("BANCO X"));
    w.Guardar->setChecked(false);
    confirm();
    EXPECT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(bytes(QStringLiteral("enero.SCL")), kScl + "\r\ncodigoTP BANCO_X\r\n");
    EXPECT_TRUE(w.Guardar->isChecked());
    EXPECT_EQ(count("historico"), 2);

    // The screen listing names its company through its marker line.
    EXPECT_EQ(log().last(), QStringLiteral("importando :pantalla.TXT"));
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("pantalla.TXT")));
    EXPECT_EQ(w.Combo1->Text(), QStringLiteral("BANCO X"));
    ASSERT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0).precio, QStringLiteral("15,00"));
    confirm();
    EXPECT_EQ(bytes(QStringLiteral("pantalla.TXT")), txt);
    EXPECT_FALSE(w.Guardar->isChecked());

    EXPECT_EQ(log().mid(2), (QStringList{"importando :pantalla.TXT", "Importación finalizada"}));
    EXPECT_EQ(w.Valor->text(), QStringLiteral("Importación finalizada"));
    EXPECT_FALSE(w.importing());
    EXPECT_TRUE(w.waitingFile().isEmpty());
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0), StatementRow());

    // Buy, then sale (walked from the statement's last row up), then the
    // screen listing's buy, all with the first broker of the box.
    Statement st = gDB().prepare(QStringLiteral(
        "SELECT Operacion, Entidad, Usuario, Valor FROM historico ORDER BY rowid"));
    QStringList ops;
    while (st.step()) {
        ops << st.text(0);
        EXPECT_EQ(st.int64(1), agencia);
        EXPECT_EQ(st.int64(2), kUser);
        EXPECT_EQ(st.int64(3), 12);
    }
    EXPECT_EQ(ops, (QStringList{"02/01/2006: Compra 1.000 BANCO X x 10.025,00",
                                "09/01/2006: Venta de 400 BANCO X x 4.990,00",
                                "10/01/2006: Compra 100 BANCO X x 1.503,00"}));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Cantidad FROM tolvena WHERE Usuario = 3 AND Valor = 12")).toDouble(),
              700);
    EXPECT_DOUBLE_EQ(
        gDB().scalar(QStringLiteral("SELECT Total_Compra FROM tolvena WHERE Usuario = 3 AND Valor = 12")).toDouble(),
        6015 + 1503);

    // A second import finds the company in the statement's new marker; with
    // posting cleared nothing is posted and no second marker is written.
    w.ImportarOp->setChecked(false);
    proceed();
    EXPECT_EQ(w.Combo1->Text(), QStringLiteral("BANCO X"));
    EXPECT_FALSE(w.Guardar->isChecked());
    confirm();
    confirm();
    EXPECT_FALSE(w.importing());
    EXPECT_EQ(bytes(QStringLiteral("enero.SCL")), kScl + "\r\ncodigoTP BANCO_X\r\n");
    EXPECT_EQ(count("historico"), 3);
}

TEST_F(ImportarOpTest, TheReadingsMessagesComeOneBoxEachAndTheFileStillWaits)
{
    write(QStringLiteral("a.SCL"), encodeLines({"  " + kSclHeader, sclLine("02/01/2006", "COMPRA", "1", "1", "1", "1")}));
    write(QStringLiteral("b.TXT"), encodeLines({kTxtHeader, "uno dos tres", "02/01/2006 COMPRA 10 EUR 50,00 0,00 50,00"}));
    proceed();
    EXPECT_EQ(prompts(), QStringList{"FICHERO NO VALIDO : a.SCL"});
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly));
    EXPECT_EQ(fake->boxes[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("a.SCL")));
    // The grid still holds its designed zeros: nothing to post.
    w.Combo1->setText(QStringLiteral("OTRA"));
    confirm();
    EXPECT_EQ(count("historico"), 0);
    EXPECT_EQ(prompts().mid(1), QStringList{"Linea error : uno dos tres"});
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0).cantidad, QStringLiteral("10"));
    // The company box starts empty for every file.
    EXPECT_EQ(w.Combo1->Text(), QString());
}

// A listing of ten thousand bad lines asks for a few boxes and counts the
// rest in one; a listing past its cap is named in the log and not read.
TEST_F(ImportarOpTest, ManyBadLinesMakeAFewBoxesAndAListingPastItsCapIsNotRead)
{
    QStringList lines = {kTxtHeader};
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("17/12/2023\tCompra\t%1").arg(i);
    write(QStringLiteral("a.TXT"), encodeLines(lines));
    QFile big(write(QStringLiteral("b.TXT"), encodeLines({kTxtHeader, "02/01/2006 COMPRA 10 EUR 50,00 0,00 50,00"})));
    ASSERT_TRUE(big.resize(StatementListingMaxBytes + 1));
    proceed();
    // Each tab shows as a blank, so the words of a refused line stay apart.
    EXPECT_EQ(prompts(), QStringList({"Linea error : 17/12/2023 Compra 0", "Linea error : 17/12/2023 Compra 1",
                                      "Linea error : 17/12/2023 Compra 2", "Linea error : 17/12/2023 Compra 3",
                                      "Linea error : 17/12/2023 Compra 4", "... y 9.995 líneas más con error"}));
    w.ImportarOp->setChecked(false);
    confirm();
    EXPECT_EQ(log().last(), QStringLiteral("no se puede leer :b.TXT (pasa de 1 MB)"));
    EXPECT_EQ(fake->boxes.size(), 6u);
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0), StatementRow{});
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("b.TXT")));
}

// Whoever made a listing wrote its name and its lines: the name in the log,
// the label and a message, a line quoted in a message, the words in the
// grid and the company of a marker line reach the window on one line and
// cut, "…" at their end.
TEST_F(ImportarOpTest, LongAndBrokenTextsOfAListingReachTheWindowCut)
{
    const QByteArray word(100'000, 'w');
    write(QStringLiteral("mal\nnombre.SCL"), encodeLines({"nada"}));
    write(QStringLiteral("pantalla.TXT"), encodeLines({kTxtHeader}) + "uno\x0b" "dos tres " + word + "\r\n10/01/2006 " +
                                               word + " 100 EUR 1.500,00 3,00 1.503,00\r\ncodigoTP " + word + "\r\n");
    proceed();
    EXPECT_EQ(prompts(), QStringList{"FICHERO NO VALIDO : mal nombre.SCL"});
    EXPECT_EQ(log().last(), QStringLiteral("importando :mal nombre.SCL"));
    EXPECT_EQ(w.Valor->text(), QStringLiteral("mal nombre.SCL"));

    w.ImportarOp->setChecked(false);
    confirm();
    const QChar mark(0x2026);
    EXPECT_EQ(prompts().mid(1),
              QStringList{"Linea error : uno dos tres " + QString(ShownLength::ListingLine - 14, QLatin1Char('w')) + mark});
    ASSERT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->row(0).operacion, QString(ShownLength::ListingField - 1, QLatin1Char('w')) + mark);
    EXPECT_EQ(w.grid->row(0).total, QStringLiteral("1.503,00"));
    EXPECT_EQ(w.Combo1->Text(), QString(ShownLength::CompanyName - 1, QLatin1Char('w')) + mark);
    confirm();
    EXPECT_FALSE(w.importing());
    EXPECT_EQ(count("historico"), 0);
}

TEST_F(ImportarOpTest, PostingClearedEmptiesTheGridAndMovesOnWhateverTheCompanyBoxHolds)
{
    write(QStringLiteral("a.SCL"), kScl);
    write(QStringLiteral("b.SCL"), kScl);
    proceed();
    w.ImportarOp->setChecked(false);
    confirm(); // no company: nothing to note in the file either
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(bytes(QStringLiteral("a.SCL")), kScl);
    EXPECT_TRUE(w.waitingFile().endsWith(QStringLiteral("b.SCL")));
    w.Combo1->setText(QStringLiteral("NO EXISTE"));
    confirm();
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(bytes(QStringLiteral("b.SCL")), kScl + "\r\ncodigoTP NO_EXISTE\r\n");
    EXPECT_EQ(count("historico"), 0);
    EXPECT_FALSE(w.importing());
}

TEST_F(ImportarOpTest, VBWithNoFileWaitingRefusesOrOnlyEmptiesTheGrid)
{
    w.grid->setRow(2, {"02/01/2006", "COMPRA", "1", "1", "1", "1"});
    w.Combo1->setText(QStringLiteral("BANCO X"));
    confirm();
    EXPECT_EQ(prompts(), QStringList{"La extensión del archivo no es la esperada, quizas esté manejando el programa "
                                     "de forma incorrecta o exista algun problema imprevisto"});
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atensión"));
    EXPECT_EQ(w.grid->rowCount(), 3);

    w.ImportarOp->setChecked(false);
    confirm();
    EXPECT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(count("historico"), 0);
}

TEST_F(ImportarOpTest, ABrokerNameNotInTheTablePostsWithBrokerZero)
{
    write(QStringLiteral("a.TXT"), encodeLines({kTxtHeader, "02/01/2006 COMPRA 10 EUR 50,00 0,00 50,00"}));
    proceed();
    w.Combo1->setText(QStringLiteral("OTRA"));
    w.Combo2->setText(QStringLiteral("Nadie"));
    confirm();
    EXPECT_EQ(w.brokerCode(), 0);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Entidad FROM historico")).toInt(), 0);
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Valor FROM historico")).toInt(), 13);
}

TEST_F(ImportarOpTest, ClosingWhileAFileWaitsEndsTheImport)
{
    write(QStringLiteral("a.SCL"), kScl);
    write(QStringLiteral("b.TXT"), encodeLines({kTxtHeader, "02/01/2006 COMPRA 10 EUR 50,00 0,00 50,00"}));
    proceed();
    w.Combo1->setText(QStringLiteral("BANCO X"));
    w.Salir->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.importing());
    EXPECT_TRUE(w.waitingFile().isEmpty());
    // A late "VB" finds nothing waiting: no posting, no marker, no next file.
    w.ImportarOp->setChecked(false);
    confirm();
    EXPECT_EQ(bytes(QStringLiteral("a.SCL")), kScl);
    EXPECT_EQ(log().size(), 2);
    EXPECT_EQ(count("historico"), 0);
}

TEST_F(ImportarOpTest, RowsGrowDownwardOnePitchEachAndTheFrameWithThem)
{
    const int firstTop = w.grid->box(StatementGrid::Fecha, 0)->y();
    const int shapeHeight = w.grid->Shape1->height();
    for (int i = 0; i < 10; ++i)
        w.grid->AgregarFila();
    EXPECT_EQ(w.grid->rowCount(), 11);
    for (int c = 0; c < StatementGrid::kColumns; ++c) {
        QLineEdit *last = w.grid->box(StatementGrid::Column(c), 10);
        EXPECT_EQ(last->y() - firstTop, twipsToPixels(2535 + 2880) - twipsToPixels(2535));
        EXPECT_EQ(last->x(), w.grid->box(StatementGrid::Column(c), 0)->x());
        EXPECT_EQ(last->property("Index").toInt(), 10);
        EXPECT_TRUE(last->isVisible());
    }
    EXPECT_EQ(w.grid->Shape1->height(), shapeHeight + 10 * twipsToPixels(285));
    w.grid->destruir();
    EXPECT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->Shape1->height(), shapeHeight);
    EXPECT_EQ(w.findChildren<QLineEdit *>(QStringLiteral("Fecha")).size(), 1);
}

TEST_F(ImportarOpTest, TheFolderComesFromThePickerTheListOrTheFixedCaption)
{
    const QString start = QDir(folder.path()).absolutePath();
    const QString chosen = QDir(listings).absolutePath();
    auto driveTo = [this](const QString &path, void (*leave)(FolderPicker *)) {
        fake->modalDriver = [path, leave](QWidget *window) {
            auto *picker = qobject_cast<FolderPicker *>(window);
            ASSERT_NE(picker, nullptr);
            picker->setDir1Path(path);
            leave(picker);
        };
    };
    // Accepted: the picker's folder, and the folder list follows the box.
    driveTo(chosen, [](FolderPicker *p) { p->Aceptar_Click(); });
    w.Command1->click();
    EXPECT_EQ(QDir::fromNativeSeparators(w.Text1->text()), chosen);
    EXPECT_EQ(w.dirModel()->filePath(w.Dir1->currentIndex()), chosen);

    // Cancelled: the box keeps its folder, whatever the picker showed.
    driveTo(start, [](FolderPicker *p) { p->Cancelar_Click(); });
    w.Command1->click();
    EXPECT_EQ(QDir::fromNativeSeparators(w.Text1->text()), chosen);

    // Closed by its close box: not cancelled, and the picker, loaded again,
    // stands at the program folder.
    driveTo(chosen, [](FolderPicker *p) { p->close(); });
    w.Command1->click();
    EXPECT_EQ(QDir::fromNativeSeparators(w.Text1->text()), start);

    // A folder picked in the list is written into the box.
    w.Dir1->setCurrentIndex(w.dirModel()->index(chosen));
    EXPECT_EQ(QDir::fromNativeSeparators(w.Text1->text()), chosen);

    // The fixed folder is written even though it is no folder here; the
    // folder list stays where it was.
    clickWidget(w.Label2);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("d:\\renta-acciones"));
    EXPECT_EQ(w.dirModel()->filePath(w.Dir1->currentIndex()), chosen);
}

TEST_F(ImportarOpTest, TheCodeOfTheCompanyAndTheReloadOfBothLists)
{
    w.Combo1->setText(QStringLiteral("banco x"));
    clickWidget(w.Valor);
    EXPECT_EQ(w.Text3->text(), QStringLiteral("12"));
    w.Combo1->setText(QStringLiteral("NO EXISTE"));
    clickWidget(w.Valor);
    EXPECT_EQ(w.Text3->text(), QStringLiteral("0"));

    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11) VALUES (14, 'Nueva', 'NUEVA')"));
    w.Combo2->setText(QStringLiteral("Zeta Valores"));
    w.AddEmpresa->click();
    EXPECT_EQ(w.Combo1->List1->count(), 3);
    EXPECT_EQ(w.Combo2->Text(), QStringLiteral("Agencia"));
}

} // namespace
