/*
 * Checks three small dialogs on ProgramFixture: the missing-database notice and its exit button,
 * the folder picker's lifetime and its cancel flag, and the user mail data window's layout,
 * provider setup and Usuario reads and writes. Exits, message boxes and queued box answers all go
 * through the fixture's fake services, so no real exit or modal box happens. Database failures are
 * simulated by renaming the Usuario table or by refuseWrites and allowWrites from the support
 * code.
 */
#include "core/Globals.h"
#include "core/windows/FolderPicker.h"
#include "core/windows/MissingDatabaseDialog.h"
#include "core/windows/UserDataDialog.h"
#include "support/ProgramFixture.h"
#include "support/RefusedWrites.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using SmallDialogsTest = ProgramFixture;

TEST_F(SmallDialogsTest, TheMissingDatabaseDialogNamesTheFolderAndItsButtonEndsTheProgram)
{
    MissingDatabaseDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Base de datos ausente..."));
    // The folder is shown after a leading space and with native separators.
    EXPECT_EQ(d.Directorio->text(), QStringLiteral(" ") + QDir::toNativeSeparators(folder.path()));
    // The signal is emitted directly; no exit is recorded for this label.
    d.Label4->clicked(); // "Click Aquí" does nothing
    EXPECT_TRUE(fake->exits.empty());
    d.Command1->click();
    // The button records one exit with code 0 instead of ending the test run.
    EXPECT_EQ(fake->exits, std::vector<int>{0});
}

TEST_F(SmallDialogsTest, TheFolderPickerKeepsAChoiceAndForgetsItWhenUnloaded)
{
    QDir(folder.path()).mkdir(QStringLiteral("extractos"));
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("extractos"));
    // A picker starts at the fixture folder's absolute path.
    const QString start = QDir(folder.path()).absolutePath();

    FolderPicker *picker = FolderPicker::instance();
    EXPECT_EQ(picker->Dir1Path(), start);
    picker->setDir1Path(chosen);
    // Cleared first so the test can see that Aceptar leaves it false.
    g().examinarCancel = false;
    picker->show();
    picker->Aceptar_Click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(g().examinarCancel);
    // Shown again: the same picker, where the choice left it.
    EXPECT_EQ(FolderPicker::instance(), picker);
    EXPECT_EQ(FolderPicker::instance()->Dir1Path(), chosen);

    picker->show();
    picker->Cancelar_Click();
    // Cancelar sets the flag and unloads the picker; the next instance starts again at the fixture
    // folder.
    EXPECT_TRUE(g().examinarCancel);
    EXPECT_EQ(FolderPicker::instance()->Dir1Path(), start);

    // The close box unloads it without touching the flag.
    g().examinarCancel = false;
    // May be a new object, since Cancelar unloaded the previous one.
    FolderPicker *next = FolderPicker::instance();
    next->setDir1Path(chosen);
    next->show();
    // Closing with the close box unloads the picker just as Cancelar does, but leaves
    // examinarCancel false.
    next->close();
    EXPECT_FALSE(g().examinarCancel);
    EXPECT_EQ(FolderPicker::instance()->Dir1Path(), start);
}

// Every caption of the user data window is shown whole, clear of its box.
TEST_F(SmallDialogsTest, UserDataCaptionsAreShownWhole)
{
    UserDataDialog d;
    d.show();
    const auto labels = d.findChildren<QLabel *>();
    // Looked up by its text; the ASSERT stops the test before the pointer is used if the caption
    // is missing.
    const auto automatic = std::find_if(labels.begin(), labels.end(), [](QLabel *l) {
        return l->text() == QStringLiteral("Configuracion automatica para :");
    });
    ASSERT_NE(automatic, labels.end());
    for (QLabel *l : labels) {
        // Empty labels and clickable LabelButtons are left out; every other label must be wide
        // enough for its text and end inside the dialog.
        if (l->text().isEmpty() || qobject_cast<LabelButton *>(l))
            continue;
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        EXPECT_LE(l->geometry().right(), d.width());
    }
    // The caption's text must end left of the combo box, and the box itself must fit in the
    // dialog.
    EXPECT_LT((*automatic)->x() + (*automatic)->fontMetrics().horizontalAdvance((*automatic)->text()), d.Combo1->x());
    EXPECT_LE(d.Combo1->geometry().right(), d.width());
}

