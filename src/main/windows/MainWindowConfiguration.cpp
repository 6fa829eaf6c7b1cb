// The user's configuration string applied to and read from the controls.
#include "main/UserConfiguration.h"
#include "main/windows/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {
int valueOf(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }
// The markers box's digit: 0 unticked, 1 ticked, 2 greyed.
int digitOf(Qt::CheckState state) { return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0; }
Qt::CheckState stateOf(int digit) { return digit == 1 ? Qt::Checked : digit == 2 ? Qt::PartiallyChecked : Qt::Unchecked; }
} // namespace

void MainWindow::Cargar_configuracion()
{
    const UserConfiguration c = UserConfiguration::leer(Configuracion->text());
    {
        // The series boxes change in bulk; their click handlers draw nothing
        // meanwhile, and the chart is drawn once at the end.
        struct Loading {
            bool &flag;
            explicit Loading(bool &f) : flag(f) { flag = true; }
            ~Loading() { flag = false; }
        } loading(Cargando);
        for (int i = 1; i <= 5; ++i)
            Check2[i]->setChecked(c.series[size_t(i - 1)] == 1);
        Valores->setCurrentIndex(c.lista);
        // The list is filled whatever the box showed before: another user's
        // list in the same mode is another list.
        Valores_Click();
        TipoIndicador = QString::number(c.indicador);
        Candle->setChecked(c.candle == 1);
        // A greyed box draws the markers as a ticked one does; only then do
        // its clicks pass through the greyed state.
        MostrarOperaciones->setTristate(c.operaciones == 2);
        MostrarOperaciones->setCheckState(stateOf(c.operaciones));
    }
    DibujarGrafica();
}

QString MainWindow::grabar_configuracion() const
{
    UserConfiguration c;
    for (int i = 1; i <= 5; ++i)
        c.series[size_t(i - 1)] = valueOf(Check2[i]);
    c.lista = Valores->currentIndex() < 0 ? 0 : Valores->currentIndex();
    c.indicador = TipoIndicador.toInt();
    c.candle = valueOf(Candle);
    c.operaciones = digitOf(MostrarOperaciones->checkState());
    return c.texto();
}
