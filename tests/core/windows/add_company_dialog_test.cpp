// Adding a company by hand: the code taken from a pasted link, the next free
// code, capitals for typed letters, and the dialog's two ways out.
#include "core/windows/AddCompanyDialog.h"
#include "core/Globals.h"
#include "widgets/LabelButton.h"
#include "core/CompanyCodes.h"
#include "support/QStringPrinter.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(Codigoinvertia, TakesWhatFollowsTheFirstEquals)
{
    const struct {
        QString text, code;
    } cases[] = {
        {"http://www.invertia.com/empresas/ficha.asp?idtel=RV011TELEFO", "RV011TELEFO"},
        {"ficha.asp?idtel=RV011&x=2", "RV011&x=2"},
        {"RV011TELEFO", ""},
        {"ficha.asp?idtel=", ""},
        {"=7", "7"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codigoinvertia(c.text), c.code) << c.text.toStdString();
}

class CompanyTable : public ProgramFixture {
protected:

    void addRow(qint64 code, const QString &name = "X")
    {
        gDB().exec("INSERT INTO Codigo_Empresas (Codigo, NOMBRE) VALUES (?, ?)", {code, name});
    }
    qint64 count() { return gDB().scalar("SELECT count(*) FROM Codigo_Empresas").toLongLong(); }
};

TEST_F(CompanyTable, NextCodeIsTheLargestPlusOneBelowThePortfolioCodes)
{
    EXPECT_EQ(nextCompanyCode(gDB()), 1) << "an empty table starts at 1";
    addRow(3);
    addRow(500);
    EXPECT_EQ(nextCompanyCode(gDB()), 501) << "free lower codes are not reused";
    addRow(32767);
    EXPECT_EQ(nextCompanyCode(gDB()), 32768) << "no 16-bit overflow";
    addRow(33998);
    EXPECT_EQ(nextCompanyCode(gDB()), 33999);
    addRow(33999);
    EXPECT_EQ(nextCompanyCode(gDB()), 1) << "34000 is the first portfolio code: the lowest free code is taken";
    addRow(1);
    addRow(2);
    EXPECT_EQ(nextCompanyCode(gDB()), 4);
    gDB().exec("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < 33999) "
               "INSERT OR IGNORE INTO Codigo_Empresas (Codigo, NOMBRE) SELECT c, 'X' FROM n");
    EXPECT_EQ(nextCompanyCode(gDB()), std::nullopt) << "every code below 34000 taken";
    EXPECT_EQ(addCompany(NewCompany{"NUEVA", "NUE", "NUEVA", ""}), std::nullopt);
    EXPECT_EQ(count(), 33999);
}

void typeInto(QWidget *box, const QString &chars)
{
    for (QChar c : chars) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

void paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(box, &press);
}

TEST_F(CompanyTable, AceptarAddsTheTypedCompanyUnderTheNextCode)
{
    addRow(500, "OTRA");
    AddCompanyDialog dialog;
    dialog.ABREVIATURA3->setText("tef"); // preset by a caller: keeps its case
    typeInto(dialog.ABREVIATURA11, "telefónica sa"); // only 11 fit
    typeInto(dialog.NOMBRE, "telefónica, s.a. ñ");
    typeInto(dialog.Invertia, "idtel=");
    paste(dialog.Invertia, "rv011tel");
    EXPECT_EQ(dialog.ABREVIATURA11->text(), "TELEFÓNICA ");
    EXPECT_EQ(dialog.NOMBRE->text(), "TELEFÓNICA, S.A. Ñ");
    EXPECT_EQ(dialog.Invertia->text(), "idtel=rv011tel") << "the link box keeps what it gets";
    paste(dialog.NOMBRE, " grupo");
    EXPECT_EQ(dialog.NOMBRE->text(), "TELEFÓNICA, S.A. Ñ grupo") << "pasted text is not converted";

    emit dialog.Aceptar->clicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Statement row = gDB().prepare(
        "SELECT Codigo, NOMBRE, ABREVIATURA3, ABREVIATURA11, Invertia FROM Codigo_Empresas WHERE Codigo = 501");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(1), "TELEFÓNICA, S.A. Ñ grupo");
    EXPECT_EQ(row.text(2), "tef");
    EXPECT_EQ(row.text(3), "TELEFÓNICA ");
    EXPECT_EQ(row.text(4), "rv011tel");
}

TEST_F(CompanyTable, EmptyBoxesAreAcceptedAndALinkWithoutCodeStoresNull)
{
    AddCompanyDialog dialog;
    dialog.Invertia->setText("RV011TELEFO");
    emit dialog.Aceptar->clicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Statement row = gDB().prepare("SELECT Codigo, NOMBRE, Invertia FROM Codigo_Empresas");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.int64(0), 1);
    EXPECT_EQ(row.text(1), "");
    EXPECT_TRUE(row.isNull(2));
}

TEST_F(CompanyTable, CancelarAddsNothing)
{
    AddCompanyDialog dialog;
    dialog.NOMBRE->setText("NUEVA");
    dialog.show();
    emit dialog.Cancelar->clicked();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(CompanyTable, AFullTableIsToldAndTheDialogStaysOpen)
{
    gDB().exec("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < 33999) "
               "INSERT INTO Codigo_Empresas (Codigo, NOMBRE) SELECT c, 'X' FROM n");
    AddCompanyDialog dialog;
    dialog.NOMBRE->setText("NUEVA");
    dialog.show();
    emit dialog.Aceptar->clicked();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].title, "Atención");
    EXPECT_EQ(count(), 33999);
}

TEST_F(CompanyTable, ARefusedSaveIsReportedAndTheDialogStaysOpen)
{
    gDB().exec("CREATE TRIGGER refuse BEFORE INSERT ON Codigo_Empresas BEGIN SELECT RAISE(ABORT, 'refused'); END");
    fake->answers.push_back(Msg::Retry);
    AddCompanyDialog dialog;
    dialog.NOMBRE->setText("NUEVA");
    dialog.show();
    emit dialog.Aceptar->clicked();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.NOMBRE->text(), "NUEVA");
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + Msg::Critical);
    EXPECT_EQ(fake->boxes[0].prompt, QLatin1Char(' ') + engineErrorText(SQLITE_CONSTRAINT));
    EXPECT_EQ(count(), 0);
}

} // namespace