TEST_F(SmallDialogsTest, UserMailSettingsAreReadWrittenAndSetUpForTheProvider)
{
    gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, email) VALUES (3, 'ana', 'ana.p@gmail.com')"));
    // The dialog loads the row whose Clave equals g().user; columns that are NULL show as empty
    // boxes.
    g().user = 3;
    UserDataDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("  Datos Correo Usuario... DCU."));
    EXPECT_EQ(d.NOMBRE->text(), QStringLiteral("ana"));
    EXPECT_EQ(d.email->text(), QStringLiteral("ana.p@gmail.com"));
    EXPECT_EQ(d.Direccion->text(), QString());
    EXPECT_EQ(d.CodigoPost->text(), QString());

    d.Combo1->setCurrentIndex(0);
    // With item 0 and a gmail address, the POP and SMTP servers are filled in and CodigoPost gets
    // the part of the address before "@".
    d.Combo1_Click();
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(d.Direccion->text(), QStringLiteral("pop.gmail.com"));
    EXPECT_EQ(d.Poblacion->text(), QStringLiteral("smtp.gmail.com"));
    EXPECT_EQ(d.CodigoPost->text(), QStringLiteral("ana.p"));

    d.email->setText(QStringLiteral("ana@otro.es"));
    d.Direccion->setText(QStringLiteral("pop.otro.es"));
    // With another domain the same item only shows the critical "format not recognised" box and
    // leaves the typed server as it was.
    d.Combo1_Click();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Formato de correo no reconocido."));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(d.Direccion->text(), QStringLiteral("pop.otro.es"));
    d.Combo1->setCurrentIndex(1); // the blank item
    d.Combo1_Click();
    // The blank item changes nothing and shows no new box.
    EXPECT_EQ(fake->boxes.size(), 1u);

    // Nothing is written until Aceptar.
    EXPECT_TRUE(gDB().scalar(QStringLiteral("SELECT Direccion FROM Usuario WHERE Clave = 3")).isNull());
    d.Aceptar_Click();
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Direccion FROM Usuario WHERE Clave = 3")).toString(), QStringLiteral("pop.otro.es"));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT email FROM Usuario WHERE Clave = 3")).toString(), QStringLiteral("ana@otro.es"));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT CodigoPost FROM Usuario WHERE Clave = 3")).toString(), QStringLiteral("ana.p"));
}

TEST_F(SmallDialogsTest, UserDataFailuresAreReportedAndTheWindowStaysUsable)
{
    gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, email) VALUES (3, 'ana', 'ana@otro.es')"));
    g().user = 3;
    // One Retry answer for each of the two error reports in this test.
    fake->answers = {Msg::Retry, Msg::Retry};
    {
        // A users table that cannot be read: reported, empty boxes, nothing written.
        gDB().exec(QStringLiteral("ALTER TABLE Usuario RENAME TO Usuario_perdido"));
        UserDataDialog d;
        d.show();
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + Msg::Critical);
        EXPECT_EQ(d.NOMBRE->text(), QString());
        // The name is restored so that the dialog below can load the row.
        gDB().exec(QStringLiteral("ALTER TABLE Usuario_perdido RENAME TO Usuario"));
        clickWidget(d.Cancelar);
        EXPECT_FALSE(d.isVisible());
    }
    UserDataDialog d;
    d.show();
    d.Direccion->setText(QStringLiteral("pop.otro.es"));
    refuseWrites(gDB(), {QStringLiteral("Usuario")});
    clickWidget(d.Aceptar);
    ASSERT_EQ(fake->boxes.size(), 2u);
    // The refused write is reported with the standard refused-write text, and the window stays
    // open with its entry.
    EXPECT_EQ(fake->boxes[1].prompt, refusedWriteBoxText());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Direccion->text(), QStringLiteral("pop.otro.es"));

    allowWrites(gDB(), {QStringLiteral("Usuario")});
    clickWidget(d.Aceptar);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT Direccion FROM Usuario WHERE Clave = 3")).toString(), QStringLiteral("pop.otro.es"));
    // After writes are allowed, Aceptar saves the edit and leaves the name as it was.
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT NOMBRE FROM Usuario WHERE Clave = 3")).toString(), QStringLiteral("ana"));
}

} // namespace
