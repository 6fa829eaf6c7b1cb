// The main window after an import of closing prices: the days stored show at
// once in the chart, its figures and the list on screen.
#include "main/windows/RecordingMainWindow.h"

#include "import/windows/FileImportWindow.h"
#include "support/FileBytes.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"

#include <QDir>
#include <QLineEdit>

namespace {

// The main window with its own import window.
struct ImportingMainWindow : RecordingMainWindow {
    void mostrarImportinet() override { MainWindow::mostrarImportinet(); }
};

struct MainWindowImport : WindowFixture {
    ImportingMainWindow w;
    QString datos;

    void SetUp() override
    {
        WindowFixture::SetUp();
        datos = folder.file(QStringLiteral("datos"));
        QDir().mkpath(datos);
        // The file import takes the folder typed into it and closes.
        fake->modalDriver = [this](QWidget *window) {
            auto *import = qobject_cast<FileImportWindow *>(window);
            ASSERT_NE(import, nullptr);
            import->Text1->setText(datos);
            import->Aceptar1_Click();
        };
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < w.List1->count(); ++i)
            texts << w.List1->item(i)->text();
        return texts;
    }
};

TEST_F(MainWindowImport, ImportedDaysRedrawTheCompanyAndTheListShown)
{
    w.Text1->setText(QStringLiteral("Telefónica"));
    w.faboritos();
    ASSERT_EQ(entries(), QStringList({"TELEFONICA  (12,5)", "ÑANDU  (10,04)"}));

    // A folder without new days stores nothing, and nothing is drawn again.
    w.calls.clear();
    clickWidget(w.boton_Importar[1]);
    EXPECT_TRUE(w.calls.isEmpty()) << w.calls.join(QLatin1Char(',')).toStdString();

    writeBytes(datos + QStringLiteral("/d.txt"), "10/01/2006\r\nTEF,12.5,14,12,100,14,12,1\r\n");
    clickWidget(w.boton_Importar[1]);
    EXPECT_EQ(w.calls.filter(QStringLiteral("chart")), QStringList({"chart Telefónica"}));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Titul->text(), QStringLiteral("En Seguimiento"));
    EXPECT_EQ(entries(), QStringList({"TELEFONICA  (14)"})) << "the watch list of the new current day";
}

} // namespace
